/*
 * Runs the stored query for a selection, turns each result row into a FaelligerBeitrag and puts
 * the list into member and row order after reading. The column positions are looked up once from
 * the executed query and handed to zeileLesen for each row. An error while executing or reading
 * leaves an empty list instead of a partial one. Independently of that, Einzugsbetraege works out
 * the cent amount per row; it remembers which members have already been charged the fee, so its
 * results depend on the order of the calls.
 */
#include "FaelligeBeitraege.h"

#include "Datenbank.h"
#include "GespeicherteAbfrage.h"

#include <algorithm>
#include <tuple>
#include <vector>

#include <QHashFunctions>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

/// Die Verarbeitungsstatus, deren Mitglieder eingezogen werden (aktiv bis gemahnt).
constexpr int StatusVon = 10;
constexpr int StatusBis = 30;

/// Spaltennummern einmal je Abfrage nachgeschlagen: die Liste hat bis zu Hunderttausende Zeilen.
struct Spalten {
    // An index is -1 when the result has no column of that name; QSqlQuery then delivers an
    // invalid QVariant, so a text field stays empty and a number 0. A new column needs a member
    // here, its lookup in the constructor and its assignment in zeileLesen.
    int MitgliederID, Pos, NaechsteFaelligkeit, MitgliedSeit, DatumAnlage, Anrede, Name, Vorname, plz, Ort, Strasse,
        Land, Austrittsdatum, Verarbeitungsstatus, PersonalID, TeamPersonalID, Kontoinhaber, Konto, blz, Bankname, IBAN,
        BIC, ErloeskontoID, ErstAbbuchungJN, Beitrag, Bearbeitungsbetrag, SepaZweck, Verwendungszweck, SepaType,
        Intervall, MandatsID, AusgestelltAm, ProvisionAktuell, ProvisionVorjahr, TeamProvAktuell, TeamProvVorjahr;

    explicit Spalten(const QSqlRecord& r)
        : MitgliederID(r.indexOf(QStringLiteral("MitgliederID")))
        , Pos(r.indexOf(QStringLiteral("Pos")))
        , NaechsteFaelligkeit(r.indexOf(QStringLiteral("NaechsteFaelligkeit")))
        , MitgliedSeit(r.indexOf(QStringLiteral("MitgliedSeit")))
        , DatumAnlage(r.indexOf(QStringLiteral("DatumAnlage")))
        , Anrede(r.indexOf(QStringLiteral("Anrede")))
        , Name(r.indexOf(QStringLiteral("Name")))
        , Vorname(r.indexOf(QStringLiteral("Vorname")))
        , plz(r.indexOf(QStringLiteral("plz")))
        , Ort(r.indexOf(QStringLiteral("Ort")))
        , Strasse(r.indexOf(QStringLiteral("Strasse")))
        , Land(r.indexOf(QStringLiteral("Land")))
        , Austrittsdatum(r.indexOf(QStringLiteral("Austrittsdatum")))
        , Verarbeitungsstatus(r.indexOf(QStringLiteral("Verarbeitungsstatus")))
        , PersonalID(r.indexOf(QStringLiteral("PersonalID")))
        , TeamPersonalID(r.indexOf(QStringLiteral("TeamPersonalID")))
        , Kontoinhaber(r.indexOf(QStringLiteral("Kontoinhaber")))
        , Konto(r.indexOf(QStringLiteral("Konto")))
        , blz(r.indexOf(QStringLiteral("blz")))
        , Bankname(r.indexOf(QStringLiteral("Bankname")))
        , IBAN(r.indexOf(QStringLiteral("IBAN")))
        , BIC(r.indexOf(QStringLiteral("BIC")))
        , ErloeskontoID(r.indexOf(QStringLiteral("ErloeskontoID")))
        , ErstAbbuchungJN(r.indexOf(QStringLiteral("ErstAbbuchungJN")))
        , Beitrag(r.indexOf(QStringLiteral("Beitrag")))
        , Bearbeitungsbetrag(r.indexOf(QStringLiteral("Bearbeitungsbetrag")))
        , SepaZweck(r.indexOf(QStringLiteral("SepaZweck")))
        , Verwendungszweck(r.indexOf(QStringLiteral("Verwendungszweck")))
        , SepaType(r.indexOf(QStringLiteral("SepaType")))
        , Intervall(r.indexOf(QStringLiteral("Intervall")))
        , MandatsID(r.indexOf(QStringLiteral("MandatsID")))
        , AusgestelltAm(r.indexOf(QStringLiteral("AusgestelltAm")))
        , ProvisionAktuell(r.indexOf(QStringLiteral("ProvisionAktuell")))
        , ProvisionVorjahr(r.indexOf(QStringLiteral("ProvisionVorjahr")))
        , TeamProvAktuell(r.indexOf(QStringLiteral("TeamProvAktuell")))
        , TeamProvVorjahr(r.indexOf(QStringLiteral("TeamProvVorjahr")))
    {
    }
};

FaelligerBeitrag zeileLesen(const QSqlQuery& q, const Spalten& s)
{
    FaelligerBeitrag b;
    b.schluessel = { q.value(s.MitgliederID).toLongLong(), q.value(s.Pos).toInt(),
        q.value(s.NaechsteFaelligkeit).toDate() };
    // The test for NULL is made on the raw value, because only a missing date may fall back to the
    // day part of DatumAnlage.
    const QVariant seit = q.value(s.MitgliedSeit);
    b.AuftragsDatum = seit.isNull() ? q.value(s.DatumAnlage).toDateTime().date() : seit.toDate();
    b.Anrede = q.value(s.Anrede).toString();
    b.Name = q.value(s.Name).toString();
    b.Vorname = q.value(s.Vorname).toString();
    b.plz = q.value(s.plz).toString();
    b.Ort = q.value(s.Ort).toString();
    b.Strasse = q.value(s.Strasse).toString();
    b.Land = q.value(s.Land).toString();
    b.Austrittsdatum = q.value(s.Austrittsdatum).toDate();
    b.Verarbeitungsstatus = q.value(s.Verarbeitungsstatus).toInt();
    b.PersonalID = q.value(s.PersonalID).toLongLong();
    b.TeamPersonalID = q.value(s.TeamPersonalID).toLongLong();
    b.Kontoinhaber = q.value(s.Kontoinhaber).toString();
    b.Konto = q.value(s.Konto).toString();
    b.blz = q.value(s.blz).toString();
    b.Bankname = q.value(s.Bankname).toString();
    b.IBAN = q.value(s.IBAN).toString();
    b.BIC = q.value(s.BIC).toString();
    b.ErloeskontoID = q.value(s.ErloeskontoID).toLongLong();
    b.ErstAbbuchungJN = q.value(s.ErstAbbuchungJN).toBool();
    b.Beitrag = Geld::ausVariant(q.value(s.Beitrag));
    b.Bearbeitungsbetrag = Geld::ausVariant(q.value(s.Bearbeitungsbetrag));
    b.SepaZweck = q.value(s.SepaZweck).toString();
    b.Verwendungszweck = q.value(s.Verwendungszweck).toString();
    b.SepaType = q.value(s.SepaType).toString();
    b.Intervall = q.value(s.Intervall).toInt();
    b.MandatsID = q.value(s.MandatsID).toString();
    b.AusgestelltAm = q.value(s.AusgestelltAm).toDate();
    b.ProvisionAktuell = Geld::ausVariant(q.value(s.ProvisionAktuell));
    b.ProvisionVorjahr = Geld::ausVariant(q.value(s.ProvisionVorjahr));
    b.TeamProvAktuell = Geld::ausVariant(q.value(s.TeamProvAktuell));
    b.TeamProvVorjahr = Geld::ausVariant(q.value(s.TeamProvVorjahr));
    return b;
}

} // namespace

size_t qHash(const Beitragsschluessel& schluessel, size_t seed)
{
    // Has to use the same fields as operator==: equal keys must get equal hashes, or a lookup in a
    // QSet or QHash misses them. Invalid dates share one Julian day value, so they hash alike too.
    return qHashMulti(seed, schluessel.MitgliederID, schluessel.Pos, schluessel.Faelligkeit.toJulianDay());
}

Geld Einzugsbetraege::betrag(const FaelligerBeitrag& b)
{
    // Two rows of member 7, each with a Beitrag of 10.00, a Bearbeitungsbetrag of 5.00 and no
    // earlier collection, give 15.00 and then 10.00. Asking again for the first row would also
    // give 10.00, so each pass over a list needs its own object.
    Geld betrag = b.Beitrag;
    if (!b.ErstAbbuchungJN && !m_mitGebuehr.contains(b.schluessel.MitgliederID)) {
        m_mitGebuehr.insert(b.schluessel.MitgliederID);
        betrag += b.Bearbeitungsbetrag;
    }
    // Beiträge dürfen Bruchteile von Cent haben (ein Zwölftel des Jahresbeitrags); die Bank
    // zieht ganze Cent ein, und Positionen und Summen des Laufs halten fest, was sie einzieht.
    return Geld::ausCent(betrag.cent());
}

QList<FaelligerBeitrag> FaelligeBeitraegeLesen(const Beitragsauswahl& auswahl, DbFehler* fehler)
{
    GespeicherteAbfrage a(hauptverbindung(), QStringLiteral("qryprmMitgliederStatistik_AP"));
    // An empty SepaType is passed on as "*", the same value that Beitragsauswahl uses by default
    // for all types.
    a.binden(QStringLiteral("prmFirmenID"), auswahl.FirmenID)
        .binden(QStringLiteral("prmStatusVon"), StatusVon)
        .binden(QStringLiteral("prmStatusBis"), StatusBis)
        .binden(QStringLiteral("prmDatumVon"), auswahl.DatumVon)
        .binden(QStringLiteral("prmDatumBis"), auswahl.DatumBis)
        .binden(QStringLiteral("prmIntervall"), auswahl.EinzugsID)
        .binden(QStringLiteral("prmSepaType"), auswahl.SepaType.isEmpty() ? QStringLiteral("*") : auswahl.SepaType)
        .binden(QStringLiteral("prmAbbuchungJN"), auswahl.AbbuchungJN);
    // Nur vorwärts: sonst hielte der Treiber jede gelesene Zeile ein zweites Mal als Werte fest.
    a.query().setForwardOnly(true);
    QList<FaelligerBeitrag> zeilen;
    const bool ok = a.ausfuehren();
    if (fehler)
        *fehler = a.fehler();
    if (!ok)
        return zeilen;
    QSqlQuery& q = a.query();
    // The record describes the result columns, so it is taken after the query has been executed.
    const Spalten spalten(q.record());
    while (q.next())
        zeilen.append(zeileLesen(q, spalten));
    // next() returns false at the end of the rows as well as on a read error; only lastError tells
    // the two apart.
    if (q.lastError().isValid()) {
        if (fehler)
            *fehler = abfrageFehler(q);
        // Rows read before the error are dropped, so that a caller cannot take a partial list for
        // the whole selection.
        zeilen.clear();
    }
    // Die feste Reihenfolge, nach Mitglied und Zeile (die Abfrage ordnet nicht selbst). Sortiert
    // werden nur die Schlüssel; danach wandert jede Zeile an ihrem Platz in der Liste dorthin, wo
    // sie hingehört, ohne eine zweite Liste von 100.000 Zeilen.
    std::vector<std::tuple<qint64, int, qsizetype>> ordnung;
    // Each entry holds member, row and present place. The place comes last, so it decides only
    // between equal keys, which thereby keep the order in which they were read.
    ordnung.reserve(size_t(zeilen.size()));
    for (qsizetype i = 0; i < zeilen.size(); ++i)
        ordnung.emplace_back(zeilen.at(i).schluessel.MitgliederID, zeilen.at(i).schluessel.Pos, i);
    // An empty list and a single row also count as sorted and leave here.
    if (std::is_sorted(ordnung.cbegin(), ordnung.cend()))
        return zeilen;
    std::sort(ordnung.begin(), ordnung.end());
    std::vector<qsizetype> herkunft; // herkunft[ziel]: wo die Zeile für diesen Platz jetzt steht
    herkunft.reserve(ordnung.size());
    // If members 30, 10 and 20 were read in this order, the sorted keys carry the places 1, 2 and
    // 0, and that is what herkunft then holds.
    for (const auto& eintrag : ordnung)
        herkunft.push_back(std::get<2>(eintrag));
    // Follows each cycle of misplaced rows once round. With herkunft 1, 2, 0 the row of member 30
    // is set aside, 10 moves to place 0, 20 to place 1, and 30 comes back at place 2. Each row is
    // moved once, plus one extra move per cycle.
    for (qsizetype ziel = 0; ziel < zeilen.size(); ++ziel) {
        // True for rows that were in the right place from the start and for those that an earlier
        // cycle has already put there.
        if (herkunft[size_t(ziel)] == ziel)
            continue;
        // This place is overwritten first, so its row has to be set aside until the cycle closes.
        FaelligerBeitrag zwischen = std::move(zeilen[ziel]);
        qsizetype platz = ziel;
        for (;;) {
            const qsizetype von = herkunft[size_t(platz)];
            // Marks the place as done, so the outer loop skips it later. The old value must have
            // been read into von before this.
            herkunft[size_t(platz)] = platz;
            // The row wanted here stood at the start of the cycle and is now in zwischen;
            // zeilen[ziel] already holds another one.
            if (von == ziel) {
                zeilen[platz] = std::move(zwischen);
                break;
            }
            // The place von is now free and is the next to be filled.
            zeilen[platz] = std::move(zeilen[von]);
            platz = von;
        }
    }
    return zeilen;
}
