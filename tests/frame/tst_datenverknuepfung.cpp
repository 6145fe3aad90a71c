/*
 * Operates the window that switches the database file or relinks the server file to an ODBC data
 * source, and checks what the program does afterwards. Before a test, init sets up an environment
 * with an open database and a main window. The helpers prepare candidate files, and
 * dieseDbVerwenden enters one in the window and clicks. The tests then compare the captured
 * messages with the shared state behind sitzung(), hauptverbindung() and berichtsverbindung(), so
 * the old values have to be copied before the click. The last test runs Main itself and works its
 * windows from a timer, because Main does not return until the application quits.
 */
#include "Bedienung.h"
#include "Datenbank.h"
#include "DatenbankAnlage.h"
#include "DatenbankVerbindung.h"
#include "Fehlerprotokoll.h"
#include "Hauptfenster.h"
#include "Kennwort.h"
#include "Kindfenster.h"
#include "Meldungsfaenger.h"
#include "Sitzung.h"
#include "Start.h"
#include "Testumgebung.h"
#include "frmDatenverknuepfung.h"
#include "frmLogin.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>

#include <memory>

/// Der Datenverbindungs-Manager: Wechsel der Datenbankdatei, Verknüpfen, Weg aus einem misslungenen Start.
class tst_datenverknuepfung : public QObject {
    Q_OBJECT

    std::unique_ptr<Testumgebung> m_umgebung;
    /// Der Manager ist ein Kindfenster des Hauptfensters.
    std::unique_ptr<Hauptfenster> m_hauptfenster;
    // Stands in for the user at message boxes: it gives the answer passed to einschalten and
    // records what was shown in gezeigt, in order of appearance. Tests index into that list, so an
    // additional message shifts the positions and fails the size check first.
    Meldungsfaenger m_meldungen;

    // init sets this title by hand. A refused switch has to leave it alone, and a successful
    // switch to another local file has to end with the same text, including the two blanks before
    // the first bar.
    static const inline QString TitelLokal = QStringLiteral("TAV 2019  | Anwender: ADMINISTRATOR | Datenbank = lokal");

    /// Eine zweite, vollständige Datenbankdatei neben Daten.mdb, wie die Datei eines anderen Vereins.
    QString zweiteDatenbank(const QString& name) const
    {
        // The new database is created in a folder of its own and only then moved next to
        // Daten.mdb. "Verein2.mdb" is built inside anderer_Verein2.mdb and ends up as
        // DB/Verein2.mdb.
        const QString ordner = QDir(m_umgebung->programmordner()).filePath(QStringLiteral("anderer_") + name);
        // QVERIFY returns without a value and so cannot be used in a function that returns a
        // QString. A failed preparation therefore ends the whole run with qFatal.
        if (datenbankAnlegen(ordner, kennwortHashBilden(Testumgebung::AdminKennwort)).istFehler())
            qFatal("Zweite Datenbank nicht angelegt");
        const QString pfad = QDir(m_umgebung->programmordner()).filePath(QStringLiteral("DB/") + name);
        // QFile::rename does not overwrite, so a name can be used only once within the same
        // environment.
        if (!QFile::rename(datenbankPfad(ordner), pfad))
            qFatal("Zweite Datenbank nicht verschoben");
        return pfad;
    }

    /// Eine Verknüpfungsdatei auf eine Datenquelle, die es nicht gibt.
    QString unerreichbarerServer() const
    {
        // The server file of the environment is changed in place, not copied. A test that calls
        // this can no longer rely on the original links.
        const QString datei = serverDatenbankPfad(m_umgebung->programmordner());
        const QString name = QStringLiteral("tst_unerreichbar");
        // A connection name of its own keeps this access apart from the main connection, which
        // stays open on the current database.
        if (sqliteOeffnen(datei, name).istFehler())
            qFatal("DatenSQL.mdb lässt sich nicht öffnen");
        QSqlQuery q(QSqlDatabase::database(name));
        // Only rows that already carry a connection text are redirected. Rows with an empty text
        // keep it, and so do rows with NULL, because NULL <> '' is not true in SQL.
        q.prepare(QStringLiteral("UPDATE MSysVerknuepfungen SET Verbindung = ? WHERE Verbindung <> ''"));
        q.addBindValue(QStringLiteral("ODBC;DSN=GibtEsNicht;DATABASE=TAV"));
        if (!q.exec())
            qFatal("Verknüpfung nicht geändert");
        // The query still refers to the connection. Replacing it with a fresh one releases that
        // hold before the connection is closed by name.
        q = QSqlQuery();
        verbindungSchliessen(name);
        return datei;
    }

    // Leaves a database that opens and has its tables but holds nobody who could log in. The
    // QVERIFY checks return from this helper only: the test is marked as failed, yet its next line
    // still runs.
    static void ohneAnwender(const QString& pfad)
    {
        const QString name = QStringLiteral("tst_leeren");
        QVERIFY(!datenbankOeffnen(pfad, name).istFehler());
        // The query is a temporary that is gone at the end of this check, so it no longer uses the
        // connection when the next line closes it.
        QVERIFY(QSqlQuery(QSqlDatabase::database(name)).exec(QStringLiteral("DELETE FROM Anwender")));
        verbindungSchliessen(name);
    }

    // Counts through the main connection, so the result belongs to whichever database the program
    // is using at that moment.
    static int logbuchzeilen()
    {
        QSqlQuery q(hauptverbindung());
        // The && chain is evaluated before the ?:, so -1 means that the query failed or gave no
        // row, while an empty log gives 0.
        return q.exec(QStringLiteral("SELECT count(*) FROM Logbuch")) && q.next() ? q.value(0).toInt() : -1;
    }

    // click() emits its signal directly, so callers can compare messages and session state as soon
    // as this returns. The answer to the question has to be set in m_meldungen beforehand.
    static void dieseDbVerwenden(frmDatenverknuepfung& manager, const QString& datei)
    {
        kind<QLineEdit>(manager, "txtDaten0")->setText(datei);
        kind<QPushButton>(manager, "Command1")->click();
    }

    /// Eine Datei, die keine Datenbank ist, wie ein versehentlich gewähltes Dokument.
    QString keineDatenbank() const
    {
        // The QFile is closed by its destructor on return, which writes the buffered text to disk
        // before the manager gets the path.
        QFile datei(QDir(m_umgebung->programmordner()).filePath(QStringLiteral("DB/Brief.mdb")));
        if (!datei.open(QIODevice::WriteOnly) || datei.write("Sehr geehrte Damen und Herren") < 0)
            qFatal("Testdatei nicht geschrieben");
        return datei.fileName();
    }

private slots:
    // Tests close windows while event loops are running. Without this setting, closing the last
    // one would ask the application to quit in the middle of a test.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    // Runs before every test and every data row, so a switched or damaged database does not carry
    // over into the next one. If the QVERIFY fails, Qt Test skips the test function itself.
    void init()
    {
        m_umgebung = std::make_unique<Testumgebung>();
        QVERIFY(DatenbankOeffnen());
        m_hauptfenster = std::make_unique<Hauptfenster>();
        m_hauptfenster->setWindowTitle(TitelLokal);
        // Yes is the default answer because most tests here want the switch to go ahead.
        // neinAufDieFrageWechseltNicht replaces it.
        m_meldungen.einschalten(Antwort::Ja);
    }

    // Takes things down in the reverse order of init, the window before the environment. reset()
    // on an empty pointer does nothing, which matters after the last test, as that one has already
    // destroyed the window.
    void cleanup()
    {
        Meldungsfaenger::ausschalten();
        m_hauptfenster.reset();
        m_umgebung.reset();
    }

    // Qt Test calls this once before init, when there is no environment yet. The rows can
    // therefore hold only a keyword, and the test function builds the matching file.
    void wechselAufUnbrauchbareDateiBehaeltDieBisherige_data()
    {
        QTest::addColumn<QString>("art");
        QTest::newRow("Serverdatei ohne erreichbare Datenquelle") << "server";
        QTest::newRow("Datei ohne Anwender") << "leer";
        QTest::newRow("keine Datenbank") << "kaputt";
        QTest::newRow("fehlende Datei") << "fehlt";
    }

    // A refused switch must have no effect beyond its messages. The test notes path, connection
    // and log count, tries the switch, and then shows that the old database can still be read and
    // written.
    void wechselAufUnbrauchbareDateiBehaeltDieBisherige()
    {
        QFETCH(QString, art);
        QString datei;
        if (art == QLatin1String("server")) {
            datei = unerreichbarerServer();
        } else if (art == QLatin1String("leer")) {
            datei = zweiteDatenbank(QStringLiteral("Leer.mdb"));
            // The file is a complete database up to this point. Emptying the user table makes it
            // fail for a different reason than a file that cannot be opened.
            ohneAnwender(datei);
        } else if (art == QLatin1String("kaputt")) {
            datei = keineDatenbank();
        } else {
            // The remaining row, "fehlt", gets a path where nothing was created.
            datei = QDir(m_umgebung->programmordner()).filePath(QStringLiteral("DB/Gibtsnicht.mdb"));
        }
        // A spy records only what is emitted after its construction, so it has to exist before the
        // click.
        QSignalSpy gewechselt(m_hauptfenster.get(), &Hauptfenster::datenbankGewechselt);
        // A copy, not a reference: after the switch the session could no longer tell what the path
        // was before.
        const QString bisher = sitzung().DatenbankPfad;
        const QString bisherVerbindung = hauptverbindung().databaseName();
        const int zeilenVorher = logbuchzeilen();

        frmDatenverknuepfung* manager = frmDatenverknuepfung::Aufruf();
        dieseDbVerwenden(*manager, datei);

        // Exactly two messages: first the yes/no question, then the error with the reason.
        QCOMPARE(m_meldungen.gezeigt.size(), 2);
        QVERIFY(m_meldungen.gezeigt[0].jaNein);
        QCOMPARE(m_meldungen.gezeigt[1].symbol, Symbol::Fehler);
        const QString grund = m_meldungen.gezeigt[1].text;
        // The message shows paths with the separators of the platform, so the expected path is
        // converted the same way. On Windows DB/Leer.mdb appears with a backslash; elsewhere the
        // text stays as it is.
        QVERIFY2(grund.contains(QDir::toNativeSeparators(datei)), qPrintable(grund));
        QVERIFY2(grund.contains(
                     QStringLiteral("mit der bisherigen Datenbank %1 weiter").arg(QDir::toNativeSeparators(bisher))),
            qPrintable(grund));
        // Only this row has a specific reason checked. For the others it is enough that both paths
        // appear in the text.
        if (art == QLatin1String("leer"))
            QVERIFY2(grund.contains(QStringLiteral("keine Anwender")), qPrintable(grund));
        QCOMPARE(gewechselt.size(), 0);
        QCOMPARE(m_hauptfenster->windowTitle(), TitelLokal);

        // Die bisherige Datenbank arbeitet weiter: das Logbuch und ein Speichern gehen in sie.
        QCOMPARE(sitzung().DatenbankPfad, bisher);
        QVERIFY(sitzung().Verbunden);
        // The session path alone could be right while the connection points elsewhere, so the file
        // behind the open connection is compared as well.
        QCOMPARE(hauptverbindung().databaseName(), bisherVerbindung);
        QVERIFY(berichtsverbindung().isOpen());
        QVERIFY(fehlerProtokollieren({ Jet::AllgemeinerFehler, QStringLiteral("Probe") }, QStringLiteral("Probe"),
            QStringLiteral("tst_datenverknuepfung")));
        // Exactly one line more than before the attempt: the entry just made went into the old
        // database, and the failed switch left no entry of its own there.
        QCOMPARE(logbuchzeilen(), zeilenVorher + 1);
        // A write to an ordinary table shows that the connection accepts more than log entries.
        QSqlQuery speichern(hauptverbindung());
        speichern.prepare(QStringLiteral("INSERT INTO Anreden (AnredeID, Anrede) VALUES (?, ?)"));
        speichern.addBindValue(9001);
        speichern.addBindValue(QStringLiteral("Probe"));
        QVERIFY(speichern.exec());
    }

    // The counterpart to the refused switch: question, confirmation, one signal, and both
    // connections on the new file.
    void wechselAufAndereDateiGelingt()
    {
        const QString andere = zweiteDatenbank(QStringLiteral("Verein2.mdb"));
        QSignalSpy gewechselt(m_hauptfenster.get(), &Hauptfenster::datenbankGewechselt);

        frmDatenverknuepfung* manager = frmDatenverknuepfung::Aufruf();
        dieseDbVerwenden(*manager, andere);

        QCOMPARE(m_meldungen.gezeigt.size(), 2);
        QCOMPARE(m_meldungen.gezeigt[0].text, MeldungLesen(113));
        QCOMPARE(m_meldungen.gezeigt[1].text, MeldungLesen(110));
        // Comparing with MeldungLesen alone would also pass if both texts were empty, so the text
        // itself is checked too.
        QVERIFY(!m_meldungen.gezeigt[1].text.isEmpty());
        QCOMPARE(gewechselt.size(), 1);
        // The title stays the same because the new file is local as well.
        QCOMPARE(m_hauptfenster->windowTitle(), TitelLokal);
        QCOMPARE(sitzung().DatenbankPfad, andere);
        QVERIFY(sitzung().Verbunden);
        QVERIFY(!sitzung().ServerBetrieb);
        QCOMPARE(hauptverbindung().databaseName(), andere);
        // Reports use a connection of their own. If it were left behind, they would go on printing
        // data from the old file.
        QCOMPARE(berichtsverbindung().databaseName(), andere);
    }

    void neinAufDieFrageWechseltNicht()
    {
        const QString andere = zweiteDatenbank(QStringLiteral("Verein2.mdb"));
        const QString bisher = sitzung().DatenbankPfad;
        const QString bisherVerbindung = hauptverbindung().databaseName();
        // Replaces the Yes set in init before the manager asks its question.
        m_meldungen.einschalten(Antwort::Nein);
        dieseDbVerwenden(*frmDatenverknuepfung::Aufruf(), andere);
        // One message means that only the question appeared, with neither a confirmation nor an
        // error after it.
        QCOMPARE(m_meldungen.gezeigt.size(), 1);
        QCOMPARE(sitzung().DatenbankPfad, bisher);
        QCOMPARE(hauptverbindung().databaseName(), bisherVerbindung);
    }

    void oeffnenZeigtDateiUndDatenquelle()
    {
        // Only the path in the session is changed, before the window is built, so that it opens on
        // the server file. No connection is switched for this.
        sitzung().DatenbankPfad = serverDatenbankPfad(m_umgebung->programmordner());
        frmDatenverknuepfung* manager = frmDatenverknuepfung::Aufruf();
        QCOMPARE(kind<QLineEdit>(*manager, "txtDaten0")->text(), sitzung().DatenbankPfad);
        // Die Datenquelle der Verknüpfungen: "Verein" ab Werk, nach der Anlage auf dem Server dessen.
        const QString quelle = Testumgebung::aufServer() ? QStringLiteral("tavtest") : QStringLiteral("Verein");
        QCOMPARE(kind<QComboBox>(*manager, "txtDaten1")->currentText(), quelle);
        QVERIFY(kind<QPushButton>(*manager, "cmdOK")->isEnabled());
        // Die Erklärung nennt die Dateien, wie sie im Programmordner liegen, ohne Windows-Pfade.
        for (const QLabel* l : manager->findChildren<QLabel*>()) {
            QVERIFY2(!l->text().contains(QLatin1Char('\\')), qPrintable(l->text()));
        }
    }

    void verknuepfen()
    {
        // Relinking writes the chosen data source into the server file. The result is read back
        // from that file, not from the window.
        const QString server = serverDatenbankPfad(m_umgebung->programmordner());
        sitzung().DatenbankPfad = server;
        // A QPointer turns null when the window is deleted, which is how the test notices further
        // down that it has closed itself.
        QPointer<frmDatenverknuepfung> manager = frmDatenverknuepfung::Aufruf();
        kind<QComboBox>(*manager, "txtDaten1")->setEditText(QStringLiteral("Verein"));
        kind<QPushButton>(*manager, "cmdOK")->click();
        QCOMPARE(m_meldungen.gezeigt.size(), 1);
        QCOMPARE(m_meldungen.gezeigt[0].text, MeldungLesen(112));
        QVERIFY(!m_meldungen.gezeigt[0].text.isEmpty());
        // The name from the box becomes the DSN part of the connection text: "Verein" gives
        // "ODBC;DSN=Verein;DATABASE=TAV".
        QCOMPARE(verknuepfungLesen(server, QStringLiteral("Anwender")), QStringLiteral("ODBC;DSN=Verein;DATABASE=TAV"));
        // The deletion may come only with a later pass of the event loop, so the check is repeated
        // until it holds or times out.
        QTRY_VERIFY(!manager);
        // Mit dem Fenster geht sein Rahmen; kein leerer bleibt im Hauptfenster stehen.
        QTRY_VERIFY(kindfensterListe().isEmpty());
    }

    void verknuepfenOhneServerdateiMeldetUndBleibtOffen()
    {
        // The folder "nirgends" is not created, so there is no server file at the path the manager
        // takes from the session.
        sitzung().DatenbankPfad = QDir(m_umgebung->programmordner()).filePath(QStringLiteral("nirgends/DatenSQL.mdb"));
        QPointer<frmDatenverknuepfung> manager = frmDatenverknuepfung::Aufruf();
        kind<QComboBox>(*manager, "txtDaten1")->setEditText(QStringLiteral("Verein"));
        kind<QPushButton>(*manager, "cmdOK")->click();
        QCOMPARE(m_meldungen.gezeigt.size(), 1);
        QCOMPARE(m_meldungen.gezeigt[0].symbol, Symbol::Fehler);
        QCOMPARE(m_meldungen.gezeigt[0].text,
            QStringLiteral("In dem gewählten Verzeichnis befindet nicht die Serverdatenbank."));
        // Gives a delayed close 50 ms to take effect. Without the wait, a window that was about to
        // close would still count as open.
        QTest::qWait(50);
        QVERIFY(manager && !manager->isHidden());
    }

    // A user who cannot log in because the database is unusable must still reach the manager. Once
    // logged in, administrator rights are required.
    void managerOhneAnmeldungErreichbar()
    {
        // A reference to the one shared session, so the assignments below take effect in the
        // program at once.
        Sitzung& s = sitzung();
        s.Angemeldet = false;
        s.AdminRechte = false;
        m_hauptfenster->befehlAusfuehren(QStringLiteral("Datenbank-Manager"));
        QVERIFY(m_meldungen.gezeigt.isEmpty());
        QCOMPARE(kindfensterListe().size(), 1);
        QVERIFY(qobject_cast<frmDatenverknuepfung*>(kindfensterListe().constFirst()->widget()));
        // Deleting the frame directly empties the list of child windows at once. The final check
        // then shows that the second command opened nothing.
        delete kindfensterListe().constFirst();

        // Wer angemeldet ist, braucht dafür Administratorrechte.
        s.Angemeldet = true;
        // AdminRechte is still false from above, so this is the case of a logged-in user without
        // rights.
        m_hauptfenster->befehlAusfuehren(QStringLiteral("Datenbank-Manager"));
        QCOMPARE(m_meldungen.gezeigt.size(), 1);
        QCOMPARE(m_meldungen.gezeigt[0].text, MeldungLesen(116));
        QVERIFY(kindfensterListe().isEmpty());
    }

    /**
     * Der ganze Weg aus einem misslungenen Start: Manager schließen, über das Menüband wieder
     * öffnen, auf eine brauchbare Datei wechseln, anmelden. Keine Meldung ist leer, obwohl
     * beim Start keine Datenbank offen war.
     */
    void nachMisslungenemStartFuehrtDerWechselZurAnmeldung()
    {
        const QString verein = zweiteDatenbank(QStringLiteral("Verein.mdb"));
        m_hauptfenster.reset(); // Main baut sein eigenes
        // Without users the regular database is unusable for a start, which forces Main into the
        // connection manager.
        ohneAnwender(m_umgebung->datenbankdatei());
        DatenbankSchliessen();
        // Path and login left over from init would otherwise still be in the session when Main
        // begins.
        sitzungZuruecksetzen();

        // One step for each thing the user does. A tick acts only if the window needed for its
        // step is there; otherwise the step stays and the next tick tries again.
        enum class Schritt { ManagerSchliessen, ManagerWiederOeffnen, Wechseln, Anmelden, Ende };
        Schritt schritt = Schritt::ManagerSchliessen;
        bool befehleEingetragen = false;
        QTimer bedienen;
        // The lambda holds references to local variables. That works because Main returns before
        // they go out of scope.
        connect(&bedienen, &QTimer::timeout, this, [&] {
            // The window is looked up afresh on every tick, because the manager is closed and
            // opened again along the way and an old pointer would dangle.
            frmDatenverknuepfung* manager = nullptr;
            for (QMdiSubWindow* f : kindfensterListe())
                manager = manager ? manager : qobject_cast<frmDatenverknuepfung*>(f->widget());
            switch (schritt) {
            case Schritt::ManagerSchliessen:
                if (manager) {
                    // The parent is the frame in the main window. Closing it is what a click on
                    // its close button does.
                    manager->parentWidget()->close();
                    schritt = Schritt::ManagerWiederOeffnen;
                }
                break;
            case Schritt::ManagerWiederOeffnen:
                // Waits until the first manager is really gone, as otherwise the next step could
                // pick up the old window.
                if (!manager && hauptfenster()) {
                    hauptfenster()->befehlAusfuehren(QStringLiteral("Datenbank-Manager"));
                    schritt = Schritt::Wechseln;
                }
                break;
            case Schritt::Wechseln:
                if (manager) {
                    // The step moves on before the click, so whatever the click sets off already
                    // finds the test waiting for the login.
                    schritt = Schritt::Anmelden;
                    dieseDbVerwenden(*manager, verein);
                }
                break;
            case Schritt::Anmelden:
                // While no modal window is open the cast gives null, and the tick passes without
                // effect.
                if (auto* login = qobject_cast<frmLogin*>(QApplication::activeModalWidget())) {
                    schritt = Schritt::Ende;
                    kind<QLineEdit>(*login, "txtPasswort")->setText(Testumgebung::AdminKennwort);
                    kind<QPushButton>(*login, "cmdOK")->click();
                }
                break;
            case Schritt::Ende:
                // Quits only after the login has closed. The event loop then ends with 0, the
                // value expected from Main.
                if (!QApplication::activeModalWidget())
                    QApplication::quit();
                break;
            }
        });
        bedienen.start(20);
        QTimer notbremse;
        // If a step never finds its window, the application ends with 1 after 30 seconds. The test
        // then fails on the result of Main and does not hang.
        notbremse.setSingleShot(true);
        connect(&notbremse, &QTimer::timeout, this, [] { QApplication::exit(1); });
        notbremse.start(30000);

        const int ergebnis
            = Main({ QStringLiteral("tav"), QStringLiteral("--programmordner"), m_umgebung->programmordner() },
                [&](Hauptfenster&) { befehleEingetragen = true; });
        QCOMPARE(ergebnis, 0);
        // The result 0 alone does not show how far the sequence got. The casts let QCOMPARE print
        // the step as a number.
        QCOMPARE(int(schritt), int(Schritt::Ende));
        QVERIFY(sitzung().Angemeldet);
        QVERIFY(befehleEingetragen);
        QCOMPARE(sitzung().DatenbankPfad, verein);

        QStringList texte;
        for (const MeldungsInhalt& m : std::as_const(m_meldungen.gezeigt)) {
            QVERIFY2(!m.text.isEmpty(), "leeres Meldungsfenster");
            texte.append(m.text);
        }
        // One message from the failed start and two from the switch. Reopening the manager and
        // logging in therefore added none.
        QCOMPARE(texte.size(), 3);
        QCOMPARE(texte[0],
            QStringLiteral("Die Datenverbindung kann nicht hergestellt werden.\n"
                           "Das Programm muss die Verbindung erst aufbauen!"));
        QCOMPARE(texte[1], MeldungLesen(113));
        QCOMPARE(texte[2], MeldungLesen(110));
    }
};

// Supplies main() with a QApplication. The .moc file has to be included below because the class
// with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(tst_datenverknuepfung)
#include "tst_datenverknuepfung.moc"
