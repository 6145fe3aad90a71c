/*
 * Has tavctl write reports as PDF files and reads them back as text with the external program
 * pdftotext. Each data row names a report, the expected exit code and message, and the texts the
 * PDF must contain. berichtAlsPdf fills a fresh database with one employee, two members and two
 * direct debit items, from which the expected amounts follow, so data and rows must be changed
 * together. An old file under the target name shows whether a failed run leaves it alone.
 */
#include "Dateimodus.h"
#include "Datenbank.h"
#include "Testumgebung.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

/**
 * tavctl bericht als Programm, wie ein Skript es aufruft: Rückgabewerte, Meldungen und die
 * PDF-Datei, die nur bei Erfolg (und nur vollständig) unter dem Zielnamen steht.
 */
class tst_tavctlBericht : public QObject {
    Q_OBJECT

    struct Lauf {
        int status = -1;
        QString ausgabe;
        QString fehler;
    };

    // Puts the command "bericht" in front of the arguments and waits up to two minutes. A timeout
    // or a crash yields status -1, which no row expects.
    Lauf ausfuehren(const QStringList& argumente) const
    {
        QProcess prozess;
        QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
        umgebung.remove(QStringLiteral("TAV_PROGRAMMORDNER"));
        // The platform plugin chosen for the test run is not passed on, so tavctl has to manage
        // without this variable, as in a script that does not set it.
        umgebung.remove(QStringLiteral("QT_QPA_PLATFORM"));
        prozess.setProcessEnvironment(umgebung);
        prozess.start(QStringLiteral(TAVCTL_PROGRAMM), QStringList { QStringLiteral("bericht") } + argumente);
        if (!prozess.waitForFinished(120000))
            return {};
        return { prozess.exitStatus() == QProcess::NormalExit ? prozess.exitCode() : -1,
            QString::fromUtf8(prozess.readAllStandardOutput()), QString::fromUtf8(prozess.readAllStandardError()) };
    }

    // The final "-" sends the text to the standard output. simplified() turns runs of spaces and
    // line breaks into one space, so the expected texts are written with single spaces whatever
    // the layout. If pdftotext cannot be run, the result is empty and the content checks fail.
    static QString pdfText(const QString& datei)
    {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), datei, QStringLiteral("-") });
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput()).simplified();
    }

private slots:
    // The column geschrieben decides which half of the checks applies: the content of the new PDF,
    // or the unchanged old file. Exit code 1 means a correct call without data, 2 a wrong call.
    void berichtAlsPdf_data()
    {
        QTest::addColumn<QStringList>("argumente");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("meldung");
        QTest::addColumn<bool>("geschrieben");
        /// Was im geschriebenen Bericht steht (pdftotext, Leerraum vereinfacht).
        QTest::addColumn<QStringList>("inhalt");

        const QString lauf = QStringLiteral("--lauf");
        // Run 7 holds the two items inserted below: 12,50 + 7,20 = 19,70.
        QTest::newRow("Lastschriftenliste") << QStringList { QStringLiteral("rptSepaListe"), lauf, QStringLiteral("7") }
                                            << 0 << QStringLiteral("rptSepaListe: 1 Seite(n)") << true
                                            << QStringList { QStringLiteral("Gesamtsumme: 19,70 €") };
        // Ohne Statistikfenster zählt der Bericht selbst; ohne --personal nennt er alle Mitarbeiter.
        const QStringList jahr { QStringLiteral("--von"), QStringLiteral("01.01.2024"), QStringLiteral("--bis"),
            QStringLiteral("31.12.2024") };
        // Two members, one valid and one cancelled, give 50 percent each. The valid one pays 10 a
        // month, collected quarterly, so 10 * 3 = 30,00. The 7,20 of the cancelled one appears in
        // neither sum, which leaves the monthly line at 0,00.
        QTest::newRow("Mitglieder-Statistik")
            << QStringList { QStringLiteral("rptMitgliederStatistik") } + jahr << 0
            << QStringLiteral("rptMitgliederStatistik: 1 Seite(n)") << true
            << QStringList { QStringLiteral("Gesamtanzahl: 2 = 100%"), QStringLiteral("Gültig: 1 ~ 50,00%"),
                   QStringLiteral("Storniert: 1 ~ 50,00%"), QStringLiteral("Vierteljährlich: 30,00 € ~ 100,00%"),
                   QStringLiteral("Monatlich: 0,00 € ~ 0,00%") };
        // The commission is the employee's rate of 10 percent on the 10,00 of the one active
        // member, hence 1,00.
        QTest::newRow("Aktive eines Mitarbeiters")
            << QStringList { QStringLiteral("rptMitgliederPersonalAktive"), QStringLiteral("--personal"),
                   QStringLiteral("501") }
                + jahr
            << 0 << QStringLiteral("rptMitgliederPersonalAktive: 1 Seite(n)") << true
            << QStringList { QStringLiteral("Mitarbeiter: Berger"), QStringLiteral("Provision: 1,00 €") };
        // The same selection without an employee: the head names all of them, and the total is
        // 10,00 because the cancelled member's 7,20 is left out.
        QTest::newRow("Aktive aller Mitarbeiter")
            << QStringList { QStringLiteral("rptMitgliederPersonalAktive") } + jahr << 0
            << QStringLiteral("rptMitgliederPersonalAktive: 1 Seite(n)") << true
            << QStringList { QStringLiteral("Mitarbeiter: Alle Mitarbeiter"), QStringLiteral("Gesamtbetrag: 10,00 €") };
        // The only items inserted belong to run 7, so run 99 is a valid number with nothing to
        // print.
        QTest::newRow("Lauf ohne Lastschriften")
            << QStringList { QStringLiteral("rptSepaListe"), lauf, QStringLiteral("99") } << 1
            << QStringLiteral("keine Daten") << false << QStringList();
        // Both members joined in 2024, so a period in 2030 finds none of them.
        QTest::newRow("Zählabfrage leer")
            << QStringList { QStringLiteral("rptMitgliederAuswahl"), QStringLiteral("--von"),
                   QStringLiteral("01.01.2030"), QStringLiteral("--bis"), QStringLiteral("31.12.2030") }
            << 1 << QStringLiteral("keine Daten") << false << QStringList();
        QTest::newRow("unbekannter Bericht")
            << QStringList { QStringLiteral("rptGibtEsNicht") } << 2
            << QStringLiteral("Unbekannter Bericht: rptGibtEsNicht") << false << QStringList();
        // The expected message names the option, so the caller learns which value was wrong.
        QTest::newRow("Monat 13") << QStringList { QStringLiteral("rptEinzelnachweis"), QStringLiteral("--monat"),
            QStringLiteral("13") } << 2
                                  << QStringLiteral("--monat") << false << QStringList();
        QTest::newRow("Datum falsch") << QStringList { QStringLiteral("rptMitgliederAuswahl"), QStringLiteral("--von"),
            QStringLiteral("32.01.2024") }
                                      << 2 << QStringLiteral("Datum") << false << QStringList();
    }

    // Sets up the data, runs the report once and checks exit code, message, file content and file
    // mode. Standard and error output are searched together, since the message goes to one or the
    // other depending on the result.
    void berichtAlsPdf()
    {
        QFETCH(QStringList, argumente);
        QFETCH(int, status);
        QFETCH(QString, meldung);
        QFETCH(bool, geschrieben);
        QFETCH(QStringList, inhalt);
        Testumgebung u;
        // Der Mitarbeiter hat keinen Vornamen: der Kopf nennt ihn ohne angehängtes ", ".
        u.sql(QStringLiteral("INSERT INTO PersonalstammExtern (FirmenID, PersonalID, Name, ProvSatz) "
                             "VALUES (1, 501, 'Berger', 10)"));
        // Status 20 is the valid member with quarterly collection, 150 the cancelled one; the
        // expected figures of the statistics rest on this difference.
        u.sql(QStringLiteral(
            "INSERT INTO Mitgliederstamm (FirmenID, MitgliederID, PersonalID, Verarbeitungsstatus, Name, Vorname, "
            "MitgliedSeit, Mitgliedsbetrag, EinzugsID, NaechsteFaelligkeit, DatumAnlage, Anwender) VALUES "
            "(1, 1, 501, 20, 'Albers', 'Bernd', '2024-03-05', 10, 2, '2024-06-01', '2024-03-05 10:00:00', 'Test'), "
            "(1, 2, 501, 150, 'Cramer', 'Doris', '2024-04-05', 7.20, 1, '2024-06-01', '2024-04-05 10:00:00', "
            "'Test')"));
        // The first value, SepaIndex 7, is the run that the row "Lastschriftenliste" asks for with
        // --lauf.
        u.sql(QStringLiteral(
            "INSERT INTO SepaPositionen (SepaIndex, Pos, FirmenID, MitgliederID, Empfaenger, bank, IBAN, Betrag, "
            "Verwendungszweck) VALUES (7, 0, 1, 1, 'Albers, Bernd', 'Testbank', 'DE02120300000000202051', 12.50, "
            "'Mai'), "
            "(7, 1, 1, 2, 'Cramer, Doris', 'Testbank', 'DE89370400440532013000', 7.20, 'Mai')"));
        // The test data are written, and the connection is closed before tavctl opens the database
        // as a separate process.
        verbindungSchliessen(Verbindung::Haupt);
        const QString ziel = QDir(u.programmordner()).filePath(QStringLiteral("bericht.pdf"));
        QFile alt(ziel);
        // A file already stands under the target name. A successful run has to replace it, and a
        // failed one must leave its content as it is.
        QVERIFY(alt.open(QIODevice::WriteOnly));
        alt.write("alt");
        alt.close();

        Lauf l;
        {
            // Auch unter umask 000 gehört der Bericht mit seinen Namen und IBANs nur dem Besitzer.
            UmaskFuerTest umask(0);
            l = ausfuehren(argumente
                + QStringList {
                    QStringLiteral("--programmordner"), u.programmordner(), QStringLiteral("--pdf"), ziel });
        }
        QVERIFY2(l.status == status, qPrintable(l.ausgabe + l.fehler));
        QVERIFY2((l.ausgabe + l.fehler).contains(meldung), qPrintable(l.ausgabe + l.fehler));
        if (geschrieben) {
            const QString text = pdfText(ziel);
            for (const QString& teil : inhalt)
                QVERIFY2(text.contains(teil), qPrintable(teil + QStringLiteral("\n\n") + text));
            // Guards the head of the report against an empty employee name followed by the
            // separator.
            QVERIFY2(!text.contains(QStringLiteral("Mitarbeiter: ,")), qPrintable(text));
            // The message prints the mode in base 8, so that it can be compared with 0600
            // directly.
            QVERIFY2(dateimodus(ziel) == 0600, qPrintable(QString::number(dateimodus(ziel), 8)));
        } else {
            // The object was closed above and is opened again for reading, so this reads what is
            // on disk after the run.
            QVERIFY(alt.open(QIODevice::ReadOnly));
            QCOMPARE(alt.readAll(), QByteArray("alt"));
        }
        // Exactly one file may begin with "bericht": the new PDF or the old file. A partial or
        // temporary file left beside it under such a name would raise the count.
        QCOMPARE(QDir(u.programmordner()).entryList({ QStringLiteral("bericht*") }, QDir::Files).size(), 1);
    }

    // Without --pdf there is no place to write to, so the call counts as wrong (2), and the error
    // output has to name the missing option.
    void ohnePdfZielFalscherAufruf()
    {
        Testumgebung u;
        verbindungSchliessen(Verbindung::Haupt);
        const Lauf l
            = ausfuehren({ QStringLiteral("rptSepaListe"), QStringLiteral("--programmordner"), u.programmordner() });
        QCOMPARE(l.status, 2);
        QVERIFY(l.fehler.contains(QStringLiteral("--pdf")));
    }
};

// Unlike QTEST_GUILESS_MAIN, this macro picks the application class by the Qt modules in use, so a
// GUI application is created if the test is built with them.
QTEST_MAIN(tst_tavctlBericht)
#include "tst_tavctlBericht.moc"
