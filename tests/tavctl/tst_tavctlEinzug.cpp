/*
 * Runs the tavctl executable as a child process and compares what it prints and returns with what
 * it leaves in the database and in the output folder. A typical test creates a fresh program
 * folder, fills it with sample members, starts a collection run and then reads the result through
 * a separate database connection and through the XML files on disk. The helpers at the top do the
 * starting, the reading and the parsing, and the slots below combine them. Within a test the order
 * matters: a successful run advances the due dates, so a second run on the same folder finds
 * nothing to collect. The measured duration of a full run is the one result shared between test
 * rows.
 */
#include "Datenbank.h"
#include "Testumgebung.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

/**
 * tavctl beispieldaten und tavctl einzug als Programme, wie ein Skript sie aufruft: Ausgabe und
 * Rückgabewerte, ein Lauf, der mittendrin abgebrochen wird, und zwei Läufe zur selben Zeit.
 *
 * Das Programm tavctl baut CMake vor diesem Test; sein Pfad kommt als TAVCTL_PROGRAMM.
 */
class tst_tavctlEinzug : public QObject {
    Q_OBJECT

    struct Lauf {
        // Stays -1 when the program could not be started, ran into the timeout or crashed, so it
        // cannot be mistaken for one of the exit codes 0 to 3 that the tests expect.
        int status = -1;
        QString ausgabe;
        QString fehler;
    };

    /// Ein Programmordner mit frischer Datenbank, deren Verbindung der Test wieder schließt,
    /// damit nur tavctl sie offen hat.
    struct Programmordner {
        // Fully constructed before the constructor body runs, so the main connection already
        // exists when it is closed there.
        Testumgebung umgebung;
        Programmordner() { verbindungSchliessen(Verbindung::Haupt); }
        QString pfad() const { return umgebung.programmordner(); }
        QString ausgabeordner() const { return QDir(pfad()).filePath(QStringLiteral("Datenaustausch")); }
    };

    /// Was ein Lauf in der Datenbank hinterlassen hat.
    struct Stand {
        // -1 means "could not be read". Since the tests compare with 0 or a positive count, an
        // unreadable database makes them fail instead of looking like an empty one.
        int koepfe = -1, positionen = -1, vorgerueckt = -1, bezahlt = -1, verschiedene = -1;
    };

    // Name of the connection used for checking. It is opened and closed again inside each helper,
    // so the test process holds no open connection while tavctl is working.
    static inline const QString Pruefung = QStringLiteral("tst_pruefung");
    // Number of members in the abort and concurrency tests. Their expected positions, advanced due
    // dates and transactions are all compared with this one value.
    static constexpr int Mitglieder = 3000;

    QString m_tavctl;
    // QtTest runs all rows on the same object, so the value measured by the first row that needs
    // it remains available to later rows. Negative means not measured yet.
    int m_laufdauer = -1; ///< Millisekunden eines ganzen Laufs über Mitglieder, einmal gemessen

    // Returns as soon as the start has been requested, so callers have to wait for the process
    // themselves. The process belongs to eltern and is destroyed with it, which also kills it if
    // it is still running.
    QProcess* starten(const QStringList& argumente, QObject* eltern) const
    {
        auto* prozess = new QProcess(eltern);
        QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
        // The child would otherwise inherit this variable from the shell that runs the tests.
        // Without it, the folder comes from the command line alone.
        umgebung.remove(QStringLiteral("TAV_PROGRAMMORDNER"));
        prozess->setProcessEnvironment(umgebung);
        prozess->start(m_tavctl, argumente);
        return prozess;
    }

    // Runs tavctl to its end and collects the result. The local parent object cleans up the
    // process on every way out, including the timeout.
    Lauf ausfuehren(const QStringList& argumente) const
    {
        QObject eltern;
        QProcess* prozess = starten(argumente, &eltern);
        // Also false if the program never started. Both cases return a default Lauf with status -1
        // and empty texts.
        if (!prozess->waitForFinished(120000))
            return {};
        return ergebnis(*prozess);
    }

    // Reading drains both channels, so call this once per process and after it has finished; a
    // second call would return empty texts.
    static Lauf ergebnis(QProcess& prozess)
    {
        // After a crash or a kill the exit code has no meaning, so it is replaced by -1.
        return { prozess.exitStatus() == QProcess::NormalExit ? prozess.exitCode() : -1,
            QString::fromUtf8(prozess.readAllStandardOutput()), QString::fromUtf8(prozess.readAllStandardError()) };
    }

    static QStringList einzug(const Programmordner& ordner, const QStringList& weitere = {})
    {
        // The arguments go to the process as a list without a shell, so a folder path with spaces
        // needs no quoting.
        return QStringList { QStringLiteral("einzug"), QStringLiteral("--programmordner"), ordner.pfad() } + weitere;
    }

    Lauf beispieldaten(const Programmordner& ordner, int anzahl) const
    {
        return ausfuehren({ QStringLiteral("beispieldaten"), QStringLiteral("--programmordner"), ordner.pfad(),
            QStringLiteral("--mitglieder"), QString::number(anzahl) });
    }

    // Picks the value out of a "Name: value" line: for "Anzahl" and the line "Anzahl: 40" it
    // returns "40". Without such a line the result is an empty string, which toInt() turns into 0;
    // the concurrency test relies on that. The name goes into the pattern unescaped, so it must
    // not contain regular expression characters.
    static QString zeile(const QString& ausgabe, const QString& name)
    {
        // With the multiline option ^ and $ match at each line; without it, only a value that
        // makes up the whole output would be found.
        const QRegularExpression muster(QStringLiteral("^%1: (.*)$").arg(name), QRegularExpression::MultilineOption);
        return muster.match(ausgabe).captured(1);
    }

    // Opens the checking connection, counts and closes it again. If the database cannot be opened,
    // all fields keep their -1.
    static Stand stand(const Programmordner& ordner)
    {
        Stand s;
        if (datenbankOeffnen(ordner.umgebung.datenbankdatei(), Pruefung).istFehler())
            return s;
        {
            // The handle and the queries must be gone before the connection is closed below,
            // because Qt does not remove a connection cleanly while objects still use it. The
            // inner block ends their lifetime in time. The false prevents an implicit reopening.
            QSqlDatabase db = QSqlDatabase::database(Pruefung, false);
            const auto zahl = [&db](const QString& sql) {
                QSqlQuery q(db);
                // A failed query and a query without a row both give -1, which differs from a real
                // count of 0.
                return q.exec(sql) && q.next() ? q.value(0).toInt() : -1;
            };
            const QDate heute = QDate::currentDate();
            // Last day of the current month. On 10 March 2026 it is 2026-03-31, so a member next
            // due on 2026-04-01 counts as advanced and one due on 2026-03-31 does not.
            const QString monatsende = QDate(heute.year(), heute.month(), heute.daysInMonth()).toString(Qt::ISODate);
            s.koepfe = zahl(QStringLiteral("SELECT count(*) FROM SepaKopf"));
            s.positionen = zahl(QStringLiteral("SELECT count(*) FROM SepaPositionen"));
            // Equal to the number of positions only if no member was collected twice.
            s.verschiedene = zahl(QStringLiteral("SELECT count(DISTINCT MitgliederID) FROM SepaPositionen"));
            s.vorgerueckt = zahl(QStringLiteral("SELECT count(*) FROM MitgliederZahlungslauf WHERE "
                                                "NaechsteFaelligkeit > '%1'")
                    .arg(monatsende));
            s.bezahlt = zahl(QStringLiteral("SELECT count(*) FROM Mitgliederstamm WHERE LetzteZahlung IS NOT NULL"));
        }
        verbindungSchliessen(Pruefung);
        return s;
    }

    /// Eine Anweisung in der Datenbank des Ordners, an tavctl vorbei.
    static bool sql(const Programmordner& ordner, const QString& anweisung)
    {
        if (datenbankOeffnen(ordner.umgebung.datenbankdatei(), Pruefung).istFehler())
            return false;
        // Declared outside the inner block so that the result outlives the query, which has to be
        // destroyed before the connection is closed.
        bool ok = false;
        {
            QSqlQuery q(QSqlDatabase::database(Pruefung, false));
            ok = q.exec(anweisung);
        }
        verbindungSchliessen(Pruefung);
        return ok;
    }

    static int transaktionenInDatei(const QString& pfad)
    {
        QFile f(pfad);
        if (!f.open(QIODevice::ReadOnly))
            return -1;
        // Counts the opening tag only; the closing tag has a slash after the bracket and does not
        // match, so each payment counts once.
        return int(f.readAll().count("<EndToEndId>"));
    }

    /// Die Lastschriftdateien im Ordner, nach Namen: die eines echten Laufs oder (@p test) die eines Testlaufs.
    static QStringList lastschriftdateien(const QString& ordner, bool test = false)
    {
        QStringList pfade;
        // Sorted by name, so two lists can be compared element by element. Names with an
        // underscore are left out, because that is how a file set aside for another run is marked
        // (see the _77.XML case below). The comparison with test then selects either the names
        // ending in -TEST.XML or the rest.
        for (const QFileInfo& f : QDir(ordner).entryInfoList({ QStringLiteral("SEPA-LST*.XML") }, QDir::Files, QDir::Name))
            if (!f.fileName().contains(u'_') && f.fileName().endsWith(QLatin1String("-TEST.XML")) == test)
                pfade.append(f.filePath());
        return pfade;
    }

    /// Die Zahlungen aller Dateien zusammen; -1 ohne Datei.
    static int transaktionenInDateien(const QStringList& pfade)
    {
        // Starting at -1 for an empty list keeps "no file at all" apart from "files without
        // payments".
        int anzahl = pfade.isEmpty() ? -1 : 0;
        for (const QString& pfad : pfade)
            anzahl += std::max(0, transaktionenInDatei(pfad));
        return anzahl;
    }

    /// Die Pfade der Zeilen "Datei: <Pfad> (<Typ>…)" einer Ausgabe.
    static QStringList ausgegebeneDateien(const QString& ausgabe)
    {
        QStringList pfade;
        // The path is matched lazily and the bracket part is optional, so "Datei: /tmp/a.XML
        // (FRST)" and "Datei: /tmp/a.XML" both give "/tmp/a.XML". A bracket inside the path stays,
        // since the group has to end at the end of the line.
        const QRegularExpression muster(
            QStringLiteral("^Datei: (.*?)( \\([^)]*\\))?$"), QRegularExpression::MultilineOption);
        for (auto it = muster.globalMatch(ausgabe); it.hasNext();)
            pfade.append(it.next().captured(1));
        return pfade;
    }

    /// Die Dateien, die der Kopf des Laufs verzeichnet, je Zeile eine.
    static QStringList verzeichneteDateien(const Programmordner& ordner)
    {
        QStringList pfade;
        if (datenbankOeffnen(ordner.umgebung.datenbankdatei(), Pruefung).istFehler())
            return pfade;
        {
            QSqlQuery q(QSqlDatabase::database(Pruefung, false));
            // One row per stored run, in run order. The column holds the paths separated by line
            // breaks, and empty parts are dropped, so a run without files adds nothing.
            if (q.exec(QStringLiteral("SELECT Dateien FROM SepaKopf ORDER BY SepaIndex")))
                while (q.next())
                    pfade += q.value(0).toString().split(u'\n', Qt::SkipEmptyParts);
        }
        verbindungSchliessen(Pruefung);
        return pfade;
    }

private slots:
    // QtTest calls this before all other slots; if it fails, the remaining tests do not run, so a
    // missing program shows up as one clear message.
    void initTestCase()
    {
        m_tavctl = QStringLiteral(TAVCTL_PROGRAMM);
        QVERIFY2(QFileInfo(m_tavctl).isExecutable(), "tavctl ist nicht gebaut (Ziel tavctl)");
    }

    // Goes through the normal sequence on a single folder: fill, refuse to fill again, test run,
    // real run, run with nothing left. Each step depends on the state the previous one left
    // behind.
    void beispieldatenUndEinzugMitVorgaben()
    {
        Programmordner ordner;
        Lauf lauf = beispieldaten(ordner, 40);
        QVERIFY2(lauf.status == 0, qPrintable(lauf.fehler));
        QVERIFY2(lauf.ausgabe.contains(QStringLiteral("40 Mitglieder")), qPrintable(lauf.ausgabe));
        QVERIFY(lauf.fehler.contains(QStringLiteral("Beispieldaten: 40 von 40")));

        // Eine Datenbank mit Mitgliedern bleibt unberührt.
        lauf = beispieldaten(ordner, 5);
        QCOMPARE(lauf.status, 1);
        QVERIFY2(lauf.fehler.contains(QStringLiteral("schon 40 Mitglieder")), qPrintable(lauf.fehler));
        QCOMPARE(lauf.ausgabe, QString());

        // The test run takes run number 1 although it stores no head record. That is why the real
        // run after it is expected to have number 2.
        lauf = ausfuehren(einzug(ordner, { QStringLiteral("--test") }));
        QVERIFY2(lauf.status == 0, qPrintable(lauf.fehler));
        QCOMPARE(zeile(lauf.ausgabe, QStringLiteral("Laufnummer")), QStringLiteral("1"));
        QCOMPARE(zeile(lauf.ausgabe, QStringLiteral("Anzahl")), QStringLiteral("40"));
        QVERIFY(lauf.ausgabe.contains(QStringLiteral("Testlauf")));
        // Der Testlauf schreibt Dateien, die ihr Name als Test zeigt, und keine, die wie ein echter Lauf heißt.
        const QStringList testdateien = lastschriftdateien(ordner.ausgabeordner(), true);
        QCOMPARE(transaktionenInDateien(testdateien), 40);
        for (const QString& pfad : ausgegebeneDateien(lauf.ausgabe))
            QVERIFY2(testdateien.contains(QDir::fromNativeSeparators(pfad)), qPrintable(lauf.ausgabe));
        // Without the test argument the helper returns names that look like a real run, so this
        // list has to be empty here.
        QVERIFY(lastschriftdateien(ordner.ausgabeordner()).isEmpty());
        QCOMPARE(stand(ordner).koepfe, 0);

        lauf = ausfuehren(einzug(ordner));
        QVERIFY2(lauf.status == 0, qPrintable(lauf.fehler));
        QCOMPARE(zeile(lauf.ausgabe, QStringLiteral("Laufnummer")), QStringLiteral("2"));
        QCOMPARE(zeile(lauf.ausgabe, QStringLiteral("Anzahl")), QStringLiteral("40"));
        // Neue Mitglieder als Erstlastschrift, die übrigen als Folgelastschrift: je Typ eine Datei.
        const QStringList dateien = lastschriftdateien(ordner.ausgabeordner());
        // The loop below checks only that each printed path exists in the folder. The equal size
        // covers the other direction, a file that was written but not printed.
        QCOMPARE(ausgegebeneDateien(lauf.ausgabe).size(), dateien.size());
        for (const QString& pfad : ausgegebeneDateien(lauf.ausgabe))
            QVERIFY2(dateien.contains(QDir::fromNativeSeparators(pfad)), qPrintable(lauf.ausgabe));
        QCOMPARE(transaktionenInDateien(dateien), 40);
        // Compares order and spelling too: the paths stored in the database must be in name order
        // and written as Qt returns them from the folder.
        QCOMPARE(verzeichneteDateien(ordner), dateien);
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d+\\.\\d\\d EUR$"))
                     .match(zeile(lauf.ausgabe, QStringLiteral("Summe")))
                     .hasMatch(),
            qPrintable(lauf.ausgabe));
        QVERIFY(lauf.fehler.contains(QStringLiteral("Einzug: 40 von 40")));
        const Stand s = stand(ordner);
        QCOMPARE(s.koepfe, 1);
        QCOMPARE(s.positionen, 40);
        // All due dates now lie after the end of this month, which is what leads to exit code 3 in
        // the next run.
        QCOMPARE(s.vorgerueckt, 40);

        // Alles eingezogen: nichts mehr fällig.
        lauf = ausfuehren(einzug(ordner));
        QCOMPARE(lauf.status, 3);
        QVERIFY2(lauf.fehler.contains(QStringLiteral("keine Datensätze")), qPrintable(lauf.fehler));
        QCOMPARE(lauf.ausgabe, QString());
    }

    // Has the files of a stored run written again into other folders and checks that this leaves
    // the bookings alone. Later steps reuse the same run and vary date, format version and target
    // folder.
    void laufdateiNeuErstellen()
    {
        Programmordner ordner;
        QVERIFY(beispieldaten(ordner, 12).status == 0);
        Lauf lauf = ausfuehren(einzug(ordner));
        QVERIFY2(lauf.status == 0, qPrintable(lauf.fehler));
        const QString nummer = zeile(lauf.ausgabe, QStringLiteral("Laufnummer"));
        const auto inhalt = [](const QStringList& pfade) {
            // Joins the contents in list order. An unreadable file adds nothing, so it shows up as
            // missing entries in the comparison.
            QByteArray alles;
            for (const QString& pfad : pfade) {
                QFile f(pfad);
                alles += f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
            }
            return alles;
        };
        const QStringList originale = lastschriftdateien(ordner.ausgabeordner());
        QVERIFY(!originale.isEmpty());
        const QByteArray alt = inhalt(originale);
        // Taken before the files are created again, to show afterwards that no head or position
        // was added.
        const Stand vorher = stand(ordner);

        QTemporaryDir ziel;
        const QStringList aufruf { QStringLiteral("lauf-datei"), nummer, QStringLiteral("--programmordner"), ordner.pfad(),
            QStringLiteral("--ordner"), ziel.path() };
        lauf = ausfuehren(aufruf);
        QVERIFY2(lauf.status == 0, qPrintable(lauf.fehler));
        QCOMPARE(zeile(lauf.ausgabe, QStringLiteral("Anzahl")), QStringLiteral("12"));
        // Dieselben Dateien wie der Lauf, je Sequenztyp eine, mit denselben Namen.
        const QStringList neue = lastschriftdateien(ziel.path());
        // Checked before the loop, which uses the same index for both lists and would otherwise
        // read past the end of the shorter one.
        QCOMPARE(neue.size(), originale.size());
        for (qsizetype i = 0; i < neue.size(); ++i)
            QCOMPARE(QFileInfo(neue.at(i)).fileName(), QFileInfo(originale.at(i)).fileName());
        QCOMPARE(ausgegebeneDateien(lauf.ausgabe).size(), neue.size());
        QCOMPARE(transaktionenInDateien(neue), 12);
        const QByteArray text = inhalt(neue);
        // Matches either a payment reference or an amount, in document order. Only these are
        // compared, so other parts of the XML may differ between the run and the new file.
        const QRegularExpression ids(QStringLiteral("<EndToEndId>([^<]*)</EndToEndId>|<InstdAmt[^>]*>([^<]*)<"));
        const auto werte = [&ids](const QByteArray& xml) {
            QStringList w;
            for (auto it = ids.globalMatch(QString::fromUtf8(xml)); it.hasNext();)
                w.append(it.next().captured(0));
            return w;
        };
        QCOMPARE(werte(text), werte(alt));
        const Stand nachher = stand(ordner);
        QCOMPARE(nachher.koepfe, vorher.koepfe);
        QCOMPARE(nachher.positionen, vorher.positionen);

        // Der Termin gilt wie beim Lauf: an einem Samstag entsteht keine Datei, ein Geschäftstag steht in ihr.
        QDate samstag = QDate::currentDate().addDays(7);
        while (samstag.dayOfWeek() != 6)
            samstag = samstag.addDays(1);
        // Ein Mittwoch ist nie Karfreitag oder Ostermontag; die festen Feiertage werden übersprungen.
        QDate mittwoch = samstag.addDays(4);
        // A loop, because one step can land on the next holiday: if 25 December is a Wednesday,
        // seven days later is 1 January, and the search ends on 8 January.
        while ((mittwoch.month() == 1 && mittwoch.day() == 1) || (mittwoch.month() == 5 && mittwoch.day() == 1)
            || (mittwoch.month() == 12 && (mittwoch.day() == 25 || mittwoch.day() == 26)))
            mittwoch = mittwoch.addDays(7);
        QTemporaryDir terminordner;
        QStringList mitTermin = aufruf;
        // Replaces the target folder in a copy of the call. The fresh folder is needed because the
        // first one already holds files, and the check for "no file" would fail there.
        mitTermin[mitTermin.indexOf(ziel.path())] = terminordner.path();
        lauf = ausfuehren(mitTermin + QStringList { QStringLiteral("--termin"), samstag.toString(Qt::ISODate) });
        QCOMPARE(lauf.status, 1);
        QVERIFY2(lauf.fehler.contains(QStringLiteral("Bankgeschäftstag")), qPrintable(lauf.fehler));
        QVERIFY(lastschriftdateien(terminordner.path()).isEmpty());
        // Here the date is passed in German notation and above in ISO notation, so both are
        // covered. The output is expected in ISO notation either way.
        lauf = ausfuehren(mitTermin + QStringList { QStringLiteral("--termin"), mittwoch.toString(QStringLiteral("dd.MM.yyyy")) });
        QVERIFY2(lauf.status == 0, qPrintable(lauf.fehler));
        QCOMPARE(zeile(lauf.ausgabe, QStringLiteral("Termin")), mittwoch.toString(Qt::ISODate));
        for (const QString& pfad : lastschriftdateien(terminordner.path())) {
            QFile f(pfad);
            QVERIFY(f.open(QIODevice::ReadOnly));
            // The trailing bracket makes the date the complete content of the element, not just
            // its beginning.
            QVERIFY(f.readAll().contains("<ReqdColltnDt>" + mittwoch.toString(Qt::ISODate).toLatin1() + "<"));
        }

        // Eine ältere Version nur auf Wunsch; eine unbekannte schreibt nichts.
        lauf = ausfuehren(aufruf + QStringList { QStringLiteral("--pain"), QStringLiteral("pain.008.003.02") });
        QVERIFY2(lauf.status == 0, qPrintable(lauf.fehler));
        QCOMPARE(zeile(lauf.ausgabe, QStringLiteral("Version")), QStringLiteral("pain.008.003.02 (veraltet)"));
        // Clears the files of the previous calls, otherwise the folder could not be empty after
        // the failed call below.
        for (const QString& pfad : neue)
            QFile::remove(pfad);
        lauf = ausfuehren(aufruf + QStringList { QStringLiteral("--pain"), QStringLiteral("pain.999") });
        QCOMPARE(lauf.status, 1);
        QVERIFY(lastschriftdateien(ziel.path()).isEmpty());

        // Steht unter dem Namen die Datei eines anderen Laufs, bleibt sie erhalten, und die Ausgabe sagt, wo.
        QTemporaryDir belegt;
        // Takes the exact name that the next call will use, so that the two files collide.
        const QString fremd = QDir(belegt.path()).filePath(QFileInfo(originale.first()).fileName());
        {
            QFile f(fremd);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The message ID ends in 77, and this number returns in the new file name and in the
            // printed message. The run being recreated has a different number, so the file counts
            // as belonging to another run.
            f.write("<Document><MsgId>ID-270101-1200-77</MsgId></Document>");
        }
        QStringList inBelegt = aufruf;
        inBelegt[inBelegt.indexOf(ziel.path())] = belegt.path();
        lauf = ausfuehren(inBelegt);
        QVERIFY2(lauf.status == 0, qPrintable(lauf.fehler));
        // chopped(4) removes ".XML", so a name such as SEPA-LST1.XML becomes SEPA-LST1_77.XML.
        const QString gesichert = fremd.chopped(4) + QStringLiteral("_77.XML");
        QVERIFY(QFileInfo::exists(gesichert));
        QVERIFY2(lauf.ausgabe.contains(QStringLiteral("Die Datei des Laufs 77 bleibt erhalten als %1.")
                                           .arg(QDir::toNativeSeparators(gesichert))),
            qPrintable(lauf.ausgabe));

        // Three ways to fail: a run number that does not exist ends with 3, a number that cannot
        // be read and a missing target folder both end with 2.
        lauf = ausfuehren({ QStringLiteral("lauf-datei"), QStringLiteral("999"), QStringLiteral("--programmordner"),
            ordner.pfad(), QStringLiteral("--ordner"), ziel.path() });
        QCOMPARE(lauf.status, 3);
        QVERIFY(!lauf.fehler.isEmpty());
        lauf = ausfuehren({ QStringLiteral("lauf-datei"), QStringLiteral("x"), QStringLiteral("--programmordner"),
            ordner.pfad(), QStringLiteral("--ordner"), ziel.path() });
        QCOMPARE(lauf.status, 2);
        lauf = ausfuehren({ QStringLiteral("lauf-datei"), nummer, QStringLiteral("--programmordner"), ordner.pfad() });
        QCOMPARE(lauf.status, 2);
    }

    // Each row gives the options, the exit code and a text that must appear in either output. The
    // codes seen here are 0 for a completed run, 1 for a request that cannot be carried out, 2 for
    // a wrong call and 3 for nothing due.
    void einzugMitAuswahl_data()
    {
        QTest::addColumn<QStringList>("optionen");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        // The 30 sample members split into 10 first and 20 recurring debits. The next row gives
        // the type in lower case and without a sequence, so that spelling has to be accepted as
        // well.
        QTest::newRow("nur Erstlastschriften") << QStringList { "--typ", "FRST", "--sequenz", "FRST" } << 0
                                               << "Anzahl: 10";
        QTest::newRow("nur Folgelastschriften") << QStringList { "--typ", "rcur" } << 0 << "Anzahl: 20";
        QTest::newRow("Zeitraum ohne Fälligkeit") << QStringList { "--von", "01.01.2000", "--bis", "31.01.2000" } << 3
                                                  << "keine Datensätze";
        QTest::newRow("Intervall ohne Mitglieder") << QStringList { "--intervall", "4" } << 3 << "keine Datensätze";
        QTest::newRow("Konto gibt es nicht") << QStringList { "--konto", "99" } << 1 << "kein ungesperrtes Konto 99";
        QTest::newRow("Termin vergangen") << QStringList { "--termin", "01.01.2020" } << 1 << "zu früh";
        QTest::newRow("Ordner gibt es nicht") << QStringList { "--ordner", "/gibt/es/nicht" } << 1 << "Zielordner";
        QTest::newRow("falscher Typ") << QStringList { "--typ", "XYZ" } << 2 << "Aufruf: tavctl einzug";
        // Correctly formatted, but February has no 31st day, so the date must be checked against
        // the calendar and not just its shape.
        QTest::newRow("falsches Datum") << QStringList { "--von", "31.02.2026" } << 2 << "Datum";
        QTest::newRow("bis vor von") << QStringList { "--von", "2026-03-10", "--bis", "2026-03-01" } << 2 << "--bis";
        QTest::newRow("unbekannte pain-Version") << QStringList { "--pain", "pain.008.009.99" } << 2 << "pain";
        QTest::newRow("Mandant keine Zahl") << QStringList { "--mandant", "eins" } << 2 << "--mandant";
    }

    // Each row gets its own folder with 30 due members, so no row sees the advanced due dates of
    // another.
    void einzugMitAuswahl()
    {
        QFETCH(QStringList, optionen);
        QFETCH(int, status);
        QFETCH(QString, text);
        Programmordner ordner;
        QCOMPARE(beispieldaten(ordner, 30).status, 0);
        const Lauf lauf = ausfuehren(einzug(ordner, optionen));
        QVERIFY2(lauf.status == status, qPrintable(lauf.fehler + lauf.ausgabe));
        QVERIFY2((lauf.ausgabe + lauf.fehler).contains(text), qPrintable(lauf.fehler + lauf.ausgabe));
        const Stand s = stand(ordner);
        // A stored head is expected exactly when the run succeeded; any other exit code must leave
        // neither a head nor a debit file.
        QCOMPARE(s.koepfe, status == 0 ? 1 : 0);
        if (status != 0)
            QVERIFY(lastschriftdateien(ordner.ausgabeordner()).isEmpty());
    }

    /// Eine Zahl aus der Datenbank des Ordners, an tavctl vorbei; -1, wenn sie sich nicht lesen lässt.
    static qint64 zahlLesen(const Programmordner& ordner, const QString& abfrage)
    {
        if (datenbankOeffnen(ordner.umgebung.datenbankdatei(), Pruefung).istFehler())
            return -1;
        // Kept as the result if the query fails or returns no row, so the caller's check for a
        // positive number catches both. QtTest does not run this function as a test because it
        // takes arguments.
        qint64 zahl = -1;
        {
            QSqlQuery q(QSqlDatabase::database(Pruefung, false));
            if (q.exec(abfrage) && q.next())
                zahl = q.value(0).toLongLong();
        }
        verbindungSchliessen(Pruefung);
        return zahl;
    }

    /// Was der Lauf nicht einziehen kann, fehlt nicht still in der Anzahl: er nennt das Mitglied.
    void einzugNenntWasErNichtEinzieht_data()
    {
        QTest::addColumn<QString>("aenderung");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        // The IBAN is held in two tables, so both are emptied. The two statements are separated by
        // a semicolon and split again before execution; %1 becomes the same member number in each.
        QTest::newRow("ohne IBAN") << "UPDATE Mitgliederstamm SET IBAN = '' WHERE MitgliederID = %1;"
                                      "UPDATE MitgliederZahlungslauf SET IBAN = '' WHERE MitgliederID = %1"
                                   << 1 << "Mitglieder ohne IBAN: %1";
        QTest::newRow("Betrag 0") << "UPDATE MitgliederZahlungslauf SET Beitrag = 0 WHERE MitgliederID = %1" << 1
                                  << "Mitglieder ohne Betrag: %1";
        // Unlike the two rows above, this does not stop the run: the member is left out and named,
        // and the other 29 are collected.
        QTest::newRow("ausgetreten vor der Fälligkeit")
            << "UPDATE Mitgliederstamm SET Austrittsdatum = '2000-01-01' WHERE MitgliederID = %1" << 0
            << "Nicht eingezogen, weil erst nach dem Austritt fällig; gekündigt: Mitglieder %1.";
    }

    void einzugNenntWasErNichtEinzieht()
    {
        QFETCH(QString, aenderung);
        QFETCH(int, status);
        QFETCH(QString, text);
        Programmordner ordner;
        QCOMPARE(beispieldaten(ordner, 30).status, 0);
        // The default selection covers only members with this flag, so the changed member has to
        // be one of them; otherwise the run would skip it for a different reason. The smallest
        // number makes the choice repeatable.
        const qint64 nr
            = zahlLesen(ordner, QStringLiteral("SELECT min(MitgliederID) FROM Mitgliederstamm WHERE AbbuchungJN"));
        QVERIFY(nr > 0);
        // Executes the statements one at a time. A text without a semicolon gives a list with one
        // entry, so rows with a single statement work the same way.
        for (const QString& anweisung : aenderung.arg(nr).split(u';'))
            QVERIFY(sql(ordner, anweisung));
        const Lauf lauf = ausfuehren(einzug(ordner));
        QVERIFY2(lauf.status == status, qPrintable(lauf.fehler + lauf.ausgabe));
        QVERIFY2((lauf.ausgabe + lauf.fehler).contains(text.arg(nr)), qPrintable(lauf.fehler + lauf.ausgabe));
        const Stand s = stand(ordner);
        QCOMPARE(s.koepfe, status == 0 ? 1 : 0);
        // Either 30 minus the one member that was left out, or nothing at all: a run that fails
        // because of one member must not store the others.
        QCOMPARE(s.positionen, status == 0 ? 29 : 0);
        if (status == 0) {
            QCOMPARE(zeile(lauf.ausgabe, QStringLiteral("Anzahl")), QStringLiteral("29"));
            QCOMPARE(zahlLesen(ordner,
                         QStringLiteral("SELECT Verarbeitungsstatus FROM Mitgliederstamm WHERE MitgliederID = %1").arg(nr)),
                200);
        } else {
            // Looks at every file, not just the debit files, so leftovers under other names would
            // be noticed too.
            QVERIFY(QDir(ordner.ausgabeordner()).entryList(QDir::Files).isEmpty());
        }
    }

    /// Wie der Haken "Nur Abbuchungsaufträge anzeigen": vorgewählt, und abwählbar.
    void kennzeichenAbbuchung_data()
    {
        QTest::addColumn<QStringList>("optionen");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        // 10 of the 30 members lose the flag in the test below. The default therefore gives the
        // same 20 as the explicit option, and only --alle-mitglieder reaches all 30.
        QTest::newRow("Vorgabe") << QStringList() << 0 << "Anzahl: 20";
        QTest::newRow("nur Abbuchung") << QStringList { "--nur-abbuchung" } << 0 << "Anzahl: 20";
        QTest::newRow("alle Mitglieder") << QStringList { "--alle-mitglieder" } << 0 << "Anzahl: 30";
        QTest::newRow("beides") << QStringList { "--nur-abbuchung", "--alle-mitglieder" } << 2
                                << "schließen sich aus";
    }

    void kennzeichenAbbuchung()
    {
        QFETCH(QStringList, optionen);
        QFETCH(int, status);
        QFETCH(QString, text);
        Programmordner ordner;
        QCOMPARE(beispieldaten(ordner, 30).status, 0);
        QVERIFY(sql(ordner,
            QStringLiteral("UPDATE Mitgliederstamm SET AbbuchungJN = FALSE WHERE MitgliederID IN "
                           "(SELECT MitgliederID FROM Mitgliederstamm ORDER BY MitgliederID LIMIT 10)")));
        const Lauf lauf = ausfuehren(einzug(ordner, optionen));
        QVERIFY2(lauf.status == status, qPrintable(lauf.fehler + lauf.ausgabe));
        QVERIFY2((lauf.ausgabe + lauf.fehler).contains(text), qPrintable(lauf.fehler + lauf.ausgabe));
    }

    // All three rows must end with exit code 2 and the usage text; 0 is a valid number but not an
    // accepted count.
    void beispieldatenFalschAufgerufen_data()
    {
        QTest::addColumn<QStringList>("optionen");
        QTest::newRow("ohne Anzahl") << QStringList();
        QTest::newRow("Anzahl 0") << QStringList { "--mitglieder", "0" };
        QTest::newRow("keine Zahl") << QStringList { "--mitglieder", "viele" };
    }

    void beispieldatenFalschAufgerufen()
    {
        QFETCH(QStringList, optionen);
        Programmordner ordner;
        const Lauf lauf = ausfuehren(
            QStringList { QStringLiteral("beispieldaten"), QStringLiteral("--programmordner"), ordner.pfad() }
            + optionen);
        QCOMPARE(lauf.status, 2);
        QVERIFY2(lauf.fehler.contains(QStringLiteral("Aufruf: tavctl beispieldaten")), qPrintable(lauf.fehler));
    }

    /**
     * Ein abgebrochener Lauf hinterlässt den ganzen Lauf oder nichts, und nie eine Datei ohne
     * Lauf; nach dem nächsten Start hat ein gespeicherter Lauf seine Dateien, auch wenn der
     * Abbruch zwischen Commit und Umbenennen kam. Abgebrochen wird nach Fortschrittszeilen, nach
     * festen Zeiten und zu zufälligen Zeitpunkten über den ganzen Lauf, mehrmals in seiner
     * letzten Zehntelsekunde (dort liegen Commit und Umbenennen).
     */
    void abbruchHinterlaesstGanzOderGarNicht_data()
    {
        // Each row uses one of the four columns to set the moment of the abort. -1 marks the
        // others as unused, and a waiting time of 0 is a placeholder in rows that count lines or
        // calculate the time later.
        QTest::addColumn<int>("zeilen");
        QTest::addColumn<int>("wartezeit");
        QTest::addColumn<double>("anteil"); ///< Zeitpunkt als Anteil der Dauer eines ganzen Laufs
        QTest::addColumn<int>("vorEnde"); ///< Millisekunden vor dem Ende eines ganzen Laufs
        for (const int ms : { 0, 30, 80, 150, 300 })
            QTest::addRow("nach %d ms", ms) << -1 << ms << -1.0 << -1;
        for (const int n : { 1, 3, 6, 9, 10, 11 })
            QTest::addRow("nach %d Fortschrittszeilen", n) << n << 0 << -1.0 << -1;
        // Fester Startwert: ein Fehlschlag lässt sich mit denselben Zeitpunkten wiederholen.
        QRandomGenerator zufall(20270104);
        for (int i = 0; i < 22; ++i) {
            // Lies from 0 up to but not including 1, so the abort is aimed at a point before the
            // measured end.
            const double anteil = zufall.generateDouble();
            QTest::addRow("zufällig bei %.3f des Laufs", anteil) << -1 << 0 << anteil << -1;
        }
        for (int i = 0; i < 10; ++i) {
            const int ms = int(zufall.bounded(100));
            // The index is part of the name because the same number of milliseconds can be drawn
            // twice, and rows should have distinct names.
            QTest::addRow("zufällig %d ms vor dem Ende (%d)", ms, i) << -1 << 0 << -1.0 << ms;
        }
    }

    // Stops a run at the chosen moment, checks the database first, then lets lauf-pruefen finish
    // the files and finally starts another run. The order is essential: lauf-pruefen may change
    // the folder, so the state left by the abort has to be read before it.
    void abbruchHinterlaesstGanzOderGarNicht()
    {
        QFETCH(int, zeilen);
        QFETCH(int, wartezeit);
        QFETCH(double, anteil);
        QFETCH(int, vorEnde);
        if (anteil >= 0 || vorEnde >= 0) {
            // Wie lange ein ganzer Lauf hier dauert, einmal gemessen; danach die Zeitpunkte darin.
            if (m_laufdauer < 0) {
                Programmordner probe;
                QCOMPARE(beispieldaten(probe, Mitglieder).status, 0);
                QElapsedTimer uhr;
                uhr.start();
                QCOMPARE(ausfuehren(einzug(probe)).status, 0);
                // Includes starting the process, just like the waiting time later on. It is stored
                // only after a successful run, so a failed measurement is repeated by the next row
                // that needs it.
                m_laufdauer = int(uhr.elapsed());
            }
            // With a full run of 2000 ms, a share of 0.25 gives 500 ms and "40 ms before the end"
            // gives 1960 ms. The lower limit of 0 applies if the run is shorter than the requested
            // distance.
            wartezeit = anteil >= 0 ? int(anteil * m_laufdauer) : std::max(0, m_laufdauer - vorEnde);
        }
        Programmordner ordner;
        QCOMPARE(beispieldaten(ordner, Mitglieder).status, 0);
        QObject eltern;
        QProcess* prozess = starten(einzug(ordner), &eltern);
        QVERIFY(prozess->waitForStarted());
        if (zeilen > 0) {
            int gelesen = 0;
            QElapsedTimer uhr;
            uhr.start();
            // Besides the line count, the end of the process and a limit of 60 seconds finish the
            // loop, so it cannot hang if fewer lines arrive than expected.
            while (gelesen < zeilen && prozess->state() == QProcess::Running && uhr.elapsed() < 60000) {
                if (prozess->canReadLine() || prozess->waitForReadyRead(50)) {
                    prozess->setReadChannel(QProcess::StandardError);
                    while (prozess->canReadLine() && gelesen < zeilen)
                        if (prozess->readLine().startsWith("Einzug:"))
                            ++gelesen;
                }
            }
        } else {
            QTest::qWait(wartezeit);
        }
        // Auf einem schnellen Rechner kann der Lauf schon fertig sein; dann ist nichts abzubrechen.
        if (prozess->state() != QProcess::NotRunning) {
            // Ends the process at once, without giving it a chance to clean up. Waiting for the
            // end ensures that it no longer holds the database open when the state is read.
            prozess->kill();
            QVERIFY(prozess->waitForFinished());
        }

        const Stand s = stand(ordner);
        // An unreadable database gives -1 everywhere, which is neither "nothing" nor "complete",
        // so the check below fails in that case too.
        const bool nichts = s.koepfe == 0 && s.positionen == 0 && s.vorgerueckt == 0 && s.bezahlt == 0;
        // The distinct members are counted as well, because 3000 positions alone could also hold
        // one member twice and another not at all.
        const bool ganz = s.koepfe == 1 && s.positionen == Mitglieder && s.verschiedene == Mitglieder
            && s.vorgerueckt == Mitglieder && s.bezahlt == Mitglieder;
        QVERIFY2(nichts || ganz,
            qPrintable(QStringLiteral("Köpfe %1, Positionen %2, vorgerückt %3, bezahlt %4")
                           .arg(s.koepfe)
                           .arg(s.positionen)
                           .arg(s.vorgerueckt)
                           .arg(s.bezahlt)));
        // Only this direction is checked here. A stored run without files is still allowed at this
        // point, since the next start is supposed to supply them.
        if (!lastschriftdateien(ordner.ausgabeordner()).isEmpty()) {
            QVERIFY2(ganz, "SEPA-Datei ohne gespeicherten Lauf");
        }
        // Der nächste Start: ein gespeicherter Lauf hat danach alle seine Dateien, vollständig.
        const Lauf start = ausfuehren({ QStringLiteral("lauf-pruefen"), QStringLiteral("--programmordner"), ordner.pfad() });
        QVERIFY2(start.status == 0, qPrintable(start.fehler));
        if (ganz) {
            const QStringList verzeichnet = verzeichneteDateien(ordner);
            QVERIFY(!verzeichnet.isEmpty());
            // The folder must contain exactly the recorded files: none missing, and none besides
            // them that looks like a debit file.
            QCOMPARE(lastschriftdateien(ordner.ausgabeordner()), verzeichnet);
            QCOMPARE(transaktionenInDateien(verzeichnet), Mitglieder);
        } else {
            QVERIFY(lastschriftdateien(ordner.ausgabeordner()).isEmpty());
        }
        // Was der Abbruch liegen ließ, hindert den nächsten Lauf nicht.
        const Lauf danach = ausfuehren(einzug(ordner));
        // If the aborted run was stored completely, nothing is due any more and the code is 3. If
        // it left nothing, this run collects everything and returns 0. The totals afterwards are
        // the same in both cases.
        QVERIFY2(danach.status == (ganz ? 3 : 0), qPrintable(danach.fehler));
        const Stand ende = stand(ordner);
        QCOMPARE(ende.positionen, Mitglieder);
        QCOMPARE(ende.vorgerueckt, Mitglieder);
        QCOMPARE(transaktionenInDateien(lastschriftdateien(ordner.ausgabeordner())), Mitglieder);
    }

    // Starts two runs on the same folder and checks that together they collect each member exactly
    // once, however the work is divided between them.
    void zweiLaeufeZurSelbenZeitZiehenJedenBeitragEinmal()
    {
        Programmordner ordner;
        QCOMPARE(beispieldaten(ordner, Mitglieder).status, 0);
        QObject eltern;
        QProcess* erster = starten(einzug(ordner), &eltern);
        // Started before the first one is waited for; otherwise they would run one after the other
        // and not compete.
        QProcess* zweiter = starten(einzug(ordner), &eltern);
        QVERIFY(erster->waitForFinished(120000));
        QVERIFY(zweiter->waitForFinished(120000));
        const Lauf a = ergebnis(*erster);
        const Lauf b = ergebnis(*zweiter);
        // Jeder endet sauber: eingezogen oder nichts mehr fällig.
        for (const Lauf& l : { a, b })
            QVERIFY2(l.status == 0 || l.status == 3, qPrintable(l.fehler));
        // A run that found nothing due prints no count, and the empty text becomes 0. If one run
        // gets everything, the sum is 3000 + 0.
        const int anzahl = zeile(a.ausgabe, QStringLiteral("Anzahl")).toInt() + zeile(b.ausgabe, QStringLiteral("Anzahl")).toInt();
        QCOMPARE(anzahl, Mitglieder);
        const Stand s = stand(ordner);
        QCOMPARE(s.positionen, Mitglieder);
        QCOMPARE(s.verschiedene, Mitglieder);
        QCOMPARE(s.vorgerueckt, Mitglieder);
        // The two comparisons count as 0 or 1, so the expected number of heads is the number of
        // successful runs: a run that found nothing must not store an empty head.
        QCOMPARE(s.koepfe, (a.status == 0) + (b.status == 0));
    }
};

// Provides main() with a QCoreApplication, so the test needs no display. The generated moc file is
// included below because the class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_GUILESS_MAIN(tst_tavctlEinzug)
#include "tst_tavctlEinzug.moc"
