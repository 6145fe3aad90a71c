/*
 * Runs one stored query for a FirmenID and copies each result row into a BuchbaresMitglied. The
 * column positions are looked up once before the loop, so the loop reads by index. A failed query
 * gives an empty list, so the fehler argument is what tells a failure from a result without rows.
 */
#include "BuchbareMitglieder.h"

#include "Datenbank.h"
#include "GespeicherteAbfrage.h"

#include <QSqlRecord>

namespace {

// Keeps NULL apart from a stored 0: toLongLong() alone would turn both into 0.
std::optional<qint64> buchbarSchluessel(const QVariant& wert)
{
    if (wert.isNull())
        return std::nullopt;
    return wert.toLongLong();
}

} // namespace

QList<BuchbaresMitglied> MitgliederFuerBuchungLesen(qint64 FirmenID, DbFehler* fehler)
{
    QList<BuchbaresMitglied> mitglieder;
    GespeicherteAbfrage a(hauptverbindung(), QStringLiteral("qryprmMitgliederFuerManuelleBuchung"));
    a.binden(QStringLiteral("prmFirmenID"), FirmenID);
    const bool ok = a.ausfuehren();
    // Assigned before the early return and on success too, so the caller's variable reflects this
    // call and not an earlier one.
    if (fehler)
        *fehler = a.fehler();
    if (!ok)
        return mitglieder;
    QSqlQuery& q = a.query();
    const QSqlRecord r = q.record();
    // indexOf vergleicht ohne Groß- und Kleinschreibung: der Server nennt die Spalten klein.
    const auto spalte = [&](const char* name) { return r.indexOf(QLatin1String(name)); };
    // A name the result lacks gives -1, and value(-1) an invalid QVariant that reads as empty text
    // or 0, so these names must match the query's columns.
    const int id = spalte("MitgliederID"), empfaenger = spalte("Empfaenger"), konto = spalte("Konto"),
              iban = spalte("IBAN"), bic = spalte("BIC"), bank = spalte("Bankname"), blz = spalte("blz"),
              ausgestellt = spalte("AusgestelltAm"), email = spalte("Email"), betrag = spalte("Mitgliedsbetrag"),
              firma = spalte("FirmenID"), personal = spalte("PersonalID"), team = spalte("TeamPersonalID"),
              anrede = spalte("AnredeID"), erloes = spalte("ErloeskontoID"), provAktuell = spalte("ProvisionAktuell"),
              provVorjahr = spalte("ProvisionVorjahr");
    while (q.next()) {
        BuchbaresMitglied m;
        m.MitgliederID = q.value(id).toLongLong();
        m.Empfaenger = q.value(empfaenger).toString();
        m.Konto = q.value(konto).toString();
        m.IBAN = q.value(iban).toString();
        m.BIC = q.value(bic).toString();
        m.Bankname = q.value(bank).toString();
        m.blz = q.value(blz).toString();
        m.AusgestelltAm = q.value(ausgestellt).toDate();
        m.Email = q.value(email).toString();
        m.Mitgliedsbetrag = Geld::ausVariant(q.value(betrag));
        // A NULL becomes 0 in these three numbers, unlike the two optional keys below.
        m.FirmenID = q.value(firma).toLongLong();
        m.PersonalID = q.value(personal).toLongLong();
        m.TeamPersonalID = q.value(team).toLongLong();
        m.AnredeID = buchbarSchluessel(q.value(anrede));
        m.ErloeskontoID = buchbarSchluessel(q.value(erloes));
        m.ProvisionAktuell = Geld::ausVariant(q.value(provAktuell));
        m.ProvisionVorjahr = Geld::ausVariant(q.value(provVorjahr));
        mitglieder.append(m);
    }
    return mitglieder;
}
