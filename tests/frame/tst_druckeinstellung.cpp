/*
 * Checks how the printer and page layout for reports are built, stored, read back and edited in
 * the settings window. The first tests work without the window: they pass layouts through
 * seiteBilden, druckeinstellungSchreiben and druckeinstellungLesen, or write raw texts with
 * Einstellungen and see which defaults take their place. The later ones open the modal window
 * through druckereinstellungBedienen, which runs the given steps from a timer while the command
 * blocks. What counts at the end is mostly what is read from the settings, not what the window
 * showed. A new environment per test keeps stored values from reaching the next one.
 */
#include "Bedienung.h"
#include "Druckeinstellung.h"
#include "Einstellungen.h"
#include "Gebietsschema.h"
#include "Hauptfenster.h"
#include "Meldungsfaenger.h"
#include "Testumgebung.h"
#include "frmDruckereinstellung.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

/// Drucker und Seite der Berichte: gewählt mit "Druckereinstellung", gespeichert, beim nächsten Mal wieder da.
class tst_druckeinstellung : public QObject {
    Q_OBJECT

    std::unique_ptr<Testumgebung> m_umgebung;
    // Answers message boxes with Ok and collects them in gezeigt, so an error message cannot block
    // a test.
    Meldungsfaenger m_meldungen;

    // Asks for millimetres explicitly, because a layout may hold its margins in another unit. The
    // order is left, top, right, bottom.
    static QMarginsF raender(const Druckeinstellung& e) { return e.seite.margins(QPageLayout::Millimeter); }

    /// Wählt "Druckereinstellung" im Hauptfenster und bedient das modale Fenster, sobald es offen ist.
    static void druckereinstellungBedienen(Hauptfenster& h, const std::function<void(frmDruckereinstellung&)>& bedienen)
    {
        // Set from the timer and checked at the end, so a command that opens no window does not
        // pass unnoticed.
        bool bedient = false;
        QTimer warten;
        // The timer serves as its own context object, since this static function has no test
        // object at hand. When it is destroyed on return, no late tick can reach the local
        // variables.
        connect(&warten, &QTimer::timeout, &warten, [&] {
            if (auto* fenster = qobject_cast<frmDruckereinstellung*>(QApplication::activeModalWidget())) {
                // Stopped before the steps run, so that an event loop inside them cannot start
                // them a second time.
                warten.stop();
                bedient = true;
                bedienen(*fenster);
                // Schlug eine Prüfung darin fehl, bliebe das Fenster sonst für immer offen.
                if (fenster->isVisible())
                    fenster->reject();
            }
        });
        // The timer has to be running before the command, which does not return until the modal
        // window is closed.
        warten.start(20);
        h.befehlAusfuehren(QStringLiteral("Druckereinstellung"));
        QVERIFY(bedient);
    }

    // findText gives -1 for a name that is not in the list, and setting that index would clear the
    // selection. The check stops before that, but it leaves only this helper and not the calling
    // test.
    static void papierWaehlen(frmDruckereinstellung& f, const QString& name)
    {
        auto* papier = kind<QComboBox>(f, "cmbPapier");
        const int zeile = papier->findText(name);
        QVERIFY2(zeile >= 0, qPrintable(name));
        papier->setCurrentIndex(zeile);
    }

    // setValue limits a number to the range of its field and rounds it to the decimals shown. A
    // value outside the range would arrive changed without any message.
    static void raenderSetzen(frmDruckereinstellung& f, const QMarginsF& mm)
    {
        kind<QDoubleSpinBox>(f, "txtRandLinks")->setValue(mm.left());
        kind<QDoubleSpinBox>(f, "txtRandOben")->setValue(mm.top());
        kind<QDoubleSpinBox>(f, "txtRandRechts")->setValue(mm.right());
        kind<QDoubleSpinBox>(f, "txtRandUnten")->setValue(mm.bottom());
    }

private slots:
    // The tests open and close windows several times, and closing the last one must not make the
    // application quit.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    // Starts with an environment in which no print settings have been stored, which the tests for
    // the defaults depend on.
    void init()
    {
        m_umgebung = std::make_unique<Testumgebung>();
        m_meldungen.einschalten(Antwort::Ok);
    }

    void cleanup()
    {
        Meldungsfaenger::ausschalten();
        m_umgebung.reset();
    }

    // With nothing stored, reading must still give a usable page. The empty printer name stands
    // for the default printer, as in the first row of the table below.
    void ohneEinstellungA4Hochformat()
    {
        const Druckeinstellung e = druckeinstellungLesen();
        QCOMPARE(e.drucker, QString());
        QCOMPARE(e.seite.pageSize().id(), QPageSize::A4);
        QCOMPARE(e.seite.orientation(), QPageLayout::Portrait);
        QCOMPARE(raender(e), QMarginsF(20, 20, 20, 20));
    }

    void speichernUndLesen_data()
    {
        QTest::addColumn<QString>("drucker");
        QTest::addColumn<QPageSize>("papier");
        QTest::addColumn<QPageLayout::Orientation>("ausrichtung");
        QTest::addColumn<QMarginsF>("mm");
        // Left and right differ here, top and bottom in the next row. Together the two rows reveal
        // margins swapped on either axis.
        QTest::newRow("A4 hoch, Standarddrucker")
            << QString() << QPageSize(QPageSize::A4) << QPageLayout::Portrait << QMarginsF(25, 20, 15, 20);
        // Fractional margins and an umlaut in the printer name both have to survive being stored
        // as text.
        QTest::newRow("Letter quer") << QStringLiteral("Büro-Laser") << QPageSize(QPageSize::Letter)
                                     << QPageLayout::Landscape << QMarginsF(12.5, 10, 12.5, 7.5);
        // Margins of zero are valid input and must not be mistaken for missing values.
        QTest::newRow("A5 ohne Rand") << QStringLiteral("Etiketten") << QPageSize(QPageSize::A5)
                                      << QPageLayout::Portrait << QMarginsF(0, 0, 0, 0);
        // ExactMatch keeps 85.6 x 54 mm as a custom size and does not let Qt snap to a similar
        // standard format.
        QTest::newRow("eigenes Format") << QStringLiteral(
            "Karten") << QPageSize(QSizeF(85.6, 54), QPageSize::Millimeter, QString(), QPageSize::ExactMatch)
                                        << QPageLayout::Landscape << QMarginsF(3, 3, 3, 3);
    }

    void speichernUndLesen()
    {
        QFETCH(QString, drucker);
        QFETCH(QPageSize, papier);
        QFETCH(QPageLayout::Orientation, ausrichtung);
        QFETCH(QMarginsF, mm);
        const std::optional<QPageLayout> seite = seiteBilden(papier, ausrichtung, mm);
        // seiteBilden returns nothing for an unusable page, so the optional has to be checked
        // before it is dereferenced below.
        QVERIFY(seite);
        QVERIFY(druckeinstellungSchreiben({ drucker, *seite }));

        const Druckeinstellung gelesen = druckeinstellungLesen();
        QCOMPARE(gelesen.drucker, drucker);
        // isEquivalentTo compares the dimensions and ignores the name. The id is compared
        // separately, so that A4 also comes back as A4.
        QVERIFY2(gelesen.seite.pageSize().isEquivalentTo(papier), qPrintable(gelesen.seite.pageSize().name()));
        QCOMPARE(gelesen.seite.pageSize().id(), papier.id());
        QCOMPARE(gelesen.seite.orientation(), ausrichtung);
        QCOMPARE(raender(gelesen), mm);
    }

    // Paper, orientation and margins fall back independently of each other. A row with one bad
    // value therefore expects the other two to be kept as stored.
    void unbrauchbareWerteWeichenDerVorgabe_data()
    {
        QTest::addColumn<QString>("papier");
        QTest::addColumn<QString>("ausrichtung");
        QTest::addColumn<QString>("raender");
        QTest::addColumn<QPageSize>("erwartetPapier");
        QTest::addColumn<QPageLayout::Orientation>("erwartetAusrichtung");
        QTest::addColumn<QMarginsF>("erwartetRaender");
        const QMarginsF vorgabe(20, 20, 20, 20);
        const QPageSize a4(QPageSize::A4);
        // The stored paper is expected as width x height in millimetres. A name such as "A4" is
        // not a size, and the A4 in the result comes from the default.
        QTest::newRow("Papier kein Maß") << "A4"
                                         << "Hochformat"
                                         << "10;10;10;10" << a4 << QPageLayout::Portrait << QMarginsF(10, 10, 10, 10);
        // A width of 0 makes the paper unusable, while the valid landscape setting next to it is
        // kept.
        QTest::newRow("Papier ohne Breite")
            << "0x297"
            << "Querformat"
            << "10;10;10;10" << a4 << QPageLayout::Landscape << QMarginsF(10, 10, 10, 10);
        // 148x210 is recognised as A5. Only the unknown orientation is replaced, by portrait.
        QTest::newRow("Ausrichtung unbekannt")
            << "148x210"
            << "schräg"
            << "10;10;10;10" << QPageSize(QPageSize::A5) << QPageLayout::Portrait << QMarginsF(10, 10, 10, 10);
        // The margins count as one value. With three numbers the three usable ones are dropped as
        // well, and all four sides go back to 20 mm.
        QTest::newRow("drei Ränder") << "210x297"
                                     << "Hochformat"
                                     << "10;10;10" << a4 << QPageLayout::Portrait << vorgabe;
        QTest::newRow("Rand keine Zahl") << "210x297"
                                         << "Hochformat"
                                         << "10;x;10;10" << a4 << QPageLayout::Portrait << vorgabe;
        // One negative side is enough to discard the other three.
        QTest::newRow("Rand negativ") << "210x297"
                                      << "Hochformat"
                                      << "-5;10;10;10" << a4 << QPageLayout::Portrait << vorgabe;
        // Judged against the stored paper: 80 + 80 = 160 mm exceeds the 148 mm width of A5. The
        // default needs only 20 + 20 = 40 mm and fits.
        QTest::newRow("Ränder breiter als das Papier")
            << "148x210"
            << "Hochformat"
            << "80;10;80;10" << QPageSize(QPageSize::A5) << QPageLayout::Portrait << vorgabe;
    }

    void unbrauchbareWerteWeichenDerVorgabe()
    {
        QFETCH(QString, papier);
        QFETCH(QString, ausrichtung);
        QFETCH(QString, raender);
        QFETCH(QPageSize, erwartetPapier);
        QFETCH(QPageLayout::Orientation, erwartetAusrichtung);
        QFETCH(QMarginsF, erwartetRaender);
        // The raw texts are written past druckeinstellungSchreiben, which takes a finished layout
        // and so could not be given texts like these.
        QVERIFY(Einstellungen::schreiben(QStringLiteral("Berichtspapier"), papier));
        QVERIFY(Einstellungen::schreiben(QStringLiteral("Berichtsausrichtung"), ausrichtung));
        QVERIFY(Einstellungen::schreiben(QStringLiteral("Berichtsraender"), raender));
        const Druckeinstellung e = druckeinstellungLesen();
        QCOMPARE(e.seite.pageSize().id(), erwartetPapier.id());
        QCOMPARE(e.seite.orientation(), erwartetAusrichtung);
        // QFETCH has created a local variable raender that hides the method of the same name,
        // hence the this->.
        QCOMPARE(this->raender(e), erwartetRaender);
    }

    void seiteOhneDruckflaecheAbgelehnt_data()
    {
        QTest::addColumn<QPageLayout::Orientation>("ausrichtung");
        QTest::addColumn<QMarginsF>("mm");
        // A4 is 210 mm wide, and 105 + 105 = 210 leaves nothing to print on. The limit itself
        // already counts as too much.
        QTest::newRow("links und rechts füllen die Breite") << QPageLayout::Portrait << QMarginsF(105, 10, 105, 10);
        // In landscape the height is 210 mm, and 110 + 100 uses it up. In portrait the same
        // margins would fit into 297 mm, so this row fails if the orientation is ignored.
        QTest::newRow("quer: oben und unten füllen die Höhe") << QPageLayout::Landscape << QMarginsF(10, 110, 10, 100);
        // Here a single side exceeds the width: 250 mm on 210 mm of paper.
        QTest::newRow("ein Rand breiter als das Papier") << QPageLayout::Portrait << QMarginsF(250, 10, 0, 10);
        QTest::newRow("negativer Rand") << QPageLayout::Portrait << QMarginsF(10, -1, 10, 10);
    }

    void seiteOhneDruckflaecheAbgelehnt()
    {
        QFETCH(QPageLayout::Orientation, ausrichtung);
        QFETCH(QMarginsF, mm);
        // A refused page comes back as an empty optional, which is false in this test.
        QVERIFY(!seiteBilden(QPageSize(QPageSize::A4), ausrichtung, mm));
    }

    // Follows a choice through the window into the settings and back into a newly opened window.
    void wahlImFensterBleibtGespeichert()
    {
        Hauptfenster h;
        // A failed check inside the lambda leaves only the lambda. The helper then closes the
        // window, so the test goes on and does not hang.
        druckereinstellungBedienen(h, [this](frmDruckereinstellung& f) {
            // Ausgangslage ohne Einstellung: Standarddrucker, A4 hoch, 20 mm.
            QCOMPARE(kind<QComboBox>(f, "cmbDrucker")->currentIndex(), 0);
            // The expected name comes from QPageSize too, so the comparison does not depend on how
            // Qt names the format.
            QCOMPARE(kind<QComboBox>(f, "cmbPapier")->currentText(), QPageSize(QPageSize::A4).name());
            QVERIFY(kind<QRadioButton>(f, "optHochformat")->isChecked());
            papierWaehlen(f, QPageSize(QPageSize::A5).name());
            kind<QRadioButton>(f, "optQuerformat")->setChecked(true);
            raenderSetzen(f, QMarginsF(10, 15, 10, 25));
            kind<QPushButton>(f, "cmdOK")->click();
            QVERIFY(m_meldungen.gezeigt.isEmpty());
        });
        // Read after the window has closed, so the values can come only from the settings.
        Druckeinstellung e = druckeinstellungLesen();
        QCOMPARE(e.seite.pageSize().id(), QPageSize::A5);
        QCOMPARE(e.seite.orientation(), QPageLayout::Landscape);
        QCOMPARE(raender(e), QMarginsF(10, 15, 10, 25));

        // Beim nächsten Öffnen steht die Wahl wieder da; "Abbrechen" lässt sie unverändert.
        druckereinstellungBedienen(h, [](frmDruckereinstellung& f) {
            QCOMPARE(kind<QComboBox>(f, "cmbPapier")->currentText(), QPageSize(QPageSize::A5).name());
            QVERIFY(kind<QRadioButton>(f, "optQuerformat")->isChecked());
            QCOMPARE(kind<QDoubleSpinBox>(f, "txtRandUnten")->value(), 25.0);
            // A3 differs from what is stored. If Cancel saved the choice, the final comparison
            // with A5 would fail.
            papierWaehlen(f, QPageSize(QPageSize::A3).name());
            kind<QPushButton>(f, "cmdAbbrechen")->click();
        });
        e = druckeinstellungLesen();
        QCOMPARE(e.seite.pageSize().id(), QPageSize::A5);
    }

    /// Ränder stehen deutsch im Fenster, wie das Programm sie nach dem Start schreibt: "20,0 mm".
    void raenderDeutschGeschrieben()
    {
        deutscheQtTexteLaden(); // wie beim Programmstart
        // Built only after the German texts are loaded, because a spin box takes over the default
        // locale when it is created.
        Hauptfenster h;
        druckereinstellungBedienen(h, [](frmDruckereinstellung& f) {
            auto* links = kind<QDoubleSpinBox>(f, "txtRandLinks");
            // text() includes the unit as well as the number, so comma, decimals and suffix are
            // checked together.
            QCOMPARE(links->text(), QStringLiteral("20,0 mm"));
            links->setValue(12.5);
            QCOMPARE(links->text(), QStringLiteral("12,5 mm"));
            kind<QPushButton>(f, "cmdAbbrechen")->click();
        });
    }

    void gewaehlterDruckerBleibtAuchWennDasSystemIhnGeradeNichtKennt()
    {
        const std::optional<QPageLayout> seite
            = seiteBilden(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 20, 20, 20));
        // Stores a printer that the test machine is not expected to have, as if it were switched
        // off or not connected.
        QVERIFY(druckeinstellungSchreiben({ QStringLiteral("Vereinsheim-Drucker"), *seite }));
        Hauptfenster h;
        druckereinstellungBedienen(h, [](frmDruckereinstellung& f) {
            QCOMPARE(kind<QComboBox>(f, "cmbDrucker")->currentText(), QStringLiteral("Vereinsheim-Drucker"));
            // Ok without any change writes the window's values back. A printer dropped from the
            // list would be lost at this point.
            kind<QPushButton>(f, "cmdOK")->click();
        });
        QCOMPARE(druckeinstellungLesen().drucker, QStringLiteral("Vereinsheim-Drucker"));
    }

    void raenderOhneDruckflaecheWerdenNichtGespeichert()
    {
        Hauptfenster h;
        druckereinstellungBedienen(h, [this](frmDruckereinstellung& f) {
            // 110 + 110 = 220 mm is more than the 210 mm of the preset A4 page in portrait.
            raenderSetzen(f, QMarginsF(110, 10, 110, 10));
            kind<QPushButton>(f, "cmdOK")->click();
            QCOMPARE(m_meldungen.gezeigt.size(), 1);
            QCOMPARE(m_meldungen.gezeigt[0].symbol, Symbol::Fehler);
            // After the error the window stays open, so the user can correct the margins without
            // entering everything again.
            QVERIFY(f.isVisible());
            kind<QPushButton>(f, "cmdAbbrechen")->click();
        });
        QCOMPARE(raender(druckeinstellungLesen()), QMarginsF(20, 20, 20, 20));
        // The margins read above would also be 20 mm if an unusable text had been stored and
        // replaced by the default. The empty raw value shows that nothing was written.
        QCOMPARE(Einstellungen::lesen(QStringLiteral("Berichtsraender")), QString());
    }
};

// Creates the QApplication and runs the private slots. The .moc include is needed because the
// class is defined in this source file.
QTEST_MAIN(tst_druckeinstellung)
#include "tst_druckeinstellung.moc"
