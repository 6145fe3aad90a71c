/*
 * Drives the backup window through its real widgets and checks what the user would see and what is
 * left on disk, in the settings and in the database. The tests build a Testumgebung, switch on a
 * Meldungsfaenger that answers message boxes, then open the window and click its buttons; the
 * caught messages in meldungen.gezeigt are the main evidence. The catcher must be on before the
 * first click, and the tests compare the exact number of messages, so the list has to be emptied
 * between steps. Restore tests insert a marker row after the backup and expect it to vanish. On a
 * database server they restore into a throwaway database of their own instead of the running one.
 */
#include "Bedienung.h"
#include "Datenbank.h"
#include "Datensicherung.h"
#include "Einstellungen.h"
#include "Meldungsfaenger.h"
#include "Testumgebung.h"
#include "frmDatensicherung.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlQuery>
#include <QTest>

/**
 * Das Fenster "Datensicherung", bedient wie vom Anwender: sichern in einen getippten Ordner,
 * die Liste der Sicherungen mit dem Aufräumen, die Meldung eines Fehlschlags und die
 * Wiederherstellung einer gewählten Sicherung nach Rückfrage.
 */
class tst_frmDatensicherung : public QObject {
    Q_OBJECT

    static void ordnerTippen(frmDatensicherung& fenster, const QString& ordner)
    {
        QLineEdit* feld = kind(fenster, QStringLiteral("txtPfad"));
        // setText alone does not emit editingFinished, which a line edit sends when the user
        // presses Enter or leaves the field. The signal is therefore raised by hand, so that the
        // window reacts as it would to real typing.
        feld->setText(QDir::toNativeSeparators(ordner));
        emit feld->editingFinished();
    }

    static QPushButton* knopf(const frmDatensicherung& fenster, const char* name)
    {
        return kind<QPushButton>(fenster, QString::fromLatin1(name));
    }

    static QStringList eintraege(const frmDatensicherung& fenster)
    {
        // Keeps the row order of the list, top row first, so callers can compare sorting as well
        // as content.
        QStringList namen;
        const auto* liste = kind<QListWidget>(fenster, QStringLiteral("lstSicherungen"));
        for (int i = 0; i < liste->count(); ++i)
            namen.append(liste->item(i)->text());
        return namen;
    }

    /// Eine leere Datenbank auf dem Testserver für das Einspielen, am Ende wieder entfernt.
    struct LeereServerdatenbank {
        // The process id keeps test programs running side by side apart: process 4242 gets
        // tavt_fenster_leer_4242. The order of the two members matters, because verbindung is
        // built from name and members are initialised in the order they are declared.
        QString name = QStringLiteral("tavt_fenster_leer_%1").arg(QCoreApplication::applicationPid());
        QString verbindung = qEnvironmentVariable("TAV_TESTSERVER") + QStringLiteral(";DATABASE=") + name;
        LeereServerdatenbank()
        {
            // Removes a leftover from an aborted run that had the same process id, as CREATE
            // DATABASE fails on an existing name. FORCE ends connections that are still open,
            // which would otherwise block the drop.
            verwalten(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
            // PostgreSQL accepts an encoding or locale that differs from the template only with
            // template0, so the result does not depend on how the server was set up.
            verwalten(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C.UTF-8'").arg(name));
        }
        ~LeereServerdatenbank() { verwalten(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name)); }
        static void verwalten(const QString& sql)
        {
            // One named connection is opened on first use and shared by later calls. It goes to
            // the postgres database, because a database cannot be dropped over a connection to
            // itself.
            const QString v = QStringLiteral("tst_verwaltung");
            if (!QSqlDatabase::contains(v))
                QVERIFY(!serverOeffnen(qEnvironmentVariable("TAV_TESTSERVER") + QStringLiteral(";DATABASE=postgres"), v).istFehler());
            QSqlQuery q(QSqlDatabase::database(v, false));
            // A failing QVERIFY returns only from this function. The failure is recorded, but the
            // constructor or test that called it carries on.
            QVERIFY2(q.exec(sql), qPrintable(sql));
        }
    };

private slots:
    // Qt Test calls this after each test function and each data row, even when a failed check left
    // the test early, so the catcher does not stay on for the next one.
    void cleanup() { Meldungsfaenger::ausschalten(); }

    void durchfuehrenSichertUndRaeumtAuf()
    {
        Testumgebung umgebung;
        Meldungsfaenger meldungen;
        meldungen.einschalten(Antwort::Ja);
        const QString ordner = QDir(umgebung.programmordner()).filePath(QStringLiteral("Stick/TAV"));
        auto* fenster = new frmDatensicherung;
        fenster->show();
        ordnerTippen(*fenster, ordner);
        // The limit of 2 is smaller than the three backups made below, so the third run has to
        // remove the first one.
        kind<QSpinBox>(*fenster, QStringLiteral("txtAnzahl"))->setValue(2);
        // Ohne gewählte Sicherung gibt es nichts wiederherzustellen.
        QVERIFY(!knopf(*fenster, "cmdWiederherstellen")->isEnabled());

        QStringList pfade;
        for (int i = 0; i < 3; ++i) {
            // Emptied on each pass so that the count of 1 and constFirst refer to the current
            // backup only. After the loop the list still holds the message of the third run.
            meldungen.gezeigt.clear();
            knopf(*fenster, "cmdOK")->click();
            QCOMPARE(meldungen.gezeigt.size(), 1);
            const MeldungsInhalt m = meldungen.gezeigt.constFirst();
            QVERIFY2(m.text.startsWith(QStringLiteral("Datensicherung erfolgreich durchgeführt!")), qPrintable(m.text));
            // Cuts the path out of the message: the text after the phrase, up to the line break,
            // without its last character. "Die Sicherung liegt in /x/a.mdb." followed by a new
            // line yields /x/a.mdb. Rewording that sentence in the program breaks this step.
            const QString pfad = m.text.section(QStringLiteral("Die Sicherung liegt in "), 1).section(QLatin1Char('\n'), 0, 0).chopped(1);
            QVERIFY2(QFileInfo(pfad).isFile(), qPrintable(m.text));
            QCOMPARE(QFileInfo(pfad).absolutePath(), QFileInfo(ordner).absoluteFilePath());
            pfade.append(QFileInfo(pfad).fileName());
        }
        QVERIFY(meldungen.gezeigt.constFirst().text.contains(QStringLiteral("es bleiben die letzten 2")));
        // Die Liste zeigt, was im Ordner liegt: die beiden jüngsten, die neueste oben.
        QCOMPARE(eintraege(*fenster), (QStringList { pfade[2], pfade[1] }));

        fenster->close();
        // cleanPath on both sides, since the folder was typed with native separators and only the
        // place it names should count, not its spelling.
        QCOMPARE(QDir::cleanPath(Einstellungen::lesen(QStringLiteral("BackupPath"))), QDir::cleanPath(ordner));
        QCOMPARE(Einstellungen::lesen(QStringLiteral("BackupAnzahl")), QStringLiteral("2"));
        QCOMPARE(Datensicherung::sicherungsordner(), QDir::cleanPath(ordner));
    }

    void sichernOhneTippenLaesstEinstellungen_data()
    {
        QTest::addColumn<QString>("pfad");
        QTest::addColumn<QString>("anzahl");
        QTest::addColumn<QString>("unterordner");
        // Empty values mean that the setting is not written at all, so this row covers the
        // default: the backup is expected in Backup below the program folder.
        QTest::newRow("nichts eingestellt") << QString() << QString() << "Backup";
        QTest::newRow("relativer Ordner") << "Sicherungen/nachts" << "4" << "Sicherungen/nachts";
    }

    void sichernOhneTippenLaesstEinstellungen()
    {
        QFETCH(QString, pfad);
        QFETCH(QString, anzahl);
        QFETCH(QString, unterordner);
        Testumgebung umgebung;
        Meldungsfaenger meldungen;
        meldungen.einschalten(Antwort::Ja);
        if (!pfad.isEmpty())
            QVERIFY(Einstellungen::schreiben(QStringLiteral("BackupPath"), pfad));
        if (!anzahl.isEmpty())
            QVERIFY(Einstellungen::schreiben(QStringLiteral("BackupAnzahl"), anzahl));
        // Read back before the window opens, so the later comparison also holds for a setting that
        // was never written, whatever lesen returns for it.
        const QString gespeichert = Einstellungen::lesen(QStringLiteral("BackupPath"));
        const QString gespeichertAnzahl = Einstellungen::lesen(QStringLiteral("BackupAnzahl"));
        auto* fenster = new frmDatensicherung;
        fenster->show();
        knopf(*fenster, "cmdOK")->click();
        QCOMPARE(meldungen.gezeigt.size(), 1);
        QCOMPARE(meldungen.gezeigt.constFirst().symbol, Symbol::Information);
        fenster->close();
        // Ein relativer oder leerer Ordner bleibt es: zieht der Programmordner um, folgt ihm die Sicherung.
        QCOMPARE(Einstellungen::lesen(QStringLiteral("BackupPath")), gespeichert);
        QCOMPARE(Einstellungen::lesen(QStringLiteral("BackupAnzahl")), gespeichertAnzahl);
        // Both file patterns are accepted, so the check fits a run that produces an .mdb file as
        // well as one that produces a .dump. Exactly one match also proves that the single click
        // made a single backup.
        QCOMPARE(QDir(QDir(umgebung.programmordner()).filePath(unterordner))
                     .entryList({ QStringLiteral("Daten_*.mdb"), QStringLiteral("DatenSQL_*.dump") }, QDir::Files)
                     .size(),
            1);
    }

    void getippterRelativerOrdnerZeigtSeineSicherungen()
    {
        Testumgebung umgebung;
        Meldungsfaenger meldungen;
        meldungen.einschalten(Antwort::Ja);
        auto* fenster = new frmDatensicherung;
        fenster->show();
        // Relativ getippt: die Sicherung geht in den Programmordner, und die Liste zeigt diesen Ordner,
        // nicht einen gleichnamigen im Arbeitsverzeichnis des Programms.
        ordnerTippen(*fenster, QStringLiteral("Sicherungen/relativ"));
        knopf(*fenster, "cmdOK")->click();
        QCOMPARE(meldungen.gezeigt.size(), 1);
        QCOMPARE(meldungen.gezeigt.constFirst().symbol, Symbol::Information);
        const QStringList gesichert
            = QDir(QDir(umgebung.programmordner()).filePath(QStringLiteral("Sicherungen/relativ")))
                  .entryList({ QStringLiteral("Daten_*.mdb"), QStringLiteral("DatenSQL_*.dump") }, QDir::Files);
        QCOMPARE(gesichert.size(), 1);
        // The list is compared with what really lies in the folder. With one file in it,
        // differences in sorting cannot play a part.
        QCOMPARE(eintraege(*fenster), gesichert);
        fenster->close();
    }

    void fehlschlagWirdGemeldet()
    {
        Testumgebung umgebung;
        Meldungsfaenger meldungen;
        meldungen.einschalten(Antwort::Ja);
        // Wo der Ordner sein soll, liegt eine Datei.
        const QString belegt = QDir(umgebung.programmordner()).filePath(QStringLiteral("belegt"));
        // Opening for writing creates the file, and closing it at once leaves it empty. A
        // directory of the same name can then no longer be created.
        QFile datei(belegt);
        QVERIFY(datei.open(QIODevice::WriteOnly));
        datei.close();
        auto* fenster = new frmDatensicherung;
        fenster->show();
        ordnerTippen(*fenster, belegt);
        knopf(*fenster, "cmdOK")->click();
        QCOMPARE(meldungen.gezeigt.size(), 1);
        QCOMPARE(meldungen.gezeigt.constFirst().symbol, Symbol::Fehler);
        QVERIFY2(meldungen.gezeigt.constFirst().text.startsWith(QStringLiteral("Es trat ein Fehler bei der Datensicherung auf!\n")),
            qPrintable(meldungen.gezeigt.constFirst().text));
        QVERIFY(meldungen.gezeigt.constFirst().text.contains(belegt));
        // After a failure the button has to be usable again, so the user can pick another folder
        // and retry in the same window.
        QVERIFY(knopf(*fenster, "cmdOK")->isEnabled());
        fenster->close();
    }

    void verschluesseltSichernUndZurueck_data()
    {
        // The first password field always gets Kennwort!1; this column is what goes into the
        // repeat field. Only an exact match may lead to a backup.
        QTest::addColumn<QString>("wiederholung");
        QTest::addColumn<bool>("gesichert");
        QTest::newRow("Wiederholung weicht ab") << "Kennwort!2" << false;
        QTest::newRow("Wiederholung fehlt") << "" << false;
        QTest::newRow("gleich") << "Kennwort!1" << true;
    }

    void verschluesseltSichernUndZurueck()
    {
        QFETCH(QString, wiederholung);
        QFETCH(bool, gesichert);
        Testumgebung umgebung;
        Meldungsfaenger meldungen;
        meldungen.einschalten(Antwort::Ja);
        const QString ordner = QDir(umgebung.programmordner()).filePath(QStringLiteral("Stick"));
        auto* fenster = new frmDatensicherung;
        fenster->show();
        ordnerTippen(*fenster, ordner);
        kind<QCheckBox>(*fenster, QStringLiteral("chkVerschluesseln"))->setChecked(true);
        // keyClicks sends single key events, as a keyboard would, instead of setting the text in
        // one go. An empty string sends none, which leaves the repeat field untouched.
        QTest::keyClicks(kind(*fenster, QStringLiteral("txtKennwort")), QStringLiteral("Kennwort!1"));
        QTest::keyClicks(kind(*fenster, QStringLiteral("txtKennwortWiederholung")), wiederholung);
        knopf(*fenster, "cmdOK")->click();
        QCOMPARE(meldungen.gezeigt.size(), 1);
        if (!gesichert) {
            QCOMPARE(meldungen.gezeigt.constFirst().symbol, Symbol::Warnung);
            QVERIFY(meldungen.gezeigt.constFirst().text.contains(QStringLiteral("nichts gesichert")));
            // Either outcome is fine after a refusal: the folder was never created, or it exists
            // with nothing in it.
            QVERIFY(!QFileInfo::exists(ordner) || QDir(ordner).isEmpty());
            fenster->close();
            return;
        }
        QVERIFY2(meldungen.gezeigt.constFirst().text.startsWith(QStringLiteral("Datensicherung erfolgreich")),
            qPrintable(meldungen.gezeigt.constFirst().text));
        const QStringList liste = eintraege(*fenster);
        QCOMPARE(liste.size(), 1);
        QVERIFY(liste.constFirst().endsWith(QStringLiteral(".zip")));

        // The marker row is newer than the backup. A count of 1 therefore means nothing was
        // restored, and 0 means the older state is back.
        umgebung.sql(QStringLiteral("INSERT INTO Berufe (BerufID, Berufsbezeichnung) VALUES (4712, 'nach der Sicherung')"));
        // The optional creates the extra database only on a server and drops it when the test
        // function ends, including an early return from a failed check.
        std::optional<LeereServerdatenbank> leer;
        if (umgebung.aufServer()) {
            leer.emplace();
            kind(*fenster, QStringLiteral("txtZieldatenbank"))->setText(leer->verbindung);
        }
        kind<QListWidget>(*fenster, QStringLiteral("lstSicherungen"))->setCurrentRow(0);
        // Ohne Kennwort kein Wiederherstellen, mit ihm nach der Rückfrage.
        kind(*fenster, QStringLiteral("txtKennwort"))->clear();
        meldungen.gezeigt.clear();
        knopf(*fenster, "cmdWiederherstellen")->click();
        // A single message means the restore was refused before the confirmation question came up.
        // The marker row checked below must still be there.
        QCOMPARE(meldungen.gezeigt.size(), 1);
        QVERIFY(meldungen.gezeigt.constFirst().text.contains(QStringLiteral("verschlüsselt")));
        QCOMPARE(umgebung.wert(QStringLiteral("SELECT count(*) FROM Berufe WHERE BerufID = 4712")).toInt(), 1);
        QTest::keyClicks(kind(*fenster, QStringLiteral("txtKennwort")), QStringLiteral("Kennwort!1"));
        meldungen.gezeigt.clear();
        knopf(*fenster, "cmdWiederherstellen")->click();
        // Two messages this time: the question, answered with Ja, and then the result, which is
        // why the text is taken from constLast.
        QCOMPARE(meldungen.gezeigt.size(), 2);
        QVERIFY2(meldungen.gezeigt.constLast().text.contains(QStringLiteral("ist wiederhergestellt")),
            qPrintable(meldungen.gezeigt.constLast().text));
        // On a server the backup goes into leer->verbindung, so a 0 here also requires that
        // umgebung.wert reads from the restored database by then.
        QCOMPARE(umgebung.wert(QStringLiteral("SELECT count(*) FROM Berufe WHERE BerufID = 4712")).toInt(), 0);
        fenster->close();
    }

    void wiederherstellenNachRueckfrage()
    {
        Testumgebung umgebung;
        Meldungsfaenger meldungen;
        meldungen.einschalten(Antwort::Ja);
        auto* fenster = new frmDatensicherung;
        fenster->show();
        knopf(*fenster, "cmdOK")->click();
        QCOMPARE(eintraege(*fenster).size(), 1);
        umgebung.sql(QStringLiteral("INSERT INTO Berufe (BerufID, Berufsbezeichnung) VALUES (4711, 'nach der Sicherung')"));

        std::optional<LeereServerdatenbank> leer;
        if (umgebung.aufServer()) {
            leer.emplace();
            kind<QListWidget>(*fenster, QStringLiteral("lstSicherungen"))->setCurrentRow(0);
            // Ohne Zieldatenbank bleibt der Knopf gesperrt: über die laufende wird nie eingespielt.
            QVERIFY(!knopf(*fenster, "cmdWiederherstellen")->isEnabled());
            kind(*fenster, QStringLiteral("txtZieldatenbank"))->setText(leer->verbindung);
        } else {
            kind<QListWidget>(*fenster, QStringLiteral("lstSicherungen"))->setCurrentRow(0);
        }

        // "Nein" auf die Rückfrage ändert nichts.
        meldungen.einschalten(Antwort::Nein);
        QVERIFY(knopf(*fenster, "cmdWiederherstellen")->isEnabled());
        knopf(*fenster, "cmdWiederherstellen")->click();
        // The message of the earlier backup must not be counted here, so this relies on
        // einschalten starting with an empty list. Answering Nein ends the matter after the
        // question, with no result message.
        QCOMPARE(meldungen.gezeigt.size(), 1);
        QVERIFY(meldungen.gezeigt.constFirst().jaNein);
        // Nein has to be the preselected button, so that pressing Enter by reflex does not start a
        // restore.
        QVERIFY(meldungen.gezeigt.constFirst().neinVorgewaehlt);
        QCOMPARE(umgebung.wert(QStringLiteral("SELECT count(*) FROM Berufe WHERE BerufID = 4711")).toInt(), 1);

        meldungen.einschalten(Antwort::Ja);
        knopf(*fenster, "cmdWiederherstellen")->click();
        QCOMPARE(meldungen.gezeigt.size(), 2);
        const MeldungsInhalt ergebnis = meldungen.gezeigt.constLast();
        QCOMPARE(ergebnis.symbol, Symbol::Information);
        QVERIFY2(ergebnis.text.contains(QStringLiteral("ist wiederhergestellt")), qPrintable(ergebnis.text));
        QCOMPARE(umgebung.wert(QStringLiteral("SELECT count(*) FROM Berufe WHERE BerufID = 4711")).toInt(), 0);
        // Without a server the restore replaces the running database, so its previous state is
        // kept as a file of its own, which must show up in the list of backups. On a server the
        // target is a different database and this check does not apply.
        if (!umgebung.aufServer()) {
            QVERIFY(ergebnis.text.contains(QStringLiteral("Der vorige Stand liegt in")));
            QVERIFY(eintraege(*fenster).filter(QStringLiteral("Daten_vor_Wiederherstellung_")).size() == 1);
        }
        fenster->close();
    }
};

// Supplies main with the application object that widgets need. The moc file is included after it
// because the Q_OBJECT class is defined in this .cpp and not in a header.
QTEST_MAIN(tst_frmDatensicherung)
#include "tst_frmDatensicherung.moc"
