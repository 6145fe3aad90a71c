/*
 * Drives a combo box with several columns, in which one column supplies the value and another the
 * displayed text. Most tests fill the same small bank list through a shared helper, choose a row
 * by value, typing or free text, and then read back row, value and text. The widget's own
 * interface counts columns from 1, while the table view and the model behind it count from 0, so
 * both numberings meet in the checks.
 */
#include "Auswahlliste.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

/// Die mehrspaltige Auswahlliste: Spalten, Wert über die gebundene Spalte, Autoergänzen.
class tst_auswahlliste : public QObject {
    Q_OBJECT

    /// Eine Liste wie die Bankauswahl: Schlüssel, Name, verborgene BIC.
    static void banken(Auswahlliste& liste)
    {
        liste.spaltenSetzen(
            { { QStringLiteral("ID"), 350 }, { QStringLiteral("Bezeichnung"), 1500 }, { QStringLiteral("BIC"), 0 } });
        // One row comes as tab-separated text, the next two as lists of cells, so both ways of
        // filling feed the same checks. The row with "30 " carries a trailing space and has no
        // third cell on purpose.
        liste.zeileHinzufuegen(QStringLiteral("10\tBerliner Bank\tBERLDEXX"));
        liste.zeilenHinzufuegen({ { QStringLiteral("20"), QStringLiteral("Bremer Bank"), QStringLiteral("BREMDEXX") },
            { QStringLiteral("30 "), QStringLiteral("Dresdner Bank") } });
    }

private slots:
    void wertUeberDieGebundeneSpalte()
    {
        Auswahlliste liste;
        banken(liste);
        QCOMPARE(liste.count(), 3);
        // Filling alone selects nothing: the row is -1 and the value is empty.
        QCOMPARE(liste.gewaehlteZeile(), -1);
        QCOMPARE(liste.wert(), QString());

        // A number finds a text key: 20 matches the cell "20" in the second row, index 1.
        QVERIFY(liste.setWert(20));
        QCOMPARE(liste.gewaehlteZeile(), 1);
        QCOMPARE(liste.wert(), QStringLiteral("20"));
        QCOMPARE(liste.currentText(), QStringLiteral("Bremer Bank")); // Anzeigespalte 2
        QCOMPARE(liste.spaltenwert(3), QStringLiteral("BREMDEXX"));

        // Leerzeichen am Rand eines Schlüssels zählen nicht; eine fehlende Zelle ist leer.
        QVERIFY(liste.setWert(QStringLiteral("30")));
        QCOMPARE(liste.wert(), QStringLiteral("30"));
        QCOMPARE(liste.spaltenwert(3), QString());

        // An unknown key returns false and also drops the earlier choice of row 2. An empty key
        // finds nothing either.
        QVERIFY(!liste.setWert(99));
        QCOMPARE(liste.gewaehlteZeile(), -1);
        QVERIFY(!liste.setWert(QString()));
    }

    // Swaps the roles of the columns: with column 3 bound and column 1 displayed, the first row is
    // found by "BERLDEXX" and shows "10".
    void gebundeneUndAnzeigespalteWaehlbar()
    {
        Auswahlliste liste;
        banken(liste);
        liste.setGebundeneSpalte(3);
        liste.setAnzeigespalte(1);
        QVERIFY(liste.setWert(QStringLiteral("BERLDEXX")));
        QCOMPARE(liste.wert(), QStringLiteral("BERLDEXX"));
        QCOMPARE(liste.currentText(), QStringLiteral("10"));
    }

    // A width of 0 hides a column. Other widths are converted to the screen's resolution: at 96
    // dpi, 1500 twips become 1500 * 96 / 1440 = 100 pixels.
    void verborgeneSpaltenUndBreiten()
    {
        Auswahlliste liste;
        banken(liste);
        QTableView* tabelle = liste.tabelle();
        QVERIFY(!tabelle->isColumnHidden(0));
        QVERIFY(tabelle->isColumnHidden(2));
        // Breiten in Twips: 1440 Twips sind ein Zoll.
        QCOMPARE(tabelle->columnWidth(1), qRound(1500 * liste.logicalDpiX() / 1440.0));
        QCOMPARE(liste.modell()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Bezeichnung"));
        // Weitere Zeilen setzen die Spalten nicht zurück.
        liste.zeileHinzufuegen(QStringLiteral("40\tVierte\tX"));
        QVERIFY(tabelle->isColumnHidden(2));
    }

    void fuellenBehaeltWahlUndSchweigt()
    {
        Auswahlliste liste;
        banken(liste);
        liste.setWert(20);
        // The spy starts after setWert, so it sees only the adding and the clearing. Its count
        // must stay 0 although clearing moves the selection from row 1 to -1.
        QSignalSpy wechsel(&liste, &QComboBox::currentIndexChanged);
        liste.zeileHinzufuegen(QStringLiteral("40\tVierte"));
        QCOMPARE(liste.wert(), QStringLiteral("20"));
        liste.leeren();
        QCOMPARE(liste.count(), 0);
        QCOMPARE(liste.modell()->columnCount(), 0);
        QCOMPARE(liste.gewaehlteZeile(), -1);
        QCOMPARE(wechsel.count(), 0);
    }

    void tippenWaehltErstePassendeZeile_data()
    {
        QTest::addColumn<bool>("autoErgaenzen");
        QTest::addColumn<QString>("wert");
        QTest::newRow("an") << true << "20";
        QTest::newRow("aus") << false << "";
    }
    void tippenWaehltErstePassendeZeile()
    {
        QFETCH(bool, autoErgaenzen);
        QFETCH(QString, wert);
        Auswahlliste liste;
        banken(liste);
        liste.setAutoErgaenzen(autoErgaenzen);
        liste.show();
        QVERIFY(QTest::qWaitForWindowExposed(&liste));
        // "bre" in lower case fits only the row with key 20. With completion switched off, the
        // same keys must leave the value empty.
        QTest::keyClicks(&liste, QStringLiteral("bre"));
        QCOMPARE(liste.wert(), wert);
    }

    void freieEingabeOhnePassendeZeileIstKeineWahl()
    {
        Auswahlliste liste;
        banken(liste);
        liste.setFreieEingabe(true);
        liste.setWert(10);
        QCOMPARE(liste.wert(), QStringLiteral("10"));
        // Only the text changes here, yet the earlier choice of 10 no longer counts, because no
        // row shows this text.
        liste.setEditText(QStringLiteral("Sparkasse"));
        QCOMPARE(liste.gewaehlteZeile(), -1);
        QCOMPARE(liste.wert(), QString());
        // Passt der Text zur Zeile (ohne Rücksicht auf die Schreibweise), gilt sie.
        liste.setEditText(QStringLiteral("berliner bank"));
        QCOMPARE(liste.wert(), QStringLiteral("10"));
    }

    void freieEingabeErgaenztAusDerListe()
    {
        Auswahlliste liste;
        banken(liste);
        liste.setFreieEingabe(true);
        // The field starts empty, so the three typed letters are the whole text to be completed.
        liste.setEditText(QString());
        liste.show();
        QVERIFY(QTest::qWaitForWindowExposed(&liste));
        QTest::keyClicks(liste.lineEdit(), QStringLiteral("Dre"));
        QCOMPARE(liste.currentText(), QStringLiteral("Dresdner Bank"));
        // The full name already stands in the field before Return; afterwards the value is the
        // trimmed key "30".
        QTest::keyClick(liste.lineEdit(), Qt::Key_Return);
        QCOMPARE(liste.wert(), QStringLiteral("30"));
    }

    void grosseListeOeffnetMitAllenZeilen()
    {
        Auswahlliste liste;
        liste.spaltenSetzen({ { QStringLiteral("ID"), 1000 }, { QStringLiteral("Bezeichnung"), 1700 } });
        QList<QStringList> zeilen;
        // The keys run from 10000000 to 10014999, so the value set below belongs to the last row,
        // index 14999.
        for (int i = 0; i < 15000; ++i)
            zeilen.append({ QString::number(10000000 + i), QStringLiteral("Bank %1").arg(i) });
        liste.zeilenHinzufuegen(zeilen);
        QVERIFY(liste.setWert(10014999));
        liste.show();
        QVERIFY(QTest::qWaitForWindowExposed(&liste));
        liste.showPopup();
        QVERIFY(liste.view()->isVisible());
        // The popup has to open on the chosen row, even at the far end of the list.
        QCOMPARE(liste.view()->currentIndex().row(), 14999);
        // Die aufgeklappte Liste zeigt beide Spalten, auch wenn das Feld schmaler ist.
        QVERIFY(liste.view()->window()->width() >= liste.tabelle()->columnWidth(0) + liste.tabelle()->columnWidth(1));
        liste.hidePopup();
    }
};

QTEST_MAIN(tst_auswahlliste)
#include "tst_auswahlliste.moc"
