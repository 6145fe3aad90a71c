/*
 * Sends mouse and keyboard events to a visible main window and checks how child windows, lists and
 * the ribbon react. Tests with a main window get it from hauptfensterZeigen, which waits until it
 * is active, since keyboard focus exists only in an active window. Events are sent directly to a
 * widget, but focus changes, closing and resizing may take effect later, so the tests wait for
 * them with QTRY_VERIFY or keinRahmenMehr. Whether a child window is really closed is judged by
 * the list of frames in the MDI area. The main window is local to a test and is therefore gone
 * before cleanup removes the environment.
 */
#include "Hauptfenster.h"
#include "Kindfenster.h"
#include "Listenbefehle.h"
#include "Meldungsfaenger.h"
#include "Ribbon.h"
#include "Sitzung.h"
#include "Testumgebung.h"
#include "frmAbout.h"
#include "frmAnwender.h"
#include "frmMandantWechsel.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <memory>

/**
 * Bedienung der Fenster mit Maus und Tastatur: das Mausrad über Listen, das Schließen von
 * Kindfenstern samt Rahmen und mit den üblichen Tasten, das Menüband mit der Tastatur und das
 * Aussehen gesperrter Befehle.
 */
class tst_fensterbedienung : public QObject {
    Q_OBJECT

    std::unique_ptr<Testumgebung> m_umgebung;
    // Answers message boxes with Ok so that they do not block, and keeps their texts in gezeigt.
    Meldungsfaenger m_meldungen;

    // The caller owns the window, and it is destroyed at the end of the test. Without an active
    // window the focus checks would fail for reasons unrelated to the program, so the run is
    // aborted at once.
    static std::unique_ptr<Hauptfenster> hauptfensterZeigen()
    {
        auto h = std::make_unique<Hauptfenster>();
        h->resize(1200, 800);
        h->show();
        h->activateWindow();
        if (!QTest::qWaitForWindowActive(h.get()))
            qFatal("Hauptfenster wird nicht aktiv");
        return h;
    }

    /// Eine Drehung des Rads über dem Feld, so wie sie vom Fenstersystem käme.
    static void rad(QWidget* feld, int schritte)
    {
        // The event needs the position twice, relative to the field and on the screen, and both
        // have to mean the same point.
        const QPointF mitte = QPointF(feld->rect().center());
        // Qt counts 120 units for one notch of an ordinary wheel, and a negative y turns towards
        // the user, that is, downwards. One step gives -120.
        QWheelEvent drehung(mitte, feld->mapToGlobal(mitte), QPoint(), QPoint(0, -120 * schritte), Qt::NoButton,
            Qt::NoModifier, Qt::NoScrollPhase, false);
        // Goes through QApplication and not straight to the field's handler. Event filters see it,
        // and an event the field ignores is passed on to its parents, which is what scrolls the
        // page.
        QApplication::sendEvent(feld, &drehung);
    }

    /// Der Wert, den das Rad verstellen könnte, als Text.
    static QString wert(const QWidget* feld)
    {
        if (const auto* liste = qobject_cast<const QComboBox*>(feld))
            return liste->currentText();
        // QSpinBox and QDateEdit both derive from QAbstractSpinBox, so this one branch serves the
        // number and the date field.
        if (const auto* zahl = qobject_cast<const QAbstractSpinBox*>(feld))
            return zahl->text();
        return QString();
    }

    /// Wartet, bis kein Kindfenster mehr offen ist, auch kein leerer, nur versteckter Rahmen.
    static bool keinRahmenMehr(const Hauptfenster& h)
    {
        // Returns as soon as the list is empty, or false after two seconds. A frame that is merely
        // hidden is still in the list and keeps the wait going.
        return QTest::qWaitFor([&] { return h.arbeitsflaeche()->subWindowList().isEmpty(); }, 2000);
    }

private slots:
    // Tests open and close windows repeatedly, and the application must not quit when the last one
    // goes.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    void init()
    {
        m_umgebung = std::make_unique<Testumgebung>();
        m_meldungen.einschalten(Antwort::Ok);
    }

    // Message capture ends before the environment is removed. The main window has already been
    // destroyed when the test function returned.
    void cleanup()
    {
        Meldungsfaenger::ausschalten();
        m_umgebung.reset();
    }

    // The row names a kind of field. The widget is created in the test, since it needs a parent
    // page there.
    void mausradNurMitFokus_data()
    {
        QTest::addColumn<QString>("art");
        QTest::newRow("Auswahlliste") << QStringLiteral("liste");
        QTest::newRow("editierbare Auswahlliste") << QStringLiteral("editierbar");
        QTest::newRow("Zahlenfeld") << QStringLiteral("zahl");
        QTest::newRow("Datumsfeld") << QStringLiteral("datum");
    }

    /// Rollen über ein Feld ohne Fokus rollt die Seite und lässt den Wert stehen; mit Fokus verstellt es ihn.
    void mausradNurMitFokus()
    {
        QFETCH(QString, art);
        const auto h = hauptfensterZeigen();

        auto* fenster = new QWidget;
        auto* rollbereich = new QScrollArea(fenster);
        auto* seite = new QWidget;
        auto* spalte = new QVBoxLayout(seite);
        // Holds the focus during the first half of the test, so that the field under the wheel
        // demonstrably does not have it.
        auto* anderes = new QLineEdit(seite);
        spalte->addWidget(anderes);
        QWidget* feld = nullptr;
        if (art == QLatin1String("liste") || art == QLatin1String("editierbar")) {
            auto* liste = new QComboBox(seite);
            liste->addItems({ QStringLiteral("Folge-Lastschrift"), QStringLiteral("letztmalige Lastschrift"),
                QStringLiteral("Einmal-Lastschrift") });
            liste->setEditable(art == QLatin1String("editierbar"));
            feld = liste;
        } else if (art == QLatin1String("zahl")) {
            // 50 lies in the middle of the range, so the wheel could change the value in either
            // direction.
            auto* zahl = new QSpinBox(seite);
            zahl->setRange(0, 100);
            zahl->setValue(50);
            feld = zahl;
        } else {
            feld = new QDateEdit(QDate(2027, 6, 15), seite);
        }
        spalte->addWidget(feld);
        // Makes the page much taller than the 300 pixel window. Without that there would be
        // nothing to scroll, and the check of the scroll bar could not succeed.
        spalte->addSpacing(2000);
        rollbereich->setWidget(seite);
        (new QVBoxLayout(fenster))->addWidget(rollbereich);
        fenster->resize(400, 300);
        QVERIFY(kindfensterZeigen(fenster));
        anderes->setFocus();
        // Focus arrives through the event loop, so the test waits for it before it sends the wheel
        // event.
        QTRY_VERIFY(anderes->hasFocus());

        const QString vorher = wert(feld);
        const int rollstand = rollbereich->verticalScrollBar()->value();
        rad(feld, 1);
        QCOMPARE(wert(feld), vorher);
        // Combo boxes and spin boxes take focus from the wheel by default in Qt. If this one did,
        // the next turn of the wheel would change its value.
        QVERIFY(!feld->hasFocus());
        QVERIFY2(rollbereich->verticalScrollBar()->value() > rollstand, "die Seite rollt nicht weiter");

        feld->setFocus();
        QTRY_VERIFY(feld->hasFocus());
        // The same turn as before, now with focus. This rules out that the value stayed put
        // earlier only because the event had no effect at all.
        rad(feld, 1);
        QVERIFY2(wert(feld) != vorher, "mit Fokus verstellt das Rad den Wert");
    }

    /// "Ok" im Mandantenwechsel und "Speichern" der Anwender schließen das Fenster samt Rahmen.
    void befehlSchliesstDenRahmen()
    {
        const auto h = hauptfensterZeigen();

        frmMandantWechsel* wechsel = frmMandantWechsel::Aufruf();
        QVERIFY(wechsel);
        // One frame has to exist first; otherwise the wait for an empty list would succeed without
        // anything having been closed.
        QCOMPARE(h->arbeitsflaeche()->subWindowList().size(), 1);
        wechsel->findChild<QPushButton*>("cmdOK")->click();
        QVERIFY(keinRahmenMehr(*h));

        frmAnwender* anwender = frmAnwender::Aufruf();
        QVERIFY(anwender);
        auto* name = anwender->findChild<QComboBox*>("cmbAnwender");
        auto* kennwort = anwender->findChild<QLineEdit*>("txtPasswort");
        // The focus moves from field to field as it does for a user, so that whatever the window
        // does on entering or leaving a field takes place.
        name->setFocus();
        QTRY_VERIFY(name->hasFocus());
        name->setEditText(QStringLiteral("Kassenwart"));
        kennwort->setFocus();
        QTRY_VERIFY(kennwort->hasFocus());
        kennwort->setText(Testumgebung::AdminKennwort);
        // click() does nothing on a disabled button. Checking first gives a clear failure here and
        // not a puzzling count of messages later.
        QVERIFY(anwender->findChild<QPushButton*>("cmdSpeichern")->isEnabled());
        // Drops earlier messages so that the count below refers to saving alone.
        m_meldungen.gezeigt.clear();
        anwender->findChild<QPushButton*>("cmdSpeichern")->click();
        QCOMPARE(m_meldungen.gezeigt.size(), 1);
        QVERIFY(m_meldungen.gezeigt.first().text.startsWith(QStringLiteral("Anwenderrechte geändert!")));
        QVERIFY(keinRahmenMehr(*h));
        // Auch später taucht kein leerer Rahmen auf, etwa beim Anordnen der Fenster.
        h->arbeitsflaeche()->tileSubWindows();
        QVERIFY(h->arbeitsflaeche()->subWindowList().isEmpty());
    }

    // The last column says whether the key may close the window. Esc closes a list and a window
    // without fields, but not one with an input field, while Ctrl+F4 closes all three.
    void schliesstasten_data()
    {
        QTest::addColumn<QKeyCombination>("taste");
        QTest::addColumn<QString>("fenster");
        QTest::addColumn<bool>("schliesst");
        const QKeyCombination strgF4(Qt::ControlModifier, Qt::Key_F4);
        const QKeyCombination strgW(Qt::ControlModifier, Qt::Key_W);
        const QKeyCombination esc(Qt::Key_Escape);
        QTest::newRow("Strg+F4, Liste") << strgF4 << QStringLiteral("Mandant") << true;
        QTest::newRow("Strg+W, Liste") << strgW << QStringLiteral("Mandant") << true;
        QTest::newRow("Esc, Liste") << esc << QStringLiteral("Mandant") << true;
        QTest::newRow("Strg+F4, ohne Felder") << strgF4 << QStringLiteral("Info") << true;
        QTest::newRow("Esc, ohne Felder") << esc << QStringLiteral("Info") << true;
        QTest::newRow("Strg+F4, Eingabefeld") << strgF4 << QStringLiteral("Anwender") << true;
        // Esc verwürfe ohne Frage, was im Kennwortfeld steht.
        QTest::newRow("Esc, Eingabefeld") << esc << QStringLiteral("Anwender") << false;
    }

    /// Die üblichen Tasten schließen das aktive Kindfenster, Esc nur, wo nichts Getipptes verloren geht.
    void schliesstasten()
    {
        QFETCH(QKeyCombination, taste);
        QFETCH(QString, fenster);
        QFETCH(bool, schliesst);
        const auto h = hauptfensterZeigen();

        QWidget* offen = nullptr;
        // Typing "abc" puts unsaved text into the password field, the very input that Esc must not
        // discard.
        if (fenster == QLatin1String("Anwender")) {
            offen = frmAnwender::Aufruf();
            auto* kennwort = offen->findChild<QLineEdit*>("txtPasswort");
            kennwort->setFocus();
            QTRY_VERIFY(kennwort->hasFocus());
            QTest::keyClicks(kennwort, QStringLiteral("abc"));
        } else if (fenster == QLatin1String("Mandant")) {
            offen = frmMandantWechsel::Aufruf();
            // The list gets the focus so that the key passes through it first. The window has to
            // close even though a combo box handles keys itself.
            auto* liste = offen->findChild<QComboBox*>("cmbMandant");
            liste->setFocus();
            QTRY_VERIFY(liste->hasFocus());
        } else {
            // Nur Bild und Text: die Tasten gehen an das, was nach dem Öffnen den Fokus hat.
            offen = frmAbout::Aufruf();
        }
        QVERIFY(offen);
        // If nothing has the focus, the key goes to the main window, which has to handle the
        // shortcut in that case too.
        QWidget* empfaenger = QApplication::focusWidget() ? QApplication::focusWidget() : h.get();
        QTest::keyClick(empfaenger, taste.key(), taste.keyboardModifiers());
        if (schliesst) {
            QVERIFY(keinRahmenMehr(*h));
        } else {
            // That nothing happens cannot be waited for, so the test allows 50 ms for a delayed
            // close and then checks that the frame is still there.
            QTest::qWait(50);
            QCOMPARE(h->arbeitsflaeche()->subWindowList().size(), 1);
            QVERIFY(offen->isVisible());
        }
    }

    /// Spalten einer Liste sind so breit wie Inhalt und Überschrift; die letzte füllt den Rest, auch nach dem
    /// Vergrößern.
    void spaltenPassenZumInhalt()
    {
        // Declared before the window, so it is destroyed after it, and the view inside the window
        // does not outlive its model.
        QStandardItemModel modell;
        modell.setHorizontalHeaderLabels({ QStringLiteral("Nr"), QStringLiteral("IBAN"),
            QStringLiteral("Auftragsnummer"), QStringLiteral("Sepa-Type"), QStringLiteral("Bemerkung") });
        QWidget fenster;
        QTreeView* ansicht = modellansicht(QStringLiteral("lvTest"), &modell, &fenster);
        (new QVBoxLayout(&fenster))->addWidget(ansicht);
        fenster.resize(700, 300);
        fenster.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fenster));
        // Zeilen kommen einzeln dazu, wie beim Lesen einer Liste.
        for (int i = 0; i < 3; ++i) {
            // The rows are added after the window is visible, so widths measured once on the empty
            // list would be too small. The model takes ownership of the items.
            modell.appendRow({ new QStandardItem(QString::number(i + 1)),
                new QStandardItem(QStringLiteral("DE81207300001234567890")), new QStandardItem(QStringLiteral("7")),
                new QStandardItem(QStringLiteral("Folge-Lastschrift")), new QStandardItem(QStringLiteral("kurz")) });
        }
        QHeaderView* kopf = ansicht->header();
        // True if the column is wider than its heading and its cell texts. Heading and cells are
        // measured with their own fonts, as these can differ. The comparison is strict because the
        // text also needs some space around it.
        const auto passt = [&](int spalte) {
            const QFontMetrics schrift = ansicht->fontMetrics();
            int breitester
                = kopf->fontMetrics().horizontalAdvance(modell.headerData(spalte, Qt::Horizontal).toString());
            for (int zeile = 0; zeile < modell.rowCount(); ++zeile)
                breitester = std::max(breitester, schrift.horizontalAdvance(modell.item(zeile, spalte)->text()));
            return ansicht->columnWidth(spalte) > breitester;
        };
        // The widths may be adjusted only after the rows have been added, so the long IBAN column
        // is polled before the others are checked once.
        QTRY_VERIFY(passt(1));
        // Columns 0 to 3 follow their content. Column 4 is left out because it takes whatever
        // width remains.
        for (int spalte = 0; spalte < 4; ++spalte)
            QVERIFY2(passt(spalte), qPrintable(modell.headerData(spalte, Qt::Horizontal).toString()));
        // Left edge plus width of the last column. If this equals the viewport width, there is
        // neither a gap on the right nor anything to scroll sideways.
        const auto rechterRand = [&] { return kopf->sectionViewportPosition(4) + kopf->sectionSize(4); };
        QCOMPARE(rechterRand(), ansicht->viewport()->width());

        fenster.resize(1200, 300);
        // Waits until the new size has reached the view. The viewport stays somewhat narrower than
        // the window's 1200 pixels, hence the limit of 1000.
        QTRY_COMPARE(ansicht->viewport()->width() > 1000, true);
        QCOMPARE(rechterRand(), ansicht->viewport()->width());
        QVERIFY(passt(1));
    }

    /// Ein gesperrter Befehl sieht anders aus als ein freier, und sein Tooltip sagt, warum er nichts tut.
    void gesperrteBefehleSehenGesperrtAus()
    {
        // Covers both directions: a button without an action is locked and says so, gets freed by
        // an action, and is locked again when the action is taken away.
        const auto h = hauptfensterZeigen();
        // Ohne die Fenster der übrigen Teile hat "Projekte" keine Aktion; "Info über" hat eine.
        QToolButton* gesperrt = h->menueband()->schaltflaeche(QStringLiteral("Planungen"));
        QToolButton* frei = h->menueband()->schaltflaeche(QStringLiteral("Info"));
        QVERIFY(gesperrt && frei);
        QVERIFY(!gesperrt->isEnabled());
        QVERIFY(frei->isEnabled());
        // The tooltip has to carry the reason and still name the command, since a locked button
        // gives no other answer.
        QVERIFY(gesperrt->toolTip().contains(QStringLiteral("Noch nicht verfügbar")));
        QVERIFY(gesperrt->toolTip().contains(QStringLiteral("Projekte")));
        QVERIFY(!frei->toolTip().contains(QStringLiteral("Noch nicht verfügbar")));

        // Dieselbe Schaltfläche gesperrt und frei gezeichnet: das Bild muss sich unterscheiden.
        const QImage alsGesperrt = gesperrt->grab().toImage();
        // Even a function that does nothing counts as an action. What matters is that one is set.
        h->setAktion(QStringLiteral("Planungen"), [] {});
        QVERIFY(gesperrt->isEnabled());
        QCOMPARE(gesperrt->toolTip(), QStringLiteral("Projekte"));
        const QImage alsFrei = gesperrt->grab().toImage();
        // Both pictures show the same button at the same place, so a difference comes from its
        // state and not from another icon or label.
        QVERIFY2(alsGesperrt != alsFrei, "eine gesperrte Schaltfläche sieht aus wie eine freie");

        // An empty function removes the action, which has to bring back the lock and the tooltip
        // as well.
        h->setAktion(QStringLiteral("Planungen"), {});
        QVERIFY(!gesperrt->isEnabled());
        QVERIFY(gesperrt->toolTip().contains(QStringLiteral("Noch nicht verfügbar")));
    }

    /// F10 bringt die Tastatur ins Menüband; Pfeile wählen Karte und Schaltfläche, Eingabe löst aus, Esc kehrt zurück.
    void menuebandMitDerTastatur()
    {
        const auto h = hauptfensterZeigen();
        Ribbon* band = h->menueband();
        auto* register_ = band->findChild<QTabBar*>("RibbonRegister");
        QVERIFY(register_);
        // The steps with the arrow keys below are counted from the first tab, so the starting
        // point is checked.
        QCOMPARE(register_->currentIndex(), 0);

        // An ordinary input field as the place the keyboard comes from and has to return to after
        // Esc.
        auto* feld = new QLineEdit;
        QVERIFY(kindfensterZeigen(feld));
        feld->setFocus();
        QTRY_VERIFY(feld->hasFocus());

        QSignalSpy klicks(band, &Ribbon::ButtonClick);
        QTest::keyClick(feld, Qt::Key_F10);
        QTRY_VERIFY(register_->hasFocus());
        QTest::keyClick(register_, Qt::Key_Right);
        QCOMPARE(register_->tabText(register_->currentIndex()), QStringLiteral("Stammdaten"));
        // Two steps left from "Stammdaten": the first goes back to the starting tab, the second
        // goes past the beginning and has to come out at "Optionen".
        QTest::keyClick(register_, Qt::Key_Left);
        QTest::keyClick(register_, Qt::Key_Left);
        QCOMPARE(register_->tabText(register_->currentIndex()), QStringLiteral("Optionen"));
        // Down leaves the tabs and enters the buttons of the selected card, where the focus must
        // land on an enabled one.
        QTest::keyClick(register_, Qt::Key_Down);
        auto* knopf = qobject_cast<QToolButton*>(QApplication::focusWidget());
        QVERIFY(knopf);
        QVERIFY(knopf->isEnabled());
        // Gesperrte Schaltflächen überspringen die Pfeile.
        for (int i = 0; i < 20; ++i) {
            // At most 20 steps, so a focus that goes round in circles or stands still ends the
            // loop. The comparison after it then fails if "Info" was not reached.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
            QVERIFY(QApplication::focusWidget()->isEnabled());
            if (QApplication::focusWidget()->objectName() == QLatin1String("Info"))
                break;
        }
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Info"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // Exactly one signal: the arrow keys only move the focus and must not trigger anything on
        // the way.
        QCOMPARE(klicks.size(), 1);
        QCOMPARE(klicks.first().first().toString(), QStringLiteral("Info"));
        QTRY_VERIFY(offenesKindfenster<frmAbout>());

        // Esc im Menüband gibt den Fokus dem Feld zurück, das ihn hatte.
        feld->setFocus();
        QTRY_VERIFY(feld->hasFocus());
        // The about window has been opened since the first F10, so the field is given the focus
        // again and the way back is tested from there.
        QTest::keyClick(feld, Qt::Key_F10);
        QTRY_VERIFY(register_->hasFocus());
        QTest::keyClick(register_, Qt::Key_Escape);
        QTRY_VERIFY(feld->hasFocus());
    }

    /// Alt allein bringt die Tastatur ins Menüband wie F10; dort wählt ein Buchstabe die Karte.
    /// Alt mit Buchstabe bleibt dem Fenster ("&Stornierte"), Alt mit Klick holt nichts her.
    void menuebandMitAltUndBuchstaben()
    {
        const auto h = hauptfensterZeigen();
        Ribbon* band = h->menueband();
        auto* register_ = band->findChild<QTabBar*>("RibbonRegister");
        QVERIFY(register_);
        // Gleich nach dem Anmelden hat kein Feld den Fokus.
        QApplication::focusWidget() ? QApplication::focusWidget()->clearFocus() : void();
        // Starts with no focus at all, the case in which the key can reach only the window itself.
        QTRY_VERIFY(!QApplication::focusWidget());
        // Press and release are sent separately with nothing in between, as this is what marks Alt
        // on its own. The modifiers follow the window system: set on the press, already cleared on
        // the release.
        QTest::keyPress(h.get(), Qt::Key_Alt, Qt::AltModifier);
        QTest::keyRelease(h.get(), Qt::Key_Alt, Qt::NoModifier);
        QTRY_VERIFY(register_->hasFocus());
        QTest::keyClick(register_, Qt::Key_Escape);

        auto* fenster = new QWidget;
        auto* feld = new QLineEdit(fenster);
        // The mnemonic makes Alt+S a shortcut of this window. S is also the letter of the
        // "Stammdaten" tab, so the end of the test shows which of the two receives the key.
        auto* option = new QRadioButton(QStringLiteral("&Stornierte"), fenster);
        auto* zeilen = new QVBoxLayout(fenster);
        zeilen->addWidget(feld);
        zeilen->addWidget(option);
        QVERIFY(kindfensterZeigen(fenster));
        feld->setFocus();
        QTRY_VERIFY(feld->hasFocus());

        QTest::keyPress(feld, Qt::Key_Alt, Qt::AltModifier);
        QTest::keyRelease(feld, Qt::Key_Alt, Qt::NoModifier);
        QTRY_VERIFY(register_->hasFocus());
        const auto karte = [register_] { return register_->tabText(register_->currentIndex()); };
        // Once the keyboard is in the ribbon, a letter without Alt selects the tab that begins
        // with it.
        QTest::keyClick(register_, Qt::Key_F, Qt::NoModifier);
        QCOMPARE(karte(), QStringLiteral("Finanzen"));
        // Two tabs begin with M. The first press goes to "Management", and pressing again moves on
        // to "Mandant".
        QTest::keyClick(register_, Qt::Key_M, Qt::NoModifier);
        QCOMPARE(karte(), QStringLiteral("Management"));
        QTest::keyClick(register_, Qt::Key_M, Qt::NoModifier);
        QCOMPARE(karte(), QStringLiteral("Mandant"));
        // Auch von einer Schaltfläche aus.
        QTest::keyClick(register_, Qt::Key_O, Qt::NoModifier);
        QCOMPARE(karte(), QStringLiteral("Optionen"));
        QTest::keyClick(register_, Qt::Key_Down);
        QVERIFY(qobject_cast<QToolButton*>(QApplication::focusWidget()));
        // The focus is on a button here. The letter has to change the card and also bring the
        // focus back to the tabs.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::NoModifier);
        QCOMPARE(karte(), QStringLiteral("Stammdaten"));
        QVERIFY(register_->hasFocus());
        // Alt allein im Menüband gibt die Tastatur zurück.
        QTest::keyPress(register_, Qt::Key_Alt, Qt::AltModifier);
        QTest::keyRelease(register_, Qt::Key_Alt, Qt::NoModifier);
        QTRY_VERIFY(feld->hasFocus());

        // Alt mit Buchstabe: das Fenster bekommt ihn, das Menüband bleibt, wo es ist.
        const QString vorher = karte();
        // Another key comes between pressing and releasing Alt, so the release must not count as
        // Alt on its own.
        QTest::keyPress(feld, Qt::Key_Alt, Qt::AltModifier);
        QTest::keyClick(feld, Qt::Key_S, Qt::AltModifier);
        QTest::keyRelease(feld, Qt::Key_Alt, Qt::NoModifier);
        QTRY_VERIFY(option->isChecked());
        // The S reached the option button only. Had the ribbon taken it as well, the card could
        // have changed.
        QCOMPARE(karte(), vorher);
        QVERIFY(!band->isAncestorOf(QApplication::focusWidget()));
    }
};

// Provides main() with a QApplication, which the widgets need. The .moc include belongs to the
// class defined in this source file.
QTEST_MAIN(tst_fensterbedienung)
#include "tst_fensterbedienung.moc"
