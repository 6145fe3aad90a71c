/*
 * Finds the next free position of a member's rows and closes gaps in their numbering, for two
 * tables with the same key columns. Neither function opens a transaction, so the caller has to
 * hold one around renumbering: an error halfway leaves some rows on negative positions.
 */
#include "Positionen.h"

#include <QList>
#include <QSqlError>
#include <QSqlQuery>

namespace {

QString tabellenname(Positionstabelle tabelle)
{
    return tabelle == Positionstabelle::Zahlungslauf ? QStringLiteral("MitgliederZahlungslauf")
                                                     : QStringLiteral("MitgliederKorrespondenz");
}

} // namespace

std::optional<int> naechstePosition(QSqlDatabase db, Positionstabelle tabelle, qint64 FirmenID, qint64 MitgliederID,
                                    DbFehler *fehler)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT MAX(Pos) FROM %1 WHERE MitgliederID = ? AND FirmenID = ?").arg(tabellenname(tabelle)));
    q.addBindValue(MitgliederID);
    q.addBindValue(FirmenID);
    // MAX without GROUP BY returns one row even when nothing matches, then with NULL. A failing
    // next() is therefore an error and not an empty table.
    if (!q.exec() || !q.next()) {
        if (fehler)
            *fehler = dbFehlerKlassifizieren(q.lastError());
        return std::nullopt;
    }
    return q.value(0).isNull() ? 1 : q.value(0).toInt() + 1;
}

DbFehler positionenNummerieren(QSqlDatabase db, Positionstabelle tabelle, qint64 FirmenID, qint64 MitgliederID)
{
    const QString name = tabellenname(tabelle);
    QSqlQuery lesen(db);
    lesen.prepare(QStringLiteral("SELECT Pos FROM %1 WHERE MitgliederID = ? AND FirmenID = ? ORDER BY Pos").arg(name));
    lesen.addBindValue(MitgliederID);
    lesen.addBindValue(FirmenID);
    if (!lesen.exec())
        return dbFehlerKlassifizieren(lesen.lastError());
    QList<int> alt;
    while (lesen.next())
        alt.append(lesen.value(0).toInt());
    // Erst alle ins Negative, dann 1, 2, 3: so hält keine Zeile je die Position einer anderen.
    QSqlQuery schreiben(db);
    schreiben.prepare(QStringLiteral("UPDATE %1 SET Pos = ? WHERE MitgliederID = ? AND FirmenID = ? AND Pos = ?").arg(name));
    for (const bool zwischenschritt : { true, false }) {
        for (qsizetype i = 0; i < alt.size(); ++i) {
            // Positions 2, 5, 9 first become -3, -6, -10 and then 1, 2, 3. The extra -1 moves
            // position 0 to -1, clear of the final numbers. This relies on distinct positions that
            // are not negative.
            const int von = zwischenschritt ? alt.at(i) : -alt.at(i) - 1;
            const int nach = zwischenschritt ? -alt.at(i) - 1 : static_cast<int>(i) + 1;
            schreiben.addBindValue(nach);
            schreiben.addBindValue(MitgliederID);
            schreiben.addBindValue(FirmenID);
            schreiben.addBindValue(von);
            if (!schreiben.exec())
                return dbFehlerKlassifizieren(schreiben.lastError());
        }
    }
    return {};
}
