#include "Positionen.h"

#include "GespeicherteAbfrage.h"
#include "Transaktion.h"

#include <QList>
#include <QSqlError>
#include <QSqlQuery>

const Positionstabelle Positionstabelle::Zahlungslauf { QStringLiteral("MitgliederZahlungslauf"),
                                                        QStringLiteral("MitgliederID") };
const Positionstabelle Positionstabelle::Korrespondenz { QStringLiteral("MitgliederKorrespondenz"),
                                                         QStringLiteral("MitgliederID") };
const Positionstabelle Positionstabelle::Personalkorrespondenz { QStringLiteral("PersonalKorrespondenz"),
                                                                 QStringLiteral("PersonalID") };

std::optional<int> naechstePosition(QSqlDatabase db, const Positionstabelle &tabelle, qint64 FirmenID,
                                    qint64 eigentuemer, DbFehler *fehler)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT MAX(Pos) FROM %1 WHERE %2 = ? AND FirmenID = ?")
                  .arg(tabelle.tabelle, tabelle.eigentuemerspalte));
    q.addBindValue(eigentuemer);
    q.addBindValue(FirmenID);
    if (!q.exec() || !q.next()) {
        if (fehler)
            *fehler = dbFehlerKlassifizieren(q.lastError());
        return std::nullopt;
    }
    return q.value(0).isNull() ? 1 : q.value(0).toInt() + 1;
}

DbFehler positionenNummerieren(QSqlDatabase db, const Positionstabelle &tabelle, qint64 FirmenID, qint64 eigentuemer)
{
    QSqlQuery lesen(db);
    lesen.prepare(QStringLiteral("SELECT Pos FROM %1 WHERE %2 = ? AND FirmenID = ? ORDER BY Pos")
                      .arg(tabelle.tabelle, tabelle.eigentuemerspalte));
    lesen.addBindValue(eigentuemer);
    lesen.addBindValue(FirmenID);
    if (!lesen.exec())
        return dbFehlerKlassifizieren(lesen.lastError());
    QList<int> alt;
    while (lesen.next())
        alt.append(lesen.value(0).toInt());
    // Erst alle ins Negative, dann 1, 2, 3: so hält keine Zeile je die Position einer anderen.
    QSqlQuery schreiben(db);
    schreiben.prepare(QStringLiteral("UPDATE %1 SET Pos = ? WHERE %2 = ? AND FirmenID = ? AND Pos = ?")
                          .arg(tabelle.tabelle, tabelle.eigentuemerspalte));
    for (const bool zwischenschritt : { true, false }) {
        for (qsizetype i = 0; i < alt.size(); ++i) {
            const int von = zwischenschritt ? alt.at(i) : -alt.at(i) - 1;
            const int nach = zwischenschritt ? -alt.at(i) - 1 : static_cast<int>(i) + 1;
            schreiben.addBindValue(nach);
            schreiben.addBindValue(eigentuemer);
            schreiben.addBindValue(FirmenID);
            schreiben.addBindValue(von);
            if (!schreiben.exec())
                return dbFehlerKlassifizieren(schreiben.lastError());
        }
    }
    return {};
}

DbFehler positionAnhaengen(QSqlDatabase db, const Positionstabelle &tabelle, qint64 FirmenID, qint64 eigentuemer,
                           const DbFehler &zuViele, const std::function<DbFehler(int pos)> &einfuegen, int *pos)
{
    Transaktion t(db);
    DbFehler f;
    const auto neu = naechstePosition(db, tabelle, FirmenID, eigentuemer, &f);
    if (!neu)
        return f;
    if (*neu > HoechstePosition)
        return zuViele;
    if (f = einfuegen(*neu); f.istFehler())
        return f;
    if (!t.commit())
        return dbFehlerKlassifizieren(db.lastError());
    if (pos)
        *pos = *neu;
    return {};
}

DbFehler positionLoeschen(QSqlDatabase db, const Positionstabelle &tabelle, const QString &abfrage, qint64 FirmenID,
                          qint64 eigentuemer, int Pos)
{
    Transaktion t(db);
    GespeicherteAbfrage a(db, abfrage);
    a.binden(QStringLiteral("prmFirmenID"), FirmenID)
        .binden(QStringLiteral("prm") + tabelle.eigentuemerspalte, QString::number(eigentuemer))
        .binden(QStringLiteral("prmPos"), Pos);
    if (!a.ausfuehren())
        return a.fehler();
    if (auto f = positionenNummerieren(db, tabelle, FirmenID, eigentuemer); f.istFehler())
        return f;
    if (!t.commit())
        return dbFehlerKlassifizieren(db.lastError());
    return {};
}
