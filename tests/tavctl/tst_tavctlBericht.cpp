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

    Lauf ausfuehren(const QStringList& argumente) const
    {
        QProcess prozess;
        QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
        umgebung.remove(QStringLiteral("TAV_PROGRAMMORDNER"));
        umgebung.remove(QStringLiteral("QT_QPA_PLATFORM"));
        prozess.setProcessEnvironment(umgebung);
        prozess.start(QStringLiteral(TAVCTL_PROGRAMM), QStringList { QStringLiteral("bericht") } + argumente);
        if (!prozess.waitForFinished(120000))
            return {};
        return { prozess.exitStatus() == QProcess::NormalExit ? prozess.exitCode() : -1,
            QString::fromUtf8(prozess.readAllStandardOutput()), QString::fromUtf8(prozess.readAllStandardError()) };
    }

    static QString pdfText(const QString& datei)
    {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), datei, QStringLiteral("-") });
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput()).simplified();
    }

private slots:
    void berichtAlsPdf_data()
    {
        QTest::addColumn<QStringList>("argumente");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("meldung");
        QTest::addColumn<bool>("geschrieben");

        const QString lauf = QStringLiteral("--lauf");
        QTest::newRow("Lastschriftenliste") << QStringList { QStringLiteral("rptSepaListe"), lauf, QStringLiteral("7") }
                                            << 0 << QStringLiteral("rptSepaListe: 1 Seite(n)") << true;
        QTest::newRow("Lauf ohne Lastschriften")
            << QStringList { QStringLiteral("rptSepaListe"), lauf, QStringLiteral("99") } << 1
            << QStringLiteral("keine Daten") << false;
        QTest::newRow("Zählabfrage leer")
            << QStringList { QStringLiteral("rptMitgliederAuswahl"), QStringLiteral("--von"),
                   QStringLiteral("01.01.2030"), QStringLiteral("--bis"), QStringLiteral("31.12.2030") }
            << 1 << QStringLiteral("keine Daten") << false;
        QTest::newRow("unbekannter Bericht") << QStringList { QStringLiteral("rptGibtEsNicht") } << 2
                                             << QStringLiteral("Unbekannter Bericht: rptGibtEsNicht") << false;
        QTest::newRow("Monat 13") << QStringList { QStringLiteral("rptEinzelnachweis"), QStringLiteral("--monat"),
            QStringLiteral("13") } << 2
                                  << QStringLiteral("--monat") << false;
        QTest::newRow("Datum falsch") << QStringList { QStringLiteral("rptMitgliederAuswahl"), QStringLiteral("--von"),
            QStringLiteral("32.01.2024") }
                                      << 2 << QStringLiteral("Datum") << false;
    }

    void berichtAlsPdf()
    {
        QFETCH(QStringList, argumente);
        QFETCH(int, status);
        QFETCH(QString, meldung);
        QFETCH(bool, geschrieben);
        Testumgebung u;
        u.sql(QStringLiteral(
            "INSERT INTO SepaPositionen (SepaIndex, Pos, FirmenID, MitgliederID, Empfaenger, bank, IBAN, Betrag, "
            "Verwendungszweck) VALUES (7, 0, 1, 1, 'Albers, Bernd', 'Testbank', 'DE02120300000000202051', 12.50, "
            "'Mai'), "
            "(7, 1, 1, 2, 'Cramer, Doris', 'Testbank', 'DE89370400440532013000', 7.20, 'Mai')"));
        verbindungSchliessen(Verbindung::Haupt);
        const QString ziel = QDir(u.programmordner()).filePath(QStringLiteral("bericht.pdf"));
        QFile alt(ziel);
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
            QVERIFY(pdfText(ziel).contains(QStringLiteral("Gesamtsumme: 19,70 €")));
            QVERIFY2(dateimodus(ziel) == 0600, qPrintable(QString::number(dateimodus(ziel), 8)));
        } else {
            QVERIFY(alt.open(QIODevice::ReadOnly));
            QCOMPARE(alt.readAll(), QByteArray("alt"));
        }
        QCOMPARE(QDir(u.programmordner()).entryList({ QStringLiteral("bericht*") }, QDir::Files).size(), 1);
    }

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

QTEST_MAIN(tst_tavctlBericht)
#include "tst_tavctlBericht.moc"
