/*
 * Tests the database layer against databases that each test sets up for itself through
 * Testumgebung. Many tests follow one pattern: they alter the database with plain SQL, open it
 * again under a second connection name and check what the opening added, renewed or left alone.
 * Second connections are closed by name, and this has to wait until the QSqlDatabase and QSqlQuery
 * objects using them are gone, hence the inner blocks and the explicit resets. Some tests need a
 * real server and skip themselves without one.
 */
#include "Datenbank.h"
#include "DatenbankAnlage.h"
#include "GespeicherteAbfrage.h"
#include "Geld.h"
#include "Testumgebung.h"
#include "Transaktion.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

/// Die Datenbankschicht: Anlage, gespeicherte Abfragen, Fehlerklassen, Transaktionen.
class tst_datenbank : public QObject {
    Q_OBJECT
private slots:
    void anlageEnthaeltJedeTabelleUndAbfrage()
    {
        Testumgebung u;
        const QStringList vorhanden = u.db().tables();
        // Written out by hand, so a table that disappears from the schema is noticed. Additional
        // tables do not fail the test.
        const QStringList erwartet { "Anwender", "AnwenderLogin", "Logbuch", "Meldungen", "NummernKreise", "PLZ",
            "Titel", "Familienstaende", "Abteilungen", "Personaltypen", "Anreden", "Kategorien", "Branchen", "Berufe",
            "FirmenstammExtern", "FirmenstammBanken", "FirmenstammMandanten", "Mitgliederstamm",
            "MitgliederKorrespondenz", "MitgliederZahlungslauf", "PersonalstammExtern", "PersonalKorrespondenz",
            "Personalstamm_Provision", "BLZ", "Laender", "SepaKopf", "SepaPositionen", "Einzugsermaechtigung",
            "Beitraege", "Buchungen", "EinAusgabeBuchung", "Kontoauszuege", "Erloeskonten", "Bewegungsarten",
            "Bewegungscodes", "Berichte", "Schnittstelle", "PlanungsTypen", "Planungskopf", "Planungspositionen",
            "MSysDokumentenmanagement", "Dokumententypen", "MSysAbfragen", "MSysVerknuepfungen" };
        // Der Server nennt Tabellen klein geschrieben; Namen gelten ohne Rücksicht darauf.
        for (const QString& t : erwartet)
            QVERIFY2(vorhanden.contains(t, Qt::CaseInsensitive), qPrintable(t));

        // The check for one known name keeps the loops below from passing on an empty list.
        const QStringList abfragen = mitgelieferteAbfragen();
        QVERIFY(abfragen.contains(QStringLiteral("qryAdressenAnzeigen")));
        for (const QString& name : abfragen)
            QVERIFY2(abfrageText(u.db(), name).has_value(), qPrintable(name));
        // Jede Abfrage muss sich auf dem Schema vorbereiten lassen.
        for (const QString& name : abfragen) {
            // The error is read right after construction, without ausfuehren, so wrong table or
            // column names show up although no parameter has a value.
            GespeicherteAbfrage a(u.db(), name);
            QVERIFY2(!a.fehler().istFehler(), qPrintable(name + QStringLiteral(": ") + a.fehler().text));
        }
    }

    void anlageFuelltKatalogUndNummernkreise()
    {
        Testumgebung u;
        // The message numbers that must have a text. Gaps such as 76 are not checked.
        const QList<int> katalog { 28, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 77, 78, 79, 80, 81, 82, 83, 84, 85, 86,
            87, 88, 89, 90, 91, 92, 93, 94, 95, 96, 97, 98, 99, 100, 110, 112, 113, 114, 116, 118, 119, 120, 121, 122,
            123, 125 };
        for (int id : katalog) {
            // Trimmed before the check, so a text made only of spaces fails like a missing one.
            const QString text = u.wert(QStringLiteral("SELECT DE FROM Meldungen WHERE ID = %1").arg(id)).toString();
            QVERIFY2(!text.trimmed().isEmpty(), qPrintable(QString::number(id)));
        }
        // Ein Nummernkreis steht mindestens auf dem höchsten ausgelieferten Schlüssel seiner Tabelle,
        // sonst zöge der erste neue Satz einen vergebenen Schlüssel; Kreise ohne Ausgangsdaten stehen auf 0.
        const QList<std::pair<QString, QString>> kreise { { "FirmenstammExtern",
                                                              "SELECT max(FirmenID) FROM FirmenstammExtern" },
            { "Anrede", "SELECT max(AnredeID) FROM Anreden" }, { "Branche", "SELECT max(BranchenID) FROM Branchen" },
            { "Kategorie", "SELECT max(KategorienID) FROM Kategorien" },
            { "Berufe", "SELECT max(BerufID) FROM Berufe" },
            { "Einzugsermaetigung", "SELECT max(EinzugsID) FROM Einzugsermaechtigung" },
            { "Beitraege", "SELECT max(BeitragsID) FROM Beitraege" }, { "PersonalstammExtern", "SELECT 0" },
            { "Mitgliederstamm", "SELECT 0" }, { "SEPA", "SELECT 0" }, { "Bewegungsarten", "SELECT 0" },
            { "Bewegungscodes", "SELECT 0" }, { "Kontobewegung", "SELECT 0" }, { "Berichte", "SELECT 0" },
            { "Plantyp", "SELECT 0" }, { "PlanID", "SELECT 0" }, { "DokuTyp", "SELECT 0" } };
        // Each pair names a number range and the query for its expected value; "SELECT 0" serves
        // the ranges whose tables start without data.
        for (const auto& [kreis, hoechster] : kreise) {
            const QVariant wert
                = u.wert(QStringLiteral("SELECT Wert FROM NummernKreise WHERE Schluessel = '%1'").arg(kreis));
            // Checked separately, because a missing row would read as 0 below and look correct for
            // every range expected at 0.
            QVERIFY2(wert.isValid(), qPrintable(kreis));
            // The comparison is for equality, so a range that stands higher than the last key
            // fails as well. If max finds no rows it gives NULL, which reads as 0.
            QCOMPARE(wert.toLongLong(), u.wert(hoechster).toLongLong());
        }
        // Lower bounds leave room for changes in the supplied lists but still catch an import that
        // stopped early.
        QVERIFY(u.wert(QStringLiteral("SELECT count(*) FROM PLZ")).toInt() > 10000);
        QVERIFY(u.wert(QStringLiteral("SELECT count(*) FROM Laender")).toInt() >= 100);
        QCOMPARE(u.wert(QStringLiteral("SELECT count(*) FROM FirmenstammExtern")).toInt(), 1);
        for (const char* t :
            { "Anreden", "Titel", "Familienstaende", "Abteilungen", "Personaltypen", "Einzugsermaechtigung" })
            QVERIFY2(u.wert(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(t))).toInt() > 0, t);
    }

    void administratorKennwortNurAlsHash()
    {
        Testumgebung u;
        const QString gespeichert
            = u.wert(QStringLiteral("SELECT Passwort FROM Anwender WHERE Anwender = 'Administrator'")).toString();
        // The prefix shows the form of the stored value; the next check makes sure that the
        // password itself does not appear anywhere in it.
        QVERIFY(gespeichert.startsWith(QStringLiteral("pbkdf2-sha256$")));
        QVERIFY(!gespeichert.contains(Testumgebung::AdminKennwort));
    }

    void anlageUeberschreibtNichts()
    {
        Testumgebung u;
        // The target already holds a database, so creation has to fail. The count afterwards shows
        // that the existing user table still has its single row.
        const DbFehler f = datenbankAnlegen(u.programmordner(), QStringLiteral("x"));
        QVERIFY(f.istFehler());
        QVERIFY(u.wert(QStringLiteral("SELECT count(*) FROM Anwender")).toInt() == 1);
    }

    void fruehereDatenbankBekommtNeueAbfragen_data()
    {
        QTest::addColumn<bool>("sichtBleibt");
        // In the second row the view outlives its entry, so the opening has to cope with a view of
        // that name already existing.
        QTest::newRow("Abfrage und Sicht fehlen") << false;
        QTest::newRow("nur der Eintrag fehlt, die Sicht steht noch") << true;
    }

    /// Eine Datenbank der früheren Version bekommt die neuen Abfragen; geänderte bleiben, wie sie sind.
    void fruehereDatenbankBekommtNeueAbfragen()
    {
        QFETCH(bool, sichtBleibt);
        Testumgebung u;
        const QStringList abfragen = mitgelieferteAbfragen();
        // A view cannot contain placeholders, so only a query without parameters can have one; the
        // first such query is taken. The leading :: is needed because this class has a test
        // function of the same name that would hide the global one.
        const auto ohneParameter = std::find_if(abfragen.cbegin(), abfragen.cend(),
            [&](const QString& name) { return ::abfrageParameter(*abfrageText(u.db(), name)).isEmpty(); });
        // Guards the dereference on the next line in case every query had a parameter.
        QVERIFY(ohneParameter != abfragen.cend());
        const QString sicht = *ohneParameter;
        const QString neu = QStringLiteral("qryprmMahnungInWord");
        if (!sichtBleibt)
            u.sql(QStringLiteral("DROP VIEW %1").arg(sicht));
        // Removes one entry that has a view and one chosen by name, so both must be added again on
        // opening.
        u.sql(QStringLiteral("DELETE FROM MSysAbfragen WHERE Name IN ('%1', '%2')").arg(sicht, neu));
        // Stands for a query somebody has changed. Its entry exists, so the opening must not
        // overwrite it with the supplied text.
        u.sql(QStringLiteral("UPDATE MSysAbfragen SET SQL = 'SELECT 1 AS Eigen' "
                             "WHERE Name = 'qryprmMitgliederStatistik_AP'"));

        const DbFehler oeffnen = datenbankOeffnen(u.datenbankdatei(), QStringLiteral("spaeter"));
        QVERIFY2(!oeffnen.istFehler(), qPrintable(oeffnen.text));
        {
            // The block ends the life of the connection handle and the query before the connection
            // is closed below.
            QSqlDatabase spaeter = QSqlDatabase::database(QStringLiteral("spaeter"));
            for (const QString& name : { sicht, neu })
                QVERIFY2(abfrageText(spaeter, name).has_value(), qPrintable(name));
            QSqlQuery q(spaeter);
            // Reading from the view proves that the view itself exists; the check above only shows
            // the entry in the table.
            QVERIFY2(q.exec(QStringLiteral("SELECT * FROM %1").arg(sicht)), qPrintable(q.lastError().text()));
            QCOMPARE(*abfrageText(spaeter, QStringLiteral("qryprmMitgliederStatistik_AP")),
                QStringLiteral("SELECT 1 AS Eigen"));
        }
        verbindungSchliessen(QStringLiteral("spaeter"));
        // Beim nächsten Öffnen fehlt nichts mehr: nichts wird doppelt geschrieben.
        QVERIFY(!datenbankOeffnen(u.datenbankdatei(), QStringLiteral("spaeter")).istFehler());
        verbindungSchliessen(QStringLiteral("spaeter"));
        // Equality covers both directions: a row written twice raises the count, and one not
        // restored lowers it.
        QCOMPARE(u.wert(QStringLiteral("SELECT count(*) FROM MSysAbfragen")).toInt(), abfragen.size());
    }

    void fruehereDatenbankBekommtNeueAbfragetexte_data()
    {
        // Selects the stored fingerprint: empty means the column is missing, "alt" stands for the
        // hash of the old text, and any other word is hashed itself and so matches no stored query
        // text.
        QTest::addColumn<QString>("fingerabdruck");
        QTest::addColumn<bool>("erneuert");
        // Die früheren Versionen schrieben keinen Fingerabdruck; Abfragen ändern konnte dort niemand.
        QTest::newRow("Datenbank ohne Fingerabdrücke") << QString() << true;
        QTest::newRow("Text einer früheren Version") << QStringLiteral("alt") << true;
        QTest::newRow("vom Anwender geändert") << QStringLiteral("anders") << false;
    }

    /// Eine Abfrage mit dem Text einer früheren Version bekommt den dieser, samt ihrer Sicht.
    void fruehereDatenbankBekommtNeueAbfragetexte()
    {
        QFETCH(QString, fingerabdruck);
        QFETCH(bool, erneuert);
        Testumgebung u;
        const QString bericht = QStringLiteral("qryrptSepaListe");
        const QString sicht = QStringLiteral("qryAdressenAnzeigen");
        const QString alt = QStringLiteral("SELECT 1 AS Alt");
        // SHA-1 over the UTF-8 bytes as lower-case hex, the form in which the Ausgeliefert column
        // is filled here.
        const auto sha1 = [](const QString& text) {
            return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1).toHex());
        };
        // For "alt" the column holds the hash of "SELECT 1 AS Alt", the very text stored below, so
        // the query counts as unchanged and may be renewed. For "anders" it holds the hash of the
        // word "anders", which does not fit that text, so the query counts as edited and must
        // stay.
        if (fingerabdruck.isEmpty())
            u.sql(QStringLiteral("ALTER TABLE MSysAbfragen DROP COLUMN Ausgeliefert"));
        else
            u.sql(QStringLiteral("UPDATE MSysAbfragen SET Ausgeliefert = '%1' WHERE Name IN ('%2', '%3')")
                      .arg(sha1(fingerabdruck == QLatin1String("alt") ? alt : fingerabdruck), bericht, sicht));
        // Has to be read before the next statement replaces the text, otherwise there would be
        // nothing to compare the renewed query with.
        const QString mitgeliefert = *abfrageText(u.db(), bericht);
        u.sql(QStringLiteral("UPDATE MSysAbfragen SET SQL = '%1' WHERE Name IN ('%2', '%3')").arg(alt, bericht, sicht));
        // The view is rebuilt from the old text too, so entry and view agree before the opening.
        // Its only column, Alt, later tells which definition is in force.
        u.sql(QStringLiteral("DROP VIEW %1").arg(sicht));
        u.sql(QStringLiteral("CREATE VIEW %1 AS %2").arg(sicht, alt));

        const DbFehler oeffnen = datenbankOeffnen(u.datenbankdatei(), QStringLiteral("spaeter"));
        QVERIFY2(!oeffnen.istFehler(), qPrintable(oeffnen.text));
        {
            QSqlDatabase spaeter = QSqlDatabase::database(QStringLiteral("spaeter"));
            // Covers the table entry; the record check below covers the view, since both have to
            // change together or not at all.
            QCOMPARE(*abfrageText(spaeter, bericht), erneuert ? mitgeliefert : alt);
            QSqlQuery q(spaeter);
            QVERIFY2(q.exec(QStringLiteral("SELECT * FROM %1").arg(sicht)), qPrintable(q.lastError().text()));
            // indexOf gives -1 for a missing column, so Alt must be found exactly when nothing was
            // renewed. The lookup ignores case, which also suits a server that returns lower-case
            // names.
            QCOMPARE(q.record().indexOf(QStringLiteral("Alt")) >= 0, !erneuert);
        }
        verbindungSchliessen(QStringLiteral("spaeter"));
        // Erneuert trägt die Abfrage den Fingerabdruck ihres Textes: eine spätere Änderung des Anwenders bleibt.
        if (erneuert) {
            // After this the text no longer matches the fingerprint written by the renewal, so the
            // next opening has to treat it as edited.
            u.sql(QStringLiteral("UPDATE MSysAbfragen SET SQL = 'SELECT 2 AS Eigen' WHERE Name = '%1'").arg(bericht));
            QVERIFY(!datenbankOeffnen(u.datenbankdatei(), QStringLiteral("spaeter")).istFehler());
            // The handle is a temporary that ends with the statement, so the connection can be
            // closed right after without a block.
            QCOMPARE(*abfrageText(QSqlDatabase::database(QStringLiteral("spaeter")), bericht),
                QStringLiteral("SELECT 2 AS Eigen"));
            verbindungSchliessen(QStringLiteral("spaeter"));
        }
    }

    /// Darf der Anwender keine Abfragen ergänzen, öffnet die Datenbank trotzdem.
    void fehlendeAbfrageHaeltDasOeffnenNichtAuf()
    {
        Testumgebung u;
        u.sql(QStringLiteral("DELETE FROM MSysAbfragen WHERE Name = 'qryprmMahnungInWord'"));
        // A trigger that aborts each insert takes the place of missing rights: the deleted query
        // cannot be written back.
        u.abbruchAusloeser(QStringLiteral("keineAbfragen"), QStringLiteral("BEFORE INSERT ON MSysAbfragen"), QString(),
            QStringLiteral("keine Rechte"));
        QVERIFY(!datenbankOeffnen(u.datenbankdatei(), QStringLiteral("spaeter")).istFehler());
        // Opening succeeds but the query stays absent, so code that uses a stored query must be
        // ready for it to be missing.
        QVERIFY(!abfrageText(QSqlDatabase::database(QStringLiteral("spaeter")), QStringLiteral("qryprmMahnungInWord")));
        verbindungSchliessen(QStringLiteral("spaeter"));
    }

    void serverdateiHatVerknuepfungen()
    {
        Testumgebung u;
        QVERIFY(QFile::exists(serverDatenbankPfad(u.programmordner())));
        QVERIFY(sqliteOeffnen(serverDatenbankPfad(u.programmordner()), QStringLiteral("server")).nummer == 0);
        {
            QSqlQuery q(QSqlDatabase::database(QStringLiteral("server")));
            QVERIFY(q.exec(QStringLiteral("SELECT Verbindung FROM MSysVerknuepfungen WHERE Tabelle = 'Anwender'")));
            // value() needs the query to stand on a row, so a missing entry has to fail here and
            // not further down.
            QVERIFY(q.next());
            // Nach der Anlage auf dem Server zeigt auch DatenSQL.mdb auf ihn, ohne Kennwort.
            const QString erwartet = Testumgebung::aufServer()
                ? verknuepfungLesen(u.datenbankdatei(), QStringLiteral("Anwender"))
                : standardServerVerbindung();
            QCOMPARE(q.value(0).toString(), erwartet);
        }
        verbindungSchliessen(QStringLiteral("server"));
    }

    void fehlerKlassen()
    {
        Testumgebung u;
        QSqlQuery q(u.db());
        // 68 belongs to the supplied messages, so this insert breaks the primary key without any
        // preparation.
        QVERIFY(!q.exec(QStringLiteral("INSERT INTO Meldungen (ID, DE) VALUES (68, 'doppelt')")));
        QCOMPARE(abfrageFehler(q).nummer, Jet::DoppelterSchluessel);

        // An unknown table has no class of its own and falls into the general error.
        QVERIFY(!q.exec(QStringLiteral("SELECT * FROM GibtEsNicht")));
        QCOMPARE(abfrageFehler(q).nummer, Jet::AllgemeinerFehler);

        // SQLite by default creates a file that does not exist. The error and the check that
        // follows show that sqliteOeffnen prevents this, so a mistyped path leaves no empty
        // database behind.
        QCOMPARE(sqliteOeffnen(u.programmordner() + QStringLiteral("/fehlt.mdb"), QStringLiteral("x")).nummer,
            Jet::DateiNichtGefunden);
        QVERIFY(!QFile::exists(u.programmordner() + QStringLiteral("/fehlt.mdb")));

        QFile kaputt(u.programmordner() + QStringLiteral("/kaputt.mdb"));
        QVERIFY(kaputt.open(QIODevice::WriteOnly));
        // 4096 bytes of "x" carry no SQLite header. A file that is not a database is reported with
        // the same number as a missing one, so callers cannot tell the two apart by number.
        kaputt.write(QByteArray(4096, 'x'));
        kaputt.close();
        QCOMPARE(sqliteOeffnen(kaputt.fileName(), QStringLiteral("x")).nummer, Jet::DateiNichtGefunden);
    }

    void sperreDurchAnderenArbeitsplatz()
    {
        Testumgebung u;
        // The last argument limits how long this connection waits for a lock, which keeps the
        // failing insert below short.
        QVERIFY(!datenbankOeffnen(u.datenbankdatei(), QStringLiteral("zweiter"), 100).istFehler());
        {
            // Der andere hat dieselbe Zeile geschrieben und noch nicht festgeschrieben: die Datei
            // sperrt dann ganz, der Server die Zeile; beide melden nach der Wartezeit 3045.
            Transaktion andere(u.db());
            QVERIFY(andere.begonnen());
            // Both connections use the ID 9999 on purpose. On a server another ID would not have
            // to wait and would be inserted.
            QVERIFY(QSqlQuery(u.db()).exec(QStringLiteral("INSERT INTO Meldungen (ID, DE) VALUES (9999, 'y')")));
            QSqlQuery q(QSqlDatabase::database(QStringLiteral("zweiter")));
            QVERIFY(!q.exec(QStringLiteral("INSERT INTO Meldungen (ID, DE) VALUES (9999, 'x')")));
            // The first insert is not committed, so the second ends by running out of waiting time
            // and not with a duplicate key.
            QCOMPARE(abfrageFehler(q).nummer, Jet::DatenbankGesperrt);
        }
        // By now the block has ended the transaction without a commit and released the query on
        // the second connection.
        verbindungSchliessen(QStringLiteral("zweiter"));
    }

    /// Eine Serverdatenbank, die schon Tabellen hat oder anders sortiert als die Datei, wird
    /// abgelehnt, ohne dass auf dem Server oder im Programmordner etwas entsteht.
    void serveranlageLehntUngeeigneteDatenbankAb_data()
    {
        // Holds up to two parts separated by "; ": the options for CREATE DATABASE and, if
        // present, a statement to run inside the new database.
        QTest::addColumn<QString>("anlegen");
        QTest::addColumn<QString>("meldung");
        QTest::newRow("hat schon Tabellen")
            << QStringLiteral("TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C.UTF-8'; "
                              "CREATE TABLE Anwender (ID integer)")
            << QStringLiteral("enthält bereits Tabellen");
        // ICU stellt die Sortierfolge, obwohl LC_COLLATE 'C' heißt.
        QTest::newRow("ICU deutsch") << QStringLiteral("TEMPLATE template0 ENCODING 'UTF8' LOCALE_PROVIDER icu "
                                                       "ICU_LOCALE 'de-DE' LC_COLLATE 'C' LC_CTYPE 'C.UTF-8'")
                                     << QStringLiteral("sortiert Texte anders");
    }

    void serveranlageLehntUngeeigneteDatenbankAb()
    {
        if (!Testumgebung::aufServer())
            QSKIP("Nur der Server hat eigene Datenbanken und Sortierfolgen.");
        QFETCH(QString, anlegen);
        QFETCH(QString, meldung);
        const QString basis = qEnvironmentVariable("TAV_TESTSERVER");
        // The process number keeps test runs at the same time from using the same database name.
        const QString name = QStringLiteral("tavt_%1_ungeeignet").arg(QCoreApplication::applicationPid());
        const QString verwaltung = QStringLiteral("verwaltung");
        // PostgreSQL creates and drops a database only from a connection to another one, so a
        // separate administrative connection stays open for the whole test.
        QVERIFY(!serverOeffnen(basis + QStringLiteral(";DATABASE=postgres"), verwaltung).istFehler());
        // The first data row gives two parts, the second only one; the final table count is
        // derived from this.
        const QStringList schritte = anlegen.split(QStringLiteral("; "));
        QVERIFY(!ausfuehren(
            QSqlDatabase::database(verwaltung), QStringLiteral("CREATE DATABASE %1 %2").arg(name, schritte.first()))
                     .istFehler());
        const QString verbindung = basis + QStringLiteral(";DATABASE=") + name;
        if (schritte.size() > 1) {
            // The extra statement needs a connection to the new database. It is closed again
            // before the creation under test starts.
            QVERIFY(!serverOeffnen(verbindung, QStringLiteral("vorher")).istFehler());
            QVERIFY(!ausfuehren(QSqlDatabase::database(QStringLiteral("vorher")), schritte.at(1)).istFehler());
            verbindungSchliessen(QStringLiteral("vorher"));
        }
        QTemporaryDir ordner;
        const DbFehler fehler = serverDatenbankAnlegen(ordner.path(), verbindung, QStringLiteral("x"));
        QVERIFY2(fehler.istFehler() && fehler.text.contains(meldung), qPrintable(fehler.text));
        // Neither the finished database file nor the one with the ending ".neu" may remain after a
        // refusal.
        QVERIFY(!QFile::exists(datenbankPfad(ordner.path())));
        QVERIFY(!QFile::exists(datenbankPfad(ordner.path()) + QStringLiteral(".neu")));
        QVERIFY(!serverOeffnen(verbindung, QStringLiteral("nachher")).istFehler());
        {
            QSqlQuery q(QSqlDatabase::database(QStringLiteral("nachher")));
            QVERIFY(
                q.exec(QStringLiteral("SELECT count(*) FROM information_schema.tables WHERE table_schema = 'public'"))
                && q.next());
            // The expected count is the number of parts minus one: two parts leave the one table
            // made beforehand, one part leaves none. Anything above that would come from the
            // refused creation.
            QCOMPARE(q.value(0).toInt(), schritte.size() - 1);
        }
        verbindungSchliessen(QStringLiteral("nachher"));
        // FORCE ends sessions that are still connected to the database, which would otherwise
        // block the drop.
        QVERIFY(
            !ausfuehren(QSqlDatabase::database(verwaltung), QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(name))
                 .istFehler());
        verbindungSchliessen(verwaltung);
    }

    /// Reißt die Verbindung mitten in einer Transaktion ab, bleibt nichts halb geschrieben und
    /// der Fehler sagt es auf Deutsch.
    void abgerisseneSerververbindung()
    {
        if (!Testumgebung::aufServer())
            QSKIP("Die Datei hat keine Verbindung, die abreißen kann.");
        Testumgebung u;
        // The second connection is opened before the break. It ends the first one and afterwards
        // reads what was kept.
        QVERIFY(!datenbankOeffnen(u.datenbankdatei(), QStringLiteral("verwalter")).istFehler());
        // The number of the server process behind u.db(); it has to be fetched while that
        // connection still works.
        const QString pid = u.wert(QStringLiteral("SELECT pg_backend_pid()")).toString();
        // Declared outside the block because it is checked only after the transaction object is
        // gone.
        DbFehler fehler;
        {
            Transaktion t(u.db());
            QVERIFY(t.begonnen());
            QVERIFY(QSqlQuery(u.db()).exec(QStringLiteral("INSERT INTO Meldungen (ID, DE) VALUES (9001, 'halb')")));
            // Ends the server process of the first connection while its insert is still
            // uncommitted, so the server discards that row.
            QVERIFY(QSqlQuery(QSqlDatabase::database(QStringLiteral("verwalter")))
                        .exec(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(pid)));
            QSqlQuery q(u.db());
            // The first statement after the break is the one that notices it, so the error is
            // taken from here.
            QVERIFY(!q.exec(QStringLiteral("INSERT INTO Meldungen (ID, DE) VALUES (9002, 'ganz')")));
            fehler = abfrageFehler(q);
            // A commit on the dead connection has to report failure; otherwise a caller would
            // believe the data had been written.
            QVERIFY(!t.commit());
        }
        QCOMPARE(fehler.nummer, Jet::VerbindungFehlgeschlagen);
        QVERIFY2(fehler.text.startsWith(QStringLiteral("Die Verbindung zum Datenbankserver ist unterbrochen")),
            qPrintable(fehler.text));
        QSqlQuery q(QSqlDatabase::database(QStringLiteral("verwalter")));
        QVERIFY(q.exec(QStringLiteral("SELECT count(*) FROM Meldungen WHERE ID IN (9001, 9002)")) && q.next());
        // Zero for both IDs: 9001 was rolled back by the server, and 9002 must not have been
        // written outside the transaction, for instance over a new connection.
        QCOMPARE(q.value(0).toInt(), 0);
        // The query shares this block with the closing call, so it is reset to let go of the
        // connection first.
        q = QSqlQuery();
        verbindungSchliessen(QStringLiteral("verwalter"));
    }

    /// Eine Datenbank einer früheren Version: die später hinzugekommenen Spalten kommen beim Öffnen dazu.
    void fruehereDatenbankBekommtNeueSpalten()
    {
        Testumgebung u;
        // Eine Datenbank der früheren Version, mit schon eingelesenen Auszugszeilen: zwei gleiche
        // Buchungen eines Tages und eine dritte, dazu eine Zeile eines zweiten Mandanten.
        {
            QSqlQuery alt(u.db());
            QVERIFY(alt.prepare(QStringLiteral("INSERT INTO Kontoauszuege (Verwendungszweck, Betrag, FirmenID, "
                                               "Buchungstag, DatumErstellt, Zeilenschluessel) VALUES (?, ?, ?, ?, ?, ?)")));
            // Gives the rows the keys "1" to "4". The unique index still exists at this point, so
            // the two equal bookings need different keys to be inserted.
            int n = 0;
            for (const auto& [zweck, firma] : { std::pair { "alt", 1 }, { "alt", 1 }, { "anders", 1 }, { "alt", 2 } })
                QVERIFY(!abfrageAusfuehren(alt, { QString::fromUtf8(zweck), Geld::ausCent(2500).datenbankwert(), firma,
                                                    QDate(2026, 12, 1), QDate(2026, 12, 2), QString::number(++n) })
                             .istFehler());
        }
        // Comes before the columns are dropped, because SQLite refuses to drop a column that an
        // index uses.
        u.sql(QStringLiteral("DROP INDEX ix_Kontoauszuege_Schluessel"));
        // Used twice, for removing the columns and for checking that they are back, so a column
        // added here is covered in both steps.
        const QList<std::pair<QString, QStringList>> neu {
            { QStringLiteral("SepaPositionen"), { "MandatsID", "AusgestelltAm" } },
            { QStringLiteral("Kontoauszuege"),
                { "Buchungscode", "Rueckgabegrund", "SepaIndex", "SepaPos", "MitgliederID", "Zeilenschluessel" } },
        };
        for (const auto& [tabelle, spalten] : neu)
            for (const QString& spalte : spalten)
                u.sql(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(tabelle, spalte));

        QVERIFY(!datenbankOeffnen(u.datenbankdatei(), QStringLiteral("spaeter")).istFehler());
        QSqlDatabase spaeter = QSqlDatabase::database(QStringLiteral("spaeter"));
        for (const auto& [tabelle, spalten] : neu)
            for (const QString& spalte : spalten)
                QVERIFY2(spaeter.record(tabelle).contains(spalte), qPrintable(spalte));
        // The row with the lowest ID still has its text, so adding columns has kept the existing
        // data.
        QCOMPARE(u.wert(QStringLiteral("SELECT Verwendungszweck FROM Kontoauszuege ORDER BY ID")).toString(),
            QStringLiteral("alt"));
        // Jede vorhandene Zeile hat ihre Kennung: gleiche Buchungen eines Mandanten verschiedene,
        // dieselbe Buchung bei zwei Mandanten dieselbe (wie ein Import sie bildete).
        QCOMPARE(u.wert(QStringLiteral("SELECT COUNT(*) FROM Kontoauszuege WHERE COALESCE(Zeilenschluessel, '') = ''")).toInt(), 0);
        // The client has three bookings, two of them identical, and still three different keys:
        // repeated bookings have to be told apart.
        QCOMPARE(u.wert(QStringLiteral("SELECT COUNT(DISTINCT Zeilenschluessel) FROM Kontoauszuege WHERE FirmenID = 1")).toInt(), 3);
        // The table has four rows but only three different keys, since the row of client 2 shares
        // its key with a booking of client 1. Uniqueness therefore holds per client and not for
        // the whole table.
        QCOMPARE(u.wert(QStringLiteral("SELECT COUNT(DISTINCT Zeilenschluessel) FROM Kontoauszuege")).toInt(), 3);

        // Der Index ist wieder da: dieselbe Kennung beim selben Mandanten nur einmal, leere beliebig oft.
        const QString zeile = QStringLiteral("INSERT INTO Kontoauszuege (FirmenID, DatumErstellt, Zeilenschluessel) "
                                             "VALUES (1, '2026-12-02', ?)");
        QSqlQuery q(spaeter);
        QVERIFY(q.prepare(zeile));
        QVERIFY(!abfrageAusfuehren(q, { QStringLiteral("neu") }).istFehler());
        // The same key for the same client a second time has to be refused by the index.
        QVERIFY(abfrageAusfuehren(q, { QStringLiteral("neu") }).istFehler());
        // A null QVariant with a type is bound as NULL, and a unique index does not treat NULL
        // values as equal.
        QVERIFY(!abfrageAusfuehren(q, { QVariant(QMetaType::fromType<QString>()) }).istFehler());
        // Query and database handle live in the function's own scope here, so both are emptied
        // before the connection is closed.
        q = QSqlQuery();
        spaeter = QSqlDatabase();
        verbindungSchliessen(QStringLiteral("spaeter"));
    }

    void transaktionRolltOhneCommitZurueck()
    {
        Testumgebung u;
        {
            // The block ends without commit, and the destructor has to undo the insert. The count
            // after it would be 1 if the insert had been written at once.
            Transaktion t(u.db());
            u.sql(QStringLiteral("INSERT INTO Meldungen (ID, DE) VALUES (9001, 'vorläufig')"));
        }
        QCOMPARE(u.wert(QStringLiteral("SELECT count(*) FROM Meldungen WHERE ID = 9001")).toInt(), 0);
        {
            Transaktion t(u.db());
            u.sql(QStringLiteral("INSERT INTO Meldungen (ID, DE) VALUES (9002, 'bleibt')"));
            // After a commit the destructor must leave the data alone; the count of 1 below
            // confirms it.
            QVERIFY(t.commit());
        }
        QCOMPARE(u.wert(QStringLiteral("SELECT count(*) FROM Meldungen WHERE ID = 9002")).toInt(), 1);
    }

    void abfrageParameter_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("parameter");
        // Names come in the order of their first appearance and only once: b, a, b gives prmB,
        // prmA.
        QTest::newRow("reihenfolge") << "SELECT * FROM t WHERE b = :prmB AND a = :prmA OR b = :prmB"
                                     << QStringList { "prmB", "prmA" };
        // Colons inside quotes belong to the text, both before a name and within a time.
        QTest::newRow("text zählt nicht") << "SELECT ':prmX', '12:30' FROM t WHERE x = :prmY" << QStringList { "prmY" };
        // The double colon is the PostgreSQL cast, so "text" must not be taken for a parameter.
        QTest::newRow("typumwandlung") << "SELECT x::text FROM t WHERE a = :prmA" << QStringList { "prmA" };
        QTest::newRow("keine") << "SELECT 1" << QStringList {};
    }
    void abfrageParameter()
    {
        QFETCH(QString, sql);
        QFETCH(QStringList, parameter);
        // The leading :: reaches the global function; without it the name would mean this test
        // function.
        QCOMPARE(::abfrageParameter(sql), parameter);
    }

    void gespeicherteAbfrageBindetBenannt()
    {
        Testumgebung u;
        // The parameter appears twice, so one call of binden has to fill both places.
        u.sql(QStringLiteral("INSERT INTO MSysAbfragen (Name, SQL) VALUES ('qryprmTest', "
                             "'SELECT DE FROM Meldungen WHERE ID = :prmID OR ID = :prmID + 1 ORDER BY ID')"));
        GespeicherteAbfrage a(u.db(), QStringLiteral("qryprmTest"));
        // With 68 the query asks for IDs 68 and 69, both among the supplied messages, hence the
        // two rows expected below. The second name does not occur in the text, and binding it must
        // not cause an error.
        a.binden(QStringLiteral("prmID"), 68).binden(QStringLiteral("prmUnbenutzt"), 1);
        QVERIFY2(a.ausfuehren(), qPrintable(a.fehler().text));
        int zeilen = 0;
        while (a.query().next())
            ++zeilen;
        QCOMPARE(zeilen, 2);

        // An unknown name is no obstacle to building the object; the failure shows in the return
        // value of ausfuehren and in fehler().
        GespeicherteAbfrage fehlt(u.db(), QStringLiteral("qryGibtEsNicht"));
        QVERIFY(!fehlt.ausfuehren());
        QVERIFY(fehlt.fehler().istFehler());
    }
};

QTEST_GUILESS_MAIN(tst_datenbank)
#include "tst_datenbank.moc"
