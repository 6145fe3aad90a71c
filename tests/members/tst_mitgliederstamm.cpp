/*
 * Exercises the life of a member record: creating, changing, cancelling, terminating,
 * reactivating, listing and searching, plus the rules and messages around it. Tests that need the
 * database build their own Testumgebung, create members from one shared template and read the
 * result back through mitgliedLesen or plain SQL, so they do not depend on each other. Expected
 * values often follow from the template's dates, amounts and bank data, so a change there affects
 * many tests. The remaining tests call pure functions without a database.
 */
#include "MitgliedPflichtfelder.h"
#include "Mitgliederliste.h"
#include "Mitgliederstamm.h"
#include "Mitgliedregeln.h"
#include "Testumgebung.h"

#include "GespeicherteAbfrage.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <QTest>

namespace {

// Template for a member that can be saved as it is. Tests change single fields to provoke one case
// at a time; number and company are parameters because several tests need more than one member or
// a second company.
Mitglied neuesMitglied(qint64 nummer, qint64 firma = 1)
{
    Mitglied m;
    m.FirmenID = firma;
    m.MitgliederID = nummer;
    m.PersonalID = 3;
    m.TeamPersonalID = 2;
    m.AnredeID = 1;
    m.Name = QStringLiteral("Muster");
    m.Vorname = QStringLiteral("Max");
    m.Strasse = QStringLiteral("Hauptstr. 1");
    m.plz = QStringLiteral("50667");
    m.Ort = QStringLiteral("Köln");
    m.MitgliedSeit = QDate(2024, 1, 1);
    // Becomes the first due date, on which the expectations for creating, changing and terminating
    // rest.
    m.GueltigAb = QDate(2024, 2, 1);
    // Four decimal places on purpose, so that rounding to three can be seen after saving.
    m.Mitgliedsbetrag = *Geld::ausText(QStringLiteral("12,3456"));
    m.BankeinzugJN = true;
    m.Kontoinhaber = QStringLiteral("Muster Max");
    m.Konto = QStringLiteral("1234567890");
    // The trailing blank is intended: the tests expect it to be gone in the table and to make no
    // difference when bank details are compared.
    m.blz = QStringLiteral("37040044 ");
    m.EinzugsID = 1;
    return m;
}

} // namespace

// QtTest calls the private slots in the order of declaration. A slot ending in _data supplies the
// rows for the slot of the same name without that ending, so both must be renamed together.
class tst_Mitgliederstamm : public QObject {
    Q_OBJECT

private slots:
    void anlegenSchreibtVorgabenUndLeereWerte();
    void anlegenPrueftNummer_data();
    void anlegenPrueftNummer();
    void aendernLaesstPersonalUndFaelligkeit();
    void gescheiterterCommitIstFehler_data();
    void gescheiterterCommitIstFehler();
    void aendernSchreibtNurGeaendertes();
    void negativeBetraege();
    void statuswechsel();
    void kuendigen_data();
    void kuendigen();
    void regelDesEinzugslaufs();
    void bankverbindungUeberMandantenHinweg();
    void ausweis_data();
    void ausweis();
    void ausweisSpeichern();
    void pflichtfelder();
    void speicherfehlerMeldungen();
    void listeMitSternUndStatus();
    void schnellsuche();
};

void tst_Mitgliederstamm::anlegenSchreibtVorgabenUndLeereWerte()
{
    Testumgebung u;
    Mitglied m = neuesMitglied(40000);
    // This text must not reach the table: creating replaces it with the member number, as the next
    // check shows.
    m.SepaZweck = QStringLiteral("Ihr Beitrag bis 01.02.2024");
    QVERIFY(!mitgliedAnlegen(m).istFehler());

    QCOMPARE(u.wert(QStringLiteral("SELECT SepaZweck FROM Mitgliederstamm WHERE MitgliederID = 40000")).toString(),
        QStringLiteral("Mitglieder-Nr 40000"));
    // Neither MandatsID nor SepaType is set in the template, so both values are assigned while
    // creating.
    QCOMPARE(u.wert(QStringLiteral("SELECT MandatsID FROM Mitgliederstamm WHERE MitgliederID = 40000")).toString(),
        QStringLiteral("00002"));
    QCOMPARE(u.wert(QStringLiteral("SELECT SepaType FROM Mitgliederstamm WHERE MitgliederID = 40000")).toString(),
        QStringLiteral("FRST"));
    QCOMPARE(u.wert(QStringLiteral("SELECT blz FROM Mitgliederstamm WHERE MitgliederID = 40000")).toString(),
        QStringLiteral("37040044"));
    QCOMPARE(
        u.wert(QStringLiteral("SELECT Verarbeitungsstatus FROM Mitgliederstamm WHERE MitgliederID = 40000")).toInt(),
        10);
    // The template leaves NaechsteFaelligkeit unset; the expected date is its GueltigAb.
    QCOMPARE(
        u.wert(QStringLiteral("SELECT NaechsteFaelligkeit FROM Mitgliederstamm WHERE MitgliederID = 40000")).toDate(),
        QDate(2024, 2, 1));
    QCOMPARE(u.wert(QStringLiteral("SELECT Anwender FROM Mitgliederstamm WHERE MitgliederID = 40000")).toString(),
        QStringLiteral("Administrator"));
    // Leer ist NULL bei Datum, Anzahl und Auswahlspalten, leerer Text bei Text.
    QVERIFY(u.wert(QStringLiteral("SELECT Geburtsdatum FROM Mitgliederstamm WHERE MitgliederID = 40000")).isNull());
    QVERIFY(u.wert(QStringLiteral("SELECT AusgestelltAm FROM Mitgliederstamm WHERE MitgliederID = 40000")).isNull());
    QVERIFY(u.wert(QStringLiteral("SELECT Austrittsdatum FROM Mitgliederstamm WHERE MitgliederID = 40000")).isNull());
    QVERIFY(u.wert(QStringLiteral("SELECT AnzahlKinder FROM Mitgliederstamm WHERE MitgliederID = 40000")).isNull());
    QVERIFY(u.wert(QStringLiteral("SELECT BerufID FROM Mitgliederstamm WHERE MitgliederID = 40000")).isNull());
    QVERIFY(u.wert(QStringLiteral("SELECT KategorieID FROM Mitgliederstamm WHERE MitgliederID = 40000")).isNull());
    // In SQL a comparison of NULL with '' is not true, so the row is counted only if Telefon holds
    // empty text.
    QCOMPARE(u.wert(QStringLiteral("SELECT COUNT(*) FROM Mitgliederstamm WHERE MitgliederID = 40000 AND Telefon = ''"))
                 .toInt(),
        1);
    // Der Beitrag wird auf drei Stellen gerundet, die Gebühr ohne Kennzeichen ist 0.
    const auto gelesen = mitgliedLesen(1, 40000);
    QVERIFY(gelesen);
    // 12,3456 has a 6 in the fourth place and is therefore rounded up to 12,346.
    QCOMPARE(gelesen->Mitgliedsbetrag, *Geld::ausText(QStringLiteral("12,346")));
    QCOMPARE(gelesen->Bearbeitungsbetrag, Geld());
    QCOMPARE(gelesen->Name, QStringLiteral("Muster"));
}

// An expected value of 0 stands for success; the others are the error numbers that mitgliedAnlegen
// must return.
void tst_Mitgliederstamm::anlegenPrueftNummer_data()
{
    QTest::addColumn<qint64>("nummer");
    QTest::addColumn<bool>("erstzahlung");
    QTest::addColumn<qint64>("erwartet");
    QTest::newRow("doppelt") << qint64(40000) << true << Jet::DoppelterSchluessel;
    QTest::newRow("ohne Nummer") << qint64(0) << true << Jet::Datentypkonflikt;
    QTest::newRow("ohne Erstzahlung") << qint64(40001) << false << Jet::Datentypkonflikt;
    // 5000000000 is above 4294967295, the largest unsigned 32-bit value, so a narrower type
    // anywhere on the way would change the number.
    QTest::newRow("über 32 Bit") << qint64(5000000000) << true << qint64(0);
}

void tst_Mitgliederstamm::anlegenPrueftNummer()
{
    QFETCH(qint64, nummer);
    QFETCH(bool, erstzahlung);
    QFETCH(qint64, erwartet);
    Testumgebung u;
    // Occupies number 40000 in company 1. The row "doppelt" then tries the same number in company
    // 2 and must still be refused.
    QVERIFY(!mitgliedAnlegen(neuesMitglied(40000)).istFehler());
    // Eindeutig über alle Mandanten.
    Mitglied m = neuesMitglied(nummer, 2);
    // An invalid QDate in GueltigAb is what counts as a missing first payment.
    if (!erstzahlung)
        m.GueltigAb = QDate();
    QCOMPARE(mitgliedAnlegen(m).nummer, erwartet);
    // The member created first is always there, so a success gives 2 rows and a refusal leaves 1.
    QCOMPARE(u.wert(QStringLiteral("SELECT COUNT(*) FROM Mitgliederstamm")).toInt(), erwartet == 0 ? 2 : 1);
}

void tst_Mitgliederstamm::gescheiterterCommitIstFehler_data()
{
    QTest::addColumn<bool>("neu");
    QTest::newRow("anlegen") << true;
    QTest::newRow("ändern") << false;
}

// The record refers to a BeitragsID that does not exist. With the check postponed, the write
// itself succeeds and the error appears only at commit. The caller must still get an error number,
// and nothing may remain in the table.
void tst_Mitgliederstamm::gescheiterterCommitIstFehler()
{
    QFETCH(bool, neu);
    Testumgebung u;
    if (!neu)
        QVERIFY(!mitgliedAnlegen(neuesMitglied(40000)).istFehler());
    // For a change the stored record is the starting point, so BeitragsID is the only difference
    // between m and vorher.
    const Mitglied vorher = neu ? neuesMitglied(40000) : *mitgliedLesen(1, 40000);
    Mitglied m = vorher;
    m.BeitragsID = 999999;
    // Verweise erst beim COMMIT prüfen: der Satz lässt sich schreiben, aber nicht festschreiben.
    if (Testumgebung::aufServer())
        u.sql(QStringLiteral("ALTER TABLE Mitgliederstamm ALTER CONSTRAINT mitgliederstamm_beitragsid_fkey "
                             "DEFERRABLE INITIALLY DEFERRED"));
    else
        u.sql(QStringLiteral("PRAGMA defer_foreign_keys = ON"));
    QCOMPARE((neu ? mitgliedAnlegen(m) : mitgliedAendern(m, vorher)).nummer, Jet::VerwandteDatensaetze);
    QCOMPARE(u.wert(QStringLiteral("SELECT COUNT(*) FROM Mitgliederstamm WHERE BeitragsID = 999999")).toInt(), 0);
    // A failed creation leaves the table empty; a failed change keeps the one member created
    // before.
    QCOMPARE(u.wert(QStringLiteral("SELECT COUNT(*) FROM Mitgliederstamm")).toInt(), neu ? 0 : 1);
}

// A change takes over name, exit date and mandate, but ignores two fields even if the caller
// changed them: PersonalID stays 3 instead of 99, and the due date survives although it is cleared
// here.
void tst_Mitgliederstamm::aendernLaesstPersonalUndFaelligkeit()
{
    Testumgebung u;
    QVERIFY(!mitgliedAnlegen(neuesMitglied(33000)).istFehler());
    const Mitglied vorher = *mitgliedLesen(1, 33000);
    Mitglied m = vorher;
    m.PersonalID = 99;
    m.Name = QStringLiteral("Neu");
    m.NaechsteFaelligkeit = QDate();
    m.Austrittsdatum = QDate(2030, 1, 31);
    m.MandatsID = QStringLiteral("M-33000");
    QVERIFY(!mitgliedAendern(m, vorher).istFehler());
    const Mitglied g = *mitgliedLesen(1, 33000);
    QCOMPARE(g.PersonalID, 3);
    QCOMPARE(g.Name, QStringLiteral("Neu"));
    QCOMPARE(g.NaechsteFaelligkeit, QDate(2024, 2, 1));
    QCOMPARE(g.Austrittsdatum, QDate(2030, 1, 31));
    QCOMPARE(g.MandatsID, QStringLiteral("M-33000"));
    QCOMPARE(g.AenderungsAnwender, QStringLiteral("Administrator"));
    QVERIFY(g.DatumAenderung.isValid());

    // The record to change is found by the number in the old state. The new state still carries
    // the existing 33000, yet the call fails because the old one says 33001.
    Mitglied fehlt = vorher;
    fehlt.MitgliederID = 33001;
    QCOMPARE(mitgliedAendern(m, fehlt).nummer, Jet::KeinAktuellerDatensatz);
}

// Only fields that differ between the new and the old state are written. Telefon is equal in both,
// so the number entered elsewhere in the meantime survives; writing the whole record would
// overwrite it with the old empty value.
void tst_Mitgliederstamm::aendernSchreibtNurGeaendertes()
{
    Testumgebung u;
    QVERIFY(!mitgliedAnlegen(neuesMitglied(33000)).istFehler());
    const Mitglied vorher = *mitgliedLesen(1, 33000);
    // Ein anderer Arbeitsplatz ändert das Telefon, während das Fenster das Mitglied zeigt.
    u.sql(QStringLiteral("UPDATE Mitgliederstamm SET Telefon = '0221 123' WHERE MitgliederID = 33000"));
    Mitglied neu = vorher;
    neu.Name = QStringLiteral("Neu");
    neu.MitgliederID = 33001; // eine getippte Nummer ändert nicht, welches Mitglied geändert wird
    QVERIFY(!mitgliedAendern(neu, vorher).istFehler());
    const Mitglied g = *mitgliedLesen(1, 33000);
    QCOMPARE(g.Name, QStringLiteral("Neu"));
    QCOMPARE(g.Telefon, QStringLiteral("0221 123"));
    // The changed number was neither written nor used to create a second member.
    QVERIFY(!mitgliedLesen(1, 33001));
}

void tst_Mitgliederstamm::negativeBetraege()
{
    Testumgebung u;
    Mitglied m = neuesMitglied(33000);
    m.Mitgliedsbetrag = *Geld::ausText(QStringLiteral("-1"));
    QCOMPARE(mitgliedAnlegen(m).nummer, Jet::Datentypkonflikt);
    // Succeeds with the same number, which shows that the refused creation left no row behind.
    QVERIFY(!mitgliedAnlegen(neuesMitglied(33000)).istFehler());
    const Mitglied vorher = *mitgliedLesen(1, 33000);
    Mitglied neu = vorher;
    // The flag has to be set so that the fee counts at all; without it the fee is 0.
    neu.BearbeitungsgebuehrJN = true;
    neu.Bearbeitungsbetrag = *Geld::ausText(QStringLiteral("-9"));
    QCOMPARE(mitgliedAendern(neu, vorher).nummer, Jet::Datentypkonflikt);
    // The whole change is refused, not just the amount: the flag set in the same call is not
    // stored either.
    QVERIFY(!mitgliedLesen(1, 33000)->BearbeitungsgebuehrJN);
}

// Cancelling sets the status, today's date as exit date and the reason as remark. Reactivating
// changes the status back but leaves the exit date in place.
void tst_Mitgliederstamm::statuswechsel()
{
    Testumgebung u;
    QVERIFY(!mitgliedAnlegen(neuesMitglied(40000)).istFehler());
    QVERIFY(!mitgliedStornieren(1, 40000, QStringLiteral("zurückgezogen")).istFehler());
    Mitglied g = *mitgliedLesen(1, 40000);
    QCOMPARE(g.Verarbeitungsstatus, Mitgliedsstatus::Storniert);
    QCOMPARE(g.Austrittsdatum, QDate::currentDate());
    QCOMPARE(g.Bemerkungen, QStringLiteral("zurückgezogen"));

    QVERIFY(!mitgliedAktivieren(1, 40000).istFehler());
    g = *mitgliedLesen(1, 40000);
    QCOMPARE(g.Verarbeitungsstatus, Mitgliedsstatus::Aktiv);
    QCOMPARE(g.Austrittsdatum, QDate::currentDate());

    // Although member numbers are unique across companies, the company must match too: 40000
    // belongs to company 1, so company 2 finds nothing.
    QCOMPARE(mitgliedAktivieren(2, 40000).nummer, Jet::KeinAktuellerDatensatz);
}

// The exit date decides the status. Only a date before the next due date gives 200 at once; on
// that day or later the member keeps the 10 it got when created, while the exit date is stored all
// the same.
void tst_Mitgliederstamm::kuendigen_data()
{
    QTest::addColumn<QDate>("austritt");
    QTest::addColumn<int>("status");
    // Nächste Fälligkeit 01.02.2024.
    QTest::newRow("vor der Fälligkeit") << QDate(2024, 1, 31) << 200;
    QTest::newRow("an der Fälligkeit") << QDate(2024, 2, 1) << 10;
    QTest::newRow("danach") << QDate(2024, 12, 31) << 10;
}

void tst_Mitgliederstamm::kuendigen()
{
    QFETCH(QDate, austritt);
    QFETCH(int, status);
    Testumgebung u;
    QVERIFY(!mitgliedAnlegen(neuesMitglied(40000)).istFehler());
    QVERIFY(!mitgliedKuendigen(1, 40000, austritt, QStringLiteral("Umzug")).istFehler());
    const Mitglied g = *mitgliedLesen(1, 40000);
    QCOMPARE(g.Verarbeitungsstatus, status);
    QCOMPARE(g.Austrittsdatum, austritt);
    QCOMPARE(g.Bemerkungen, QStringLiteral("Umzug"));
    // Ohne Datum wird nichts geschrieben.
    QCOMPARE(mitgliedKuendigen(1, 40000, QDate(), QString()).nummer, Jet::Datentypkonflikt);
    // The refused call without a date left the earlier exit date untouched.
    QCOMPARE(mitgliedLesen(1, 40000)->Austrittsdatum, austritt);
}

// Date rules that work without a database. One month after 31 January 2024 is 29 February, because
// the day is cut to the end of the month and 2024 is a leap year.
void tst_Mitgliederstamm::regelDesEinzugslaufs()
{
    QCOMPARE(faelligkeitNachEinzug(QDate(2024, 1, 31), 1), QDate(2024, 2, 29));
    // Equal dates already count, as does an earlier first date. A first date one day later, or an
    // invalid one, gives false.
    QVERIFY(nachEinzugKuendigen(QDate(2024, 3, 1), QDate(2024, 3, 1)));
    QVERIFY(nachEinzugKuendigen(QDate(2024, 2, 15), QDate(2024, 3, 1)));
    QVERIFY(!nachEinzugKuendigen(QDate(2024, 3, 2), QDate(2024, 3, 1)));
    QVERIFY(!nachEinzugKuendigen(QDate(), QDate(2024, 3, 1)));
    // Only the beginning is compared, so the rest of the remark may vary.
    QVERIFY(systemkuendigungBemerkung().startsWith(QStringLiteral("Mitglied wurde das durch System gekündigt")));
}

// Reports whether a combination of bank code, holder and account is already in use. The call takes
// no company, so a member of any company counts.
void tst_Mitgliederstamm::bankverbindungUeberMandantenHinweg()
{
    Testumgebung u;
    // Must be free before the member exists, otherwise the positive check after creating would
    // prove nothing.
    QVERIFY(!bankverbindungVergeben(
        QStringLiteral("37040044 "), QStringLiteral("Muster Max"), QStringLiteral("1234567890")));
    QVERIFY(!mitgliedAnlegen(neuesMitglied(40000, 1)).istFehler());
    QVERIFY(bankverbindungVergeben(
        QStringLiteral("37040044 "), QStringLiteral("Muster Max"), QStringLiteral("1234567890")));
    // Bank code and account are the same here and only the holder differs, so all three parts have
    // to match.
    QVERIFY(!bankverbindungVergeben(
        QStringLiteral("37040044"), QStringLiteral("Muster Moritz"), QStringLiteral("1234567890")));
    // Ein Wert mit Anführungszeichen ist nur ein Wert.
    QVERIFY(!bankverbindungVergeben(QStringLiteral("37040044"), QStringLiteral("x' OR '1'='1"), QStringLiteral("1")));
}

void tst_Mitgliederstamm::ausweis_data()
{
    QTest::addColumn<QString>("vorher");
    QTest::addColumn<QString>("nachher");
    const QDate heute = QDate::currentDate();
    // Without an old value the validity counts from today: in March 2024 this gives "03/2025". The
    // month is padded to two digits.
    QTest::newRow("leer") << QString()
                          << QStringLiteral("%1/%2").arg(heute.month(), 2, 10, QLatin1Char('0')).arg(heute.year() + 1);
    QTest::newRow("Dezember") << QStringLiteral("12/2024") << QStringLiteral("12/2025");
    QTest::newRow("Januar") << QStringLiteral("01/2024") << QStringLiteral("01/2025");
}

void tst_Mitgliederstamm::ausweis()
{
    QFETCH(QString, vorher);
    QFETCH(QString, nachher);
    // An existing value is extended by one year from itself and not from today, so "12/2024"
    // becomes "12/2025" whatever the current date is.
    QCOMPARE(ausweisGueltigBisVerlaengern(vorher, QDate::currentDate()), nachher);
    // The day is dropped: 16 March 2024 gives "03/2025".
    QCOMPARE(ausweisGueltigBisAb(QDate(2024, 3, 16)), QStringLiteral("03/2025"));
}

void tst_Mitgliederstamm::ausweisSpeichern()
{
    Testumgebung u;
    QVERIFY(!mitgliedAnlegen(neuesMitglied(40000)).istFehler());
    // Both setters take only the member number, which is enough because it is unique across
    // companies.
    QVERIFY(MitgliedAusweisGueltigBis(40000, QStringLiteral("05/2026")));
    QVERIFY(AusweisErstelltAmSetzen(40000));
    const Mitglied g = *mitgliedLesen(1, 40000);
    QCOMPARE(g.AusweisGueltigBis, QStringLiteral("05/2026"));
    QCOMPARE(g.AusweisErstelltAm, QDate::currentDate());
}

// Checks which fields are mandatory for creating, changing and showing. The second argument
// switches further fields on, such as SepaType when creating.
void tst_Mitgliederstamm::pflichtfelder()
{
    const auto anlegenOhne = mitgliedPflichtfelder(Pflichtliste::Anlegen, false);
    QVERIFY(anlegenOhne.contains(MitgliedFeld::Geburtsdatum));
    QVERIFY(!anlegenOhne.contains(MitgliedFeld::MitgliederNr));
    QVERIFY(!anlegenOhne.contains(MitgliedFeld::Einzugsermaechtigung));
    // A field may appear only once in the list, even if it is needed for more than one reason.
    QCOMPARE(anlegenOhne.count(MitgliedFeld::PLZ), 1);
    const auto anlegenMit = mitgliedPflichtfelder(Pflichtliste::Anlegen, true);
    // The totals here and for Zeigen are exact. Adding or removing a mandatory field means
    // adjusting them.
    QCOMPARE(anlegenMit.size(), 24);
    QVERIFY(!anlegenMit.contains(MitgliedFeld::Erstzahlung));
    QVERIFY(anlegenMit.contains(MitgliedFeld::SepaType));
    const auto aendernOhne = mitgliedPflichtfelder(Pflichtliste::Aendern, false);
    QVERIFY(!aendernOhne.contains(MitgliedFeld::Land));
    QVERIFY(!aendernOhne.contains(MitgliedFeld::Beruf));
    QVERIFY(aendernOhne.contains(MitgliedFeld::Einzugsermaechtigung));
    QCOMPARE(mitgliedPflichtfelder(Pflichtliste::Zeigen, true).size(), 26);
    const auto zeigenOhne = mitgliedPflichtfelder(Pflichtliste::Zeigen, false);
    QVERIFY(!zeigenOhne.contains(MitgliedFeld::Bank));
    QVERIFY(!zeigenOhne.contains(MitgliedFeld::NaechsteFaelligkeit));
    // The order of the list matters as well: Firma has to come first.
    QCOMPARE(zeigenOhne.first(), MitgliedFeld::Firma);
}

// Maps a database error to the message for the user and decides whether it is logged. Duplicate
// numbers and wrong input are the user's to correct and are not logged; other errors are logged,
// and their text appears in the message.
void tst_Mitgliederstamm::speicherfehlerMeldungen()
{
    const Speichermeldung doppelt = speichermeldung({ Jet::DoppelterSchluessel, QString() });
    QVERIFY(doppelt.text.startsWith(QStringLiteral("Ein Mitglied mit dieser Nummer")));
    QVERIFY(!doppelt.protokollieren);
    const Speichermeldung typ = speichermeldung(typfehler(QStringLiteral("x")));
    QVERIFY(typ.text.startsWith(QStringLiteral("Sie haben Daten in ein Feld eingetragen")));
    QVERIFY(!typ.protokollieren);
    // Jeder andere Fehler wird gezeigt, nicht nur protokolliert.
    const Speichermeldung sonst = speichermeldung({ Jet::AllgemeinerFehler, QStringLiteral("kaputt") });
    QVERIFY(sonst.text.startsWith(QStringLiteral("Fehler beim Speicher der Mitglieder.")));
    QVERIFY(sonst.text.contains(QStringLiteral("kaputt")));
    QVERIFY(sonst.protokollieren);
    // An amount uses the decimal comma. Zero is valid, while empty text, words and negative
    // numbers are not.
    QVERIFY(istBetrag(QStringLiteral("12,50")));
    QVERIFY(istBetrag(QStringLiteral("0")));
    QVERIFY(!istBetrag(QString()));
    QVERIFY(!istBetrag(QStringLiteral("zwölf")));
    QVERIFY(!istBetrag(QStringLiteral("-1,00")));
}

void tst_Mitgliederstamm::listeMitSternUndStatus()
{
    Testumgebung u;
    // Created out of order on purpose, so that 40001 in first place below proves the list is
    // sorted by number.
    for (qint64 nr : { 40003, 40001, 40002 })
        QVERIFY(!mitgliedAnlegen(neuesMitglied(nr)).istFehler());
    Mitglied anderes = neuesMitglied(40004);
    anderes.PersonalID = 7;
    anderes.Kontoinhaber = QStringLiteral("Anders");
    QVERIFY(!mitgliedAnlegen(anderes).istFehler());
    QVERIFY(!mitgliedStornieren(1, 40002, QString()).istFehler());

    Mitgliederfilter f;
    f.FirmenID = 1;
    // Of the four members 40002 is cancelled, so 40001, 40003 and 40004 remain. PersonalID is not
    // set yet and does not restrict the result.
    f.status = statusbereich(Statusfilter::Aktive);
    auto liste = mitgliederlisteLaden(f);
    QCOMPARE(liste.size(), 3);
    QCOMPARE(liste.first().MitgliederID, 40001);
    // A text field, because it takes either a number or "*" for everyone. Only 40004 has
    // PersonalID 7.
    f.PersonalID = QStringLiteral("7");
    QCOMPARE(mitgliederlisteLaden(f).size(), 1);
    // The filter is reused, so the 7 must be lifted first: the cancelled member 40002 has
    // PersonalID 3 and would not be found.
    f.PersonalID = QStringLiteral("*");
    f.status = statusbereich(Statusfilter::Stornierte);
    QCOMPARE(mitgliederlisteLaden(f).size(), 1);
    f.status = statusbereich(Statusfilter::Alle);
    f.MitgliederID = 40003;
    liste = mitgliederlisteLaden(f);
    QCOMPARE(liste.size(), 1);
    QCOMPARE(liste.first().MitgliederID, 40003);
    f.FirmenID = 2;
    QVERIFY(mitgliederlisteLaden(f).isEmpty());

    // Die gespeicherte Abfrage der Suche liefert dieselbe Auswahl mit allen Spalten.
    GespeicherteAbfrage a(u.db(), QStringLiteral("qryprmMitgliederstammAnzeigen"));
    // The status range 10 to 30 covers the active members. Together with "*" for number and
    // PersonalID it has to return the same three members as the list above.
    a.binden(QStringLiteral("prmFirmenID"), 1)
        .binden(QStringLiteral("prmPersonalID"), QStringLiteral("*"))
        .binden(QStringLiteral("prmTeamPersonalID"), QStringLiteral("2"))
        .binden(QStringLiteral("prmMitgliederID"), QStringLiteral("*"))
        .binden(QStringLiteral("prmVAVon"), 10)
        .binden(QStringLiteral("prmVABis"), 30);
    QVERIFY2(a.ausfuehren(), qPrintable(a.fehler().text));
    int zeilen = 0;
    while (a.query().next()) {
        ++zeilen;
        // The record is converted by column name, so the query must supply the columns of the
        // table as well as the aliases Nummer and Klinikname, which repeat MitgliederID and
        // region.
        const Mitglied m = mitgliedAusDatensatz(a.query().record());
        QCOMPARE(a.query().value(QStringLiteral("Nummer")).toLongLong(), m.MitgliederID);
        QCOMPARE(a.query().value(QStringLiteral("Klinikname")).toString(), m.region);
    }
    QCOMPARE(zeilen, 3);
}

// The searches return the position in the list, or -1 without a match. They work on rows already
// loaded and need no database.
void tst_Mitgliederstamm::schnellsuche()
{
    const QList<Mitgliederzeile> liste { { 1, 5, QStringLiteral("Meier"), QStringLiteral("Anna"),
                                             QStringLiteral("Ring 1") },
        { 1, 7, QStringLiteral("Obermeier"), QStringLiteral("Bert"), QStringLiteral("Weg 2") },
        { 2, 9, QStringLiteral("Schulz"), QString(), QStringLiteral("Ring 3") } };
    QCOMPARE(mitgliedSuchenName(liste, QStringLiteral("meier"), QString()), 0);
    // The name matches as a part and without regard to case: "meier" fits both Meier and
    // Obermeier, and the first name "bert" decides for position 1. Without a first name the first
    // match wins.
    QCOMPARE(mitgliedSuchenName(liste, QStringLiteral("meier"), QStringLiteral("bert")), 1);
    QCOMPARE(mitgliedSuchenName(liste, QStringLiteral("Müller"), QString()), -1);
    QCOMPARE(mitgliedSuchenStrasse(liste, QStringLiteral("ring 3")), 2);
    QCOMPARE(mitgliedSuchenNummer(liste, 9), 2);
    // The third argument limits the search to one company. Number 9 belongs to company 2, so
    // nothing is found in company 1.
    QCOMPARE(mitgliedSuchenNummer(liste, 9, 1), -1);
}

QTEST_MAIN(tst_Mitgliederstamm)
#include "tst_mitgliederstamm.moc"
