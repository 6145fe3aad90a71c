/*
 * Counts members or collections by status, sums contributions by payment interval, and reads the
 * member lists, monthly development and age structure behind those figures. Most queries start
 * from a Statistikauswahl: its dates become two fixed bounds, and statistikFilter adds the
 * optional conditions together with their bound values. Placeholders are positional, so SQL text
 * and value list must grow in the same order. Amounts leave the database as whole ten-thousandths
 * and become Geld here, which keeps sums and percentages in integer arithmetic. Query errors go to
 * the optional fehler pointer, while the return value stays empty or zero.
 */
#include "Mitgliederstatistik.h"

#include <QLocale>

#include "Datenbank.h"

#include <QHash>
#include <QSqlQuery>

#include <iterator>

namespace {

/// Die Grenzen eines leeren "Von" und "Bis" (wie die Abfragen des Fensters sie erhalten).
QDate statistikVon(const QDate& von) { return von.isValid() ? von : QDate(1980, 1, 1); }
// An invalid end date becomes 1 January 2999, so the queries keep two date placeholders whether or
// not the user set a limit. A row whose date is NULL still fails the comparison and drops out.
QDate statistikBis(const QDate& bis) { return bis.isValid() ? bis : QDate(2999, 1, 1); }

/// Teamleiter, Personal und Verträge als Bedingungen über m (Mitgliederstamm), Werte in @p werte.
QString statistikFilter(const Statistikauswahl& a, QVariantList& werte)
{
    // The text starts with " AND", so it has to follow an existing WHERE condition, and the values
    // are appended in the order of their question marks. The caller must therefore place its own
    // earlier placeholders in werte before calling. With PersonalID 7 and Vertraege::Nein the
    // result is two conditions and the appended values 7 and false.
    QString sql;
    if (a.TeamPersonalID) {
        sql += QStringLiteral(" AND m.TeamPersonalID = ?");
        werte.append(*a.TeamPersonalID);
    }
    if (a.PersonalID) {
        sql += QStringLiteral(" AND m.PersonalID = ?");
        werte.append(*a.PersonalID);
    }
    // Beides adds no condition, so rows with a NULL BesitzerJN are kept in that case; Ja and Nein
    // both compare the column and lose them.
    if (a.vertraege != Statistikauswahl::Vertraege::Beides) {
        sql += QStringLiteral(" AND m.BesitzerJN = ?");
        werte.append(a.vertraege == Statistikauswahl::Vertraege::Ja);
    }
    return sql;
}

/// Ein Betrag in Zehntausendsteln als ganze Zahl: exakt auf Datei und Server.
QString statistikZehntausendstel(const QString& ausdruck)
{
    // NULL counts as 0, and rounding happens per row before any SUM, so the server adds integers.
    // An amount of 19.70 becomes 197000.
    return QStringLiteral("CAST(ROUND(COALESCE(%1, 0) * 10000) AS BIGINT)").arg(ausdruck);
}

// Cuts the year and month out of a date, 2024-03-15 giving "2024-03". The text form must begin
// with yyyy-MM, because mitgliederentwicklung looks the months up under exactly that key.
QString statistikIsoMonat(const QString& spalte) { return QStringLiteral("SUBSTR(CAST(%1 AS VARCHAR(10)), 1, 7)").arg(spalte); }

} // namespace

QString Anteil::deutsch() const
{
    // The sign is written separately because integer division would lose it for small values: -5
    // gives 5 / 100 = 0 and 5 % 100 = 5, shown as "-0,05". The second part is padded to two
    // digits.
    const qint64 betrag = hundertstelProzent < 0 ? -hundertstelProzent : hundertstelProzent;
    return QStringLiteral("%1%2,%3")
        .arg(hundertstelProzent < 0 ? QStringLiteral("-") : QString())
        .arg(betrag / 100)
        .arg(betrag % 100, 2, 10, QLatin1Char('0'));
}

Anteil anteilVon(qint64 teil, qint64 ganzes)
{
    // An empty selection has a whole of 0, so this test has to come before the division; the
    // result is then 0,00.
    if (ganzes == 0)
        return {};
    // Hundertstel Prozent: teil × 10000 / ganzes, kaufmännisch gerundet, ohne Gleitkomma.
    const qint64 zaehler = teil * 10000;
    // Numerator and divisor are doubled so that half the divisor can be added as an integer before
    // the truncating division. For 2 of 3 this is (40000 + 3) / 6 = 6667, or 66,67 %. A negative
    // part subtracts the half instead, so -2 of 3 gives -6667.
    const qint64 q = (2 * zaehler + (zaehler >= 0 ? ganzes : -ganzes)) / (2 * ganzes);
    return { q };
}

// The ten-thousandths cancel out in the ratio, so amounts share the rounding of the counts.
Anteil anteilVon(Geld teil, Geld ganzes) { return anteilVon(teil.zehntausendstel(), ganzes.zehntausendstel()); }

QString anzahlMitAnteil(qint64 teil, qint64 ganzes)
{
    return QStringLiteral("%1 ~ %2%").arg(QLocale(QLocale::German).toString(teil), anteilVon(teil, ganzes).deutsch());
}

QString betragMitAnteil(Geld teil, Geld ganzes)
{
    return QStringLiteral("%1 € ~ %2%").arg(teil.deutsch(), anteilVon(teil, ganzes).deutsch());
}

Statistiktexte statistiktexte(const Mitgliederzahlen& z)
{
    // The four interval amounts are shares of their common sum, whereas the counts are shares of
    // gesamt.
    const Geld summe = z.intervallsumme();
    // The initialiser is positional and does not follow the field order of Mitgliederzahlen: after
    // the counts come yearly, quarterly, half-yearly and monthly. Swapping two entries would still
    // compile and show amounts under the wrong label. An empty selection shows "0" instead of
    // claiming 100%.
    return { z.gesamt == 0 ? QStringLiteral("0") : QStringLiteral("%1 = 100%").arg(QLocale(QLocale::German).toString(z.gesamt)),
        anzahlMitAnteil(z.gueltig, z.gesamt), anzahlMitAnteil(z.storniert, z.gesamt), betragMitAnteil(z.jaehrlich, summe),
        betragMitAnteil(z.vierteljaehrlich, summe), betragMitAnteil(z.halbjaehrlich, summe),
        betragMitAnteil(z.monatlich, summe) };
}

// One aggregate query delivers all eight figures in a single row. Both views share the select list
// and the filters; they differ in the source table, the date column and the amount that is summed.
// In the Zahlungslauf view a member with three collections in the period counts three times.
Mitgliederzahlen mitgliederzahlen(const Statistikauswahl& auswahl, Statistikansicht ansicht, DbFehler* fehler)
{
    const bool zahlungen = ansicht == Statistikansicht::Zahlungslauf;
    // The overview multiplies the monthly contribution by the interval: 10.00 with interval 3 is
    // 100000 * 3 = 300000, or 30,00. A payment position already carries the collected amount and
    // is summed as it is.
    const QString betrag = zahlungen ? statistikZehntausendstel(QStringLiteral("p.Betrag"))
                                     : statistikZehntausendstel(QStringLiteral("m.Mitgliedsbetrag")) + QStringLiteral(" * e.Intervall");
    QString sql = QStringLiteral("SELECT COUNT(*), "
                                 "SUM(CASE WHEN m.Verarbeitungsstatus BETWEEN 10 AND 30 THEN 1 ELSE 0 END), "
                                 "SUM(CASE WHEN m.Verarbeitungsstatus BETWEEN 150 AND 190 THEN 1 ELSE 0 END), "
                                 "SUM(CASE WHEN m.Verarbeitungsstatus = 200 THEN 1 ELSE 0 END)");
    // The order 1, 3, 6, 12 fixes result columns 4 to 7, which are read below as monthly,
    // quarterly, half-yearly and yearly. A member without a joined Einzugsermaechtigung or with
    // another interval falls into ELSE 0: it still counts in gesamt but adds to none of the sums.
    for (const int intervall : { 1, 3, 6, 12 })
        sql += QStringLiteral(", SUM(CASE WHEN m.Verarbeitungsstatus <= 30 AND e.Intervall = %1 THEN %2 ELSE 0 END)")
                   .arg(intervall)
                   .arg(betrag);
    // These three values belong to the three question marks of either WHERE clause below;
    // statistikFilter appends its own after them.
    QVariantList werte { auswahl.FirmenID, statistikVon(auswahl.von), statistikBis(auswahl.bis) };
    if (zahlungen)
        sql += QStringLiteral(" FROM SepaPositionen p JOIN Mitgliederstamm m ON m.FirmenID = p.FirmenID AND "
                              "m.MitgliederID = p.MitgliederID LEFT JOIN Einzugsermaechtigung e ON e.EinzugsID = m.EinzugsID "
                              "WHERE p.FirmenID = ? AND p.AusfuehrungDatum >= ? AND p.AusfuehrungDatum <= ?");
    else
        sql += QStringLiteral(" FROM Mitgliederstamm m LEFT JOIN Einzugsermaechtigung e ON e.EinzugsID = m.EinzugsID "
                              "WHERE m.FirmenID = ? AND m.MitgliedSeit >= ? AND m.MitgliedSeit <= ?");
    // The status range limits gesamt as well. Status values between the counted classes, such as
    // 40, stay in gesamt, so the three class counts need not add up to it.
    sql += QStringLiteral(" AND m.Verarbeitungsstatus BETWEEN 10 AND 200") + statistikFilter(auswahl, werte);

    Mitgliederzahlen z;
    QSqlQuery q(hauptverbindung());
    q.setForwardOnly(true);
    q.prepare(sql);
    const DbFehler f = abfrageAusfuehren(q, werte);
    if (fehler)
        *fehler = f;
    // An aggregate without GROUP BY returns a row even when nothing matches. The sums are then
    // NULL and read as 0, so an empty selection differs from a failure only through fehler.
    if (f.istFehler() || !q.next())
        return z;
    z.gesamt = q.value(0).toLongLong();
    z.gueltig = q.value(1).toLongLong();
    z.storniert = q.value(2).toLongLong();
    z.gekuendigt = q.value(3).toLongLong();
    z.monatlich = Geld::ausZehntausendstel(q.value(4).toLongLong());
    z.vierteljaehrlich = Geld::ausZehntausendstel(q.value(5).toLongLong());
    z.halbjaehrlich = Geld::ausZehntausendstel(q.value(6).toLongLong());
    z.jaehrlich = Geld::ausZehntausendstel(q.value(7).toLongLong());
    return z;
}

QString mitgliederzahlenCsv(const Mitgliederzahlen& z)
{
    // Columns are separated by semicolons because the German amounts and percentages contain
    // commas.
    QStringList zeilen { QStringLiteral("Kennzahl;Wert;Anteil") };
    // Counts are written without thousands separators, unlike in the window texts, and their share
    // refers to gesamt.
    const auto anzahl = [&](const QString& name, qint64 wert) {
        zeilen.append(QStringLiteral("%1;%2;%3").arg(name).arg(wert).arg(anteilVon(wert, z.gesamt).deutsch()));
    };
    // Amounts take their share from the sum of the four intervals, so this block has its own 100
    // percent.
    const auto summe = [&](const QString& name, Geld wert) {
        zeilen.append(QStringLiteral("%1;%2;%3").arg(name, wert.deutsch(), anteilVon(wert, z.intervallsumme()).deutsch()));
    };
    // The total is written directly because its share is either 100,00 or, for an empty selection,
    // 0,00.
    zeilen.append(QStringLiteral("Gesamtanzahl;%1;%2").arg(z.gesamt).arg(z.gesamt ? QStringLiteral("100,00") : QStringLiteral("0,00")));
    anzahl(QStringLiteral("Gültig"), z.gueltig);
    anzahl(QStringLiteral("Storniert"), z.storniert);
    anzahl(QStringLiteral("Gekündigt"), z.gekuendigt);
    summe(QStringLiteral("Jährlich"), z.jaehrlich);
    summe(QStringLiteral("Vierteljährlich"), z.vierteljaehrlich);
    summe(QStringLiteral("Halbjährlich"), z.halbjaehrlich);
    summe(QStringLiteral("Monatlich"), z.monatlich);
    zeilen.append(QStringLiteral("Intervall;%1;%2")
                      .arg(z.intervallsumme().deutsch(), z.intervallsumme().zehntausendstel() ? QStringLiteral("100,00")
                                                                                                : QStringLiteral("0,00")));
    // Rows end in CR LF, including the last one.
    return zeilen.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

// Counts the stock before the first month, fetches arrivals and departures grouped by month, and
// then carries the stock forward. Three queries are enough, however long the period is. An invalid
// or reversed period returns an empty list with a cleared error.
QList<Mitgliedermonat> mitgliederentwicklung(qint64 FirmenID, const QDate& von, const QDate& bis, DbFehler* fehler)
{
    QList<Mitgliedermonat> monate;
    if (fehler)
        *fehler = {};
    if (!von.isValid() || !bis.isValid() || bis < von)
        return monate;
    // The period is widened to whole months: 15 March to 10 May becomes 1 March to 31 May. A
    // partial month would give a stock that is not the month-end figure.
    const QDate erster(von.year(), von.month(), 1);
    const QDate letzter = QDate(bis.year(), bis.month(), 1).addMonths(1).addDays(-1);
    QSqlDatabase db = hauptverbindung();

    // Bestand vor dem ersten Monat, dann je Monat Zugänge und Abgänge; der Bestand am Monatsende
    // ergibt sich fortlaufend daraus.
    QSqlQuery anfang(db);
    anfang.setForwardOnly(true);
    // Someone leaving exactly on the first day still belongs to the opening stock, because the
    // departure query counts that day again as a leaving. A strict comparison here would subtract
    // the person without having counted them.
    anfang.prepare(QStringLiteral("SELECT COUNT(*) FROM Mitgliederstamm WHERE FirmenID = ? AND MitgliedSeit < ? "
                                  "AND (Austrittsdatum IS NULL OR Austrittsdatum >= ?)"));
    DbFehler f = abfrageAusfuehren(anfang, { FirmenID, erster, erster });
    if (f.istFehler() || !anfang.next()) {
        if (fehler)
            *fehler = f;
        return monate;
    }
    qint64 bestand = anfang.value(0).toLongLong();

    QHash<QString, qint64> zugaenge, abgaenge;
    // Serves both date columns; the grouping key is the month text and the filter uses the plain
    // column.
    const auto zaehlen = [&](const QString& spalte, QHash<QString, qint64>& ziel) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        // Members without MitgliedSeit are left out, since the opening stock and the arrivals do
        // not contain them either. Counting their departure would push the stock too low.
        q.prepare(QStringLiteral("SELECT %1, COUNT(*) FROM Mitgliederstamm WHERE FirmenID = ? AND MitgliedSeit IS NOT NULL "
                                 "AND %2 >= ? AND %2 <= ? GROUP BY %1")
                      .arg(statistikIsoMonat(spalte), spalte));
        DbFehler g = abfrageAusfuehren(q, { FirmenID, erster, letzter });
        while (!g.istFehler() && q.next())
            ziel.insert(q.value(0).toString(), q.value(1).toLongLong());
        return g;
    };
    // Departures are read only after the arrivals succeeded, so f holds the first error that
    // occurred.
    if (f = zaehlen(QStringLiteral("MitgliedSeit"), zugaenge); !f.istFehler())
        f = zaehlen(QStringLiteral("Austrittsdatum"), abgaenge);
    if (fehler)
        *fehler = f;
    if (f.istFehler())
        return monate;
    // Walks through every calendar month, including those without a row in either hash.
    for (QDate monat = erster; monat <= letzter; monat = monat.addMonths(1)) {
        const QString schluessel = monat.toString(QStringLiteral("yyyy-MM"));
        Mitgliedermonat m;
        m.Jahr = monat.year();
        m.Monat = monat.month();
        // value() yields 0 for a month that is not in the hash.
        m.zugaenge = zugaenge.value(schluessel);
        m.abgaenge = abgaenge.value(schluessel);
        // The stock runs on from month to month, so the order of the loop matters: 100 with 5
        // arrivals and 2 departures gives 103, which is the start for the next month.
        bestand += m.zugaenge - m.abgaenge;
        m.bestand = bestand;
        monate.append(m);
    }
    return monate;
}

// Lets the database sort members into numbered groups and count them by gender. The list has its
// eight groups in fixed order even when they are empty or the query fails.
QList<Altersgruppe> altersstruktur(qint64 FirmenID, const QDate& stichtag, DbFehler* fehler)
{
    struct Grenze {
        int abAlter;
        const char* name;
    };
    // Lower age limits in ascending order; the position is the group number used in the SQL. The
    // loop below relies on this order, and each name must match the limit that follows it.
    static constexpr Grenze grenzen[] = { { 0, "0–6" }, { 7, "7–14" }, { 15, "15–18" }, { 19, "19–26" },
        { 27, "27–40" }, { 41, "41–60" }, { 61, "ab 61" } };
    QList<Altersgruppe> gruppen;
    for (const Grenze& g : grenzen)
        gruppen.append({ QString::fromUtf8(g.name) });
    gruppen.append({ QStringLiteral("unbekannt") });

    // Wer am Stichtag mindestens N Jahre alt ist, ist spätestens am Stichtag vor N Jahren geboren
    // (am 29. Februar Geborene werden in Nicht-Schaltjahren am 28. Februar ein Jahr älter).
    QString fall = QStringLiteral("CASE WHEN Geburtsdatum IS NULL OR Geburtsdatum > ? THEN %1").arg(gruppen.size() - 1);
    // The first placeholder is the one in the "unbekannt" branch, which also takes birth dates
    // after the reference day.
    QVariantList werte { stichtag };
    // CASE takes the first matching branch, so the oldest group has to be tested first; ascending
    // order would put everyone into group 0. For the reference day 2024-06-30, a birth date of
    // 1990-07-01 fails the limits 1963-06-30 and 1983-06-30 and meets 1997-06-30, which is group
    // 4, "27–40".
    for (int i = int(std::size(grenzen)) - 1; i >= 0; --i) {
        fall += QStringLiteral(" WHEN Geburtsdatum <= ? THEN %1").arg(i);
        werte.append(stichtag.addYears(-grenzen[i].abAlter));
    }
    fall += QStringLiteral(" END");
    QSqlQuery q(hauptverbindung());
    q.setForwardOnly(true);
    // Grouping by column position avoids repeating the CASE expression, which would need its dates
    // bound a second time.
    q.prepare(QStringLiteral("SELECT %1 AS Gruppe, LOWER(COALESCE(Geschlecht, '')), COUNT(*) FROM Mitgliederstamm "
                             "WHERE FirmenID = ? AND Verarbeitungsstatus <= 30 AND MitgliedSeit <= ? "
                             "AND (Austrittsdatum IS NULL OR Austrittsdatum > ?) GROUP BY 1, 2")
                  .arg(fall));
    // The CASE stands in the select list ahead of WHERE, so its dates must come first in the value
    // list.
    const DbFehler f = abfrageAusfuehren(q, werte + QVariantList { FirmenID, stichtag, stichtag });
    if (fehler)
        *fehler = f;
    while (!f.istFehler() && q.next()) {
        const int gruppe = q.value(0).toInt();
        if (gruppe < 0 || gruppe >= gruppen.size())
            continue;
        // Several gender values can end in ohneAngabe, for example an empty one and an unknown
        // letter, so counts are added and not assigned.
        Altersgruppe& g = gruppen[gruppe];
        const QString geschlecht = q.value(1).toString();
        const qint64 anzahl = q.value(2).toLongLong();
        if (geschlecht == QLatin1String("m"))
            g.maennlich += anzahl;
        else if (geschlecht == QLatin1String("w"))
            g.weiblich += anzahl;
        else if (geschlecht == QLatin1String("d"))
            g.divers += anzahl;
        else
            g.ohneAngabe += anzahl;
    }
    return gruppen;
}

namespace {

/// @p zahlungen: eine Zeile je Einzug (Betrag und Ausführung der Position) statt je Mitglied.
QList<Statistikmitglied> statistikmitgliederLesen(const QString& bedingung, const Statistikauswahl& auswahl,
    QVariantList werte, DbFehler* fehler, bool zahlungen = false)
{
    // Shared reader of the four lists. The bound values run in the order FirmenID, values of the
    // condition, values of the filter. Conditions may use the alias p only when zahlungen is set,
    // because SepaPositionen is not joined otherwise.
    QList<Statistikmitglied> zeilen;
    // A member without an interval is listed with one monthly contribution through
    // COALESCE(e.Intervall, 1). The column numbers read below depend on this select list, so new
    // columns are best added at its end.
    const QString sql = QStringLiteral(
        "SELECT m.MitgliederID, a.Anrede, m.Name, m.Vorname, m.plz, m.Ort, e.Einzugsbezeichnung, m.DatumAnlage, "
        "m.Austrittsdatum, %1, m.Verarbeitungsstatus, m.AusweisErstelltAm, m.AusweisGueltigBis, m.MitgliedSeit, "
        "m.NaechsteFaelligkeit, %2, %3 "
        "FROM %4 LEFT JOIN Anreden a ON a.AnredeID = m.AnredeID "
        "LEFT JOIN Einzugsermaechtigung e ON e.EinzugsID = m.EinzugsID WHERE m.FirmenID = ? AND %5")
                            .arg(zahlungen ? statistikZehntausendstel(QStringLiteral("p.Betrag"))
                                           : statistikZehntausendstel(QStringLiteral("m.Mitgliedsbetrag"))
                                    + QStringLiteral(" * COALESCE(e.Intervall, 1)"),
                                statistikZehntausendstel(QStringLiteral("m.Mitgliedsbetrag")),
                                zahlungen ? QStringLiteral("p.AusfuehrungDatum") : QStringLiteral("NULL"),
                                zahlungen ? QStringLiteral("SepaPositionen p JOIN Mitgliederstamm m ON m.FirmenID = p.FirmenID "
                                                           "AND m.MitgliederID = p.MitgliederID")
                                          : QStringLiteral("Mitgliederstamm m"),
                                bedingung)
        + statistikFilter(auswahl, werte)
        + (zahlungen ? QStringLiteral(" ORDER BY p.AusfuehrungDatum, m.MitgliederID") : QStringLiteral(" ORDER BY m.MitgliederID"));
    QSqlQuery q(hauptverbindung());
    q.setForwardOnly(true);
    q.prepare(sql);
    // werte already contains the filter values here, because building sql above appended them; the
    // query text must be complete before this line.
    const DbFehler f = abfrageAusfuehren(q, QVariantList { auswahl.FirmenID } + werte);
    if (fehler)
        *fehler = f;
    while (!f.istFehler() && q.next()) {
        Statistikmitglied m;
        m.MitgliederID = q.value(0).toLongLong();
        m.Anrede = q.value(1).toString();
        m.Name = q.value(2).toString();
        m.Vorname = q.value(3).toString();
        m.plz = q.value(4).toString();
        m.Ort = q.value(5).toString();
        m.Einzugsbezeichnung = q.value(6).toString();
        m.AuftragsDatum = q.value(7).toDate();
        m.Austrittsdatum = q.value(8).toDate();
        m.Beitrag = Geld::ausZehntausendstel(q.value(9).toLongLong());
        m.Verarbeitungsstatus = q.value(10).toInt();
        m.AusweisErstelltAm = q.value(11).toDate();
        m.AusweisGueltigBis = q.value(12).toString();
        m.MitgliedSeit = q.value(13).toDate();
        m.NaechsteFaelligkeit = q.value(14).toDate();
        m.Mitgliedsbetrag = Geld::ausZehntausendstel(q.value(15).toLongLong());
        // Column 16 is the literal NULL outside the payment list, which leaves an invalid date.
        // Otherwise the first ten characters are the ISO date, with any time part cut off.
        m.AusfuehrungDatum = QDate::fromString(q.value(16).toString().left(10), Qt::ISODate);
        zeilen.append(m);
    }
    return zeilen;
}

} // namespace

// A row with neither Austrittsdatum nor MitgliedSeit matches no period, since both comparisons are
// then NULL.
QList<Statistikmitglied> stornomitglieder(const Statistikauswahl& auswahl, bool gekuendigt, DbFehler* fehler)
{
    // Die Filter der Auswahl hängen ihre Werte hinter die der Bedingung an. Eine Stornierung trägt
    // oft kein Austrittsdatum: sie zählt dann zum Eintritt, statt nie in der Liste zu erscheinen
    // (und so nie gelöscht werden zu können).
    return statistikmitgliederLesen(
        QStringLiteral("m.Verarbeitungsstatus = ? AND COALESCE(m.Austrittsdatum, m.MitgliedSeit) >= ? "
                       "AND COALESCE(m.Austrittsdatum, m.MitgliedSeit) <= ?"),
        auswahl,
        { gekuendigt ? 200 : 150, statistikVon(auswahl.von), statistikBis(auswahl.bis) }, fehler);
}

QList<Statistikmitglied> ausweismitglieder(const Statistikauswahl& auswahl, DbFehler* fehler)
{
    // Der Erstellungsmonat zählt: vom Ersten des Monats von "Von" bis zum Letzten des Monats von "Bis".
    const QDate von = statistikVon(auswahl.von);
    // The month end is reached by going to the first of the next month and back one day, which
    // handles the different month lengths: 10 February 2024 becomes 29 February.
    const QDate bis = statistikBis(auswahl.bis);
    return statistikmitgliederLesen(
        QStringLiteral("m.Verarbeitungsstatus BETWEEN 10 AND 200 AND m.AusweisErstelltAm >= ? AND m.AusweisErstelltAm <= ?"),
        auswahl, { QDate(von.year(), von.month(), 1), QDate(bis.year(), bis.month(), 1).addMonths(1).addDays(-1) }, fehler);
}

QList<Statistikmitglied> uebersichtsmitglieder(const Statistikauswahl& auswahl, DbFehler* fehler)
{
    // Status and date conditions match those of mitgliederzahlen for the overview, so the list
    // shows the members behind its counts. A change to one needs the same change in the other.
    return statistikmitgliederLesen(
        QStringLiteral("m.Verarbeitungsstatus BETWEEN 10 AND 200 AND m.MitgliedSeit >= ? AND m.MitgliedSeit <= ?"), auswahl,
        { statistikVon(auswahl.von), statistikBis(auswahl.bis) }, fehler);
}

QList<Statistikmitglied> zahlungsmitglieder(const Statistikauswahl& auswahl, DbFehler* fehler)
{
    // The final argument true brings in the alias p that this condition needs. A member with two
    // collections in the period appears twice.
    return statistikmitgliederLesen(QStringLiteral("m.Verarbeitungsstatus BETWEEN 10 AND 200 AND p.AusfuehrungDatum >= ? "
                                                   "AND p.AusfuehrungDatum <= ?"),
        auswahl, { statistikVon(auswahl.von), statistikBis(auswahl.bis) }, fehler, true);
}

QString dauerInJahren(const QDate& seit, const QDate& faellig)
{
    if (!seit.isValid() || !faellig.isValid())
        return {};
    // Tage / 365 auf zwei Stellen, ganzzahlig gerundet (kein Gleitkomma in der Anzeige).
    const qint64 tage = seit.daysTo(faellig);
    // Hundredths of a year are days * 100 / 365; both sides are doubled so that 365 is half the
    // divisor. For 548 days this is (109600 + 365) / 730 = 150, shown as "1,50". Negative spans
    // round the same way, -100 days giving "-0,27".
    const qint64 hundertstel = (tage * 200 + (tage >= 0 ? 365 : -365)) / 730;
    const qint64 betrag = hundertstel < 0 ? -hundertstel : hundertstel;
    return QStringLiteral("%1%2,%3").arg(hundertstel < 0 ? QStringLiteral("-") : QString()).arg(betrag / 100).arg(betrag % 100, 2, 10, QLatin1Char('0'));
}
