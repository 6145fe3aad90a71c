/*
 * Derives values from a statement row that import and matching rely on: the amount originally
 * debited, the key that recognises a row again, and the checked or normalised form of account
 * numbers.
 */
#include "Kontoauszugszeile.h"

#include "Tagestext.h"
#include "Zeilenschluessel.h"

#include <algorithm>

// An original amount of zero counts as missing. Otherwise the fees are taken off the booked
// amount, both without sign: Betrag -23.50 and Auslagenersatz 3.50 give 20.00.
std::optional<Geld> Kontoauszugszeile::eingezogenerBetrag() const
{
    if (Ursprungsbetrag && *Ursprungsbetrag != Geld())
        return *Ursprungsbetrag < Geld() ? -*Ursprungsbetrag : *Ursprungsbetrag;
    if (!Betrag)
        return std::nullopt;
    Geld betrag = *Betrag < Geld() ? -*Betrag : *Betrag;
    if (Auslagenersatz)
        betrag -= *Auslagenersatz < Geld() ? -*Auslagenersatz : *Auslagenersatz;
    return betrag;
}

namespace {

Zeilenschluesselfelder schluesselfelder(const Kontoauszugszeile& z)
{
    const auto betrag = [](const std::optional<Geld>& g) { return g ? g->technisch() : QString(); };
    // Stored keys depend on these fields and their order; a change makes rows already imported
    // look new. quelle and archiveintrag stay out, so a booking keeps its key in another file.
    return { z.Auftragskonto, isoTag(z.Buchungstag), isoTag(z.Valutadatum), z.Buchungstext,
        z.Verwendungszweck, z.GlaeubigerID, z.Mandatsreferenz, z.EndToEndId, z.Sammlerreferenz, betrag(z.Ursprungsbetrag),
        betrag(z.Auslagenersatz), z.Name, z.IBAN, z.BIC, betrag(z.Betrag), z.Waehrung, z.Info, z.Buchungscode,
        z.Rueckgabegrund };
}

} // namespace

QList<QString> zeilenschluesselBilden(const QList<Kontoauszugszeile>& zeilen)
{
    QList<QString> schluessel;
    schluessel.reserve(zeilen.size());
    // One object for the whole list, since it counts repeats across calls.
    Zeilenschluesselbildung bildung;
    for (const Kontoauszugszeile& z : zeilen)
        schluessel.append(bildung.naechste(schluesselfelder(z), z.auszug));
    return schluessel;
}

QString ibanNormalisiert(const QString& iban)
{
    // Fast jede IBAN einer Bankdatei steht schon so da: dann bleibt es derselbe Text, ohne Kopie.
    if (std::none_of(iban.cbegin(), iban.cend(), [](QChar c) { return c.isSpace() || c.toUpper() != c; }))
        return iban;
    QString ergebnis;
    ergebnis.reserve(iban.size());
    for (const QChar c : iban)
        if (!c.isSpace())
            ergebnis.append(c.toUpper());
    return ergebnis;
}

bool istKontonummer(const QString& konto)
{
    // Compares with '0' to '9' because QChar::isDigit would also accept digits of other scripts.
    return !konto.isEmpty() && konto.size() <= 10
        && std::all_of(konto.cbegin(), konto.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}
