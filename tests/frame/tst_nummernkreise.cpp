/*
 * Checks drawing numbers from the named counters in the table NummernKreise: the normal step,
 * refusals that leave the counter alone, draws inside a caller's transaction, and two processes
 * drawing from one database. For the last case the program starts itself twice as a child; main
 * looks at the arguments and either draws numbers or runs the tests. A child reports through its
 * standard output and waits for a start file that the parent creates. Each test sets up its own
 * Testumgebung, which supplies the database.
 */
#include "Datenbank.h"
#include "Nummernkreise.h"
#include "Testumgebung.h"
#include "Transaktion.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTest>
#include <QTextStream>
#include <QThread>

#include <limits>

namespace {

// First argument of a child process. After it come the database file, the count and the start
// file, in the order that main reads them.
const char* const ZiehenSchalter = "--ziehen";
/// Die erste Zeile eines Kindprozesses: Datenbank offen, er wartet auf den Start.
const char* const Bereit = "bereit";

/**
 * Kindprozess der Nebenläufigkeitsprüfung: meldet sich bereit und wartet, bis die Startdatei
 * da ist, damit beide Prozesse wirklich gleichzeitig ziehen; schreibt jede gezogene Nummer in
 * eine Zeile.
 */
int nummernZiehenAlsKind(const QString& datei, int anzahl, const QString& startdatei)
{
    // The exit code tells the parent what went wrong: 2 for a database that did not open, 1 for a
    // failed draw, 0 when all numbers were drawn.
    if (datenbankOeffnen(datei, Verbindung::Haupt).istFehler())
        return 2;
    QTextStream aus(stdout);
    // Qt::endl also flushes. Standard output is a pipe here, and without the flush the line could
    // stay in the buffer while the parent waits for it.
    aus << Bereit << Qt::endl;
    while (!QFile::exists(startdatei))
        QThread::msleep(1);
    for (int i = 0; i < anzahl; ++i) {
        DbFehler fehler;
        const std::optional<qint64> nummer = NummerZiehen(QStringLiteral("SEPA"), 1, &fehler);
        if (!nummer) {
            // Errors go to standard error, so that standard output holds nothing but the ready
            // line and numbers. The parent shows this text when the exit code is not 0.
            QTextStream(stderr) << fehler.nummer << ' ' << fehler.text << Qt::endl;
            return 1;
        }
        aus << *nummer << Qt::endl;
    }
    return 0;
}

} // namespace

/// Nummernkreise: Ziehen, Grenzen und zwei Arbeitsplätze, die gleichzeitig ziehen.
class tst_nummernkreise : public QObject {
    Q_OBJECT

    static qint64 wert(const Testumgebung& u, const QString& schluessel)
    {
        // Reads the counter straight from the table, so the stored value is checked independently
        // of what NummerZiehen returned.
        return u.wert(QStringLiteral("SELECT Wert FROM NummernKreise WHERE Schluessel = '%1'").arg(schluessel))
            .toLongLong();
    }

private slots:
    void ziehen_data()
    {
        QTest::addColumn<qint64>("vorher");
        QTest::addColumn<qint64>("schritt");
        QTest::addColumn<qint64>("nummer");
        QTest::newRow("SEPA bei 41") << qint64(41) << qint64(1) << qint64(42);
        QTest::newRow("erste Nummer eines neuen Kreises") << qint64(0) << qint64(1) << qint64(1);
        // The drawn number is the old value plus the step, 41 + 5 = 46, and it is also the value
        // stored afterwards.
        QTest::newRow("Schritt 5") << qint64(41) << qint64(5) << qint64(46);
        QTest::newRow("über die alte 16-Bit-Grenze") << qint64(32767) << qint64(1) << qint64(32768);
        // Reaching the largest 64-bit value exactly is still allowed. The next draw from there
        // fails, see "erschöpft" below.
        QTest::newRow("bis zur letzten 64-Bit-Zahl")
            << std::numeric_limits<qint64>::max() - 1 << qint64(1) << std::numeric_limits<qint64>::max();
    }
    void ziehen()
    {
        QFETCH(qint64, vorher);
        QFETCH(qint64, schritt);
        QFETCH(qint64, nummer);
        Testumgebung u;
        // An UPDATE creates no row, so the counter SEPA must already come with the test
        // environment.
        u.sql(QStringLiteral("UPDATE NummernKreise SET Wert = %1 WHERE Schluessel = 'SEPA'").arg(vorher));
        DbFehler fehler;
        QCOMPARE(NummerZiehen(QStringLiteral("SEPA"), schritt, &fehler), std::optional<qint64>(nummer));
        QVERIFY(!fehler.istFehler());
        QCOMPARE(wert(u, QStringLiteral("SEPA")), nummer);
        QCOMPARE(wert(u, QStringLiteral("Anrede")), qint64(6)); // andere Kreise bleiben, wie sie sind
    }

    void ziehenSchlaegtFehl_data()
    {
        QTest::addColumn<QString>("schluessel");
        QTest::addColumn<qint64>("vorher");
        QTest::addColumn<qint64>("schritt");
        QTest::addColumn<qint64>("fehlernummer");
        QTest::addColumn<QString>("text");
        QTest::newRow("unbekannter Kreis") << "Gibtsnicht" << qint64(0) << qint64(1) << Jet::KeinAktuellerDatensatz
                                           << "Den Nummernkreis „Gibtsnicht“ gibt es nicht.";
        QTest::newRow("erschöpft") << "SEPA" << std::numeric_limits<qint64>::max() << qint64(1)
                                   << Jet::AllgemeinerFehler << "ist erschöpft";
        // The largest value less 2, plus 3, lies one past the limit. The check must therefore
        // consider the step, not just whether the counter is at its end.
        QTest::newRow("Schritt über die Grenze") << "SEPA" << std::numeric_limits<qint64>::max() - 2 << qint64(3)
                                                 << Jet::AllgemeinerFehler << "ist erschöpft";
        // A step of 0 would hand out the stored number again, so it is refused.
        QTest::newRow("Schritt 0") << "SEPA" << qint64(41) << qint64(0) << Jet::AllgemeinerFehler << "vorwärts";
    }
    void ziehenSchlaegtFehl()
    {
        QFETCH(QString, schluessel);
        QFETCH(qint64, vorher);
        QFETCH(qint64, schritt);
        QFETCH(qint64, fehlernummer);
        QFETCH(QString, text);
        Testumgebung u;
        u.sql(QStringLiteral("UPDATE NummernKreise SET Wert = %1 WHERE Schluessel = 'SEPA'").arg(vorher));
        DbFehler fehler;
        QCOMPARE(NummerZiehen(schluessel, schritt, &fehler), std::nullopt);
        QCOMPARE(fehler.nummer, fehlernummer);
        QVERIFY2(fehler.text.contains(text), qPrintable(fehler.text));
        // A refused draw leaves the stored value as it was. For the unknown counter this shows
        // that SEPA was not touched in its place.
        QCOMPARE(wert(u, QStringLiteral("SEPA")), vorher);
    }

    void ziehenInDerTransaktionDesAufrufers()
    {
        Testumgebung u;
        {
            Transaktion t(u.db());
            QVERIFY(t.begonnen());
            // The second draw already sees the first one, although nothing is committed yet. Step
            // and error output are left to their defaults here.
            QCOMPARE(NummerZiehen(QStringLiteral("SEPA")), std::optional<qint64>(1));
            QCOMPARE(NummerZiehen(QStringLiteral("SEPA")), std::optional<qint64>(2));
            QVERIFY(t.commit());
        }
        QCOMPARE(wert(u, QStringLiteral("SEPA")), qint64(2));
    }

    void zweiProzesseZiehenNieDieselbeNummer()
    {
        Testumgebung u;
        constexpr int JeProzess = 2000;
        const QString startdatei = u.programmordner() + QStringLiteral("/start");
        // Together with the program name these are the five arguments main tests for.
        const QStringList argumente { QString::fromLatin1(ZiehenSchalter), u.datenbankdatei(),
            QString::number(JeProzess), startdatei };
        QProcess erster;
        QProcess zweiter;
        for (QProcess* p : { &erster, &zweiter }) {
            p->start(QCoreApplication::applicationFilePath(), argumente);
            QVERIFY(p->waitForStarted());
        }
        // Erst wenn beide ihre Datenbank offen haben, geht es los; sonst zöge einer allein.
        for (QProcess* p : { &erster, &zweiter }) {
            // The line may arrive in pieces, hence the loop. If a child ends early or stays silent
            // for 30 seconds, the wait fails and its error output is shown.
            while (!p->canReadLine())
                QVERIFY2(p->waitForReadyRead(30000), p->readAllStandardError().constData());
            QCOMPARE(p->readLine().trimmed(), QByteArray(Bereit));
        }
        // The existence of the file is the signal; it stays empty.
        QFile start(startdatei);
        QVERIFY(start.open(QIODevice::WriteOnly));
        start.close();

        QList<qint64> nummern;
        for (QProcess* p : { &erster, &zweiter }) {
            QVERIFY(p->waitForFinished(120000));
            QVERIFY2(p->exitCode() == 0, p->readAllStandardError().constData());
            const QList<QByteArray> zeilen = p->readAllStandardOutput().split('\n');
            for (const QByteArray& z : zeilen) {
                // Splitting leaves an empty piece after the last line break, which would otherwise
                // be counted as the number 0.
                if (!z.trimmed().isEmpty())
                    nummern.append(z.trimmed().toLongLong());
            }
        }
        QCOMPARE(nummern.size(), 2 * JeProzess);
        // 4000 numbers, all different, with 1 as the smallest and 4000 as the largest, can only be
        // 1 to 4000 without a gap. The stored counter must agree.
        const QSet<qint64> verschieden(nummern.cbegin(), nummern.cend());
        QCOMPARE(verschieden.size(), 2 * JeProzess);
        QCOMPARE(*std::min_element(nummern.cbegin(), nummern.cend()), qint64(1));
        QCOMPARE(*std::max_element(nummern.cbegin(), nummern.cend()), qint64(2 * JeProzess));
        QCOMPARE(wert(u, QStringLiteral("SEPA")), qint64(2 * JeProzess));
    }
};

int main(int argc, char* argv[])
{
    // Decided before an application object exists, because a child needs no user interface and
    // makes do with QCoreApplication. Other arguments are passed on to Qt Test.
    if (argc == 5 && qstrcmp(argv[1], ZiehenSchalter) == 0) {
        QCoreApplication app(argc, argv);
        return nummernZiehenAlsKind(
            QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt(), QString::fromLocal8Bit(argv[4]));
    }
    QApplication app(argc, argv);
    tst_nummernkreise test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_nummernkreise.moc"
