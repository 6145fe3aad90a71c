#include "Datenbank.h"

#include "DatenbankAnlage.h"
#include "Spaltennachtrag.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

namespace {

/// Die Sortierfolge NOCASE für die ganze Unicode-Ebene: die eingebaute faltet nur ASCII,
/// der Server auch Umlaute; Anmeldenamen sollen auf beiden gleich gefunden werden. In der
/// Kodierung der Datei (UTF-8) registriert, sonst bliebe die eingebaute die erste Wahl.
int nocaseVergleichen(void*, int laengeA, const void* a, int laengeB, const void* b)
{
    // SQLite passes the length in bytes and does not promise a closing zero byte, so the length
    // has to go along.
    const QString textA = QString::fromUtf8(static_cast<const char*>(a), laengeA);
    const QString textB = QString::fromUtf8(static_cast<const char*>(b), laengeB);
    // "MÜLLER" and "müller" compare as 0 here, although Ü lies outside ASCII.
    return textA.compare(textB, Qt::CaseInsensitive);
}

// A collation belongs to the connection and not to the file, so it has to be registered again on
// each open.
bool nocaseEinrichten(const QSqlDatabase& db)
{
    const QVariant handle = db.driver()->handle();
    // The variant holds the sqlite3 pointer itself, so data() points to a pointer and is
    // dereferenced once. An invalid handle ends as null and makes the function return false.
    sqlite3* datei = handle.isValid() ? *static_cast<sqlite3* const*>(handle.data()) : nullptr;
    return datei && sqlite3_create_collation(datei, "NOCASE", SQLITE_UTF8, nullptr, nocaseVergleichen) == SQLITE_OK;
}

// The static inside the function is created on first use and is shared by serverKennwortMerken,
// which writes it, and odbcText, which reads it.
QString& gemerktesKennwort()
{
    static QString kennwort;
    return kennwort;
}

/**
 * Der Text für den ODBC-Treiber: ohne "ODBC;" vorn und ohne "DSN=" (das setzt Qt selbst),
 * mit den Optionen, auf die sich das Programm verlässt: Wahrheitswerte kommen als Zahl,
 * nicht als Zeichen '1'/'0'.
 */
QString odbcText(const QString& verbindung)
{
    // "ODBC;DSN=Verein;DATABASE=TAV" becomes "Verein;DATABASE=TAV;BoolsAsChar=0;". The prefixes
    // must go in this order, because DSN= is recognised only at the start of the remaining text.
    QString text = verbindung.trimmed();
    if (text.startsWith(QLatin1String("ODBC;"), Qt::CaseInsensitive))
        text = text.mid(5);
    if (text.startsWith(QLatin1String("DSN="), Qt::CaseInsensitive))
        text = text.mid(4);
    if (!text.endsWith(QLatin1Char(';')))
        text += QLatin1Char(';');
    text += QStringLiteral("BoolsAsChar=0;");
    // If removing a password changes nothing, the text carries none, and only then is the
    // remembered one added; a password in the text thus takes precedence. The braces keep a
    // semicolon in the password from ending the value.
    if (!gemerktesKennwort().isEmpty() && verbindungOhneKennwort(verbindung) == verbindung)
        text += QStringLiteral("PWD={%1};").arg(gemerktesKennwort());
    return text;
}

} // namespace

// The argument false keeps Qt from opening a closed connection merely because someone asks for it.
QSqlDatabase hauptverbindung() { return QSqlDatabase::database(Verbindung::Haupt, false); }

QSqlDatabase berichtsverbindung() { return QSqlDatabase::database(Verbindung::Bericht, false); }

DbFehler ausfuehren(QSqlDatabase db, const QString& sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        return abfrageFehler(q);
    return {};
}

DbFehler satzAendern(QSqlQuery& q, const QString& satz)
{
    if (!q.exec())
        return abfrageFehler(q);
    // Only exactly 0 counts as a missing record; the -1 that Qt returns for an unknown number
    // passes as success.
    if (q.numRowsAffected() == 0)
        return { Jet::KeinAktuellerDatensatz,
            QStringLiteral("Kein aktueller Datensatz: %1 gibt es nicht mehr.").arg(satz) };
    return {};
}

namespace {

/**
 * Öffnet eine SQLite-Datei unter @p name mit den Verbindungsoptionen @p optionen und führt
 * danach @p pragmas aus. Bei einem Fehler bleibt keine Verbindung zurück.
 */
DbFehler sqliteVerbinden(
    const QString& pfad, const QString& name, const QString& optionen, std::initializer_list<const char*> pragmas)
{
    verbindungSchliessen(name);
    if (!QFileInfo(pfad).isFile())
        return { Jet::DateiNichtGefunden, QStringLiteral("Datei nicht gefunden: %1").arg(pfad) };

    DbFehler fehler;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(pfad);
        db.setConnectOptions(optionen);
        if (!db.open())
            fehler = dbFehlerKlassifizieren(db.lastError());
        else if (!nocaseEinrichten(db))
            fehler = { Jet::AllgemeinerFehler, QStringLiteral("Die Sortierfolge NOCASE lässt sich nicht einrichten.") };
        for (const char* pragma : pragmas) {
            if (fehler.istFehler())
                break;
            fehler = ausfuehren(db, QString::fromLatin1(pragma));
        }
        if (!fehler.istFehler()) {
            // Eine Datei, die keine Datenbank ist, fällt erst beim ersten Lesen auf.
            fehler = ausfuehren(db, QStringLiteral("SELECT count(*) FROM sqlite_master"));
            if (fehler.istFehler())
                fehler.nummer = Jet::DateiNichtGefunden;
        }
    }
    // Erst nach dem Block: solange ein QSqlDatabase-Objekt lebt, lässt sich die Verbindung nicht sauber entfernen.
    if (fehler.istFehler())
        verbindungSchliessen(name);
    return fehler;
}

} // namespace

DbFehler sqliteOeffnen(const QString& pfad, const QString& name, int sperrWartezeitMs)
{
    return sqliteVerbinden(pfad, name, QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(sperrWartezeitMs),
        { "PRAGMA foreign_keys = ON", "PRAGMA journal_mode = WAL", "PRAGMA synchronous = NORMAL",
            "PRAGMA cache_size = -65536", "PRAGMA temp_store = MEMORY" });
}

DbFehler sqliteLesendOeffnen(const QString& pfad, const QString& name)
{
    return sqliteVerbinden(pfad, name, QStringLiteral("QSQLITE_OPEN_READONLY"), {});
}

DbFehler serverOeffnen(const QString& verbindung, const QString& name, int sperrWartezeitMs)
{
    verbindungSchliessen(name);
    DbFehler fehler;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), name);
        db.setDatabaseName(odbcText(verbindung));
        // Beträge kommen als Text mit allen Stellen, nie über double.
        db.setNumericalPrecisionPolicy(QSql::HighPrecision);
        if (!db.open()) {
            fehler = dbFehlerKlassifizieren(db.lastError());
            // Only these two numbers are kept; any other failure to connect becomes
            // VerbindungFehlgeschlagen.
            if (fehler.nummer != Jet::AnmeldungAbgelehnt && fehler.nummer != Jet::DateiNichtGefunden)
                fehler.nummer = Jet::VerbindungFehlgeschlagen;
            fehler.text = QStringLiteral("Der Datenbankserver (%1) ist nicht erreichbar: %2")
                              .arg(verbindungOhneKennwort(verbindung), db.lastError().text());
        } else {
            // PostgreSQL reads a lock_timeout without a unit as milliseconds, the same unit as the
            // SQLite timeout.
            fehler = ausfuehren(db, QStringLiteral("SET lock_timeout = %1").arg(sperrWartezeitMs));
        }
    }
    if (fehler.istFehler())
        verbindungSchliessen(name);
    return fehler;
}

void serverKennwortMerken(const QString& kennwort) { gemerktesKennwort() = kennwort; }

QString gemerktesServerKennwort() { return gemerktesKennwort(); }

QString verbindungOhneKennwort(const QString& verbindung)
{
    // The value is either a part in braces or everything up to the next semicolon, so a semicolon
    // within braces does not end it. In "DSN=Verein;PWD={a;b};DATABASE=TAV" the match is
    // ";PWD={a;b}", which leaves "DSN=Verein;DATABASE=TAV".
    static const QRegularExpression kennwort(
        QStringLiteral("(^|;)\\s*(PWD|PASSWORD)\\s*=\\s*(\\{[^}]*\\}|[^;]*)"), QRegularExpression::CaseInsensitiveOption);
    QString text = verbindung;
    text.remove(kennwort);
    return text;
}

// An empty result can mean a local table, a missing row or a failure; only the error output tells
// a failure apart.
QString verknuepfungLesen(const QString& datei, const QString& tabelle, DbFehler* fehler)
{
    // A connection name of its own is needed because sqliteOeffnen closes whatever is open under
    // the name it is given.
    const QString name = QStringLiteral("tav_verknuepfung_lesen");
    DbFehler f = sqliteOeffnen(datei, name);
    QString ergebnis;
    // The query lives only in this block, so it no longer holds the connection when that is closed
    // below.
    if (!f.istFehler()) {
        QSqlQuery q(QSqlDatabase::database(name, false));
        q.prepare(QStringLiteral("SELECT Verbindung FROM MSysVerknuepfungen WHERE Tabelle = ?"));
        q.addBindValue(tabelle);
        if (!q.exec())
            f = abfrageFehler(q);
        else if (q.next())
            ergebnis = q.value(0).toString();
    }
    verbindungSchliessen(name);
    if (fehler)
        *fehler = f;
    return ergebnis;
}

DbFehler datenbankOeffnen(const QString& pfad, const QString& name, int sperrWartezeitMs, bool* server)
{
    DbFehler fehler;
    const QString link = verknuepfungLesen(pfad, QStringLiteral("Anwender"), &fehler);
    // Set before the error check: it is false if the link could not be read, and true for a linked
    // database even if the server then fails to open.
    if (server)
        *server = !link.isEmpty();
    if (fehler.istFehler())
        return fehler;
    fehler = link.isEmpty() ? sqliteOeffnen(pfad, name, sperrWartezeitMs) : serverOeffnen(link, name, sperrWartezeitMs);
    if (fehler.istFehler())
        return fehler;
    const QSqlDatabase db = QSqlDatabase::database(name, false);
    if (fehler = spaltenNachtragen(db); fehler.istFehler())
        return fehler;
    // Wer die Abfragen nicht ergänzen darf (nur Leserechte), arbeitet trotzdem mit der Datenbank;
    // eine fehlende Abfrage meldet sich erst, wenn sie gebraucht wird, mit ihrem Namen.
    static_cast<void>(abfragenNachtragen(db));
    return {};
}

void verbindungSchliessen(const QString& name)
{
    if (!QSqlDatabase::contains(name))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

QVariant leerStattNull(const QString& text) { return text.isNull() ? QVariant(QStringLiteral("")) : QVariant(text); }
