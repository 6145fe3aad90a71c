#include "Korrespondenz.h"
#include "Sitzung.h"
#include "Testumgebung.h"
#include "Zahlungszeilen.h"

#include <QTest>

namespace {

Zahlungszeile zeile(qint64 firma, qint64 mitglied, const QString& zweck)
{
    Zahlungszeile z;
    z.FirmenID = firma;
    z.MitgliederID = mitglied;
    z.Beitrag = *Geld::ausText(QStringLiteral("12,50"));
    z.NaechsteFaelligkeit = QDate(2024, 3, 1);
    z.SepaType = QStringLiteral("FRST");
    z.Verwendungszweck = zweck;
    z.EinzugsID = 1;
    z.Intervall = QStringLiteral("1");
    return z;
}

QStringList zwecke(qint64 firma, qint64 mitglied)
{
    QStringList ergebnis;
    for (const Zahlungszeile& z : zahlungszeilenLesen(firma, mitglied))
        ergebnis.append(QStringLiteral("%1:%2").arg(z.Pos).arg(z.Verwendungszweck));
    return ergebnis;
}

QStringList notizen(qint64 firma, qint64 mitglied)
{
    QStringList ergebnis;
    for (const Notiz& n : notizenLesen(firma, mitglied))
        ergebnis.append(QStringLiteral("%1:%2").arg(n.Pos).arg(n.Beschreibung));
    return ergebnis;
}

} // namespace

class tst_ZahlungenKorrespondenz : public QObject {
    Q_OBJECT

private slots:
    void zahlungszeilenNummerierung_data();
    void zahlungszeilenNummerierung();
    void zahlungszeileOhneInhaberUndOhneDatum();
    void zahlungszeileUnzulaessig_data();
    void zahlungszeileUnzulaessig();
    void verwendungszweckFuerSepa();
    void lastschriften();
    void notizenNummerierungUndMandant();
    void notizErledigenZweimal();
};

void tst_ZahlungenKorrespondenz::zahlungszeilenNummerierung_data()
{
    QTest::addColumn<qint64>("mitglied");
    QTest::newRow("klein") << qint64(12);
    QTest::newRow("über 32767") << qint64(70000);
}

void tst_ZahlungenKorrespondenz::zahlungszeilenNummerierung()
{
    QFETCH(qint64, mitglied);
    Testumgebung u;
    int pos = 0;
    QVERIFY(!zahlungszeileHinzufuegen(zeile(2, mitglied, QStringLiteral("a")), &pos).istFehler());
    QCOMPARE(pos, 1);
    QVERIFY(!zahlungszeileHinzufuegen(zeile(2, mitglied, QStringLiteral("b"))).istFehler());
    QVERIFY(!zahlungszeileHinzufuegen(zeile(2, mitglied, QStringLiteral("c"))).istFehler());
    // Ein anderer Mandant mit derselben Nummer bleibt unberührt, auch wenn die Sitzung auf ihm steht.
    QVERIFY(!zahlungszeileHinzufuegen(zeile(1, mitglied, QStringLiteral("x"))).istFehler());
    QVERIFY(!zahlungszeileHinzufuegen(zeile(1, mitglied, QStringLiteral("y"))).istFehler());
    sitzung().FirmenID = 1;

    QVERIFY(!zahlungszeileLoeschen(2, mitglied, 2).istFehler());
    QCOMPARE(zwecke(2, mitglied), (QStringList { QStringLiteral("1:a"), QStringLiteral("2:c") }));
    QCOMPARE(zwecke(1, mitglied), (QStringList { QStringLiteral("1:x"), QStringLiteral("2:y") }));
    QVERIFY(!zahlungszeileLoeschen(2, mitglied, 1).istFehler());
    QCOMPARE(zwecke(2, mitglied), (QStringList { QStringLiteral("1:c") }));
}

void tst_ZahlungenKorrespondenz::zahlungszeileOhneInhaberUndOhneDatum()
{
    Testumgebung u;
    QVERIFY(!zahlungszeileHinzufuegen(zeile(1, 40000, QStringLiteral("a"))).istFehler());
    const auto zeilen = zahlungszeilenLesen(1, 40000);
    QCOMPARE(zeilen.size(), 1);
    QCOMPARE(zeilen.first().Kontoinhaber, QStringLiteral("40000"));
    QCOMPARE(zeilen.first().Einzugsbezeichnung, QStringLiteral("monatlich"));
    QCOMPARE(zeilen.first().Beitrag, *Geld::ausText(QStringLiteral("12,50")));
    QCOMPARE(u.wert(QStringLiteral("SELECT Anwender FROM MitgliederZahlungslauf")).toString(),
        QStringLiteral("Administrator"));

    Zahlungszeile ohneDatum = zeile(1, 40000, QStringLiteral("b"));
    ohneDatum.NaechsteFaelligkeit = QDate();
    QCOMPARE(zahlungszeileHinzufuegen(ohneDatum).nummer, Jet::Datentypkonflikt);
    QCOMPARE(zahlungszeilenLesen(1, 40000).size(), 1);
    QCOMPARE(sepaTypText(QStringLiteral("OOFF")), QStringLiteral("Einmal-Lastschrift"));
    QCOMPARE(sepaTypText(QStringLiteral("XXXX")), QString());
}

void tst_ZahlungenKorrespondenz::zahlungszeileUnzulaessig_data()
{
    QTest::addColumn<QString>("beitrag");
    QTest::addColumn<QString>("intervall");
    QTest::newRow("negativer Beitrag") << QStringLiteral("-12,50") << QStringLiteral("1");
    QTest::newRow("Intervall 0") << QStringLiteral("12,50") << QStringLiteral("0");
    QTest::newRow("ohne Intervall") << QStringLiteral("12,50") << QString();
}

void tst_ZahlungenKorrespondenz::zahlungszeileUnzulaessig()
{
    QFETCH(QString, beitrag);
    QFETCH(QString, intervall);
    Testumgebung u;
    Zahlungszeile z = zeile(1, 40000, QStringLiteral("a"));
    z.Beitrag = *Geld::ausText(beitrag);
    z.Intervall = intervall;
    QCOMPARE(zahlungszeileHinzufuegen(z).nummer, Jet::Datentypkonflikt);
    QVERIFY(zahlungszeilenLesen(1, 40000).isEmpty());
}

void tst_ZahlungenKorrespondenz::verwendungszweckFuerSepa()
{
    Testumgebung u;
    const QString zweck = QStringLiteral("Beitrag\r\n2024 ") + QString(150, QLatin1Char('x'));
    QVERIFY(!zahlungszeileHinzufuegen(zeile(1, 40000, zweck)).istFehler());
    const QString gespeichert = zahlungszeilenLesen(1, 40000).first().Verwendungszweck;
    QCOMPARE(gespeichert.size(), 140);
    QVERIFY(gespeichert.startsWith(QStringLiteral("Beitrag 2024 x")));
}

void tst_ZahlungenKorrespondenz::lastschriften()
{
    Testumgebung u;
    u.sql(
        QStringLiteral("INSERT INTO SepaPositionen (SepaIndex, Pos, FirmenID, MitgliederID, Betrag, AusfuehrungDatum, "
                       "RueckbuchungJN, RueckbuchungsBetrag, ProvAktuell, TeamProvAktuell) "
                       "VALUES (5, 0, 1, 40000, '12.5', '2024-03-01', TRUE, '15.5', 0, 2)"));
    u.sql(
        QStringLiteral("INSERT INTO SepaPositionen (SepaIndex, Pos, FirmenID, MitgliederID, Betrag, AusfuehrungDatum) "
                       "VALUES (6, 0, 1, 40000, '12.5', '2024-04-01')"));
    u.sql(
        QStringLiteral("INSERT INTO SepaPositionen (SepaIndex, Pos, FirmenID, MitgliederID, Betrag, AusfuehrungDatum) "
                       "VALUES (7, 0, 2, 40000, '99', '2024-04-01')"));
    DbFehler f;
    const auto liste = lastschriftenLesen(1, 1, 40000, &f);
    QVERIFY2(!f.istFehler(), qPrintable(f.text));
    QCOMPARE(liste.size(), 2);
    QCOMPARE(liste.at(0).SepaIndex, 6);
    QVERIFY(!liste.at(0).RueckbuchungJN);
    QVERIFY(liste.at(1).RueckbuchungJN);
    QCOMPARE(liste.at(1).RueckbuchungsBetrag, *Geld::ausText(QStringLiteral("15,50")));
    QCOMPARE(liste.at(1).TeamProvAktuell, *Geld::ausText(QStringLiteral("2")));
}

void tst_ZahlungenKorrespondenz::notizenNummerierungUndMandant()
{
    Testumgebung u;
    // Das Fenster zeigt Mandant 2, die Sitzung steht auf Mandant 1.
    sitzung().FirmenID = 1;
    int pos = 0;
    QVERIFY(!notizHinzufuegen(70000, QStringLiteral("Hoch"), QStringLiteral("eins"), false, &pos).istFehler());
    QCOMPARE(pos, 1);
    QVERIFY(!notizHinzufuegen(70000, QStringLiteral("Normal"), QStringLiteral("zwei"), false).istFehler());
    QVERIFY(!notizHinzufuegen(70000, QStringLiteral("Niedrig"), QStringLiteral("drei"), true).istFehler());
    QVERIFY(notizenLesen(2, 70000).isEmpty());
    QCOMPARE(notizen(1, 70000).size(), 3);

    QVERIFY(!notizLoeschen(70000, 2).istFehler());
    QCOMPARE(notizen(1, 70000), (QStringList { QStringLiteral("1:eins"), QStringLiteral("2:drei") }));
    QVERIFY(notizenLesen(1, 70000).at(1).ErledigtJN);
}

void tst_ZahlungenKorrespondenz::notizErledigenZweimal()
{
    Testumgebung u;
    QVERIFY(!notizHinzufuegen(5, QStringLiteral("Normal"), QStringLiteral("eins"), false).istFehler());
    QVERIFY(!notizErledigen(5, 1).istFehler());
    QVERIFY(notizenLesen(1, 5).first().ErledigtJN);
    u.sql(QStringLiteral("UPDATE MitgliederKorrespondenz SET DatumAenderung = '2000-01-01T00:00:00'"));
    QVERIFY(!notizErledigen(5, 1).istFehler());
    QVERIFY(!notizenLesen(1, 5).first().ErledigtJN);
    QVERIFY(u.wert(QStringLiteral("SELECT DatumAenderung FROM MitgliederKorrespondenz")).toDateTime().date()
        == QDate::currentDate());
    QCOMPARE(notizErledigen(5, 9).nummer, Jet::KeinAktuellerDatensatz);
}

QTEST_MAIN(tst_ZahlungenKorrespondenz)
#include "tst_zahlungenkorrespondenz.moc"
