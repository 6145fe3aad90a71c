/*
 * Gives every test a private, opened database without paying for its creation each time. The first
 * environment in a process builds a template folder, and on the server a template database too;
 * each environment then copies it, redirects the copied links, resets the session and opens the
 * main connection. The destructor closes the connections before it drops the server copy. The
 * remaining methods run SQL for the tests and create triggers that work on both engines from one
 * call. Failures during setup end the run through qFatal, since no test result would mean anything
 * afterwards.
 */
#include "Testumgebung.h"

#include "Datenbank.h"
#include "DatenbankAnlage.h"
#include "Kennwort.h"
#include "Sitzung.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

namespace {

/// TAV_TESTMOTOR=postgres: jede Umgebung bekommt eine eigene Datenbank auf dem Testserver
/// TAV_TESTSERVER ("DSN=…"), kopiert aus einer je Testprogramm einmal angelegten Vorlage.
bool serverGewaehlt() { return qEnvironmentVariable("TAV_TESTMOTOR") == QLatin1String("postgres"); }

QString serverVerbindung(const QString& datenbank)
{
    const QString basis = qEnvironmentVariable("TAV_TESTSERVER");
    if (basis.isEmpty())
        qFatal("TAV_TESTMOTOR=postgres braucht TAV_TESTSERVER (etwa \"DSN=tavtest\").");
    // With the base "DSN=tavtest" and the database tavt_42_3 this gives
    // "DSN=tavtest;DATABASE=tavt_42_3".
    return basis + QStringLiteral(";DATABASE=") + datenbank;
}

/// Name einer Testdatenbank: je Prozess eindeutig, damit Testprogramme parallel laufen.
QString datenbankName(const QString& zusatz)
{
    return QStringLiteral("tavt_%1_%2").arg(QCoreApplication::applicationPid()).arg(zusatz);
}

/// Anweisungen an den Server, die außerhalb einer Datenbank laufen (anlegen, löschen).
void verwalten(const QString& anweisung)
{
    // The connection is opened on first use and then found again by its name, so later calls skip
    // the login. It points at the postgres database because a database cannot be dropped from a
    // connection to itself.
    const QString name = QStringLiteral("tav_test_verwaltung");
    if (!QSqlDatabase::contains(name)) {
        if (const DbFehler f = serverOeffnen(serverVerbindung(QStringLiteral("postgres")), name); f.istFehler())
            qFatal("Testserver nicht erreichbar: %s", qPrintable(f.text));
    }
    QSqlQuery q(QSqlDatabase::database(name, false));
    if (!q.exec(anweisung))
        qFatal("Testserver: %s: %s", qPrintable(anweisung), qPrintable(q.lastError().text()));
}

/// Richtet die Verknüpfungen eines kopierten Programmordners auf dessen eigene Datenbank aus.
void verknuepfungSetzen(const QString& datei, const QString& verbindung)
{
    const QString name = QStringLiteral("tav_test_verknuepfung");
    if (const DbFehler f = sqliteOeffnen(datei, name); f.istFehler())
        qFatal("Verknüpfungsdatei: %s", qPrintable(f.text));
    {
        // The block ends the query's life before the connection is closed; Qt does not allow a
        // connection to be removed while a query still uses it.
        QSqlQuery q(QSqlDatabase::database(name, false));
        for (const char* tabelle : { "MSysVerknuepfungen", "MSysAbfragen" }) {
            // Rows with an empty or NULL Verbindung are local and keep that state; only those that
            // already point to a server are redirected.
            q.prepare(QStringLiteral("UPDATE %1 SET Verbindung = ? WHERE Verbindung IS NOT NULL AND Verbindung <> ''")
                          .arg(QLatin1String(tabelle)));
            q.addBindValue(QStringLiteral("ODBC;") + verbindung);
            if (!q.exec())
                qFatal("Verknüpfungsdatei: %s", qPrintable(q.lastError().text()));
        }
    }
    verbindungSchliessen(name);
}

/// Einmal je Testprogramm angelegter Programmordner, aus dem jede Umgebung kopiert.
const QString& vorlage()
{
    static QTemporaryDir ordner;
    // A static initialised by a lambda runs once per process, and it is declared after ordner
    // because it writes into that folder. Later calls just return the path.
    static const bool angelegt = [] {
        const QString hash = kennwortHashBilden(Testumgebung::AdminKennwort);
        DbFehler f;
        if (serverGewaehlt()) {
            const QString name = datenbankName(QStringLiteral("vorlage"));
            // Die Vorlage eines früheren Testprogramms, das dieselbe Prozessnummer hatte: auf einem
            // Testserver, der mehrere Läufe überdauert, kommen Nummern wieder.
            verwalten(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
            // template0 is required here: PostgreSQL accepts an encoding or locale that differs
            // from the template's only when copying from it.
            verwalten(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C' "
                                     "LC_CTYPE 'C.UTF-8'")
                          .arg(name));
            f = serverDatenbankAnlegen(ordner.path(), serverVerbindung(name), hash);
        } else {
            f = datenbankAnlegen(ordner.path(), hash);
        }
        if (f.istFehler())
            qFatal("Testdatenbank kann nicht angelegt werden: %s", qPrintable(f.text));
        return true;
    }();
    Q_UNUSED(angelegt);
    static const QString pfad = ordner.path();
    return pfad;
}

void kopieren(const QString& von, const QString& nach)
{
    QDir().mkpath(nach);
    const QDir quelle(von);
    // Without NoDotAndDotDot the recursion would enter the folder itself and its parent and never
    // end.
    for (const QFileInfo& info : quelle.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString ziel = QDir(nach).filePath(info.fileName());
        if (info.isDir())
            kopieren(info.filePath(), ziel);
        else
            QFile::copy(info.filePath(), ziel);
    }
}

} // namespace

Testumgebung::Testumgebung(Ausstattung ausstattung)
{
    const QString quelle = vorlage();
    kopieren(quelle, m_ordner.path());
    if (aufServer()) {
        // Counts the environments of this process. Together with the process number it keeps names
        // apart, for example tavt_42_1 and tavt_42_2.
        static int laufendeNummer = 0;
        m_serverDatenbank = datenbankName(QString::number(++laufendeNummer));
        verwalten(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_serverDatenbank));
        // PostgreSQL refuses to copy a template while another session is connected to it, so no
        // connection to the template may stay open.
        verwalten(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(m_serverDatenbank, datenbankName(QStringLiteral("vorlage"))));
        // The copied files still name the template database. Both must be redirected before
        // datenbankOeffnen below, or tests would write into the template.
        verknuepfungSetzen(datenbankdatei(), serverVerbindung(m_serverDatenbank));
        verknuepfungSetzen(serverDatenbankPfad(programmordner()), serverVerbindung(m_serverDatenbank));
    }
    // Settings go into the environment's own folder, so a test neither reads nor changes those of
    // the user running it.
    QSettings::setPath(
        QSettings::IniFormat, QSettings::UserScope, QDir(m_ordner.path()).filePath(QStringLiteral("einstellungen")));
    sitzungZuruecksetzen();
    SitzungInitialisieren(m_ordner.path());
    bool server = false;
    // Relies on the session initialised just above for the path, and reports through server which
    // mode was opened; that value feeds ServerBetrieb.
    const DbFehler f = datenbankOeffnen(sitzung().DatenbankPfad, Verbindung::Haupt, SperrWartezeitMs, &server);
    if (f.istFehler())
        qFatal("Testdatenbank kann nicht geöffnet werden: %s", qPrintable(f.text));
    sitzung().Verbunden = true;
    sitzung().ServerBetrieb = server;
    sitzung().Anwender = QStringLiteral("Administrator");
    sitzung().AdminRechte = true;
    if (ausstattung == Ausstattung::OhneGrundausstattung) {
        sql(QStringLiteral("DELETE FROM Personalstamm_Provision"));
        sql(QStringLiteral("DELETE FROM PersonalstammExtern"));
        sql(QStringLiteral("DELETE FROM Erloeskonten"));
        // With the counter back at 0 the next person created gets number 1.
        sql(QStringLiteral("UPDATE NummernKreise SET Wert = 0 WHERE Schluessel = 'PersonalstammExtern'"));
    }
}

Testumgebung::~Testumgebung()
{
    // Closed here because m_ordner, as a member, is destroyed only after this body has run, and
    // because the server copy is dropped below.
    verbindungSchliessen(Verbindung::Bericht);
    verbindungSchliessen(Verbindung::Haupt);
    sitzungZuruecksetzen();
    if (!m_serverDatenbank.isEmpty())
        verwalten(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_serverDatenbank));
}

bool Testumgebung::aufServer() { return serverGewaehlt(); }

QString Testumgebung::datenbankdatei() const { return datenbankPfad(m_ordner.path()); }

QSqlDatabase Testumgebung::db() const { return hauptverbindung(); }

void Testumgebung::sql(const QString& anweisung) const
{
    QSqlQuery q(db());
    if (!q.exec(anweisung))
        qFatal("Testdaten: %s: %s", qPrintable(anweisung), qPrintable(q.lastError().text()));
}

QVariant Testumgebung::wert(const QString& abfrage) const
{
    // A failing query and one without rows both give an invalid QVariant, which toInt() turns into
    // 0. Unlike sql(), this does not end the run.
    QSqlQuery q(db());
    if (!q.exec(abfrage) || !q.next())
        return {};
    return q.value(0);
}

void Testumgebung::ausloeser(const QString& name, const QString& zeitpunkt, const QString& bedingung,
    const QString& sqliteRumpf, const QString& serverRumpf) const
{
    // SQLite takes the body inside the trigger itself. The closing semicolon is added here, so
    // callers pass the body without one. Passing all values to a single arg() call keeps a percent
    // sign inside them from being replaced again.
    if (!aufServer()) {
        sql(QStringLiteral("CREATE TRIGGER %1 %2 FOR EACH ROW %3 BEGIN %4; END")
                .arg(name, zeitpunkt, bedingung.isEmpty() ? QString() : QStringLiteral("WHEN ") + bedingung, sqliteRumpf));
        return;
    }
    // PostgreSQL skips the row operation if a BEFORE trigger returns NULL. So BEFORE DELETE
    // returns OLD and other BEFORE triggers return NEW, while the result of an AFTER row trigger
    // is ignored and NULL will do.
    const bool vorher = zeitpunkt.startsWith(QLatin1String("BEFORE"), Qt::CaseInsensitive);
    const bool loeschen = zeitpunkt.contains(QLatin1String("DELETE"), Qt::CaseInsensitive);
    sql(QStringLiteral("CREATE FUNCTION %1_f() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN %2; RETURN %3; END $$")
            .arg(name, serverRumpf, !vorher ? QStringLiteral("NULL") : loeschen ? QStringLiteral("OLD") : QStringLiteral("NEW")));
    // The function has to exist before the trigger that names it. Unlike SQLite, PostgreSQL
    // demands parentheses around the WHEN condition.
    sql(QStringLiteral("CREATE TRIGGER %1 %2 FOR EACH ROW %3 EXECUTE FUNCTION %1_f()")
            .arg(name, zeitpunkt, bedingung.isEmpty() ? QString() : QStringLiteral("WHEN (%1)").arg(bedingung)));
}

void Testumgebung::abbruchAusloeser(
    const QString& name, const QString& zeitpunkt, const QString& bedingung, const QString& meldung) const
{
    // The message ends up inside an SQL literal, so quotes are doubled: Satz 'A' becomes Satz
    // ''A''.
    const QString text = QString(meldung).replace(QLatin1Char('\''), QStringLiteral("''"));
    ausloeser(name, zeitpunkt, bedingung, QStringLiteral("SELECT RAISE(ABORT, '%1')").arg(text),
        QStringLiteral("RAISE EXCEPTION '%1'").arg(text));
}

void Testumgebung::anweisungsAusloeser(const QString& name, const QString& zeitpunkt, const QString& anweisung) const
{
    // The same statement serves as body for both engines, so it must be valid in SQLite and in
    // PL/pgSQL.
    ausloeser(name, zeitpunkt, QString(), anweisung, anweisung);
}

void Testumgebung::ausloeserEntfernen(const QString& name, const QString& tabelle) const
{
    // In PostgreSQL a trigger name belongs to its table, which must therefore be given; SQLite
    // finds the trigger by name alone.
    sql(aufServer() ? QStringLiteral("DROP TRIGGER %1 ON %2").arg(name, tabelle) : QStringLiteral("DROP TRIGGER %1").arg(name));
}
