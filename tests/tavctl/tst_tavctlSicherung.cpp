/*
 * Takes a backup with tavctl, changes the database and checks what a restore brings back. The path
 * printed by the backup run is picked out by zeile and becomes the argument of the restore run,
 * while wert and sql look into the database over short connections of their own between the runs.
 * On a database server the restore goes into a newly created database, which verwalten sets up and
 * drops; otherwise the file in the folder is replaced.
 */
#include "Datenbank.h"
#include "Testumgebung.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTest>

/**
 * tavctl sicherung und tavctl wiederherstellen als Programme, wie ein nächtlicher cron-Auftrag
 * sie aufruft: die Datei auf der Standardausgabe, Rückgabewerte, eine abgelehnte Sicherung,
 * die nichts ändert, und der Weg zurück auf einen gesicherten Stand.
 *
 * Das Programm tavctl baut CMake vor diesem Test; sein Pfad kommt als TAVCTL_PROGRAMM.
 */
class tst_tavctlSicherung : public QObject {
    Q_OBJECT

    struct Lauf {
        // No test expects -1, so a run that timed out or crashed cannot pass as a success or as an
        // expected refusal.
        int status = -1;
        QString ausgabe;
        QString fehler;
    };

    /// Ein Programmordner mit frischer Datenbank, deren Verbindung der Test schließt: nur tavctl hat sie offen.
    struct Programmordner {
        Testumgebung umgebung;
        // The member umgebung is built before this body runs, so the database already exists when
        // its connection is closed.
        Programmordner() { verbindungSchliessen(Verbindung::Haupt); }
        QString pfad() const { return umgebung.programmordner(); }
    };

    // Set once in initTestCase, which QtTest runs before the first test.
    QString m_tavctl;

    Lauf ausfuehren(const QStringList& argumente) const
    {
        QProcess prozess;
        QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
        umgebung.remove(QStringLiteral("TAV_PROGRAMMORDNER"));
        prozess.setProcessEnvironment(umgebung);
        prozess.start(m_tavctl, argumente);
        // After two minutes the default Lauf with status -1 is returned, and the check of the
        // calling test fails.
        if (!prozess.waitForFinished(120000))
            return {};
        // exitCode is only meaningful after a normal end; a crash is therefore mapped to -1.
        return { prozess.exitStatus() == QProcess::NormalExit ? prozess.exitCode() : -1,
            QString::fromUtf8(prozess.readAllStandardOutput()), QString::fromUtf8(prozess.readAllStandardError()) };
    }

    // Returns the text after "name: " of the first matching line, for example "/x/a.mdb" for
    // "Datei" and the line "Datei: /x/a.mdb". MultilineOption lets ^ and $ match at each line.
    // Without a match the result is empty. The name goes into the pattern unescaped, so it must
    // not contain special characters.
    static QString zeile(const QString& ausgabe, const QString& name)
    {
        const QRegularExpression muster(QStringLiteral("^%1: (.*)$").arg(name), QRegularExpression::MultilineOption);
        return muster.match(ausgabe).captured(1);
    }

    /// Ein Wert aus der Datenbank des Ordners, an tavctl vorbei.
    static QString wert(const Programmordner& ordner, const QString& abfrage)
    {
        const QString name = QStringLiteral("tst_pruefung");
        QString ergebnis;
        if (!datenbankOeffnen(ordner.umgebung.datenbankdatei(), name).istFehler()) {
            // The connection is already open, so false only fetches it. The query ends with this
            // block, before the connection is closed below.
            QSqlQuery q(QSqlDatabase::database(name, false));
            if (q.exec(abfrage) && q.next())
                ergebnis = q.value(0).toString();
        }
        verbindungSchliessen(name);
        // Empty if opening or the query failed, if there was no row, or if the value is NULL; the
        // callers therefore compare with non-empty texts.
        return ergebnis;
    }

    // Runs one statement past tavctl; false if the database cannot be opened or the statement
    // fails.
    static bool sql(const Programmordner& ordner, const QString& anweisung)
    {
        const QString name = QStringLiteral("tst_pruefung");
        bool ok = false;
        if (!datenbankOeffnen(ordner.umgebung.datenbankdatei(), name).istFehler()) {
            QSqlQuery q(QSqlDatabase::database(name, false));
            ok = q.exec(anweisung);
        }
        verbindungSchliessen(name);
        return ok;
    }

private slots:
    void initTestCase()
    {
        m_tavctl = QStringLiteral(TAVCTL_PROGRAMM);
        // A failure here makes QtTest skip all tests, instead of each one failing on a program
        // that cannot be started.
        QVERIFY2(QFileInfo(m_tavctl).isExecutable(), "tavctl ist nicht gebaut (Ziel tavctl)");
    }

    void sicherungUndZurueck()
    {
        Programmordner ordner;
        // The test does not create this folder; the backup run has to.
        const QString ziel = QDir(ordner.pfad()).filePath(QStringLiteral("nachts"));
        const Lauf sicherung = ausfuehren({ QStringLiteral("sicherung"), QStringLiteral("--programmordner"), ordner.pfad(),
            QStringLiteral("--ziel"), ziel });
        QVERIFY2(sicherung.status == 0, qPrintable(sicherung.fehler));
        const QString datei = zeile(sicherung.ausgabe, QStringLiteral("Datei"));
        QCOMPARE(QFileInfo(datei).absolutePath(), QFileInfo(ziel).absoluteFilePath());
        QVERIFY(QFileInfo(datei).isFile());
        QVERIFY(QFileInfo::exists(datei + QStringLiteral(".sha256")));

        // Marker row written after the backup: while it is there the database is unchanged, and
        // once it is gone the saved state is back.
        QVERIFY(sql(ordner, QStringLiteral("INSERT INTO Berufe (BerufID, Berufsbezeichnung) VALUES (4711, 'nach der Sicherung')")));

        // Eine abgeschnittene Kopie wird abgelehnt (Rückgabewert 1) und ändert nichts.
        const QString kaputt = QDir(ziel).filePath(QStringLiteral("kaputt.mdb"));
        {
            QFile quelle(datei), kopie(kaputt);
            QVERIFY(quelle.open(QIODevice::ReadOnly) && kopie.open(QIODevice::WriteOnly));
            kopie.write(quelle.read(quelle.size() / 3));
        }
        // Listed after kaputt.mdb was written, so the comparison below shows whether the refused
        // run left or removed files.
        const QStringList vorher = QDir(ziel).entryList(QDir::Files);
        const Lauf abgelehnt = ausfuehren({ QStringLiteral("wiederherstellen"), kaputt, QStringLiteral("--programmordner"),
            ordner.pfad(), QStringLiteral("--ohne-pruefsumme") });
        // The copy has no .sha256 file. Because the switch waives the checksum, the refusal must
        // come from the content of the file.
        QCOMPARE(abgelehnt.status, 1);
        QVERIFY2(abgelehnt.fehler.contains(kaputt), qPrintable(abgelehnt.fehler));
        QCOMPARE(QDir(ziel).entryList(QDir::Files), vorher);
        QCOMPARE(wert(ordner, QStringLiteral("SELECT Berufsbezeichnung FROM Berufe WHERE BerufID = 4711")),
            QStringLiteral("nach der Sicherung"));

        // Ohne Prüfsumme nur ausdrücklich.
        const Lauf ohne = ausfuehren({ QStringLiteral("wiederherstellen"), kaputt, QStringLiteral("--programmordner"), ordner.pfad() });
        QCOMPARE(ohne.status, 1);
        QVERIFY2(ohne.fehler.contains(QStringLiteral(".sha256")), qPrintable(ohne.fehler));

        // No switch is needed here, since the backup has its .sha256 file next to it.
        QStringList zurueck { QStringLiteral("wiederherstellen"), datei, QStringLiteral("--programmordner"), ordner.pfad() };
        QString leer;
        if (Testumgebung::aufServer()) {
            // The process id keeps test programs running at the same time apart. PostgreSQL needs
            // template0 here, because only that template allows an encoding and locale other than
            // its own. FORCE ends sessions still connected to a leftover database.
            leer = QStringLiteral("tavt_ctl_leer_%1").arg(QCoreApplication::applicationPid());
            verwalten(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(leer));
            verwalten(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C.UTF-8'").arg(leer));
            // + binds tighter than <<, so the connection text with the new database name is
            // appended as a single argument.
            zurueck << QStringLiteral("--server") << qEnvironmentVariable("TAV_TESTSERVER") + QStringLiteral(";DATABASE=") + leer;
        }
        const Lauf wieder = ausfuehren(zurueck);
        QVERIFY2(wieder.status == 0, qPrintable(wieder.fehler));
        QCOMPARE(wert(ordner, QStringLiteral("SELECT count(*) FROM Berufe WHERE BerufID = 4711")), QStringLiteral("0"));
        // The marker would also be missing from an empty database; the Administrator row shows
        // that the saved data really came back.
        QCOMPARE(wert(ordner, QStringLiteral("SELECT count(*) FROM Anwender WHERE Anwender = 'Administrator'")), QStringLiteral("1"));
        if (!Testumgebung::aufServer()) {
            // Der Stand davor liegt als geprüfte Sicherheitskopie bereit.
            const QString kopie = zeile(wieder.ausgabe, QStringLiteral("Sicherheitskopie"));
            QVERIFY2(QFileInfo(kopie).isFile(), qPrintable(wieder.ausgabe));
            QVERIFY(QFileInfo::exists(kopie + QStringLiteral(".sha256")));
        } else {
            verbindungSchliessen(QStringLiteral("tst_verwaltung"));
            verwalten(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(leer));
        }
    }

    void wiederherstellenOhneDatenbankdatei()
    {
        if (Testumgebung::aufServer())
            QSKIP("Im Serverbetrieb ist die Datei nur die Verknüpfung; eingespielt wird in eine neue Datenbank.");
        Programmordner ordner;
        const Lauf sicherung
            = ausfuehren({ QStringLiteral("sicherung"), QStringLiteral("--programmordner"), ordner.pfad() });
        QVERIFY2(sicherung.status == 0, qPrintable(sicherung.fehler));
        // Without --ziel the program chooses the place, so the path is only known from its output.
        const QString datei = zeile(sicherung.ausgabe, QStringLiteral("Datei"));
        // Die Datenbankdatei ist verloren: gerade dann muss die Sicherung zurückkommen.
        for (const QString& endung : { QString(), QStringLiteral("-wal"), QStringLiteral("-shm") })
            QFile::remove(ordner.umgebung.datenbankdatei() + endung);
        // The database file and its -wal and -shm companions are deleted by now. The companions
        // have to go too, as they belong to the lost file and must not lie next to the restored
        // one.
        const Lauf wieder = ausfuehren(
            { QStringLiteral("wiederherstellen"), datei, QStringLiteral("--programmordner"), ordner.pfad() });
        QVERIFY2(wieder.status == 0, qPrintable(wieder.fehler));
        QCOMPARE(wert(ordner, QStringLiteral("SELECT count(*) FROM Anwender WHERE Anwender = 'Administrator'")),
            QStringLiteral("1"));
    }

    void verschluesselnOhneKennwortSichertNichts()
    {
        Programmordner ordner;
        const QString ziel = QDir(ordner.pfad()).filePath(QStringLiteral("stick"));
        const Lauf lauf = ausfuehren({ QStringLiteral("sicherung"), QStringLiteral("--programmordner"), ordner.pfad(),
            QStringLiteral("--ziel"), ziel, QStringLiteral("--verschluesseln") });
        QCOMPARE(lauf.status, 1);
        QVERIFY(!lauf.fehler.isEmpty());
        QCOMPARE(lauf.ausgabe, QString());
        // isEmpty is also true for a folder that does not exist, so it does not matter whether the
        // run created the target before giving up.
        QVERIFY(QDir(ziel).isEmpty());
    }

private:
    // The connection is opened on first use and kept for later calls. It goes to the database
    // postgres, because PostgreSQL cannot drop the database a session is connected to. A failed
    // QVERIFY leaves only this helper, and the calling test goes on.
    static void verwalten(const QString& anweisung)
    {
        const QString name = QStringLiteral("tst_verwaltung");
        if (!QSqlDatabase::contains(name))
            QVERIFY(!serverOeffnen(qEnvironmentVariable("TAV_TESTSERVER") + QStringLiteral(";DATABASE=postgres"), name).istFehler());
        QSqlQuery q(QSqlDatabase::database(name, false));
        QVERIFY2(q.exec(anweisung), qPrintable(anweisung));
    }
};

QTEST_GUILESS_MAIN(tst_tavctlSicherung)
#include "tst_tavctlSicherung.moc"
