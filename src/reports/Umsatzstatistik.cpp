/*
 * Evaluates executed direct debits by year, month and collection run, leaving out positions of Art
 * "G". The database sums whole ten-thousandths, and the results are turned into Geld here.
 * umsatzjahre supplies the years that have data, umsatzjahr fills the twelve months of one of
 * them, and groessterMonat with achsenmaximum derives the chart scale from it. einzugsqualitaet
 * looks at the same positions grouped by run, with the returned share calculated by anteilVon.
 */
#include "Umsatzstatistik.h"

#include "Datenbank.h"
#include "Mitgliederstatistik.h"

#include <QSqlQuery>

#include <algorithm>

namespace {

// A NULL amount counts as 0. Rounding per row makes the following SUM exact: 12.50 enters it as
// 125000.
QString umsatzZehntausendstel(const QString& ausdruck)
{
    return QStringLiteral("CAST(ROUND(COALESCE(%1, 0) * 10000) AS BIGINT)").arg(ausdruck);
}

/// Gutschriften (Art "G") zahlt der Verein aus; sie sind kein Umsatz.
const char* const NurLastschriften = " AND COALESCE(p.Art, '') <> 'G'";

} // namespace

const std::array<QString, 12>& monatsnamen()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::array<QString, 12> namen { QStringLiteral("Januar"), QStringLiteral("Februar"),
        QStringLiteral("März"), QStringLiteral("April"), QStringLiteral("Mai"), QStringLiteral("Juni"),
        QStringLiteral("Juli"), QStringLiteral("August"), QStringLiteral("September"), QStringLiteral("Oktober"),
        QStringLiteral("November"), QStringLiteral("Dezember") };
    return namen;
}

QList<int> umsatzjahre(qint64 FirmenID, DbFehler* fehler)
{
    // Erstes und letztes Ausführungsdatum, dann je Jahr dazwischen eine Frage nach einer Zeile:
    // beides über den Index (FirmenID, AusfuehrungDatum), statt Millionen Positionen zu lesen.
    QList<int> jahre;
    QSqlDatabase db = hauptverbindung();
    QSqlQuery grenzen(db);
    grenzen.setForwardOnly(true);
    grenzen.prepare(QStringLiteral("SELECT MIN(p.AusfuehrungDatum), MAX(p.AusfuehrungDatum) FROM SepaPositionen p "
                                   "WHERE p.FirmenID = ? AND p.AusfuehrungDatum IS NOT NULL")
        + QLatin1String(NurLastschriften));
    DbFehler f = abfrageAusfuehren(grenzen, { FirmenID });
    if (fehler)
        *fehler = f;
    // MIN and MAX return a row even without any position; the NULL in it is the sign that there
    // are no years.
    if (f.istFehler() || !grenzen.next() || grenzen.value(0).isNull())
        return jahre;
    const int erstes = grenzen.value(0).toString().left(4).toInt();
    const int letztes = grenzen.value(1).toString().left(4).toInt();
    QSqlQuery jahr(db);
    jahr.setForwardOnly(true);
    // Prepared once and executed again for each year with new dates; LIMIT 1 stops at the first
    // hit.
    jahr.prepare(QStringLiteral("SELECT 1 FROM SepaPositionen p WHERE p.FirmenID = ? AND p.AusfuehrungDatum >= ? "
                                "AND p.AusfuehrungDatum <= ?")
        + QLatin1String(NurLastschriften) + QStringLiteral(" LIMIT 1"));
    // Years without a debit are skipped, so positions in 2019 and 2021 give 2019 and 2021 but not
    // 2020. If the first date yields no year number, erstes is 0 and the loop does not start.
    for (int j = erstes; j <= letztes && j > 0; ++j) {
        if (f = abfrageAusfuehren(jahr, { FirmenID, QDate(j, 1, 1), QDate(j, 12, 31) }); f.istFehler()) {
            if (fehler)
                *fehler = f;
            // An error halfway discards the years found so far, so callers never get a partial
            // list.
            return {};
        }
        if (jahr.next())
            jahre.append(j);
        // Releases the result set before the same query is executed again.
        jahr.finish();
    }
    return jahre;
}

Geld Umsatzjahr::summe() const
{
    Geld s;
    // Adds the net months, so returned debits are already deducted.
    for (int i = 0; i < 12; ++i)
        s += umsatz(i);
    return s;
}

Umsatzjahr umsatzjahr(qint64 FirmenID, int Jahr, DbFehler* fehler)
{
    // Months without a row keep their zero, and after a query error the whole year is zero with
    // Jahr set.
    Umsatzjahr u;
    u.Jahr = Jahr;
    QSqlQuery q(hauptverbindung());
    q.setForwardOnly(true);
    // Characters 6 and 7 of the ISO date are the month. A returned amount is deducted in the month
    // in which the debit was executed, whatever the date of the return, because both sums use the
    // same grouping.
    q.prepare(QStringLiteral("SELECT SUBSTR(CAST(p.AusfuehrungDatum AS VARCHAR(10)), 6, 2), SUM(%1), "
                             "SUM(CASE WHEN p.RueckbuchungJN THEN %2 ELSE 0 END) FROM SepaPositionen p "
                             "WHERE p.FirmenID = ? AND p.AusfuehrungDatum >= ? AND p.AusfuehrungDatum <= ?")
                  .arg(umsatzZehntausendstel(QStringLiteral("p.Betrag")),
                      umsatzZehntausendstel(QStringLiteral("p.RueckbuchungsBetrag")))
        + QLatin1String(NurLastschriften) + QStringLiteral(" GROUP BY 1"));
    const DbFehler f = abfrageAusfuehren(q, { FirmenID, QDate(Jahr, 1, 1), QDate(Jahr, 12, 31) });
    if (fehler)
        *fehler = f;
    while (!f.istFehler() && q.next()) {
        const int monat = q.value(0).toInt();
        // Protects the array access below from a month text that is not a number from 1 to 12;
        // "03" becomes index 2.
        if (monat < 1 || monat > 12)
            continue;
        u.eingezogen[monat - 1] = Geld::ausZehntausendstel(q.value(1).toLongLong());
        u.zurueckgebucht[monat - 1] = Geld::ausZehntausendstel(q.value(2).toLongLong());
    }
    return u;
}

Geld Umsatzjahr::groessterMonat() const
{
    // The search starts at zero, so a year whose months are all negative gives 0.
    Geld g;
    for (int i = 0; i < 12; ++i)
        g = std::max(g, umsatz(i));
    return g;
}

Geld achsenmaximum(Geld groessterMonat)
{
    const std::int64_t wert = groessterMonat.zehntausendstel();
    // Negative values are caught here too, so the axis always has a positive maximum.
    if (wert <= 0)
        return Geld::ausCent(100 * 100);
    // Auf zwei Nachkommastellen: Zehntausendstel × 11 / 10 bzw. × 2, dann auf Cent gerundet.
    const Geld roh = groessterMonat > Geld::ausCent(10000 * 100) ? Geld::ausZehntausendstel(wert * 11 / 10)
                                                               : Geld::ausZehntausendstel(wert * 2);
    // 8.000,00 doubles to 16.000,00 and 20.000,00 becomes 22.000,00. Exactly 10.000,00 is not
    // above the limit and still doubles to 20.000,00.
    return Geld::ausCent(roh.cent());
}

// 2,50 returned out of 100,00 collected gives 250, that is 2,50 %.
qint64 Laufqualitaet::quoteHundertstelProzent() const { return anteilVon(zurueckBetrag, eingezogen).hundertstelProzent; }

QList<Laufqualitaet> einzugsqualitaet(qint64 FirmenID, const QDate& von, const QDate& bis, DbFehler* fehler)
{
    QList<Laufqualitaet> laeufe;
    QSqlQuery q(hauptverbindung());
    q.setForwardOnly(true);
    // Positions outside the period are ignored even if their run continues there, so a run's
    // figures cover just the part inside it. Its date is the earliest execution in the period;
    // ordering by that date and then by SepaIndex keeps runs of the same day in a stable order.
    q.prepare(QStringLiteral("SELECT p.SepaIndex, MIN(p.AusfuehrungDatum), COUNT(*), "
                             "SUM(CASE WHEN p.RueckbuchungJN THEN 1 ELSE 0 END), SUM(%1), "
                             "SUM(CASE WHEN p.RueckbuchungJN THEN %2 ELSE 0 END) FROM SepaPositionen p "
                             "WHERE p.FirmenID = ? AND p.AusfuehrungDatum >= ? AND p.AusfuehrungDatum <= ?")
                  .arg(umsatzZehntausendstel(QStringLiteral("p.Betrag")),
                      umsatzZehntausendstel(QStringLiteral("p.RueckbuchungsBetrag")))
        + QLatin1String(NurLastschriften) + QStringLiteral(" GROUP BY p.SepaIndex ORDER BY 2, 1"));
    // Both dates are bound as given, without the substitute limits used in the member statistics.
    const DbFehler f = abfrageAusfuehren(q, { FirmenID, von, bis });
    if (fehler)
        *fehler = f;
    while (!f.istFehler() && q.next()) {
        Laufqualitaet l;
        l.SepaIndex = q.value(0).toLongLong();
        // MIN may arrive as text, so the first ten characters are parsed as an ISO date.
        l.Ausfuehrung = QDate::fromString(q.value(1).toString().left(10), Qt::ISODate);
        l.positionen = q.value(2).toLongLong();
        l.zurueckgebucht = q.value(3).toLongLong();
        l.eingezogen = Geld::ausZehntausendstel(q.value(4).toLongLong());
        l.zurueckBetrag = Geld::ausZehntausendstel(q.value(5).toLongLong());
        laeufe.append(l);
    }
    return laeufe;
}
