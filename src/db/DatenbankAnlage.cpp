/*
 * Sets up the program's databases, in a new local file or on an empty PostgreSQL server, and later
 * brings the stored queries of an existing database up to date. Scripts, queries and starting rows
 * come from Qt resources, are cut into single statements and run by inhaltAnlegen inside one
 * transaction. The two creating functions refuse an existing Daten.mdb, prepare the folders and
 * then go through dateiAnlegen, which secures the file before SQLite opens it. File and server
 * setup share one connection name, so the first must be closed before the second is opened. The
 * fingerprint stored with a query text is what later lets abfragenNachtragen tell a shipped text
 * from an edited one.
 */
#include "DatenbankAnlage.h"

#include "Csv.h"
#include "Dateirechte.h"
#include "Datenbank.h"
#include "Dialekt.h"
#include "GespeicherteAbfrage.h"
#include "Transaktion.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <optional>

namespace {

// The name is used for the file and then for the server within serverDatenbankAnlegen;
// dateiAnlegen therefore closes it before it returns from building the content.
const QString AnlageVerbindung = QStringLiteral("tav_anlage");

// A resource that cannot be opened yields an empty string, which callers see as a script without
// statements or a CSV without rows, not as an error.
QString ressourceLesen(const QString& pfad)
{
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

/// Zerlegt ein SQL-Skript an Semikolons am Zeilenende; "--"-Kommentarzeilen entfallen.
QStringList anweisungen(const QString& skript)
{
    QStringList ergebnis;
    QString aktuell;
    for (const QString& zeile : skript.split(QLatin1Char('\n'))) {
        // The check looks at whole lines, so comment and blank lines vanish even in the middle of
        // a statement, while a comment behind SQL on the same line stays in the text.
        const QString t = zeile.trimmed();
        if (t.startsWith(QLatin1String("--")) || t.isEmpty())
            continue;
        aktuell += zeile + QLatin1Char('\n');
        // A semicolon inside a line does not split: "BEGIN DELETE FROM a; END;" on one line stays
        // one statement. In a trigger body spread over lines, a line ending in a semicolon would
        // cut the body apart.
        if (t.endsWith(QLatin1Char(';'))) {
            // The trimmed text is known to end in the semicolon just tested, so chopping one
            // character removes exactly that and leaves SQL that can also be embedded in a CREATE
            // VIEW.
            ergebnis.append(aktuell.trimmed().chopped(1));
            aktuell.clear();
        }
    }
    // A last statement without a closing semicolon still counts.
    if (!aktuell.trimmed().isEmpty())
        ergebnis.append(aktuell.trimmed());
    return ergebnis;
}

// Gives the statements in the order they must run: preparation (PostgreSQL), system tables,
// schema, then triggers, which need their tables to exist.
QStringList skriptAnweisungen(Datenbankart art)
{
    QStringList schema = anweisungen(ressourceLesen(QStringLiteral(":/db/systemtabellen.sql")))
        + anweisungen(ressourceLesen(QStringLiteral(":/db/schema.sql")));
    // The table scripts are written once and translated statement by statement for the server. The
    // preparation script is put in front after the translation and the triggers are appended last,
    // so both run as written for their engine.
    if (art == Datenbankart::PostgreSQL) {
        for (QString& anweisung : schema)
            anweisung = anweisungFuerServer(anweisung);
        schema = anweisungen(ressourceLesen(QStringLiteral(":/db/vorbereitung_postgres.sql"))) + schema;
    }
    return schema + anweisungen(ressourceLesen(QStringLiteral(":/db/trigger_%1.sql").arg(artName(art))));
}

// One shipped query: the name is the file name without ".sql", sql has its comment lines and final
// semicolon removed, and art is the word from the "-- Art:" line.
struct Abfrage {
    QString name;
    QString sql;
    QString art;
};

// Reads the kind of a query from the raw text, because anweisungen drops the comment line that
// carries it.
QList<Abfrage> abfragenEinlesen()
{
    // With the multiline option the line may stand anywhere in the file: "-- Art: Durchreichen"
    // captures "Durchreichen". A file without such a line counts as "Auswahl".
    static const QRegularExpression artZeile(
        QStringLiteral("^--\\s*Art:\\s*(\\S+)"), QRegularExpression::MultilineOption);
    QList<Abfrage> abfragen;
    QDirIterator it(QStringLiteral(":/db/abfragen"), { QStringLiteral("*.sql") });
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        const QString text = ressourceLesen(info.filePath());
        const auto art = artZeile.match(text);
        QString sql = anweisungen(text).join(QLatin1Char('\n'));
        abfragen.append({ info.completeBaseName(), sql, art.hasMatch() ? art.captured(1) : QStringLiteral("Auswahl") });
    }
    // The directory iterator promises no order. Sorting makes the result repeatable, and it also
    // fixes the order in which abfragenSchreiben creates the views.
    std::sort(abfragen.begin(), abfragen.end(), [](const Abfrage& a, const Abfrage& b) { return a.name < b.name; });
    return abfragen;
}

/// Die mitgelieferten Abfragen, einmal aus den Ressourcen gelesen (jedes Öffnen fragt nach ihnen).
const QList<Abfrage>& abfragenLesen()
{
    static const QList<Abfrage> abfragen = abfragenEinlesen();
    return abfragen;
}

/// Was in MSysAbfragen.Ausgeliefert steht: woran das Programm erkennt, dass es den Text selbst schrieb.
QString fingerabdruck(const QString& sql)
{
    // The hash covers the exact UTF-8 text, so a change of a single space or line break already
    // gives a different value. It serves to detect changes, and veraltet compares it with a hash
    // of the stored text.
    return QString::fromLatin1(QCryptographicHash::hash(sql.toUtf8(), QCryptographicHash::Sha1).toHex());
}

// Puts the place of the failure in front of the engine's text and keeps the classified number,
// which callers such as abfragenNachtragen test.
DbFehler fehlerAus(const QSqlQuery& q, const QString& wo)
{
    DbFehler f = abfrageFehler(q);
    f.text = wo + QStringLiteral(": ") + f.text;
    return f;
}

// Inserts the rows of a CSV whose first line names the columns. An empty CSV is no error; the
// first row that fails ends the work, and the caller's transaction decides about the rows before
// it.
DbFehler tabelleFuellen(QSqlDatabase db, const QString& tabelle, const QString& csv)
{
    const QList<QStringList> zeilen = csvZerlegen(csv);
    if (zeilen.isEmpty())
        return {};
    const QStringList spalten = zeilen.first();
    // The header is checked against the real table first, so a misspelled column is reported by
    // name before anything is inserted.
    const QSqlRecord vorhanden = db.record(tabelle);
    QStringList platzhalter;
    for (const QString& s : spalten) {
        if (vorhanden.indexOf(s) < 0)
            return { Jet::AllgemeinerFehler, QStringLiteral("Spalte %1 fehlt in %2").arg(s, tabelle) };
        platzhalter.append(QStringLiteral("?"));
    }
    QSqlQuery q(db);
    if (!q.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                       .arg(tabelle, spalten.join(QLatin1Char(',')), platzhalter.join(QLatin1Char(',')))))
        return fehlerAus(q, tabelle);
    for (qsizetype z = 1; z < zeilen.size(); ++z) {
        const QStringList& werte = zeilen.at(z);
        for (qsizetype i = 0; i < spalten.size(); ++i) {
            // A row shorter than the header is filled up with NULL, and an empty field becomes
            // NULL too. With three columns, "5,,x" binds 5, NULL and x, and "5" binds 5, NULL and
            // NULL. Values beyond the header are ignored.
            const QString w = i < werte.size() ? werte.at(i) : QString();
            q.bindValue(int(i), w.isEmpty() ? QVariant() : QVariant(w));
        }
        // z counts from the header at 0, so z + 1 is the CSV row number counted from one: the
        // first data row is reported as "Zeile 2".
        if (!q.exec())
            return fehlerAus(q, QStringLiteral("%1, Zeile %2").arg(tabelle).arg(z + 1));
    }
    return {};
}

/// Schreibt die mitgelieferten Abfragen außer denen in @p vorhanden.
DbFehler abfragenSchreiben(QSqlDatabase db, const QString& serverVerbindung, const QSet<QString>& vorhanden = {})
{
    QSqlQuery q(db);
    if (!q.prepare(QStringLiteral(
            "INSERT INTO MSysAbfragen (Name, SQL, Art, Verbindung, Ausgeliefert) VALUES (?, ?, ?, ?, ?)")))
        return fehlerAus(q, QStringLiteral("MSysAbfragen"));
    // Eine Sicht kann ihren Eintrag überlebt haben (etwa von Hand gelöscht); sie bleibt, wie sie ist.
    const QStringList sichten = db.tables(QSql::Views);
    for (const Abfrage& a : abfragenLesen()) {
        if (vorhanden.contains(a.name))
            continue;
        const bool durchreichen = a.art == QLatin1String("Durchreichen");
        q.bindValue(0, a.name);
        q.bindValue(1, a.sql);
        q.bindValue(2, a.art);
        // Pass-through queries need a connection text to know their server; for other kinds the
        // column stays NULL.
        q.bindValue(3, durchreichen ? QVariant(serverVerbindung) : QVariant());
        // Stored together with the text it was computed from, so the row starts out recognisable
        // as unedited.
        q.bindValue(4, fingerabdruck(a.sql));
        if (!q.exec())
            return fehlerAus(q, a.name);
        // Auswahlabfragen ohne Parameter stehen zusätzlich als Sicht bereit, damit andere
        // Anweisungen sie wie eine Tabelle lesen können.
        if (a.art == QLatin1String("Auswahl") && abfrageParameter(a.sql).isEmpty()
            && !sichten.contains(a.name, Qt::CaseInsensitive)) {
            // Name and text go into the statement directly, since a view definition cannot take
            // bound parameters. For the same reason queries with parameters get no view.
            if (auto f = ausfuehren(db, QStringLiteral("CREATE VIEW %1 AS %2").arg(a.name, a.sql)); f.istFehler()) {
                f.text = a.name + QStringLiteral(": ") + f.text;
                return f;
            }
        }
    }
    return {};
}

/**
 * Schema, Abfragen, Verknüpfungen und (mit @p mitDaten) Ausgangsdaten in einer Transaktion.
 * Ohne Daten ist es eine Verknüpfungsdatei: ihre Tabellen verweisen auf @p verknuepfung.
 */
DbFehler inhaltAnlegen(QSqlDatabase db, bool mitDaten, const QString& verknuepfung, const QString& adminKennwortHash)
{
    Transaktion t(db);
    if (!t.begonnen())
        return t.fehler();
    DbFehler fehler;
    // The first failing statement ends the loop, and the error is carried through the checks below
    // so that the later steps are skipped and the commit is not reached.
    for (const QString& sql : skriptAnweisungen(datenbankart(db))) {
        fehler = ausfuehren(db, sql);
        if (fehler.istFehler()) {
            fehler.text = sql.left(60) + QStringLiteral(" …: ") + fehler.text;
            break;
        }
    }
    // A database that holds data has no linked tables, so any link text is dropped here. The line
    // for the queries below still uses verknuepfung, because pass-through queries need a target
    // even in a file with local tables.
    const QString verbindung = mitDaten ? QString() : verknuepfung;
    if (!fehler.istFehler())
        fehler = abfragenSchreiben(db, verknuepfung.isEmpty() ? standardServerVerbindung() : verknuepfung);
    if (!fehler.istFehler()) {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("INSERT INTO MSysVerknuepfungen (Tabelle, Verbindung) VALUES (?, ?)"));
        // Each schema table gets a row, linked or not: NULL in Verbindung marks a local table, a
        // text marks one that lives on the server.
        for (const QString& tabelle : schemaTabellen()) {
            // Systemtabellen bleiben immer in der Datei.
            const bool verknuepft
                = !verbindung.isEmpty() && !tabelle.startsWith(QLatin1String("MSys"), Qt::CaseInsensitive);
            q.bindValue(0, tabelle);
            q.bindValue(1, verknuepft ? QVariant(verbindung) : QVariant());
            if (!q.exec()) {
                fehler = fehlerAus(q, QStringLiteral("MSysVerknuepfungen"));
                break;
            }
        }
    }
    if (mitDaten) {
        // Tables are filled in the order of their creation, so rows a foreign key points to can go
        // in before the rows that refer to them. A table without a CSV simply stays empty.
        for (const QString& tabelle : schemaTabellen()) {
            if (fehler.istFehler())
                break;
            const QString datei = QStringLiteral(":/db/daten/%1.csv").arg(tabelle);
            if (QFileInfo::exists(datei))
                fehler = tabelleFuellen(db, tabelle, ressourceLesen(datei));
        }
        if (!fehler.istFehler()) {
            QSqlQuery q(db);
            // The hash arrives ready-made from the caller and is stored unchanged; no password in
            // plain text passes through here.
            q.prepare(QStringLiteral("INSERT INTO Anwender (Anwender, Passwort, AdminRechte, DatumAnlage) "
                                     "VALUES ('Administrator', ?, TRUE, ?)"));
            q.addBindValue(adminKennwortHash);
            q.addBindValue(QDate::currentDate());
            if (!q.exec())
                fehler = fehlerAus(q, QStringLiteral("Anwender"));
        }
        // Runs after the CSV rows and the administrator are in, because it has to see the rows
        // that were inserted.
        if (!fehler.istFehler())
            fehler = zaehlerAngleichen(db);
    }
    if (!fehler.istFehler() && !t.commit())
        fehler = { t.fehler().nummer,
            QStringLiteral("Die Anlage konnte nicht abgeschlossen werden: %1").arg(t.fehler().text) };
    return fehler;
}

// SQLite in WAL mode keeps "-wal" and "-shm" next to the database. Left behind, they could be
// taken for the journal of a new file of the same name. Missing files are passed over.
void dateiEntfernen(const QString& pfad)
{
    QFile::remove(pfad);
    QFile::remove(pfad + QStringLiteral("-wal"));
    QFile::remove(pfad + QStringLiteral("-shm"));
}

// Creates one database file, either with data or, with mitDaten false, as a link file; the
// password hash is used only in the first case. The inner block closes the file handle before
// SQLite opens the path.
DbFehler dateiAnlegen(const QString& pfad, bool mitDaten, const QString& verknuepfung, const QString& adminKennwortHash,
    const QString& gruppe)
{
    {
        // Leer und nur für den Besitzer angelegt, die Rechte gesetzt, bevor SQLite die erste Zeile schreibt.
        QFile f(pfad);
        // NewOnly makes creation fail if the path exists, so a file that another process created
        // after the caller's check is not overwritten.
        if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            return { Jet::DateiNichtGefunden,
                QStringLiteral("%1 kann nicht angelegt werden: %2").arg(pfad, f.errorString()) };
        if (const QString fehler = Dateirechte::dateiSchuetzen(f, gruppe); !fehler.isEmpty()) {
            f.remove();
            return { Jet::DateiNichtGefunden, fehler };
        }
    }
    if (auto f = sqliteOeffnen(pfad, AnlageVerbindung); f.istFehler())
        return f;
    // The connection object is a temporary that is gone at the end of this statement. That
    // matters, because Qt wants no copy of a connection in use when it is removed. The false only
    // stops Qt from opening it again.
    const DbFehler fehler
        = inhaltAnlegen(QSqlDatabase::database(AnlageVerbindung, false), mitDaten, verknuepfung, adminKennwortHash);
    // Closed before a failed file is deleted, so SQLite no longer holds it or its side files.
    verbindungSchliessen(AnlageVerbindung);
    if (fehler.istFehler())
        dateiEntfernen(pfad);
    return fehler;
}

/// Legt den Programmordner und seine Unterordner an (Rechte siehe Dateirechte).
DbFehler ordnerAnlegen(const QString& programmordner, const QString& gruppe)
{
    // Checked before the first folder is made, so an unusable group leaves nothing behind.
    if (const QString fehler = Dateirechte::gruppePruefen(gruppe); !fehler.isEmpty())
        return { Jet::AllgemeinerFehler, fehler };
    QDir ordner(programmordner);
    const QString hilfe = ordner.filePath(QStringLiteral("Hilfe"));
    // Must be asked before the loop, which creates the folder Hilfe itself; afterwards the answer
    // would be the same for new and old folders.
    const bool hilfeNeu = !QFileInfo::exists(hilfe);
    // "." ist der Programmordner selbst: er entsteht vor seinen Unterordnern.
    for (const char* unterordner : { ".", "DB", "Schriftverkehr", "Backup", "images", "Hilfe", "Datenaustausch" }) {
        const QString fehler = Dateirechte::ordnerAnlegen(ordner.filePath(QString::fromLatin1(unterordner)), gruppe);
        if (!fehler.isEmpty())
            return { Jet::DateiNichtGefunden, fehler };
    }
    // Ein neuer Ordner Hilfe erhält die mitgelieferte Hilfe: dort kann das Büro sie lesen und
    // ersetzen (das Programm zeigt Hilfe/start.html). Einen vorhandenen lässt die Anlage, wie er ist.
    if (!hilfeNeu)
        return {};
    for (const QFileInfo& seite : QDir(QStringLiteral(":/hilfe")).entryInfoList(QDir::Files, QDir::Name)) {
        const QString ziel = QDir(hilfe).filePath(seite.fileName());
        // QFile::copy does not overwrite, so an existing target is reported as an error.
        if (!QFile::copy(seite.filePath(), ziel))
            return { Jet::DateiNichtGefunden, QStringLiteral("%1 kann nicht angelegt werden.").arg(ziel) };
        if (const QString fehler = Dateirechte::dateiSchuetzen(ziel, gruppe); !fehler.isEmpty())
            return { Jet::DateiNichtGefunden, fehler };
    }
    return {};
}

/// Der Server muss nach Codepunkten sortieren wie die Datei, sonst stehen Listen anders da.
/// Geprüft wird, wie er sortiert: LC_COLLATE allein sagt nichts, wenn ICU die Sortierfolge stellt.
DbFehler serverPruefen(QSqlDatabase db)
{
    QSqlQuery q(db);
    // By code point B (66) comes before a (97), Z (90) before Ä (196) and a (97) before ä (228),
    // so all three hold. A linguistic order puts a before B and Ä near A, which makes the
    // expression false.
    if (!q.exec(QStringLiteral("SELECT datcollate, datlocprovider, 'B' < 'a' AND 'Z' < 'Ä' AND 'a' < 'ä' "
                               "FROM pg_database WHERE datname = current_database()"))
        || !q.next())
        return abfrageFehler(q);
    if (!q.value(2).toBool())
        return { Jet::AllgemeinerFehler,
            QStringLiteral("Die Serverdatenbank sortiert Texte anders als die lokale Datei (LC_COLLATE \"%1\", "
                           "Anbieter %2). Legen Sie sie so an: CREATE DATABASE … TEMPLATE template0 ENCODING 'UTF8' "
                           "LOCALE_PROVIDER libc LC_COLLATE 'C' LC_CTYPE 'C.UTF-8'")
                .arg(q.value(0).toString(),
                    q.value(1).toString() == QLatin1String("i") ? QStringLiteral("ICU") : QStringLiteral("libc")) };
    // Three typical tables stand for the whole schema. Lower-casing the name finds them whether
    // they were created with or without quotes, and current_schema() leaves other schemas out of
    // account.
    if (!q.exec(QStringLiteral("SELECT count(*) FROM information_schema.tables WHERE table_schema = current_schema() "
                               "AND lower(table_name) IN ('anwender', 'msysabfragen', 'mitgliederstamm')"))
        || !q.next())
        return abfrageFehler(q);
    if (q.value(0).toLongLong() > 0)
        return { Jet::DoppelterSchluessel,
            QStringLiteral("Die Serverdatenbank enthält bereits Tabellen des Programms; sie wird nicht verändert.") };
    return {};
}

} // namespace

QString datenbankPfad(const QString& programmordner)
{
    return QDir(programmordner).filePath(QStringLiteral("DB/Daten.mdb"));
}

QString serverDatenbankPfad(const QString& programmordner)
{
    return QDir(programmordner).filePath(QStringLiteral("DB/DatenSQL.mdb"));
}

QString standardServerVerbindung() { return QStringLiteral("ODBC;DSN=Verein;DATABASE=TAV"); }

// Takes the names from the script itself, so a new table needs no second list. The script must use
// the plain form: "CREATE TABLE Anwender (" gives Anwender, while "CREATE TABLE IF NOT EXISTS
// Anwender" would give IF.
QStringList schemaTabellen()
{
    static const QRegularExpression muster(
        QStringLiteral("^\\s*CREATE\\s+TABLE\\s+(\\w+)"), QRegularExpression::CaseInsensitiveOption);
    QStringList tabellen;
    for (const QString& sql : anweisungen(ressourceLesen(QStringLiteral(":/db/schema.sql")))) {
        const auto m = muster.match(sql);
        if (m.hasMatch())
            tabellen.append(m.captured(1));
    }
    return tabellen;
}

// Lets SQLite interpret the schema in a database in memory and asks it for the columns, instead of
// parsing the SQL by hand. The result is computed on the first call and kept.
QMap<QString, QStringList> schemaSpalten()
{
    static const QMap<QString, QStringList> spalten = [] {
        QMap<QString, QStringList> ergebnis;
        const QString name = QStringLiteral("tav_schemaspalten");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(QStringLiteral(":memory:"));
            if (db.open()) {
                QSqlQuery q(db);
                for (const QString& sql : anweisungen(ressourceLesen(QStringLiteral(":/db/schema.sql"))))
                    q.exec(sql);
                for (const QString& tabelle : schemaTabellen()) {
                    QStringList namen;
                    // Field 1 of each table_info row is the column name. A table that does not
                    // exist gives no rows, so it would appear here with an empty list.
                    if (q.exec(QStringLiteral("PRAGMA table_info(\"%1\")").arg(tabelle)))
                        while (q.next())
                            namen.append(q.value(1).toString());
                    ergebnis.insert(tabelle, namen);
                }
            }
        }
        QSqlDatabase::removeDatabase(name);
        return ergebnis;
    }();
    return spalten;
}

namespace {

/// Eine gespeicherte Abfrage, wie sie in der Datenbank steht.
struct AbfrageImBestand {
    QString sql;
    QString ausgeliefert;
};

// nullopt means the read failed and fehler is set; an empty hash means the table has no rows. The
// caller must pass a valid pointer, since it is written without a check.
std::optional<QHash<QString, AbfrageImBestand>> vorhandeneAbfragen(QSqlDatabase db, DbFehler* fehler)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT Name, SQL, Ausgeliefert FROM MSysAbfragen"))) {
        *fehler = fehlerAus(q, QStringLiteral("MSysAbfragen"));
        return std::nullopt;
    }
    QHash<QString, AbfrageImBestand> abfragen;
    while (q.next())
        abfragen.insert(q.value(0).toString(), { q.value(1).toString(), q.value(2).toString() });
    return abfragen;
}

/**
 * Ob eine vorhandene Abfrage den Text dieser Version bekommt: nur, wenn sie noch den Text trägt,
 * den das Programm einmal schrieb. Ohne Fingerabdruck (Datenbank einer Version, die ihn noch nicht
 * schrieb) stammt der Text vom Programm: Abfragen pflegen konnte man dort noch nicht.
 */
bool veraltet(const AbfrageImBestand& vorhanden, const Abfrage& mitgeliefert)
{
    if (vorhanden.ausgeliefert.isEmpty())
        return true;
    // If the user edited the text, its hash no longer matches and the query is kept. If it matches
    // and the texts differ, it is an older shipped text and is replaced. If the texts are equal,
    // there is nothing to do.
    return vorhanden.ausgeliefert == fingerabdruck(vorhanden.sql) && vorhanden.sql != mitgeliefert.sql;
}

// True when each shipped query is present and none is outdated. Queries that exist only in the
// database play no part, so the user's own ones do not trigger an update.
bool allesAktuell(const QHash<QString, AbfrageImBestand>& vorhanden)
{
    return std::all_of(abfragenLesen().cbegin(), abfragenLesen().cend(), [&](const Abfrage& a) {
        const auto v = vorhanden.constFind(a.name);
        return v != vorhanden.cend() && !veraltet(*v, a);
    });
}

/// Schreibt den Text dieser Version in die Abfragen, die der Anwender nicht geändert hat, samt ihren Sichten.
DbFehler abfragenErneuern(QSqlDatabase db, const QHash<QString, AbfrageImBestand>& vorhanden)
{
    QSqlQuery q(db);
    if (!q.prepare(QStringLiteral("UPDATE MSysAbfragen SET SQL = ?, Ausgeliefert = ? WHERE Name = ?")))
        return fehlerAus(q, QStringLiteral("MSysAbfragen"));
    const QStringList sichten = db.tables(QSql::Views);
    for (const Abfrage& a : abfragenLesen()) {
        const auto v = vorhanden.constFind(a.name);
        if (v == vorhanden.cend() || !veraltet(*v, a))
            continue;
        q.bindValue(0, a.sql);
        q.bindValue(1, fingerabdruck(a.sql));
        q.bindValue(2, a.name);
        if (!q.exec())
            return fehlerAus(q, a.name);
        // When only the fingerprint was missing, the text is unchanged and the view is still
        // right. A query without a view does not get one here.
        if (v->sql == a.sql || !sichten.contains(a.name, Qt::CaseInsensitive))
            continue;
        // The view holds its own copy of the SQL, so it has to be dropped and created anew to
        // follow the changed text.
        for (const QString& anweisung : { QStringLiteral("DROP VIEW %1").arg(a.name),
                 QStringLiteral("CREATE VIEW %1 AS %2").arg(a.name, a.sql) })
            if (auto f = ausfuehren(db, anweisung); f.istFehler()) {
                f.text = a.name + QStringLiteral(": ") + f.text;
                return f;
            }
    }
    return {};
}

} // namespace

DbFehler abfragenNachtragen(QSqlDatabase db)
{
    // Eine Datei, die gerade erst angelegt wird, hat noch keine Abfragen, die fehlen könnten.
    if (db.record(QStringLiteral("MSysAbfragen")).isEmpty())
        return {};
    DbFehler fehler;
    // A first look without a transaction: in the usual case everything is current and opening the
    // database takes no write lock. On a read error the function returns that error, otherwise the
    // still empty one.
    const auto vorher = vorhandeneAbfragen(db, &fehler);
    if (!vorher || allesAktuell(*vorher))
        return fehler;
    // In der Transaktion noch einmal gelesen: ein zweiter Arbeitsplatz kann sie eben nachgetragen haben.
    Transaktion transaktion(db);
    if (!transaktion.begonnen())
        return transaktion.fehler();
    const auto vorhanden = vorhandeneAbfragen(db, &fehler);
    if (!vorhanden)
        return fehler;
    // Updates existing queries first, then inserts the missing ones. The names read inside the
    // transaction include edited queries, so abfragenSchreiben leaves those alone as well.
    fehler = abfragenErneuern(db, *vorhanden);
    if (fehler.istFehler())
        return fehler;
    QSet<QString> namen;
    for (auto it = vorhanden->cbegin(); it != vorhanden->cend(); ++it)
        namen.insert(it.key());
    fehler = abfragenSchreiben(db, standardServerVerbindung(), namen);
    // Auf dem Server kann ein zweiter Arbeitsplatz dieselben zugleich nachtragen; dann stehen sie schon.
    if (fehler.nummer == Jet::DoppelterSchluessel)
        return {};
    if (fehler.istFehler())
        return fehler;
    return transaktion.commit() ? DbFehler {} : transaktion.fehler();
}

QStringList mitgelieferteAbfragen()
{
    QStringList namen;
    for (const Abfrage& a : abfragenLesen())
        namen.append(a.name);
    return namen;
}

// Creates Daten.mdb with data and, next to it, the link file DatenSQL.mdb. The hash is empty for
// the second, since a link file gets no administrator.
DbFehler datenbankAnlegen(const QString& programmordner, const QString& adminKennwortHash, const QString& gruppe)
{
    const QString daten = datenbankPfad(programmordner);
    if (QFileInfo::exists(daten))
        return { Jet::DoppelterSchluessel, QStringLiteral("Die Datenbank %1 gibt es bereits.").arg(daten) };
    if (auto f = ordnerAnlegen(programmordner, gruppe); f.istFehler())
        return f;
    if (auto f = dateiAnlegen(daten, true, QString(), adminKennwortHash, gruppe); f.istFehler())
        return f;
    const QString server = serverDatenbankPfad(programmordner);
    // An existing DatenSQL.mdb may already point to a server the user chose, so it is kept.
    if (!QFileInfo::exists(server)) {
        if (auto f = dateiAnlegen(server, false, standardServerVerbindung(), QString(), gruppe); f.istFehler())
            return f;
    }
    return {};
}

DbFehler serverDatenbankAnlegen(
    const QString& programmordner, const QString& verbindung, const QString& adminKennwortHash, const QString& gruppe)
{
    const QString daten = datenbankPfad(programmordner);
    if (QFileInfo::exists(daten))
        return { Jet::DoppelterSchluessel, QStringLiteral("Die Datenbank %1 gibt es bereits.").arg(daten) };
    if (auto f = ordnerAnlegen(programmordner, gruppe); f.istFehler())
        return f;
    // The stored text has no password and one fixed prefix: "DSN=Verein;DATABASE=TAV" becomes
    // "ODBC;DSN=Verein;DATABASE=TAV". The login below uses the untouched verbindung, which may
    // still contain the password.
    QString verknuepfung = verbindungOhneKennwort(verbindung).trimmed();
    if (!verknuepfung.startsWith(QLatin1String("ODBC;"), Qt::CaseInsensitive))
        verknuepfung.prepend(QStringLiteral("ODBC;"));

    // Erst die Verknüpfungsdatei unter einem vorläufigen Namen, dann der Inhalt des Servers in
    // einer Transaktion; erst danach trägt die Datei ihren Namen. So bleibt bei einem Fehler
    // weder ein halber Server noch eine Datei, die auf nichts zeigt.
    const QString vorlaeufig = daten + QStringLiteral(".neu");
    // Clears what an interrupted earlier attempt may have left; otherwise NewOnly in dateiAnlegen
    // would refuse the name.
    dateiEntfernen(vorlaeufig);
    if (auto f = dateiAnlegen(vorlaeufig, false, verknuepfung, QString(), gruppe); f.istFehler())
        return f;
    // From here each step runs only if the one before succeeded, but closing the connection and
    // tidying up happen in either case.
    DbFehler fehler = serverOeffnen(verbindung, AnlageVerbindung);
    if (!fehler.istFehler())
        fehler = serverPruefen(QSqlDatabase::database(AnlageVerbindung, false));
    if (!fehler.istFehler())
        fehler = inhaltAnlegen(QSqlDatabase::database(AnlageVerbindung, false), true, QString(), adminKennwortHash);
    verbindungSchliessen(AnlageVerbindung);
    // QFile::rename does not replace an existing file, so a Daten.mdb that appeared in the
    // meantime is kept and reported as an error.
    if (!fehler.istFehler() && !QFile::rename(vorlaeufig, daten))
        fehler = { Jet::DateiNichtGefunden,
            QStringLiteral("Der Server ist eingerichtet, aber %1 ließ sich nicht anlegen.").arg(daten) };
    // After a successful rename this finds at most side files under the provisional name; after a
    // failure it removes the link file itself.
    dateiEntfernen(vorlaeufig);
    if (fehler.istFehler())
        return fehler;
    const QString server = serverDatenbankPfad(programmordner);
    if (!QFileInfo::exists(server))
        return dateiAnlegen(server, false, verknuepfung, QString(), gruppe);
    return {};
}
