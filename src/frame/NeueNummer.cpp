/*
 * Draws a number from a number range and lets the caller insert the record that uses it, with both
 * steps between the beginning and the commit of one transaction. Each step that fails ends the run
 * before the commit and reports its error through the optional pointer.
 */
#include "NeueNummer.h"

#include "Datenbank.h"
#include "Nummernkreise.h"
#include "Transaktion.h"

#include <QSqlError>

namespace {

// Accepts a null target and always returns nullopt, so callers can report and leave in one
// statement.
std::optional<qint64> fehlschlag(DbFehler *ziel, DbFehler fehler)
{
    if (ziel)
        *ziel = std::move(fehler);
    return std::nullopt;
}

/// Der Fehler der Verbindung, oder @p ersatz, wenn die Verbindung keinen nennt.
DbFehler verbindungsfehler(const QSqlDatabase &db, const QString &ersatz)
{
    DbFehler f = dbFehlerKlassifizieren(db.lastError());
    return f.istFehler() ? f : DbFehler { Jet::AllgemeinerFehler, ersatz };
}

} // namespace

std::optional<qint64> mitNeuerNummerAnlegen(const QString &nummernkreis,
                                            const std::function<DbFehler(qint64 nummer)> &einfuegen, DbFehler *fehler)
{
    QSqlDatabase db = hauptverbindung();
    Transaktion t(db);
    if (!t.begonnen())
        return fehlschlag(fehler, verbindungsfehler(db, QStringLiteral("Die Transaktion für den neuen Satz konnte "
                                                                       "nicht beginnen.")));
    DbFehler f;
    const std::optional<qint64> nummer = NummerZiehen(nummernkreis, 1, &f);
    if (!nummer)
        return fehlschlag(fehler, f);
    // The callback runs while the transaction is open and signals failure through its return
    // value.
    if (f = einfuegen(*nummer); f.istFehler())
        return fehlschlag(fehler, f);
    if (!t.commit())
        return fehlschlag(fehler, verbindungsfehler(db, QStringLiteral("Der neue Satz konnte nicht festgeschrieben "
                                                                       "werden.")));
    // Clears an error left in the caller's variable from an earlier call.
    if (fehler)
        *fehler = {};
    return nummer;
}
