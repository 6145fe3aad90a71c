/*
 * Checks logging in, user maintenance and the program lock by operating the real dialogs and then
 * comparing messages, the global session and the database. Each test gets a fresh environment from
 * init(), works on windows through their named child widgets, and reads the results back with SQL
 * or from the message catcher. Since sitzung() is shared by the whole process, what one step
 * writes there decides what later dialogs show and allow. Users have to be created, and settings
 * written, before a dialog is constructed, because its initial choice is checked right after
 * construction.
 */
#include "Anwender.h"
#include "Auswahlliste.h"
#include "Bedienung.h"
#include "Datenbank.h"
#include "Einstellungen.h"
#include "Hauptfenster.h"
#include "Kennwort.h"
#include "Meldungsbox.h"
#include "Meldungsfaenger.h"
#include "Sitzung.h"
#include "Start.h"
#include "Testumgebung.h"
#include "frmAnwender.h"
#include "frmLogin.h"
#include "frmProgrammSperren.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include <memory>

/// Anmeldung, Anwenderprüfung, Anwenderpflege und Programmsperre.
namespace {
/// Wie die Titelzeile die Datenbank nennt: "SQL" im Serverbetrieb, sonst "lokal".
QString datenbankArt() { return Testumgebung::aufServer() ? QStringLiteral("SQL") : QStringLiteral("lokal"); }
} // namespace

// Qt Test calls the private slots in the order of their declaration. A slot ending in _data fills
// the table for the slot of the same name, which then runs once per row. init() and cleanup()
// surround each of these runs, so rows do not see each other's users or log entries.
class tst_anmeldung : public QObject {
    Q_OBJECT

    std::unique_ptr<Testumgebung> m_umgebung;
    // One catcher serves all tests. It collects the shown messages in gezeigt and answers them
    // with antwort, so no message box waits for a person. Checks such as gezeigt.size() == 1 rely
    // on the list being empty after init().
    Meldungsfaenger m_meldungen;

    // For queries that return a single number, in this class always a count(*). Only the one value
    // supplied by the environment is converted.
    int zeilen(const QString& sql) const { return m_umgebung->wert(sql).toInt(); }

    /// Meldet über das Fenster an, wie es der Anwender täte.
    void anmelden(frmLogin& login, const QString& name, const QString& kennwort)
    {
        // Writes the text straight into the editable box without choosing a list entry, so names
        // that are not in the list or are spelled differently can be tried too.
        kind<QComboBox>(login, "cmbAnwender")->setEditText(name);
        kind<QLineEdit>(login, "txtPasswort")->setText(kennwort);
        // click() runs the connected slots before it returns, so callers can check the session and
        // the messages on the next line. The dialog need not be visible for this.
        kind<QPushButton>(login, "cmdOK")->click();
    }

    /// Tippt einen Namen in die Anwenderpflege und verlässt das Feld (das gibt "Speichern" frei).
    static void nameEingeben(frmAnwender& editor, const QString& name)
    {
        // Leaving a field only counts if it had the focus before, and Qt gives the focus only to
        // widgets in an active window. Hence the window is shown first and the code waits for its
        // activation.
        if (!editor.isVisible()) {
            editor.show();
            QVERIFY(QTest::qWaitForWindowActive(&editor));
        }
        auto* feld = kind<QComboBox>(editor, "cmbAnwender");
        feld->setFocus();
        feld->setEditText(name);
        // Moving the focus to the password is what triggers the editor's handling of the name.
        // Without this line the typed name would stay unprocessed and the save button locked.
        kind<QLineEdit>(editor, "txtPasswort")->setFocus();
    }

    // Goes directly to the storage function, without a window, and expects it to succeed. Tests
    // use it for their starting data. A fresh database already holds the user Administrator, so
    // one call makes two users.
    void anwenderAnlegen(const QString& name, const QString& kennwort, bool admin)
    {
        QVERIFY(!anwenderSpeichern(name, kennwort, admin).istFehler());
    }

    /// Alle Texte, die das Programm außerhalb der Datenbank geschrieben hat (Einstellungen).
    QByteArray einstellungsdateien() const
    {
        // Gathers the raw bytes of the files in all subfolders, whatever their format. That way a
        // password is found under any key, not only under the ones a test knows by name.
        QByteArray inhalt;
        QDirIterator it(
            m_umgebung->programmordner() + QStringLiteral("/einstellungen"), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            if (f.open(QIODevice::ReadOnly))
                inhalt += f.readAll();
        }
        return inhalt;
    }

private slots:
    // Tests open and close windows constantly. With Qt's default, closing the last one would ask
    // the application to quit and could end a later event loop early.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    void init()
    {
        m_umgebung = std::make_unique<Testumgebung>();
        // The session outlives the environment. Without resetting the name and the admin right, a
        // test would start with the user of the previous one, and the rules on who may be deleted
        // depend on that name.
        sitzung().Anwender.clear();
        sitzung().AdminRechte = false;
        // Ok is the answer unless a test changes it. A test that needs Ja or Nein sets antwort
        // itself, after init() has run.
        m_meldungen.einschalten(Antwort::Ok);
    }

    void cleanup()
    {
        // The catcher is switched off first, then the environment is destroyed. cleanup() also
        // runs after a failed test, so the next init() finds m_umgebung empty.
        Meldungsfaenger::ausschalten();
        m_umgebung.reset();
    }

    void anwenderPruefen_data()
    {
        // The columns are the stored name, the typed name, the typed password and the expected
        // result. Names are to match regardless of case, passwords only exactly: "max" finds
        // "Max", but "GE'HEIM" does not match "ge'heim".
        QTest::addColumn<QString>("gespeichert");
        QTest::addColumn<QString>("getippt");
        QTest::addColumn<QString>("kennwort");
        QTest::addColumn<bool>("gueltig");
        // Gespeichert ist immer das Kennwort "ge'heim".
        QTest::newRow("genau") << "Max"
                               << "Max"
                               << "ge'heim" << true;
        QTest::newRow("klein geschrieben") << "Max"
                                           << "max"
                                           << "ge'heim" << true;
        // Ignoring case must work beyond the letters A to Z: "MÜLLER" has to find "Müller". A
        // comparison that folds only ASCII letters would fail this row alone.
        QTest::newRow("Umlaut groß") << "Müller"
                                     << "MÜLLER"
                                     << "ge'heim" << true;
        QTest::newRow("Anführungszeichen im Namen") << "O'Brien"
                                                    << "o'brien"
                                                    << "ge'heim" << true;
        QTest::newRow("Kennwort in anderer Schreibweise") << "Max"
                                                          << "Max"
                                                          << "GE'HEIM" << false;
        QTest::newRow("unbekannt") << "Max"
                                   << "Moritz"
                                   << "ge'heim" << false;
        // Both inputs would turn a condition pasted together as text into one that is true for any
        // row. The row expects them to be treated as an ordinary unknown name with a wrong
        // password.
        QTest::newRow("Einschleusung") << "Max"
                                       << "x' OR '1'='1"
                                       << "' OR '1'='1" << false;
    }
    void anwenderPruefen()
    {
        QFETCH(QString, gespeichert);
        QFETCH(QString, getippt);
        QFETCH(QString, kennwort);
        QFETCH(bool, gueltig);
        anwenderAnlegen(gespeichert, QStringLiteral("ge'heim"), true);
        // Set to true on purpose, so that a rejected check has to take the right away. If it were
        // false from the start, the check in the else branch would pass even if nobody cleared it.
        sitzung().AdminRechte = true;
        QCOMPARE(AnwenderPruefen(getippt, kennwort, QStringLiteral("PC1")), gueltig);
        // A rejected check writes exactly one log entry, a successful one none. User creation
        // before it must not log either, or the count would be off.
        QCOMPARE(zeilen(QStringLiteral("SELECT count(*) FROM Logbuch")), gueltig ? 0 : 1);
        if (gueltig) {
            // The session keeps the name as typed, not as stored: typing "max" for the stored
            // "Max" leaves "max". Later comparisons with the session name therefore have to ignore
            // case.
            QCOMPARE(sitzung().Anwender, getippt);
            QCOMPARE(sitzung().Computer, QStringLiteral("PC1"));
            QVERIFY(sitzung().AdminRechte);
            // The session holds only a hash. The first check rules out the readable password, the
            // second shows that the hash still belongs to it.
            QVERIFY(sitzung().AnwenderKennwortHash != kennwort);
            QVERIFY(kennwortPruefen(kennwort, sitzung().AnwenderKennwortHash));
        } else {
            QVERIFY(!sitzung().AdminRechte);
        }
    }

    /// Bedient die Anmeldung, sobald der Programmstart sie zeigt.
    static void anmeldungBedienen(const std::function<void(frmLogin&)>& bedienen)
    {
        // Must be called before Main(), because the modal login blocks the caller until it is
        // closed. The timer ticks inside the dialog's own event loop and is how the test gets a
        // turn there.
        auto* warten = new QTimer;
        // The function object is captured by copy, since this method has returned long before the
        // first tick. The timer has no parent and stays alive until it has found the login.
        QObject::connect(warten, &QTimer::timeout, warten, [warten, bedienen] {
            if (auto* login = qobject_cast<frmLogin*>(QApplication::activeModalWidget())) {
                // The timer is removed before the dialog is operated, so it does not go on looking
                // for a login afterwards. deleteLater() is needed because the timer's own signal
                // is still being handled.
                warten->deleteLater();
                bedienen(*login);
            }
        });
        warten->start(20);
    }

    void startOhneAnmeldungEndet()
    {
        anmeldungBedienen([](frmLogin& login) { kind<QPushButton>(login, "cmdAbbrechen")->click(); });
        // Cancelling the login is a regular end: Main() returns 0, after one message and without
        // creating a main window.
        QCOMPARE(Main({ QStringLiteral("tav"), QStringLiteral("--programmordner"), m_umgebung->programmordner() }), 0);
        QCOMPARE(m_meldungen.gezeigt.size(), 1);
        QCOMPARE(m_meldungen.gezeigt[0].text, QStringLiteral("Anwender unbekannt!\nProgramm wird beendet."));
        QVERIFY(!hauptfenster());
        QVERIFY(!sitzung().Angemeldet);
    }

    void startMitAnmeldungTraegtBefehleEin()
    {
        QString titel;
        bool eigeneBefehle = false;
        // titel is captured by reference, which works because Main() returns only after the
        // program has ended and the variable lives in this method.
        anmeldungBedienen([&titel](frmLogin& login) {
            kind<QLineEdit>(login, "txtPasswort")->setText(Testumgebung::AdminKennwort);
            kind<QPushButton>(login, "cmdOK")->click();
            // Danach läuft das Programm; der Test beendet es, sobald das Hauptfenster den Anwender zeigt.
            auto* ende = new QTimer;
            // A second timer is needed because the main window appears only after the login has
            // closed. It waits until the window exists and no dialog is in front, and reads the
            // title before quitting, as the window is gone afterwards.
            QObject::connect(ende, &QTimer::timeout, ende, [ende, &titel] {
                if (hauptfenster() && !QApplication::activeModalWidget()) {
                    titel = hauptfenster()->windowTitle();
                    ende->deleteLater();
                    QApplication::quit();
                }
            });
            ende->start(20);
        });
        // The second argument is called with the main window during start-up. The flag proves that
        // the call took place; the window itself is not used.
        Main({ QStringLiteral("tav"), QStringLiteral("--programmordner"), m_umgebung->programmordner() },
            [&eigeneBefehle](Hauptfenster&) { eigeneBefehle = true; });
        QVERIFY(eigeneBefehle);
        QCOMPARE(titel, QStringLiteral("TAV 2019  | Anwender: ADMINISTRATOR | Datenbank = ") + datenbankArt());
        QVERIFY(sitzung().Angemeldet);
        // Beim Beenden schließt das Hauptfenster: Abmeldezeit eingetragen, Datenbank geschlossen.
        QVERIFY(!sitzung().Verbunden);
        // The program closed the database on exit, so it has to be opened again before zeilen()
        // can query it.
        QVERIFY(!datenbankOeffnen(m_umgebung->datenbankdatei(), Verbindung::Haupt).istFehler());
        // Counts only logins with a logout time. A result of 0 would mean that the login was
        // missing or that closing the window did not complete it.
        QCOMPARE(zeilen(QStringLiteral("SELECT count(*) FROM AnwenderLogin WHERE Anwender = 'Administrator' AND "
                                       "Uhrzeitausgeloggt IS NOT NULL")),
            1);
    }

    void kennwoerterNurAlsHash()
    {
        anwenderAnlegen(QStringLiteral("Max"), QStringLiteral("geheim"), false);
        const QString gespeichert
            = m_umgebung->wert(QStringLiteral("SELECT Passwort FROM Anwender WHERE Anwender = 'Max'")).toString();
        // The prefix names the method by which the hash was made, so the stored value describes
        // itself. The second check makes sure that the readable password is not stored along with
        // it.
        QVERIFY(gespeichert.startsWith(QStringLiteral("pbkdf2-sha256$")));
        QVERIFY(!gespeichert.contains(QStringLiteral("geheim")));
    }

    void anmeldungAlsAdministrator()
    {
        frmLogin login;
        // With no remembered choice the dialog proposes Administrator and the Mandant 1. Both are
        // checked before anything is typed.
        QCOMPARE(kind<QComboBox>(login, "cmbAnwender")->currentText(), QStringLiteral("Administrator"));
        QCOMPARE(kind<Auswahlliste>(login, "cmbMandant")->wert(), QStringLiteral("1"));
        QCOMPARE(kind<QLineEdit>(login, "txtComputer")->text(), Rechnername());
        anmelden(login, QStringLiteral("Administrator"), Testumgebung::AdminKennwort);
        QVERIFY(m_meldungen.gezeigt.isEmpty());
        QCOMPARE(login.result(), int(QDialog::Accepted));
        const Sitzung& s = sitzung();
        QVERIFY(s.Angemeldet);
        QCOMPARE(s.FirmenID, qint64(1));
        QVERIFY(s.AdminRechte);
        QCOMPARE(s.Anwender, QStringLiteral("Administrator"));
        QVERIFY(s.Anmeldezeit.isValid());
        QCOMPARE(s.briefkopf.Name, QStringLiteral("Mein Verein e.V."));
        QCOMPARE(zeilen(QStringLiteral("SELECT count(*) FROM AnwenderLogin WHERE Anwender = 'Administrator'")), 1);
        // A successful login remembers the user and the Mandant for the next start;
        // gemerkteWahlUndRueckfall() tests how they are read back. The password field is emptied,
        // so the closed dialog no longer holds the password.
        QCOMPARE(Einstellungen::lesen(QStringLiteral("User")), QStringLiteral("Administrator"));
        QCOMPARE(Einstellungen::lesen(QStringLiteral("Mandant")), QStringLiteral("1"));
        QCOMPARE(kind<QLineEdit>(login, "txtPasswort")->text(), QString());
    }

    void falschesKennwortProtokolliertOhneKennwort()
    {
        frmLogin login;
        anmelden(login, QStringLiteral("Administrator"), QStringLiteral("Falsch!42"));
        QCOMPARE(m_meldungen.gezeigt.size(), 1);
        // The text leaves open whether the name or the password was wrong. The dialog is not
        // accepted, so result() stays at its initial value 0.
        QCOMPARE(m_meldungen.gezeigt[0].text,
            QStringLiteral("Anwender unbekannt oder ungültiges Kennwort. Bitte versuchen Sie es noch einmal!"));
        QCOMPARE(m_meldungen.gezeigt[0].symbol, Symbol::Fehler);
        QVERIFY(!sitzung().Angemeldet);
        QCOMPARE(login.result(), 0);
        QCOMPARE(zeilen(QStringLiteral("SELECT count(*) FROM AnwenderLogin")), 0);
        QCOMPARE(zeilen(QStringLiteral("SELECT count(*) FROM Logbuch WHERE Funktionsname = 'AnwenderLogin' AND "
                                       "Beschreibung = 'Fehler beim Anmelden' AND Anwender = 'Administrator'")),
            1);
        // Searches the log's text columns for the typed password. The entry may name the user and
        // the failure, but not what was typed as password.
        QCOMPARE(zeilen(QStringLiteral("SELECT count(*) FROM Logbuch WHERE Anwender LIKE '%Falsch!42%' OR "
                                       "Description LIKE '%Falsch!42%' OR Beschreibung LIKE '%Falsch!42%'")),
            0);
    }

    void kleinGetippterNameMeldetAnUndTitelInGrossbuchstaben()
    {
        anwenderAnlegen(QStringLiteral("Max"), QStringLiteral("geheim"), false);
        // In this test the local variable hides the function hauptfenster(). The login gets the
        // window as its parent and changes its title on success.
        Hauptfenster hauptfenster;
        frmLogin login(&hauptfenster);
        anmelden(login, QStringLiteral("max"), QStringLiteral("geheim"));
        QVERIFY(sitzung().Angemeldet);
        // The session shows "max" as typed, while the title shows "MAX". The upper case is thus
        // only a matter of display.
        QCOMPARE(sitzung().Anwender, QStringLiteral("max"));
        QVERIFY(!sitzung().AdminRechte);
        QCOMPARE(hauptfenster.windowTitle(), QStringLiteral("TAV 2019  | Anwender: MAX | Datenbank = ") + datenbankArt());
    }

    void leererNameVerlangtEingabe()
    {
        frmLogin login;
        anmelden(login, QString(), QStringLiteral("x"));
        QCOMPARE(m_meldungen.gezeigt.size(), 1);
        QCOMPARE(m_meldungen.gezeigt[0].text, QStringLiteral("Bitte die Felder vollständig ausfüllen!"));
        // An empty name is refused before the password check. Had the check run, it would have
        // left an entry in the log.
        QCOMPARE(zeilen(QStringLiteral("SELECT count(*) FROM Logbuch")), 0);
    }

    void ohneMandantKeineAnmeldung()
    {
        // Name and password are correct here, so the missing Mandant is the only reason for the
        // refusal.
        m_umgebung->sql(QStringLiteral("DELETE FROM FirmenstammExtern"));
        frmLogin login;
        anmelden(login, QStringLiteral("Administrator"), Testumgebung::AdminKennwort);
        QCOMPARE(m_meldungen.gezeigt.size(), 1);
        QVERIFY(m_meldungen.gezeigt[0].text.startsWith(QStringLiteral("Es ist kein Mandant vorhanden")));
        QVERIFY(!sitzung().Angemeldet);
    }

    void kennwortNieInDenEinstellungen()
    {
        // Simulates a password left over in the settings. The login must neither offer it in the
        // field nor leave it in the files.
        Einstellungen::schreiben(QStringLiteral("PWD"), QStringLiteral("AltesKennwort"));
        frmLogin login;
        // Ohne Schlüsselbund (wie hier) ist "Passwort speichern" aus und gesperrt.
        auto* speichern = kind<QCheckBox>(login, "chkPasswortSpeichern");
        QVERIFY(!speichern->isChecked());
        QVERIFY(!speichern->isEnabled());
        QCOMPARE(kind<QLineEdit>(login, "txtPasswort")->text(), QString());
        anmelden(login, QStringLiteral("Administrator"), Testumgebung::AdminKennwort);
        QVERIFY(sitzung().Angemeldet);
        // The fallback "fehlt" tells a missing key from an emptied one: the entry is still there
        // after the login, but without content.
        QCOMPARE(Einstellungen::lesen(QStringLiteral("PWD"), QStringLiteral("fehlt")), QString());
        QCOMPARE(Einstellungen::lesen(QStringLiteral("PWDSave")), QStringLiteral("0"));
        QVERIFY(!einstellungsdateien().contains(Testumgebung::AdminKennwort.toUtf8()));
        QVERIFY(!einstellungsdateien().contains("AltesKennwort"));
    }

    void gemerkteWahlUndRueckfall_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("mandant");
        QTest::addColumn<QString>("anwender");
        QTest::addColumn<QString>("mandantGewaehlt");
        QTest::newRow("gemerkt") << "Max"
                                 << "2"
                                 << "Max"
                                 << "2";
        // Only the user is replaced here: "Weg" does not exist, so Administrator is proposed,
        // while the remembered Mandant 2 stays.
        QTest::newRow("Anwender gibt es nicht mehr") << "Weg"
                                                     << "2"
                                                     << "Administrator"
                                                     << "2";
        // If the Mandant is missing, the whole remembered choice is dropped: with "Max" and "9"
        // the dialog shows Administrator and 1, although Max exists.
        QTest::newRow("Mandant gibt es nicht mehr") << "Max"
                                                    << "9"
                                                    << "Administrator"
                                                    << "1";
    }
    void gemerkteWahlUndRueckfall()
    {
        QFETCH(QString, user);
        QFETCH(QString, mandant);
        QFETCH(QString, anwender);
        QFETCH(QString, mandantGewaehlt);
        anwenderAnlegen(QStringLiteral("Max"), QStringLiteral("geheim"), false);
        // Adds a second Mandant, so that "2" is a valid choice and differs from the default "1".
        m_umgebung->sql(QStringLiteral("INSERT INTO FirmenstammExtern (FirmenID, Name) VALUES (2, 'Zweiter')"));
        Einstellungen::schreiben(QStringLiteral("User"), user);
        Einstellungen::schreiben(QStringLiteral("Mandant"), mandant);
        frmLogin login;
        QCOMPARE(kind<QComboBox>(login, "cmbAnwender")->currentText(), anwender);
        QCOMPARE(kind<Auswahlliste>(login, "cmbMandant")->wert(), mandantGewaehlt);
        QVERIFY(!kind<QCheckBox>(login, "chkPasswortSpeichern")->isChecked());
    }

    void fokusBeginntBeimKennwort_data()
    {
        QTest::addColumn<bool>("mitAnwendern");
        QTest::addColumn<QString>("fokus");
        QTest::newRow("Name steht da") << true << "txtPasswort";
        QTest::newRow("kein Name") << false << "cmbAnwender";
    }
    void fokusBeginntBeimKennwort()
    {
        QFETCH(bool, mitAnwendern);
        QFETCH(QString, fokus);
        // Without users there is no name to propose, so typing has to start in the name field
        // instead of the password.
        if (!mitAnwendern)
            m_umgebung->sql(QStringLiteral("DELETE FROM Anwender"));
        frmLogin login;
        login.show();
        QVERIFY(QTest::qWaitForWindowActive(&login));
        QVERIFY(QApplication::focusWidget());
        QCOMPARE(QApplication::focusWidget()->objectName(), fokus);
        // Das schreibgeschützte Feld "Computer" liegt nicht im Weg der Tabulatortaste.
        for (int i = 0; i < 8; ++i) {
            // Each key press goes to the widget that has the focus at that moment, so the loop
            // walks through the tab order. Eight steps give it room to pass the dialog's input
            // fields.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QVERIFY(QApplication::focusWidget() != kind<QLineEdit>(login, "txtComputer"));
        }
    }

    void andererAnwenderLeertDasKennwort()
    {
        anwenderAnlegen(QStringLiteral("Max"), QStringLiteral("geheim"), false);
        frmLogin login;
        auto* kennwort = kind<QLineEdit>(login, "txtPasswort");
        kennwort->setText(QStringLiteral("halb getippt"));
        // The box starts on Administrator, so choosing Max really changes the index. Choosing the
        // current entry again would send no change signal.
        kind<QComboBox>(login, "cmbAnwender")->setCurrentIndex(kind<QComboBox>(login, "cmbAnwender")->findText("Max"));
        QCOMPARE(kennwort->text(), QString());
    }

    void langesKennwortImEditorAberNichtBeiDerAnmeldung()
    {
        // 25 characters, from a to y. The editor accepts them all, but the login field stops at
        // 20, so the login sends "abcdefghijklmnopqrst" and fails.
        const QString kennwort25 = QStringLiteral("abcdefghijklmnopqrstuvwxy");
        sitzung().Anwender = QStringLiteral("Administrator");
        {
            frmAnwender editor;
            nameEingeben(editor, QStringLiteral("Lang"));
            QTest::keyClicks(kind<QLineEdit>(editor, "txtPasswort"), kennwort25);
            QCOMPARE(kind<QLineEdit>(editor, "txtPasswort")->text(), kennwort25);
            kind<QPushButton>(editor, "cmdSpeichern")->click();
        }
        // The check itself accepts the full password. The failure further down is therefore due to
        // the length of the login field, not to the saved hash.
        QVERIFY(AnwenderPruefen(QStringLiteral("Lang"), kennwort25, QString()));

        frmLogin login;
        login.show();
        QVERIFY(QTest::qWaitForWindowExposed(&login));
        kind<QComboBox>(login, "cmbAnwender")->setEditText(QStringLiteral("Lang"));
        auto* feld = kind<QLineEdit>(login, "txtPasswort");
        QTest::keyClicks(feld, kennwort25);
        QCOMPARE(feld->text().size(), 20);
        // Saving in the editor has already produced messages. Clearing them makes value(0) the
        // message of the login.
        m_meldungen.gezeigt.clear();
        kind<QPushButton>(login, "cmdOK")->click();
        QVERIFY(!sitzung().Angemeldet);
        QCOMPARE(m_meldungen.gezeigt.value(0).symbol, Symbol::Fehler);
    }

    void speichernOhneOptionNimmtDieRechte_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("admin");
        // Max starts with admin rights and loses them when saved without a choice of rights. This
        // is the row in which the value really changes from true to false.
        QTest::newRow("vorhandener Anwender") << "Max" << false;
        // Der eingebaute Administrator verliert seine Rechte nie: sonst pflegt niemand mehr Anwender.
        QTest::newRow("Administrator") << "Administrator" << true;
    }
    void speichernOhneOptionNimmtDieRechte()
    {
        QFETCH(QString, name);
        QFETCH(bool, admin);
        anwenderAnlegen(QStringLiteral("Max"), QStringLiteral("alt"), true);
        // A name different from both edited users, so that AenderungsAnwender shows who made the
        // change and not whose record it is.
        sitzung().Anwender = QStringLiteral("Chefin");
        frmAnwender editor;
        nameEingeben(editor, name);
        kind<QLineEdit>(editor, "txtPasswort")->setText(QStringLiteral("neu"));
        // Neither option may be preselected after the name was entered. The test then saves in
        // just this state.
        QVERIFY(!kind<QRadioButton>(editor, "optAdministrator")->isChecked());
        QVERIFY(!kind<QRadioButton>(editor, "optEingeschraenkt")->isChecked());
        kind<QPushButton>(editor, "cmdSpeichern")->click();
        QCOMPARE(m_meldungen.gezeigt.last().text,
            QStringLiteral("Anwenderrechte geändert!\n"
                           "Änderungen werden erst nach dem nächsten Programmstart wirksam"));
        const QString filter = QStringLiteral(" FROM Anwender WHERE Anwender = '%1'").arg(name);
        QCOMPARE(m_umgebung->wert(QStringLiteral("SELECT AdminRechte") + filter).toBool(), admin);
        QCOMPARE(m_umgebung->wert(QStringLiteral("SELECT AenderungsAnwender") + filter).toString(),
            QStringLiteral("Chefin"));
        QCOMPARE(m_umgebung->wert(QStringLiteral("SELECT DatumAenderung") + filter).toDate(), QDate::currentDate());
        QVERIFY(AnwenderPruefen(name, QStringLiteral("neu"), QString()));
        // Still Administrator and Max: saving a known name changes its record and does not add a
        // second one.
        QCOMPARE(zeilen(QStringLiteral("SELECT count(*) FROM Anwender")), 2);
    }

    void neuerAnwenderMitAdministratorrechten()
    {
        sitzung().Anwender = QStringLiteral("Administrator");
        frmAnwender editor;
        nameEingeben(editor, QStringLiteral("Neu"));
        kind<QLineEdit>(editor, "txtPasswort")->setText(QStringLiteral("x"));
        // The counterpart to saving without an option: the chosen right is stored, and a new
        // record gets its creation date.
        kind<QRadioButton>(editor, "optAdministrator")->setChecked(true);
        kind<QPushButton>(editor, "cmdSpeichern")->click();
        QCOMPARE(
            m_umgebung->wert(QStringLiteral("SELECT AdminRechte FROM Anwender WHERE Anwender = 'Neu'")).toBool(), true);
        QCOMPARE(m_umgebung->wert(QStringLiteral("SELECT DatumAnlage FROM Anwender WHERE Anwender = 'Neu'")).toDate(),
            QDate::currentDate());
    }

    void leereEingabeWirdAbgewiesen()
    {
        frmAnwender editor;
        nameEingeben(editor, QStringLiteral("Ohne Kennwort"));
        auto* name = kind<QComboBox>(editor, "cmbAnwender");
        kind<QPushButton>(editor, "cmdSpeichern")->click();
        QCOMPARE(m_meldungen.gezeigt.value(0).text,
            QStringLiteral("Ihre Eingabe ist ungültig. Wiederholen Sie den Vorgang!"));
        // After the refusal the name is cleared as well, so the entry starts over. Only the
        // built-in user remains in the table.
        QCOMPARE(name->currentText(), QString());
        QCOMPARE(zeilen(QStringLiteral("SELECT count(*) FROM Anwender")), 1);
    }

    void administratorUndAngemeldeterSindNichtLoeschbar()
    {
        anwenderAnlegen(QStringLiteral("Max"), QStringLiteral("geheim"), false);
        // Written differently from the stored "Max" on purpose: the protection against deleting
        // oneself has to ignore case.
        sitzung().Anwender = QStringLiteral("max");
        frmAnwender editor;
        editor.show();
        QVERIFY(QTest::qWaitForWindowActive(&editor));
        auto* name = kind<QComboBox>(editor, "cmbAnwender");
        auto* loeschen = kind<QPushButton>(editor, "cmdLoeschen");

        name->setFocus();
        name->setEditText(QStringLiteral("Administrator"));
        // Leaving the name field brings up the warning and locks only deletion. Saving stays
        // possible, since the Administrator's password may be changed.
        kind<QLineEdit>(editor, "txtPasswort")->setFocus();
        QCOMPARE(m_meldungen.gezeigt.size(), 1);
        QCOMPARE(m_meldungen.gezeigt[0].text, QStringLiteral("Der Administrator kann nicht gelöscht werden"));
        QCOMPARE(m_meldungen.gezeigt[0].symbol, Symbol::Warnung);
        QVERIFY(!loeschen->isEnabled());
        QVERIFY(kind<QPushButton>(editor, "cmdSpeichern")->isEnabled());

        // Der angemeldete Anwender (anders geschrieben) kann sich nicht selbst löschen.
        name->setCurrentIndex(name->findText(QStringLiteral("Max")));
        // setCurrentIndex() does not send activated(); Qt reserves that signal for a choice made
        // by the user. The test therefore sends it itself, or the editor would not react.
        emit name->activated(name->currentIndex());
        QVERIFY(!loeschen->isEnabled());
        // The function refuses by itself, without relying on the locked button, and does so in any
        // spelling. The count of 2 confirms that nothing was deleted.
        QCOMPARE(anwenderLoeschen(QStringLiteral("MAX")).istFehler(), true);
        QCOMPARE(anwenderLoeschen(QStringLiteral("administrator")).istFehler(), true);
        QCOMPARE(zeilen(QStringLiteral("SELECT count(*) FROM Anwender")), 2);
    }

    void anwenderLoeschenNachFrage_data()
    {
        QTest::addColumn<bool>("ja");
        QTest::newRow("Ja") << true;
        QTest::newRow("Nein") << false;
    }
    void anwenderLoeschenNachFrage()
    {
        QFETCH(bool, ja);
        anwenderAnlegen(QStringLiteral("Max"), QStringLiteral("geheim"), false);
        sitzung().Anwender = QStringLiteral("Administrator");
        // Has to be set before the click, because the question is answered while click() is still
        // running.
        m_meldungen.antwort = ja ? Antwort::Ja : Antwort::Nein;
        frmAnwender editor;
        auto* name = kind<QComboBox>(editor, "cmbAnwender");
        name->setCurrentIndex(name->findText(QStringLiteral("Max")));
        emit name->activated(name->currentIndex());
        auto* loeschen = kind<QPushButton>(editor, "cmdLoeschen");
        QVERIFY(loeschen->isEnabled());
        loeschen->click();
        QCOMPARE(m_meldungen.gezeigt.value(0).text,
            QStringLiteral("Soll der Anwender wirklich aus dem System gelöscht werden?"));
        // No is preselected, so pressing Enter too quickly deletes nobody.
        QVERIFY(m_meldungen.gezeigt.value(0).neinVorgewaehlt);
        QCOMPARE(zeilen(QStringLiteral("SELECT count(*) FROM Anwender WHERE Anwender = 'Max'")), ja ? 0 : 1);
        // With Ja there are two messages, the question and the confirmation; with Nein it ends
        // with the question.
        QCOMPARE(m_meldungen.gezeigt.size(), ja ? 2 : 1);
        if (ja) {
            QCOMPARE(m_meldungen.gezeigt[1].text, QStringLiteral("Anwender wurde gelöscht!"));
            // The name must also vanish from the open window's list, or it could be chosen again.
            QCOMPARE(name->findText(QStringLiteral("Max")), -1);
        }
    }

    void sperreVerlangtGenauDasKennwort_data()
    {
        QTest::addColumn<QString>("kennwort");
        QTest::addColumn<bool>("entsperrt");
        QTest::newRow("richtig") << Testumgebung::AdminKennwort << true;
        // This row only makes sense as long as AdminKennwort contains a lower-case letter.
        // Otherwise toUpper() would change nothing and the row would contradict "richtig".
        QTest::newRow("andere Schreibweise") << Testumgebung::AdminKennwort.toUpper() << false;
        QTest::newRow("falsch") << "Geheim!2" << false;
        QTest::newRow("leer") << "" << false;
    }
    void sperreVerlangtGenauDasKennwort()
    {
        QFETCH(QString, kennwort);
        QFETCH(bool, entsperrt);
        frmLogin login;
        // The lock belongs to a session that is logged in, so a real login comes first. The lock
        // window then shows this session's user and does not let the name be changed.
        anmelden(login, QStringLiteral("Administrator"), Testumgebung::AdminKennwort);
        QVERIFY(sitzung().Angemeldet);

        frmProgrammSperren sperre;
        sperre.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sperre));
        QCOMPARE(kind<QLineEdit>(sperre, "txtAnwender")->text(), QStringLiteral("Administrator"));
        QVERIFY(kind<QLineEdit>(sperre, "txtAnwender")->isReadOnly());
        QTest::keyClicks(kind<QLineEdit>(sperre, "txtPasswort"), kennwort);
        QTest::keyClick(kind<QLineEdit>(sperre, "txtPasswort"), Qt::Key_Return);
        // Only the right password closes the window with Accepted. After a wrong or empty one it
        // stays visible and result() remains 0.
        QCOMPARE(sperre.isVisible(), !entsperrt);
        QCOMPARE(sperre.result(), entsperrt ? int(QDialog::Accepted) : 0);
        if (!entsperrt) {
            QCOMPARE(m_meldungen.gezeigt.size(), 1);
            QCOMPARE(m_meldungen.gezeigt[0].text, QStringLiteral("Benutzername und Kennwort ungültig!"));
            // Weder Escape noch Schließen beenden die Sperre.
            QTest::keyClick(&sperre, Qt::Key_Escape);
            // Escape arrives as a key press, close() as a close event. The window has to turn down
            // both, since either would otherwise end a dialog.
            sperre.close();
            QVERIFY(sperre.isVisible());
        }
    }
};

// Creates main() with a QApplication and runs the slots of the class. As the class is declared in
// a .cpp file, its moc output has to be included below it.
QTEST_MAIN(tst_anmeldung)
#include "tst_anmeldung.moc"
