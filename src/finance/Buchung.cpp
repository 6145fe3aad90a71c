/*
 * Reads and deletes the Buchungen rows of one FirmenID and derives from the loaded list what a
 * SEPA run needs: its sum, its positions and the runs that already took entries. Only
 * BuchungenLesen and BuchungenLoeschen touch the database; the other functions work on the list
 * they are given and so show its state at the time of reading.
 */
#include "Buchung.h"

#include "Datenbank.h"
#include "Transaktion.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

namespace {

// NULL stays an empty optional, so an unset key remains distinct from 0. The plain key fields
// below have no such distinction: there NULL becomes 0.
std::optional<qint64> schluesselOderNichts(const QVariant& wert)
{
    if (wert.isNull())
        return std::nullopt;
    return wert.toLongLong();
}

Buchung buchungAusZeile(const QSqlQuery& q)
{
    const QSqlRecord r = q.record();
    // Columns are found by name, so the order of the SELECT does not matter, but each name must
    // occur in it: an unknown name yields an invalid value, which turns silently into 0 or an
    // empty text.
    const auto feld = [&](const char* name) { return q.value(r.indexOf(QLatin1String(name))); };
    Buchung b;
    b.ID = feld("ID").toLongLong();
    b.MandantID = feld("MandantID").toLongLong();
    b.FirmenID = feld("FirmenID").toLongLong();
    b.MitgliederID = feld("MitgliederID").toLongLong();
    b.Empfaenger = feld("Empfaenger").toString();
    b.Bankname = feld("Bankname").toString();
    b.blz = feld("blz").toString();
    b.Konto = feld("Konto").toString();
    b.IBAN = feld("IBAN").toString();
    b.BIC = feld("BIC").toString();
    b.Datum = feld("Datum").toDate();
    b.Verwendungszweck = feld("Verwendungszweck").toString();
    b.Betrag = Geld::ausVariant(feld("Betrag"));
    b.Email = feld("Email").toString();
    b.PersonalID = feld("PersonalID").toLongLong();
    b.TeamPersonalID = feld("TeamPersonalID").toLongLong();
    b.AnredeID = schluesselOderNichts(feld("AnredeID"));
    b.ErloeskontoID = schluesselOderNichts(feld("ErloeskontoID"));
    b.ProvAktuell = Geld::ausVariant(feld("ProvAktuell"));
    b.ProvVorjahr = Geld::ausVariant(feld("ProvVorjahr"));
    b.SepaIndex = feld("SepaIndex").toLongLong();
    return b;
}

} // namespace

QList<Buchung> BuchungenLesen(qint64 FirmenID, DbFehler* fehler)
{
    QList<Buchung> buchungen;
    QSqlQuery q(hauptverbindung());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral(
        "SELECT ID, MandantID, FirmenID, MitgliederID, Empfaenger, Bankname, blz, Konto, IBAN, BIC, Datum, "
        "Verwendungszweck, Betrag, Email, PersonalID, TeamPersonalID, AnredeID, ErloeskontoID, ProvAktuell, "
        "ProvVorjahr, SepaIndex FROM Buchungen WHERE FirmenID = ? ORDER BY ID"));
    const DbFehler f = abfrageAusfuehren(q, { FirmenID });
    if (fehler)
        *fehler = f;
    // A failed read also returns an empty list; only a caller that passes fehler can tell it from
    // a FirmenID without entries.
    if (f.istFehler())
        return buchungen;
    while (q.next())
        buchungen.append(buchungAusZeile(q));
    return buchungen;
}

Geld Buchungssumme(const QList<Buchung>& buchungen)
{
    Geld summe;
    // Each amount is cut to cents before adding. Adding the stored amounts directly would give
    // 0.9999 for three times 0.3333.
    for (const Buchung& b : buchungen)
        summe += Geld::ausCent(b.Betrag.cent());
    return summe;
}

DbFehler BuchungenLoeschen(qint64 FirmenID, const QList<qint64>& IDs)
{
    QSqlDatabase db = hauptverbindung();
    Transaktion t(db);
    if (!t.begonnen())
        return t.fehler();
    QSqlQuery q(db);
    q.prepare(QStringLiteral("DELETE FROM Buchungen WHERE ID = ? AND FirmenID = ?"));
    // An ID that does not exist or belongs to another FirmenID deletes nothing and does not stop
    // the loop. A database error leaves before the commit.
    for (const qint64 id : IDs) {
        if (DbFehler f = abfrageAusfuehren(q, { id, FirmenID }); f.istFehler())
            return f;
    }
    if (!t.commit())
        return t.fehler();
    return {};
}

QList<ManuellePosition> manuellePositionen(const QList<Buchung>& buchungen)
{
    QList<ManuellePosition> positionen;
    positionen.reserve(buchungen.size());
    for (const Buchung& b : buchungen) {
        ManuellePosition p;
        p.BuchungID = b.ID;
        p.eingezogenMit = b.SepaIndex;
        p.MitgliederID = b.MitgliederID;
        p.Empfaenger = b.Empfaenger;
        p.Konto = b.Konto;
        p.blz = b.blz;
        p.Bankname = b.Bankname;
        p.IBAN = b.IBAN;
        p.BIC = b.BIC;
        p.Verwendungszweck = b.Verwendungszweck;
        p.Betrag = b.Betrag;
        p.PersonalID = b.PersonalID;
        p.TeamPersonalID = b.TeamPersonalID;
        p.ErloeskontoID = b.ErloeskontoID;
        p.ProvAktuell = b.ProvAktuell;
        p.ProvVorjahr = b.ProvVorjahr;
        positionen.append(p);
    }
    return positionen;
}

QList<qint64> eingezogenMitLaeufen(const QList<Buchung>& buchungen)
{
    QList<qint64> laeufe;
    // Entries with SepaIndex 0 are skipped and duplicates dropped: 7, 0, 3, 7 gives 3, 7.
    for (const Buchung& b : buchungen)
        if (b.SepaIndex > 0 && !laeufe.contains(b.SepaIndex))
            laeufe.append(b.SepaIndex);
    std::sort(laeufe.begin(), laeufe.end());
    return laeufe;
}
