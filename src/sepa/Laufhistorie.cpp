/*
 * Reads a client's SEPA runs of a period through a stored query and offers two small helpers, one
 * for the total of the runs and one for the last day of a month.
 */
#include "Laufhistorie.h"

#include "Datenbank.h"
#include "GespeicherteAbfrage.h"

#include <QSqlQuery>

QList<Laufzeile> SepaLaeufeLesen(qint64 FirmenID, const QDate& von, const QDate& bis, DbFehler* fehler)
{
    QList<Laufzeile> laeufe;
    GespeicherteAbfrage a(hauptverbindung(), QStringLiteral("qryprmSEPAUebersicht"));
    a.binden(QStringLiteral("prmFirmenID"), FirmenID)
        .binden(QStringLiteral("prmDatumVon"), von)
        .binden(QStringLiteral("prmDatumBis"), bis);
    // fehler is written on both paths, so it must not be null.
    if (!a.ausfuehren()) {
        *fehler = a.fehler();
        return laeufe;
    }
    *fehler = {};
    QSqlQuery& q = a.query();
    while (q.next()) {
        // Columns are read by position; a changed column order in the query must be followed here.
        Laufzeile z;
        z.DateiName = q.value(0).toString();
        z.AusfuehrungDatum = q.value(1).toDate();
        z.DiskDatum = q.value(2).toString();
        z.AnzahlDatensaetze = q.value(3).toLongLong();
        // Der Kopf hält die Summe als 13 Ziffern in Cent.
        z.SummeBetraege = Geld::ausCent(q.value(4).toString().trimmed().toLongLong());
        z.SepaIndex = q.value(5).toLongLong();
        z.Bankname = q.value(6).toString();
        laeufe.append(z);
    }
    return laeufe;
}

Geld laufsumme(const QList<Laufzeile>& laeufe)
{
    Geld summe;
    for (const Laufzeile& l : laeufe)
        summe += l.SummeBetraege;
    return summe;
}

QDate monatsende(const QDate& datum)
{
    // daysInMonth knows leap years: 2024-02-10 becomes 2024-02-29.
    return datum.isValid() ? QDate(datum.year(), datum.month(), datum.daysInMonth()) : QDate();
}
