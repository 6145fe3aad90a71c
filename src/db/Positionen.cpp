/*
 * Numbers the rows of one owner within one FirmenID through their Pos column. Appending takes the
 * highest position plus one and leaves the insert to a callback; deleting runs a stored query and
 * then closes the gap by renumbering. Both hold their own Transaktion, whose destructor rolls back
 * on an early return, so a failed step undoes the earlier ones. Renumbering opens none: if it
 * fails halfway, negative positions remain until the caller rolls back.
 */
#include "Positionen.h"

#include "GespeicherteAbfrage.h"
#include "Transaktion.h"

#include <QList>
#include <QSqlError>
#include <QSqlIndex>
#include <QSqlQuery>
#include <QStringList>

const Positionstabelle Positionstabelle::Zahlungslauf { QStringLiteral("MitgliederZahlungslauf"),
    QStringLiteral("MitgliederID") };
const Positionstabelle Positionstabelle::Korrespondenz { QStringLiteral("MitgliederKorrespondenz"),
    QStringLiteral("MitgliederID") };
const Positionstabelle Positionstabelle::Personalkorrespondenz { QStringLiteral("PersonalKorrespondenz"),
    QStringLiteral("PersonalID") };
const Positionstabelle Positionstabelle::Provision { QStringLiteral("Personalstamm_Provision"),
    QStringLiteral("HauptPersonalID") };

std::optional<int> naechstePosition(
    QSqlDatabase db, const Positionstabelle& tabelle, qint64 FirmenID, qint64 eigentuemer, DbFehler* fehler)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT MAX(Pos) FROM %1 WHERE %2 = ? AND FirmenID = ?")
                  .arg(tabelle.tabelle, tabelle.eigentuemerspalte));
    q.addBindValue(eigentuemer);
    q.addBindValue(FirmenID);
    if (!q.exec() || !q.next()) {
        if (fehler)
            *fehler = abfrageFehler(q);
        return std::nullopt;
    }
    // MAX over no rows still returns one row holding NULL, so next() succeeds and numbering starts
    // at 1; a highest Pos of 7 gives 8.
    return q.value(0).isNull() ? 1 : q.value(0).toInt() + 1;
}

DbFehler positionenNummerieren(
    QSqlDatabase db, const Positionstabelle& tabelle, qint64 FirmenID, qint64 eigentuemer, int* anzahl)
{
    // Zeilen werden über ihren Primärschlüssel angesprochen, denn Positionen können doppelt
    // vorkommen; ohne Primärschlüssel über die Zeilennummer der Datei.
    QStringList schluesselspalten;
    const QSqlIndex primaer = db.primaryIndex(tabelle.tabelle);
    for (int i = 0; i < primaer.count(); ++i)
        schluesselspalten.append(primaer.fieldName(i));
    if (schluesselspalten.isEmpty())
        schluesselspalten.append(QStringLiteral("rowid"));
    const auto posSpalte = std::find_if(schluesselspalten.cbegin(), schluesselspalten.cend(),
        [](const QString& s) { return s.compare(QLatin1String("Pos"), Qt::CaseInsensitive) == 0; });
    // If Pos belongs to the primary key, each UPDATE changes a value its row is found by, so its
    // place in the key is remembered; -1 means it is not part of the key.
    const qsizetype posImSchluessel
        = posSpalte == schluesselspalten.cend() ? -1 : posSpalte - schluesselspalten.cbegin();

    QSqlQuery lesen(db);
    // The key columns break ties, so rows sharing a position get a fixed order.
    lesen.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND FirmenID = ? ORDER BY Pos, %1")
                      .arg(schluesselspalten.join(QLatin1Char(',')), tabelle.tabelle, tabelle.eigentuemerspalte));
    lesen.addBindValue(eigentuemer);
    lesen.addBindValue(FirmenID);
    if (!lesen.exec())
        return abfrageFehler(lesen);
    // All keys are collected before the first UPDATE, because writing Pos changes the column this
    // SELECT sorts by.
    QList<QVariantList> zeilen;
    while (lesen.next()) {
        QVariantList werte;
        for (int i = 0; i < schluesselspalten.size(); ++i)
            werte.append(lesen.value(i));
        zeilen.append(werte);
    }
    if (anzahl)
        *anzahl = int(zeilen.size());

    QStringList bedingung;
    for (const QString& s : schluesselspalten)
        bedingung.append(s + QStringLiteral(" = ?"));
    QSqlQuery schreiben(db);
    schreiben.prepare(
        QStringLiteral("UPDATE %1 SET Pos = ? WHERE %2").arg(tabelle.tabelle, bedingung.join(QStringLiteral(" AND "))));
    // Erst ins Negative, dann 1, 2, 3: so hält nie eine Zeile die Position einer anderen.
    for (const bool zwischenschritt : { true, false }) {
        for (qsizetype i = 0; i < zeilen.size(); ++i) {
            // Rows at 2, 2 and 5 become -1, -2, -3 in the first pass and 1, 2, 3 in the second.
            const qint64 neu = zwischenschritt ? -1 - i : i + 1;
            // Binding is positional: the new Pos first, then the key values in the order of the
            // WHERE clause.
            schreiben.addBindValue(neu);
            for (const QVariant& w : zeilen.at(i))
                schreiben.addBindValue(w);
            if (!schreiben.exec())
                return abfrageFehler(schreiben);
            // The second pass has to search for the negative value just written, not the one read
            // at the start.
            if (posImSchluessel >= 0)
                zeilen[i][posImSchluessel] = neu;
        }
    }
    return {};
}

DbFehler positionAnhaengen(QSqlDatabase db, const Positionstabelle& tabelle, qint64 FirmenID, qint64 eigentuemer,
    const DbFehler& zuViele, const std::function<DbFehler(int pos)>& einfuegen, int* pos)
{
    // Inside a transaction already open on this connection, this becomes a savepoint, so a failure
    // here undoes only this append.
    Transaktion t(db);
    if (!t.begonnen())
        return t.fehler();
    DbFehler f;
    const auto neu = naechstePosition(db, tabelle, FirmenID, eigentuemer, &f);
    if (!neu)
        return f;
    // 255 is still accepted; 256 returns zuViele before einfuegen runs.
    if (*neu > HoechstePosition)
        return zuViele;
    if (f = einfuegen(*neu); f.istFehler())
        return f;
    if (!t.commit())
        return t.fehler();
    if (pos)
        *pos = *neu;
    return {};
}

DbFehler positionLoeschen(QSqlDatabase db, const Positionstabelle& tabelle, const QString& abfrage, qint64 FirmenID,
    qint64 eigentuemer, int Pos)
{
    Transaktion t(db);
    if (!t.begonnen())
        return t.fehler();
    GespeicherteAbfrage a(db, abfrage);
    // For Zahlungslauf the owner parameter is prmMitgliederID.
    a.binden(QStringLiteral("prmFirmenID"), FirmenID)
        .binden(QStringLiteral("prm") + tabelle.eigentuemerspalte, QString::number(eigentuemer))
        .binden(QStringLiteral("prmPos"), Pos);
    if (!a.ausfuehren())
        return a.fehler();
    if (auto f = positionenNummerieren(db, tabelle, FirmenID, eigentuemer); f.istFehler())
        return f;
    if (!t.commit())
        return t.fehler();
    return {};
}
