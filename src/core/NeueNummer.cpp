#include "NeueNummer.h"

#include "Datenbank.h"
#include "Nummernkreise.h"
#include "Transaktion.h"

namespace {

std::optional<qint64> fehlschlag(DbFehler* ziel, DbFehler fehler)
{
    if (ziel)
        *ziel = std::move(fehler);
    return std::nullopt;
}

} // namespace

std::optional<qint64> mitNeuerNummerAnlegen(
    const QString& nummernkreis, const std::function<DbFehler(qint64 nummer)>& einfuegen, DbFehler* fehler)
{
    Transaktion t(hauptverbindung());
    if (!t.begonnen())
        return fehlschlag(fehler, t.fehler());
    DbFehler f;
    const std::optional<qint64> nummer = NummerZiehen(nummernkreis, 1, &f);
    if (!nummer)
        return fehlschlag(fehler, f);
    if (f = einfuegen(*nummer); f.istFehler())
        return fehlschlag(fehler, f);
    if (!t.commit())
        return fehlschlag(fehler, t.fehler());
    if (fehler)
        *fehler = {};
    return nummer;
}
