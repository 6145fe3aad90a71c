/*
 * Runs backup and restore against a real database, as a file or on a server, and compares row
 * counts, file bytes, messages and permissions afterwards. The program has three roles: main()
 * runs the Qt tests, or hands over to schreiben() or abbrechen() when a test has started the same
 * binary again as a child process. A test builds its own Testumgebung, calls sichern(), then
 * usually changes or damages something, and judges the outcome through pruefen(),
 * wiederherstellen() and fresh queries. Rows added after a backup serve as markers: they must be
 * gone after a successful restore and still there after a refused one. Named database connections,
 * the umask and environment variables belong to the whole process, so tests that change them must
 * release or restore them, also when a check returns early.
 */
#include "Datenbank.h"
#include "Datensicherung.h"
#include "Einstellungen.h"
#include "Sitzung.h"
#include "Testumgebung.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSettings>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>
#include <unistd.h>

#include <sys/stat.h>

/**
 * Sicherung und Wiederherstellung auf der Datei und auf dem Server: eine Sicherung, während
 * ein anderer Prozess schreibt; beschädigte Sicherungen, die abgelehnt werden, ohne die
 * Datenbank anzurühren; das Aufräumen alter Sicherungen; die Rückkehr zu einem früheren Stand.
 */
class tst_Datensicherung : public QObject {
    Q_OBJECT

public:
    /// Der zweite Prozess: schreibt @p anzahl Transaktionen, jede mit einem Beruf und einer Branche.
    static int schreiben(const QString& datei, int anzahl)
    {
        const QString name = QStringLiteral("schreiber");
        if (DbFehler f = datenbankOeffnen(datei, name); f.istFehler()) {
            qWarning("Schreiber: %s", qPrintable(f.text));
            return 1;
        }
        // The second argument false fetches the handle without trying to open it;
        // datenbankOeffnen() has already done that under this name.
        QSqlDatabase db = QSqlDatabase::database(name, false);
        QSqlQuery q(db);
        for (int i = 0; i < anzahl; ++i) {
            // With 1500 transactions the ids run from 500000 to 501499. Both tables get the same
            // id, so a later join can match the two halves of a transaction.
            const int id = ErsteSchreiberId + i;
            // Both rows become visible with one commit. A snapshot taken at any moment must
            // therefore hold as many new rows in one table as in the other, which is what the
            // parent test compares.
            if (!db.transaction()
                || !q.exec(QStringLiteral("INSERT INTO Berufe (BerufID, Berufsbezeichnung) VALUES (%1, 'Beruf %1')").arg(id))
                || !q.exec(QStringLiteral("INSERT INTO Branchen (BranchenID, Bezeichnung) VALUES (%1, 'Branche %1')").arg(id))
                || !db.commit()) {
                qWarning("Schreiber: %s", qPrintable(abfrageFehler(q).text));
                return 1;
            }
        }
        // The parent reads this as the exit code; 1 from the failures above makes its test fail.
        return 0;
    }

    /**
     * Der abgebrochene Lauf: sichert (@p was "sichern") oder stellt @p datei wieder her und stirbt
     * beim ersten Fortschritt an SIGKILL, mitten in der Arbeit, ohne aufzuräumen.
     */
    static int abbrechen(const QString& ordner, const QString& was, const QString& datei)
    {
        // Must come before the first settings access, so that this process works with the settings
        // below the given folder and not with those of the user running the tests.
        QSettings::setPath(
            QSettings::IniFormat, QSettings::UserScope, QDir(ordner).filePath(QStringLiteral("einstellungen")));
        SitzungInitialisieren(ordner);
        bool server = false;
        if (DbFehler f = datenbankOeffnen(sitzung().DatenbankPfad, Verbindung::Haupt, SperrWartezeitMs, &server);
            f.istFehler()) {
            qWarning("Abbruch: %s", qPrintable(f.text));
            return 1;
        }
        // A new process inherits nothing of the parent's session in memory, so the mode found on
        // opening and the user are set here by hand.
        sitzung().ServerBetrieb = server;
        sitzung().Anwender = QStringLiteral("Administrator");
        // SIGKILL cannot be caught, so no destructor, scope guard or exit handler runs. The
        // counters are ignored: the very first progress call ends the process.
        const Fortschritt sterben = [](qsizetype, qsizetype) { ::kill(::getpid(), SIGKILL); };
        if (was == QLatin1String("sichern")) {
            Datensicherung::Auftrag auftrag;
            auftrag.fortschritt = sterben;
            Datensicherung::sichern(auftrag);
        } else {
            Datensicherung::Wiederherstellung auftrag;
            auftrag.kennwort = Testumgebung::AdminKennwort;
            // The parent sets this variable when it has created an empty target database; if it is
            // not set, the result is an empty string.
            auftrag.serverZiel = qEnvironmentVariable("TAV_TEST_ZIEL");
            auftrag.fortschritt = sterben;
            Datensicherung::wiederherstellen(datei, auftrag);
        }
        // Reached only if the progress callback was never called. The process then ends normally,
        // and the parent notices because it expects a crash exit.
        qWarning("Abbruch: der Lauf meldete keinen Fortschritt");
        return 1;
    }

private:
    // Far above the ids 77 to 80 that other tests insert by hand, so a condition on ids from here
    // upwards selects the writer's rows.
    static constexpr int ErsteSchreiberId = 500000;

    // Returns the first column of the first row. A failed query or an empty result gives -1, which
    // no count(*) can give, so an error does not pass for zero rows.
    static qint64 zahl(const QSqlDatabase& db, const QString& sql)
    {
        QSqlQuery q(db);
        return q.exec(sql) && q.next() ? q.value(0).toLongLong() : -1;
    }

    // Gives an empty array if the file cannot be opened. A missing -wal and an empty one therefore
    // compare as equal, which the before and after comparisons accept.
    static QByteArray inhalt(const QString& pfad)
    {
        QFile f(pfad);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Truncates first, so that shorter content leaves no tail of the old file behind. A failed
    // check here marks the test as failed but returns only from this helper, not from the calling
    // test.
    static void schreibenNach(const QString& pfad, const QByteArray& daten)
    {
        QFile f(pfad);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(f.write(daten), daten.size());
    }

    /// Die Sicherungen im Ordner, ohne Prüfsummen.
    static QStringList sicherungen(const QString& ordner)
    {
        // The patterns leave out encrypted .zip archives too, but they do match safety copies
        // named Daten_vor_Wiederherstellung_….mdb. Callers that do not want those must filter them
        // out.
        return QDir(ordner).entryList({ QStringLiteral("Daten*.mdb"), QStringLiteral("DatenSQL*.dump") }, QDir::Files, QDir::Name);
    }

    /// Eine leere Datenbank auf dem Testserver, die der Test am Ende wieder entfernt.
    struct LeereServerdatenbank {
        // The process id keeps test runs that share a server apart. This member must stay declared
        // before verbindung, whose initialiser uses it.
        QString name = QStringLiteral("tavt_leer_%1").arg(QCoreApplication::applicationPid());
        QString verbindung = qEnvironmentVariable("TAV_TESTSERVER") + QStringLiteral(";DATABASE=") + name;
        // The first DROP clears a database left by an earlier run that had the same process id.
        // template0 is needed because PostgreSQL accepts an encoding and locale other than the
        // template's only when copying from it.
        LeereServerdatenbank() { verwalten(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name)),
            verwalten(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C.UTF-8'").arg(name)); }
        // FORCE ends sessions still connected to the database; without it a single open
        // connection, such as the one the restored session uses, would make the DROP fail.
        ~LeereServerdatenbank() { verwalten(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name)); }
        static void verwalten(const QString& sql)
        {
            // Connects to the database postgres, because a database cannot be dropped over a
            // connection to itself. The connection is opened once and stays open under this name;
            // the test of the aborted run also queries it.
            const QString v = QStringLiteral("tst_verwaltung");
            if (!QSqlDatabase::contains(v))
                QVERIFY(!serverOeffnen(qEnvironmentVariable("TAV_TESTSERVER") + QStringLiteral(";DATABASE=postgres"), v).istFehler());
            QSqlQuery q(QSqlDatabase::database(v, false));
            QVERIFY2(q.exec(sql), qPrintable(abfrageFehler(q).text));
        }
    };

    // In file mode callers pass nullptr and serverZiel keeps its default. On the server the
    // restore goes into the given empty database, which must outlive the use of its connection
    // string.
    Datensicherung::Wiederherstellung wiederherstellungsauftrag(const LeereServerdatenbank* leer) const
    {
        Datensicherung::Wiederherstellung auftrag;
        if (leer)
            auftrag.serverZiel = leer->verbindung;
        return auftrag;
    }

private slots:
    void sicherungWaehrendEinAndererSchreibt()
    {
        Testumgebung umgebung;
        // The environment may already contain rows, so the test compares increases over these two
        // counts and not absolute numbers.
        const qint64 berufeVorher = umgebung.wert(QStringLiteral("SELECT count(*) FROM Berufe")).toLongLong();
        const qint64 branchenVorher = umgebung.wert(QStringLiteral("SELECT count(*) FROM Branchen")).toLongLong();
        constexpr int Transaktionen = 1500;
        QProcess schreiber;
        // Passes the child's warnings through to the test output; otherwise the reason for an exit
        // code of 1 would be lost.
        schreiber.setProcessChannelMode(QProcess::ForwardedChannels);
        schreiber.start(QCoreApplication::applicationFilePath(),
            { QStringLiteral("--schreiber"), umgebung.datenbankdatei(), QString::number(Transaktionen) });
        QVERIFY(schreiber.waitForStarted());
        // Declared after schreiber and umgebung, so it runs before either is destroyed: even when
        // a check returns early, the writer can finish before its database goes away. It waits at
        // most 120 seconds.
        const auto warten = qScopeGuard([&] { schreiber.waitForFinished(120000); });
        // Erst sichern, wenn der andere Prozess wirklich schreibt.
        for (int i = 0; i < 2000 && umgebung.wert(QStringLiteral("SELECT count(*) FROM Berufe")).toLongLong() < berufeVorher + 20; ++i)
            QThread::msleep(5);

        // The loop above pauses 5 ms up to 2000 times, at least 10 seconds in all, and stops once
        // 20 new rows are visible. That leaves up to 1480 of the 1500 transactions to overlap with
        // this backup.
        const Datensicherung::Ergebnis ergebnis = Datensicherung::sichern();
        QVERIFY2(ergebnis.erfolgreich(), qPrintable(ergebnis.fehler));
        // The exit code means something only once the process has finished, so this wait has to
        // succeed first.
        QVERIFY(schreiber.waitForFinished(120000));
        QCOMPARE(schreiber.exitCode(), 0);

        // Die Sicherung zeigt einen Stand: jede Transaktion ganz oder gar nicht.
        const qint64 berufe = ergebnis.zeilen.value(umgebung.aufServer() ? QStringLiteral("berufe") : QStringLiteral("Berufe"));
        // PostgreSQL folds unquoted table names to lower case, hence the different keys. An
        // unknown key would yield 0 and fail the next check.
        const qint64 branchen = ergebnis.zeilen.value(umgebung.aufServer() ? QStringLiteral("branchen") : QStringLiteral("Branchen"));
        // Without at least one new row the comparison below would be 0 with 0 and prove nothing
        // about the snapshot.
        QVERIFY(berufe > berufeVorher);
        // If the backup caught 300 new rows in one table, it must have 300 in the other; 300
        // against 299 would mean a transaction was cut in half.
        QCOMPARE(berufe - berufeVorher, branchen - branchenVorher);
        QCOMPARE(QFileInfo(ergebnis.pfad).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther), QFile::Permissions());

        const Datensicherung::Pruefung pruefung = Datensicherung::pruefen(ergebnis.pfad);
        QVERIFY2(pruefung.gueltig(), qPrintable(pruefung.fehler));
        QVERIFY(pruefung.pruefsumme);
        QCOMPARE(pruefung.zeilen, ergebnis.zeilen);

        // Zurück auf den gesicherten Stand: die Zeilen des Schreibers danach sind fort.
        std::optional<LeereServerdatenbank> leer;
        // In file mode leer stays without a value and becomes nullptr below, so the backup goes
        // back over the database file itself.
        if (umgebung.aufServer())
            leer.emplace();
        const Datensicherung::Wiederherstellungsergebnis zurueck
            = Datensicherung::wiederherstellen(ergebnis.pfad, wiederherstellungsauftrag(leer ? &*leer : nullptr));
        QVERIFY2(zurueck.erfolgreich(), qPrintable(zurueck.fehler));
        QCOMPARE(zurueck.zeilen, ergebnis.zeilen);
        const QString pruefname = QStringLiteral("tst_nachher");
        // A second connection, opened through the same path as before, shows what a newly started
        // program would find there, independently of the session's own connection.
        QVERIFY(!datenbankOeffnen(umgebung.datenbankdatei(), pruefname).istFehler());
        // Declared before nachher, so at the end of the test that copy of the handle is destroyed
        // first and the connection is closed afterwards.
        const auto schliessen = qScopeGuard([&] { verbindungSchliessen(pruefname); });
        const QSqlDatabase nachher = QSqlDatabase::database(pruefname, false);
        QCOMPARE(zahl(nachher, QStringLiteral("SELECT count(*) FROM Berufe")), berufe);
        QCOMPARE(zahl(nachher, QStringLiteral("SELECT count(*) FROM Branchen")), branchen);
        // Equal totals could still come from different transactions. The join counts ids present
        // in both tables, so each restored writer row must have its partner.
        QCOMPARE(zahl(nachher, QStringLiteral("SELECT count(*) FROM Berufe b JOIN Branchen r ON r.BranchenID = b.BerufID "
                                              "WHERE b.BerufID >= %1").arg(ErsteSchreiberId)),
            berufe - berufeVorher);
        QCOMPARE(zahl(nachher, QStringLiteral("SELECT count(*) FROM Anwender WHERE Anwender = 'Administrator'")), 1);
        // Auch die Verbindung der Sitzung arbeitet wieder, auf dem wiederhergestellten Stand.
        QCOMPARE(zahl(hauptverbindung(), QStringLiteral("SELECT count(*) FROM Berufe")), berufe);
    }

    void beschaedigteSicherungWirdAbgelehnt_data()
    {
        // schaden selects what happens to the backup, and a trailing "ohne" also deletes its
        // checksum file. ohnePruefsumme is the caller's permission to restore without one. In the
        // third row the file is gone but permission is not given, so the message has to name the
        // .sha256 file.
        QTest::addColumn<QString>("schaden");
        QTest::addColumn<bool>("ohnePruefsumme");
        QTest::addColumn<QString>("meldung");
        QTest::newRow("abgeschnitten") << "abschneiden" << false << "Prüfsumme";
        QTest::newRow("ein Byte verändert") << "byte" << false << "Prüfsumme";
        QTest::newRow("ein Byte verändert, Prüfsumme fehlt") << "byte ohne" << false << ".sha256";
        QTest::newRow("abgeschnitten, ausdrücklich ohne Prüfsumme") << "abschneiden ohne" << true << "";
        QTest::newRow("keine Sicherung") << "text" << true << "";
        // This case drops a table inside the backup with SQL, which works on an SQLite file but
        // not on a server dump.
        if (!Testumgebung::aufServer())
            QTest::newRow("Tabelle fehlt (andere Programmversion)") << "version" << true << "Programmversion";
        QTest::newRow("Spalte fehlt (andere Programmversion)") << "spalte" << true << "Dokumententypen.AenderungsAnwender";
    }

    void beschaedigteSicherungWirdAbgelehnt()
    {
        QFETCH(QString, schaden);
        QFETCH(bool, ohnePruefsumme);
        QFETCH(QString, meldung);
        Testumgebung umgebung;
        // Eine Sicherung einer Version, der eine Spalte fehlt: auf dem Server aus einer solchen Datenbank.
        const QString spalteEntfernen = QStringLiteral("ALTER TABLE Dokumententypen DROP COLUMN AenderungsAnwender");
        // A finished dump cannot be altered with SQL, so on the server the column has to go before
        // the backup is taken.
        if (schaden == QLatin1String("spalte") && umgebung.aufServer())
            umgebung.sql(spalteEntfernen);
        const Datensicherung::Ergebnis sicherung = Datensicherung::sichern();
        QVERIFY2(sicherung.erfolgreich(), qPrintable(sicherung.fehler));
        const QString datei = sicherung.pfad;
        QByteArray daten = inhalt(datei);
        // Of 100000 bytes, cutting leaves 50000, while the byte case changes only the one at
        // 50007. XOR with a value other than zero always yields a different byte, so the damage is
        // real whatever stood there.
        if (schaden.startsWith(QLatin1String("abschneiden")))
            daten.truncate(daten.size() / 2);
        else if (schaden.startsWith(QLatin1String("byte")))
            daten[daten.size() / 2 + 7] = char(daten[daten.size() / 2 + 7] ^ 0x5a);
        else if (schaden == QLatin1String("text"))
            daten = "Das ist keine Sicherung.\n";
        if (schaden == QLatin1String("version") || (schaden == QLatin1String("spalte") && !umgebung.aufServer())) {
            // The change below would break the checksum. With the file gone and ohnePruefsumme
            // set, the refusal has to come from comparing the tables and columns.
            QFile::remove(datei + QStringLiteral(".sha256"));
            sqliteOeffnen(datei, QStringLiteral("tst_version"));
            QSqlQuery aendern(QSqlDatabase::database(QStringLiteral("tst_version"), false));
            QVERIFY(aendern.exec(schaden == QLatin1String("version") ? QStringLiteral("DROP TABLE Dokumententypen") : spalteEntfernen));
            verbindungSchliessen(QStringLiteral("tst_version"));
            // The backup should consist of its main file alone. remove() simply returns false if
            // there is no -wal.
            QFile::remove(datei + QStringLiteral("-wal"));
        } else {
            // For the missing column on the server this writes the same bytes back: the dump
            // itself is intact and only its contents do not fit.
            schreibenNach(datei, daten);
        }
        // Matches "byte ohne" and "abschneiden ohne"; the plain variants keep the checksum file,
        // so that it exposes the damage.
        if (schaden.endsWith(QLatin1String("ohne")) || schaden == QLatin1String("text"))
            QFile::remove(datei + QStringLiteral(".sha256"));

        // This row is not in the backup. If the refused restore had replaced the data after all,
        // it would be missing at the end.
        umgebung.sql(QStringLiteral("INSERT INTO Berufe (BerufID, Berufsbezeichnung) VALUES (77, 'nach der Sicherung')"));
        const QByteArray dateiVorher = inhalt(umgebung.datenbankdatei());
        // In WAL mode a committed row may so far stand only in the -wal file, so the main file
        // alone would not show every change. Both are read after the insert, just before the
        // attempt.
        const QByteArray walVorher = inhalt(umgebung.datenbankdatei() + QStringLiteral("-wal"));
        const int sicherungenVorher = sicherungen(Datensicherung::sicherungsordner()).size();

        std::optional<LeereServerdatenbank> leer;
        if (umgebung.aufServer())
            leer.emplace();
        Datensicherung::Wiederherstellung auftrag = wiederherstellungsauftrag(leer ? &*leer : nullptr);
        auftrag.ohnePruefsumme = ohnePruefsumme;
        const Datensicherung::Wiederherstellungsergebnis ergebnis = Datensicherung::wiederherstellen(datei, auftrag);
        QVERIFY(!ergebnis.erfolgreich());
        // The message has to name the file in the platform's notation, so that the user can tell
        // which backup was refused.
        QVERIFY2(ergebnis.fehler.contains(QDir::toNativeSeparators(datei)), qPrintable(ergebnis.fehler));
        QVERIFY2(ergebnis.fehler.contains(meldung), qPrintable(ergebnis.fehler));
        QVERIFY(ergebnis.sicherheitskopie.isEmpty());
        // Nichts angerührt: dieselben Bytes, keine Sicherheitskopie, die Sitzung arbeitet weiter.
        QCOMPARE(inhalt(umgebung.datenbankdatei()), dateiVorher);
        QCOMPARE(inhalt(umgebung.datenbankdatei() + QStringLiteral("-wal")), walVorher);
        // The file patterns include safety copies, so this count would also reveal one that the
        // result does not mention.
        QCOMPARE(sicherungen(Datensicherung::sicherungsordner()).size(), sicherungenVorher);
        QCOMPARE(umgebung.wert(QStringLiteral("SELECT Berufsbezeichnung FROM Berufe WHERE BerufID = 77")).toString(),
            QStringLiteral("nach der Sicherung"));
        if (leer) {
            // On the server the target must be as empty as before: a refused dump may not leave
            // even a single table in it.
            const QString v = QStringLiteral("tst_leer");
            QVERIFY(!serverOeffnen(leer->verbindung, v).istFehler());
            QCOMPARE(zahl(QSqlDatabase::database(v, false),
                         QStringLiteral("SELECT count(*) FROM information_schema.tables WHERE table_schema = 'public'")),
                0);
            // The next data row opens a connection under the same name and needs it free.
            verbindungSchliessen(v);
        }
    }

    void aufraeumenBehaeltDieLetzten()
    {
        Testumgebung umgebung;
        // With 022 an ordinary new file would get 0644 and be readable by everyone. The permission
        // check below therefore passes only if the backup narrows the rights itself.
        const mode_t umaskVorher = umask(022);
        // The umask applies to the whole process; the guard puts it back even if a check leaves
        // the test early.
        const auto umaskZurueck = qScopeGuard([&] { umask(umaskVorher); });
        const QString ordner = QDir(umgebung.programmordner()).filePath(QStringLiteral("Sicherungen/nachts"));
        QVERIFY(Einstellungen::schreiben(QStringLiteral("BackupPath"), ordner));
        QVERIFY(Einstellungen::schreiben(QStringLiteral("BackupAnzahl"), QStringLiteral("3")));
        QDir().mkpath(ordner);
        // Was nicht nach einer Sicherung dieses Programms heißt, bleibt liegen.
        const QStringList fremde { QStringLiteral("Daten.mdb"), QStringLiteral("Daten_vor_Wiederherstellung_2020-01-01_000000.mdb"),
            QStringLiteral("Notizen.txt") };
        // The name with the year 2020 is the hardest case: it starts like a backup and carries the
        // oldest timestamp, so a cleanup that went by the prefix would delete it first. The known
        // content shows later that none of the files was overwritten.
        for (const QString& name : fremde)
            schreibenNach(QDir(ordner).filePath(name), "fremd");

        QStringList geschrieben;
        for (int i = 0; i < 5; ++i) {
            const Datensicherung::Ergebnis ergebnis = Datensicherung::sichern();
            QVERIFY2(ergebnis.erfolgreich(), qPrintable(ergebnis.fehler));
            // Several runs may fall into the same second, the finest unit in the name. Each must
            // still get a path of its own and not replace an earlier backup.
            QVERIFY(!geschrieben.contains(ergebnis.pfad));
            QCOMPARE(QFileInfo(ergebnis.pfad).absolutePath(), QFileInfo(ordner).absoluteFilePath());
            // Everything but reading and writing by the owner must be off. Qt reports the owner
            // and the current user as separate bits, so both pairs are allowed.
            QCOMPARE(QFileInfo(ergebnis.pfad).permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ReadOwner | QFile::WriteOwner),
                QFile::Permissions());
            geschrieben.append(ergebnis.pfad);
        }
        QStringList erwartet;
        // Five were written and three are kept, so mid(2) skips the two oldest. With their
        // checksums and the three foreign files, nine names are expected; a checksum file left
        // over from a deleted backup would stand out.
        for (const QString& pfad : geschrieben.mid(2))
            erwartet << QFileInfo(pfad).fileName() << QFileInfo(pfad).fileName() + QStringLiteral(".sha256");
        erwartet += fremde;
        QStringList vorhanden = QDir(ordner).entryList(QDir::Files);
        // Both lists are sorted by the same rule, because the order from entryList() need not
        // match that of QStringList::sort().
        erwartet.sort();
        vorhanden.sort();
        QCOMPARE(vorhanden, erwartet);
        for (const QString& name : fremde)
            QCOMPARE(inhalt(QDir(ordner).filePath(name)), QByteArray("fremd"));

        // Das Protokoll im Programmordner: eine Zeile je Sicherung, mit dem Anwender.
        const QStringList protokoll = QString::fromUtf8(inhalt(Datensicherung::protokolldatei())).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Cleaning up does not shorten the log: five runs leave five lines although only three
        // backups still exist.
        QCOMPARE(protokoll.size(), 5);
        QVERIFY2(protokoll.last().startsWith(QStringLiteral("Letzte Sicherung erfolgte am: ")), qPrintable(protokoll.last()));
        QVERIFY(protokoll.last().endsWith(QStringLiteral(" durch den Anwender: Administrator")));

        // Ein relativer Sicherungsordner gilt vom Programmordner aus, nicht vom Arbeitsverzeichnis.
        QVERIFY(Einstellungen::schreiben(QStringLiteral("BackupPath"), QStringLiteral("Sicherungen/relativ")));
        QCOMPARE(Datensicherung::sicherungsordner(), QDir(umgebung.programmordner()).filePath(QStringLiteral("Sicherungen/relativ")));
    }

    void aufraeumenBehaeltDieNeueAuchNachZurueckgestellterUhr()
    {
        Testumgebung umgebung;
        // Eine Sicherung, deren Name nach der nächsten sortiert: geschrieben, bevor die Uhr zurückging.
        const Datensicherung::Ergebnis frueher = Datensicherung::sichern();
        QVERIFY2(frueher.erfolgreich(), qPrintable(frueher.fehler));
        const QString endung = umgebung.aufServer() ? QStringLiteral(".dump") : QStringLiteral(".mdb");
        const QString spaeter = QDir(QFileInfo(frueher.pfad).absolutePath())
                                    .filePath((umgebung.aufServer() ? QStringLiteral("DatenSQL") : QStringLiteral("Daten"))
                                        + QStringLiteral("_2099-10-25_023000") + endung);
        // The backup and its checksum file move together, as the pair would lie there if it had
        // been written under the later date.
        QVERIFY(QFile::rename(frueher.pfad, spaeter));
        QVERIFY(QFile::rename(frueher.pfad + QStringLiteral(".sha256"), spaeter + QStringLiteral(".sha256")));

        Datensicherung::Auftrag auftrag;
        // With room for one backup, a cleanup that sorted by name alone would keep the one from
        // 2099 and delete the one just written.
        auftrag.behalten = 1;
        const Datensicherung::Ergebnis neu = Datensicherung::sichern(auftrag);
        QVERIFY2(neu.erfolgreich(), qPrintable(neu.fehler));
        // The list names the backup alone; its checksum file is not listed separately.
        QCOMPARE(neu.entfernt, QStringList { spaeter });
        QCOMPARE(sicherungen(QFileInfo(neu.pfad).absolutePath()), QStringList { QFileInfo(neu.pfad).fileName() });
        const Datensicherung::Pruefung pruefung = Datensicherung::pruefen(neu.pfad);
        QVERIFY2(pruefung.gueltig(), qPrintable(pruefung.fehler));
    }

    void verschluesselteSicherungNurMitKennwort_data()
    {
        QTest::addColumn<QString>("kennwort");
        QTest::addColumn<QString>("meldung");
        QTest::newRow("ohne Kennwort") << QString() << "verschlüsselt";
        QTest::newRow("falsches Kennwort") << "Geheim!2" << "falsch";
        // Differs from the right password only in the case of the first letter, so passwords must
        // be compared exactly.
        QTest::newRow("Kennwort anders geschrieben") << "geheim!1" << "falsch";
        QTest::newRow("richtiges Kennwort") << "Geheim!1" << "";
    }

    void verschluesselteSicherungNurMitKennwort()
    {
        QFETCH(QString, kennwort);
        QFETCH(QString, meldung);
        Testumgebung umgebung;
        Datensicherung::Auftrag auftrag;
        // A folder given in the order takes the place of the configured one, and the password on
        // the next line turns the result into a .zip archive.
        auftrag.ordner = QDir(umgebung.programmordner()).filePath(QStringLiteral("Wechseldatentraeger"));
        auftrag.kennwort = QStringLiteral("Geheim!1");
        const Datensicherung::Ergebnis sicherung = Datensicherung::sichern(auftrag);
        QVERIFY2(sicherung.erfolgreich(), qPrintable(sicherung.fehler));
        QVERIFY(sicherung.pfad.endsWith(QStringLiteral(".zip")));
        // Nur das Archiv (und seine Prüfsumme) liegt dort, keine lesbare Kopie daneben.
        QCOMPARE(QDir(auftrag.ordner).entryList(QDir::Files | QDir::Hidden),
            (QStringList { QFileInfo(sicherung.pfad).fileName(), QFileInfo(sicherung.pfad).fileName() + QStringLiteral(".sha256") }));
        const QByteArray roh = inhalt(sicherung.pfad);
        // SQLite files begin with this text and pg_dump archives in custom format with PGDMP.
        // Neither may appear in the raw bytes, nor may the name of a user stored in the data.
        QVERIFY(!roh.contains("SQLite format 3"));
        QVERIFY(!roh.contains("PGDMP"));
        QVERIFY(!roh.contains("Administrator"));

        // Row 78 shows the outcome: gone after the restore with the right password, still there
        // after each refusal.
        umgebung.sql(QStringLiteral("INSERT INTO Berufe (BerufID, Berufsbezeichnung) VALUES (78, 'nach der Sicherung')"));
        // pruefen() and wiederherstellen() get the same password and must come to the same
        // verdict, so a check beforehand predicts what the restore will do.
        const Datensicherung::Pruefung pruefung = Datensicherung::pruefen(sicherung.pfad, kennwort);
        std::optional<LeereServerdatenbank> leer;
        if (umgebung.aufServer())
            leer.emplace();
        Datensicherung::Wiederherstellung zurueck = wiederherstellungsauftrag(leer ? &*leer : nullptr);
        zurueck.kennwort = kennwort;
        const Datensicherung::Wiederherstellungsergebnis ergebnis = Datensicherung::wiederherstellen(sicherung.pfad, zurueck);
        // Only a data row without an expected message takes the success path; the others must fail
        // with that message and leave the database as it was.
        if (meldung.isEmpty()) {
            QVERIFY2(pruefung.gueltig(), qPrintable(pruefung.fehler));
            QCOMPARE(pruefung.zeilen, sicherung.zeilen);
            QVERIFY2(ergebnis.erfolgreich(), qPrintable(ergebnis.fehler));
            QCOMPARE(umgebung.wert(QStringLiteral("SELECT count(*) FROM Berufe WHERE BerufID = 78")).toInt(), 0);
        } else {
            QVERIFY2(pruefung.fehler.contains(meldung), qPrintable(pruefung.fehler));
            QVERIFY2(ergebnis.fehler.contains(meldung), qPrintable(ergebnis.fehler));
            QVERIFY(ergebnis.fehler.contains(QDir::toNativeSeparators(sicherung.pfad)));
            QCOMPARE(umgebung.wert(QStringLiteral("SELECT count(*) FROM Berufe WHERE BerufID = 78")).toInt(), 1);
        }
        // Entschlüsselt wird nur vorübergehend: neben der Datenbank bleibt nichts liegen.
        QCOMPARE(QDir(QFileInfo(umgebung.datenbankdatei()).absolutePath()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList());
    }

    void unterUmaskNullNurFuerDenBesitzer()
    {
        Testumgebung umgebung;
        // Masks nothing: files could come out as 0666 and folders as 0777. Whatever is narrower
        // below was set by the backup itself.
        const mode_t umaskVorher = umask(0);
        const auto umaskZurueck = qScopeGuard([&] { umask(umaskVorher); });
        // An existing log would keep the rights it already has. Once deleted, it has to be created
        // anew under the open umask.
        QFile::remove(Datensicherung::protokolldatei());
        // Ein neuer Zielordner mehrere Ebenen tief, wie ein frischer Wechseldatenträger.
        const QString stick = QDir(umgebung.programmordner()).filePath(QStringLiteral("Stick"));
        Datensicherung::Auftrag auftrag;
        auftrag.ordner = QDir(stick).filePath(QStringLiteral("Verein/Sicherungen"));
        const Datensicherung::Ergebnis ergebnis = Datensicherung::sichern(auftrag);
        QVERIFY2(ergebnis.erfolgreich(), qPrintable(ergebnis.fehler));
        const QFile::Permissions fremd = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
            | QFile::WriteOther | QFile::ExeOther;
        // Each folder level created on the way is checked as well, not just the innermost one. The
        // path serves as the message, so a failure shows which entry is too open.
        for (const QString& pfad : { stick, QDir(stick).filePath(QStringLiteral("Verein")), auftrag.ordner, ergebnis.pfad,
                 ergebnis.pfad + QStringLiteral(".sha256"), Datensicherung::protokolldatei() })
            QVERIFY2((QFileInfo(pfad).permissions() & fremd) == QFile::Permissions(), qPrintable(pfad));
    }

    void sicherungAndererSeitengroesseWirdWiederhergestellt()
    {
        if (Testumgebung::aufServer())
            QSKIP("Seitengrößen gibt es nur in der Datei; der Server spielt in eine neue Datenbank ein.");
        Testumgebung umgebung;
        const Datensicherung::Ergebnis sicherung = Datensicherung::sichern();
        QVERIFY2(sicherung.erfolgreich(), qPrintable(sicherung.fehler));
        // Dieselben Daten aus einer Datenbank mit kleineren Seiten (etwa einer anders angelegten).
        QFile::remove(sicherung.pfad + QStringLiteral(".sha256"));
        {
            // The inner block destroys the handle and the query before removeDatabase(); Qt
            // requires that no object still uses a connection when it is removed.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("tst_seiten"));
            db.setDatabaseName(sicherung.pfad);
            QVERIFY(db.open());
            QSqlQuery q(db);
            // The order matters. SQLite does not change the page size in WAL mode, so that mode is
            // left first; the new size takes effect only when VACUUM rebuilds the file.
            for (const char* sql : { "PRAGMA journal_mode = DELETE", "PRAGMA page_size = 1024", "VACUUM" })
                QVERIFY2(q.exec(QString::fromLatin1(sql)), qPrintable(abfrageFehler(q).text));
            // Confirms that the rebuild took place. Otherwise the restore would run between equal
            // page sizes and the test would prove nothing.
            QVERIFY(q.exec(QStringLiteral("PRAGMA page_size")) && q.next());
            QCOMPARE(q.value(0).toInt(), 1024);
        }
        QSqlDatabase::removeDatabase(QStringLiteral("tst_seiten"));
        // Read after the rebuild, as the reference for the check that a restore leaves the backup
        // file itself unchanged.
        const QByteArray sicherungVorher = inhalt(sicherung.pfad);
        umgebung.sql(QStringLiteral("INSERT INTO Berufe (BerufID, Berufsbezeichnung) VALUES (79, 'nach der Sicherung')"));

        Datensicherung::Wiederherstellung auftrag;
        // The checksum file was deleted because the rebuilt file no longer matches it, so the
        // restore needs this permission.
        auftrag.ohnePruefsumme = true;
        const Datensicherung::Wiederherstellungsergebnis ergebnis = Datensicherung::wiederherstellen(sicherung.pfad, auftrag);
        QVERIFY2(ergebnis.erfolgreich(), qPrintable(ergebnis.fehler));
        QCOMPARE(ergebnis.zeilen, sicherung.zeilen);
        QCOMPARE(umgebung.wert(QStringLiteral("SELECT count(*) FROM Berufe WHERE BerufID = 79")).toInt(), 0);
        QCOMPARE(inhalt(sicherung.pfad), sicherungVorher);
        QCOMPARE(QDir(QFileInfo(umgebung.datenbankdatei()).absolutePath()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList());
    }

    void fehlendeOderBeschaedigteDatenbankWirdWiederhergestellt_data()
    {
        QTest::addColumn<bool>("fehlt");
        QTest::newRow("Datei fehlt") << true;
        QTest::newRow("Datei beschädigt") << false;
    }

    void fehlendeOderBeschaedigteDatenbankWirdWiederhergestellt()
    {
        QFETCH(bool, fehlt);
        if (Testumgebung::aufServer())
            QSKIP("Auf dem Server geht eine Sicherung immer in eine neue, leere Datenbank.");
        Testumgebung umgebung;
        const Datensicherung::Ergebnis sicherung = Datensicherung::sichern();
        QVERIFY2(sicherung.erfolgreich(), qPrintable(sicherung.fehler));
        umgebung.sql(
            QStringLiteral("INSERT INTO Berufe (BerufID, Berufsbezeichnung) VALUES (80, 'nach der Sicherung')"));
        // The session must not hold the file open while it is deleted or overwritten. The restore
        // then also starts without a working main connection, as it would after a failed start.
        verbindungSchliessen(Verbindung::Haupt);
        const QString pfad = umgebung.datenbankdatei();
        // The -shm file is merely SQLite's index to the -wal and is rebuilt when needed; one left
        // behind would describe a state that no longer exists.
        QFile::remove(pfad + QStringLiteral("-shm"));
        QByteArray beschaedigt;
        if (fehlt) {
            QVERIFY(QFile::remove(pfad));
            // With the database gone, its -wal must go too, or changes belonging to the lost file
            // would lie beside the restored one.
            QFile::remove(pfad + QStringLiteral("-wal"));
        } else {
            // Seiten mitten in der Datei überschrieben, wie nach einem Plattenfehler.
            beschaedigt = inhalt(pfad);
            // Overwrites the bytes from 4096 to 24575, five blocks of 4096. The first block with
            // the SQLite header stays, so the file still looks like a database at first glance. A
            // shorter file ends the loop early.
            for (qsizetype i = 4096; i < 6 * 4096 && i < beschaedigt.size(); ++i)
                beschaedigt[i] = char(0xa5);
            schreibenNach(pfad, beschaedigt);
        }

        const Datensicherung::Wiederherstellungsergebnis ergebnis = Datensicherung::wiederherstellen(sicherung.pfad);
        QVERIFY2(ergebnis.erfolgreich(), qPrintable(ergebnis.fehler));
        QCOMPARE(ergebnis.zeilen, sicherung.zeilen);
        // Die beschädigte Datei bleibt, wie sie gefunden wurde.
        QCOMPARE(ergebnis.sicherheitskopie.isEmpty(), fehlt);
        if (!fehlt)
            QCOMPARE(inhalt(ergebnis.sicherheitskopie), beschaedigt);
        // pruefen() accepts the live database file as well. It runs before the session opens the
        // file again and may change it.
        const Datensicherung::Pruefung nachher = Datensicherung::pruefen(pfad);
        QVERIFY2(nachher.gueltig(), qPrintable(nachher.fehler));
        QCOMPARE(nachher.zeilen, sicherung.zeilen);
        // The main connection was closed before the damage was done and has to be open again for
        // the queries that follow.
        QVERIFY(!datenbankOeffnen(pfad, Verbindung::Haupt).istFehler());
        QCOMPARE(umgebung.wert(QStringLiteral("SELECT count(*) FROM Berufe WHERE BerufID = 80")).toInt(), 0);
        QCOMPARE(
            umgebung.wert(QStringLiteral("SELECT count(*) FROM Anwender WHERE Anwender = 'Administrator'")).toInt(), 1);
        QCOMPARE(QFileInfo(pfad).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther),
            QFile::Permissions());
        QCOMPARE(QDir(QFileInfo(pfad).absolutePath()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList());
    }

    void sicherungLegtNieDurchEinenVerweisAb()
    {
        Testumgebung umgebung;
        const QString ordner = Datensicherung::sicherungsordner();
        // The links are placed before the first backup runs, so the folder has to be created here.
        QVERIFY(QDir().mkpath(ordner));
        QTemporaryDir draussen;
        // Verweise ins Leere unter jedem Namen, den eine Sicherung in der nächsten halben Minute
        // trüge (Datei und Prüfsumme): Ihr Ziel läge außerhalb des Sicherungsordners.
        const QString vorsilbe = umgebung.aufServer() ? QStringLiteral("DatenSQL_") : QStringLiteral("Daten_");
        const QString endung = umgebung.aufServer() ? QStringLiteral(".dump") : QStringLiteral(".mdb");
        // Taken once for the whole loop, so the names cover successive seconds without a gap even
        // if creating the links takes a while.
        const QDateTime jetzt = QDateTime::currentDateTime();
        // From -1 to 30 there are 32 seconds with two names each, which makes 64 links.
        for (int sekunde = -1; sekunde <= 30; ++sekunde) {
            const QString name
                = vorsilbe + jetzt.addSecs(sekunde).toString(QStringLiteral("yyyy-MM-dd_HHmmss")) + endung;
            // The link target comes first, then the link. As the target does not exist,
            // QFile::exists() reports false for the link, yet simply creating a file under that
            // name would write into draussen.
            for (const QString& n : { name, name + QStringLiteral(".sha256") })
                QVERIFY(QFile::link(draussen.filePath(n), QDir(ordner).filePath(n)));
        }

        const Datensicherung::Ergebnis ergebnis = Datensicherung::sichern();
        QVERIFY2(ergebnis.erfolgreich(), qPrintable(ergebnis.fehler));
        QVERIFY(!QFileInfo(ergebnis.pfad).isSymLink());
        QVERIFY(!QFileInfo(ergebnis.pfad + QStringLiteral(".sha256")).isSymLink());
        QCOMPARE(QFileInfo(ergebnis.pfad).absolutePath(), QFileInfo(ordner).absoluteFilePath());
        // An empty folder shows that nothing was written through a link, not even a hidden file.
        QCOMPARE(QDir(draussen.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
        const Datensicherung::Pruefung pruefung = Datensicherung::pruefen(ergebnis.pfad);
        QVERIFY2(pruefung.gueltig(), qPrintable(pruefung.fehler));
        QVERIFY(pruefung.pruefsumme);
    }

    void abgebrochenerLaufHinterlaesstKeineKopie_data()
    {
        QTest::addColumn<QString>("was");
        QTest::newRow("Sicherung") << "sichern";
        if (!Testumgebung::aufServer())
            QTest::newRow("Wiederherstellung einer verschlüsselten Sicherung") << "wiederherstellen";
        else
            QTest::newRow("Einspielen in die leere Datenbank") << "wiederherstellen";
    }

    void abgebrochenerLaufHinterlaesstKeineKopie()
    {
        QFETCH(QString, was);
        Testumgebung umgebung;
        const QString ordner = Datensicherung::sicherungsordner();
        const QDir datenbankordner = QFileInfo(umgebung.datenbankdatei()).absoluteDir();
        QString archiv;
        std::optional<LeereServerdatenbank> leer;
        if (was == QLatin1String("wiederherstellen")) {
            Datensicherung::Auftrag auftrag;
            // On the server the archive stays unencrypted and an empty target is set up. In file
            // mode the password matters, because then the restore has to decrypt the data first
            // and can leave a readable copy behind when it dies.
            if (umgebung.aufServer())
                leer.emplace();
            else
                auftrag.kennwort = Testumgebung::AdminKennwort;
            const Datensicherung::Ergebnis sicherung = Datensicherung::sichern(auftrag);
            QVERIFY2(sicherung.erfolgreich(), qPrintable(sicherung.fehler));
            archiv = sicherung.pfad;
        }
        // Die Sicherheitskopie vor einer Wiederherstellung ist schon fertig, wenn der Lauf stirbt.
        const auto gueltige = [&] {
            // The negative lookahead drops names starting with Daten_vor_Wiederherstellung and
            // keeps the rest, so a finished safety copy does not count as a difference.
            return sicherungen(ordner).filter(QRegularExpression(QStringLiteral("^(?!Daten_vor_Wiederherstellung)")));
        };
        const QStringList vorher = gueltige();
        const auto hilfsordner
            = [](const QDir& in) { return in.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot); };

        QProcess lauf;
        lauf.setProcessChannelMode(QProcess::ForwardedChannels);
        if (leer) {
            // setProcessEnvironment() replaces the whole environment, so the child's starts as a
            // copy of the current one with the target added.
            QProcessEnvironment umgebungDesLaufs = QProcessEnvironment::systemEnvironment();
            umgebungDesLaufs.insert(QStringLiteral("TAV_TEST_ZIEL"), leer->verbindung);
            lauf.setProcessEnvironment(umgebungDesLaufs);
        }
        // For a backup run archiv is empty but is still passed: main() recognises this role by
        // exactly five arguments, the program name included.
        lauf.start(QCoreApplication::applicationFilePath(),
            { QStringLiteral("--abbrechen"), umgebung.programmordner(), was, archiv });
        QVERIFY(lauf.waitForFinished(120000));
        // Death by a signal counts as a crash. If the child had returned normally, there would
        // have been no interruption to test.
        QCOMPARE(lauf.exitStatus(), QProcess::CrashExit);
        if (leer) {
            // pg_restore endet mit dem Lauf. Erst wenn kein Werkzeug mit der Zieldatenbank mehr läuft
            // und ihre Sitzung fort ist, zeigt sich, ob es weiter einspielte.
            const auto werkzeugLaeuft = [&] {
                // Under /proc each running process has a folder named after its number; other
                // entries are left out by the pattern.
                for (const QString& pid :
                    QDir(QStringLiteral("/proc")).entryList({ QStringLiteral("[0-9]*") }, QDir::Dirs)) {
                    QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
                    // A process that ended since the listing can no longer be opened and is
                    // skipped. The database name contains this test's process id, so tools of
                    // other test runs do not match.
                    if (cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().contains(leer->name.toUtf8()))
                        return true;
                }
                return false;
            };
            // Waits 50 ms up to 1200 times, about a minute, and then checks once more, so that a
            // tool still running fails the test and does not hang it.
            for (int i = 0; i < 1200 && werkzeugLaeuft(); ++i)
                QThread::msleep(50);
            QVERIFY(!werkzeugLaeuft());
            // Asks over the administrative connection that leer opened. It is connected to
            // postgres and so does not count itself. A failed query gives -1, which is not 0 and
            // cannot pass for a finished session.
            const auto sitzungen = [&] {
                return zahl(QSqlDatabase::database(QStringLiteral("tst_verwaltung"), false),
                    QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname = '%1'").arg(leer->name));
            };
            // The server process may work on for a moment after its client has gone, hence this
            // second wait once the tool has ended.
            for (int i = 0; i < 1200 && sitzungen() != 0; ++i)
                QThread::msleep(50);
            QCOMPARE(sitzungen(), 0);
            const QString v = QStringLiteral("tst_leer");
            QVERIFY(!serverOeffnen(leer->verbindung, v).istFehler());
            // No table may remain: an interrupted import has to vanish as a whole, so that the
            // target still counts as empty for the next attempt.
            QCOMPARE(
                zahl(QSqlDatabase::database(v, false),
                    QStringLiteral("SELECT count(*) FROM information_schema.tables WHERE table_schema = 'public'")),
                0);
            verbindungSchliessen(v);
        }
        // Was der abgebrochene Lauf schrieb, gilt nicht als Sicherung.
        QCOMPARE(gueltige(), vorher);

        // Der nächste Lauf räumt die Reste des abgebrochenen weg: keine Kopie der Daten bleibt liegen.
        if (!archiv.isEmpty() && !leer) {
            // Checking an encrypted archive is enough to clear what the dead run left beside the
            // database; the archive itself must still be valid.
            const Datensicherung::Pruefung pruefung = Datensicherung::pruefen(archiv, Testumgebung::AdminKennwort);
            QVERIFY2(pruefung.gueltig(), qPrintable(pruefung.fehler));
            QCOMPARE(hilfsordner(datenbankordner), QStringList());
        }
        // Runs in each case: a new backup must succeed despite the remains and clear the helper
        // folders in the backup folder.
        const Datensicherung::Ergebnis danach = Datensicherung::sichern();
        QVERIFY2(danach.erfolgreich(), qPrintable(danach.fehler));
        QCOMPARE(hilfsordner(QDir(ordner)), QStringList());
        QCOMPARE(
            umgebung.wert(QStringLiteral("SELECT count(*) FROM Anwender WHERE Anwender = 'Administrator'")).toInt(), 1);
    }

    void wiederherstellungVerlangtPassendenBetrieb()
    {
        Testumgebung umgebung;
        const Datensicherung::Ergebnis sicherung = Datensicherung::sichern();
        QVERIFY2(sicherung.erfolgreich(), qPrintable(sicherung.fehler));
        if (umgebung.aufServer()) {
            // Eine Serversicherung geht nie über die laufende Datenbank, nur in eine leere.
            const Datensicherung::Wiederherstellungsergebnis ohneZiel = Datensicherung::wiederherstellen(sicherung.pfad);
            QVERIFY(ohneZiel.fehler.contains(QStringLiteral("leere")));
            Datensicherung::Wiederherstellung auftrag;
            // Builds the target from the link stored for the table Anwender, without its first
            // five characters. It thus points to the database in use, which has tables and must be
            // refused as not empty.
            auftrag.serverZiel = verknuepfungLesen(umgebung.datenbankdatei(), QStringLiteral("Anwender")).mid(5);
            const Datensicherung::Wiederherstellungsergebnis belegt = Datensicherung::wiederherstellen(sicherung.pfad, auftrag);
            QVERIFY2(belegt.fehler.contains(QStringLiteral("nicht leer")), qPrintable(belegt.fehler));
        } else {
            // Die Verknüpfungsdatei einer Serverdatenbank ist keine Sicherung der Daten.
            const QString verknuepfung = QDir(umgebung.programmordner()).filePath(QStringLiteral("DB/DatenSQL.mdb"));
            Datensicherung::Wiederherstellung auftrag;
            // Rules out a missing checksum as the reason for the refusal; the message has to say
            // that this is a link file.
            auftrag.ohnePruefsumme = true;
            const Datensicherung::Wiederherstellungsergebnis ergebnis = Datensicherung::wiederherstellen(verknuepfung, auftrag);
            QVERIFY2(ergebnis.fehler.contains(QStringLiteral("Verknüpfungsdatei")), qPrintable(ergebnis.fehler));
        }
        // Holds for both modes: after the refused attempts the data is still there and the session
        // can still read it.
        QCOMPARE(umgebung.wert(QStringLiteral("SELECT count(*) FROM Anwender WHERE Anwender = 'Administrator'")).toInt(), 1);
    }
};

int main(int argc, char* argv[])
{
    // Needed before any of the roles, since Qt loads its database drivers with the help of the
    // application object.
    QCoreApplication app(argc, argv);
    // The roles are recognised before qExec(), which would reject the unknown switches. Four
    // arguments are the program, the switch, the file and the number; with any other count the
    // call falls through to the test run.
    if (argc == 4 && qstrcmp(argv[1], "--schreiber") == 0)
        return tst_Datensicherung::schreiben(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt());
    if (argc == 5 && qstrcmp(argv[1], "--abbrechen") == 0)
        return tst_Datensicherung::abbrechen(
            QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), QString::fromLocal8Bit(argv[4]));
    tst_Datensicherung test;
    // The exit code is the number of failed tests, so 0 means that none failed.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_datensicherung.moc"
