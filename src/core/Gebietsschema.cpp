/*
 * Derives currency and locale values from the system locale and switches Qt's own output to
 * German. Both query functions share one test for an unusable locale and fall back to Germany. The
 * German default set for Qt leaves QLocale::system() untouched, so detection gives the same result
 * before or after it.
 */
#include "Gebietsschema.h"

#include <QCoreApplication>
#include <QHash>
#include <QLibraryInfo>
#include <QTranslator>

namespace {

// The symbol test also catches locales not reported as C; without it the currency sign would be a
// lone space.
bool ohneGebietsschema(const QLocale& l) { return l.language() == QLocale::C || l.currencySymbol().isEmpty(); }

// Windows-Gebietsschema-Kennungen der Sprachräume, in denen das Programm eingesetzt wird.
QString kennung(const QLocale& l)
{
    static const QHash<QString, int> kennungen {
        { QStringLiteral("de_DE"), 1031 },
        { QStringLiteral("de_AT"), 3079 },
        { QStringLiteral("de_CH"), 2055 },
        { QStringLiteral("de_LU"), 4103 },
        { QStringLiteral("de_LI"), 5127 },
        { QStringLiteral("en_US"), 1033 },
        { QStringLiteral("en_GB"), 2057 },
        { QStringLiteral("fr_FR"), 1036 },
        { QStringLiteral("nl_NL"), 1043 },
        { QStringLiteral("it_IT"), 1040 },
        { QStringLiteral("pl_PL"), 1045 },
        { QStringLiteral("tr_TR"), 1055 },
    };
    const auto it = kennungen.constFind(l.name());
    // An unlisted locale such as fr_BE yields an empty text, yet keeps its own currency symbol.
    return it == kennungen.constEnd() ? QString() : QString::number(*it);
}

} // namespace

QLocale anzeigeLocale(const QLocale& system)
{
    return ohneGebietsschema(system) ? QLocale(QLocale::German, QLocale::Germany) : system;
}

Gebietsschema gebietsschemaErmitteln(const QLocale& system)
{
    const QLocale l = anzeigeLocale(system);
    Gebietsschema g;
    // Taken from the system locale, not the fallback, which would report 1031 for C.
    g.id = ohneGebietsschema(system) ? QString() : kennung(system);
    g.waehrungszeichen = QLatin1Char(' ') + l.currencySymbol();
    g.waehrungsstellen = QStringLiteral("2");
    return g;
}

void deutscheQtTexteLaden()
{
    // Zahlen- und Datumsfelder von Qt (Ränder, Drehfelder) schreiben deutsch, auch auf einem
    // System ohne oder mit anderem Gebietsschema: "20,0 mm", nicht "20.0 mm".
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Qt stores only the pointer on installation, so the application object owns the translator
    // and must already exist.
    auto* uebersetzer = new QTranslator(QCoreApplication::instance());
    if (uebersetzer->load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"), QStringLiteral("_"),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(uebersetzer);
    else
        delete uebersetzer;
}
