/*
 * Starts tavctl as a child process and judges the statement import from outside, by exit code,
 * printed text and the rows left in the database. Both tests follow the same path: set up a
 * Testumgebung with an account, close the main connection, write input files to a temporary
 * folder, pass them to ausfuehren, then count the stored rows over a separate connection. The runs
 * within one test share one database, so their order matters and the final count covers the whole
 * series.
 */
#include "Datenbank.h"
#include "Kontoauszugsdaten.h"
#include "Testumgebung.h"

#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

/**
 * tavctl kontoauszug-import als Programm: Zählung der eingelesenen, schon vorhandenen und
 * zurückgegebenen Lastschriften, Rückgabewerte bei Erfolg, gescheitertem Import und falschem Aufruf.
 */
class tst_tavctlKontoauszug : public QObject {
    Q_OBJECT

    struct Lauf {
        int status = -1;
        QString ausgabe, fehler;
    };

    // Blocks until the child has ended and returns its exit code together with both output
    // channels, which QProcess buffers separately.
    static Lauf ausfuehren(const QStringList& argumente)
    {
        QProcess p;
        QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
        // The child would inherit this variable from the calling shell; without it the folder can
        // only come from the arguments of the test.
        umgebung.remove(QStringLiteral("TAV_PROGRAMMORDNER"));
        p.setProcessEnvironment(umgebung);
        p.start(QStringLiteral(TAVCTL_PROGRAMM), argumente);
        // The limit is in milliseconds, so two minutes. QVERIFY cannot be used in a function that
        // returns a value, hence qFatal, which ends the whole test program.
        if (!p.waitForFinished(120000))
            qFatal("tavctl endet nicht");
        return { p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError()) };
    }

private slots:
    void importiertZaehltUndMeldetFehler()
    {
        Testumgebung u;
        const qint64 konto = Kontoauszugsdaten::anlegen(u);
        // The child opens the database itself, so this process gives up its connection before the
        // first run.
        verbindungSchliessen(Verbindung::Haupt);
        QTemporaryDir ordner;
        const QByteArray camt = Kontoauszugsdaten::camtMitRuecklastschriften();
        // Returns the full path of the new file. The QFile is destroyed on return, which flushes
        // and closes it before the child reads it.
        const auto schreiben = [&ordner](const QString& name, const QByteArray& inhalt) {
            QFile f(ordner.filePath(name));
            if (!f.open(QIODevice::WriteOnly))
                qFatal("Datei nicht geschrieben");
            f.write(inhalt);
            return f.fileName();
        };
        const QString auszug = schreiben(QStringLiteral("auszug.xml"), camt);
        // Common start of the calls; each run appends its file. Used alone it is the call with the
        // file missing.
        const QStringList grund { QStringLiteral("kontoauszug-import"), QStringLiteral("--programmordner"),
            u.programmordner(), QStringLiteral("--konto"), QString::number(konto) };

        const Lauf erst = ausfuehren(grund + QStringList { auszug });
        QVERIFY2(erst.status == 0, qPrintable(erst.fehler));
        // The line break belongs to the expected text: without it, "Eingelesen: 3" would also
        // match a count of 30.
        QVERIFY2(erst.ausgabe.contains(QStringLiteral("Eingelesen: 3\n")), qPrintable(erst.ausgabe));
        QVERIFY(erst.ausgabe.contains(QStringLiteral("Schon vorhanden: 0\n")));
        QVERIFY(erst.ausgabe.contains(QStringLiteral("Rücklastschriften: 2 (zugeordnet: 2)")));

        // The same file a second time: all three entries must be recognised, so the counts swap
        // from 3 and 0 to 0 and 3.
        const Lauf noch = ausfuehren(grund + QStringList { auszug });
        QCOMPARE(noch.status, 0);
        QVERIFY2(noch.ausgabe.contains(QStringLiteral("Eingelesen: 0\n")), qPrintable(noch.ausgabe));
        QVERIFY(noch.ausgabe.contains(QStringLiteral("Schon vorhanden: 3\n")));

        // Half of the bytes leave an XML document that breaks off. The call itself is correct, so
        // the expected code is 1 and not 2.
        const Lauf abgeschnitten
            = ausfuehren(grund + QStringList { schreiben(QStringLiteral("kurz.xml"), camt.left(camt.size() / 2)) });
        QCOMPARE(abgeschnitten.status, 1);
        QVERIFY2(abgeschnitten.fehler.contains(QStringLiteral("unvollständig")), qPrintable(abgeschnitten.fehler));

        // Code 2 stands for a call that cannot work as given: no file, a file that does not exist,
        // or a folder in place of a file.
        QCOMPARE(ausfuehren(grund).status, 2);
        QCOMPARE(ausfuehren(grund + QStringList { ordner.filePath(QStringLiteral("fehlt.csv")) }).status, 2);
        const Lauf ordnerStattDatei = ausfuehren(grund + QStringList { ordner.path() });
        QCOMPARE(ordnerStattDatei.status, 2);
        QVERIFY2(
            ordnerStattDatei.fehler.contains(QStringLiteral("ist ein Ordner")), qPrintable(ordnerStattDatei.fehler));

        // Eine vorgemerkte Buchung zählt für sich und wird nicht gespeichert.
        QByteArray vorgemerkt = camt;
        // replace changes every occurrence, so all three entries become pending and the expected
        // counts are 0 read and 3 pending. camt itself stays unchanged, since vorgemerkt is its
        // own copy.
        vorgemerkt.replace("<Cd>BOOK</Cd>", "<Cd>PDNG</Cd>");
        const Lauf mitVorgemerkten
            = ausfuehren(grund + QStringList { schreiben(QStringLiteral("vorgemerkt.xml"), vorgemerkt) });
        QCOMPARE(mitVorgemerkten.status, 0);
        QVERIFY2(
            mitVorgemerkten.ausgabe.contains(QStringLiteral("Eingelesen: 0\n")), qPrintable(mitVorgemerkten.ausgabe));
        QVERIFY(mitVorgemerkten.ausgabe.contains(QStringLiteral("Nur vorgemerkt, nicht eingelesen: 3\n")));
        // The file is good and the call complete, but account 999 is not the one set up above;
        // this counts as a failed import with code 1.
        QCOMPARE(ausfuehren({ QStringLiteral("kontoauszug-import"), QStringLiteral("--programmordner"),
                                u.programmordner(), QStringLiteral("--konto"), QStringLiteral("999"), auszug })
                     .status,
            1);

        const QString pruefung = QStringLiteral("tst_pruefung");
        QVERIFY(!datenbankOeffnen(u.datenbankdatei(), pruefung).istFehler());
        {
            // The block ends the life of the query before the connection is closed; Qt requires
            // that no query is left on a connection being removed.
            QSqlQuery q(QSqlDatabase::database(pruefung));
            QVERIFY(q.exec(QStringLiteral("SELECT COUNT(*) FROM Kontoauszuege")) && q.next());
            // Three rows after all runs: the first import stored them, and neither the repeat nor
            // the failed or pending runs added one.
            QCOMPARE(q.value(0).toInt(), 3);
        }
        verbindungSchliessen(pruefung);
    }

    /**
     * Eine kaputte Datei endet mit Rückgabewert 1 und nennt die Zeile, gespeichert ist nichts; eine
     * Rücklastschrift, die keinem Einzug gewiss gehört, wird eingelesen und mit ihrem Grund genannt.
     */
    void kaputteDateienUndNichtZugeordnete()
    {
        Testumgebung u;
        const qint64 konto = Kontoauszugsdaten::anlegen(u);
        verbindungSchliessen(Verbindung::Haupt);
        QTemporaryDir ordner;
        const auto schreiben = [&ordner](const QString& name, const QByteArray& inhalt) {
            QFile f(ordner.filePath(name));
            if (!f.open(QIODevice::WriteOnly))
                qFatal("Datei nicht geschrieben");
            f.write(inhalt);
            return f.fileName();
        };
        const QStringList grund { QStringLiteral("kontoauszug-import"), QStringLiteral("--programmordner"),
            u.programmordner(), QStringLiteral("--konto"), QString::number(konto) };
        const QByteArray kopf
            = "Auftragskonto;Buchungstag;Valutadatum;Buchungstext;Verwendungszweck;Glaeubiger ID;Mandatsreferenz;"
              "Kundenreferenz (End-to-End);Sammlerreferenz;Lastschrift Ursprungsbetrag;Auslagenersatz Ruecklastschrift;"
              "Beguenstigter/Zahlungspflichtiger;Kontonummer/IBAN;BIC (SWIFT-Code);Betrag;Waehrung;Info\r\n";
        const QByteArray eigen = Kontoauszugsdaten::EigeneIBAN.toUtf8();
        const struct {
            const char* name;
            QByteArray inhalt;
            QString fehler;
        } kaputt[] = {
            { "offen.csv", kopf + eigen + ";01.12.2026;;;\"Beitrag;;;;;;;;;;1,00;EUR;\r\n" + eigen + ";02.12.2026;;;B\";;;;;;;;;;2,00;EUR;\r\n",
                QStringLiteral("Zeile 2:") },
            { "kurz.csv", kopf + eigen + ";01.12.2026;;;A;;;;;;;;;;1,00;EUR;\r\n" + eigen + ";02.12.2026;;;B;;;;",
                QStringLiteral("Zeile 3 ist unvollständig") },
            { "datum.xml",
                Kontoauszugsdaten::camtMitRuecklastschriften().replace("<Dt>2026-12-05</Dt></BookgDt>", "<Dt>2027-02-30</Dt></BookgDt>"),
                QStringLiteral("\"2027-02-30\" ist kein Buchungstag") },
        };
        for (const auto& k : kaputt) {
            const Lauf lauf = ausfuehren(grund + QStringList { schreiben(QString::fromLatin1(k.name), k.inhalt) });
            QCOMPARE(lauf.status, 1);
            // The brackets matter: they build a QString first. Without them, k.name + u' ' would
            // move the char pointer by 32 instead of joining text.
            QVERIFY2(lauf.fehler.contains(k.fehler), qPrintable(k.name + (u' ' + lauf.fehler)));
        }

        // Field 8 holds the reference 0003 and field 13, the IBAN, is empty. A return that cannot
        // be assigned is still imported, so the code is 0.
        const Lauf ohneIban = ausfuehren(grund
            + QStringList { schreiben(QStringLiteral("r.csv"),
                kopf + eigen + ";06.12.2026;;RUECKLASTSCHRIFT;Rückgabe;;;0003;;;;Eva;;;-30,00;EUR;\r\n") });
        QVERIFY2(ohneIban.status == 0, qPrintable(ohneIban.fehler));
        QVERIFY2(ohneIban.ausgabe.contains(QStringLiteral("Rücklastschriften: 1 (zugeordnet: 0)\n"
                                                          "Nicht zugeordnet: Zeile 2: Ohne IBAN ist die End-to-End-Referenz 0003 nicht eindeutig")),
            qPrintable(ohneIban.ausgabe));

        const QString pruefung = QStringLiteral("tst_pruefung");
        QVERIFY(!datenbankOeffnen(u.datenbankdatei(), pruefung).istFehler());
        {
            QSqlQuery q(QSqlDatabase::database(pruefung));
            QVERIFY(q.exec(QStringLiteral("SELECT COUNT(*), MAX(SepaIndex) FROM Kontoauszuege")) && q.next());
            // Only the return without IBAN is stored. The complete first booking of kurz.csv is
            // missing too, so a broken file is dropped as a whole.
            QCOMPARE(q.value(0).toInt(), 1);
            // MAX skips NULL and also yields NULL for an empty table; only with the count of 1
            // above does this prove that the row has no SepaIndex.
            QVERIFY(q.value(1).isNull());
        }
        verbindungSchliessen(pruefung);
    }
};

QTEST_GUILESS_MAIN(tst_tavctlKontoauszug)
#include "tst_tavctlKontoauszug.moc"
