#include "SepaDatei.h"

#include "Dateirechte.h"
#include "Datenbank.h"
#include "Einstellungen.h"
#include "SepaSchemaPruefung.h"
#include "SepaXmlAusgabe.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <QTemporaryFile>
#include <QThread>

#include <filesystem>
#include <system_error>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

/// So alt wird ein Entwurf nicht, während er geschrieben wird (das dauert Sekunden).
constexpr qint64 EntwurfVerwaistNachSekunden = 60 * 60;

/**
 * Die Entwürfe, die festgeschriebene Läufe bei sich vermerkt haben und die noch auf ihren Namen
 * warten (ein Abbruch zwischen Commit und Umbenennen): sie sind die Datei des Laufs und bleiben.
 * Nichts, wenn die Datenbank offen ist, aber nicht antwortet: dann bleibt jeder Entwurf liegen.
 */
std::optional<QSet<QString>> vermerkteEntwuerfeLesen()
{
    // Eine Verbindung gehört ihrem Thread; im Schreib-Thread eines Laufs bleibt jeder Entwurf liegen.
    if (QCoreApplication::instance() == nullptr || QThread::currentThread() != QCoreApplication::instance()->thread())
        return std::nullopt;
    QSqlDatabase db = hauptverbindung();
    if (!db.isValid() || !db.isOpen())
        return QSet<QString>();
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT Entwuerfe FROM SepaKopf WHERE Entwuerfe IS NOT NULL AND Entwuerfe <> ''")))
        return std::nullopt;
    QSet<QString> entwuerfe;
    while (q.next())
        for (const QString& pfad : q.value(0).toString().split(u'\n', Qt::SkipEmptyParts))
            entwuerfe.insert(QFileInfo(pfad).absoluteFilePath());
    return entwuerfe;
}

/**
 * Entfernt verwaiste Entwürfe im Ordner: die vorläufigen Dateien (".SEPA-LST.XML.XXXXXX"), die
 * ein abgebrochenes Programm zurückließ; sie enthalten Namen und IBAN der Zahler. Nur solche,
 * die älter als eine Stunde sind: auf einem geteilten Ordner schreibt vielleicht gerade ein
 * anderer Arbeitsplatz seinen Entwurf. Der Entwurf eines festgeschriebenen Laufs bleibt, er
 * wird noch zu dessen Datei. Was sich nicht entfernen lässt, bleibt liegen; der Lauf selbst
 * hängt nicht davon ab.
 */
void verwaisteEntwuerfeEntfernen(const QString& ordner, const std::optional<QSet<QString>>& bekannt)
{
    static const QRegularExpression entwurfsname(
        QStringLiteral("^\\.SEPA-(LST|UEB)(-(FRST|RCUR|OOFF|FNAL))?(-TEST)?\\.XML\\.[A-Za-z0-9]{6}$"));
    const QDateTime grenze = QDateTime::currentDateTimeUtc().addSecs(-EntwurfVerwaistNachSekunden);
    const QFileInfoList kandidaten = QDir(ordner).entryInfoList({ QStringLiteral(".SEPA-*") },
        QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    std::optional<QSet<QString>> vermerkt;
    bool gelesen = false;
    for (const QFileInfo& info : kandidaten) {
        if (!entwurfsname.match(info.fileName()).hasMatch() || info.lastModified().toUTC() >= grenze)
            continue;
        if (!gelesen) {
            vermerkt = bekannt ? bekannt : vermerkteEntwuerfeLesen();
            gelesen = true;
        }
        if (vermerkt && !vermerkt->contains(info.absoluteFilePath()))
            QFile::remove(info.filePath());
    }
}

/// Die Laufnummer aus einer Nachrichten-ID "ID-yyMMdd-hhmm-<Lauf>[-<Sequenztyp>]"; 0 ohne.
qint64 laufnummerAusNachrichtenId(const QString& msgId)
{
    static const QRegularExpression muster(QStringLiteral("^ID-\\d{6}-\\d{4}-(\\d+)(-[A-Z]{4})?$"));
    const QRegularExpressionMatch treffer = muster.match(msgId);
    return treffer.hasMatch() ? treffer.captured(1).toLongLong() : 0;
}

/// Derselbe Pfad, gleich wie geschrieben (Trenner, relativ zum Arbeitsordner)?
bool gleicherPfad(const QString& a, const QString& b)
{
    return QDir::cleanPath(QFileInfo(QDir::fromNativeSeparators(a)).absoluteFilePath())
        == QDir::cleanPath(QFileInfo(QDir::fromNativeSeparators(b)).absoluteFilePath());
}

/**
 * Der Lauf @p SepaIndex verzeichnet seine Datei @p pfad künftig unter @p sicherung: die Übersicht
 * der Läufe und die Prüfung der Laufdateien fänden unter dem alten Namen die Datei eines anderen
 * Laufs. Ohne Verbindung dieses Threads bleibt der Vermerk, wie er ist (die Datei selbst ist gesichert).
 */
void gesicherteLaufdateiVermerken(qint64 SepaIndex, const QString& pfad, const QString& sicherung)
{
    if (QCoreApplication::instance() == nullptr || QThread::currentThread() != QCoreApplication::instance()->thread())
        return;
    QSqlDatabase db = hauptverbindung();
    if (!db.isValid() || !db.isOpen())
        return;
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT DateiName, Dateien FROM SepaKopf WHERE SepaIndex = ?"));
    q.addBindValue(SepaIndex);
    if (!q.exec() || !q.next())
        return;
    const QString neu = QDir::toNativeSeparators(sicherung);
    QString name = q.value(0).toString();
    if (gleicherPfad(name, pfad))
        name = neu;
    QStringList dateien = q.value(1).toString().split(u'\n', Qt::SkipEmptyParts);
    for (QString& datei : dateien)
        if (gleicherPfad(datei, pfad))
            datei = neu;
    q = QSqlQuery(db);
    q.prepare(QStringLiteral("UPDATE SepaKopf SET DateiName = ?, Dateien = ? WHERE SepaIndex = ?"));
    q.addBindValue(name);
    q.addBindValue(dateien.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(dateien.join(u'\n')));
    q.addBindValue(SepaIndex);
    q.exec();
}

/// Schützt eine Sicherung wie die Datei selbst; ohne Schutz bleibt keine Kopie mit Namen und IBAN liegen.
QString sicherungSchuetzen(const QString& sicherung)
{
    const QString fehler = Dateirechte::dateiSchuetzen(sicherung, dateiGruppe());
    if (!fehler.isEmpty())
        QFile::remove(sicherung);
    return fehler;
}

/**
 * Bewahrt die Datei eines anderen Laufs, bevor die neue ihren Namen bekommt: sie ist vielleicht
 * noch nicht bei der Bank. Die Kopie heißt nach ihrem Lauf ("SEPA-LST_12.XML"); eine Datei
 * ohne erkennbaren Lauf nach ihrer letzten Änderung. Eine vorhandene Sicherung wird nie ersetzt.
 */
QString laufdateiSichern(const QString& pfad, qint64 SepaIndex, QString* gesichert = nullptr)
{
    const QFileInfo vorhanden(pfad);
    // Nur eine Datei ist zu bewahren; an allem anderen an ihrem Platz scheitert das Umbenennen mit seinem Grund.
    if (!vorhanden.isFile())
        return {};
    const qint64 lauf = laufnummerAusNachrichtenId(SepaDateiNachrichtenId(pfad));
    // Dieselbe Datei desselben Laufs (noch einmal erstellt) ist nichts, was verloren ginge.
    if (SepaIndex > 0 && lauf == SepaIndex)
        return {};
    const QString stamm = pfad.chopped(4) + QLatin1Char('_')
        + (lauf > 0 ? QString::number(lauf) : vorhanden.lastModified().toString(QStringLiteral("ddMMyy-HHmm")));
    QString sicherung = stamm + QStringLiteral(".XML");
    for (int n = 2; QFileInfo::exists(sicherung); ++n)
        sicherung = stamm + QStringLiteral("_%1.XML").arg(n);
    if (!QFile::copy(pfad, sicherung))
        return QStringLiteral("Die vorhandene Datei %1 konnte nicht gesichert werden.")
            .arg(QDir::toNativeSeparators(pfad));
    const QString fehler = sicherungSchuetzen(sicherung);
    if (fehler.isEmpty() && lauf > 0)
        gesicherteLaufdateiVermerken(lauf, pfad, sicherung);
    if (fehler.isEmpty() && gesichert)
        *gesichert = lauf > 0 ? QStringLiteral("Die Datei des Laufs %1 bleibt erhalten als %2.")
                                    .arg(lauf)
                                    .arg(QDir::toNativeSeparators(sicherung))
                              : QStringLiteral("Die vorhandene Datei %1 bleibt erhalten als %2.")
                                    .arg(QFileInfo(pfad).fileName(), QDir::toNativeSeparators(sicherung));
    return fehler;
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
    return sicherungSchuetzen(sicherung);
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

/// Macht ein Umbenennen im Ordner dauerhaft, bevor der Lauf seinen Vermerk löscht.
void ordnerAufPlatte(const QString& pfad)
{
#ifdef Q_OS_UNIX
    QFile ordner(QFileInfo(pfad).absolutePath());
    if (ordner.open(QIODevice::ReadOnly))
        ::fsync(ordner.handle());
#else
    Q_UNUSED(pfad);
#endif
}

/// Umbenennen ersetzt eine vorhandene Datei in einem Schritt: sie ist entweder die alte oder die neue.
QString umbenennen(const QString& von, const QString& nach)
{
    std::error_code ec;
    std::filesystem::rename(dateisystemPfad(von), dateisystemPfad(nach), ec);
    if (ec)
        return schreibfehler(nach, QString::fromLocal8Bit(ec.message()));
    ordnerAufPlatte(nach);
    return {};
}

} // namespace

QString SepaDateiName(const QString& ordner, SepaArt art, const QString& SeqTp, bool testlauf)
{
    QString name = art == SepaArt::Lastschrift ? QStringLiteral("SEPA-LST") : QStringLiteral("SEPA-UEB");
    if (!SeqTp.isEmpty())
        name += u'-' + SeqTp;
    if (testlauf)
        name += QStringLiteral("-TEST");
    const QString standard = SepaDateiName(ordner, art);
    // Mit vollem Pfad: der Lauf verzeichnet ihn, und wer die Datei nach einem Abbruch an ihren Platz
    // bringt oder sie in der Übersicht zeigt, arbeitet vielleicht in einem anderen Ordner.
    const QString pfad = standard.chopped(QStringLiteral("SEPA-LST.XML").size()) + name + QStringLiteral(".XML");
    return QDir::toNativeSeparators(QFileInfo(QDir::fromNativeSeparators(pfad)).absoluteFilePath());
}

std::optional<QSet<QString>> SepaVermerkteEntwuerfe() { return vermerkteEntwuerfeLesen(); }

QString SepaDateiNachrichtenId(const QString& pfad)
{
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly))
        return {};
    static const QRegularExpression muster(QStringLiteral("<MsgId>([^<]*)</MsgId>"));
    return muster.match(QString::fromUtf8(datei.read(4096))).captured(1);
}

QString SepaDateiPruefen(const QString& pfad)
{
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly))
        return QStringLiteral("Die Datei %1 lässt sich nicht lesen.").arg(QDir::toNativeSeparators(pfad));
    static const QRegularExpression namensraum(
        QStringLiteral("xmlns=\"urn:iso:std:iso:20022:tech:xsd:(pain\\.\\d{3}\\.\\d{3}\\.\\d{2})\""));
    const QString version = namensraum.match(QString::fromUtf8(datei.peek(4096))).captured(1);
    if (!painVersion(version))
        return QStringLiteral("Die Datei %1 ist keine SEPA-Datei.").arg(QDir::toNativeSeparators(pfad));
    SepaSchemaPruefer pruefer(version);
    while (!datei.atEnd()) {
        const QByteArray stueck = datei.read(1 << 16);
        if (stueck.isEmpty() || !pruefer.zufuehren(stueck))
            break;
    }
    return pruefer.abschliessen();
}

QString SepaEntwurfUebernehmen(const QString& entwurf, const QString& pfad, qint64 SepaIndex)
{
    if (const QString fehler = laufdateiSichern(pfad, SepaIndex); !fehler.isEmpty())
        return fehler;
    return umbenennen(entwurf, pfad);
}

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
    , m_laufdateiSichern(anderer.m_laufdateiSichern)
    , m_SepaIndex(anderer.m_SepaIndex)
    , m_gesichert(std::move(anderer.m_gesichert))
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
        m_laufdateiSichern = anderer.m_laufdateiSichern;
        m_SepaIndex = anderer.m_SepaIndex;
        m_gesichert = std::move(anderer.m_gesichert);
    }
    return *this;
}

void SepaDateiEntwurf::verwerfen()
{
    if (!m_vorlaeufig.isEmpty())
        QFile::remove(m_vorlaeufig);
    m_vorlaeufig.clear();
}

QString SepaDateiEntwurf::uebernehmen(bool behalten)
{
    if (!bereit())
        return m_fehler.isEmpty() ? QStringLiteral("Es liegt keine SEPA-Datei zum Übernehmen vor.") : m_fehler;
    QString fehler;
    if (m_sicherungstag.isValid())
        fehler = sicherungAnlegen(m_pfad, m_sicherungstag);
    else if (m_laufdateiSichern)
        fehler = laufdateiSichern(m_pfad, m_SepaIndex, &m_gesichert);
    if (fehler.isEmpty()) {
        fehler = umbenennen(m_vorlaeufig, m_pfad);
        if (fehler.isEmpty()) {
            m_vorlaeufig.clear();
            return {};
        }
    }
    if (behalten)
        m_vorlaeufig.clear();
    else
        verwerfen();
    m_fehler = fehler;
    return fehler;
}

SepaDateiEntwurf SepaDateiVorbereiten(SepaArt art, SepaVariante variante, const SepaKopfdaten& kopf,
    const QList<SepaTransaktion>& transaktionen, const QString& ordner, const SepaDateiziel& ziel)
{
    SepaDateiEntwurf entwurf;
    entwurf.m_pfad = ziel.pfad.isEmpty() ? SepaDateiName(ordner, art) : ziel.pfad;
    entwurf.m_laufdateiSichern = variante != SepaVariante::ManuellerLauf && !ziel.testlauf;
    entwurf.m_SepaIndex = ziel.SepaIndex;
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
    // Eine Testdatei ist nur zur Probe: die nächste ersetzt sie, ohne sie zu sichern.
    if (variante == SepaVariante::ManuellerLauf && !ziel.testlauf)
        entwurf.m_sicherungstag = kopf.CreDtTm.date();
    verwaisteEntwuerfeEntfernen(ordner, ziel.vermerkteEntwuerfe);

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
    // Der Inhalt steht auf der Platte, bevor der Lauf festgeschrieben wird: nach einem Absturz
    // dazwischen ist der Entwurf vollständig und wird noch zur Datei des Laufs.
    if (entwurf.m_fehler.isEmpty() && !aufPlatte(entwurf.m_vorlaeufig))
        entwurf.m_fehler = schreibfehler(entwurf.m_pfad, QStringLiteral("Der Inhalt ließ sich nicht auf die Platte bringen."));
    if (!entwurf.m_fehler.isEmpty())
        entwurf.verwerfen();
    return entwurf;
}

SepaSchreibergebnis SepaDateiSchreiben(SepaArt art, SepaVariante variante, const SepaKopfdaten& kopf,
    const QList<SepaTransaktion>& transaktionen, const QString& ordner, const SepaDateiziel& ziel)
{
    SepaDateiEntwurf entwurf = SepaDateiVorbereiten(art, variante, kopf, transaktionen, ordner, ziel);
    if (!entwurf.bereit())
        return { {}, entwurf.fehler() };
    if (const QString fehler = entwurf.uebernehmen(); !fehler.isEmpty())
        return { {}, fehler };
    return { entwurf.pfad(), {} };
}
