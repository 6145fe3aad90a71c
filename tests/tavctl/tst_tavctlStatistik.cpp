/*
 * Runs tavctl statistik once per table row and compares exit code and output with fixed
 * expectations. statistikAlsCsv_data supplies arguments, code and text fragments; statistikAlsCsv
 * fills a new database with the same few members, collections and bookings for each row, closes
 * its connection and starts the program. The expected figures follow from those inserts, so a
 * change to one means recalculating the other.
 */
#include "Datenbank.h"
#include "Testumgebung.h"

#include <QProcess>
#include <QTest>

/// tavctl statistik als Programm: dieselben Zahlen wie die Fenster, als CSV; falsche Aufrufe mit 2.
class tst_tavctlStatistik : public QObject {
    Q_OBJECT

    struct Lauf {
        // Stays at -1 when the run times out; the table expects only 0 and 2, so such a run fails.
        int status = -1;
        QString ausgabe;
        QString fehler;
    };

    static Lauf ausfuehren(const QStringList& argumente)
    {
        QProcess prozess;
        QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
        // Keeps a folder set in the calling shell from reaching the child; the test names its own
        // with --programmordner.
        umgebung.remove(QStringLiteral("TAV_PROGRAMMORDNER"));
        prozess.setProcessEnvironment(umgebung);
        // The subcommand is put in front here, so the table rows start with the kind of statistic.
        prozess.start(QStringLiteral(TAVCTL_PROGRAMM), QStringList { QStringLiteral("statistik") } + argumente);
        if (!prozess.waitForFinished(120000))
            return {};
        return { prozess.exitStatus() == QProcess::NormalExit ? prozess.exitCode() : -1,
            QString::fromUtf8(prozess.readAllStandardOutput()), QString::fromUtf8(prozess.readAllStandardError()) };
    }

private slots:
    // QtTest finds this function by the suffix _data and calls it before the test. Column names
    // and types must match the QFETCH lines there.
    void statistikAlsCsv_data()
    {
        QTest::addColumn<QStringList>("argumente");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("zeilen");
        // Two members with status 20 and one with 200 give 2 of 3 = 66,67 and 1 of 3 = 33,33
        // percent. The amounts 30,00 and 10,00 add up to 40,00, hence 75,00 and 25,00 percent.
        QTest::newRow("Mitglieder im März")
            << QStringList { QStringLiteral("mitglieder"), QStringLiteral("--von"), QStringLiteral("01.03.2026"),
                   QStringLiteral("--bis"), QStringLiteral("31.03.2026") }
            << 0
            << QStringList { QStringLiteral("Gesamtanzahl;3;100,00"), QStringLiteral("Gültig;2;66,67"),
                   QStringLiteral("Gekündigt;1;33,33"), QStringLiteral("Vierteljährlich;30,00;75,00"),
                   QStringLiteral("Monatlich;10,00;25,00") };
        // March collects 10 + 30 = 40, of which 10 came back, leaving 30. April has no collections
        // but must still appear with zeros.
        QTest::newRow("Umsatz 2026") << QStringList { QStringLiteral("umsatz"), QStringLiteral("--jahr"), QStringLiteral("2026") }
                                     << 0
                                     << QStringList { QStringLiteral("März;40,00;10,00;30,00"),
                                            QStringLiteral("April;0,00;0,00;0,00"), QStringLiteral("Summe;;;30,00") };
        // Collection 5 has two positions over 40,00 and one return over 10,00. The last figure is
        // the share by amount, 10 / 40 = 25 percent; by number it would be 50.
        QTest::newRow("Einzüge") << QStringList { QStringLiteral("einzuege") } << 0
                                 << QStringList { QStringLiteral("5;05.03.2026;2;40,00;1;10,00;25,00") };
        // March adds bookings 1 and 2: 0.3333 + 0.3333 = 0.6666, shown as 0,67. Rounding each
        // booking first would give 0,66. Booking 4 is archived and booking 5 belongs to FirmenID
        // 2, so neither counts.
        QTest::newRow("Journal je Monat") << QStringList { QStringLiteral("journal") } << 0
                                          << QStringList { QStringLiteral("03/2026;2;0,67"), QStringLiteral("04/2026;1;-5,00") };
        // With --archiv only booking 4 is left, so the archive replaces the normal view and does
        // not add to it.
        QTest::newRow("Journal archiviert") << QStringList { QStringLiteral("journal"), QStringLiteral("--archiv") } << 0
                                            << QStringList { QStringLiteral("03/2026;1;7,00") };
        // From here on the calls are wrong: each must end with code 2 and name its reason.
        QTest::newRow("unbekannte Art") << QStringList { QStringLiteral("kassenbuch") } << 2
                                        << QStringList { QStringLiteral("Unbekannte Statistik: kassenbuch") };
        QTest::newRow("Datum falsch") << QStringList { QStringLiteral("mitglieder"), QStringLiteral("--von"),
            QStringLiteral("32.01.2026") } << 2
                                      << QStringList { QStringLiteral("Datum") };
        // Both dates are valid on their own; only their order is refused.
        QTest::newRow("Zeitraum verkehrt") << QStringList { QStringLiteral("mitglieder"), QStringLiteral("--von"),
            QStringLiteral("01.04.2026"), QStringLiteral("--bis"), QStringLiteral("01.03.2026") } << 2
                                           << QStringList { QStringLiteral("--von (01.04.2026) liegt nach --bis (01.03.2026).") };
        QTest::newRow("Mandant unbekannt") << QStringList { QStringLiteral("umsatz"), QStringLiteral("--mandant"), QStringLiteral("42") }
                                           << 2 << QStringList { QStringLiteral("Den Mandanten 42 gibt es nicht.") };
        // An option that belongs to another kind of statistic must be refused, not silently
        // ignored.
        QTest::newRow("Jahr bei Mitgliedern") << QStringList { QStringLiteral("mitglieder"), QStringLiteral("--jahr"), QStringLiteral("2026") }
                                              << 2 << QStringList { QStringLiteral("--jahr gilt nur für umsatz") };
        QTest::newRow("Archiv beim Umsatz") << QStringList { QStringLiteral("umsatz"), QStringLiteral("--archiv") } << 2
                                            << QStringList { QStringLiteral("--archiv gilt nur für journal") };
    }

    void statistikAlsCsv()
    {
        QFETCH(QStringList, argumente);
        QFETCH(int, status);
        QFETCH(QStringList, zeilen);
        // Created anew for each table row, so no run sees data from an earlier one.
        Testumgebung u;
        u.sql(QStringLiteral("INSERT INTO Mitgliederstamm (FirmenID, MitgliederID, Verarbeitungsstatus, MitgliedSeit, "
                             "NaechsteFaelligkeit, EinzugsID, Mitgliedsbetrag, DatumAnlage, Anwender) VALUES "
                             "(1, 1, 20, '2026-03-01', '2026-04-01', 1, 10, '2026-03-01 08:00:00', 'Tester'), "
                             "(1, 2, 20, '2026-03-02', '2026-04-01', 2, 10, '2026-03-01 08:00:00', 'Tester'), "
                             "(1, 3, 200, '2026-03-03', '2026-04-01', 1, 10, '2026-03-01 08:00:00', 'Tester')"));
        // Position 0 is the returned one, with its full amount of 10; position 1 over 30 stays
        // collected.
        u.sql(QStringLiteral("INSERT INTO SepaPositionen (SepaIndex, Pos, Art, FirmenID, MitgliederID, Betrag, AusfuehrungDatum, "
                             "RueckbuchungJN, RueckbuchungsBetrag) VALUES (5, 0, 'L', 1, 1, 10, '2026-03-05', TRUE, 10), "
                             "(5, 1, 'L', 1, 2, 30, '2026-03-05', FALSE, 0)"));
        // The four decimal places are on purpose: they show whether the program rounds the sum or
        // the single amounts.
        u.sql(QStringLiteral("INSERT INTO EinAusgabeBuchung (BuchungID, FirmenID, DatumBuchung, Betrag, GebuchtJN, ArchivJN) VALUES "
                             "(1, 1, '2026-03-01', 0.3333, FALSE, FALSE), (2, 1, '2026-03-31', 0.3333, FALSE, FALSE), "
                             "(3, 1, '2026-04-01', -5, FALSE, FALSE), (4, 1, '2026-03-15', 7, TRUE, TRUE), "
                             "(5, 2, '2026-03-15', 99, FALSE, FALSE)"));
        // The inserts are done; from here on only the child works with the database.
        verbindungSchliessen(Verbindung::Haupt);
        const Lauf l = ausfuehren(argumente + QStringList { QStringLiteral("--programmordner"), u.programmordner() });
        QVERIFY2(l.status == status, qPrintable(l.ausgabe + l.fehler));
        // Both channels are searched together, so one column can hold CSV lines for good calls and
        // error texts for wrong ones.
        for (const QString& zeile : zeilen)
            QVERIFY2((l.ausgabe + l.fehler).contains(zeile), qPrintable(zeile + QStringLiteral(" fehlt in:\n") + l.ausgabe + l.fehler));
    }
};

QTEST_MAIN(tst_tavctlStatistik)
#include "tst_tavctlStatistik.moc"
