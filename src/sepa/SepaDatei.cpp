#include "SepaDatei.h"

#include "SepaSchemaPruefung.h"
#include "clsSEPA.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace {

/// Die Sicherung einer vorhandenen Datei vor dem manuellen Lauf; eine ältere Sicherung desselben Tages weicht.
QString sicherungAnlegen(const QString& pfad, const QDate& datum)
{
    if (!QFile::exists(pfad))
        return {};
    const QString sicherung = pfad.chopped(4) + QLatin1Char('_') + datum.toString(QStringLiteral("ddMMyy"))
        + QString::number(datum.dayOfYear()) + QStringLiteral(".XML");
    QFile::remove(sicherung);
    if (!QFile::copy(pfad, sicherung))
        return QStringLiteral("Die vorhandene Datei %1 konnte nicht gesichert werden.")
            .arg(QDir::toNativeSeparators(pfad));
    return {};
}

} // namespace

QString SepaDateiName(const QString& ordner, SepaArt art)
{
    const QString name = art == SepaArt::Lastschrift ? QStringLiteral("SEPA-LST.XML") : QStringLiteral("SEPA-UEB.XML");
    if (ordner.isEmpty())
        return name;
    QString o = QDir::fromNativeSeparators(ordner);
    while (o.endsWith(QLatin1Char('/')) || o.endsWith(QLatin1Char('\\')))
        o.chop(1);
    return QDir::toNativeSeparators(o + QLatin1Char('/') + name);
}

SepaSchreibergebnis SepaDateiSchreiben(SepaArt art, SepaVariante variante, const SepaKopfdaten& kopf,
    const QList<SepaTransaktion>& transaktionen, const QString& ordner)
{
    const auto version = painVersion(kopf.painVersion);
    if (!version || version->art != art)
        return { {},
            QStringLiteral("Die pain-Version \"%1\" passt nicht zu dieser SEPA-Datei.").arg(kopf.painVersion) };
    if (transaktionen.isEmpty())
        return { {}, QStringLiteral("Die SEPA-Datei enthält keine Zahlung.") };

    const QByteArray inhalt
        = (SepaDokumentErstellen(art, variante, kopf, transaktionen) + clsSEPA::Zeilenende).toUtf8();
    if (const QString fehler = sepaSchemaFehler(inhalt, kopf.painVersion); !fehler.isEmpty())
        return { {}, fehler };

    if (!QDir(ordner).exists())
        return { {}, QStringLiteral("Der Ordner %1 existiert nicht.").arg(QDir::toNativeSeparators(ordner)) };
    const QString pfad = SepaDateiName(ordner, art);
    if (variante == SepaVariante::ManuellerLauf) {
        if (const QString fehler = sicherungAnlegen(pfad, kopf.CreDtTm.date()); !fehler.isEmpty())
            return { {}, fehler };
    }
    QSaveFile datei(pfad);
    if (!datei.open(QIODevice::WriteOnly) || datei.write(inhalt) != inhalt.size() || !datei.commit())
        return { {},
            QStringLiteral("Die Datei %1 konnte nicht geschrieben werden: %2")
                .arg(QDir::toNativeSeparators(pfad), datei.errorString()) };
    return { pfad, {} };
}
