/*
 * Checks the rules that turn member data into display text, defaults and saved values, and the
 * logic that keeps dependent form fields in step with typing. The shared idea is that a rule may
 * touch a value after someone changed it, while old stock that breaks the rules stays as it was.
 * The storage and input tests therefore start from altbestand() and compare a before, an after and
 * an expected state. Heute replaces the system date, so date results are fixed. The table-driven
 * tests take their rows from the matching _data slot, which Qt Test runs first.
 */
#include "Feldableitung.h"
#include "Mitgliedregeln.h"

#include <QTest>

#include <functional>

using Aenderung = std::function<void(Mitglied&)>;
// QTest::addColumn and QFETCH carry values through QVariant, so these types must be known to the
// meta-type system; without the declarations the table tests do not compile.
Q_DECLARE_METATYPE(Aenderung)
Q_DECLARE_METATYPE(Feldableitung::Quellen)
Q_DECLARE_METATYPE(Feldableitung::Ziele)

namespace {

// Dereferences the parse result unchecked, so the text must be a readable amount with a decimal
// comma, such as "9,125".
Geld betrag(const char* text) { return *Geld::ausText(QLatin1String(text)); }

/// Ein gespeichertes Mitglied mit Werten, die den Regeln nicht folgen (Altbestand).
Mitglied altbestand()
{
    // Several fields here conflict with a rule: an amount with four decimals, a fee although
    // BearbeitungsgebuehrJN is false, AbbuchungJN without BankeinzugJN, a nine-digit blz and an
    // over-long AusweisGueltigBis. Changing one of them shifts the expected results of the tests
    // below.
    Mitglied m;
    m.FirmenID = 1;
    m.MitgliederID = 50002;
    m.Name = QStringLiteral("Muster ");
    m.Land = QString();
    m.Mitgliedsbetrag = betrag("12,3456");
    m.BearbeitungsgebuehrJN = false;
    m.Bearbeitungsbetrag = betrag("9,125");
    m.AbbuchungJN = true;
    m.BankeinzugJN = false;
    m.SperreJN = true;
    m.blz = QStringLiteral("370400441");
    m.MandatsID = QString();
    m.SepaType = QStringLiteral("XXXX");
    m.SepaZweck = QStringLiteral("Zeile eins\nZeile zwei ") + QString(150, QLatin1Char('x'));
    m.AusweisGueltigBis = QStringLiteral("12/20245");
    m.Geschlecht = QStringLiteral("weiblich");
    m.ErloeskontoID = std::nullopt;
    return m;
}

// Chosen late in December, so that adding 15 days crosses the year: 20.12.2024 becomes 04.01.2025.
const QDate Heute(2024, 12, 20);

} // namespace

class tst_Mitgliedregeln : public QObject {
    Q_OBJECT

private slots:
    void betragText_data();
    void betragText();
    void neuesMitgliedVomTag();
    void intervall();
    void unveraendertBleibtGenau();
    void regelnFuerGeaendertes_data();
    void regelnFuerGeaendertes();
    void eingabeUebernimmtNurGetipptes();
    void ableitung_data();
    void ableitung();
    void ableitungFolgtNeuemMitglied();
};

void tst_Mitgliedregeln::betragText_data()
{
    QTest::addColumn<QString>("wert");
    // stellen is a minimum, not a limit: "12,5" is padded to "12,500", but the fourth decimal of
    // "12,3456" is still shown. Cutting it off would break the read-back check in betragText().
    QTest::addColumn<int>("stellen");
    QTest::addColumn<QString>("text");
    QTest::newRow("drei Stellen bleiben") << QStringLiteral("12,345") << 3 << QStringLiteral("12,345");
    QTest::newRow("aufgefüllt") << QStringLiteral("12,5") << 3 << QStringLiteral("12,500");
    QTest::newRow("vierte Stelle bleibt") << QStringLiteral("12,3456") << 3 << QStringLiteral("12,3456");
    QTest::newRow("Tausender") << QStringLiteral("1234,5") << 2 << QStringLiteral("1.234,50");
    QTest::newRow("Gebühr mit drei Stellen") << QStringLiteral("9,125") << 2 << QStringLiteral("9,125");
    QTest::newRow("negativ") << QStringLiteral("-0,5") << 2 << QStringLiteral("-0,50");
    QTest::newRow("null") << QStringLiteral("0") << 2 << QStringLiteral("0,00");
}

void tst_Mitgliedregeln::betragText()
{
    QFETCH(QString, wert);
    QFETCH(int, stellen);
    QFETCH(QString, text);
    const Geld g = *Geld::ausText(wert);
    // The leading :: is needed because inside the class the name betragText means the test slot,
    // which hides the free function.
    QCOMPARE(::betragText(g, stellen), text);
    // Was gezeigt wird, liest sich genau so zurück.
    QCOMPARE(*Geld::ausText(text), g);
}

void tst_Mitgliedregeln::neuesMitgliedVomTag()
{
    const Mitglied m = neuesMitglied(Heute);
    QCOMPARE(m.Land, QStringLiteral("DE"));
    QCOMPARE(m.MitgliedSeit, Heute);
    // GueltigAb and NaechsteFaelligkeit both lie 15 days after the given day.
    QCOMPARE(m.GueltigAb, QDate(2025, 1, 4));
    QCOMPARE(m.NaechsteFaelligkeit, QDate(2025, 1, 4));
    QCOMPARE(m.AusweisErstelltAm, Heute);
    // Month and year one year after GueltigAb: 04.01.2025 gives "01/2026". Counting from Heute
    // would give "12/2025".
    QCOMPARE(m.AusweisGueltigBis, QStringLiteral("01/2026"));
    // The birth date is preset to exactly ten years before the given day.
    QCOMPARE(m.Geburtsdatum, QDate(2014, 12, 20));
    QVERIFY(m.MitgliedJN);
    QCOMPARE(m.SepaType, QStringLiteral("FRST"));
}

void tst_Mitgliedregeln::intervall()
{
    QCOMPARE(intervallMonate(QStringLiteral("3")), std::optional<int>(3));
    // Zero, negative, empty and partly numeric texts yield no interval, so "3a" is not read as 3.
    // Callers get either a positive number of months or nullopt.
    QCOMPARE(intervallMonate(QStringLiteral("0")), std::nullopt);
    QCOMPARE(intervallMonate(QStringLiteral("-1")), std::nullopt);
    QCOMPARE(intervallMonate(QString()), std::nullopt);
    QCOMPARE(intervallMonate(QStringLiteral("3a")), std::nullopt);
}

void tst_Mitgliedregeln::unveraendertBleibtGenau()
{
    const Mitglied vorher = altbestand();
    // The same record is passed as new and as previous state. No field counts as changed, so no
    // rule may act, and even 12,3456 or the nine-digit blz must come back as they were.
    const Mitglied ergebnis = speicherform(vorher, &vorher, Heute);
    for (const Mitgliedspalte& s : mitgliedspalten())
        QVERIFY2(gleicherWert(s, ergebnis, vorher), s.name);
}

void tst_Mitgliedregeln::regelnFuerGeaendertes_data()
{
    // Each row holds two functions. aenderung edits a copy of altbestand(); erwartet is then
    // applied on top of that edit and names just the fields the rules are to alter. nichts means
    // the edit is to be stored as typed.
    QTest::addColumn<bool>("anlegen");
    QTest::addColumn<Aenderung>("aenderung");
    QTest::addColumn<Aenderung>("erwartet");
    const auto nichts = Aenderung([](Mitglied&) {});
    // Rounding goes to three decimals with a half going up: 7,0005 becomes 7,001, where rounding
    // to the even digit would give 7,000.
    QTest::newRow("neuer Beitrag auf drei Stellen")
        << false << Aenderung([](Mitglied& m) { m.Mitgliedsbetrag = betrag("7,0005"); })
        << Aenderung([](Mitglied& m) { m.Mitgliedsbetrag = betrag("7,001"); });
    // A lone space counts as empty, and an empty mandate is replaced by one formed for the member,
    // here "00002" for number 50002.
    QTest::newRow("Mandat geleert") << false << Aenderung([](Mitglied& m) { m.MandatsID = QStringLiteral(" "); })
                                    << Aenderung([](Mitglied& m) { m.MandatsID = QStringLiteral("00002"); });
    QTest::newRow("Sequenztyp geleert") << false << Aenderung([](Mitglied& m) { m.SepaType.clear(); })
                                        << Aenderung([](Mitglied& m) { m.SepaType = QStringLiteral("FRST"); });
    QTest::newRow("Zweck getippt") << false << Aenderung([](Mitglied& m) { m.SepaZweck = QStringLiteral("a\r\nb"); })
                                   << Aenderung([](Mitglied& m) { m.SepaZweck = QStringLiteral("a b"); });
    // BearbeitungsgebuehrJN is false in the base record, so a newly typed fee of 5 is stored as
    // zero. The untouched 9,125 in the other rows stays.
    QTest::newRow("Gebühr ohne Kennzeichen getippt")
        << false << Aenderung([](Mitglied& m) { m.Bearbeitungsbetrag = betrag("5"); })
        << Aenderung([](Mitglied& m) { m.Bearbeitungsbetrag = Geld(); });
    // AbbuchungJN is already true in the base record, so setting BankeinzugJN makes the pair
    // consistent and nothing is corrected.
    QTest::newRow("Bankeinzug gesetzt") << false << Aenderung([](Mitglied& m) { m.BankeinzugJN = true; }) << nichts;
    QTest::newRow("Abbuchung ohne Bankeinzug") << false << Aenderung([](Mitglied& m) {
        m.AbbuchungJN = false;
        m.BankeinzugJN = false;
    }) << nichts;
    QTest::newRow("Sperre aufgehoben") << false << Aenderung([](Mitglied& m) { m.SperreJN = false; })
                                       << Aenderung([](Mitglied& m) { m.DatumSperre = QDate(); });
    QTest::newRow("Bankleitzahl getippt")
        << false << Aenderung([](Mitglied& m) { m.blz = QStringLiteral("37040044 "); })
        << Aenderung([](Mitglied& m) { m.blz = QStringLiteral("37040044"); });
    // Without a previous record every field counts as new, so the old values are corrected as
    // well: 12,3456 to 12,346, the blz to eight digits, "12/20245" to seven characters, "weiblich"
    // to "w". SepaType "XXXX" stays, since just an empty type is replaced by FRST.
    QTest::newRow("Anlegen: alle Regeln") << true << nichts << Aenderung([](Mitglied& m) {
        m.Mitgliedsbetrag = betrag("12,346");
        m.Bearbeitungsbetrag = Geld();
        m.AbbuchungJN = false;
        m.DatumSperre = Heute;
        m.blz = QStringLiteral("37040044");
        m.MandatsID = QStringLiteral("00002");
        m.SepaType = QStringLiteral("XXXX");
        m.SepaZweck = sepaZweckBereinigt(m.SepaZweck);
        m.AusweisGueltigBis = QStringLiteral("12/2024");
        m.Geschlecht = QStringLiteral("w");
    });
}

void tst_Mitgliedregeln::regelnFuerGeaendertes()
{
    QFETCH(bool, anlegen);
    QFETCH(Aenderung, aenderung);
    QFETCH(Aenderung, erwartet);
    const Mitglied vorher = altbestand();
    Mitglied neu = vorher;
    aenderung(neu);
    // soll starts from the edited record, so a column that erwartet does not mention must come
    // through unchanged.
    Mitglied soll = neu;
    erwartet(soll);
    // A null pointer means creating; otherwise the previous record decides which fields count as
    // changed.
    const Mitglied ergebnis = speicherform(neu, anlegen ? nullptr : &vorher, Heute);
    for (const Mitgliedspalte& s : mitgliedspalten())
        QVERIFY2(gleicherWert(s, ergebnis, soll), s.name);
}

void tst_Mitgliedregeln::eingabeUebernimmtNurGetipptes()
{
    const Mitglied geladen = altbestand();
    // So zeigt das Fenster den Altbestand: Land "DE", Mandat "00002", Erlöskonto 1, Name ohne Leerzeichen.
    Mitglied gezeigt = geladen;
    gezeigt.Land = QStringLiteral("DE");
    gezeigt.MandatsID = QStringLiteral("00002");
    gezeigt.ErloeskontoID = 1;
    gezeigt.Name = QStringLiteral("Muster");
    Mitglied eingabe = gezeigt;
    eingabe.Vorname = QStringLiteral("Erika");
    eingabe.Land = QStringLiteral("AT");

    // Three states are compared: where eingabe differs from gezeigt the input wins, otherwise the
    // loaded value stays. Land goes from "DE" to "AT" and is taken over; MandatsID is "00002" in
    // both, so the stored empty value remains and the display default is not saved.
    const Mitglied m = eingabeUebernehmen(geladen, gezeigt, eingabe);
    QCOMPARE(m.Vorname, QStringLiteral("Erika"));
    QCOMPARE(m.Land, QStringLiteral("AT"));
    QCOMPARE(m.MandatsID, QString());
    QCOMPARE(m.ErloeskontoID, std::nullopt);
    QCOMPARE(m.Name, QStringLiteral("Muster "));
    QCOMPARE(m.Mitgliedsbetrag, betrag("12,3456"));
}

void tst_Mitgliedregeln::ableitung_data()
{
    using Q = Feldableitung::Quellen;
    using Z = Feldableitung::Ziele;
    QTest::addColumn<Q>("gezeigt");
    QTest::addColumn<Z>("gespeichert");
    QTest::addColumn<Q>("jetzt");
    QTest::addColumn<Z>("erwartet");

    // Filled by position, so the order of the members in Quellen matters: the first date is
    // Erstzahlung, the second NaechsteFaelligkeit.
    const Q muster { QStringLiteral("50002"), QStringLiteral("Herr"), QStringLiteral("Muster"), QStringLiteral("Max"),
        QDate(2024, 2, 1), QDate(2024, 3, 1) };
    // None of these texts equals what would be derived from muster, so they count as the user's
    // own and must survive each change of the sources.
    const Z eigene { QStringLiteral("Beitrag Verein"), QStringLiteral("MANDAT-50002"), QStringLiteral("Lieber Max"),
        QStringLiteral("Erika Muster"), QStringLiteral("15.01.2024"), QStringLiteral("06/2025") };
    QTest::newRow("Enter ohne Änderung") << muster << eigene << muster << eigene;
    Q nummer = muster;
    nummer.MitgliederNr = QStringLiteral("12345");
    QTest::newRow("Nummer gesucht") << muster << eigene << nummer << eigene;
    Z leer = eigene;
    leer.Kontoinhaber.clear();
    leer.PAnrede.clear();
    QTest::newRow("leere Felder bleiben ohne Tippen leer") << muster << leer << muster << leer;

    Q meier = muster;
    meier.Name = QStringLiteral("Meier");
    QTest::newRow("eigene Werte bleiben beim Tippen") << muster << eigene << meier << eigene;
    // Exactly what muster yields: the purpose from NaechsteFaelligkeit, the mandate from the
    // number, salutation and account holder from the names, the issue date from Erstzahlung, and
    // "02/2025" one year after 01.02.2024. A target that still equals its derived value may be
    // overwritten.
    const Z abgeleitet { QStringLiteral("Ihr Beitrag bis 01.03.2024"), QStringLiteral("50002"),
        QStringLiteral("Sehr geehrter Herr Muster"), QStringLiteral("Muster Max"), QStringLiteral("01.02.2024"),
        QStringLiteral("02/2025") };
    Z meierZiele = abgeleitet;
    meierZiele.PAnrede = QStringLiteral("Sehr geehrter Herr Meier");
    meierZiele.Kontoinhaber = QStringLiteral("Meier Max");
    QTest::newRow("abgeleitete Werte folgen dem Tippen") << muster << abgeleitet << meier << meierZiele;
    // Typing the name fills the two empty targets that depend on it; the other four hold own
    // values and stay.
    QTest::newRow("leere Felder füllt das Tippen")
        << muster << leer << meier
        << Z { eigene.SepaZweck, eigene.MandatsID, QStringLiteral("Sehr geehrter Herr Meier"),
               QStringLiteral("Meier Max"), eigene.AusweisErstelltAm, eigene.GueltigBis };
    // With "Firma" the salutation is not rebuilt and keeps the old name Muster, while the account
    // holder still follows to "Meier Max".
    Q firma = meier;
    firma.Anrede = QStringLiteral("Firma");
    Z firmaZiele = meierZiele;
    firmaZiele.PAnrede = abgeleitet.PAnrede;
    QTest::newRow("Firma lässt die Anrede") << muster << abgeleitet << firma << firmaZiele;

    // The two dates drive different targets: Erstzahlung sets the issue date and "04/2025",
    // NaechsteFaelligkeit sets the date in the purpose.
    Q termine = muster;
    termine.Erstzahlung = QDate(2024, 4, 15);
    termine.NaechsteFaelligkeit = QDate(2024, 5, 1);
    Z termineZiele = abgeleitet;
    termineZiele.SepaZweck = QStringLiteral("Ihr Beitrag bis 01.05.2024");
    termineZiele.AusweisErstelltAm = QStringLiteral("15.04.2024");
    termineZiele.GueltigBis = QStringLiteral("04/2025");
    QTest::newRow("Termine folgen") << muster << abgeleitet << termine << termineZiele;
    QTest::newRow("Termine lassen eigene Werte") << muster << eigene << termine << eigene;
}

void tst_Mitgliedregeln::ableitung()
{
    QFETCH(Feldableitung::Quellen, gezeigt);
    QFETCH(Feldableitung::Ziele, gespeichert);
    QFETCH(Feldableitung::Quellen, jetzt);
    QFETCH(Feldableitung::Ziele, erwartet);
    Feldableitung a;
    // Must come before nachfuehren(), which needs the sources shown at loading to tell a change
    // from an unchanged field.
    a.mitgliedGezeigt(gezeigt);
    const Feldableitung::Ziele z = a.nachfuehren(jetzt, gespeichert);
    QCOMPARE(z.SepaZweck, erwartet.SepaZweck);
    QCOMPARE(z.MandatsID, erwartet.MandatsID);
    QCOMPARE(z.PAnrede, erwartet.PAnrede);
    QCOMPARE(z.Kontoinhaber, erwartet.Kontoinhaber);
    QCOMPARE(z.AusweisErstelltAm, erwartet.AusweisErstelltAm);
    QCOMPARE(z.GueltigBis, erwartet.GueltigBis);
}

void tst_Mitgliedregeln::ableitungFolgtNeuemMitglied()
{
    // Vorbelegt wie nach "Hinzufügen": Ausweis heute, Erstzahlung in 15 Tagen, Zweck vom vorigen Mitglied.
    const Mitglied v = neuesMitglied(Heute);
    Feldableitung::Quellen q { QString(), QString(), QString(), QString(), v.GueltigAb, v.NaechsteFaelligkeit };
    Feldableitung::Ziele z { QStringLiteral("Mitglieder-Nr 40000"), QString(), QString(), QString(),
        QStringLiteral("20.12.2024"), v.AusweisGueltigBis };
    Feldableitung a;
    // The targets are handed over too, so prefilled texts count as replaceable although they do
    // not match the sources: the purpose names 40000, and the issue date is 20.12.2024 while
    // Erstzahlung is 04.01.2025.
    a.neuesMitgliedVorbelegt(q, z);

    q.MitgliederNr = QStringLiteral("40001");
    // The result is fed back as the next input, as a form would do. For a new member the purpose
    // carries the number, not the due date as in ableitung_data().
    z = a.nachfuehren(q, z);
    QCOMPARE(z.MandatsID, QStringLiteral("40001"));
    QCOMPARE(z.SepaZweck, QStringLiteral("Mitglieds-Nr 40001"));

    // Eine selbst getippte Mandatsreferenz bleibt, wenn die Nummer danach noch einmal geändert wird.
    z.MandatsID = QStringLiteral("M-7");
    q.MitgliederNr = QStringLiteral("40002");
    z = a.nachfuehren(q, z);
    QCOMPARE(z.MandatsID, QStringLiteral("M-7"));
    QCOMPARE(z.SepaZweck, QStringLiteral("Mitglieds-Nr 40002"));

    // Moving Erstzahlung now replaces the prefilled issue date as well, and the expiry follows to
    // one year later.
    q.Erstzahlung = QDate(2025, 2, 1);
    z = a.nachfuehren(q, z);
    QCOMPARE(z.AusweisErstelltAm, QStringLiteral("01.02.2025"));
    QCOMPARE(z.GueltigBis, QStringLiteral("02/2026"));
}

QTEST_GUILESS_MAIN(tst_Mitgliedregeln)
#include "tst_mitgliedregeln.moc"
