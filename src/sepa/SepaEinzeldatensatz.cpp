/*
 * Reads the positions of a run and writes back what is recorded about a returned debit.
 * RueckbuchungPruefen judges a position purely from its values, RueckbuchungText turns that
 * verdict into words, and SepaPositionSpeichern runs the same check again before it touches the
 * database, so a caller cannot skip it. The caller keeps the position as read and passes it along
 * with the edited one, because the save compares the two and takes the row's key from the first.
 */
#include "SepaEinzeldatensatz.h"

#include "Datenbank.h"

#include <QSqlQuery>

namespace {

QString einzelText(const QSqlQuery& q, const char* spalte) { return q.value(QLatin1String(spalte)).toString(); }

/// Die Angaben, die das Speichern schreibt; alles andere der Position bleibt unberührt.
bool rueckbuchungGleich(const SepaPosition& a, const SepaPosition& b)
{
    // Stufe is compared as plain text, so "0" and an empty Stufe count as a change although both
    // are stored as "0".
    return a.RueckbuchungJN == b.RueckbuchungJN && a.RueckbuchungsBetrag == b.RueckbuchungsBetrag
        && a.ZusatzBetrag == b.ZusatzBetrag && a.MahnungJN == b.MahnungJN && a.Stufe == b.Stufe;
}

} // namespace

const QStringList& Mahnstufen()
{
    static const QStringList stufen { QStringLiteral("Stufe 1"), QStringLiteral("Stufe 2"), QStringLiteral("Stufe 3") };
    return stufen;
}

QList<SepaPosition> SepaPositionenLesen(qint64 SepaIndex, qint64 MitgliederID, DbFehler* fehler)
{
    QList<SepaPosition> positionen;
    QSqlQuery q(hauptverbindung());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral(
        "SELECT SepaIndex, Pos, MitgliederID, Empfaenger, blz, Konto, bank, BIC, IBAN, Verwendungszweck, "
        "AusfuehrungDatum, Betrag, RueckbuchungJN, RueckbuchungsBetrag, ZusatzBetrag, MahnungJN, Stufe, DatumAnlage, "
        "Anwender, DatumAenderung, AenderungsAnwender FROM SepaPositionen "
        "WHERE SepaIndex = ? AND (? = 0 OR MitgliederID = ?) ORDER BY Pos"));
    // MitgliederID is bound twice, once for the "? = 0" switch and once for the comparison: 0 lets
    // the whole run through, 12 only the rows of member 12. The result is assigned to *fehler on
    // success too, so the pointer must not be null; it alone tells a failed query from a run
    // without positions.
    if (*fehler = abfrageAusfuehren(q, { SepaIndex, MitgliederID, MitgliederID }); fehler->istFehler())
        return positionen;
    while (q.next()) {
        SepaPosition p;
        p.SepaIndex = q.value(QStringLiteral("SepaIndex")).toLongLong();
        p.Pos = q.value(QStringLiteral("Pos")).toLongLong();
        p.MitgliederID = q.value(QStringLiteral("MitgliederID")).toLongLong();
        p.Empfaenger = einzelText(q, "Empfaenger");
        p.blz = einzelText(q, "blz");
        p.Konto = einzelText(q, "Konto");
        p.bank = einzelText(q, "bank");
        p.BIC = einzelText(q, "BIC");
        p.IBAN = einzelText(q, "IBAN");
        p.Verwendungszweck = einzelText(q, "Verwendungszweck");
        p.AusfuehrungDatum = q.value(QStringLiteral("AusfuehrungDatum")).toDate();
        p.Betrag = Geld::ausVariant(q.value(QStringLiteral("Betrag")));
        p.RueckbuchungJN = q.value(QStringLiteral("RueckbuchungJN")).toBool();
        p.RueckbuchungsBetrag = Geld::ausVariant(q.value(QStringLiteral("RueckbuchungsBetrag")));
        p.ZusatzBetrag = Geld::ausVariant(q.value(QStringLiteral("ZusatzBetrag")));
        p.MahnungJN = q.value(QStringLiteral("MahnungJN")).toBool();
        p.Stufe = einzelText(q, "Stufe");
        p.DatumAnlage = q.value(QStringLiteral("DatumAnlage")).toDateTime();
        p.Anwender = einzelText(q, "Anwender");
        p.DatumAenderung = q.value(QStringLiteral("DatumAenderung")).toDateTime();
        p.AenderungsAnwender = einzelText(q, "AenderungsAnwender");
        positionen.append(p);
    }
    return positionen;
}

// The first violation found is returned, so the order matters. HoeherAlsEingezogen comes last
// because it is the only verdict the save may override: once it is returned, every other rule is
// known to hold. A new check placed after it would be bypassed by the confirmation.
Rueckbuchungspruefung RueckbuchungPruefen(const SepaPosition& p)
{
    if (p.RueckbuchungsBetrag < Geld())
        return Rueckbuchungspruefung::NegativerBetrag;
    if (p.ZusatzBetrag < Geld())
        return Rueckbuchungspruefung::NegativeKosten;
    // Die Bank bucht ganze Cent zurück; ein getippter Bruchteil ist ein Tippfehler.
    for (Geld betrag : { p.RueckbuchungsBetrag, p.ZusatzBetrag })
        if (Geld::ausCent(betrag.cent()) != betrag)
            return Rueckbuchungspruefung::BruchteilCent;
    // Without a return, both amounts must be zero and MahnungJN false. A Stufe left over on its
    // own is accepted.
    if (!p.RueckbuchungJN && (p.RueckbuchungsBetrag != Geld() || p.ZusatzBetrag != Geld() || p.MahnungJN))
        return Rueckbuchungspruefung::OhneRueckbuchung;
    // The comparison is exact, so "0", an empty text or "stufe 1" fails as soon as MahnungJN is
    // set.
    if (p.MahnungJN && !Mahnstufen().contains(p.Stufe))
        return Rueckbuchungspruefung::UnbekannteStufe;
    // Equal amounts pass: with 50.00 collected, 50.00 is in order and 50.01 needs confirmation.
    // ZusatzBetrag is not added, so 50.00 plus 3.00 costs still passes.
    if (p.RueckbuchungsBetrag > p.Betrag)
        return Rueckbuchungspruefung::HoeherAlsEingezogen;
    return Rueckbuchungspruefung::InOrdnung;
}

QString RueckbuchungText(Rueckbuchungspruefung pruefung)
{
    switch (pruefung) {
    case Rueckbuchungspruefung::InOrdnung:
        return {};
    case Rueckbuchungspruefung::NegativerBetrag:
        return QStringLiteral("Der Rückbelastungsbetrag darf nicht negativ sein.");
    case Rueckbuchungspruefung::NegativeKosten:
        return QStringLiteral("Die Zusatzkosten dürfen nicht negativ sein.");
    case Rueckbuchungspruefung::BruchteilCent:
        return QStringLiteral("Rückbelastungsbetrag und Zusatzkosten haben höchstens zwei Nachkommastellen.");
    case Rueckbuchungspruefung::HoeherAlsEingezogen:
        // Unlike the other texts this is a question; a yes belongs in hoeherBestaetigt on the next
        // call of SepaPositionSpeichern.
        return QStringLiteral("Der Rückbuchungsbetrag ist höher als der Buchungsbetrag. Trotzdem speichern?");
    case Rueckbuchungspruefung::OhneRueckbuchung:
        return QStringLiteral(
            "Beträge und Mahnung gibt es nur zu einer Rückbelastung: bitte \"Rückbelastung durchgeführt\" ankreuzen.");
    case Rueckbuchungspruefung::UnbekannteStufe:
        return QStringLiteral("Bitte wählen Sie für die Mahnung eine Stufe.");
    }
    // Reached only by a value outside the enumerators; it gives the same empty text as InOrdnung.
    return {};
}

Positionsspeicherung SepaPositionSpeichern(
    const SepaPosition& alt, const SepaPosition& neu, bool hoeherBestaetigt, const QString& anwender)
{
    Positionsspeicherung s;
    s.pruefung = RueckbuchungPruefen(neu);
    // The confirmation lifts this one verdict only; any other returns here with its reason and
    // nothing written.
    if (s.pruefung != Rueckbuchungspruefung::InOrdnung
        && !(s.pruefung == Rueckbuchungspruefung::HoeherAlsEingezogen && hoeherBestaetigt))
        return s;
    // A confirmed excess is reported as InOrdnung from here on, so callers need not treat it as a
    // refusal.
    s.pruefung = Rueckbuchungspruefung::InOrdnung;
    // Leaves gespeichert false with no error set, which is how callers recognise "nothing to do".
    if (rueckbuchungGleich(alt, neu))
        return s;
    QSqlQuery q(hauptverbindung());
    q.prepare(QStringLiteral(
        "UPDATE SepaPositionen SET RueckbuchungJN = ?, RueckbuchungsBetrag = ?, ZusatzBetrag = ?, MahnungJN = ?, "
        "Stufe = ?, DatumAenderung = ?, AenderungsAnwender = ? WHERE SepaIndex = ? AND Pos = ?"));
    // The values follow the order of the placeholders. The key comes from alt, so a changed
    // SepaIndex or Pos in neu cannot redirect the update to another row.
    s.fehler = abfrageAusfuehren(q,
        { neu.RueckbuchungJN, neu.RueckbuchungsBetrag.datenbankwert(), neu.ZusatzBetrag.datenbankwert(), neu.MahnungJN,
            neu.Stufe.isEmpty() ? QStringLiteral("0") : neu.Stufe, QDateTime::currentDateTime(), anwender,
            alt.SepaIndex, alt.Pos });
    // An UPDATE that matches no row is no SQL error, so a position deleted in the meantime shows
    // only in the row count and is turned into an error here.
    if (!s.fehler.istFehler() && q.numRowsAffected() != 1)
        s.fehler = { Jet::KeinAktuellerDatensatz,
            QStringLiteral("Die Position %1 des Laufs %2 gibt es nicht mehr.").arg(alt.Pos).arg(alt.SepaIndex) };
    s.gespeichert = !s.fehler.istFehler();
    return s;
}
