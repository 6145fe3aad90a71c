/*
 * Runs the stored query for one FirmenID and copies each result row into a Mahnung, keeping the
 * order the query delivers.
 */
#include "Mahnungen.h"

#include "Datenbank.h"
#include "GespeicherteAbfrage.h"

#include <QSqlQuery>

QList<Mahnung> MahnungenLesen(qint64 FirmenID, DbFehler* fehler)
{
    QList<Mahnung> mahnungen;
    GespeicherteAbfrage a(hauptverbindung(), QStringLiteral("qryMahnungUebersicht"));
    a.binden(QStringLiteral("prmFirmenID"), FirmenID);
    // An empty list alone does not mean success: callers tell "nothing to remind" from a failed
    // query only by *fehler, which is written on both paths, so the pointer must not be null.
    if (!a.ausfuehren()) {
        *fehler = a.fehler();
        return mahnungen;
    }
    *fehler = {};
    QSqlQuery& q = a.query();
    // Columns are fetched by name, so their order in the query is free; a NULL number arrives as
    // 0, a NULL text as an empty string.
    while (q.next()) {
        Mahnung m;
        m.MitgliederID = q.value(QStringLiteral("MitgliederID")).toLongLong();
        m.FirmenID = q.value(QStringLiteral("FirmenID")).toLongLong();
        m.Anrede = q.value(QStringLiteral("Anrede")).toString();
        m.Name1 = q.value(QStringLiteral("Name")).toString();
        m.Ort = q.value(QStringLiteral("Ort")).toString();
        m.Telefon = q.value(QStringLiteral("Telefon")).toString();
        m.Mobil = q.value(QStringLiteral("Mobil")).toString();
        m.RueckbuchungsBetrag = Geld::ausVariant(q.value(QStringLiteral("RueckbuchungsBetrag")));
        m.Stufe = q.value(QStringLiteral("Stufe")).toString();
        m.SepaIndex = q.value(QStringLiteral("SepaIndex")).toLongLong();
        m.Pos = q.value(QStringLiteral("Pos")).toLongLong();
        m.AusfuehrungDatum = q.value(QStringLiteral("AusfuehrungDatum")).toDate();
        mahnungen.append(m);
    }
    return mahnungen;
}
