/*
 * Fills an Auswahlliste through BLZAnzeigen from two known banks and checks the columns, the bound
 * value and the displayed text.
 */
#include "Auswahlliste.h"
#include "Bankauswahl.h"
#include "Testumgebung.h"

#include <QTableView>
#include <QTest>

/// Die Bankauswahl: Bankleitzahl gebunden und angezeigt, die BIC in der dritten Spalte.
class tst_bankauswahl : public QObject {
    Q_OBJECT

private slots:
    void bankenAusDemVerzeichnis()
    {
        Testumgebung u;
        u.sql(QStringLiteral("DELETE FROM BLZ"));
        u.sql(QStringLiteral("INSERT INTO BLZ (BLZ, Merkmal, Name, PLZ, Ort, BIC) VALUES "
                             "('37050198', '1', 'Sparkasse KölnBonn', '50667', 'Köln', 'COLSDE33XXX'), "
                             "('10020890', '1', 'UniCredit Bank', '10117', 'Berlin', 'HYVEDEMM488')"));
        Auswahlliste liste;
        // This earlier row has to vanish: the count of 2 below holds only if BLZAnzeigen empties
        // the list first.
        liste.zeileHinzufuegen(QStringLiteral("alt"));
        BLZAnzeigen(liste);
        QCOMPARE(liste.count(), 2);
        QCOMPARE(liste.anzeigespalte(), 1);
        // The model counts columns from 0, spaltenwert from 1, so the BIC is section 2 here and
        // spaltenwert(3) below.
        QCOMPARE(liste.modell()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("BIC"));
        // Selecting works by the bound Bankleitzahl, and the other columns then follow the chosen
        // row.
        QVERIFY(liste.setWert(QStringLiteral("37050198")));
        QCOMPARE(liste.wert(), QStringLiteral("37050198"));
        QCOMPARE(liste.currentText().trimmed(), QStringLiteral("37050198"));
        QCOMPARE(liste.spaltenwert(2), QStringLiteral("Sparkasse KölnBonn"));
        QCOMPARE(liste.spaltenwert(3), QStringLiteral("COLSDE33XXX"));
    }
};

QTEST_MAIN(tst_bankauswahl)
#include "tst_bankauswahl.moc"
