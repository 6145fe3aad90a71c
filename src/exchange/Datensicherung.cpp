#include "Datensicherung.h"

#include "Dateirechte.h"
#include "Datenbank.h"
#include "DatenbankAnlage.h"
#include "DatenbankVerbindung.h"
#include "Einstellungen.h"
#include "Serversicherung.h"
#include "Sicherungsarchiv.h"
#include "Sitzung.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QScopeGuard>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace Datensicherung {
namespace {

const QString QuelleName = QStringLiteral("tav_sicherung_quelle");
const QString PruefName = QStringLiteral("tav_sicherung_pruefung");
const QString ZielName = QStringLiteral("tav_wiederherstellung_ziel");

/// Vorsilbe der Sicherungen, die das Aufräumen kennt; Sicherheitskopien tragen eine andere.
const QString LokalVorsilbe = QStringLiteral("Daten");
const QString ServerVorsilbe = QStringLiteral("DatenSQL");
const QString KopieVorsilbe = QStringLiteral("Daten_vor_Wiederherstellung");

QString dateiendung(bool server) { return server ? QStringLiteral(".dump") : QStringLiteral(".mdb"); }

/// Seiten je Schritt der Online-Sicherung: oft genug für den Fortschritt, selten genug für Tempo.
constexpr int SeitenJeSchritt = 4096;

sqlite3* sqliteHandle(const QSqlDatabase& db)
{
    const QVariant handle = db.driver()->handle();
    return handle.isValid() ? *static_cast<sqlite3* const*>(handle.data()) : nullptr;
}

QString sqliteText(sqlite3* db) { return QString::fromUtf8(sqlite3_errmsg(db)); }

/// Die Zeilen jeder Tabelle des Programms in einer offenen SQLite-Verbindung.
QString dateiZaehlen(const QSqlDatabase& db, Zeilenzahlen* zeilen)
{
    QSqlQuery q(db);
    for (const QString& tabelle : schemaTabellen()) {
        if (!q.exec(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(tabelle)) || !q.next())
            return QStringLiteral("Die Tabelle %1 fehlt oder ist nicht lesbar (%2).").arg(tabelle, abfrageFehler(q).text);
        zeilen->insert(tabelle, q.value(0).toLongLong());
    }
    return {};
}

QString zeilenVergleichen(const Zeilenzahlen& erwartet, const Zeilenzahlen& gefunden)
{
    for (auto it = erwartet.begin(); it != erwartet.end(); ++it) {
        if (gefunden.value(it.key(), -1) != it.value())
            return QStringLiteral("In der Tabelle %1 stehen %2 statt %3 Zeilen.")
                .arg(it.key())
                .arg(gefunden.value(it.key(), 0))
                .arg(it.value());
    }
    return {};
}

QString pruefsummeBilden(const QString& datei, QByteArray* summe)
{
    QFile f(datei);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("%1 lässt sich nicht lesen: %2").arg(datei, f.errorString());
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&f))
        return QStringLiteral("%1 lässt sich nicht lesen: %2").arg(datei, f.errorString());
    *summe = hash.result().toHex();
    return {};
}

QString pruefsummendatei(const QString& datei) { return datei + QStringLiteral(".sha256"); }

/**
 * Gibt einer fertigen Datei ihren Namen im selben Ordner, ohne je etwas zu ersetzen oder einem
 * Verweis zu folgen: Liegt unter dem Namen schon etwas (auch ein Verweis ins Leere), scheitert
 * es. QFile::rename schriebe in diesem Fall eine Kopie durch den Verweis an dessen Ziel.
 */
bool ablegen(const QString& von, const QString& nach)
{
    const QByteArray alt = QFile::encodeName(von), neu = QFile::encodeName(nach);
    if (::renameat2(AT_FDCWD, alt.constData(), AT_FDCWD, neu.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // Ein Dateisystem ohne RENAME_NOREPLACE: link legt nie über etwas Vorhandenes an.
    if (::link(alt.constData(), neu.constData()) == 0) {
        ::unlink(alt.constData());
        return true;
    }
    if (errno == EEXIST)
        return false;
    // Auch ohne feste Verweise (etwa FAT auf einem Wechseldatenträger, der selbst keine Verweise
    // kennt): nur wenn unter dem Namen nichts liegt, auch kein Verweis.
    struct stat info;
    if (::lstat(neu.constData(), &info) == 0 || errno != ENOENT)
        return false;
    return ::rename(alt.constData(), neu.constData()) == 0;
}

/// Die Prüfsumme daneben, im Format von sha256sum, damit sich eine Kopie auch ohne das Programm prüfen lässt.
QString pruefsummeSchreiben(const QString& datei, const QString& anzeigename, const QString& gruppe)
{
    QByteArray summe;
    if (QString f = pruefsummeBilden(datei, &summe); !f.isEmpty())
        return f;
    QSaveFile ziel(pruefsummendatei(datei));
    if (!ziel.open(QIODevice::WriteOnly))
        return QStringLiteral("Die Prüfsumme lässt sich nicht schreiben: %1").arg(ziel.errorString());
    if (QString f = Dateirechte::dateiSchuetzen(ziel, gruppe); !f.isEmpty())
        return f;
    ziel.write(summe + "  " + anzeigename.toUtf8() + '\n');
    if (!ziel.commit())
        return QStringLiteral("Die Prüfsumme lässt sich nicht schreiben: %1").arg(ziel.errorString());
    return {};
}

/// Ohne Prüfsummendatei: leer und @p vorhanden falsch; sonst muss sie stimmen.
QString pruefsummeVergleichen(const QString& datei, bool* vorhanden)
{
    *vorhanden = false;
    QFile f(pruefsummendatei(datei));
    if (!f.exists())
        return {};
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("Die Prüfsumme %1 lässt sich nicht lesen: %2").arg(f.fileName(), f.errorString());
    const QByteArray erwartet = f.readLine().trimmed().split(' ').value(0).toLower();
    QByteArray summe;
    if (QString fehler = pruefsummeBilden(datei, &summe); !fehler.isEmpty())
        return fehler;
    if (summe != erwartet)
        return QStringLiteral("Die Sicherung %1 ist beschädigt: ihre Prüfsumme stimmt nicht mehr mit der beim "
                              "Sichern gebildeten überein.")
            .arg(QDir::toNativeSeparators(datei));
    *vorhanden = true;
    return {};
}

/**
 * Ein freier Name mit Datum und Uhrzeit. In derselben Sekunde folgen _2, _3, …, immer nach der
 * höchsten vorhandenen Zahl: ein Name, den das Aufräumen frei gemacht hat, käme sonst wieder
 * und sortierte vor die jüngeren.
 */
QString freierName(const QDir& ordner, const QString& vorsilbe, const QString& endung)
{
    const QString basis = vorsilbe + QLatin1Char('_')
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_HHmmss"));
    const QRegularExpression muster(QStringLiteral("^%1(?:_(\\d+))?%2(?:\\.sha256)?$")
                                        .arg(QRegularExpression::escape(basis), QRegularExpression::escape(endung)));
    int hoechste = 0;
    // QDir::System: auch ein Verweis, dessen Ziel fehlt, belegt den Namen.
    for (const QString& name :
        ordner.entryList({ basis + QLatin1Char('*') }, QDir::Files | QDir::System | QDir::Hidden))
        if (const auto m = muster.match(name); m.hasMatch())
            hoechste = std::max(hoechste, m.captured(1).isEmpty() ? 1 : m.captured(1).toInt());
    return hoechste == 0 ? basis + endung : basis + QStringLiteral("_%1").arg(hoechste + 1) + endung;
}

/**
 * Ein Hilfsordner nur für den Besitzer, in dem eine Sicherung entsteht oder ein Archiv entpackt
 * wird. Er trägt eine Sperre, solange sein Lauf arbeitet: Wird ein Lauf abgebrochen (Absturz,
 * kill, Stromausfall), bliebe sonst eine vollständige, unverschlüsselte Kopie der Daten liegen,
 * bei jedem Abbruch eine weitere. Der nächste Lauf erkennt solche Reste an der verwaisten
 * Sperre und entfernt sie (verwaisteEntfernen).
 */
class Hilfsordner {
public:
    Hilfsordner(const QDir& in, const QString& vorsilbe)
        : m_ordner(in.filePath(vorsilbe + QStringLiteral("XXXXXX")))
    {
        if (!m_ordner.isValid())
            return;
        m_sperre = std::make_unique<QLockFile>(sperrdatei(m_ordner.path()));
        if (!m_sperre->tryLock(0))
            m_sperre.reset();
    }
    bool isValid() const { return m_ordner.isValid() && m_sperre; }
    QString errorString() const
    {
        return m_ordner.isValid() ? QStringLiteral("Die Sperre des Hilfsordners lässt sich nicht anlegen.")
                                  : m_ordner.errorString();
    }
    QString path() const { return m_ordner.path(); }
    QString filePath(const QString& name) const { return m_ordner.filePath(name); }

    static QString sperrdatei(const QString& ordner) { return QDir(ordner).filePath(QStringLiteral(".sperre")); }

private:
    // Die Sperre fällt vor dem Ordner (umgekehrte Reihenfolge der Mitglieder).
    QTemporaryDir m_ordner;
    std::unique_ptr<QLockFile> m_sperre;
};

/// Ein Lauf auf einem anderen Rechner gilt erst nach so langer Zeit als verwaist.
constexpr int VerwaistNachMs = 6 * 60 * 60 * 1000;

/**
 * Entfernt die Hilfsordner abgebrochener Läufe in @p in: deren Prozess lebt nicht mehr (auf
 * diesem Rechner) oder ihre Sperre ist älter als VerwaistNachMs. Ein Ordner ohne Sperre
 * (abgebrochen zwischen Anlegen und Sperren) gilt nach derselben Zeit als verwaist.
 */
void verwaisteEntfernen(const QDir& in, const QString& vorsilbe)
{
    const QDateTime grenze = QDateTime::currentDateTime().addMSecs(-VerwaistNachMs);
    for (const QString& name : in.entryList(
             { vorsilbe + QLatin1Char('*') }, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks)) {
        const QString pfad = in.filePath(name);
        if (!QFileInfo::exists(Hilfsordner::sperrdatei(pfad))) {
            if (QFileInfo(pfad).lastModified() < grenze)
                QDir(pfad).removeRecursively();
            continue;
        }
        {
            QLockFile sperre(Hilfsordner::sperrdatei(pfad));
            sperre.setStaleLockTime(VerwaistNachMs);
            if (!sperre.tryLock(0))
                continue;
        }
        // Ein Hilfsordner wird nie wieder benutzt: frei gegeben, kann ihn nur noch ein anderer Aufräumer entfernen.
        QDir(pfad).removeRecursively();
    }
}

/// Entfernt die ältesten Sicherungen derselben Art, bis @p behalten bleiben, mit der neuen @p neue.
QStringList aufraeumen(QDir ordner, const QString& vorsilbe, const QString& endung, int behalten,
    const QString& neue, QStringList* hinweise)
{
    const QRegularExpression muster(QStringLiteral("^%1_\\d{4}-\\d{2}-\\d{2}_\\d{6}(_\\d+)?%2$")
                                        .arg(QRegularExpression::escape(vorsilbe), QRegularExpression::escape(endung)));
    QStringList sicherungen;
    for (const QString& name : ordner.entryList(QDir::Files, QDir::Name))
        if (muster.match(name).hasMatch())
            sicherungen.append(name);
    // Der Name beginnt mit Datum und Uhrzeit; _2 nach demselben Zeitpunkt sortiert danach,
    // aber _10 vor _2: darum nach Zeitpunkt, dann nach der Zahl.
    std::sort(sicherungen.begin(), sicherungen.end(), [&](const QString& a, const QString& b) {
        const auto zahl = [&](const QString& n) {
            const auto m = muster.match(n);
            return m.captured(1).isEmpty() ? 1 : m.captured(1).mid(1).toInt();
        };
        const QString za = a.left(vorsilbe.size() + 18), zb = b.left(vorsilbe.size() + 18);
        return za != zb ? za < zb : zahl(a) < zahl(b);
    });
    // Die eben geschriebene zählt mit, wird aber nie entfernt: ging die Uhr zurück (Ende der
    // Sommerzeit, gestellte Uhr), sortierte ihr Name vor ältere und sie fiele sonst als erste.
    if (sicherungen.removeAll(neue) > 0)
        --behalten;
    QStringList entfernt;
    while (sicherungen.size() > behalten) {
        const QString name = sicherungen.takeFirst();
        if (!ordner.remove(name)) {
            hinweise->append(QStringLiteral("Die alte Sicherung %1 ließ sich nicht entfernen.")
                                 .arg(QDir::toNativeSeparators(ordner.filePath(name))));
            continue;
        }
        ordner.remove(name + QStringLiteral(".sha256"));
        entfernt.append(ordner.filePath(name));
    }
    return entfernt;
}

QString protokollieren(const QString& gruppe)
{
    const QString pfad = protokolldatei();
    if (QString f = Dateirechte::ordnerAnlegen(QFileInfo(pfad).absolutePath(), gruppe); !f.isEmpty())
        return f;
    QFile datei(pfad);
    const bool neu = !datei.exists();
    if (!datei.open(QIODevice::WriteOnly | QIODevice::Append))
        return datei.errorString();
    if (neu)
        if (QString f = Dateirechte::dateiSchuetzen(datei, gruppe); !f.isEmpty())
            return f;
    const QDateTime jetzt = QDateTime::currentDateTime();
    const QByteArray zeile = QStringLiteral("Letzte Sicherung erfolgte am: %1 um: %2 durch den Anwender: %3\n")
                                 .arg(jetzt.toString(QStringLiteral("dd.MM.yyyy")),
                                     jetzt.toString(QStringLiteral("HH:mm:ss")), sitzung().Anwender)
                                 .toUtf8();
    if (datei.write(zeile) != zeile.size() || !datei.flush())
        return datei.errorString();
    return {};
}

/**
 * Die Online-Sicherung von SQLite aus der offenen Verbindung @p quelle nach @p ziel. Hält die
 * Quelle schon eine Lesetransaktion, liest die Sicherung genau deren Stand.
 */
QString sqliteKopieren(sqlite3* quelle, sqlite3* ziel, const Fortschritt& fortschritt)
{
    sqlite3_backup* sicherung = sqlite3_backup_init(ziel, "main", quelle, "main");
    if (!sicherung)
        return sqliteText(ziel);
    int rc = SQLITE_OK;
    int wartend = 0;
    while (true) {
        rc = sqlite3_backup_step(sicherung, SeitenJeSchritt);
        if (fortschritt) {
            const int gesamt = sqlite3_backup_pagecount(sicherung);
            fortschritt(gesamt - sqlite3_backup_remaining(sicherung), gesamt);
        }
        if (rc == SQLITE_OK)
            continue;
        // Ein anderer Arbeitsplatz schreibt gerade: kurz warten, höchstens so lange wie beim Öffnen.
        if ((rc == SQLITE_BUSY || rc == SQLITE_LOCKED) && wartend < SperrWartezeitMs / 50) {
            ++wartend;
            QThread::msleep(50);
            continue;
        }
        break;
    }
    sqlite3_backup_finish(sicherung);
    if (rc == SQLITE_DONE)
        return {};
    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
        return QStringLiteral("Die Datenbank ist exklusiv in Benutzung.");
    return QString::fromUtf8(sqlite3_errstr(rc)) + QStringLiteral(": ") + sqliteText(ziel);
}

/**
 * Eine Sicherung, deren Tabellen eine Spalte dieser Programmversion fehlt, stammt aus einer
 * anderen Version: wiederhergestellt, scheiterte danach jede Maske und jeder Lauf, der die Spalte
 * liest. Zusätzliche Spalten stören nicht.
 */
QString spaltenVergleichen(const QString& datei, const Spalten& vorhanden)
{
    QStringList fehlend;
    const QMap<QString, QStringList> schema = schemaSpalten();
    for (auto it = schema.begin(); it != schema.end(); ++it) {
        const QStringList spalten = vorhanden.value(it.key().toLower());
        QStringList ohne;
        for (const QString& spalte : it.value())
            if (!spalten.contains(spalte.toLower()))
                ohne.append(spalte);
        if (!ohne.isEmpty())
            fehlend.append(QStringLiteral("%1.%2").arg(it.key(), ohne.join(QStringLiteral(", %1.").arg(it.key()))));
    }
    if (fehlend.isEmpty())
        return {};
    return QStringLiteral("%1 stammt nicht aus dieser Programmversion und lässt sich nicht lesen: es fehlen die "
                          "Spalten %2.")
        .arg(QDir::toNativeSeparators(datei), fehlend.join(QStringLiteral(", ")));
}

/**
 * Prüft eine lokale Sicherungsdatei, ohne sie zu ändern. @p gruendlich: auch jeder Index gegen
 * seine Tabelle (integrity_check); sonst die Struktur jeder Seite und jedes Baums (quick_check).
 * Das genügt, wo die Prüfsumme jedes Byte schon bestätigt hat oder die Datei gerade Seite für
 * Seite aus der Datenbank kopiert wurde, und spart bei großen Beständen den größten Teil der Zeit.
 */
QString dateiPruefen(const QString& datei, bool gruendlich, Zeilenzahlen* zeilen)
{
    const auto schliessen = qScopeGuard([] { verbindungSchliessen(PruefName); });
    if (DbFehler f = sqliteLesendOeffnen(datei, PruefName); f.istFehler())
        return QStringLiteral("%1 ist keine lesbare Datenbank.").arg(QDir::toNativeSeparators(datei));
    const QSqlDatabase db = QSqlDatabase::database(PruefName, false);
    QSqlQuery q(db);
    if (!q.exec(gruendlich ? QStringLiteral("PRAGMA integrity_check") : QStringLiteral("PRAGMA quick_check")))
        return QStringLiteral("%1 ist beschädigt: %2").arg(QDir::toNativeSeparators(datei), abfrageFehler(q).text);
    QStringList befund;
    while (q.next())
        befund.append(q.value(0).toString());
    if (befund != QStringList { QStringLiteral("ok") })
        return QStringLiteral("%1 ist beschädigt: %2")
            .arg(QDir::toNativeSeparators(datei), befund.mid(0, 3).join(QStringLiteral("; ")));
    q.finish();
    // Eine Verknüpfungsdatei enthält nur Verweise auf den Server, keine Daten.
    if (q.exec(QStringLiteral("SELECT count(*) FROM MSysVerknuepfungen WHERE Tabelle = 'Anwender' AND "
                              "Verbindung IS NOT NULL AND Verbindung <> ''"))
        && q.next() && q.value(0).toLongLong() > 0)
        return QStringLiteral("%1 ist die Verknüpfungsdatei einer Serverdatenbank, keine Sicherung der Daten.")
            .arg(QDir::toNativeSeparators(datei));
    q.finish();
    QStringList fehlend;
    for (const QString& tabelle : schemaTabellen()) {
        q.prepare(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?"));
        q.addBindValue(tabelle);
        if (!q.exec() || !q.next() || q.value(0).toLongLong() == 0)
            fehlend.append(tabelle);
    }
    if (!fehlend.isEmpty())
        return QStringLiteral("%1 stammt nicht aus dieser Programmversion und lässt sich nicht lesen: "
                              "es fehlen die Tabellen %2.")
            .arg(QDir::toNativeSeparators(datei), fehlend.join(QStringLiteral(", ")));
    Spalten spalten;
    for (const QString& tabelle : schemaTabellen()) {
        QStringList namen;
        if (q.exec(QStringLiteral("PRAGMA table_info(\"%1\")").arg(tabelle)))
            while (q.next())
                namen.append(q.value(1).toString().toLower());
        spalten.insert(tabelle.toLower(), namen);
    }
    if (QString f = spaltenVergleichen(datei, spalten); !f.isEmpty())
        return f;
    q.finish();
    return dateiZaehlen(db, zeilen);
}

/// Die Online-Sicherung der Datei DatenbankPfad nach @p ziel, mit den Zeilen ihres Standes.
QString dateiSichern(const QString& ziel, const Fortschritt& fortschritt, Zeilenzahlen* zeilen)
{
    const auto schliessen = qScopeGuard([] { verbindungSchliessen(QuelleName); });
    if (DbFehler f = sqliteOeffnen(sitzung().DatenbankPfad, QuelleName); f.istFehler())
        return f.nummer == Jet::DatenbankGesperrt ? QStringLiteral("Die Datenbank ist exklusiv in Benutzung.")
                                                  : f.text;
    QSqlDatabase db = QSqlDatabase::database(QuelleName, false);
    // Zählen und Kopieren in einer Lesetransaktion: beide sehen denselben Stand, auch wenn
    // andere Arbeitsplätze inzwischen schreiben.
    if (DbFehler f = ausfuehren(db, QStringLiteral("BEGIN")); f.istFehler())
        return f.text;
    const auto beenden = qScopeGuard([&] { static_cast<void>(ausfuehren(db, QStringLiteral("COMMIT"))); });
    if (QString f = dateiZaehlen(db, zeilen); !f.isEmpty())
        return f;
    sqlite3* kopie = nullptr;
    if (sqlite3_open_v2(ziel.toUtf8().constData(), &kopie, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
        != SQLITE_OK) {
        const QString text = kopie ? sqliteText(kopie) : QString();
        sqlite3_close(kopie);
        return QStringLiteral("Die Sicherung lässt sich nicht anlegen: %1").arg(text);
    }
    QString fehler = sqliteKopieren(sqliteHandle(db), kopie, fortschritt);
    // Die Kopie ist eine einzelne Datei ohne -wal daneben: so lässt sie sich kopieren und lesend prüfen.
    if (fehler.isEmpty() && sqlite3_exec(kopie, "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr) != SQLITE_OK)
        fehler = sqliteText(kopie);
    if (sqlite3_close(kopie) != SQLITE_OK && fehler.isEmpty())
        fehler = QStringLiteral("Die Sicherung lässt sich nicht abschließen.");
    return fehler;
}

QString serverVerbindung(DbFehler* fehler)
{
    return verknuepfungLesen(sitzung().DatenbankPfad, QStringLiteral("Anwender"), fehler);
}

} // namespace

QString sicherungsordner()
{
    const QString ordner = Einstellungen::lesen(QStringLiteral("BackupPath")).trimmed();
    if (!ordner.isEmpty())
        return ordnerAufloesen(ordner);
    return QDir(sitzung().Programmordner).filePath(QStringLiteral("Backup"));
}

QString ordnerAufloesen(const QString& ordner)
{
    // Ein relativer Ordner gilt vom Programmordner aus, nicht vom Arbeitsverzeichnis des Aufrufs.
    return QDir::cleanPath(
        QDir(sitzung().Programmordner).absoluteFilePath(QDir::fromNativeSeparators(ordner.trimmed())));
}

int sicherungenBehalten()
{
    bool zahl = false;
    const int n = Einstellungen::lesen(QStringLiteral("BackupAnzahl"), QStringLiteral("10")).trimmed().toInt(&zahl);
    return zahl && n >= 1 ? n : 10;
}

QString protokolldatei() { return QDir(sitzung().Programmordner).filePath(QStringLiteral("Backup/Backup.txt")); }

namespace {

/// Eine Sicherung mit der Vorsilbe @p vorsilbe; ohne @p behalten (0) wird nichts aufgeräumt.
Ergebnis sichernAls(const Auftrag& auftrag, const QString& vorsilbe, int behalten)
{
    Ergebnis ergebnis;
    const bool server = sitzung().ServerBetrieb;
    const QString gruppe = dateiGruppe();
    const QString ordnerPfad = auftrag.ordner.isEmpty() ? sicherungsordner() : auftrag.ordner;
    if (QString f = Dateirechte::ordnerAnlegen(ordnerPfad, gruppe); !f.isEmpty()) {
        ergebnis.fehler = QStringLiteral("Der Sicherungsordner %1 lässt sich nicht anlegen: %2")
                              .arg(QDir::toNativeSeparators(ordnerPfad), f);
        return ergebnis;
    }
    const QDir ordner(ordnerPfad);
    // Die Sicherung entsteht in einem Hilfsordner (nur für den Besitzer) auf demselben
    // Laufwerk und erhält ihren Namen erst, wenn sie geprüft ist.
    verwaisteEntfernen(ordner, QStringLiteral(".sicherung-"));
    Hilfsordner hilfsordner(ordner, QStringLiteral(".sicherung-"));
    if (!hilfsordner.isValid()) {
        ergebnis.fehler = QStringLiteral("Im Sicherungsordner %1 lässt sich nicht schreiben: %2")
                              .arg(QDir::toNativeSeparators(ordnerPfad), hilfsordner.errorString());
        return ergebnis;
    }
    const QString endung = dateiendung(server);
    const QString hilfsdatei = hilfsordner.filePath(QStringLiteral("sicherung") + endung);
    Zeilenzahlen quelle;
    if (server) {
        // pg_dump meldet keinen Fortschritt: Anfang und Ende zeigen wenigstens, dass er läuft.
        if (auftrag.fortschritt)
            auftrag.fortschritt(0, 1);
        DbFehler f;
        const QString verbindung = serverVerbindung(&f);
        ergebnis.fehler = f.istFehler() ? f.text : Serversicherung::sichern(verbindung, hilfsdatei, &quelle);
        if (ergebnis.erfolgreich() && auftrag.fortschritt)
            auftrag.fortschritt(1, 1);
    } else {
        ergebnis.fehler = dateiSichern(hilfsdatei, auftrag.fortschritt, &quelle);
    }
    if (!ergebnis.erfolgreich())
        return ergebnis;
    if (QString f = Dateirechte::dateiSchuetzen(hilfsdatei, gruppe); !f.isEmpty()) {
        ergebnis.fehler = f;
        return ergebnis;
    }
    Zeilenzahlen gelesen;
    QString fehler = server ? Serversicherung::lesen(hilfsdatei, &gelesen) : dateiPruefen(hilfsdatei, false, &gelesen);
    if (fehler.isEmpty())
        fehler = zeilenVergleichen(quelle, gelesen);
    if (!fehler.isEmpty()) {
        ergebnis.fehler = QStringLiteral("Die Sicherung ist nach dem Schreiben nicht in Ordnung: %1").arg(fehler);
        return ergebnis;
    }
    const bool verschluesselt = !auftrag.kennwort.isEmpty();
    const QString ablageendung = verschluesselt ? endung + Sicherungsarchiv::Endung : endung;
    const QString name = freierName(ordner, vorsilbe, ablageendung);
    const QString innererName = verschluesselt ? name.chopped(Sicherungsarchiv::Endung.size()) : name;
    if (QString f = pruefsummeSchreiben(hilfsdatei, innererName, gruppe); !f.isEmpty()) {
        ergebnis.fehler = f;
        return ergebnis;
    }
    QString ablage = hilfsdatei;
    if (verschluesselt) {
        ablage = hilfsordner.filePath(QStringLiteral("sicherung") + ablageendung);
        QString f = Sicherungsarchiv::schreiben(hilfsdatei, pruefsummendatei(hilfsdatei), ablage, innererName, auftrag.kennwort);
        if (f.isEmpty())
            f = Dateirechte::dateiSchuetzen(ablage, gruppe);
        if (f.isEmpty())
            f = pruefsummeSchreiben(ablage, name, gruppe);
        if (!f.isEmpty()) {
            ergebnis.fehler = f;
            return ergebnis;
        }
    }
    // Nie über Vorhandenes: ein gleichnamiger Rest (auch ein Verweis) bleibt stehen, die neue scheitert.
    const QString pfad = ordner.filePath(name);
    const bool pruefsummeAbgelegt = ablegen(pruefsummendatei(ablage), pruefsummendatei(pfad));
    if (!pruefsummeAbgelegt || !ablegen(ablage, pfad)) {
        // Nur die eigene Prüfsumme zurücknehmen; eine fremde Datei dieses Namens bleibt, wie sie ist.
        if (pruefsummeAbgelegt)
            QFile::remove(pruefsummendatei(pfad));
        ergebnis.fehler = QStringLiteral("Die Sicherung lässt sich nicht unter %1 ablegen.").arg(QDir::toNativeSeparators(pfad));
        return ergebnis;
    }
    ergebnis.pfad = pfad;
    ergebnis.zeilen = quelle;
    if (behalten > 0)
        ergebnis.entfernt = aufraeumen(ordner, server ? ServerVorsilbe : LokalVorsilbe, ablageendung, behalten, name, &ergebnis.hinweise);
    if (QString f = protokollieren(gruppe); !f.isEmpty())
        ergebnis.hinweise.append(QStringLiteral("Das Protokoll %1 ließ sich nicht schreiben: %2")
                                     .arg(QDir::toNativeSeparators(protokolldatei()), f));
    return ergebnis;
}

} // namespace

Ergebnis sichern(const Auftrag& auftrag)
{
    return sichernAls(auftrag, sitzung().ServerBetrieb ? ServerVorsilbe : LokalVorsilbe,
        auftrag.behalten > 0 ? auftrag.behalten : sicherungenBehalten());
}

namespace {

/// Ein Hilfsordner neben der Datenbank: dort ist Platz für eine Sicherung ihrer Größe.
QString entschluesselnNach(Hilfsordner& ordner, const QString& archiv, const QString& kennwort, QString* sicherung)
{
    if (!ordner.isValid())
        return QStringLiteral("Kein Platz zum Entschlüsseln: %1").arg(ordner.errorString());
    return Sicherungsarchiv::entpacken(archiv, kennwort, ordner.path(), sicherung);
}

const QString EntschluesseltVorsilbe = QStringLiteral(".entschluesselt-");

/// Ein Hilfsordner neben der Datenbank; entschlüsselte Reste abgebrochener Läufe verschwinden vorher.
QDir entschluesselungsort()
{
    const QDir ort = QFileInfo(sitzung().DatenbankPfad).absoluteDir();
    verwaisteEntfernen(ort, EntschluesseltVorsilbe);
    return ort;
}

} // namespace

Pruefung pruefen(const QString& datei, const QString& kennwort)
{
    Pruefung pruefung;
    if (!QFileInfo(datei).isFile()) {
        pruefung.fehler = QStringLiteral("Die Sicherung %1 gibt es nicht.").arg(QDir::toNativeSeparators(datei));
        return pruefung;
    }
    if (pruefung.fehler = pruefsummeVergleichen(datei, &pruefung.pruefsumme); !pruefung.gueltig())
        return pruefung;
    if (Sicherungsarchiv::istArchiv(datei)) {
        Hilfsordner ordner(entschluesselungsort(), EntschluesseltVorsilbe);
        QString sicherung;
        if (pruefung.fehler = entschluesselnNach(ordner, datei, kennwort, &sicherung); !pruefung.gueltig())
            return pruefung;
        pruefung = pruefen(sicherung);
        pruefung.fehler.replace(QDir::toNativeSeparators(sicherung), QDir::toNativeSeparators(datei));
        return pruefung;
    }
    QFile f(datei);
    QByteArray kopf;
    if (f.open(QIODevice::ReadOnly))
        kopf = f.read(16);
    pruefung.server = kopf.startsWith("PGDMP");
    if (pruefung.server) {
        Spalten spalten;
        pruefung.fehler = Serversicherung::lesen(datei, &pruefung.zeilen, &spalten);
        if (pruefung.gueltig())
            pruefung.fehler = spaltenVergleichen(datei, spalten);
    } else {
        pruefung.fehler = dateiPruefen(datei, !pruefung.pruefsumme, &pruefung.zeilen);
    }
    return pruefung;
}

namespace {

qint64 seitengroesse(const QString& verbindung)
{
    QSqlQuery q(QSqlDatabase::database(verbindung, false));
    return q.exec(QStringLiteral("PRAGMA page_size")) && q.next() ? q.value(0).toLongLong() : 0;
}

/**
 * In eine Datenbank im WAL-Betrieb schreibt die Online-Sicherung nur Seiten ihrer eigenen Größe.
 * Eine Sicherung mit anderer Seitengröße (einer anders angelegten Datenbank) wird darum zuerst
 * in einer Kopie auf die Seitengröße der Datenbank umgebaut; die Sicherung selbst bleibt, wie sie ist.
 */
QString seitenAngleichen(const QString& datei, qint64 groesse, const QString& kopie)
{
    if (!QFile::copy(datei, kopie))
        return QStringLiteral("%1 lässt sich nicht kopieren.").arg(QDir::toNativeSeparators(datei));
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(kopie).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        const QString text = db ? sqliteText(db) : QString();
        sqlite3_close(db);
        return text;
    }
    const QByteArray sql = QStringLiteral("PRAGMA journal_mode = DELETE; PRAGMA page_size = %1; VACUUM;").arg(groesse).toUtf8();
    QString fehler;
    if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        fehler = sqliteText(db);
    if (sqlite3_close(db) != SQLITE_OK && fehler.isEmpty())
        fehler = QStringLiteral("Die Kopie lässt sich nicht abschließen.");
    return fehler;
}

/**
 * Die Datenbankdatei ist selbst beschädigt (nicht bloß gesperrt): SQLite erkennt sie nicht als
 * Datenbank, oder die Prüfung ihrer Seiten findet Fehler. Gerade dann wird eine Sicherung
 * gebraucht, und von ihr lässt sich keine geprüfte Sicherheitskopie mehr ziehen.
 */
bool dateiBeschaedigt(const QString& pfad)
{
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(pfad).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    bool beschaedigt = rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB;
    sqlite3_stmt* pruefung = nullptr;
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(db, SperrWartezeitMs);
        rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &pruefung, nullptr);
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(pruefung);
            if (rc == SQLITE_ROW)
                beschaedigt = qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(pruefung, 0)), "ok") != 0;
        }
        beschaedigt = beschaedigt || rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB;
    }
    sqlite3_finalize(pruefung);
    sqlite3_close(db);
    return beschaedigt;
}

/**
 * Für eine fehlende oder beschädigte Datenbankdatei: Die beschädigte bleibt, wie sie gefunden
 * wurde (samt -wal), als Daten_beschaedigt_… im Sicherungsordner; eine geprüfte Kopie der
 * Sicherung neben der Datenbank ersetzt sie dann in einem Schritt (rename), nie halb.
 */
Wiederherstellungsergebnis dateiErsetzen(const QString& datei, const Pruefung& pruefung)
{
    Wiederherstellungsergebnis ergebnis;
    const QString pfad = sitzung().DatenbankPfad;
    const QString gruppe = dateiGruppe();
    const QString anzeige = QDir::toNativeSeparators(pfad);
    if (QFileInfo::exists(pfad)) {
        const QString ordnerPfad = sicherungsordner();
        if (QString f = Dateirechte::ordnerAnlegen(ordnerPfad, gruppe); !f.isEmpty()) {
            ergebnis.fehler = QStringLiteral("Der Sicherungsordner %1 lässt sich nicht anlegen: %2")
                                  .arg(QDir::toNativeSeparators(ordnerPfad), f);
            return ergebnis;
        }
        const QString ablage
            = QDir(ordnerPfad)
                  .filePath(freierName(QDir(ordnerPfad), QStringLiteral("Daten_beschaedigt"), dateiendung(false)));
        for (const QString& endung : { QString(), QStringLiteral("-wal") }) {
            if (!QFileInfo::exists(pfad + endung))
                continue;
            QString f = QFile::copy(pfad + endung, ablage + endung)
                ? Dateirechte::dateiSchuetzen(ablage + endung, gruppe)
                : QStringLiteral("Kopieren gescheitert");
            if (!f.isEmpty()) {
                ergebnis.fehler
                    = QStringLiteral("Die beschädigte Datenbank %1 lässt sich nicht beiseitelegen, darum bleibt "
                                     "sie, wie sie ist: %2")
                          .arg(anzeige, f);
                return ergebnis;
            }
        }
        ergebnis.sicherheitskopie = ablage;
    }
    Hilfsordner hilfe(entschluesselungsort(), EntschluesseltVorsilbe);
    const QString kopie = hilfe.filePath(QStringLiteral("Daten.mdb"));
    QString fehler = hilfe.isValid() ? QString() : hilfe.errorString();
    if (fehler.isEmpty() && !QFile::copy(datei, kopie))
        fehler
            = QStringLiteral("%1 lässt sich nicht neben die Datenbank kopieren.").arg(QDir::toNativeSeparators(datei));
    if (fehler.isEmpty())
        fehler = Dateirechte::dateiSchuetzen(kopie, gruppe);
    if (fehler.isEmpty())
        fehler = dateiPruefen(kopie, false, &ergebnis.zeilen);
    if (fehler.isEmpty())
        fehler = zeilenVergleichen(pruefung.zeilen, ergebnis.zeilen);
    if (!fehler.isEmpty()) {
        ergebnis.fehler
            = QStringLiteral("Die Wiederherstellung ist gescheitert, %1 ist unverändert: %2").arg(anzeige, fehler);
        return ergebnis;
    }
    // Erst das Journal der alten Datei fort: neben der neuen spielte SQLite es sonst in sie ein.
    for (const QString& endung : { QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal") }) {
        if (QFileInfo::exists(pfad + endung) && !QFile::remove(pfad + endung)) {
            ergebnis.fehler = QStringLiteral("Die Wiederherstellung ist gescheitert: %1 lässt sich nicht entfernen.")
                                  .arg(QDir::toNativeSeparators(pfad + endung));
            return ergebnis;
        }
    }
    if (::rename(QFile::encodeName(kopie).constData(), QFile::encodeName(pfad).constData()) != 0)
        ergebnis.fehler = QStringLiteral("Die Wiederherstellung ist gescheitert: %1 lässt sich nicht ersetzen (%2).")
                              .arg(anzeige, QString::fromLocal8Bit(std::strerror(errno)));
    return ergebnis;
}

Wiederherstellungsergebnis dateiWiederherstellen(const QString& datei, const Pruefung& pruefung, const Fortschritt& fortschritt)
{
    Wiederherstellungsergebnis ergebnis;
    const QString pfad = sitzung().DatenbankPfad;
    if (QFileInfo(datei).canonicalFilePath() == QFileInfo(pfad).canonicalFilePath()) {
        ergebnis.fehler = QStringLiteral("Die Sicherung ist die Datenbank selbst.");
        return ergebnis;
    }
    const bool hauptOffen = QSqlDatabase::contains(Verbindung::Haupt);
    const bool berichtOffen = QSqlDatabase::contains(Verbindung::Bericht);
    verbindungSchliessen(Verbindung::Bericht);
    verbindungSchliessen(Verbindung::Haupt);
    const auto oeffnen = qScopeGuard([&] {
        if (hauptOffen)
            static_cast<void>(datenbankOeffnen(pfad, Verbindung::Haupt));
        if (berichtOffen)
            BerichtsverbindungOeffnen();
    });

    // Fehlt die Datei, gibt es keinen Stand zu sichern (und das Öffnen legte eine leere an).
    if (!QFileInfo::exists(pfad))
        return dateiErsetzen(datei, pruefung);
    // Erst der jetzige Stand, geprüft wie jede Sicherung: damit lässt sich alles zurücknehmen.
    const Ergebnis kopie = sichernAls({}, KopieVorsilbe, 0);
    if (!kopie.erfolgreich() && dateiBeschaedigt(pfad))
        return dateiErsetzen(datei, pruefung);
    if (!kopie.erfolgreich()) {
        ergebnis.fehler = QStringLiteral("Die Sicherheitskopie des jetzigen Standes ist nicht gelungen, darum bleibt "
                                         "die Datenbank, wie sie ist: %1")
                              .arg(kopie.fehler);
        return ergebnis;
    }
    ergebnis.sicherheitskopie = kopie.pfad;

    // Die Sicherung ersetzt den Inhalt in einer Schreibtransaktion der Datenbank selbst: andere
    // Arbeitsplätze sehen den alten oder den neuen Stand, nie einen halben; scheitert die Kopie,
    // rollt SQLite sie zurück.
    std::optional<Hilfsordner> angeglichen;
    const auto schliessen = qScopeGuard([] { verbindungSchliessen(ZielName); verbindungSchliessen(PruefName); });
    if (DbFehler f = sqliteOeffnen(pfad, ZielName); f.istFehler()) {
        ergebnis.fehler = f.text;
        return ergebnis;
    }
    if (DbFehler f = sqliteLesendOeffnen(datei, PruefName); f.istFehler()) {
        ergebnis.fehler = f.text;
        return ergebnis;
    }
    if (const qint64 soll = seitengroesse(ZielName); soll > 0 && seitengroesse(PruefName) != soll) {
        verbindungSchliessen(PruefName);
        angeglichen.emplace(entschluesselungsort(), EntschluesseltVorsilbe);
        const QString kopie = angeglichen->filePath(QStringLiteral("sicherung.mdb"));
        QString f = angeglichen->isValid() ? seitenAngleichen(datei, soll, kopie) : angeglichen->errorString();
        if (f.isEmpty())
            if (DbFehler o = sqliteLesendOeffnen(kopie, PruefName); o.istFehler())
                f = o.text;
        if (!f.isEmpty()) {
            ergebnis.fehler = QStringLiteral("Die Sicherung %1 hat eine andere Seitengröße als die Datenbank und lässt "
                                             "sich nicht angleichen; die Datenbank hat ihren bisherigen Stand: %2")
                                  .arg(QDir::toNativeSeparators(datei), f);
            return ergebnis;
        }
    }
    const QSqlDatabase ziel = QSqlDatabase::database(ZielName, false);
    ergebnis.fehler = sqliteKopieren(sqliteHandle(QSqlDatabase::database(PruefName, false)), sqliteHandle(ziel), fortschritt);
    if (!ergebnis.erfolgreich()) {
        ergebnis.fehler = QStringLiteral("Die Wiederherstellung ist gescheitert, die Datenbank hat ihren bisherigen "
                                         "Stand: %1")
                              .arg(ergebnis.fehler);
        return ergebnis;
    }
    if (QString f = dateiZaehlen(ziel, &ergebnis.zeilen); !f.isEmpty() || !(f = zeilenVergleichen(pruefung.zeilen, ergebnis.zeilen)).isEmpty())
        ergebnis.fehler = QStringLiteral("Die wiederhergestellte Datenbank weicht von der Sicherung ab (%1); der "
                                         "vorige Stand liegt in %2.")
                              .arg(f, QDir::toNativeSeparators(kopie.pfad));
    return ergebnis;
}

Wiederherstellungsergebnis serverWiederherstellen(
    const QString& datei, const Pruefung& pruefung, const QString& ziel, const Fortschritt& fortschritt)
{
    Wiederherstellungsergebnis ergebnis;
    if (ziel.trimmed().isEmpty()) {
        ergebnis.fehler = QStringLiteral("Eine Sicherung der Serverdatenbank wird in eine neue, leere Datenbank "
                                         "eingespielt: bitte die Zieldatenbank angeben (\"DSN=…;DATABASE=…\").");
        return ergebnis;
    }
    if (ergebnis.fehler = Serversicherung::einspielen(datei, ziel, fortschritt); !ergebnis.erfolgreich())
        return ergebnis;
    const QString name = QStringLiteral("tav_wiederherstellung_server");
    const auto schliessen = qScopeGuard([&] { verbindungSchliessen(name); });
    if (DbFehler f = serverOeffnen(ziel, name); f.istFehler()) {
        ergebnis.fehler = f.text;
        return ergebnis;
    }
    if (QString f = Serversicherung::zaehlen(name, &ergebnis.zeilen); !f.isEmpty() || !(f = zeilenVergleichen(pruefung.zeilen, ergebnis.zeilen)).isEmpty()) {
        ergebnis.fehler = QStringLiteral("Die eingespielte Datenbank weicht von der Sicherung ab: %1").arg(f);
        return ergebnis;
    }
    const QString verbindung = ziel.startsWith(QLatin1String("ODBC;"), Qt::CaseInsensitive) ? ziel : QStringLiteral("ODBC;") + ziel;
    if (DbFehler f = DatenTabellenVerknuepfen(verbindungOhneKennwort(verbindung)); f.istFehler()) {
        ergebnis.fehler = QStringLiteral("Die Sicherung ist eingespielt, aber die Verknüpfungen zeigen noch auf die "
                                         "bisherige Datenbank: %1")
                              .arg(f.text);
        return ergebnis;
    }
    // Die Sitzung arbeitet ab jetzt auf der eingespielten Datenbank, wie jeder weitere Start.
    if (QSqlDatabase::contains(Verbindung::Haupt)) {
        const bool bericht = QSqlDatabase::contains(Verbindung::Bericht);
        if (DbFehler f = datenbankOeffnen(sitzung().DatenbankPfad, Verbindung::Haupt); f.istFehler())
            ergebnis.fehler = QStringLiteral("Die Sicherung ist eingespielt, die Datenbank lässt sich aber nicht "
                                             "öffnen: %1")
                                  .arg(f.text);
        else if (bericht)
            BerichtsverbindungOeffnen();
    }
    return ergebnis;
}

} // namespace

Wiederherstellungsergebnis wiederherstellen(const QString& datei, const Wiederherstellung& auftrag)
{
    Wiederherstellungsergebnis ergebnis;
    if (Sicherungsarchiv::istArchiv(datei)) {
        // Die Prüfsumme des Archivs, wenn sie daneben liegt; AES prüft beim Entpacken ohnehin jedes Byte.
        bool pruefsumme = false;
        if (ergebnis.fehler = pruefsummeVergleichen(datei, &pruefsumme); !ergebnis.erfolgreich())
            return ergebnis;
        Hilfsordner ordner(entschluesselungsort(), EntschluesseltVorsilbe);
        QString sicherung;
        if (ergebnis.fehler = entschluesselnNach(ordner, datei, auftrag.kennwort, &sicherung); !ergebnis.erfolgreich())
            return ergebnis;
        Wiederherstellung entschluesselt = auftrag;
        entschluesselt.kennwort.clear();
        entschluesselt.ohnePruefsumme = false;
        ergebnis = wiederherstellen(sicherung, entschluesselt);
        // Der Anwender kennt das Archiv, nicht den Hilfsordner, in dem es entpackt wurde.
        ergebnis.fehler.replace(QDir::toNativeSeparators(sicherung), QDir::toNativeSeparators(datei));
        return ergebnis;
    }
    if (QFileInfo(datei).isFile() && !QFileInfo::exists(pruefsummendatei(datei)) && !auftrag.ohnePruefsumme) {
        ergebnis.fehler = QStringLiteral("Zur Sicherung %1 fehlt ihre Prüfsumme (%2); ohne sie lässt sich nicht "
                                         "feststellen, ob die Datei noch so ist, wie sie geschrieben wurde. Nur wenn Sie "
                                         "sicher sind, stellen Sie sie ohne Prüfsumme wieder her.")
                              .arg(QDir::toNativeSeparators(datei), QDir::toNativeSeparators(pruefsummendatei(datei)));
        return ergebnis;
    }
    const Pruefung pruefung = pruefen(datei);
    if (!pruefung.gueltig()) {
        ergebnis.fehler = pruefung.fehler;
        return ergebnis;
    }
    if (pruefung.server != sitzung().ServerBetrieb) {
        ergebnis.fehler = pruefung.server
            ? QStringLiteral("%1 ist eine Sicherung der Serverdatenbank; dieser Programmordner arbeitet mit der lokalen Datei.")
                  .arg(QDir::toNativeSeparators(datei))
            : QStringLiteral("%1 ist eine Sicherung einer lokalen Datei; dieser Programmordner arbeitet mit dem Server.")
                  .arg(QDir::toNativeSeparators(datei));
        return ergebnis;
    }
    return pruefung.server ? serverWiederherstellen(datei, pruefung, auftrag.serverZiel, auftrag.fortschritt)
                           : dateiWiederherstellen(datei, pruefung, auftrag.fortschritt);
}

}
