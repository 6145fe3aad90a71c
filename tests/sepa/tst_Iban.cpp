/*
 * Checks the IBAN functions against known values: the modulo arithmetic under the check digits,
 * building, testing and splitting an IBAN, the lookup of bank codes and the rules for SEPA
 * countries and BICs. Most tests take their rows from a slot of the same name ending in _data and
 * compare one function result per row. Tests that need the country or bank tables create a local
 * Testumgebung first, and some then drop a table to provoke a database error. The pure
 * calculations run without one.
 */
#include "Bankverzeichnis.h"
#include "Iban.h"
#include "Meldungsbox.h"
#include "Testumgebung.h"

#include <QTest>

/// IBAN-Rechnung, Prüfung und Zerlegung, Bankleitzahlen-Suche.
class tst_Iban : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with the one of the same name plus _data and runs the test once per
    // row. A renamed test therefore needs its data slot renamed too.
    void restRechnung_data();
    void restRechnung();
    void restRechnungUngueltig();

    void ibanBilden_data();
    void ibanBilden();
    void ibanBerechnenDEUngueltig();
    void ibanBerechnenAndereLaender_data();
    void ibanBerechnenAndereLaender();
    void ibanBerechnenOhneLand();

    void ibanPruefen_data();
    void ibanPruefen();

    void ibanZerlegen_data();
    void ibanZerlegen();
    void bicErmitteln();
    void blzListeAusDemVerzeichnis();

    void sepaRaumUndEwr_data();
    void sepaRaumUndEwr();
    void bicPasstZurIban_data();
    void bicPasstZurIban();
};

namespace {

/// Der Rest über 128-Bit-Ganzzahlen: unabhängige Gegenrechnung für bis zu 38 Stellen.
qint64 rest128(const QString& ziffern, qint64 teiler)
{
    // An unsigned 128-bit number reaches about 3.4 * 10^38, so any 38 digits fit, while 39 digits
    // could wrap around. The digits are not checked here: a letter or a minus sign would silently
    // give a wrong number, so the rows may hold digits only.
    unsigned __int128 zahl = 0;
    for (QChar c : ziffern)
        zahl = zahl * 10 + (c.unicode() - u'0');
    return qint64(zahl % (unsigned __int128)teiler);
}

} // namespace

void tst_Iban::restRechnung_data()
{
    QTest::addColumn<QString>("ziffern");
    QTest::addColumn<qint64>("teiler");
    // This is the account part of DE89 3704 0044 0532 0130 00 moved to the front, then DE as 1314,
    // then 00 in place of the check digits. The remainder is 9, and 98 - 9 gives the check digits
    // 89.
    QTest::newRow("deutsche IBAN") << QStringLiteral("370400440532013000131400") << qint64(97);
    // 36 digits are far beyond a 64-bit integer, so a plain conversion to qint64 could not pass.
    QTest::newRow("36 Stellen") << QStringLiteral("999999999999999999999999999999999999") << qint64(97);
    QTest::newRow("36 Stellen, anderer Teiler")
        << QStringLiteral("123456789012345678901234567890123456") << qint64(1000003);
    // The longest input that the 128-bit comparison value can still hold.
    QTest::newRow("38 Stellen") << QStringLiteral("98765432109876543210987654321098765432") << qint64(97);
    // Only the last two digits count, so the remainder is 96, the highest possible for 97.
    QTest::newRow("führende Nullen") << QStringLiteral("000000000000000000000000000000000096") << qint64(97);
    QTest::newRow("Vielfaches") << QStringLiteral("9700") << qint64(97);
    QTest::newRow("eine Stelle") << QStringLiteral("5") << qint64(97);
}

void tst_Iban::restRechnung()
{
    QFETCH(QString, ziffern);
    QFETCH(qint64, teiler);
    const qint64 erwartet = rest128(ziffern, teiler);
    // Two implementations must agree with a third, independent one, so an error shared by both
    // would still show.
    QCOMPARE(RestStellenweise(ziffern, teiler), erwartet);
    QCOMPARE(ModuloRest(ziffern, teiler), erwartet);
}

void tst_Iban::restRechnungUngueltig()
{
    // -1 marks invalid input. It cannot be mistaken for a result, because valid remainders lie
    // between 0 and the divisor minus 1. The cases are a divisor of 0, a letter among the digits
    // and an empty text.
    QCOMPARE(ModuloRest(QStringLiteral("12345"), 0), qint64(-1));
    QCOMPARE(RestStellenweise(QStringLiteral("12345"), 0), qint64(-1));
    QCOMPARE(RestStellenweise(QStringLiteral("12A45"), 97), qint64(-1));
    QCOMPARE(ModuloRest(QString(), 97), qint64(-1));
    // Ein negativer Wert ergibt den Rest im Bereich 0 bis Teiler - 1.
    QCOMPARE(ModuloRest(QStringLiteral("-5"), 97), qint64(92));
    // -194 is exactly -2 * 97, so the result must be 0; adding the divisor to a negative remainder
    // without a second modulo could give 97 here.
    QCOMPARE(ModuloRest(QStringLiteral("-194"), 97), qint64(0));
}

void tst_Iban::ibanBilden_data()
{
    QTest::addColumn<QString>("blz");
    QTest::addColumn<QString>("konto");
    QTest::addColumn<QString>("iban");
    QTest::newRow("Beispiel") << QStringLiteral("37040044") << QStringLiteral("532013000")
                              << QStringLiteral("DE89370400440532013000");
    // The check digits are 3 and must be written as 03, or the IBAN would be one character short.
    // The account number 6 is filled up with zeros to ten digits.
    QTest::newRow("Prüfziffer unter 10") << QStringLiteral("37040044") << QStringLiteral("6")
                                         << QStringLiteral("DE03370400440000000006");
    // A bank code of seven digits gets a leading zero: 1234567 becomes 01234567.
    QTest::newRow("siebenstellige BLZ") << QStringLiteral("1234567") << QStringLiteral("532013000")
                                        << QStringLiteral("DE88012345670532013000");
    QTest::newRow("zehnstelliges Konto") << QStringLiteral("50010517") << QStringLiteral("0648489890")
                                         << QStringLiteral("DE12500105170648489890");
}

void tst_Iban::ibanBilden()
{
    QFETCH(QString, blz);
    QFETCH(QString, konto);
    QFETCH(QString, iban);
    // IBANBerechnen reads the table Laender even for DE, so the environment must exist before the
    // last comparison.
    Testumgebung umgebung;
    const QString de = IBANBerechnenDE(blz, konto);
    QCOMPARE(de, iban);
    QVERIFY(IBANPruefen(de));
    // The general function must give the same IBAN for DE as the German one.
    QCOMPARE(IBANBerechnen(QStringLiteral("DE"), blz, konto), iban);
}

void tst_Iban::ibanBerechnenDEUngueltig()
{
    // Too long is refused instead of cut off: nine digits for a bank code of eight, eleven for an
    // account number of ten. The third case has the letter O twice where zeros belong.
    QCOMPARE(IBANBerechnenDE(QStringLiteral("123456789"), QStringLiteral("1")), QString());
    QCOMPARE(IBANBerechnenDE(QStringLiteral("37040044"), QStringLiteral("12345678901")), QString());
    QCOMPARE(IBANBerechnenDE(QStringLiteral("3704OO44"), QStringLiteral("1")), QString());
}

void tst_Iban::ibanBerechnenAndereLaender_data()
{
    QTest::addColumn<QString>("land");
    QTest::addColumn<QString>("blz");
    QTest::addColumn<QString>("konto");
    QTest::addColumn<QString>("iban");
    // The account number is filled to the length the country uses: eleven digits in Austria, so
    // 234573201 becomes 00234573201.
    QTest::newRow("Österreich") << QStringLiteral("AT") << QStringLiteral("19043") << QStringLiteral("234573201")
                                << QStringLiteral("AT611904300234573201");
    // Letters in the bank part stay as they are in the IBAN and only become numbers for the
    // checksum.
    QTest::newRow("Niederlande, Buchstaben") << QStringLiteral("NL") << QStringLiteral("ABNA")
                                             << QStringLiteral("417164300") << QStringLiteral("NL91ABNA0417164300");
    QTest::newRow("Land klein geschrieben") << QStringLiteral("de") << QStringLiteral("37040044")
                                            << QStringLiteral("532013000") << QStringLiteral("DE89370400440532013000");
}

void tst_Iban::ibanBerechnenAndereLaender()
{
    QFETCH(QString, land);
    QFETCH(QString, blz);
    QFETCH(QString, konto);
    QFETCH(QString, iban);
    Testumgebung umgebung;
    DbFehler fehler;
    QCOMPARE(IBANBerechnen(land, blz, konto, &fehler), iban);
    QVERIFY(!fehler.istFehler());
}

void tst_Iban::ibanBerechnenOhneLand()
{
    Testumgebung umgebung;
    DbFehler fehler;
    // An unknown country gives an empty IBAN but no database error; the caller can tell the two
    // apart only through fehler.
    QCOMPARE(IBANBerechnen(QStringLiteral("XX"), QStringLiteral("37040044"), QStringLiteral("532013000"), &fehler),
        QString());
    QVERIFY(!fehler.istFehler());
    // Without the table the same empty result comes with an error set. This step has to be last,
    // since the table is gone afterwards.
    umgebung.sql(QStringLiteral("DROP TABLE Laender"));
    QCOMPARE(IBANBerechnen(QStringLiteral("DE"), QStringLiteral("37040044"), QStringLiteral("532013000"), &fehler),
        QString());
    QVERIFY(fehler.istFehler());
}

void tst_Iban::ibanPruefen_data()
{
    QTest::addColumn<QString>("iban");
    QTest::addColumn<bool>("gueltig");
    QTest::newRow("Beispiel") << QStringLiteral("DE89370400440532013000") << true;
    // Spaces and lower case are accepted, as people copy an IBAN from paper in groups of four.
    QTest::newRow("Leerzeichen und klein") << QStringLiteral("de89 3704 0044 0532 0130 00") << true;
    QTest::newRow("eine Ziffer geändert") << QStringLiteral("de89 3704 0044 0532 0130 01") << false;
    // One less in the check digits shifts the remainder from the required 1 to 0.
    QTest::newRow("Prüfziffern geändert") << QStringLiteral("DE88370400440532013000") << false;
    QTest::newRow("vier Zeichen") << QStringLiteral("DE89") << false;
    QTest::newRow("leer") << QString() << false;
    // Letters inside the account part count as two digits in the checksum, here M as 22.
    QTest::newRow("Frankreich mit Buchstabe") << QStringLiteral("FR1420041010050500013M02606") << true;
    QTest::newRow("Italien") << QStringLiteral("IT60X0542811101000000123456") << true;
    // The right shape alone is not enough: the changed bank letters break the checksum.
    QTest::newRow("Großbritannien falsche Bank") << QStringLiteral("GB82TEST12345698765432") << false;
    // Spaces are the exception; other separators such as hyphens make the IBAN invalid.
    QTest::newRow("Sonderzeichen") << QStringLiteral("DE89-3704-0044-0532-0130-00") << false;
    // Ä is a letter for QChar but has no value in the IBAN alphabet of A to Z.
    QTest::newRow("Umlaut") << QStringLiteral("DÄ89370400440532013000") << false;
}

void tst_Iban::ibanPruefen()
{
    QFETCH(QString, iban);
    QFETCH(bool, gueltig);
    QCOMPARE(IBANPruefen(iban), gueltig);
}

void tst_Iban::ibanZerlegen_data()
{
    QTest::addColumn<QString>("iban");
    QTest::newRow("am Stück") << QStringLiteral("DE89370400440532013000");
    QTest::newRow("mit Leerzeichen") << QStringLiteral("DE89 3704 0044 0532 0130 00");
}

void tst_Iban::ibanZerlegen()
{
    QFETCH(QString, iban);
    Testumgebung umgebung;
    DbFehler fehler;
    const IBANTeile teile = IBANZerlegen(iban, &fehler);
    QVERIFY(!fehler.istFehler());
    // After DE and two check digits come eight digits of bank code and ten of account number. The
    // account number keeps its leading zero, and name and BIC come from the bank table.
    QCOMPARE(teile.BLZ, QStringLiteral("37040044"));
    QCOMPARE(teile.Konto, QStringLiteral("0532013000"));
    QCOMPARE(teile.Bankname, QStringLiteral("Commerzbank"));
    QCOMPARE(teile.BIC, QStringLiteral("COBADEFFXXX"));

    // Eine Bankleitzahl, die es nicht gibt: die drei Felder zeigen "falsch".
    const IBANTeile unbekannt = IBANZerlegen(QStringLiteral("DE02999999990000000001"), &fehler);
    // The bank code itself is still returned, so the user can see which one was not found.
    QCOMPARE(unbekannt.BLZ, QStringLiteral("99999999"));
    QCOMPARE(unbekannt.Bankname, QStringLiteral("falsch"));
    QCOMPARE(unbekannt.Konto, QStringLiteral("falsch"));
    QCOMPARE(unbekannt.BIC, QStringLiteral("falsch"));
}

void tst_Iban::bicErmitteln()
{
    Testumgebung umgebung;
    // The name starts with old content to show that the call overwrites it on a hit and empties it
    // on a miss.
    QString name = QStringLiteral("alt");
    QCOMPARE(BICErmitteln(QStringLiteral("37040044"), name), QStringLiteral("COBADEFFXXX"));
    QCOMPARE(name, QStringLiteral("Commerzbank"));
    QCOMPARE(BICErmitteln(QStringLiteral("99999999"), name), QString());
    QCOMPARE(name, QString());
    // Eine Bank ohne BIC: leerer Text, der Name kommt trotzdem.
    umgebung.sql(QStringLiteral("INSERT INTO BLZ (BLZ, Merkmal, Name) VALUES ('99999998', '1', 'Ohne BIC')"));
    QCOMPARE(BICErmitteln(QStringLiteral("99999998"), name), QString());
    QCOMPARE(name, QStringLiteral("Ohne BIC"));
}

void tst_Iban::blzListeAusDemVerzeichnis()
{
    Testumgebung umgebung;
    const QList<BLZEintrag> liste = BLZListeFuellen();
    // Das mitgelieferte Verzeichnis: alle Filialen der Bundesbank-Datei, also weit mehr als 10 000 Zeilen.
    QVERIFY2(liste.size() > 10000, qPrintable(QString::number(liste.size())));
    // The ID carries a trailing space in the list, so a search without it finds nothing. The town
    // is needed as well, because one bank code can have several branches.
    const auto commerzbank = std::find_if(liste.begin(), liste.end(),
        [](const BLZEintrag& e) { return e.ID == QStringLiteral("37040044 ") && e.Ort == QStringLiteral("Köln"); });
    // Must come before the accesses below, as end() may not be dereferenced.
    QVERIFY(commerzbank != liste.end());
    QCOMPARE(commerzbank->Bezeichnung, QStringLiteral("Commerzbank"));
    QCOMPARE(commerzbank->BIC, QStringLiteral("COBADEFFXXX"));
    QCOMPARE(commerzbank->PLZ, QStringLiteral("50447"));
    QCOMPARE(BLZListenSpalten().size(), 5);
    QCOMPARE(BLZListenSpalten().at(1).titel, QStringLiteral("Bezeichnung"));

    // Ein Fehler landet im Logbuch, die Liste bleibt leer.
    umgebung.sql(QStringLiteral("DROP TABLE BLZ"));
    QVERIFY(BLZListeFuellen().isEmpty());
    QCOMPARE(
        umgebung.wert(QStringLiteral("SELECT count(*) FROM Logbuch WHERE Funktionsname = 'modFunktion.BLZAnzeigen'"))
            .toInt(),
        1);
}

void tst_Iban::sepaRaumUndEwr_data()
{
    QTest::addColumn<QString>("iban");
    QTest::addColumn<bool>("sepa");
    QTest::addColumn<bool>("ausserhalbEwr");
    QTest::newRow("Deutschland") << "DE89 3704 0044 0532 0130 00" << true << false;
    QTest::newRow("Österreich") << "AT611904300234573201" << true << false;
    QTest::newRow("Norwegen (EWR)") << "NO9386011117947" << true << false;
    // The second flag is true for countries inside the SEPA area but outside the EEA.
    QTest::newRow("Schweiz") << "CH9300762011623852957" << true << true;
    QTest::newRow("Vereinigtes Königreich") << "gb29nwbk60161331926819" << true << true;
    QTest::newRow("San Marino") << "SM86U0322509800000000270100" << true << true;
    // Outside SEPA both flags are false, so the second one does not simply mean "not in the EEA".
    QTest::newRow("Brasilien") << "BR1800360305000010009795493C1" << false << false;
    QTest::newRow("Türkei") << "TR330006100519786457841326" << false << false;
    QTest::newRow("leer") << "" << false << false;
}

void tst_Iban::sepaRaumUndEwr()
{
    QFETCH(QString, iban);
    QFETCH(bool, sepa);
    QFETCH(bool, ausserhalbEwr);
    QCOMPARE(ibanImSepaRaum(iban), sepa);
    QCOMPARE(ibanAusserhalbEwr(iban), ausserhalbEwr);
}

void tst_Iban::bicPasstZurIban_data()
{
    QTest::addColumn<QString>("bic");
    QTest::addColumn<QString>("iban");
    QTest::addColumn<bool>("passt");
    QTest::newRow("gleiches Land") << "COBADEFFXXX" << "DE89370400440532013000" << true;
    QTest::newRow("achtstellig, klein") << "cobadeff" << "DE89370400440532013000" << true;
    QTest::newRow("deutsche BIC, österreichische IBAN") << "COBADEFFXXX" << "AT611904300234573201" << false;
    // Characters five and six of the BIC name the country, here JE. Jersey banks use British
    // IBANs, so JE has to match GB, just as GP matches FR below.
    QTest::newRow("Jersey mit britischer IBAN") << "RBOSJESHXXX" << "GB29NWBK60161331926819" << true;
    QTest::newRow("Guadeloupe mit französischer IBAN") << "BDAFGPGPXXX" << "FR1420041010050500013M02606" << true;
    // The exception does not extend to Monaco: a BIC with FR does not match an IBAN with MC.
    QTest::newRow("französische BIC, Monaco-IBAN") << "BNPAFRPPXXX" << "MC5811222000010123456789030" << false;
    QTest::newRow("zu kurz") << "COBA" << "DE89370400440532013000" << false;
    QTest::newRow("leer") << "" << "DE89370400440532013000" << false;
}

void tst_Iban::bicPasstZurIban()
{
    QFETCH(QString, bic);
    QFETCH(QString, iban);
    QFETCH(bool, passt);
    // The leading :: is required, because inside the class the plain name means the test slot,
    // which takes no arguments.
    QCOMPARE(::bicPasstZurIban(bic, iban), passt);
}

QTEST_MAIN(tst_Iban)
#include "tst_Iban.moc"
