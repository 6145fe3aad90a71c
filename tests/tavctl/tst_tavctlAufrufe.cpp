/*
 * Runs the built tavctl program as a child process and checks its exit code, its two output
 * streams and what it leaves on disk. The data functions supply argument lists, eingesetzt puts a
 * fresh temporary folder into them, and starten runs the program and returns a Lauf for the
 * checks. Exit code 2 stands for a wrong call, 1 for a correct call that fails or is refused, and
 * 0 for success. The later tests prepare a file mode setting or a test database first, then
 * compare the state before and after the run. initTestCase has to set the program path before a
 * test starts tavctl.
 */
#include "Bankleitzahldateien.h"
#include "Dateimodus.h"
#include "DatenbankAnlage.h"
#include "Einstellungen.h"
#include "Gebietsschema.h"
#include "Sitzung.h"
#include "Testumgebung.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

/**
 * tavctl als Programm aufgerufen, wie ein Skript es tut: jeder Befehl lehnt einen falschen
 * Aufruf ab (Rückgabewert 2, Aufruf auf der Fehlerausgabe), bevor er etwas tut.
 *
 * Das Programm tavctl baut CMake vor diesem Test; sein Pfad kommt als TAVCTL_PROGRAMM.
 */
class tst_tavctlAufrufe : public QObject {
    Q_OBJECT

    struct Lauf {
        // Stays -1 when the program did not finish or crashed. The tests expect 0, 1 or 2, so such
        // a run cannot pass as a result.
        int status = -1;
        QString ausgabe;
        QString fehler;
    };

    // Set once in initTestCase and only read afterwards.
    QString m_tavctl;
    /// Die Einstellungen, die tavctl liest: eigene, damit die des Anwenders keinen Lauf ändern.
    QTemporaryDir m_konfiguration;
    /// Platzhalter in den Testfällen für einen frischen, leeren Ordner.
    static inline const QString Ordner = QStringLiteral("{ordner}");

    // Runs tavctl to its end and collects exit code and output. The environment is that of the
    // test run with three changes, so a result depends on the arguments and not on the shell that
    // started the tests.
    Lauf starten(const QStringList& argumente) const
    {
        QProcess prozess;
        QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
        // Mit Kennwort: ein Befehl, der den falschen Aufruf übersähe, legte die Datenbank wirklich an.
        umgebung.insert(QStringLiteral("TAV_ADMIN_PASSWORT"), Testumgebung::AdminKennwort);
        // A program folder inherited from the shell must not reach the child, or a call without
        // --programmordner could behave differently from machine to machine.
        umgebung.remove(QStringLiteral("TAV_PROGRAMMORDNER"));
        // On Linux, QSettings looks for the user's settings below this folder.
        // datenbankAnlegenMitGruppe writes its setting to the same place.
        umgebung.insert(QStringLiteral("XDG_CONFIG_HOME"), m_konfiguration.path());
        prozess.setProcessEnvironment(umgebung);
        prozess.start(m_tavctl, argumente);
        // After 60 seconds the run counts as failed: the empty Lauf has status -1, and the
        // destructor of QProcess ends the child if it is still running.
        if (!prozess.waitForFinished(60000))
            return {};
        // exitCode() means something only after a normal exit, so a crash is mapped to -1.
        return { prozess.exitStatus() == QProcess::NormalExit ? prozess.exitCode() : -1,
            QString::fromUtf8(prozess.readAllStandardOutput()), QString::fromUtf8(prozess.readAllStandardError()) };
    }

    // Takes the list by value, so the fetched test data keep their placeholder. The placeholder is
    // replaced inside longer arguments too: "--programmordner={ordner}" becomes
    // "--programmordner=" followed by the path.
    static QStringList eingesetzt(QStringList argumente, const QString& ordner)
    {
        for (QString& a : argumente)
            a.replace(Ordner, ordner);
        return argumente;
    }

    /// Die Befehle, wie "tavctl --help" sie aufzählt.
    QStringList befehle() const
    {
        // The names come from the program's own help, so a new command listed there is tested
        // without a change here.
        const Lauf hilfe = starten({ QStringLiteral("--help") });
        QStringList namen;
        // Matches a line with exactly two leading spaces, a name of lower-case letters and
        // hyphens, and a space after it. "  blz-import ..." yields "blz-import", while a line
        // indented further does not match because its third character is a space. MultilineOption
        // lets ^ match at the start of each line instead of only at the start of the text.
        const QRegularExpression zeile(QStringLiteral("^  ([a-z-]+) "), QRegularExpression::MultilineOption);
        for (auto it = zeile.globalMatch(hilfe.ausgabe); it.hasNext();)
            namen.append(it.next().captured(1));
        return namen;
    }

private slots:
    // Qt Test calls this once before the other test functions and skips them if it fails, so a
    // missing program gives one clear message instead of a failure in each row.
    void initTestCase()
    {
        m_tavctl = QStringLiteral(TAVCTL_PROGRAMM);
        QVERIFY2(QFileInfo(m_tavctl).isExecutable(), "tavctl ist nicht gebaut (Ziel tavctl)");
    }

    // Each row breaks one rule of a call: an unknown option, an option without a value, or too few
    // or too many arguments. The remaining arguments are kept plausible, so the rejection can be
    // traced to that one point.
    void falscherAufrufWirdAbgelehnt_data()
    {
        QTest::addColumn<QStringList>("argumente");
        QTest::addColumn<QString>("befehl");
        // The first argument doubles as the expected command name in the usage line, so a row
        // needs at least one argument; constFirst() must not be called on an empty list.
        const auto fall = [](const char* name, const QStringList& argumente) {
            QTest::newRow(name) << argumente << argumente.constFirst();
        };
        const QString po = QStringLiteral("--programmordner");
        fall("datenbank-anlegen: unbekannte Option",
            { QStringLiteral("datenbank-anlegen"), po, Ordner, QStringLiteral("--host"),
                QStringLiteral("db.verein.de") });
        fall("datenbank-anlegen: Option ohne Wert", { QStringLiteral("datenbank-anlegen"), po });
        // An empty string is passed on as an argument of its own, which makes this a different
        // case from the row above, where nothing follows the option.
        fall("datenbank-anlegen: leerer Wert", { QStringLiteral("datenbank-anlegen"), po, QString() });
        fall("datenbank-anlegen: überzähliges Argument",
            { QStringLiteral("datenbank-anlegen"), po, Ordner, QStringLiteral("X") });
        fall("datenbank-anlegen: kurze Option",
            { QStringLiteral("datenbank-anlegen"), po, Ordner, QStringLiteral("-f") });
        // The command takes three values, country, bank code and account number; here the account
        // number is left out, and in the next row a fourth value is added.
        fall("iban-berechnen: zu wenige",
            { QStringLiteral("iban-berechnen"), QStringLiteral("DE"), QStringLiteral("37040044"), po, Ordner });
        fall("iban-berechnen: zu viele",
            { QStringLiteral("iban-berechnen"), QStringLiteral("DE"), QStringLiteral("37040044"),
                QStringLiteral("532013000"), QStringLiteral("1"), po, Ordner });
        fall("iban-berechnen: unbekannte Option",
            { QStringLiteral("iban-berechnen"), QStringLiteral("DE"), QStringLiteral("37040044"),
                QStringLiteral("532013000"), QStringLiteral("--bic") });
        fall("iban-berechnen: Option ohne Wert",
            { QStringLiteral("iban-berechnen"), QStringLiteral("DE"), QStringLiteral("37040044"),
                QStringLiteral("532013000"), po });
        fall("iban-pruefen: ohne IBAN", { QStringLiteral("iban-pruefen") });
        fall("iban-pruefen: unbekannte Option",
            { QStringLiteral("iban-pruefen"), QStringLiteral("--streng"), QStringLiteral("DE89370400440532013000") });
        // The IBAN itself is valid, as the rows of richtigerAufrufLaeuft show, so only the option
        // can be the reason for the rejection.
        fall("iban-pruefen: braucht keinen Programmordner",
            { QStringLiteral("iban-pruefen"), po, Ordner, QStringLiteral("DE89370400440532013000") });
        fall("blz-import: ohne Datei", { QStringLiteral("blz-import"), po, Ordner });
        fall("blz-import: zwei Dateien",
            { QStringLiteral("blz-import"), QStringLiteral("a.csv"), QStringLiteral("b.csv"), po, Ordner });
        fall("blz-import: unbekannte Option",
            { QStringLiteral("blz-import"), QStringLiteral("a.csv"), QStringLiteral("--probelauf") });
        fall("blz-import: Option ohne Wert", { QStringLiteral("blz-import"), QStringLiteral("a.csv"), po });
        fall("sicherung: überzähliges Argument", { QStringLiteral("sicherung"), po, Ordner, QStringLiteral("X") });
        fall("sicherung: --ziel ohne Wert", { QStringLiteral("sicherung"), po, Ordner, QStringLiteral("--ziel") });
        fall("wiederherstellen: ohne Datei", { QStringLiteral("wiederherstellen"), po, Ordner });
        fall("wiederherstellen: zwei Dateien",
            { QStringLiteral("wiederherstellen"), QStringLiteral("a.mdb"), QStringLiteral("b.mdb"), po, Ordner });
    }

    // Checks the whole contract of a rejected call: exit code 2, the usage of this very command on
    // the error output, nothing on the standard output, and an untouched folder.
    void falscherAufrufWirdAbgelehnt()
    {
        QFETCH(QStringList, argumente);
        QFETCH(QString, befehl);
        QTemporaryDir ordner;
        const Lauf lauf = starten(eingesetzt(argumente, ordner.path()));
        QCOMPARE(lauf.status, 2);
        // The command name is part of the search text, so the general usage line "Aufruf: tavctl
        // BEFEHL" would not be enough.
        QVERIFY2(lauf.fehler.contains(QStringLiteral("Aufruf: tavctl ") + befehl), qPrintable(lauf.fehler));
        QCOMPARE(lauf.ausgabe, QString());
        // Nichts angelegt: kein DB-Ordner im angegebenen Programmordner.
        QVERIFY(QDir(ordner.path()).isEmpty());
    }

    // Complements the fixed rows above: whatever command the help lists has to reject an option
    // that does not exist.
    void jederBefehlLehntUnbekannteOptionenAb()
    {
        const QStringList namen = befehle();
        // Without this lower bound, a changed help layout could yield an empty list, and the loop
        // below would pass without having checked anything.
        QVERIFY2(namen.size() >= 4, qPrintable(namen.join(',')));
        for (const QString& name : namen) {
            const Lauf lauf = starten({ name, QStringLiteral("--gibt-es-nicht") });
            QVERIFY2(lauf.status == 2, qPrintable(name));
            QVERIFY2(lauf.fehler.contains(QStringLiteral("Aufruf: tavctl ") + name), qPrintable(name));
        }
    }

    // Three ways of not naming a valid command: no argument, an unknown word, and an option in the
    // place of the command.
    void ohneOderMitUnbekanntemBefehl_data()
    {
        QTest::addColumn<QStringList>("argumente");
        QTest::newRow("ohne") << QStringList();
        QTest::newRow("unbekannt") << QStringList { QStringLiteral("mitglieder-loeschen") };
        QTest::newRow("Option statt Befehl")
            << QStringList { QStringLiteral("--programmordner"), QStringLiteral("/tmp") };
    }

    void ohneOderMitUnbekanntemBefehl()
    {
        QFETCH(QStringList, argumente);
        const Lauf lauf = starten(argumente);
        QCOMPARE(lauf.status, 2);
        // With no known command there is no specific usage to show, so the general line with the
        // placeholder BEFEHL is expected.
        QVERIFY2(lauf.fehler.contains(QStringLiteral("Aufruf: tavctl BEFEHL")), qPrintable(lauf.fehler));
    }

    // The column ausgabe holds a part of the expected standard output, not the whole of it. An
    // empty text is contained in every output, so such a row checks the exit code only.
    void richtigerAufrufLaeuft_data()
    {
        QTest::addColumn<QStringList>("argumente");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("ausgabe");
        const QString po = QStringLiteral("--programmordner");
        QTest::newRow("datenbank-anlegen")
            << QStringList { QStringLiteral("datenbank-anlegen"), po, Ordner } << 0 << "Datenbank angelegt";
        // Option and value form a single argument here, joined by "="; both spellings must lead to
        // the same result.
        QTest::newRow("datenbank-anlegen mit =")
            << QStringList { QStringLiteral("datenbank-anlegen"), po + '=' + Ordner } << 0 << "Datenbank angelegt";
        // The IBAN arrives as six separate arguments, as when it is typed in printed groups, and
        // has to come out joined to 22 characters.
        QTest::newRow("iban-pruefen in Gruppen")
            << QStringList { QStringLiteral("iban-pruefen"), QStringLiteral("DE89"), QStringLiteral("3704"),
                   QStringLiteral("0044"), QStringLiteral("0532"), QStringLiteral("0130"), QStringLiteral("00") }
            << 0 << "IBAN gültig: DE89370400440532013000";
        // Only the last digit differs from the valid IBAN, so the check digits no longer fit. The
        // call itself is correct, hence 1 and not 2.
        QTest::newRow("iban-pruefen ungültig")
            << QStringList { QStringLiteral("iban-pruefen"), QStringLiteral("DE89370400440532013001") } << 1 << "";
        QTest::newRow("Hilfe eines Befehls") << QStringList { QStringLiteral("blz-import"),
            QStringLiteral("--help") } << 0 << "Aufruf: tavctl blz-import [--programmordner DIR] [--erzwingen] DATEI";
        QTest::newRow("Übersicht") << QStringList { QStringLiteral("--help") } << 0 << "iban-berechnen";
    }

    void richtigerAufrufLaeuft()
    {
        QFETCH(QStringList, argumente);
        QFETCH(int, status);
        QFETCH(QString, ausgabe);
        QTemporaryDir ordner;
        const Lauf lauf = starten(eingesetzt(argumente, ordner.path()));
        QVERIFY2(lauf.status == status, qPrintable(lauf.fehler));
        QVERIFY2(lauf.ausgabe.contains(ausgabe), qPrintable(lauf.ausgabe));
        // The message alone does not prove success, so the database file must exist as well.
        if (argumente.constFirst() == QLatin1String("datenbank-anlegen"))
            QVERIFY(QFileInfo::exists(datenbankPfad(ordner.path())));
    }

    // The first two columns name the group by option and by stored setting; dateiModus is the
    // expected mode of the database file. The modes are octal, so the leading zero must stay.
    void datenbankAnlegenMitGruppe_data()
    {
        QTest::addColumn<QStringList>("argumente");
        QTest::addColumn<QString>("einstellung");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("dateiModus");
        const QString gruppe = QStringLiteral("--gruppe");
        const QString unbekannt = QStringLiteral("tav-keine-solche-gruppe");
        // dateiModus 0: nichts angelegt.
        QTest::newRow("ohne Gruppe") << QStringList() << QString() << 0 << 0600;
        QTest::newRow("--gruppe") << QStringList { gruppe, eigeneGruppe() } << QString() << 0 << 0660;
        QTest::newRow("Einstellung DateiGruppe") << QStringList() << eigeneGruppe() << 0 << 0660;
        // Shows which source wins: the setting names an existing group, so the run would succeed
        // if it were used. The expected failure proves that the option goes first.
        QTest::newRow("--gruppe vor der Einstellung") << QStringList { gruppe, unbekannt } << eigeneGruppe() << 1 << 0;
        QTest::newRow("Gruppe gibt es nicht") << QStringList { gruppe, unbekannt } << QString() << 1 << 0;
    }

    // Creates a database with the group taken from the option or the setting, then checks the
    // rights of file and folder. If the group is unknown, not even the folder may appear.
    void datenbankAnlegenMitGruppe()
    {
        QFETCH(QStringList, argumente);
        QFETCH(QString, einstellung);
        QFETCH(int, status);
        QFETCH(int, dateiModus);
        QTemporaryDir ordner;
        // A subfolder that does not exist yet, so that the test can tell whether tavctl created it
        // and with which mode.
        const QString programmordner = ordner.filePath(QStringLiteral("TAV"));
        // Die Einstellung, wie das Programm sie speichert, dort, wo tavctl sie sucht.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_konfiguration.path());
        // This has to follow setPath, which does not affect QSettings objects that already exist.
        SitzungInitialisieren(programmordner);
        QVERIFY(Einstellungen::schreiben(QStringLiteral("DateiGruppe"), einstellung));
        const Lauf lauf = starten(
            QStringList { QStringLiteral("datenbank-anlegen"), QStringLiteral("--programmordner"), programmordner }
            + argumente);
        // Cleaned up before the checks, because a failing QVERIFY2 leaves the function at once and
        // the setting would then reach the next row.
        Einstellungen::entfernen(QStringLiteral("DateiGruppe"));
        sitzungZuruecksetzen();
        QVERIFY2(lauf.status == status, qPrintable(lauf.fehler));
        if (dateiModus == 0) {
            QVERIFY2(lauf.fehler.contains(QLatin1String("gibt es nicht")), qPrintable(lauf.fehler));
            QVERIFY(!QFileInfo::exists(programmordner));
            return;
        }
        QCOMPARE(dateimodus(datenbankPfad(programmordner)), dateiModus);
        // With a group, the folder carries the setgid bit (02000) besides 0770, so that on Linux
        // files created in it later belong to the folder's group. Without one, only the owner gets
        // in.
        QCOMPARE(dateimodus(programmordner), dateiModus == 0660 ? 02770 : 0700);
    }

    // An import of far fewer rows than the table holds is refused until --erzwingen is given. The
    // same file is used for both runs, so only the option makes the difference.
    void blzImportVerlangtBestaetigung()
    {
        Testumgebung umgebung;
        const int vorher = umgebung.wert(QStringLiteral("SELECT count(*) FROM BLZ")).toInt();
        QTemporaryDir ordner;
        const QString datei = ordner.filePath(QStringLiteral("BLZ.csv"));
        {
            // The inner block closes the file, which writes buffered data to disk before tavctl
            // reads it.
            QFile f(datei);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(mitgelieferteBankleitzahlen(50));
        }
        const QStringList aufruf { QStringLiteral("blz-import"), QStringLiteral("--programmordner"),
            umgebung.programmordner() };

        const Lauf abgelehnt = starten(aufruf + QStringList { datei });
        QCOMPARE(abgelehnt.status, 1);
        // The spaces around 50 keep it from matching inside a longer number. The old count is
        // formatted with the display locale because the message shows it with that locale's digit
        // grouping.
        for (const QString& teil :
            { QStringLiteral(" 50 "), anzeigeLocale().toString(vorher), QStringLiteral("--erzwingen") })
            QVERIFY2(abgelehnt.fehler.contains(teil), qPrintable(abgelehnt.fehler));
        // The refusal must come before the table is changed, so the count is still the old one.
        QCOMPARE(umgebung.wert(QStringLiteral("SELECT count(*) FROM BLZ")).toInt(), vorher);

        const Lauf erzwungen = starten(aufruf + QStringList { QStringLiteral("--erzwingen"), datei });
        QVERIFY2(erzwungen.status == 0, qPrintable(erzwungen.fehler));
        QVERIFY2(erzwungen.ausgabe.contains(QLatin1String("Bankleitzahlen installiert: 50 Zeilen")),
            qPrintable(erzwungen.ausgabe));
        // Exactly 50 and not vorher + 50: the import replaces the existing rows instead of adding
        // to them.
        QCOMPARE(umgebung.wert(QStringLiteral("SELECT count(*) FROM BLZ")).toInt(), 50);
    }

    // Bank code 37040044 and account 532013000 give DE89370400440532013000: the account is padded
    // to ten digits, 0532013000, and the check digits 89 go after the country code.
    void ibanBerechnenMitProgrammordner()
    {
        Testumgebung umgebung;
        const Lauf lauf = starten({ QStringLiteral("iban-berechnen"), QStringLiteral("--programmordner"),
            umgebung.programmordner(), QStringLiteral("DE"), QStringLiteral("37040044"), QStringLiteral("532013000") });
        QVERIFY2(lauf.status == 0, qPrintable(lauf.fehler));
        QCOMPARE(lauf.ausgabe.trimmed(), QStringLiteral("DE89370400440532013000"));
    }
};

// Creates a QCoreApplication only, so the test runs without a display. The moc file is included
// below because the class with Q_OBJECT is defined in a .cpp file.
QTEST_GUILESS_MAIN(tst_tavctlAufrufe)
#include "tst_tavctlAufrufe.moc"
