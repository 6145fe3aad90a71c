/*
 * Drives csv-import and csv-export of tavctl through one continuous scenario on a single test
 * database. The steps build on each other: a trial run and a broken file must leave the table
 * unchanged, then the good file is stored, and importing it again must find its keys taken. An
 * export after the first three imports shows what is really in the table. The last part checks
 * that tables outside the interface are refused in both directions, so the order of the steps must
 * be kept.
 */
#include "Datenbank.h"
#include "Testumgebung.h"

#include <QFile>
#include <QProcess>
#include <QTest>

/**
 * tavctl csv-import und csv-export als Programm: der Probelauf speichert nichts, eine kaputte
 * Datei nennt ihre Zeile und speichert nichts, eine gute wird ganz gespeichert und kommt mit dem
 * Export wieder heraus; nur die Tabellen der Schnittstelle.
 */
class tst_tavctlAustausch : public QObject {
    Q_OBJECT

    struct Lauf {
        // -1 marks a run that timed out or crashed; it equals none of the exit codes expected
        // below.
        int status = -1;
        QString ausgabe;
        QString fehler;
    };

    // Runs tavctl with the given arguments and waits up to two minutes. Without TAV_PROGRAMMORDNER
    // in the environment, the program folder comes from the arguments alone.
    static Lauf ausfuehren(const QStringList& argumente)
    {
        QProcess prozess;
        QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
        umgebung.remove(QStringLiteral("TAV_PROGRAMMORDNER"));
        prozess.setProcessEnvironment(umgebung);
        prozess.start(QStringLiteral(TAVCTL_PROGRAMM), argumente);
        if (!prozess.waitForFinished(120000))
            return {};
        return { prozess.exitStatus() == QProcess::NormalExit ? prozess.exitCode() : -1,
            QString::fromUtf8(prozess.readAllStandardOutput()), QString::fromUtf8(prozess.readAllStandardError()) };
    }

    // The file is closed when f goes out of scope, so its content is on disk before tavctl is
    // started.
    static void schreiben(const QString& datei, const QByteArray& inhalt)
    {
        QFile f(datei);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(inhalt);
    }

private slots:
    void einlesenUndAusgeben()
    {
        Testumgebung u;
        // tavctl works on the same database as a separate process, so the test gives up its own
        // connection first.
        verbindungSchliessen(Verbindung::Haupt);
        const QStringList ordner { QStringLiteral("--programmordner"), u.programmordner() };
        const QString gut = u.programmordner() + QStringLiteral("/gut.csv");
        const QString kaputt = u.programmordner() + QStringLiteral("/kaputt.csv");
        const QString ausgabe = u.programmordner() + QStringLiteral("/ausgabe.csv");
        const QByteArray kopf = "FirmenID;MitgliederID;Name;plz;NaechsteFaelligkeit;DatumAnlage;Anwender\r\n";
        // The good rows cover the delicate cases: a separator inside a quoted field, an umlaut,
        // postal codes with a leading zero, and a date in German as well as in ISO notation.
        schreiben(gut,
            kopf
                + "1;1;\"Meier; Sohn\";01067;01.02.2026;01.01.2026;A\r\n1;2;Özdemir;04109;2026-02-01;01.01.2026;A\r\n");
        // The first data row is valid and only the second has an incomplete date, "1.2". This
        // shows that one bad row keeps the valid one from being stored too.
        schreiben(kaputt, kopf + "1;3;Drei;01067;01.02.2026;01.01.2026;A\r\n1;4;Vier;01067;1.2;01.01.2026;A\r\n");
        const auto import = [&](const QString& datei, const QStringList& mehr = {}) {
            return ausfuehren(
                QStringList { QStringLiteral("csv-import"), QStringLiteral("Mitgliederstamm"), datei } + mehr + ordner);
        };
        // Returns the exported table as text, or the error output after "Fehler: ", so that a
        // failed export shows up in the message of the check on text.
        const auto exportiert = [&]() {
            const Lauf l = ausfuehren(
                QStringList { QStringLiteral("csv-export"), QStringLiteral("Mitgliederstamm"), ausgabe } + ordner);
            QFile f(ausgabe);
            return l.status == 0 && f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll())
                                                                : QStringLiteral("Fehler: ") + l.fehler;
        };

        Lauf l = import(gut, { QStringLiteral("--probelauf") });
        QVERIFY2(l.status == 0, qPrintable(l.fehler));
        QVERIFY2(l.ausgabe.contains(QStringLiteral("Probelauf: 2 Zeilen")), qPrintable(l.ausgabe));
        QVERIFY(!exportiert().contains(QStringLiteral("Meier")));

        l = import(kaputt);
        QCOMPARE(l.status, 1);
        QVERIFY2(l.fehler.contains(QStringLiteral("Zeile 3: Spalte NaechsteFaelligkeit")), qPrintable(l.fehler));
        QVERIFY(!exportiert().contains(QStringLiteral("Drei")));

        l = import(gut);
        QVERIFY2(l.status == 0, qPrintable(l.fehler));
        const QString text = exportiert();
        // The name contains the separator, so the export has to put it back in quotes.
        QVERIFY2(text.contains(QStringLiteral(";\"Meier; Sohn\";")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral(";Özdemir;")));
        // The zero survives only if the postal code is treated as text; as a number, 01067 would
        // become 1067.
        QVERIFY(text.contains(QStringLiteral(";01067;")) && text.contains(QStringLiteral(";04109;")));

        // Noch einmal: beide Schlüssel gibt es schon; gezählt, nicht doppelt gespeichert.
        l = import(gut);
        QCOMPARE(l.status, 1);
        QVERIFY2(l.fehler.contains(QStringLiteral("Anzahl der nicht importierten Daten: 2")), qPrintable(l.fehler));

        l = ausfuehren(QStringList { QStringLiteral("csv-export"), QStringLiteral("Anwender"), ausgabe } + ordner);
        QCOMPARE(l.status, 1);
        QVERIFY2(l.fehler.contains(QStringLiteral("nicht zum Austausch angeboten")), qPrintable(l.fehler));
        // Die Anwender (mit ihren Kennwörtern) und die Liste der Tabellen selbst nimmt kein Import an.
        const QString fremd = u.programmordner() + QStringLiteral("/fremd.csv");
        // This row would add Anwender to the list of interface tables if an import into
        // Schnittstelle were accepted.
        schreiben(fremd, "ID;Tabelle;Bezeichnung;AnzeigenJN\r\n99;Anwender;Anwender;1\r\n");
        // The third name begins with a permitted table and goes on with a second SQL statement.
        // The name has to match as a whole, so it is refused like the others.
        for (const QString& tabelle : { QStringLiteral("Anwender"), QStringLiteral("Schnittstelle"),
                 QStringLiteral("Mitgliederstamm; DROP TABLE Anwender") }) {
            l = ausfuehren(QStringList { QStringLiteral("csv-import"), tabelle, fremd } + ordner);
            QCOMPARE(l.status, 1);
            QVERIFY2(l.fehler.contains(QStringLiteral("nicht zum Austausch angeboten")), qPrintable(l.fehler));
        }
        // Repeated after the refused imports: Anwender still cannot be exported, so the list of
        // permitted tables has not been extended.
        l = ausfuehren(QStringList { QStringLiteral("csv-export"), QStringLiteral("Anwender"), ausgabe } + ordner);
        QCOMPARE(l.status, 1);
    }
};

QTEST_GUILESS_MAIN(tst_tavctlAustausch)
#include "tst_tavctlAustausch.moc"
