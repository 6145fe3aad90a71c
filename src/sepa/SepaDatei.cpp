#include "SepaDatei.h"

#include "Dateirechte.h"
#include "Einstellungen.h"
#include "SepaSchemaPruefung.h"
#include "SepaXmlAusgabe.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <filesystem>
#include <system_error>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

/// So alt wird ein Entwurf nicht, während er geschrieben wird (das dauert Sekunden).
constexpr qint64 EntwurfVerwaistNachSekunden = 60 * 60;

/**
 * Entfernt verwaiste Entwürfe im Ordner: die vorläufigen Dateien (".SEPA-LST.XML.XXXXXX"), die
 * ein abgebrochenes Programm zurückließ; sie enthalten Namen und IBAN der Zahler. Nur solche,
 * die älter als eine Stunde sind: auf einem geteilten Ordner schreibt vielleicht gerade ein
 * anderer Arbeitsplatz seinen Entwurf. Was sich nicht entfernen lässt, bleibt liegen; der Lauf
 * selbst hängt nicht davon ab.
 */
void verwaisteEntwuerfeEntfernen(const QString& ordner)
{
    static const QRegularExpression entwurfsname(QStringLiteral("^\\.SEPA-(LST|UEB)\\.XML\\.[A-Za-z0-9]{6}$"));
    const QDateTime grenze = QDateTime::currentDateTimeUtc().addSecs(-EntwurfVerwaistNachSekunden);
    const QFileInfoList kandidaten = QDir(ordner).entryInfoList({ QStringLiteral(".SEPA-*") },
        QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QFileInfo& info : kandidaten)
        if (entwurfsname.match(info.fileName()).hasMatch() && info.lastModified().toUTC() < grenze)
            QFile::remove(info.filePath());
}

/// Die Sicherung einer vorhandenen Datei vor dem manuellen Lauf; eine ältere Sicherung desselben Tages weicht.
QString sicherungAnlegen(const QString& pfad, const QDate& datum)
{
    if (!QFile::exists(pfad))
        return {};
    const QString stamm = pfad.chopped(4) + QLatin1Char('_') + datum.toString(QStringLiteral("ddMMyy"))
        + QString::number(datum.dayOfYear());
    // Die Sicherung eines früheren Laufs desselben Tages bleibt: sie ist vielleicht noch nicht bei der Bank.
    QString sicherung = stamm + QStringLiteral(".XML");
    for (int n = 2; QFile::exists(sicherung); ++n)
        sicherung = stamm + QStringLiteral("_%1.XML").arg(n);
    if (!QFile::copy(pfad, sicherung))
        return QStringLiteral("Die vorhandene Datei %1 konnte nicht gesichert werden.")
            .arg(QDir::toNativeSeparators(pfad));
    // Die Kopie übernimmt die Rechte des Originals; das kann eine ältere, für alle lesbare Datei sein.
    const QString fehler = Dateirechte::dateiSchuetzen(sicherung, dateiGruppe());
    if (!fehler.isEmpty())
        QFile::remove(sicherung);
    return fehler;
}

std::filesystem::path dateisystemPfad(const QString& pfad) { return std::filesystem::path(pfad.toStdU16String()); }

QString schreibfehler(const QString& pfad, const QString& grund)
{
    return QStringLiteral("Die Datei %1 konnte nicht geschrieben werden: %2")
        .arg(QDir::toNativeSeparators(pfad), grund);
}

/// Bringt den Inhalt auf die Platte, bevor der Name ihn sichtbar macht: sonst könnte ein Stromausfall
/// eine leere Datei unter dem endgültigen Namen hinterlassen.
bool aufPlatte(const QString& pfad)
{
#ifdef Q_OS_UNIX
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly))
        return false;
    return ::fsync(datei.handle()) == 0;
#else
    Q_UNUSED(pfad);
    return true;
#endif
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

SepaDateiEntwurf::~SepaDateiEntwurf() { verwerfen(); }

SepaDateiEntwurf::SepaDateiEntwurf(SepaDateiEntwurf&& anderer) noexcept
    : m_pfad(std::move(anderer.m_pfad))
    , m_vorlaeufig(std::exchange(anderer.m_vorlaeufig, QString()))
    , m_fehler(std::move(anderer.m_fehler))
    , m_sicherungstag(anderer.m_sicherungstag)
{
}

SepaDateiEntwurf& SepaDateiEntwurf::operator=(SepaDateiEntwurf&& anderer) noexcept
{
    if (this != &anderer) {
        verwerfen();
        m_pfad = std::move(anderer.m_pfad);
        m_vorlaeufig = std::exchange(anderer.m_vorlaeufig, QString());
        m_fehler = std::move(anderer.m_fehler);
        m_sicherungstag = anderer.m_sicherungstag;
    }
    return *this;
}

void SepaDateiEntwurf::verwerfen()
{
    if (!m_vorlaeufig.isEmpty())
        QFile::remove(m_vorlaeufig);
    m_vorlaeufig.clear();
}

QString SepaDateiEntwurf::uebernehmen()
{
    if (!bereit())
        return m_fehler.isEmpty() ? QStringLiteral("Es liegt keine SEPA-Datei zum Übernehmen vor.") : m_fehler;
    QString fehler;
    if (!aufPlatte(m_vorlaeufig))
        fehler = schreibfehler(m_pfad, QStringLiteral("Der Inhalt ließ sich nicht auf die Platte bringen."));
    if (fehler.isEmpty() && m_sicherungstag.isValid())
        fehler = sicherungAnlegen(m_pfad, m_sicherungstag);
    if (fehler.isEmpty()) {
        // Umbenennen ersetzt eine vorhandene Datei in einem Schritt: sie ist entweder die alte oder die neue.
        std::error_code ec;
        std::filesystem::rename(dateisystemPfad(m_vorlaeufig), dateisystemPfad(m_pfad), ec);
        if (!ec) {
            m_vorlaeufig.clear();
            return {};
        }
        fehler = schreibfehler(m_pfad, QString::fromLocal8Bit(ec.message()));
    }
    verwerfen();
    m_fehler = fehler;
    return fehler;
}

SepaDateiEntwurf SepaDateiVorbereiten(SepaArt art, SepaVariante variante, const SepaKopfdaten& kopf,
    const QList<SepaTransaktion>& transaktionen, const QString& ordner)
{
    SepaDateiEntwurf entwurf;
    entwurf.m_pfad = SepaDateiName(ordner, art);
    const auto version = painVersion(kopf.painVersion);
    if (!version || version->art != art) {
        entwurf.m_fehler
            = QStringLiteral("Die pain-Version \"%1\" passt nicht zu dieser SEPA-Datei.").arg(kopf.painVersion);
        return entwurf;
    }
    if (transaktionen.isEmpty()) {
        entwurf.m_fehler = QStringLiteral("Die SEPA-Datei enthält keine Zahlung.");
        return entwurf;
    }
    if (!QDir(ordner).exists()) {
        entwurf.m_fehler = QStringLiteral("Der Ordner %1 existiert nicht.").arg(QDir::toNativeSeparators(ordner));
        return entwurf;
    }
    if (variante == SepaVariante::ManuellerLauf)
        entwurf.m_sicherungstag = kopf.CreDtTm.date();
    verwaisteEntwuerfeEntfernen(ordner);

    // Im Zielordner, damit das Umbenennen in uebernehmen() die Datei nicht kopieren muss.
    QTemporaryFile datei(
        QDir(ordner).filePath(QStringLiteral(".") + QFileInfo(entwurf.m_pfad).fileName() + QStringLiteral(".XXXXXX")));
    datei.setAutoRemove(false);
    if (!datei.open()) {
        entwurf.m_fehler = schreibfehler(entwurf.m_pfad, datei.errorString());
        return entwurf;
    }
    entwurf.m_vorlaeufig = datei.fileName();
    // Die Datei hält Namen und IBAN aller Zahler: sie behält diese Rechte auch unter ihrem endgültigen Namen.
    if (const QString fehler = Dateirechte::dateiSchuetzen(datei, dateiGruppe()); !fehler.isEmpty()) {
        entwurf.m_fehler = schreibfehler(entwurf.m_pfad, fehler);
        datei.close();
        entwurf.verwerfen();
        return entwurf;
    }

    // Jedes Stück geht auf die Platte und durch die Prüfung, bevor das nächste entsteht.
    SepaSchemaPruefer pruefer(kopf.painVersion);
    bool geschrieben = true;
    SepaXmlAusgabe ausgabe([&](QByteArrayView stueck) {
        geschrieben = datei.write(stueck.data(), stueck.size()) == stueck.size();
        return geschrieben && pruefer.zufuehren(stueck);
    });
    SepaDokumentSchreiben(ausgabe, art, variante, kopf, transaktionen);
    if (geschrieben)
        geschrieben = datei.flush();
    if (!geschrieben)
        entwurf.m_fehler = schreibfehler(entwurf.m_pfad, datei.errorString());
    else
        entwurf.m_fehler = pruefer.abschliessen();
    datei.close();
    if (!entwurf.m_fehler.isEmpty())
        entwurf.verwerfen();
    return entwurf;
}

SepaSchreibergebnis SepaDateiSchreiben(SepaArt art, SepaVariante variante, const SepaKopfdaten& kopf,
    const QList<SepaTransaktion>& transaktionen, const QString& ordner)
{
    SepaDateiEntwurf entwurf = SepaDateiVorbereiten(art, variante, kopf, transaktionen, ordner);
    if (!entwurf.bereit())
        return { {}, entwurf.fehler() };
    if (const QString fehler = entwurf.uebernehmen(); !fehler.isEmpty())
        return { {}, fehler };
    return { entwurf.pfad(), {} };
}
