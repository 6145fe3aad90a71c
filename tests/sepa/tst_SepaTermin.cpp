/*
 * Pins down two date functions: WochenendeUeberspringen, which returns its argument on a business
 * day and otherwise the next open day, and Ausfuehrungstermin, which derives a due date from a
 * debit type and a start date. Qt runs each _data slot first and then calls the slot of the same
 * name once per row, so column names and types must match the QFETCH calls. Every date is fixed,
 * so no result depends on the day of the run.
 */
#include "SepaTermin.h"

#include <QTest>

/// Der Fälligkeitstag einer Lastschrift: Wochenenden, TARGET2-Feiertage und Vorlauf je Lastschriftart.
class tst_SepaTermin : public QObject {
    Q_OBJECT

private slots:
    void ostern_data();
    void ostern();
    void naechsterGeschaeftstag_data();
    void naechsterGeschaeftstag();
    void ausfuehrungstermin_data();
    void ausfuehrungstermin();
};

void tst_SepaTermin::ostern_data()
{
    QTest::addColumn<QDate>("ostersonntag");
    QTest::newRow("2019") << QDate(2019, 4, 21);
    QTest::newRow("2024 im März") << QDate(2024, 3, 31);
    QTest::newRow("2025") << QDate(2025, 4, 20);
    QTest::newRow("2026") << QDate(2026, 4, 5);
    // 25 April and 22 March are the bounds of the Gregorian Easter date, so these two rows catch
    // an Easter formula that slips at either end.
    QTest::newRow("2038, spätester Termin") << QDate(2038, 4, 25);
    QTest::newRow("2285, frühester Termin") << QDate(2285, 3, 22);
}

void tst_SepaTermin::ostern()
{
    QFETCH(QDate, ostersonntag);
    // Von Karfreitag bis Ostermontag verrechnet keine Bank: der nächste Tag ist der Dienstag danach.
    QCOMPARE(WochenendeUeberspringen(ostersonntag.addDays(-2)), ostersonntag.addDays(2));
    QCOMPARE(WochenendeUeberspringen(ostersonntag.addDays(1)), ostersonntag.addDays(2));
    // Gründonnerstag und der Dienstag nach Ostern sind gewöhnliche Geschäftstage.
    QCOMPARE(WochenendeUeberspringen(ostersonntag.addDays(-3)), ostersonntag.addDays(-3));
    QCOMPARE(WochenendeUeberspringen(ostersonntag.addDays(2)), ostersonntag.addDays(2));
}

void tst_SepaTermin::naechsterGeschaeftstag_data()
{
    QTest::addColumn<QDate>("datum");
    QTest::addColumn<QDate>("geschaeftstag");
    QTest::newRow("Mittwoch bleibt") << QDate(2026, 3, 18) << QDate(2026, 3, 18);
    QTest::newRow("Samstag") << QDate(2026, 3, 21) << QDate(2026, 3, 23);
    QTest::newRow("Sonntag") << QDate(2026, 3, 22) << QDate(2026, 3, 23);
    QTest::newRow("Neujahr an einem Donnerstag") << QDate(2026, 1, 1) << QDate(2026, 1, 2);
    QTest::newRow("Silvester Samstag, Neujahr Sonntag") << QDate(2022, 12, 31) << QDate(2023, 1, 2);
    QTest::newRow("1. Mai an einem Freitag") << QDate(2026, 5, 1) << QDate(2026, 5, 4);
    QTest::newRow("Weihnachten Freitag bis Sonntag") << QDate(2026, 12, 25) << QDate(2026, 12, 28);
    // Thursday and Friday are holidays and the weekend follows: four closed days in a row lead to
    // Monday the 29th.
    QTest::newRow("beide Weihnachtstage unter der Woche") << QDate(2025, 12, 25) << QDate(2025, 12, 29);
    QTest::newRow("Heiligabend ist kein Feiertag") << QDate(2025, 12, 24) << QDate(2025, 12, 24);
    QTest::newRow("Tag der Deutschen Einheit auch nicht") << QDate(2025, 10, 3) << QDate(2025, 10, 3);
}

void tst_SepaTermin::naechsterGeschaeftstag()
{
    QFETCH(QDate, datum);
    QFETCH(QDate, geschaeftstag);
    QCOMPARE(WochenendeUeberspringen(datum), geschaeftstag);
}

void tst_SepaTermin::ausfuehrungstermin_data()
{
    QTest::addColumn<QString>("art");
    QTest::addColumn<QDate>("heute");
    QTest::addColumn<QDate>("termin");
    QTest::newRow("CORE an einem Freitag: Donnerstag der nächsten Woche")
        << QStringLiteral("CORE") << QDate(2026, 3, 13) << QDate(2026, 3, 19);
    // The lead counts calendar days and only the result is moved: 16 March plus 6 is Sunday the
    // 22nd, hence the 23rd. Six business days would end on the 24th.
    QTest::newRow("CORE an einem Montag: Sonntag, also Montag")
        << QStringLiteral("CORE") << QDate(2026, 3, 16) << QDate(2026, 3, 23);
    QTest::newRow("COR1 zwei Tage") << QStringLiteral("COR1") << QDate(2026, 3, 16) << QDate(2026, 3, 18);
    QTest::newRow("B2B einen Tag, auf Karfreitag") << QStringLiteral("B2B") << QDate(2026, 4, 2) << QDate(2026, 4, 7);
    // 19 December plus 6 is Friday the 25th; the second holiday falls on Saturday, then comes
    // Sunday, so the date moves to Monday the 28th.
    QTest::newRow("CORE über Weihnachten") << QStringLiteral("CORE") << QDate(2026, 12, 19) << QDate(2026, 12, 28);
}

void tst_SepaTermin::ausfuehrungstermin()
{
    QFETCH(QString, art);
    QFETCH(QDate, heute);
    QFETCH(QDate, termin);
    QCOMPARE(Ausfuehrungstermin(art, heute), termin);
}

// No widgets are involved, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(tst_SepaTermin)
#include "tst_SepaTermin.moc"
