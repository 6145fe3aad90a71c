/*
 * Checks how typed German dates become a QDate and how a QDate becomes text again. Each row of the
 * data function is run through the test function of the same name, which passes a fixed reference
 * day of 15 June 2026, so the results do not depend on the day of the run. There are three
 * outcomes: a date, a null date for blank input, and no value at all for text that cannot be read.
 */
#include "Datumseingabe.h"

#include <QTest>

/// Getippte Daten: die deutschen Kurzformen und das Fenster für zweistellige Jahre.
class tst_datumseingabe : public QObject {
    Q_OBJECT

private slots:
    void datumAusEingabe_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("lesbar");
        QTest::addColumn<QDate>("datum");
        const QDate neujahr(2026, 1, 1);
        QTest::newRow("kurz") << "1.1.26" << true << neujahr;
        QTest::newRow("kurz mit vollem Jahr") << "1.1.2026" << true << neujahr;
        QTest::newRow("lang") << "01.01.2026" << true << neujahr;
        QTest::newRow("zweistellig mit kurzem Jahr") << "01.01.26" << true << neujahr;
        QTest::newRow("Ziffern kurz") << "010126" << true << neujahr;
        QTest::newRow("Ziffern lang") << "01012026" << true << neujahr;
        QTest::newRow("Leerzeichen am Rand") << " 24.12.2026 " << true << QDate(2026, 12, 24);
        QTest::newRow("Schalttag") << "29.2.24" << true << QDate(2024, 2, 29);
        // With 2026 as reference year, two digits reach at most 20 years ahead: 46 becomes 2046,
        // while 47 falls back to 1947.
        QTest::newRow("20 Jahre voraus") << "1.1.46" << true << QDate(2046, 1, 1);
        QTest::newRow("79 Jahre zurück") << "1.1.47" << true << QDate(1947, 1, 1);
        QTest::newRow("Geburtsjahr") << "3.7.61" << true << QDate(1961, 7, 3);
        QTest::newRow("leer") << "  " << true << QDate();
        QTest::newRow("kein Schalttag") << "29.2.2026" << false << QDate();
        QTest::newRow("Monat 13") << "1.13.2026" << false << QDate();
        QTest::newRow("dreistelliges Jahr") << "1.1.202" << false << QDate();
        QTest::newRow("Jahr 0") << "1.1.0000" << false << QDate();
        QTest::newRow("Schrägstriche") << "1/1/2026" << false << QDate();
        QTest::newRow("ohne Jahr") << "1.1." << false << QDate();
        QTest::newRow("Text") << "morgen" << false << QDate();
    }
    void datumAusEingabe()
    {
        QFETCH(QString, text);
        QFETCH(bool, lesbar);
        QFETCH(QDate, datum);
        // The leading :: is needed because the slot of the same name hides the free function
        // inside the class.
        const std::optional<QDate> gelesen = ::datumAusEingabe(text, QDate(2026, 6, 15));
        QCOMPARE(gelesen.has_value(), lesbar);
        if (lesbar)
            QCOMPARE(*gelesen, datum);
    }

    void fensterWandertMitDemJahr()
    {
        // One year later 47 lies exactly 20 years ahead and becomes 2047. With 2000 as reference
        // the limit is 2020, so 99 means 1999.
        QCOMPARE(
            ::datumAusEingabe(QStringLiteral("1.1.47"), QDate(2027, 1, 1)), std::optional<QDate>(QDate(2047, 1, 1)));
        QCOMPARE(
            ::datumAusEingabe(QStringLiteral("1.1.99"), QDate(2000, 1, 1)), std::optional<QDate>(QDate(1999, 1, 1)));
    }

    void datumAlsText()
    {
        QCOMPARE(::datumAlsText(QDate(2026, 1, 1)), QStringLiteral("01.01.2026"));
        QVERIFY(::datumAlsText(QDate()).isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_datumseingabe)
#include "tst_datumseingabe.moc"
