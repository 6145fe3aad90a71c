/*
 * Tests the main window against the command table that feeds its ribbon, from the table's own
 * consistency to themes, locked commands, window position and child windows. Before a test or data
 * row runs, init builds a new environment and switches on the message catcher; cleanup undoes
 * both. A window reads its settings while it is constructed, so tests write settings first and
 * then call laden(). Commands get counters through setAktion and are started by a click, a menu
 * entry or befehlAusfuehren; the tests then compare counters and caught messages. Test and window
 * share the session, so rights changed there take effect on the next command.
 */
#include "Befehlstabelle.h"
#include "Einstellungen.h"
#include "Fehlerprotokoll.h"
#include "Fensterlage.h"
#include "Hauptfenster.h"
#include "Kindfenster.h"
#include "Meldungsbox.h"
#include "Meldungsfaenger.h"
#include "Rahmenbefehle.h"
#include "Ribbon.h"
#include "Sitzung.h"
#include "Statustext.h"
#include "Testumgebung.h"
#include "frmAbout.h"
#include "frmBackground.h"
#include "frmHilfe.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QSet>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTabBar>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>

#include <memory>

/// Das Hauptfenster: Menüband aus der Befehlstabelle, Themen, Verteilung der Befehle, Lage und Einstellungen.
class tst_hauptfenster : public QObject {
    Q_OBJECT

    std::unique_ptr<Testumgebung> m_umgebung;
    // Lives as long as the test object and is switched on again in init. Tests count its entries
    // in gezeigt from zero, so switching on has to start with an empty list.
    Meldungsfaenger m_meldungen;

    // The constructor already reads theme, position and BLZ date, so settings must be written
    // before this call. The caller owns the window; once it is destroyed, hauptfenster() is
    // nullptr again.
    std::unique_ptr<Hauptfenster> laden() { return std::make_unique<Hauptfenster>(); }

    // Found by object name, so renaming that widget in the ribbon makes this return nullptr.
    static QWidget* seitenflaeche(Hauptfenster& h) { return h.menueband()->findChild<QWidget*>("RibbonSeiten"); }

    /// Der Eintrag eines Aufklappmenüs zu einem Befehl, nullptr für eine Schaltfläche.
    static QAction* menueeintrag(Hauptfenster& h, const QString& id)
    {
        // Entries carry no separate id: the text of the action is compared with the command id, so
        // a menu entry has to be labelled exactly like its command. The first match across the
        // menus wins.
        for (const Aufklappmenue& m : aufklappmenues()) {
            for (QAction* a : h.aufklappmenue(m.name)->actions()) {
                if (a->text() == id)
                    return a;
            }
        }
        return nullptr;
    }

    /// Ob der Anwender den Befehl wählen kann: die Schaltfläche bzw. der Menüeintrag ist frei.
    static bool freigegeben(Hauptfenster& h, const QString& id)
    {
        // A button decides on its own. The menus are searched only if the ribbon has no button for
        // the id, as for "Datenbank öffnen".
        if (const QToolButton* knopf = h.menueband()->schaltflaeche(id))
            return knopf->isEnabled();
        const QAction* eintrag = menueeintrag(h, id);
        // An id with neither button nor entry counts as locked.
        return eintrag && eintrag->isEnabled();
    }

    /// Wählt den Befehl, wie es der Anwender täte: Klick auf die Schaltfläche oder den Menüeintrag.
    static void bedienen(Hauptfenster& h, const QString& id)
    {
        // click() on a disabled button does nothing, just as for the user. Calling
        // befehlAusfuehren instead would skip the button and its lock.
        if (QToolButton* knopf = h.menueband()->schaltflaeche(id))
            knopf->click();
        else if (QAction* eintrag = menueeintrag(h, id))
            eintrag->trigger();
    }

    /// Zählt je Befehl, wie oft seine Aktion lief.
    static void alleAktionenZaehlen(Hauptfenster& h, const std::shared_ptr<QHash<QString, int>>& zaehler)
    {
        // The lambdas stay in the window, so they share ownership of the counter and copy the id.
        // A key first appears in the hash when its command runs; an empty hash therefore means
        // that nothing ran.
        for (const QString& id : befehlsIds())
            h.setAktion(id, [zaehler, id] { ++(*zaehler)[id]; });
    }

private slots:
    void initTestCase()
    {
        // "Beenden" schließt das letzte Fenster; das darf den Testlauf nicht beenden.
        QApplication::setQuitOnLastWindowClosed(false);
    }

    // Qt Test calls this before each test function and again before each data row, so rows do not
    // build on one another.
    void init()
    {
        // cleanup has emptied the pointer by now, so two environments never exist side by side.
        m_umgebung = std::make_unique<Testumgebung>();
        m_meldungen.einschalten(Antwort::Ok);
    }

    // Runs after a failed test too. The windows are local to the test functions and are already
    // destroyed here, so they still had their environment while closing.
    void cleanup()
    {
        Meldungsfaenger::ausschalten();
        m_umgebung.reset();
    }

    // Checks the references inside the table: command to category, category to tab, menu to
    // button. A reference into nothing would leave a command without a place in the ribbon.
    void befehlstabelleIstStimmig()
    {
        QSet<QString> ids;
        for (const QString& id : befehlsIds()) {
            QVERIFY2(!ids.contains(id), qPrintable(id)); // Verteilt wird auf den ersten Treffer
            ids.insert(id);
        }
        QSet<QString> karten;
        for (const Registerkarte& r : befehlsRegisterkarten())
            karten.insert(r.schluessel);
        QSet<QString> kategorien;
        for (const Befehlskategorie& k : befehlsKategorien()) {
            QVERIFY2(karten.contains(k.registerkarte), qPrintable(k.id));
            kategorien.insert(k.id);
        }
        for (const Befehl& b : befehle())
            QVERIFY2(kategorien.contains(b.kategorie), qPrintable(b.id));
        for (const Aufklappmenue& m : aufklappmenues()) {
            // befehle() is called separately for both ends, so it must hand out the same list each
            // time; iterators of two copies could not be compared.
            const auto knopf = std::find_if(
                befehle().cbegin(), befehle().cend(), [&](const Befehl& b) { return b.id == m.schaltflaeche; });
            QVERIFY(knopf != befehle().cend());
            // The command that carries a menu must also be marked as opening one, because that
            // mark decides whether its button shows the triangle.
            QVERIFY(knopf->aufklappbar);
        }
        // The comparison includes the order. nurFuerAdministratoren_data repeats these four ids,
        // so a change to the list belongs in both places.
        QCOMPARE(
            adminBefehle(), QStringList({ "Anwender", "Datensicherung", "Datenbank öffnen", "Datenbank-Manager" }));
    }

    void registerkartenUndBeschriftung()
    {
        const auto h = laden();
        QCOMPARE(h->windowTitle(), QStringLiteral("TAV 2019"));
        // Without a name, findChild takes the first tab bar it meets below the ribbon.
        const QTabBar* karten = h->menueband()->findChild<QTabBar*>();
        QVERIFY(karten);
        QStringList texte;
        for (int i = 0; i < karten->count(); ++i)
            texte.append(karten->tabText(i));
        QCOMPARE(texte, QStringList({ "Datei", "Stammdaten", "Mandant", "Finanzen", "Management", "Optionen" }));
    }

    void alleSchaltflaechenImMenueband()
    {
        const auto h = laden();
        const QList<QToolButton*> knoepfe = seitenflaeche(*h)->findChildren<QToolButton*>();
        // The fixed number makes a lost or added table row stand out. A new command needs this
        // number raised as well.
        QCOMPARE(knoepfe.size(), 45);
        // Equal counts together with the loop below mean that no command lacks a button and no
        // button lacks a command, given that the ids are unique.
        QCOMPARE(qsizetype(knoepfe.size()), befehle().size());
        for (const Befehl& b : befehle()) {
            const QToolButton* knopf = h->menueband()->schaltflaeche(b.id);
            QVERIFY2(knopf, qPrintable(b.id));
            QVERIFY2(!knopf->icon().isNull(), qPrintable(b.id));
        }
    }

    void schaltflaeche_data()
    {
        // The values of a row are streamed in the order of these columns. "beschriftung" is the
        // text as the table holds it, "angezeigt" the text the user reads.
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("beschriftung");
        QTest::addColumn<QString>("angezeigt");
        // The number goes into the resource name: 4 becomes ":/icons/bild4.png".
        QTest::addColumn<int>("bild");
        QTest::addColumn<QString>("karte");
        QTest::addColumn<QString>("kategorie");
        QTest::addColumn<bool>("aufklappbar");
        QTest::addColumn<QString>("tooltip");

        QTest::newRow("Druckereinstellung") << "Druckereinstellung"
                                            << "Druckereinstellung"
                                            << "Druckereinstellung" << 4 << "Datei"
                                            << "Allgemein" << false << "Druckereinstellung";
        QTest::newRow("Sperren") << "Sperren"
                                 << "Sperren"
                                 << "Sperren" << 19 << "Datei"
                                 << "Allgemein" << false << "Sperrt die Anwendung";
        QTest::newRow("Beenden") << "Beenden"
                                 << "Beenden"
                                 << "Beenden" << 20 << "Datei"
                                 << "Allgemein" << false << "Beendet das Programm";
        QTest::newRow("PLZ") << "PLZ"
                             << "Postleitzahlen"
                             << "Postleitzahlen" << 30 << "Stammdaten"
                             << "Allgemein" << false << "Postleitzahlen";
        QTest::newRow("Berichtsordner") << "Berichtsordner"
                                        << "Berichte verwalten"
                                        << "Berichte verwalten" << 49 << "Stammdaten"
                                        << "Allgemein" << true << "Berichte verwalten";
        // Qt reads a single & in a button text as the mark for a shortcut key, so the label
        // doubles it. The accessible name and the tooltip show one &.
        QTest::newRow("Codes") << "Codes"
                               << "A && B-Codes"
                               << "A & B-Codes" << 64 << "Stammdaten"
                               << "Finanzen" << false << "A & B-Codes";
        QTest::newRow("MitgliederNeu") << "MitgliederNeu"
                                       << "Mitglieder"
                                       << "Mitglieder" << 3 << "Mandant"
                                       << "Mandanten" << false << "Mitglieder";
        QTest::newRow("Ausweise") << "Ausweis(e) drucken"
                                  << "Ausweis(e) drucken"
                                  << "Ausweis(e) drucken" << 46 << "Mandant"
                                  << "MS-Word" << false << "Ausweis(e) drucken";
        QTest::newRow("AutoSepa") << "AutoSepa"
                                  << "Auto.-Buchung"
                                  << "Auto.-Buchung" << 14 << "Finanzen"
                                  << "Last,-und Überweisungen" << false << "Automatische Sepa-Buchung durchführen";
        // The id contains an umlaut, so this row also covers finding a command by a text outside
        // ASCII.
        QTest::newRow("Kontoauszüge") << "Kontoauszüge"
                                      << "Kontoauszüge"
                                      << "Kontoauszüge" << 58 << "Finanzen"
                                      << "Statistiken und Umsätze" << false << "Kontoauszüge";
        QTest::newRow("Mahnungen") << "Mahnungen"
                                   << "Mahnungen"
                                   << "Mahnungen" << 24 << "Finanzen"
                                   << "Mahnwesen" << false << "Mahnungen";
        QTest::newRow("PlanTyp") << "PlanTyp"
                                 << "Projekttypen"
                                 << "Projekttypen" << 23 << "Management"
                                 << "Projekt-Management" << false << "Projekttypen";
        QTest::newRow("Schnittstelle") << "Schnittstelle"
                                       << "Schnittstelle"
                                       << "Schnittstelle" << 38 << "Optionen"
                                       << "Allgemein" << false << "Im,- Export von/zu CSV-Dateien";
        QTest::newRow("Datenbank") << "Datenbank"
                                   << "Datenbank"
                                   << "Datenbank" << 43 << "Optionen"
                                   << "Allgemein" << true << "Datenbank";
        QTest::newRow("Info") << "Info"
                              << "Info über"
                              << "Info über" << 15 << "Optionen"
                              << "Ebrix" << false << "Info über";
        QTest::newRow("Themen") << "Themen"
                                << "Themen"
                                << "Themen" << 33 << "Optionen"
                                << "Themen" << true << "Wechseln Sie die Farbansicht";
    }

    void schaltflaeche()
    {
        QFETCH(QString, id);
        QFETCH(QString, beschriftung);
        QFETCH(QString, angezeigt);
        QFETCH(int, bild);
        QFETCH(QString, karte);
        QFETCH(QString, kategorie);
        QFETCH(bool, aufklappbar);
        QFETCH(QString, tooltip);

        const auto h = laden();
        Ribbon* band = h->menueband();
        QToolButton* knopf = band->schaltflaeche(id);
        QVERIFY(knopf);

        // The accessible name is the readable form, without doubled & and without line break or
        // triangle.
        QCOMPARE(knopf->accessibleName(), angezeigt);
        // Long labels may be wrapped with a line break, so breaks are turned back into spaces.
        // startsWith leaves room for the triangle that drop-down buttons append.
        QVERIFY(QString(knopf->text()).replace(QLatin1Char('\n'), QLatin1Char(' ')).startsWith(beschriftung));
        QCOMPARE(knopf->text().endsWith(QStringLiteral("\u25BE")), aufklappbar);
        // Ohne Aktion ist der Befehl gesperrt, und sein Tooltip sagt nach dem eigenen Text, warum.
        if (!knopf->isEnabled())
            QVERIFY(knopf->toolTip().startsWith(tooltip + QStringLiteral("\nNoch nicht verfügbar")));
        else
            QCOMPARE(knopf->toolTip(), tooltip);
        // QImage treats images of different pixel formats as unequal, so both sides are brought
        // into one format first. The premultiplied form also makes fully transparent pixels equal,
        // whatever colour they had.
        const auto vergleichbar
            = [](const QImage& bild) { return bild.convertToFormat(QImage::Format_ARGB32_Premultiplied); };
        const QImage erwartet = vergleichbar(QImage(QStringLiteral(":/icons/bild%1.png").arg(bild)));
        // If the resource were missing, two null images could match and the comparison below would
        // prove nothing.
        QVERIFY(!erwartet.isNull());
        QCOMPARE(vergleichbar(knopf->icon().pixmap(32, 32).toImage()), erwartet);

        // The button sits two levels below its group. Another widget put between them would make
        // this climb end too early and miss the group name.
        const auto* gruppe = knopf->parentWidget()->parentWidget();
        QCOMPARE(gruppe->findChild<QLabel*>("RibbonGruppenname")->text(), kategorie);

        // Sichtbar ist die Schaltfläche genau auf ihrer Registerkarte.
        QTabBar* karten = band->findChild<QTabBar*>();
        // The window is never shown here, so isVisible() would be false throughout.
        // isVisibleTo(band) asks whether the button would be visible if the ribbon were.
        for (int i = 0; i < karten->count(); ++i) {
            karten->setCurrentIndex(i);
            QCOMPARE(knopf->isVisibleTo(band), karten->tabText(i) == karte);
        }

        // Der Klick liefert Kennung und Beschriftung, und das Hauptfenster führt genau diesen Befehl aus.
        auto zaehler = std::make_shared<QHash<QString, int>>();
        // From here on the commands have an action, so a button that was locked above can now be
        // clicked.
        alleAktionenZaehlen(*h, zaehler);
        // The note about the missing action must be gone, leaving just the command's own text.
        QCOMPARE(knopf->toolTip(), tooltip);
        QSignalSpy klick(band, &Ribbon::ButtonClick);
        knopf->click();
        QCOMPARE(klick.size(), 1);
        QCOMPARE(klick[0][0].toString(), id);
        QCOMPARE(klick[0][1].toString(), beschriftung);
        // Comparing the whole hash also catches a second command that ran along, because it would
        // appear as a further key. The extra parentheses keep the macro from splitting the braces
        // at the comma.
        QCOMPARE(*zaehler, (QHash<QString, int> { { id, 1 } }));
    }

    void themaSetzen_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("thema");
        // Vorher steht "Silber" (2).
        QTest::newRow("Blau") << "Blau" << 1;
        // The digit and the name of a theme lead to the same number. The order is Schwarz 0, Blau
        // 1, Silber 2, Grün 3.
        QTest::newRow("1") << "1" << 1;
        QTest::newRow("Grün") << "Grün" << 3;
        QTest::newRow("3") << "3" << 3;
        QTest::newRow("Schwarz") << "Schwarz" << 0;
        QTest::newRow("0") << "0" << 0;
        QTest::newRow("Silber") << "Silber" << 2;
        // 7 lies outside 0 to 3 and is turned down, so the 2 set before remains.
        QTest::newRow("7 bleibt") << "7" << 2;
        // Names are compared exactly, including upper and lower case.
        QTest::newRow("klein geschrieben bleibt") << "blau" << 2;
        QTest::newRow("leer bleibt") << "" << 2;
    }

    void themaSetzen()
    {
        QFETCH(QString, text);
        QFETCH(int, thema);
        const auto h = laden();
        // Starting from Silber separates "kept" from "reset": a rejected text leaves 2, whereas a
        // fall back to the starting theme would give 0.
        h->ThemaSetzen(QStringLiteral("Silber"));
        h->ThemaSetzen(text);
        QCOMPARE(int(h->menueband()->Theme()), thema);
        // The colour is held in three places, the ribbon, the work area and the background.
        // ThemaSetzen has to keep them equal, since the ribbon alone does not pass it on.
        QCOMPARE(h->arbeitsflaeche()->background().color(), h->menueband()->BackColor());
        QCOMPARE(h->hintergrund()->hintergrundfarbe(), h->menueband()->BackColor());
    }

    void themenHabenEigeneFarben()
    {
        Ribbon band;
        QSet<QRgb> farben;
        // Uses a ribbon without a main window, so just the ribbon's own range check and colours
        // are tested.
        for (qint16 t = 0; t < Ribbon::ThemaAnzahl; ++t) {
            band.setTheme(t);
            farben.insert(band.BackColor().rgb());
        }
        // The set drops duplicates: if two of the four themes shared a colour, its size would be
        // 3.
        QCOMPARE(farben.size(), 4);
        band.setTheme(2);
        // 4 is the first number past the last theme. setTheme ignores it and keeps 2.
        band.setTheme(4);
        QCOMPARE(int(band.Theme()), 2);
    }

    void unbekanntesThemaUebernimmtTrotzdemDieFarbe()
    {
        const auto h = laden();
        h->menueband()->setTheme(1); // am Hauptfenster vorbei: die Flächen haben noch die alte Farbe
        // Ensures that the colours really differ before the call; otherwise the comparisons at the
        // end would hold without any work done.
        QVERIFY(h->arbeitsflaeche()->background().color() != h->menueband()->BackColor());
        // The text names no theme, so the ribbon stays at 1, yet ThemaSetzen still copies the
        // ribbon's present colour to work area and background.
        h->ThemaSetzen(QStringLiteral("7"));
        QCOMPARE(int(h->menueband()->Theme()), 1);
        QCOMPARE(h->arbeitsflaeche()->background().color(), h->menueband()->BackColor());
        QCOMPARE(h->hintergrund()->hintergrundfarbe(), h->menueband()->BackColor());
    }

    void gespeichertesThema_data()
    {
        QTest::addColumn<QString>("gespeichert");
        QTest::addColumn<int>("thema");
        // A null QString means that nothing is written at all, as on a first start. The window
        // then begins with theme 0.
        QTest::newRow("keins") << QString() << 0;
        QTest::newRow("Grün") << "3" << 3;
        QTest::newRow("Name") << "Blau" << 1;
        // An invalid saved theme leads to the starting theme 0. In themaSetzen the same text keeps
        // the 2 chosen before.
        QTest::newRow("7") << "7" << 0;
    }

    void gespeichertesThema()
    {
        QFETCH(QString, gespeichert);
        QFETCH(int, thema);
        if (!gespeichert.isNull())
            Einstellungen::schreiben(QStringLiteral("Ribbon"), gespeichert);
        // Must come after the writing, because the theme is read during construction.
        const auto h = laden();
        QCOMPARE(int(h->menueband()->Theme()), thema);
        QCOMPARE(h->arbeitsflaeche()->background().color(), h->menueband()->BackColor());
    }

    void nurFuerAdministratoren_data()
    {
        QTest::addColumn<QString>("id");
        QTest::newRow("Anwender") << "Anwender";
        QTest::newRow("Datensicherung") << "Datensicherung";
        QTest::newRow("Datenbank öffnen") << "Datenbank öffnen";
        QTest::newRow("Datenbank-Manager") << "Datenbank-Manager";
    }

    // The same command is run twice on the same window, first without and then with admin rights,
    // so the session alone makes the difference.
    void nurFuerAdministratoren()
    {
        QFETCH(QString, id);
        const auto h = laden();
        int gelaufen = 0;
        h->setAktion(id, [&] { ++gelaufen; });

        sitzung().Angemeldet = true;
        sitzung().AdminRechte = false;
        // The command has an action and is not locked. The refusal comes from the rights check
        // inside befehlAusfuehren, which shows message 116 and does not run the action.
        h->befehlAusfuehren(id);
        QCOMPARE(gelaufen, 0);
        QCOMPARE(m_meldungen.gezeigt.size(), 1);
        QCOMPARE(m_meldungen.gezeigt[0].symbol, Symbol::Warnung);
        QCOMPARE(m_meldungen.gezeigt[0].text, MeldungLesen(116));
        QVERIFY(!m_meldungen.gezeigt[0].jaNein);

        sitzung().AdminRechte = true;
        h->befehlAusfuehren(id);
        QCOMPARE(gelaufen, 1);
        // Still one message, the one from the refused attempt; the permitted call adds none.
        QCOMPARE(m_meldungen.gezeigt.size(), 1);
    }

    void befehleOhneAktionGesperrt_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("frei");
        // Das Hauptfenster mit den Befehlen des Rahmens; die Fenster der übrigen Teile fehlen hier.
        QTest::newRow("Druckereinstellung") << "Druckereinstellung" << true;
        QTest::newRow("Sperren") << "Sperren" << true;
        QTest::newRow("Beenden") << "Beenden" << true;
        QTest::newRow("Nummernkreise") << "Nummernkreise" << true;
        // This button opens a menu, so it is free although its entry "Einstellungen" is locked
        // further down.
        QTest::newRow("Berichte verwalten (Menü)") << "Berichtsordner" << true;
        QTest::newRow("Anreden") << "Anreden" << false;
        QTest::newRow("Seriendruck") << "Seriendruck" << false;
        QTest::newRow("Mahnungen") << "Mahnungen" << false;
        // Locked because no action is registered. "Datenbank-Manager" is reserved for
        // administrators too and yet free, so the lock follows the action and not the list of
        // admin commands.
        QTest::newRow("Datensicherung (Admin)") << "Datensicherung" << false;
        QTest::newRow("Schnittstelle") << "Schnittstelle" << false;
        QTest::newRow("Menü: Ordner öffnen") << "Ordner öffnen" << true;
        QTest::newRow("Menü: Einstellungen") << "Einstellungen" << false;
        QTest::newRow("Menü: Datenbank öffnen") << "Datenbank öffnen" << false;
        QTest::newRow("Menü: Datenbank-Manager") << "Datenbank-Manager" << true;
        QTest::newRow("Menü: Blau") << "Blau" << true;
    }

    void befehleOhneAktionGesperrt()
    {
        QFETCH(QString, id);
        QFETCH(bool, frei);
        const auto h = laden();
        // Adds the frame's commands to those the window brings along itself; Info, Hilfe and
        // Beenden run in other tests without this call.
        rahmenBefehleRegistrieren(*h);
        QCOMPARE(freigegeben(*h, id), frei);
        if (frei)
            return;
        // Kommt das Fenster dazu, wird der Befehl frei; eine leere Aktion sperrt ihn wieder.
        int gelaufen = 0;
        // setAktion has to update the button or menu entry at once, since the next line already
        // asks for its state.
        h->setAktion(id, [&] { ++gelaufen; });
        QVERIFY(freigegeben(*h, id));
        bedienen(*h, id);
        QCOMPARE(gelaufen, 1);
        // The braces produce an empty function, which counts as no action and locks the command
        // again.
        h->setAktion(id, {});
        QVERIFY(!freigegeben(*h, id));
        // Using a locked command must have no effect at all: the counter stays at 1 and no message
        // appears.
        bedienen(*h, id);
        QCOMPARE(gelaufen, 1);
        QVERIFY(m_meldungen.gezeigt.isEmpty());
    }

    void freiGenauMitAktion()
    {
        const auto h = laden();
        // Setting and checking run in separate loops, so an action that changed the state of
        // another command would be noticed too.
        for (const QString& id : befehlsIds())
            h->setAktion(id, [] {});
        for (const QString& id : befehlsIds())
            QVERIFY2(freigegeben(*h, id), qPrintable(id));
        for (const QString& id : befehlsIds())
            h->setAktion(id, {});
        for (const QString& id : befehlsIds())
            QVERIFY2(!freigegeben(*h, id), qPrintable(id));
    }

    void befehleOhneAdminrechte_data()
    {
        QTest::addColumn<QString>("id");
        // These ids are outside the admin list and cover both buttons and menu entries. The row
        // name takes the raw bytes, while the id itself is converted from UTF-8 to keep its
        // characters intact.
        for (const char* id : { "Anreden", "Sperren", "Mandant wechsel", "Nummernkreise", "Update BLZ", "Mahnungen",
                 "Einstellungen", "Ausweis(e) drucken", "Ein,-und Ausgaben" })
            QTest::newRow(id) << QString::fromUtf8(id);
    }

    void befehleOhneAdminrechte()
    {
        QFETCH(QString, id);
        const auto h = laden();
        // Rights are taken away on purpose: the command has to run all the same, without a
        // message.
        sitzung().AdminRechte = false;
        int gelaufen = 0;
        h->setAktion(id, [&] { ++gelaufen; });
        h->befehlAusfuehren(id);
        QCOMPARE(gelaufen, 1);
        QVERIFY(m_meldungen.gezeigt.isEmpty());
    }

    void unbekannteKennungTutNichts_data()
    {
        QTest::addColumn<QString>("id");
        QTest::newRow("unbekannt") << "Unbekannt";
        QTest::newRow("leer") << "";
        QTest::newRow("andere Schreibweise") << "anreden";
        QTest::newRow("Admin klein") << "anwender";
        // Ids are not trimmed, so one trailing space is enough to miss the command.
        QTest::newRow("Leerzeichen") << "Anreden ";
        // This is the label of the command "PLZ". Labels and menu names are not accepted in place
        // of an id.
        QTest::newRow("Beschriftung statt Kennung") << "Postleitzahlen";
        QTest::newRow("Menüname") << "Report";
    }

    void unbekannteKennungTutNichts()
    {
        QFETCH(QString, id);
        const auto h = laden();
        // Without rights, an id wrongly taken for an admin command would show up as a message, and
        // one taken for another command as a count. Both must stay empty.
        sitzung().AdminRechte = false;
        auto zaehler = std::make_shared<QHash<QString, int>>();
        alleAktionenZaehlen(*h, zaehler);
        h->befehlAusfuehren(id);
        QVERIFY(zaehler->isEmpty());
        QVERIFY(m_meldungen.gezeigt.isEmpty());
    }

    void aufklappmenuesUnterIhrerSchaltflaeche()
    {
        const auto h = laden();
        h->show();
        int einstellungen = 0;
        h->setAktion(QStringLiteral("Einstellungen"), [&] { ++einstellungen; });
        int datenbankOeffnen = 0;
        h->setAktion(QStringLiteral("Datenbank öffnen"), [&] { ++datenbankOeffnen; });

        // The call returns while the menu is open, so the menu has to open without waiting for a
        // choice. A blocking menu would stop the test here.
        h->befehlAusfuehren(QStringLiteral("Berichtsordner"));
        QMenu* report = h->aufklappmenue(QStringLiteral("Report"));
        QVERIFY(report->isVisible());
        QStringList texte;
        for (const QAction* a : report->actions())
            texte.append(a->text());
        QCOMPARE(texte, QStringList({ "Ordner öffnen", "Einstellungen" }));
        // Das Menü öffnet sich unter seiner Schaltfläche.
        const QRect knopf = h->menueband()->schaltflaechenRechteck(QStringLiteral("Berichtsordner"));
        // A popup's position is in screen coordinates, so schaltflaechenRechteck has to supply
        // those as well. QRect counts the last row as part of itself: a rectangle at 10,40 with
        // height 70 has its lower left corner at 10,109.
        QCOMPARE(report->pos(), knopf.bottomLeft());
        report->actions().at(1)->trigger();
        QCOMPARE(einstellungen, 1);
        // trigger() runs the action without the mouse click that would close the menu, so the menu
        // is closed by hand.
        report->hide();

        // Die Einträge des Menüs "DB" gehen durch dieselbe Prüfung wie die Schaltflächen.
        sitzung().AdminRechte = false;
        h->befehlAusfuehren(QStringLiteral("Datenbank"));
        QMenu* db = h->aufklappmenue(QStringLiteral("DB"));
        QVERIFY(db->isVisible());
        // The entry can still be triggered without rights. The check comes on execution and yields
        // one message instead of the action.
        db->actions().at(0)->trigger();
        QCOMPARE(datenbankOeffnen, 0);
        QCOMPARE(m_meldungen.gezeigt.size(), 1);
        db->hide();

        h->befehlAusfuehren(QStringLiteral("Themen"));
        QMenu* ansicht = h->aufklappmenue(QStringLiteral("Ansicht"));
        texte.clear();
        for (const QAction* a : ansicht->actions())
            texte.append(a->text());
        QCOMPARE(texte, QStringList({ "Blau", "Grün", "Schwarz", "Silber" }));
        // The position in the menu is not the theme number: the entries are sorted by name, and
        // entry 1, "Grün", stands for theme 3.
        ansicht->actions().at(1)->trigger();
        QCOMPARE(int(h->menueband()->Theme()), 3);
        ansicht->hide();
    }

    void fensterlage_data()
    {
        QTest::addColumn<QStringList>("gespeichert");
        // Values are in the order left, top, width, height. A negative left or top becomes 0, and
        // a width or height of 0 or less becomes 5000 twips, so a window of usable size comes out.
        QTest::addColumn<QList<int>>("twips");
        QTest::newRow("nichts gespeichert") << QStringList { VorgabeLinksOben, VorgabeLinksOben, VorgabeGroesse,
            VorgabeGroesse } << QList<int> { 0, 0, 60000, 60000 };
        QTest::newRow("gespeichert") << QStringList { "1500", "900", "12000", "9000" }
                                     << QList<int> { 1500, 900, 12000, 9000 };
        QTest::newRow("Breite 0") << QStringList { "0", "0", "0", "9000" } << QList<int> { 0, 0, 5000, 9000 };
        QTest::newRow("negativ") << QStringList { "-120", "-60", "-1", "-5" } << QList<int> { 0, 0, 5000, 5000 };
        // Empty texts are not the same as "nothing saved": they count as 0 and end at the smallest
        // size, not at the large default.
        QTest::newRow("leer") << QStringList { "", "", "", "" } << QList<int> { 0, 0, 5000, 5000 };
        // "1e" begins with a digit but is no number, so it gives 0 as a whole and not 1.
        QTest::newRow("keine Zahl") << QStringList { "links", "1e", "breit", "hoch" }
                                    << QList<int> { 0, 0, 5000, 5000 };
    }

    void fensterlage()
    {
        QFETCH(QStringList, gespeichert);
        QFETCH(QList<int>, twips);
        const Fensterlage l = fensterlageAusTexten(gespeichert[0], gespeichert[1], gespeichert[2], gespeichert[3]);
        QCOMPARE((QList<int> { l.links, l.oben, l.breite, l.hoehe }), twips);
    }

    void twipsUndPixel()
    {
        // One pixel is 15 twips: 60000 / 15 = 4000.
        QCOMPARE(twipsInPixel(60000), 4000);
        // 5000 / 15 is 333.3 and becomes 333. Going back gives 4995, so a conversion there and
        // back may lose up to a pixel's fraction.
        QCOMPARE(twipsInPixel(5000), 333);
        QCOMPARE(twipsInPixel(200), 13);
        QCOMPARE(pixelInTwips(800), 12000);
    }

    void aufBildschirm_data()
    {
        QTest::addColumn<QRect>("fenster");
        QTest::addColumn<QRect>("verfuegbar");
        QTest::addColumn<QRect>("ergebnis");
        const QRect schirm(0, 0, 1280, 1024);
        QTest::newRow("passt") << QRect(100, 50, 800, 600) << schirm << QRect(100, 50, 800, 600);
        // Larger than the screen in both directions, so the size is cut to 1280 x 1024 and the
        // window fills the screen.
        QTest::newRow("Vorgabe 60000 Twips") << QRect(0, 0, 4000, 4000) << schirm << schirm;
        // The size is kept and the window moved back until it fits: 1280 - 800 = 480 and 1024 -
        // 600 = 424.
        QTest::newRow("ragt hinaus") << QRect(1000, 900, 800, 600) << schirm << QRect(480, 424, 800, 600);
        // The available area begins at x = 1280, so a window at 0 lies left of it and is moved to
        // that edge.
        QTest::newRow("zweiter Bildschirm")
            << QRect(0, 0, 800, 600) << QRect(1280, 0, 1920, 1080) << QRect(1280, 0, 800, 600);
        // Without a known screen there is nothing to fit into, and the rectangle comes back
        // unchanged.
        QTest::newRow("kein Bildschirm") << QRect(0, 0, 4000, 4000) << QRect() << QRect(0, 0, 4000, 4000);
    }

    void aufBildschirm()
    {
        QFETCH(QRect, fenster);
        QFETCH(QRect, verfuegbar);
        QFETCH(QRect, ergebnis);
        // The leading :: is needed because this test method has the same name and would otherwise
        // hide the free function.
        QCOMPARE(::aufBildschirm(fenster, verfuegbar), ergebnis);
    }

    void gespeicherteBreiteNull()
    {
        Einstellungen::schreiben(QStringLiteral("MainLeft"), QStringLiteral("150"));
        Einstellungen::schreiben(QStringLiteral("MainTop"), QStringLiteral("300"));
        Einstellungen::schreiben(QStringLiteral("MainWidth"), QStringLiteral("0"));
        Einstellungen::schreiben(QStringLiteral("MainHeight"), QStringLiteral("0"));
        const auto h = laden();
        // 150 / 15 = 10 and 300 / 15 = 20.
        QCOMPARE(h->pos(), QPoint(10, 20));
        // The saved 0 is raised to 5000 twips, which is 333 pixels.
        QCOMPARE(h->size(), QSize(333, 333));
    }

    void ohneGespeicherteLageBildschirmfuellend()
    {
        const auto h = laden();
        const QRect verfuegbar = h->screen()->availableGeometry();
        // The default of 60000 twips is 4000 pixels. The test says something about fitting only if
        // the screen is narrower than that.
        QVERIFY(verfuegbar.width() < 4000);
        QCOMPARE(h->pos(), verfuegbar.topLeft());
        QCOMPARE(h->size(), verfuegbar.size());
    }

    void lageBleibtAufDemBildschirm_data()
    {
        QTest::addColumn<QPoint>("verschoben"); // wohin das Fenstersystem das Fenster legte, in Pixeln
        QTest::newRow("Titelleiste oben hinaus") << QPoint(-1, -20);
        QTest::newRow("links hinaus") << QPoint(-300, 40);
        QTest::newRow("unten rechts hinaus") << QPoint(5000, 5000);
    }

    void lageBleibtAufDemBildschirm()
    {
        QFETCH(QPoint, verschoben);
        {
            // The block ends the first window's life before the second is loaded, so the second
            // one knows the position solely from the settings.
            const auto h = laden();
            h->show();
            QVERIFY(QTest::qWaitForWindowExposed(h.get()));
            h->resize(400, 300);
            h->move(verschoben);
            // Closing the window is what saves its position.
            h->befehlAusfuehren(QStringLiteral("Beenden"));
        }
        // Gespeichert wird nur eine Lage, in der das ganze Fenster auf dem Bildschirm steht.
        const auto wieder = laden();
        wieder->show();
        QVERIFY(QTest::qWaitForWindowExposed(wieder.get()));
        const QRect verfuegbar = wieder->screen()->availableGeometry();
        // The window system places windows with a delay, so the condition is retried.
        // frameGeometry includes title bar and border, which must be on the screen as well.
        QTRY_VERIFY2(verfuegbar.contains(wieder->frameGeometry()),
            qPrintable(QStringLiteral("%1,%2 %3x%4")
                           .arg(wieder->frameGeometry().x())
                           .arg(wieder->frameGeometry().y())
                           .arg(wieder->frameGeometry().width())
                           .arg(wieder->frameGeometry().height())));
        // Settings hold twips, so the screen edge in pixels is multiplied by 15 before comparing.
        QVERIFY(Einstellungen::lesen(QStringLiteral("MainLeft")).toInt() >= verfuegbar.left() * 15);
        QVERIFY(Einstellungen::lesen(QStringLiteral("MainTop")).toInt() >= verfuegbar.top() * 15);
        // The window was merely moved back onto the screen; its size must survive.
        QCOMPARE(wieder->size(), QSize(400, 300));
    }

    void lastBlzUpdate_data()
    {
        const QString heute = einstellungVerschluesseln(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
        QTest::addColumn<QString>("gespeichert");
        QTest::addColumn<QString>("erwartet");
        // Null means that the setting is never written. Today's date then takes its place, in
        // encrypted form.
        QTest::newRow("nichts") << QString() << heute;
        // A setting that exists but is empty is treated like a missing one.
        QTest::newRow("leer") << "" << heute;
        // A saved value is taken over as it stands, without being decrypted or checked for a date.
        QTest::newRow("gespeichert") << "abc"
                                     << "abc";
    }

    void lastBlzUpdate()
    {
        QFETCH(QString, gespeichert);
        QFETCH(QString, erwartet);
        if (!gespeichert.isNull())
            Einstellungen::schreiben(QStringLiteral("LastBLZUpdate"), gespeichert);
        const auto h = laden();
        // The window does not offer the value itself; loading places it in the session.
        QCOMPARE(sitzung().LastBLZUpdate, erwartet);
    }

    void schliessenSpeichertEinstellungen()
    {
        const auto h = laden();
        h->show();
        h->move(30, 45);
        h->resize(700, 500);
        h->ThemaSetzen(QStringLiteral("Grün"));
        sitzung().LastBLZUpdate = QStringLiteral("verschlüsselt");
        // Needed as a starting point: without an open connection, the check for the closed one at
        // the end would prove nothing.
        QVERIFY(sitzung().Verbunden);

        h->befehlAusfuehren(QStringLiteral("Beenden"));

        QVERIFY(!h->isVisible());
        // The keys are deliberately spelled in varying case, because settings must be found
        // regardless of it. The position is taken from the window, as the window system may not
        // have followed move() exactly.
        QCOMPARE(Einstellungen::lesen(QStringLiteral("mainleft")), QString::number(h->x() * 15));
        QCOMPARE(Einstellungen::lesen(QStringLiteral("MAINTOP")), QString::number(h->y() * 15));
        // 700 x 15 = 10500, and for the height 500 x 15 = 7500.
        QCOMPARE(Einstellungen::lesen(QStringLiteral("MainWidth")), QStringLiteral("10500"));
        QCOMPARE(Einstellungen::lesen(QStringLiteral("mainHeight")), QStringLiteral("7500"));
        // The theme was set by name but is stored as its number.
        QCOMPARE(Einstellungen::lesen(QStringLiteral("ribbon")), QStringLiteral("3"));
        QCOMPARE(Einstellungen::lesen(QStringLiteral("lastblzupdate")), QStringLiteral("verschlüsselt"));
        QVERIFY(!sitzung().Verbunden); // abgemeldet: die Datenbank ist geschlossen

        // Wieder geladen steht das Fenster, wo es war.
        const auto wieder = laden();
        QCOMPARE(wieder->size(), QSize(700, 500));
        QCOMPARE(int(wieder->menueband()->Theme()), 3);
    }

    void statusleiste()
    {
        Statustext(QStringLiteral("ohne Hauptfenster")); // darf nichts tun
        {
            const auto h = laden();
            QVERIFY(!h->statusBar()->isHidden());
            const QList<QLabel*> felder = h->statusBar()->findChildren<QLabel*>();
            QVERIFY(!felder.isEmpty());
            QCOMPARE(felder.first()->text(), QStringLiteral("Status:"));
            Statustext(QStringLiteral("Mitglieder geladen..."));
            QCOMPARE(h->statustext(), QStringLiteral("Mitglieder geladen..."));
        }
        // The end of the block destroyed the window, and it must have signed itself off. Otherwise
        // the next Statustext would reach a window that no longer exists.
        QCOMPARE(hauptfenster(), nullptr);
        Statustext(QStringLiteral("wieder ohne"));

        // Read on loading, so it affects the next window.
        Einstellungen::schreiben(QStringLiteral("Statusbar"), QStringLiteral("False"));
        const auto ohne = laden();
        QVERIFY(ohne->statusBar()->isHidden());
    }

    void kindfensterMittigUndEinmalig()
    {
        const auto h = laden();
        h->show();
        h->resize(1000, 700);
        QVERIFY(QTest::qWaitForWindowExposed(h.get()));

        auto* inhalt = new QWidget;
        inhalt->setFixedSize(300, 200);
        // The content was created with a bare new and passes to the subwindow here. The QPointer
        // becomes null by itself once the subwindow is deleted, so the test can observe the
        // deletion.
        QPointer<QMdiSubWindow> unterfenster = kindfensterZeigen(inhalt);
        QVERIFY(unterfenster);
        QVERIFY(unterfenster->isVisible());
        const QPoint mitte = h->arbeitsflaeche()->viewport()->rect().center();
        // One pixel of tolerance, because halving odd sizes in whole numbers can shift the centre.
        QVERIFY(qAbs(unterfenster->geometry().center().x() - mitte.x()) <= 1);
        QVERIFY(qAbs(unterfenster->geometry().center().y() - mitte.y()) <= 1);
        unterfenster->close();
        QTRY_VERIFY(unterfenster.isNull()); // beim Schließen gelöscht

        h->befehlAusfuehren(QStringLiteral("Info"));
        frmAbout* info = offenesKindfenster<frmAbout>();
        QVERIFY(info);
        QCOMPARE(info->windowTitle(), QStringLiteral("Info über"));
        QCOMPARE(info->findChild<QLabel*>("lblVersion")->text(), QStringLiteral("Version: ") + sitzung().Version);
        QVERIFY(info->findChild<QLabel*>("lblVerweis")->text().contains(QStringLiteral("Schauen Sie doch mal vorbei")));
        h->befehlAusfuehren(QStringLiteral("Info"));
        QCOMPARE(frmAbout::Aufruf(), info);
        // The second "Info" opened no further window. The count of 1 also shows that the subwindow
        // closed earlier has left the work area.
        QCOMPARE(h->arbeitsflaeche()->subWindowList().size(), 1);
    }

    void hilfeZeigtDieMitgelieferteHilfe()
    {
        const auto h = laden();
        h->befehlAusfuehren(QStringLiteral("Hilfe"));
        frmHilfe* hilfe = nullptr;
        // The help is a window of its own and not a child in the work area, so it is looked for
        // among the top-level windows.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* f = qobject_cast<frmHilfe*>(w); f && f->isVisible())
                hilfe = f;
        }
        QVERIFY(hilfe);
        auto* text = hilfe->findChild<QTextBrowser*>(QStringLiteral("txtHilfe"));
        QVERIFY(text->toPlainText().startsWith(QStringLiteral("Erste Schritte")));
        // Kept before browsing, because the browser's content changes with each page.
        const QString startseite = text->toHtml();
        // Jedes Thema der Startseite ist eine mitgelieferte Seite mit Inhalt, und zurück geht es auch.
        const QStringList themen { QStringLiteral("mitglieder.html"), QStringLiteral("einzugslauf.html"),
            QStringLiteral("kontoauszuege.html"), QStringLiteral("sicherung.html") };
        for (const QString& thema : themen) {
            QVERIFY2(startseite.contains(thema), qPrintable(thema));
            // A bare file name is resolved against the page being shown, which is why the loop
            // goes back to the start page each time.
            text->setSource(QUrl(thema));
            QCOMPARE(text->source().fileName(), thema);
            // A page that could not be loaded would be empty or nearly so; the minimum length
            // rules that out.
            QVERIFY2(text->toPlainText().size() > 200, qPrintable(thema));
            text->backward();
            QCOMPARE(text->source().fileName(), QStringLiteral("start.html"));
        }
        // Ein zweites "Hilfe" holt dasselbe Fenster nach vorn.
        h->befehlAusfuehren(QStringLiteral("Hilfe"));
        QCOMPARE(frmHilfe::Aufruf(), hilfe);
        hilfe->close();
    }

    void hintergrund()
    {
        const auto h = laden();
        h->show();
        h->resize(900, 600);
        QVERIFY(QTest::qWaitForWindowExposed(h.get()));
        const QSize innen = h->arbeitsflaeche()->viewport()->size();
        // The background follows the size of the viewport but stays 13 pixels narrower. It is
        // retried because the resizing may arrive late.
        QTRY_COMPARE(h->hintergrund()->geometry(), QRect(0, 0, innen.width() - 13, innen.height()));
        QVERIFY(!h->hintergrund()->isWindow());
        // Clicks pass through to the work area underneath.
        QVERIFY(h->hintergrund()->testAttribute(Qt::WA_TransparentForMouseEvents));
        QVERIFY(h->arbeitsflaeche()->subWindowList().isEmpty()); // kein Kindfenster, das man aktivieren könnte
    }

    void hintergrundLogo()
    {
        // Neither a letterhead logo nor the default file exists yet, so there is no path.
        QCOMPARE(frmBackground::logoPfad(), QString());
        const QString vorgabe = QDir(sitzung().Programmordner).filePath(QStringLiteral("images/logo.jpg"));
        // save() does not create folders, so the folder must exist first.
        QDir().mkpath(QFileInfo(vorgabe).path());
        QVERIFY(QImage(8, 8, QImage::Format_RGB32).save(vorgabe, "JPG"));
        QCOMPARE(frmBackground::logoPfad(), vorgabe);
        // The letterhead's logo takes precedence over the default file. The test creates no such
        // file, so the path is returned without checking that it exists.
        sitzung().briefkopf.Logo = QStringLiteral("/mandant/logo.png");
        QCOMPARE(frmBackground::logoPfad(), QStringLiteral("/mandant/logo.png"));
    }
};

// Creates the application object and runs the private slots. The moc file is included below
// because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(tst_hauptfenster)
#include "tst_hauptfenster.moc"
