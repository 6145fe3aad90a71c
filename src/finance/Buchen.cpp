/*
 * Saves a manual booking, on request together with a new member for a payer typed in by hand, or
 * in place of an existing booking. BuchungBuchen checks the input first, then deletes, creates the
 * member and inserts within one transaction, so the commit comes only after every step has
 * succeeded. Each failure ends the process and is handed back in the result's fehler.
 */
#include "Buchen.h"

#include "Datenbank.h"
#include "Iban.h"
#include "Mitgliederstamm.h"
#include "Nummernkreise.h"
#include "SepaDokument.h"
#include "Sitzung.h"
#include "Transaktion.h"

#include <QSqlQuery>

namespace {

constexpr qint64 BuchungBerufVorgabe = 1;
constexpr qint64 BuchungKategorieVorgabe = 1;

// A missing key becomes a NULL of type qint64, not 0, which would be a key value.
QVariant buchungSchluessel(const std::optional<qint64>& wert)
{
    return wert ? QVariant(*wert) : QVariant(QMetaType::fromType<qint64>());
}

/// Das Mitglied, das aus einem getippten Zahler entsteht.
Mitglied zahlerAlsMitglied(const Buchung& b, qint64 MitgliederID)
{
    const QDate heute = QDate::currentDate();
    Mitglied m;
    m.FirmenID = b.FirmenID;
    m.MitgliederID = MitgliederID;
    m.AnredeID = b.AnredeID;
    m.Name = b.Empfaenger;
    m.Kontoinhaber = b.Empfaenger;
    m.BerufID = BuchungBerufVorgabe;
    m.KategorieID = BuchungKategorieVorgabe;
    m.MitgliedSeit = heute;
    m.GueltigAb = heute;
    m.AusgestelltAm = heute;
    m.AbbuchungJN = true;
    m.BankeinzugJN = true;
    m.MitgliedJN = true;
    m.blz = b.blz;
    m.Konto = b.Konto;
    m.IBAN = b.IBAN;
    m.BIC = b.BIC;
    m.Bankname = b.Bankname;
    // Wie im Mitgliederfenster die Mitgliedsnummer: jeder Zahler unterschreibt sein eigenes Mandat.
    // Eine Referenz für alle ("99999") zöge jeden getippten Zahler unter demselben Mandat ein.
    m.MandatsID = QString::number(MitgliederID);
    m.SepaType = QStringLiteral("FRST");
    return m;
}

/// Die nächste freie Nummer des Kreises "Mitgliederstamm"; von Hand vergebene Nummern werden übersprungen.
std::optional<qint64> freieMitgliedsnummer(DbFehler* fehler)
{
    // Ends only with a free number or an error. If numbers 101 and 102 were given out by hand,
    // both are drawn and skipped, and 103 is returned.
    for (;;) {
        const std::optional<qint64> nummer = NummerZiehen(QStringLiteral("Mitgliederstamm"), 1, fehler);
        if (!nummer)
            return std::nullopt;
        const bool vergeben = mitgliedsnummerVergeben(*nummer, fehler);
        // Must come before the test of vergeben: mitgliedsnummerVergeben also returns true on an
        // error, and the loop would go on drawing numbers.
        if (fehler->istFehler())
            return std::nullopt;
        if (!vergeben)
            return nummer;
    }
}

DbFehler buchungEinfuegen(QSqlDatabase db, const Buchung& b, qint64* ID)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral(
        "INSERT INTO Buchungen (MandantID, FirmenID, MitgliederID, Empfaenger, Bankname, blz, Konto, IBAN, BIC, Datum, "
        "Verwendungszweck, Betrag, Email, PersonalID, TeamPersonalID, AnredeID, ErloeskontoID, ProvAktuell, "
        "ProvVorjahr) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    // The values are bound by position, so their order must match the column list above. ID is set
    // only if the insert succeeded.
    const DbFehler f = abfrageAusfuehren(q,
        { b.MandantID, b.FirmenID, b.MitgliederID, leerStattNull(b.Empfaenger), leerStattNull(b.Bankname),
            leerStattNull(b.blz), leerStattNull(b.Konto), leerStattNull(b.IBAN), leerStattNull(b.BIC), b.Datum,
            leerStattNull(b.Verwendungszweck), b.Betrag.datenbankwert(), leerStattNull(b.Email), b.PersonalID,
            b.TeamPersonalID, buchungSchluessel(b.AnredeID), buchungSchluessel(b.ErloeskontoID),
            b.ProvAktuell.datenbankwert(), b.ProvVorjahr.datenbankwert() });
    if (!f.istFehler())
        *ID = q.lastInsertId().toLongLong();
    return f;
}

} // namespace

// A number that cannot be checked counts as taken, so an error never releases it for use. Callers
// who need to tell the two cases apart must pass fehler.
bool mitgliedsnummerVergeben(qint64 MitgliederID, DbFehler* fehler)
{
    QSqlQuery q(hauptverbindung());
    q.prepare(QStringLiteral("SELECT count(*) FROM Mitgliederstamm WHERE MitgliederID = ?"));
    const DbFehler f = abfrageAusfuehren(q, { MitgliederID });
    if (fehler)
        *fehler = f;
    if (f.istFehler() || !q.next())
        return true;
    return q.value(0).toLongLong() > 0;
}

Buchungsergebnis BuchungBuchen(const Buchungsauftrag& auftrag)
{
    Buchungsergebnis ergebnis;
    // A copy, because a newly drawn number may replace MitgliederID below.
    Buchung b = auftrag.buchung;
    // Applies even when neueNummer is set: the order must carry a positive number although it is
    // replaced later.
    if (b.MitgliederID <= 0) {
        ergebnis.fehler = typfehler(QStringLiteral("Die Mitglieder-Nr. fehlt."));
        return ergebnis;
    }
    // The amount is converted to whole cents before comparing: 0 cents is refused, 1 cent passes.
    if (Geld::ausCent(b.Betrag.cent()) <= Geld()) {
        ergebnis.fehler = typfehler(QStringLiteral("Der Betrag muss größer als 0,00 € sein."));
        return ergebnis;
    }
    if (Geld::ausCent(b.Betrag.cent()) > SepaHoechstbetrag) {
        ergebnis.fehler = typfehler(
            QStringLiteral("Der Betrag ist größer als der höchste SEPA-Betrag %1 €.").arg(SepaHoechstbetrag.deutsch()));
        return ergebnis;
    }
    // Eine Buchung ohne gültige IBAN hielte den ganzen Lauf aus der Liste auf.
    if (!IBANPruefen(b.IBAN)) {
        ergebnis.fehler = typfehler(QStringLiteral("Die IBAN \"%1\" fehlt oder ist ungültig.").arg(b.IBAN));
        return ergebnis;
    }
    QSqlDatabase db = hauptverbindung();
    Transaktion t(db);
    if (!t.begonnen()) {
        ergebnis.fehler = t.fehler();
        return ergebnis;
    }
    // The old booking is deleted inside the transaction, so its removal is committed only together
    // with its replacement.
    if (auftrag.ersetzt) {
        if (ergebnis.fehler = BuchungenLoeschen(b.FirmenID, { *auftrag.ersetzt }); ergebnis.fehler.istFehler())
            return ergebnis;
    }
    if (auftrag.mitgliedAnlegen) {
        // neueNummer counts only when a member is created. The number is put into b first, so that
        // member, mandate reference and booking all carry the same one.
        if (auftrag.neueNummer) {
            const std::optional<qint64> nummer = freieMitgliedsnummer(&ergebnis.fehler);
            if (!nummer)
                return ergebnis;
            b.MitgliederID = *nummer;
        }
        if (ergebnis.fehler = mitgliedAnlegen(zahlerAlsMitglied(b, b.MitgliederID)); ergebnis.fehler.istFehler())
            return ergebnis;
    }
    if (ergebnis.fehler = buchungEinfuegen(db, b, &ergebnis.ID); ergebnis.fehler.istFehler())
        return ergebnis;
    // ergebnis.ID is already set if the commit fails, so callers must look at fehler before using
    // it.
    if (!t.commit()) {
        ergebnis.fehler = t.fehler();
        return ergebnis;
    }
    // Reported only after the commit, so a member that was not saved is never announced as
    // created.
    ergebnis.mitgliedAngelegt = auftrag.mitgliedAnlegen;
    ergebnis.MitgliederID = b.MitgliederID;
    return ergebnis;
}
