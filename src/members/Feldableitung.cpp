/*
 * Keeps derived member fields in step with their sources without overwriting what the user typed.
 * Showing or prefilling a member records the sources and, for each target, the values that count
 * as the window's own. Each later update compares against that record, rewrites the targets still
 * eligible and then stores the new sources.
 */
#include "Feldableitung.h"

#include "Mandatsreferenz.h"
#include "Datumseingabe.h"
#include "Mitgliedregeln.h"

namespace {

/// Das Ziel übernimmt @p neu, wenn es leer ist oder einen eigenen Wert des Fensters trägt.
void folgen(QString& ziel, QStringList& eigene, const QString& neu)
{
    // An empty derivation never clears a target. Blanks count as empty, but own values must match
    // exactly.
    if (neu.isEmpty() || !(ziel.trimmed().isEmpty() || eigene.contains(ziel)))
        return;
    ziel = neu;
    // Only the latest value stays replaceable: after { A, B } gives way to C, a retyped A counts
    // as user input.
    eigene = { neu };
}

} // namespace

void Feldableitung::mitgliedGezeigt(const Quellen& quellen)
{
    m_quellen = quellen;
    m_neu = false;
    m_eigene.SepaZweck = { sepaZweckAusFaelligkeit(quellen.NaechsteFaelligkeit) };
    m_eigene.MandatsID.clear();
    m_eigene.PAnrede = { persoenlicheAnrede(quellen.Anrede, quellen.Name) };
    m_eigene.Kontoinhaber = { kontoinhaberAusNamen(quellen.Name, quellen.Vorname) };
    m_eigene.AusweisErstelltAm = { datumAlsText(quellen.Erstzahlung) };
    m_eigene.GueltigBis = { ausweisGueltigBisAb(quellen.Erstzahlung) };
}

void Feldableitung::neuesMitgliedVorbelegt(const Quellen& quellen, const Ziele& vorbelegt)
{
    // Must come first, because it resets the lists and m_neu.
    mitgliedGezeigt(quellen);
    m_neu = true;
    m_eigene.SepaZweck.append(vorbelegt.SepaZweck);
    m_eigene.MandatsID = { vorbelegt.MandatsID };
    m_eigene.PAnrede.append(vorbelegt.PAnrede);
    m_eigene.Kontoinhaber.append(vorbelegt.Kontoinhaber);
    m_eigene.AusweisErstelltAm.append(vorbelegt.AusweisErstelltAm);
    m_eigene.GueltigBis.append(vorbelegt.GueltigBis);
}

Feldableitung::Ziele Feldableitung::nachfuehren(const Quellen& jetzt, Ziele felder)
{
    // This is a reference, so m_quellen may only be overwritten after the last comparison.
    const Quellen& vorher = m_quellen;
    if (m_neu && jetzt.MitgliederNr.trimmed() != vorher.MitgliederNr.trimmed()) {
        folgen(felder.SepaZweck, m_eigene.SepaZweck, sepaZweckAusNummer(jetzt.MitgliederNr));
        folgen(felder.MandatsID, m_eigene.MandatsID, MandatsreferenzNeuesMandat(jetzt.MitgliederNr));
    }
    if (jetzt.Anrede != vorher.Anrede || jetzt.Name.trimmed() != vorher.Name.trimmed())
        folgen(felder.PAnrede, m_eigene.PAnrede, persoenlicheAnrede(jetzt.Anrede, jetzt.Name));
    if (jetzt.Name.trimmed() != vorher.Name.trimmed() || jetzt.Vorname.trimmed() != vorher.Vorname.trimmed())
        folgen(felder.Kontoinhaber, m_eigene.Kontoinhaber, kontoinhaberAusNamen(jetzt.Name, jetzt.Vorname));
    // Runs after the number step: if both sources changed, a non-empty purpose from the due date
    // replaces the one just derived from the number.
    if (jetzt.NaechsteFaelligkeit != vorher.NaechsteFaelligkeit)
        folgen(felder.SepaZweck, m_eigene.SepaZweck, sepaZweckAusFaelligkeit(jetzt.NaechsteFaelligkeit));
    if (jetzt.Erstzahlung != vorher.Erstzahlung) {
        folgen(felder.AusweisErstelltAm, m_eigene.AusweisErstelltAm, datumAlsText(jetzt.Erstzahlung));
        folgen(felder.GueltigBis, m_eigene.GueltigBis, ausweisGueltigBisAb(jetzt.Erstzahlung));
    }
    m_quellen = jetzt;
    return felder;
}
