/*
 * Checks how typed text becomes an exact money amount and how amounts are written out again, and
 * how semicolon-separated text is split into rows and fields. The two parsing tests are
 * table-driven: Qt runs the function ending in _data first, then the test once per row, which
 * fetches its columns by name. Parsed amounts are compared as whole numbers of ten-thousandths, so
 * no floating-point tolerance enters into it. The last test joins both directions of the CSV code:
 * what csvFeld writes, csvZerlegen must read back.
 */
#include "Csv.h"
#include "Geld.h"

#include <QTest>

/// Geldbeträge und CSV-Zerlegung: die Umwandlungen an den Rändern des Programms.
class tst_geld_csv : public QObject {
    Q_OBJECT
private slots:
    // Rows with gueltig false carry 0 as a filler; textLesen compares amounts when there is one,
    // so that 0 goes unread.
    void textLesen_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("gueltig");
        QTest::addColumn<qint64>("zehntausendstel");
        QTest::newRow("deutsch") << "12,50" << true << qint64(125000);
        QTest::newRow("technisch") << "12.5" << true << qint64(125000);
        QTest::newRow("tausender deutsch") << "1.234,56" << true << qint64(12345600);
        // A point followed by exactly three digits groups thousands: 1.234 is 1234 whole units,
        // and 1234 * 10000 = 12340000.
        QTest::newRow("tausender ohne komma") << "1.234" << true << qint64(12340000);
        QTest::newRow("negativ") << "-3,01" << true << qint64(-30100);
        QTest::newRow("mit euro") << "7,00 €" << true << qint64(70000);
        QTest::newRow("vier stellen") << "0,0001" << true << qint64(1);
        // Anything finer than a ten-thousandth is refused, not rounded to 0.
        QTest::newRow("fünf stellen") << "0,00001" << false << qint64(0);
        QTest::newRow("buchstaben") << "12a" << false << qint64(0);
        QTest::newRow("leer") << "" << false << qint64(0);
        QTest::newRow("nur komma") << "," << false << qint64(0);
        QTest::newRow("nur punkt") << "." << false << qint64(0);
        QTest::newRow("nur minus") << "-" << false << qint64(0);
        QTest::newRow("minus und komma") << "-," << false << qint64(0);
        // One digit on either side of the separator is enough: five tenths are 5000
        // ten-thousandths. The four rows above have no digit at all.
        QTest::newRow("ohne null vorn") << ",5" << true << qint64(5000);
        // Die Grenzen der schlichten Schreibweise ("25,00", "-3.5"), die ohne Muster gelesen wird.
        QTest::newRow("technisch negativ") << "-25.00" << true << qint64(-250000);
        QTest::newRow("plus") << "+5" << true << qint64(50000);
        QTest::newRow("komma am ende") << "12," << true << qint64(120000);
        QTest::newRow("punkt am ende") << "12." << true << qint64(120000);
        QTest::newRow("technisch drei stellen ist tausender") << "25.000" << true << qint64(250000000);
        QTest::newRow("technisch vier stellen") << "25.0001" << true << qint64(250001);
        QTest::newRow("vierzehn stellen") << "12345678901234,5" << true << qint64(123456789012345000);
        // Times 10000 this passes the qint64 maximum of 9223372036854775807, so the result has to
        // be empty instead of wrapping round. The row before it still fits.
        QTest::newRow("zu groß") << "9223372036854775" << false << qint64(0);
        QTest::newRow("zwei kommas") << "1,2,3" << false << qint64(0);
        QTest::newRow("leerzeichen innen") << "-3, 01" << true << qint64(-30100);
    }
    void textLesen()
    {
        QFETCH(QString, text);
        QFETCH(bool, gueltig);
        QFETCH(qint64, zehntausendstel);
        const auto g = Geld::ausText(text);
        QCOMPARE(g.has_value(), gueltig);
        if (g)
            QCOMPARE(g->zehntausendstel(), zehntausendstel);
    }

    void formate()
    {
        QCOMPARE(Geld::ausCent(1250).technisch(), QStringLiteral("12.50"));
        QCOMPARE(Geld::ausCent(123456).technisch(), QStringLiteral("1234.56"));
        QCOMPARE(Geld::ausCent(123456789).deutsch(), QStringLiteral("1.234.567,89"));
        // The whole part is 0, so formatting that part by itself would lose the minus sign.
        QCOMPARE(Geld::ausCent(-5).deutsch(), QStringLiteral("-0,05"));
        QCOMPARE(Geld::ausZehntausendstel(125).technisch(), QStringLiteral("0.01")); // 0,0125 kaufmännisch gerundet
        // The database form keeps four decimals, where technisch stops at two.
        QCOMPARE(Geld::ausCent(-1250).datenbankwert().toString(), QStringLiteral("-12.5000"));
    }

    void summeBleibtExakt()
    {
        // Zehntausend Beträge zu 0,10 ergeben genau 1000,00: mit double wäre das nicht sicher.
        Geld summe;
        // Each 0,10 is 1000 ten-thousandths, so the integer sum is 10000 * 1000 = 10000000,
        // provided that a default Geld starts at zero.
        for (int i = 0; i < 10000; ++i)
            summe += Geld::ausText(QStringLiteral("0,10")).value();
        QCOMPARE(summe.technisch(), QStringLiteral("1000.00"));
        QCOMPARE(Geld::ausVariant(QVariant(0.1 + 0.2)).technisch(), QStringLiteral("0.30"));
    }

    void csvZerlegen_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<QStringList>>("zeilen");
        // Die Zeile der Datei, in der jede Zeile beginnt: leere Zeilen und Umbrüche in Feldern zählen.
        QTest::addColumn<QList<int>>("nummern");
        // CR LF counts as one line end, and the one at the end of the text opens no further row.
        QTest::newRow("einfach") << "a;b\r\n1;2\r\n" << QList<QStringList> { { "a", "b" }, { "1", "2" } } << QList<int> { 1, 2 };
        QTest::newRow("leere felder") << "a;;c\n" << QList<QStringList> { { "a", "", "c" } } << QList<int> { 1 };
        QTest::newRow("anführung mit trenner") << "\"x;y\";z" << QList<QStringList> { { "x;y", "z" } } << QList<int> { 1 };
        QTest::newRow("verdoppelte anführung") << "\"sag \"\"hallo\"\"\"" << QList<QStringList> { { "sag \"hallo\"" } }
                                               << QList<int> { 1 };
        QTest::newRow("umbruch im feld") << "\"a\nb\";c\nd\n" << QList<QStringList> { { "a\nb", "c" }, { "d" } }
                                         << QList<int> { 1, 3 };
        QTest::newRow("leere zeilen") << "a\n\n\nb" << QList<QStringList> { { "a" }, { "b" } } << QList<int> { 1, 4 };
        QTest::newRow("letztes feld leer") << "a;\n" << QList<QStringList> { { "a", "" } } << QList<int> { 1 };
        QTest::newRow("CR LF, CR und LF gemischt") << "\r\na\r\rb\n\"c\r\nd\r\"\re"
                                                   << QList<QStringList> { { "a" }, { "b" }, { "c\r\nd\r" }, { "e" } }
                                                   << QList<int> { 2, 4, 5, 8 };
    }
    void csvZerlegen()
    {
        QFETCH(QString, text);
        QFETCH(QList<QStringList>, zeilen);
        QFETCH(QList<int>, nummern);
        // The leading :: is needed because this test method has the same name and would hide the
        // free function.
        QCOMPARE(::csvZerlegen(text), zeilen);
        QList<int> gezaehlt;
        QCOMPARE(::csvZerlegen(text, QLatin1Char(';'), &gezaehlt), zeilen);
        QCOMPARE(gezaehlt, nummern);
    }

    void csvFeldIstUmkehrbar()
    {
        // Separator, quotes and line break would each upset the splitting if written bare. The
        // empty value stands last, so its field has to be kept at the end of the line.
        const QStringList werte { "schlicht", "mit;trenner", "mit \"zitat\"", "zwei\nzeilen", "" };
        QStringList felder;
        for (const QString& w : werte)
            felder.append(csvFeld(w));
        // value(0) gives an empty list if no row came back, so that case fails the comparison
        // instead of reading past the end.
        QCOMPARE(::csvZerlegen(felder.join(QLatin1Char(';'))).value(0), werte);
    }
};

QTEST_GUILESS_MAIN(tst_geld_csv)
#include "tst_geld_csv.moc"
