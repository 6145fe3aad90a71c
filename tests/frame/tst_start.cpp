/*
 * Follows the program from its start to an open database: Main with a given program folder,
 * DatenbankOeffnen and DatenbankSchliessen, the linking of tables, the letterhead and the splash
 * dialog. Much of the state is global, namely sitzung() with DatenbankPfad, Verbunden and
 * briefkopf, and the named connections. Tests that need a database therefore create a Testumgebung
 * first, and those that open it anew call schliessen() before. Messages are caught by a handler
 * that refers to local variables, so it is taken off again within the same test.
 */
#include "Datenbank.h"
#include "DatenbankAnlage.h"
#include "DatenbankVerbindung.h"
#include "Kindfenster.h"
#include "Meldungsbox.h"
#include "OdbcQuellen.h"
#include "Sitzung.h"
#include "Start.h"
#include "Testumgebung.h"
#include "frmDatenverknuepfung.h"
#include "frmSplash.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

/// Programmstart, Öffnen der Datenbank, Verknüpfungen und Briefkopf.
class tst_start : public QObject {
    Q_OBJECT

    static void schliessen()
    {
        // Closes the connections that a Testumgebung holds open, so that Main or DatenbankOeffnen
        // has to build them up itself. Changes made through u.sql come before this call.
        verbindungSchliessen(Verbindung::Bericht);
        verbindungSchliessen(Verbindung::Haupt);
    }

    // An empty result stands for a table without a link.
    static QString linkVon(const QString& datei, const QString& tabelle) { return verknuepfungLesen(datei, tabelle); }

private slots:
    // An empty directory as program folder has no database, so Main has to give up with 1 after a
    // single error message.
    void fehlendeDatenbankBeendetOhneFenster()
    {
        QTemporaryDir leer;
        QList<MeldungsInhalt> gezeigt;
        // Without the handler a real message box would wait for a click that nobody makes.
        meldungenAbfangen([&](const MeldungsInhalt& m) {
            gezeigt.append(m);
            return Antwort::Ok;
        });
        QCOMPARE(Main({ QStringLiteral("tav"), QStringLiteral("--programmordner"), leer.path() }), 1);
        // The handler writes to the local list and must not outlive it.
        meldungenAbfangen({});
        QCOMPARE(gezeigt.size(), 1);
        QCOMPARE(gezeigt[0].symbol, Symbol::Fehler);
        QVERIFY(gezeigt[0].text.startsWith(QStringLiteral("Die Datenbank wurde nicht gefunden.\n")));
        // The message names the folder that was searched, written with the separators of the
        // platform.
        QVERIFY(gezeigt[0].text.contains(QDir::toNativeSeparators(leer.path() + QStringLiteral("/DB"))));
        QVERIFY(QApplication::topLevelWidgets().isEmpty()
            || std::none_of(QApplication::topLevelWidgets().begin(), QApplication::topLevelWidgets().end(),
                [](QWidget* w) { return w->isVisible(); }));
    }

    // Two ways to a database file that exists but is of no use: nobody in the user table, or links
    // to a data source that cannot be reached.
    void unbrauchbareDatenbankOeffnetDenManager_data()
    {
        QTest::addColumn<bool>("serverUnerreichbar");
        QTest::newRow("leere Anwendertabelle") << false;
        QTest::newRow("Server nicht erreichbar") << true;
    }

    // In both cases Main must not end with an error but open the link manager, with nobody logged
    // in.
    void unbrauchbareDatenbankOeffnetDenManager()
    {
        QFETCH(bool, serverUnerreichbar);
        Testumgebung u;
        if (serverUnerreichbar) {
            // Die Verknüpfungen zeigen auf eine Datenquelle, die es nicht (mehr) gibt.
            QVERIFY(!sqliteOeffnen(u.datenbankdatei(), QStringLiteral("verknuepfung")).istFehler());
            {
                // The inner block destroys the query before the connection is closed below. Qt
                // requires this order, because a living query keeps using its connection.
                QSqlQuery q(QSqlDatabase::database(QStringLiteral("verknuepfung")));
                // System tables are left out, so only the links of the data tables lead nowhere.
                QVERIFY(q.exec(QStringLiteral("UPDATE MSysVerknuepfungen SET Verbindung = "
                                              "'ODBC;DSN=GibtEsNicht;DATABASE=TAV' WHERE Tabelle NOT LIKE 'MSys%'")));
            }
            verbindungSchliessen(QStringLiteral("verknuepfung"));
        } else {
            u.sql(QStringLiteral("DELETE FROM Anwender"));
        }
        schliessen();
        QList<MeldungsInhalt> gezeigt;
        meldungenAbfangen([&](const MeldungsInhalt& m) {
            gezeigt.append(m);
            return Antwort::Ok;
        });
        // Main läuft bis zum Ende der Ereignisschleife; sobald der Manager offen ist, wird sie beendet.
        bool managerOffen = false;
        // Main blocks until its event loop ends, so the check has to run from within that loop.
        // The timer is set up beforehand and starts firing once events are processed.
        QTimer pruefen;
        connect(&pruefen, &QTimer::timeout, this, [&] {
            // The flag is only ever switched on, so a manager seen once counts even if a later
            // round no longer finds it.
            for (QMdiSubWindow* f : kindfensterListe())
                managerOffen = managerOffen || qobject_cast<frmDatenverknuepfung*>(f->widget());
            // The 0 given here is the value Main returns and the comparison below expects. If the
            // manager did not open, this timer would not end the loop.
            if (managerOffen)
                QApplication::exit(0);
        });
        pruefen.start(20);
        QCOMPARE(Main({ QStringLiteral("tav"), QStringLiteral("--programmordner"), u.programmordner() }), 0);
        meldungenAbfangen({});
        QVERIFY(managerOffen);
        QVERIFY(!sitzung().Angemeldet);
        // value(0) yields an empty entry if no message came, so the test fails with a comparison
        // instead of an invalid access.
        QCOMPARE(gezeigt.value(0).text,
            QStringLiteral("Die Datenverbindung kann nicht hergestellt werden.\n"
                           "Das Programm muss die Verbindung erst aufbauen!"));
    }

    void oeffnenSetztVerbundenUndBericht()
    {
        Testumgebung u;
        // The Testumgebung is already connected; only after closing does the next call show that
        // DatenbankOeffnen works by itself.
        schliessen();
        QVERIFY(DatenbankOeffnen());
        QVERIFY(sitzung().Verbunden);
        QCOMPARE(sitzung().ServerBetrieb, Testumgebung::aufServer());
        // Opening sets up the second connection, for the reports, along with the main one.
        QVERIFY(berichtsverbindung().isOpen());
        DatenbankSchliessen();
        // Closing leaves no main connection registered, not merely a closed one, and takes back
        // the session's flag.
        QVERIFY(!hauptverbindung().isValid());
        QVERIFY(!sitzung().Verbunden);
    }

    // The file itself can be opened here. DatenbankOeffnen still reports failure if Anwender has
    // no rows, and it leaves no half-open connection behind.
    void leereAnwendertabelleGiltAlsNichtVerbunden()
    {
        Testumgebung u;
        u.sql(QStringLiteral("DELETE FROM Anwender"));
        schliessen();
        QVERIFY(!DatenbankOeffnen());
        QVERIFY(!sitzung().Verbunden);
        QVERIFY(!hauptverbindung().isValid());
    }

    // DatenbankOeffnen reports a missing or damaged file through its return value alone; telling
    // the user is left to the caller.
    void fehlendeOderKaputteDateiOhneMeldung()
    {
        Testumgebung u;
        schliessen();
        int gezeigt = 0;
        meldungenAbfangen([&](const MeldungsInhalt&) {
            ++gezeigt;
            return Antwort::Ok;
        });
        // DatenbankOeffnen takes the file from the session, so changing the path is enough to
        // redirect it.
        sitzung().DatenbankPfad = u.programmordner() + QStringLiteral("/DB/gibtsnicht.mdb");
        QVERIFY(!DatenbankOeffnen());
        QFile kaputt(u.programmordner() + QStringLiteral("/DB/kaputt.mdb"));
        QVERIFY(kaputt.open(QIODevice::WriteOnly));
        // This file exists and can be read, so the failure has to come from its content. SQLite
        // looks at the header only on first access, hence opening alone would not notice.
        kaputt.write("kein SQLite");
        kaputt.close();
        sitzung().DatenbankPfad = kaputt.fileName();
        QVERIFY(!DatenbankOeffnen());
        meldungenAbfangen({});
        QCOMPARE(gezeigt, 0);
    }

    // The name ends at the next semicolon or at the end of the text: both
    // "DSN=Verein;DATABASE=TAV" and a final "DSN=Verein" give "Verein". An empty connection, as
    // for a local table, gives an empty name.
    void datenquelleAusVerbindung_data()
    {
        QTest::addColumn<QString>("verbindung");
        QTest::addColumn<QString>("quelle");
        QTest::newRow("mit datenbank") << "ODBC;DSN=Verein;DATABASE=TAV"
                                       << "Verein";
        QTest::newRow("ohne semikolon") << "ODBC;DSN=Verein"
                                        << "Verein";
        QTest::newRow("lokal") << ""
                               << "";
    }
    void datenquelleAusVerbindung()
    {
        QFETCH(QString, verbindung);
        QFETCH(QString, quelle);
        // The leading :: is needed because the test slot has the same name and would hide the free
        // function.
        QCOMPARE(::datenquelleAusVerbindung(verbindung), quelle);
    }

    // Gives the server database file a mix of linked, local and system tables, relinks it and
    // checks which connection texts have changed.
    void verknuepfenBetrifftNurVerknuepfteTabellen()
    {
        Testumgebung u;
        const QString server = serverDatenbankPfad(u.programmordner());
        QVERIFY(!sqliteOeffnen(server, QStringLiteral("server")).istFehler());
        {
            // Again in its own block, so that the query is gone before the connection "server" is
            // closed.
            QSqlQuery q(QSqlDatabase::database(QStringLiteral("server")));
            // Eine lokal gebliebene Tabelle und eine Systemtabelle mit Verbindung behalten ihren Text.
            QVERIFY(q.exec(QStringLiteral("UPDATE MSysVerknuepfungen SET Verbindung = NULL WHERE Tabelle = 'PLZ'")));
            QVERIFY(q.exec(
                QStringLiteral("INSERT INTO MSysVerknuepfungen VALUES ('MSysDokumentenmanagement2', 'ODBC;DSN=Alt')")));
        }
        verbindungSchliessen(QStringLiteral("server"));

        // DatenTabellenVerknuepfen works on the file named in the session, so the path has to be
        // set first.
        sitzung().DatenbankPfad = server;
        QVERIFY(!DatenTabellenVerknuepfen(QStringLiteral("ODBC;DSN=Neu;DATABASE=TAV")).istFehler());
        QCOMPARE(linkVon(server, QStringLiteral("Anwender")), QStringLiteral("ODBC;DSN=Neu;DATABASE=TAV"));
        QCOMPARE(linkVon(server, QStringLiteral("Mitgliederstamm")), QStringLiteral("ODBC;DSN=Neu;DATABASE=TAV"));
        QCOMPARE(linkVon(server, QStringLiteral("PLZ")), QString());
        // Having a link is not enough: the name starting with MSys keeps this table at "DSN=Alt".
        QCOMPARE(linkVon(server, QStringLiteral("MSysDokumentenmanagement2")), QStringLiteral("ODBC;DSN=Alt"));
        // Ein Kennwort im eingegebenen Text landet nicht in der Datei, die jeder Arbeitsplatz liest.
        QVERIFY(!DatenTabellenVerknuepfen(QStringLiteral("ODBC;DSN=Neu;PWD={Ge;heim};DATABASE=TAV;Password=x"))
                     .istFehler());
        // Both spellings, PWD and Password, have to disappear. The braces protect the semicolon
        // inside the value: cutting at the first one would leave "heim}" behind in the text.
        QCOMPARE(linkVon(server, QStringLiteral("Anwender")), QStringLiteral("ODBC;DSN=Neu;DATABASE=TAV"));
        // Eine lokale Datei hat keine Verknüpfungen: nichts ändert sich.
        if (!Testumgebung::aufServer()) {
            sitzung().DatenbankPfad = u.datenbankdatei();
            // Having nothing to link counts as success, not as an error.
            QVERIFY(!DatenTabellenVerknuepfen(QStringLiteral("ODBC;DSN=Neu;DATABASE=TAV")).istFehler());
            QCOMPARE(linkVon(u.datenbankdatei(), QStringLiteral("Anwender")), QString());
        }
    }

    void verknuepfenOhneDateiGibt3024()
    {
        Testumgebung u;
        int gezeigt = 0;
        meldungenAbfangen([&](const MeldungsInhalt&) {
            ++gezeigt;
            return Antwort::Ok;
        });
        sitzung().DatenbankPfad = u.programmordner() + QStringLiteral("/nirgends/DatenSQL.mdb");
        // The folder "nirgends" does not exist either. The error comes back as a number and no
        // message appears.
        QCOMPARE(DatenTabellenVerknuepfen(QStringLiteral("ODBC;DSN=X;DATABASE=TAV")).nummer, Jet::DateiNichtGefunden);
        meldungenAbfangen({});
        // Was der Anwender sieht, entscheidet der Manager.
        QCOMPARE(gezeigt, 0);
    }

    void odbcQuellenAusDemTreibermanager()
    {
        // Eine eigene odbc.ini mit zwei Quellen; unixODBC liest sie über ODBCSYSINI.
        QTemporaryDir ordner;
        QFile ini(ordner.filePath(QStringLiteral("odbc.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write(
            "[Verein]\nDriver = PostgreSQL Unicode\nDatabase = TAV\n\n[Zweigstelle]\nDriver = PostgreSQL Unicode\n");
        // Closing writes the buffered text out, so that the driver manager finds the complete
        // file.
        ini.close();
        // ODBCSYSINI names the directory, ODBCINI the file itself. Both point to the test's own
        // file and are set before the sources are listed.
        qputenv("ODBCSYSINI", ordner.path().toLocal8Bit());
        qputenv("ODBCINI", ordner.filePath(QStringLiteral("odbc.ini")).toLocal8Bit());
        const QStringList quellen = OdbcQuellenAuflisten();
        // The first entry is always the choice of no source; real names follow after it.
        QCOMPARE(quellen.value(0), QStringLiteral("(keine)"));
        QVERIFY2(quellen.contains(QStringLiteral("Verein")), qPrintable(quellen.join(',')));
        QVERIFY(quellen.contains(QStringLiteral("Zweigstelle")));
        // mid(1) skips "(keine)"; among the real sources no empty name may appear.
        QVERIFY(!quellen.mid(1).contains(QString()));
    }

    void briefkopf()
    {
        Testumgebung u;
        // The values cover the different cases of one record: filled, empty text, NULL, and a logo
        // path that leads to no file.
        u.sql(QStringLiteral(
            "UPDATE FirmenstammExtern SET Name = 'Turnverein', Strasse = 'Hauptstr. 1', plz = '01067', "
            "Ort = 'Dresden', Telefon = '0351 1', Telefax = '', Internet = NULL, Logo = '/gibt/es/nicht.png' "
            "WHERE FirmenID = 1"));
        QDir(u.programmordner()).mkpath(QStringLiteral("images"));
        QFile logo(u.programmordner() + QStringLiteral("/images/logo.jpg"));
        // An empty file will do, since only its path is compared. It has to exist before the
        // letterhead is loaded, as it steps in for the missing logo.
        QVERIFY(logo.open(QIODevice::WriteOnly));
        logo.close();
        BriefkopfLaden(1);
        // A reference into the session, which is where BriefkopfLaden puts its result.
        const Briefkopf& b = sitzung().briefkopf;
        QCOMPARE(b.Name, QStringLiteral("Turnverein"));
        QCOMPARE(b.Ortszeile, QStringLiteral("01067 Dresden"));
        // The prefix appears only together with a number: the empty Telefax below stays empty
        // instead of becoming a bare label.
        QCOMPARE(b.Telefon, QStringLiteral("fon: 0351 1"));
        QCOMPARE(b.Telefax, QString());
        QCOMPARE(b.Internet, QString());
        QCOMPARE(b.Logo, logo.fileName());
        BriefkopfLaden(99); // unbekannter Mandant: der alte Briefkopf bleibt
        QCOMPARE(sitzung().briefkopf.Name, QStringLiteral("Turnverein"));
    }

    // The rows sit on the borders of the ranges: 1000 still belongs to the first text, 1001 to the
    // next, and 3000 starts the last. At 2999 the previous line stays.
    void splashStatuszeilen_data()
    {
        QTest::addColumn<int>("wert");
        QTest::addColumn<QString>("zeile");
        QTest::newRow("anfang") << 100 << "Verbindung zur Datenbank ...";
        QTest::newRow("1000") << 1000 << "Verbindung zur Datenbank ...";
        QTest::newRow("1001") << 1001 << "Menü Aufbau ...";
        QTest::newRow("2999 bleibt") << 2999 << "bisher";
        QTest::newRow("3000") << 3000 << "Process starting ...";
    }
    void splashStatuszeilen()
    {
        QFETCH(int, wert);
        QFETCH(QString, zeile);
        // "bisher" is passed in as the current line, so getting it back means that the value
        // changes nothing.
        QCOMPARE(frmSplash::statuszeile(wert, QStringLiteral("bisher")), zeile);
    }

    void splashSchliesstSichSelbst()
    {
        frmSplash splash;
        // exec() returns only when the dialog is closed. Nobody clicks here, so the splash has to
        // accept itself.
        QCOMPARE(splash.exec(), int(QDialog::Accepted));
    }
};

QTEST_MAIN(tst_start)
#include "tst_start.moc"
