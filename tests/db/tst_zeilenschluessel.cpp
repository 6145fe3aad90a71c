#include "Tagestext.h"
#include "Zeilenschluessel.h"

#include <QTest>

/**
 * Die Kennung einer Auszugszeile steht in jeder Datenbank, die schon Auszüge eingelesen hat: sie
 * muss über alle Versionen gleich gebildet werden, sonst erkennt ein zweiter Import seine Zeilen
 * nicht wieder. Die erwarteten Werte sind SHA-1 über die mit 0x1F verbundenen Felder in UTF-8,
 * außerhalb des Programms gerechnet.
 */
class tst_zeilenschluessel : public QObject {
    Q_OBJECT
private slots:
    void kennungBleibtGleich_data()
    {
        QTest::addColumn<QStringList>("felder");
        QTest::addColumn<QString>("sha1");
        QTest::newRow("alles leer") << QStringList(19, QString()) << "53390342f0d801bda44be493322b99ae648f792f";
        QTest::newRow("umlaute") << QStringList { "DE02120300000000202051", "2026-12-05", "2026-12-05", "GUTSCHRIFT",
            "Beitrag Dezember Müller", "", "", "0007", "", "", "", "Jürgen Weiß", "DE89370400440532013000", "", "25.00",
            "EUR", "Umsatz gebucht", "", "" } << "ac245328a6143f2a8215a83b1a0663746a76b0d5";
        QStringList astral(19, QString());
        astral[0] = QStringLiteral("x");
        astral[11] = QStringLiteral("Zahler \U0001F600");
        QTest::newRow("zeichen außerhalb der BMP") << astral << "d10bde679f02e9db59cd6a949ce75ceb8395b027";
    }
    void kennungBleibtGleich()
    {
        QFETCH(QStringList, felder);
        QFETCH(QString, sha1);
        Zeilenschluesselfelder f;
        std::copy(felder.cbegin(), felder.cend(), f.begin());
        Zeilenschluesselbildung bildung;
        QCOMPARE(bildung.naechste(f, 1), sha1 + QStringLiteral("-0"));
        // Derselbe Inhalt zählt je Auszug weiter, in einem anderen Auszug von vorn.
        QCOMPARE(bildung.naechste(f, 1), sha1 + QStringLiteral("-1"));
        QCOMPARE(bildung.naechste(f, 2), sha1 + QStringLiteral("-0"));
        for (int i = 2; i < 12; ++i)
            QCOMPARE(bildung.naechste(f, 1), sha1 + u'-' + QString::number(i));
    }

    void isoTagWieQt_data()
    {
        QTest::addColumn<QDate>("tag");
        QTest::newRow("gewöhnlich") << QDate(2026, 12, 5);
        QTest::newRow("jahr 1") << QDate(1, 1, 1);
        QTest::newRow("jahr 9999") << QDate(9999, 12, 31);
        QTest::newRow("jahr 10000") << QDate(10000, 1, 1);
        QTest::newRow("vor christus") << QDate(-44, 3, 15);
        QTest::newRow("ungültig") << QDate();
    }
    void isoTagWieQt()
    {
        QFETCH(QDate, tag);
        QCOMPARE(isoTag(tag), tag.toString(Qt::ISODate));
        QCOMPARE(isoTag(tag).isNull(), tag.toString(Qt::ISODate).isNull());
    }
};

QTEST_GUILESS_MAIN(tst_zeilenschluessel)
#include "tst_zeilenschluessel.moc"
