/*
 * Draws a number and runs the caller's insert inside one transaction, handing the first error that
 * occurs to the caller.
 */
#include "NeueNummer.h"

#include "Datenbank.h"
#include "Nummernkreise.h"
#include "Transaktion.h"

std::optional<qint64> mitNeuerNummerAnlegen(
    const QString& nummernkreis, const std::function<DbFehler(qint64 nummer)>& einfuegen, DbFehler* fehler)
{
    Transaktion t(hauptverbindung());
    if (!t.begonnen())
        return fehlerWeitergeben(fehler, t.fehler());
    DbFehler f;
    const std::optional<qint64> nummer = NummerZiehen(nummernkreis, 1, &f);
    if (!nummer)
        return fehlerWeitergeben(fehler, f);
    // The callback runs while t is open; writes on another connection would not belong to it.
    if (f = einfuegen(*nummer); f.istFehler())
        return fehlerWeitergeben(fehler, f);
    if (!t.commit())
        return fehlerWeitergeben(fehler, t.fehler());
    // Clears an error left over from an earlier call.
    if (fehler)
        *fehler = {};
    return nummer;
}
