/*
 * Runs the commands of the main window by their names and checks which windows, messages and
 * database entries result. init() creates the test environment, then the main window, and
 * registers the commands on it before any test calls befehlAusfuehren(). Child windows are found
 * by type through offen(), and their fields by object name through kind(). The session is shared
 * by the whole program, so the tests set user and rights there before running a command. The
 * number range editor is also tested on its own, without the main window.
 */
#include "Auswahlliste.h"
#include "Bedienung.h"
#include "Hauptfenster.h"
#include "Kennwort.h"
#include "Kindfenster.h"
#include "Meldungsbox.h"
#include "Meldungsfaenger.h"
#include "Rahmenbefehle.h"
#include "Sitzung.h"
#include "Testumgebung.h"
#include "frmAnwender.h"
#include "frmMandantWechsel.h"
#include "frmNummerkreise.h"
#include "frmProgrammSperren.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>

/// Die Befehle der Rahmenfenster im Hauptfenster, der Mandantenwechsel und der Nummernkreis-Editor.
class tst_rahmenbefehle : public QObject {
    Q_OBJECT

    std::unique_ptr<Testumgebung> m_umgebung;
    // Declared after the test environment, so it is destroyed before it, in the same order as in
    // cleanup().
    std::unique_ptr<Hauptfenster> m_hauptfenster;
    Meldungsfaenger m_meldungen;

    // Looks at the widget inside each child window, not at the frame around it. Returns the first
    // match, or nullptr if no window of this type is open.
    template <class T> static T* offen()
    {
        for (QMdiSubWindow* f : kindfensterListe()) {
            if (T* fenster = qobject_cast<T*>(f->widget()))
                return fenster;
        }
        return nullptr;
    }

private slots:
    // cleanup() destroys the main window after every test. Qt would otherwise ask the application
    // to quit with the last window, which could end the waiting loops of later tests.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    void init()
    {
        m_umgebung = std::make_unique<Testumgebung>();
        m_meldungen.einschalten(Antwort::Ok);
        m_hauptfenster = std::make_unique<Hauptfenster>();
        rahmenBefehleRegistrieren(*m_hauptfenster);
        m_hauptfenster->show();
    }

    void cleanup()
    {
        // The windows go first, while the environment they work with still exists.
        m_hauptfenster.reset();
        Meldungsfaenger::ausschalten();
        m_umgebung.reset();
    }

    void adminbefehleErreichenDiePruefung_data()
    {
        QTest::addColumn<QString>("befehl");
        QTest::newRow("Anwender") << "Anwender";
        QTest::newRow("Datensicherung") << "Datensicherung";
        QTest::newRow("Datenbank öffnen") << "Datenbank öffnen";
        QTest::newRow("Datenbank-Manager") << "Datenbank-Manager";
    }
    void adminbefehleErreichenDiePruefung()
    {
        QFETCH(QString, befehl);
        // Logged in but without admin rights: the command must reach its check and show one
        // message, and no window may open. The expected text is read from the table, so a new
        // wording there does not break the test.
        sitzung().Angemeldet = true;
        sitzung().AdminRechte = false;
        m_hauptfenster->befehlAusfuehren(befehl);
        QCOMPARE(m_meldungen.gezeigt.size(), 1);
        QCOMPARE(m_meldungen.gezeigt[0].text,
            m_umgebung->wert(QStringLiteral("SELECT DE FROM Meldungen WHERE ID = 116")).toString());
        QVERIFY(kindfensterListe().isEmpty());
    }

    void befehleOeffnenIhreFenster()
    {
        sitzung().AdminRechte = true;
        m_hauptfenster->befehlAusfuehren(QStringLiteral("Anwender"));
        QVERIFY(offen<frmAnwender>());
        m_hauptfenster->befehlAusfuehren(QStringLiteral("Nummernkreise"));
        QVERIFY(offen<frmNummerkreise>());
        m_hauptfenster->befehlAusfuehren(QStringLiteral("Mandant wechsel"));
        QVERIFY(offen<frmMandantWechsel>());
        // Ein zweiter Aufruf holt das offene Fenster nach vorn, statt ein weiteres zu öffnen.
        m_hauptfenster->befehlAusfuehren(QStringLiteral("Nummernkreise"));
        // Three different windows were opened and one command was repeated, so a fourth window
        // would mean that the open one was not reused.
        QCOMPARE(kindfensterListe().size(), 3);
        QVERIFY(m_meldungen.gezeigt.isEmpty());
    }

    void sperrenWartetAufDasKennwort()
    {
        sitzung().Anwender = QStringLiteral("Administrator");
        // The lock window expects the password of the current user. The hash stored here belongs
        // to the same password that is typed in below.
        sitzung().AnwenderKennwortHash = kennwortHashBilden(Testumgebung::AdminKennwort);
        bool gesperrt = false;
        // "Sperren" returns only after unlocking, so the entry has to be scheduled before the
        // command and runs in the event loop of the modal window. If the window is not found,
        // gesperrt stays false and the check after the command fails.
        QTimer::singleShot(0, this, [&gesperrt] {
            auto* sperre = qobject_cast<frmProgrammSperren*>(QApplication::activeModalWidget());
            QVERIFY(sperre);
            gesperrt = sperre->isVisible();
            kind<QLineEdit>(*sperre, "txtPasswort")->setText(Testumgebung::AdminKennwort);
            kind<QPushButton>(*sperre, "cmdEntsperren")->click();
        });
        m_hauptfenster->befehlAusfuehren(QStringLiteral("Sperren"));
        QVERIFY(gesperrt);
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(m_meldungen.gezeigt.isEmpty());
    }

    void mandantWechseln()
    {
        // The second client must be in the table before the window opens, because the list is
        // expected to offer it.
        m_umgebung->sql(QStringLiteral("INSERT INTO FirmenstammExtern (FirmenID, Name, plz, Ort) VALUES "
                                       "(2, 'Zweiter Verein', '01067', 'Dresden')"));
        m_hauptfenster->befehlAusfuehren(QStringLiteral("Mandant wechsel"));
        frmMandantWechsel* fenster = offen<frmMandantWechsel>();
        QVERIFY(fenster);
        QCOMPARE(fenster->windowTitle(), QStringLiteral("Mandanten wechsel"));
        auto* liste = kind<Auswahlliste>(*fenster, "cmbMandant");
        QCOMPARE(liste->wert(), QStringLiteral("1"));
        // The current client 1 is preselected. After the choice of 2 and OK the session must hold
        // both the new number and the letterhead belonging to it.
        QVERIFY(liste->setWert(2));
        kind<QPushButton>(*fenster, "cmdOK")->click();
        QCOMPARE(sitzung().FirmenID, qint64(2));
        QCOMPARE(sitzung().briefkopf.Name, QStringLiteral("Zweiter Verein"));
        // The window may close only when the event loop runs again, so its disappearance is
        // awaited.
        QTRY_VERIFY(!offen<frmMandantWechsel>());
    }

    void nummernkreisBearbeiten()
    {
        // Set before saving, because the name of the current user is expected in
        // AenderungsAnwender afterwards.
        sitzung().Anwender = QStringLiteral("Administrator");
        frmNummerkreise editor;
        QCOMPARE(editor.windowTitle(), QStringLiteral("Nummernkreise"));
        QCOMPARE(editor.funktionsliste()->count(), 2);
        QVERIFY(!editor.ausfuehrenKnopf()->isEnabled());
        // Moves to the record SEPA. Its key is read-only, so only value and description can be
        // changed.
        editor.navigieren(3);
        auto* schluessel = kind<QLineEdit>(editor, "txtSchluessel");
        QCOMPARE(schluessel->text(), QStringLiteral("SEPA"));
        QVERIFY(schluessel->isReadOnly());
        kind<QLineEdit>(editor, "txtWert")->setText(QStringLiteral("41"));
        kind<QLineEdit>(editor, "txtBezeichnung")->setText(QStringLiteral("Lastschriftläufe"));
        // The button is disabled until a function is chosen. The fields are filled before that, so
        // choosing the function must not load the old values over them.
        editor.funktionWaehlen(Funktion::Bearbeiten);
        QVERIFY(editor.ausfuehrenKnopf()->isEnabled());
        editor.ausfuehrenKnopf()->click();
        QCOMPARE(m_meldungen.gezeigt.size(), 1);
        QCOMPARE(m_meldungen.gezeigt[0].text,
            m_umgebung->wert(QStringLiteral("SELECT DE FROM Meldungen WHERE ID = 70")).toString());
        const QString filter = QStringLiteral(" FROM NummernKreise WHERE Schluessel = 'SEPA'");
        QCOMPARE(m_umgebung->wert(QStringLiteral("SELECT Wert") + filter).toLongLong(), qint64(41));
        QCOMPARE(m_umgebung->wert(QStringLiteral("SELECT Bezeichnung") + filter).toString(),
            QStringLiteral("Lastschriftläufe"));
        QCOMPARE(m_umgebung->wert(QStringLiteral("SELECT AenderungsAnwender") + filter).toString(),
            QStringLiteral("Administrator"));
        // After saving the editor still shows the same record, now with a date of change.
        QCOMPARE(schluessel->text(), QStringLiteral("SEPA"));
        QVERIFY(!kind<QLineEdit>(editor, "txtDatumAenderung")->text().isEmpty());
    }

    void nummernkreisNurZahlen_data()
    {
        QTest::addColumn<QString>("eingabe");
        QTest::addColumn<bool>("angenommen");
        QTest::newRow("Zahl") << "12" << true;
        // Letters within a number and a minus sign are both refused; only "12" passes.
        QTest::newRow("Buchstaben") << "4a" << false;
        QTest::newRow("negativ") << "-3" << false;
    }
    void nummernkreisNurZahlen()
    {
        QFETCH(QString, eingabe);
        QFETCH(bool, angenommen);
        frmNummerkreise editor;
        editor.show();
        // Keyboard focus exists only in an active window, and the value is checked when the field
        // loses it. Without this wait the check might not run at all.
        QVERIFY(QTest::qWaitForWindowActive(&editor));
        auto* wert = kind<QLineEdit>(editor, "txtWert");
        wert->setFocus();
        wert->setText(eingabe);
        // Leaving the field triggers the check. "12" stays without a message; "4a" is cleared, one
        // message appears and the focus goes back to the value field.
        kind<QLineEdit>(editor, "txtBezeichnung")->setFocus();
        QCOMPARE(wert->text(), angenommen ? eingabe : QString());
        QCOMPARE(m_meldungen.gezeigt.size(), angenommen ? 0 : 1);
        if (!angenommen) {
            QCOMPARE(m_meldungen.gezeigt[0].text, QStringLiteral("Es sind nur nummerische Werte erlaubt!"));
            QCOMPARE(QApplication::focusWidget(), wert);
        }
    }

    void leererWertWirdNichtGespeichert()
    {
        frmNummerkreise editor;
        const QString schluessel = kind<QLineEdit>(editor, "txtSchluessel")->text();
        // The old number is read for the record that the editor shows on opening, so the test does
        // not depend on a certain key.
        const qint64 vorher
            = m_umgebung->wert(QStringLiteral("SELECT Wert FROM NummernKreise WHERE Schluessel = '%1'").arg(schluessel))
                  .toLongLong();
        kind<QLineEdit>(editor, "txtWert")->clear();
        editor.funktionWaehlen(Funktion::Bearbeiten);
        // Calls the function directly instead of clicking the button, so the check for empty
        // fields must lie in ausfuehren() or behind it. One empty field is counted and the number
        // in the table stays as it was.
        editor.ausfuehren();
        QVERIFY(m_meldungen.gezeigt.value(0).text.startsWith(QStringLiteral("Sie haben 1 Feld(er)")));
        QCOMPARE(
            m_umgebung->wert(QStringLiteral("SELECT Wert FROM NummernKreise WHERE Schluessel = '%1'").arg(schluessel))
                .toLongLong(),
            vorher);
    }
};

QTEST_MAIN(tst_rahmenbefehle)
#include "tst_rahmenbefehle.moc"
