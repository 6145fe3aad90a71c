/*
 * Runs one executable in two roles: normally it is the Qt test, and with a special switch it is a
 * child process that saves a member. The test creates the member, starts two children on the same
 * database file and waits until both report ready. It then creates an empty file that releases
 * them together. Each child prints one line per save, and the test counts and checks these lines
 * before it reads the stored member. Both roles share the constants and the line format, so a
 * change to one side must be made on the other.
 */
#include "Datenbank.h"
#include "Mitgliederstamm.h"
#include "Sitzung.h"
#include "Testumgebung.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <QTextStream>
#include <QThread>

/**
 * Zwei Arbeitsplätze speichern dasselbe Mitglied im selben Augenblick: jedes Speichern gelingt
 * ganz oder meldet einen Fehler mit Text, keine Zeile ist halb geschrieben.
 */
namespace {

const char* const SpeichernSchalter = "--speichern-als-kind";
const char* const Bereit = "bereit";
constexpr qint64 Nummer = 40000;

/**
 * Kindprozess: wartet auf die Startdatei und speichert @p anzahl Mal Name und Vorname des
 * Mitglieds mit demselben Wert (Kennung des Arbeitsplatzes und laufende Nummer); schreibt je
 * Speichern "ok" oder die Fehlernummer und den Text in eine Zeile.
 */
int speichernAlsKind(const QString& datei, const QString& kennung, int anzahl, const QString& startdatei)
{
    // Exit code 2 ends the child before it prints the ready word, so the parent fails while
    // waiting for that line.
    if (datenbankOeffnen(datei, Verbindung::Haupt).istFehler())
        return 2;
    sitzung().Anwender = kennung;
    QTextStream aus(stdout);
    // Qt::endl also flushes. Without the flush the word would stay in the buffer while the child
    // waits for a file that the parent creates only after reading it.
    aus << Bereit << Qt::endl;
    while (!QFile::exists(startdatei))
        QThread::msleep(1);
    for (int i = 0; i < anzahl; ++i) {
        // Fresh in each round, so an earlier error is not reported again. If reading fails, the
        // save is skipped and the read error is printed instead.
        DbFehler fehler;
        const std::optional<Mitglied> vorher = mitgliedLesen(1, Nummer, &fehler);
        if (vorher) {
            Mitglied neu = *vorher;
            // For "A" and round 0 both fields become "A-0". Equal values let the parent recognise
            // a record mixed from two saves.
            neu.Name = neu.Vorname = QStringLiteral("%1-%2").arg(kennung).arg(i);
            fehler = mitgliedAendern(neu, *vorher);
        }
        // simplified() turns line breaks in the error text into blanks, which keeps the parent's
        // count of one line per save correct.
        if (fehler.istFehler())
            aus << fehler.nummer << ' ' << fehler.text.simplified() << Qt::endl;
        else
            aus << "ok" << Qt::endl;
    }
    return 0;
}

Mitglied neuesMitglied()
{
    Mitglied m;
    m.FirmenID = 1;
    m.MitgliederID = Nummer;
    m.PersonalID = 3;
    m.TeamPersonalID = 2;
    m.Name = QStringLiteral("Muster");
    m.Vorname = QStringLiteral("Muster");
    m.MitgliedSeit = QDate(2024, 1, 1);
    m.GueltigAb = QDate(2024, 2, 1);
    m.Mitgliedsbetrag = Geld::ausCent(1000);
    m.EinzugsID = 1;
    return m;
}

} // namespace

class tst_gleichzeitigesSpeichern : public QObject {
    Q_OBJECT

private slots:
    void zweiArbeitsplaetzeSpeichernDasselbeMitglied()
    {
        Testumgebung u;
        QVERIFY(!mitgliedAnlegen(neuesMitglied()).istFehler());
        constexpr int JeProzess = 150;
        const QString startdatei = u.programmordner() + QStringLiteral("/start");
        QProcess erster;
        QProcess zweiter;
        const QList<std::pair<QProcess*, QString>> arbeitsplaetze { { &erster, QStringLiteral("A") },
            { &zweiter, QStringLiteral("B") } };
        for (const auto& [p, kennung] : arbeitsplaetze) {
            p->start(QCoreApplication::applicationFilePath(),
                { QString::fromLatin1(SpeichernSchalter), u.datenbankdatei(), kennung, QString::number(JeProzess),
                    startdatei });
            QVERIFY(p->waitForStarted());
        }
        // A read may deliver only part of a line, hence the loop. Only the ready line is taken
        // here; later output stays buffered for the count below.
        for (const auto& [p, kennung] : arbeitsplaetze) {
            while (!p->canReadLine())
                QVERIFY2(p->waitForReadyRead(30000), p->readAllStandardError().constData());
            QCOMPARE(p->readLine().trimmed(), QByteArray(Bereit));
        }
        // The children test only whether the file exists, so it stays empty.
        QFile start(startdatei);
        QVERIFY(start.open(QIODevice::WriteOnly));
        start.close();

        for (const auto& [p, kennung] : arbeitsplaetze) {
            QVERIFY(p->waitForFinished(120000));
            QVERIFY2(p->exitCode() == 0, p->readAllStandardError().constData());
            int gelungen = 0;
            // trimmed() removes the last line break, otherwise split() would add an empty entry
            // and 150 saves would count as 151.
            const QList<QByteArray> zeilen = p->readAllStandardOutput().trimmed().split('\n');
            QCOMPARE(zeilen.size(), JeProzess);
            for (const QByteArray& z : zeilen) {
                if (z == "ok") {
                    ++gelungen;
                    continue;
                }
                // Was nicht gelingt, sagt warum: eine Sperre, nie ein stiller Verlust.
                QVERIFY2(z.startsWith(QByteArray::number(Jet::DatenbankGesperrt)) && z.size() > 10, z.constData());
            }
            // A process that was locked out on every attempt would pass the line checks above, so
            // at least one success is required from both.
            QVERIFY2(gelungen > 0, qPrintable(kennung));
        }
        // Jedes Speichern schrieb Name und Vorname zusammen: nie stammt eines vom anderen Platz.
        const std::optional<Mitglied> ende = mitgliedLesen(1, Nummer);
        QVERIFY(ende);
        QCOMPARE(ende->Name, ende->Vorname);
        // The child counts from 0, so with 150 saves the name must end in "-149", from either A or
        // B.
        QVERIFY(ende->Name.endsWith(QStringLiteral("-%1").arg(JeProzess - 1)));
    }
};

int main(int argc, char* argv[])
{
    // Six arguments are the program name, the switch, the database file, the identifier, the count
    // and the start file, in the order used by p->start().
    if (argc == 6 && qstrcmp(argv[1], SpeichernSchalter) == 0) {
        QCoreApplication app(argc, argv);
        return speichernAlsKind(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
            QString::fromLocal8Bit(argv[4]).toInt(), QString::fromLocal8Bit(argv[5]));
    }
    QCoreApplication app(argc, argv);
    tst_gleichzeitigesSpeichern test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_gleichzeitigesSpeichern.moc"
