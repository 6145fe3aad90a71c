/*
 * Checks how a document is opened with the program that the system has assigned to its type.
 * initTestCase() builds a small system of its own from shell scripts, a .desktop file and
 * environment variables, and zuordnen() decides per test whether a program is assigned. A started
 * viewer leaves its arguments in a file, which aufruf() reads back; where nothing may start, that
 * file must be missing. m_meldungen records the message boxes shown instead. The scripts find
 * their files beside themselves, so all of them have to stay in bin().
 */
#include "Einstellungen.h"
#include "Meldungsbox.h"
#include "Meldungsfaenger.h"
#include "Programmstarts.h"
#include "Sitzung.h"
#include "Testumgebung.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

/**
 * Start fremder Programme. Das System wird nachgestellt: ein eigenes "xdg-mime" im Suchpfad
 * nennt eine .desktop-Datei, deren Programm seine Argumente zeilenweise in eine Datei schreibt.
 */
class tst_programmstarts : public QObject {
    Q_OBJECT

    QTemporaryDir m_system;
    std::unique_ptr<Testumgebung> m_umgebung;
    Meldungsfaenger m_meldungen;

    QString bin() const { return QDir(m_system.path()).filePath(QStringLiteral("bin")); }
    QString anzeiger() const { return QDir(bin()).filePath(QStringLiteral("anzeiger")); }
    QString aufrufDatei() const { return QDir(bin()).filePath(QStringLiteral("aufruf.txt")); }
    QString zuordnungDatei() const { return QDir(bin()).filePath(QStringLiteral("zuordnung")); }

    // Creates missing folders and replaces old content. A failing QVERIFY marks the test as failed
    // but only leaves this helper; the caller carries on.
    static void schreiben(const QString& pfad, const QByteArray& inhalt, bool ausfuehrbar = false)
    {
        QDir().mkpath(QFileInfo(pfad).path());
        QFile f(pfad);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(inhalt);
        f.close();
        if (ausfuehrbar)
            f.setPermissions(f.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    }

    // Without the file the imitated xdg-mime prints nothing and still ends with 0, which is how a
    // type without an assigned program looks here.
    void zuordnen(bool mitProgramm) const
    {
        if (mitProgramm)
            schreiben(zuordnungDatei(), "anzeiger.desktop\n");
        else
            QFile::remove(zuordnungDatei());
    }

    /// Die Argumente, mit denen der Anzeiger gestartet wurde (er läuft losgelöst).
    QStringList aufruf() const
    {
        // As long as the viewer has not written its file, the list is empty, so QTRY_COMPARE can
        // simply ask again. A path with spaces remains one entry; had it been split on the way,
        // there would be several.
        QFile f(aufrufDatei());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private slots:
    void initTestCase()
    {
        // The script ignores its arguments and prints the stored assignment for any request, so
        // neither the file type nor the real system has an influence.
        schreiben(QDir(bin()).filePath(QStringLiteral("xdg-mime")),
            "#!/bin/sh\nz=\"$(dirname \"$0\")/zuordnung\"\n[ -f \"$z\" ] && cat \"$z\"\nexit 0\n", true);
        // The arguments go into aufruf.tmp first, which is then renamed. A test that is polling
        // thus finds either no file or the complete one.
        schreiben(anzeiger(),
            "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$(dirname \"$0\")/aufruf.tmp\"\n"
            "mv \"$(dirname \"$0\")/aufruf.tmp\" \"$(dirname \"$0\")/aufruf.txt\"\n",
            true);
        const QString daten = QDir(m_system.path()).filePath(QStringLiteral("daten"));
        schreiben(QDir(daten).filePath(QStringLiteral("applications/anzeiger.desktop")),
            "[Desktop Entry]\nType=Application\nName=Anzeiger\nExec=anzeiger %f\n");
        // The imitated data folder holds the only .desktop file. XDG_DATA_DIRS points to a folder
        // that is not created, so the applications of the real system are not found.
        qputenv("XDG_DATA_HOME", daten.toLocal8Bit());
        qputenv("XDG_DATA_DIRS", QDir(m_system.path()).filePath(QStringLiteral("leer")).toLocal8Bit());
        // bin() comes first, so that the imitated xdg-mime wins over an installed one. The system
        // folders are still needed for sh tools such as dirname, cat and mv.
        qputenv("PATH", (bin() + QStringLiteral(":/usr/bin:/bin")).toLocal8Bit());
    }

    void init()
    {
        m_umgebung = std::make_unique<Testumgebung>();
        m_meldungen.einschalten(Antwort::Ok);
        // A call recorded by the previous test would otherwise be taken for one of this test.
        QFile::remove(aufrufDatei());
    }

    void cleanup()
    {
        Meldungsfaenger::ausschalten();
        m_umgebung.reset();
    }

    // Expects the full path of the viewer and the path of the file, each in quotation marks.
    // Quotation marks inside the file name are left as they are. The file itself is not created
    // here; without an assignment the result is empty.
    void programmFuerDateiErmitteln()
    {
        const QString datei = QStringLiteral("/daten/Mein \"Handbuch\".pdf");
        zuordnen(true);
        QCOMPARE(ProgrammFuerDateiErmitteln(datei), QStringLiteral("\"%1\" \"%2\"").arg(anzeiger(), datei));
        zuordnen(false);
        QCOMPARE(ProgrammFuerDateiErmitteln(datei), QString());
    }

    void benutzerhandbuch_data()
    {
        QTest::addColumn<bool>("programm");
        QTest::addColumn<bool>("datei");
        QTest::addColumn<bool>("gestartet");
        QTest::addColumn<int>("symbol");
        QTest::addColumn<QString>("text");
        QTest::newRow("kein Programm") << false << true << false << int(Symbol::Information)
                                       << "Um das Benutzerhandbuch.pdf zu starten, konnte kein passendes "
                                          "Programm ermittelt werden.";
        QTest::newRow("Datei fehlt") << true << false << false << int(Symbol::Fehler)
                                     << "Die Hilfedatei wurde nicht im Verzeichnis %1/Hilfe/Benutzerhandbuch.pdf "
                                        "gefunden!";
        // No message is expected here, so -1 is only a filler that matches no symbol and is not
        // compared.
        QTest::newRow("gestartet") << true << true << true << -1 << QString();
    }

    void benutzerhandbuch()
    {
        QFETCH(bool, programm);
        QFETCH(bool, datei);
        QFETCH(bool, gestartet);
        QFETCH(int, symbol);
        QFETCH(QString, text);

        // Ein Programmordner mit Leerzeichen und Anführungszeichen: der Pfad muss als ein Argument ankommen.
        const QString ordner = QDir(m_umgebung->programmordner()).filePath(QStringLiteral("Pro gramm \"TAV\""));
        sitzung().Programmordner = ordner;
        const QString handbuch = QDir(ordner).filePath(QStringLiteral("Hilfe/Benutzerhandbuch.pdf"));
        if (datei)
            schreiben(handbuch, "%PDF-1.4\n");
        zuordnen(programm);

        benutzerhandbuchOeffnen();

        if (gestartet) {
            QVERIFY(m_meldungen.gezeigt.isEmpty());
            // The viewer runs detached and the call returns before it has finished, so the result
            // is awaited. One entry with the full path proves that spaces and quotation marks did
            // not split it.
            QTRY_COMPARE(aufruf(), QStringList { handbuch });
        } else {
            QCOMPARE(m_meldungen.gezeigt.size(), 1);
            QCOMPARE(int(m_meldungen.gezeigt[0].symbol), symbol);
            // Only the text about the missing file contains the folder. arg() without a
            // placeholder would print a warning.
            QCOMPARE(m_meldungen.gezeigt[0].text, text.contains(QLatin1String("%1")) ? text.arg(ordner) : text);
            // Gives a wrongly started viewer time to write its file; checked at once, it could be
            // missed.
            QTest::qWait(100);
            QVERIFY(!QFile::exists(aufrufDatei()));
        }
    }

    void pdfOeffnen_data()
    {
        QTest::addColumn<bool>("programm");
        QTest::addColumn<bool>("datei");
        QTest::newRow("kein Programm") << false << true;
        QTest::newRow("Datei fehlt") << true << false;
        QTest::newRow("geöffnet") << true << true;
    }

    void pdfOeffnen()
    {
        QFETCH(bool, programm);
        QFETCH(bool, datei);
        const QString pdf = QDir(m_umgebung->programmordner()).filePath(QStringLiteral("Export Liste.pdf"));
        if (datei)
            schreiben(pdf, "%PDF-1.4\n");
        zuordnen(programm);

        // The slot has the same name and hides the free function, so the leading :: is required.
        const bool geoeffnet = ::pdfOeffnen(pdf);

        QCOMPARE(geoeffnet, programm && datei);
        if (geoeffnet) {
            QVERIFY(m_meldungen.gezeigt.isEmpty());
            QTRY_COMPARE(aufruf(), QStringList { pdf });
        } else {
            // Both causes, no program and no file, lead to the same single warning, so the rows
            // need no expected text of their own.
            QCOMPARE(m_meldungen.gezeigt.size(), 1);
            QCOMPARE(m_meldungen.gezeigt[0].symbol, Symbol::Warnung);
            QCOMPARE(m_meldungen.gezeigt[0].text,
                QStringLiteral("Das Benutzerhandbuch konnte nicht geladen werden!\n"
                               "Es konnte kein Programm zum Anzeigen von PDF-Dateien "
                               "ermittelt werden!"));
        }
    }

    // Without a setting a built-in address is returned. A stored "Herstellerseite" replaces it at
    // the very next call, without a restart.
    void herstellerseite()
    {
        QCOMPARE(::herstellerseite(), QStringLiteral("https://www.ebrix.de"));
        Einstellungen::schreiben(QStringLiteral("Herstellerseite"), QStringLiteral("https://verein.example"));
        QCOMPARE(::herstellerseite(), QStringLiteral("https://verein.example"));
    }
};

QTEST_MAIN(tst_programmstarts)
#include "tst_programmstarts.moc"
