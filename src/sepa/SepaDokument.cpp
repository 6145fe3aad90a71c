/*
 * Builds the XML text of one SEPA file, a direct debit or a credit transfer, from header values
 * and a list of payments. SepaDokumentSchreiben derives version, count and sum, then passes a
 * single SepaXmlAusgabe through the group header, the payment block and one block per payment. The
 * order of the calls is the order of the elements, which the pain schemas prescribe, so moving a
 * line changes the validity of the file. Elements opened along the way are closed by name in
 * reverse order. The ID functions are independent of the writing and supply values for the header
 * and the payments.
 */
#include "SepaDokument.h"

#include <algorithm>

#include "SepaXmlAusgabe.h"
#include "clsSEPA.h"

namespace {

const QString Internetadresse = QStringLiteral("www.ebrix.de");

// Längen, die die Formate für Namen und Verwendungszweck erlauben.
constexpr qsizetype NameLaenge = 70;
constexpr qsizetype ZweckLaenge = 140;

// Gives 2024-03-05 for 5 March 2024, and an empty string for an invalid date.
QString datum(const QDate& d) { return d.toString(Qt::ISODate); }

// Goes through whole cents exactly as SepaKontrollsumme does, so the amounts written add up to the
// control sum.
QString betrag(const Geld& g) { return Geld::ausCent(g.cent()).technisch(); }

QString kommentar(SepaVariante variante, const QString& programmversion)
{
    if (variante == SepaVariante::ManuellerLauf)
        return QStringLiteral("<!-- Mit Ebrix Tavora Manager %1 erstellt. Infos unter: %2 -->")
            .arg(programmversion, Internetadresse);
    return QStringLiteral("<!-- Mit Ebrix Tavora Manager erstellt. Info unter: %1 -->").arg(Internetadresse);
}

// Returns a view into the argument, so the string must outlive the call that writes it. A blank
// IBAN of the other party becomes a readable placeholder that is not a valid IBAN. The own account
// in zahlungsblock does not go through here.
QStringView iban(const QString& wert)
{
    const QStringView iban = QStringView(wert).trimmed();
    return iban.isEmpty() ? QStringView(u"IBAN des Kunden fehlt") : iban;
}

// Counts UTF-16 units and leaves shorter texts whole. The result is a view without a copy: pass a
// field or a named local, not a temporary that is gone before the view is used.
QStringView gekuerzt(const QString& wert, qsizetype laenge) { return QStringView(wert).left(laenge); }

void gruppenkopf(SepaXmlAusgabe& a, const clsSEPA& s, bool mitSumme, const SepaKopfdaten& kopf, const QString& anzahl,
    const QString& summe)
{
    // Opened with an empty value through clsSEPA, but closed below through the output object;
    // PmtInf follows the same pattern.
    s.schreiben(a, clsSEPA::GrpHdr, {});
    s.schreiben(a, clsSEPA::MsgID, kopf.MsgId);
    // The Z is literal text, so the conversion to UTC has to come first: 14:30 at UTC+2 is written
    // as 12:30:00.000Z.
    s.schreiben(a, clsSEPA::CreDtTm, kopf.CreDtTm.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.000Z")));
    s.schreiben(a, clsSEPA::NbOfTxs, anzahl);
    if (mitSumme)
        s.schreiben(a, clsSEPA::CtrlSum, summe);
    s.schreiben(a, clsSEPA::InitgPty, gekuerzt(kopf.InitgPty, NameLaenge));
    a.schliessen("GrpHdr");
}

void zahlungsart(SepaXmlAusgabe& a, const clsSEPA& s, SepaArt art, const SepaKopfdaten& kopf)
{
    a.oeffnen("PmtTpInf");
    s.schreiben(a, clsSEPA::SvcLvl, u"SEPA");
    // Local instrument and sequence type exist only for direct debits; a credit transfer carries
    // just the service level.
    if (art == SepaArt::Lastschrift) {
        s.schreiben(a, clsSEPA::LclInstrm, kopf.LclInstrm);
        s.schreiben(a, clsSEPA::SeqTp, kopf.SeqTp);
    }
    a.schliessen("PmtTpInf");
}

/**
 * Die Anschrift des Zahlers: in den Versionen ab 2019 gegliedert (Straße, Postleitzahl, Ort,
 * Land), wie das Prüfschema der Deutschen Kreditwirtschaft es verlangt, in den älteren als Land
 * und zwei Adresszeilen, die einzige Form, die sie kennen.
 */
void zahleranschrift(SepaXmlAusgabe& a, const PainVersion& version, const SepaAnschrift& anschrift)
{
    a.oeffnen("PstlAdr");
    if (version.iso2019) {
        if (!anschrift.Strasse.isEmpty())
            a.zeile("StrtNm", gekuerzt(anschrift.Strasse, NameLaenge));
        if (!anschrift.PLZ.isEmpty())
            a.zeile("PstCd", gekuerzt(anschrift.PLZ, 16));
        a.zeile("TwnNm", gekuerzt(anschrift.Ort, 35));
        a.zeile("Ctry", anschrift.Land);
    } else {
        // In the older address form the country precedes the address lines; the schema fixes this
        // order.
        a.zeile("Ctry", anschrift.Land);
        if (!anschrift.Strasse.isEmpty())
            a.zeile("AdrLine", gekuerzt(anschrift.Strasse, NameLaenge));
        // Trimming removes the joining space when one part is missing: "8001" and "Zürich" give
        // "8001 Zürich", an empty postcode gives "Zürich", and two empty parts give no line.
        const QString ort = (anschrift.PLZ + u' ' + anschrift.Ort).trimmed();
        if (!ort.isEmpty())
            a.zeile("AdrLine", gekuerzt(ort, NameLaenge));
    }
    a.schliessen("PstlAdr");
}

void lastschriftBlock(SepaXmlAusgabe& a, const clsSEPA& s, const PainVersion& version, const SepaTransaktion& t)
{
    a.oeffnen("DrctDbtTxInf");
    s.schreiben(a, clsSEPA::PmtId, t.EndToEndId);
    s.schreiben(a, clsSEPA::InstdAmt, betrag(t.Betrag));
    a.oeffnen("DrctDbtTx");
    a.oeffnen("MndtRltdInf");
    s.schreiben(a, clsSEPA::MndtId, t.MndtId);
    s.schreiben(a, clsSEPA::DtOfSgntr, datum(t.DtOfSgntr));
    // Fixed to false because no details of a mandate amendment are written.
    s.schreiben(a, clsSEPA::AmdmntInd, u"false");
    a.schliessen("MndtRltdInf");
    a.schliessen("DrctDbtTx");
    // Die Zahlerbank ist in jeder Lastschrift Pflicht; ohne BIC steht dort NOTPROVIDED.
    s.schreiben(a, clsSEPA::DbtrAgt, t.BIC);
    // Only the country decides: a street or town without a country is not written. With an
    // address, Dbtr is opened by hand so that the name and the address can both stand inside it.
    if (t.Anschrift.leer()) {
        s.schreiben(a, clsSEPA::Dbtr, gekuerzt(t.Name, NameLaenge));
    } else {
        a.oeffnen("Dbtr");
        s.schreiben(a, clsSEPA::Nm, gekuerzt(t.Name, NameLaenge));
        zahleranschrift(a, version, t.Anschrift);
        a.schliessen("Dbtr");
    }
    s.schreiben(a, clsSEPA::DbtrAcct, iban(t.IBAN));
    a.oeffnen("RmtInf");
    s.schreiben(a, clsSEPA::Ustrd, gekuerzt(t.Verwendungszweck, ZweckLaenge));
    a.schliessen("RmtInf");
    a.schliessen("DrctDbtTxInf");
}

void ueberweisungBlock(SepaXmlAusgabe& a, const clsSEPA& s, const PainVersion& version, const SepaTransaktion& t)
{
    a.oeffnen("CdtTrfTxInf");
    s.schreiben(a, clsSEPA::PmtId, t.EndToEndId);
    // Here the amount needs an enclosing Amt element, which the direct debit does not have.
    a.oeffnen("Amt");
    s.schreiben(a, clsSEPA::InstdAmt, betrag(t.Betrag));
    a.schliessen("Amt");
    // Ohne BIC entfällt der Block der Empfängerbank, wo das Format es erlaubt (IBAN-only).
    if (!QStringView(t.BIC).trimmed().isEmpty() || !version.empfaengerbankOptional)
        s.schreiben(a, clsSEPA::CdtrAgt, t.BIC);
    s.schreiben(a, clsSEPA::Cdtr, gekuerzt(t.Name, NameLaenge));
    s.schreiben(a, clsSEPA::CdtrAcct, iban(t.IBAN));
    a.oeffnen("RmtInf");
    s.schreiben(a, clsSEPA::Ustrd, gekuerzt(t.Verwendungszweck, ZweckLaenge));
    a.schliessen("RmtInf");
    a.schliessen("CdtTrfTxInf");
}

// Writes the one PmtInf block that holds all payments. The own party changes sides: it is the
// creditor (Cdtr) of a direct debit and the debtor (Dbtr) of a credit transfer, and the payments
// name the opposite side. On an abort it returns with PmtInf still open, so the caller must check
// abgebrochen() before closing anything.
void zahlungsblock(SepaXmlAusgabe& a, const clsSEPA& s, SepaArt art, const PainVersion& version,
    const SepaKopfdaten& kopf, const QList<SepaTransaktion>& transaktionen, const QString& anzahl, const QString& summe)
{
    const bool lastschrift = art == SepaArt::Lastschrift;
    s.schreiben(a, clsSEPA::PmtInf, {});
    s.schreiben(a, clsSEPA::PmtInfID, kopf.PmtInfId);
    s.schreiben(a, clsSEPA::PmtMtd, lastschrift ? u"DD" : u"TRF");
    s.schreiben(a, clsSEPA::BtchBookg, u"true");
    s.schreiben(a, clsSEPA::NbOfTxs, anzahl);
    s.schreiben(a, clsSEPA::CtrlSum, summe);
    zahlungsart(a, s, art, kopf);
    if (lastschrift) {
        s.schreiben(a, clsSEPA::ReqdColltnDt, datum(kopf.Termin));
        s.schreiben(a, clsSEPA::Cdtr, gekuerzt(kopf.Name, NameLaenge));
        s.schreiben(a, clsSEPA::CdtrAcct, QStringView(kopf.IBAN).trimmed());
        s.schreiben(a, clsSEPA::CdtrAgt, kopf.BIC);
        s.schreiben(a, clsSEPA::ChrgBr, u"SLEV");
        s.schreiben(a, clsSEPA::CdtSchmeId, QStringView(kopf.GlaeubigerId).trimmed());
        for (const SepaTransaktion& t : transaktionen) {
            // Checked before each payment, so a long list is not formatted for an output that has
            // already been refused.
            if (a.abgebrochen())
                return;
            lastschriftBlock(a, s, version, t);
        }
    } else {
        s.schreiben(a, clsSEPA::ReqdExctnDt, datum(kopf.Termin));
        s.schreiben(a, clsSEPA::Dbtr, gekuerzt(kopf.Name, NameLaenge));
        s.schreiben(a, clsSEPA::DbtrAcct, QStringView(kopf.IBAN).trimmed());
        s.schreiben(a, clsSEPA::DbtrAgt, kopf.BIC);
        s.schreiben(a, clsSEPA::ChrgBr, u"SLEV");
        for (const SepaTransaktion& t : transaktionen) {
            if (a.abgebrochen())
                return;
            ueberweisungBlock(a, s, version, t);
        }
    }
    a.schliessen("PmtInf");
}

} // namespace

// Padding only fills up and never cuts: 2 becomes 0002, while 12345 stays 12345.
QString SepaEndToEndId(qint64 laufnummer, int nummer)
{
    return QString::number(laufnummer) + u'-' + QString::number(nummer).rightJustified(4, u'0');
}

QString SepaPmtInfId(const QString& sammlerreferenz, qint64 laufnummer, const QString& SeqTp)
{
    // The run number and sequence type are what make the ID unique, so they are kept whole and
    // only the reference gives way.
    QString kennung = QString::number(laufnummer);
    if (!SeqTp.isEmpty())
        kennung += u'-' + SeqTp;
    QString referenz = sammlerreferenz.trimmed();
    if (referenz.isEmpty())
        return kennung;
    // Eine Referenz, die allein in die 35 Zeichen passte, wird gekürzt, damit Lauf und Typ dazu
    // passen; eine längere war nie gültig und bleibt, wie sie ist (die Schemaprüfung lehnt sie ab).
    constexpr qsizetype Hoechstlaenge = 35;
    if (referenz.size() <= Hoechstlaenge)
        referenz.truncate(std::max<qsizetype>(0, Hoechstlaenge - kennung.size() - 1));
    // Run 17 with RCUR gives "17-RCUR", 7 characters. A reference of 35 is cut to 35 - 7 - 1 = 27,
    // and 27 + 1 + 7 is 35 again. If nothing of the reference is left, the hyphen goes too.
    return referenz.isEmpty() ? kennung : referenz + u'-' + kennung;
}

QString SepaMsgId(const QDateTime& zeitpunkt)
{
    return QStringLiteral("ID-") + zeitpunkt.toString(QStringLiteral("yyMMdd-HHmm"));
}

// Converts each amount to cents before adding. Three payments of 10.004 are written as 10.00 each
// and sum to 30.00; adding the raw values would give 30.012 and no longer match the file.
Geld SepaKontrollsumme(const QList<SepaTransaktion>& transaktionen)
{
    Geld summe;
    for (const SepaTransaktion& t : transaktionen)
        summe += Geld::ausCent(t.Betrag.cent());
    return summe;
}

void SepaDokumentSchreiben(SepaXmlAusgabe& ausgabe, SepaArt art, SepaVariante variante, const SepaKopfdaten& kopf,
    const QList<SepaTransaktion>& transaktionen)
{
    // A version name that painVersion does not know is no error here: it is kept together with the
    // requested type, and the other properties take their defaults.
    const PainVersion version = painVersion(kopf.painVersion).value_or(PainVersion { kopf.painVersion, art });
    const QByteArrayView nachricht = art == SepaArt::Lastschrift ? "CstmrDrctDbtInitn" : "CstmrCdtTrfInitn";
    const QString anzahl = QString::number(transaktionen.size());
    const QString summe = SepaKontrollsumme(transaktionen).technisch();

    // Das Prüfschema der Deutschen Kreditwirtschaft verlangt die Kontrollsumme auch im Gruppenkopf.
    const bool summeImKopf = variante == SepaVariante::Neuerstellung || version.iso2019;
    const clsSEPA s(kopf.painVersion);
    s.schreiben(ausgabe, clsSEPA::DokumentSchema, kommentar(variante, kopf.Programmversion));
    ausgabe.oeffnen(nachricht);
    gruppenkopf(ausgabe, s, summeImKopf, kopf, anzahl, summe);
    zahlungsblock(ausgabe, s, art, version, kopf, transaktionen, anzahl, summe);
    // After an abort elements are still open, so neither the closing tags nor the final hand-over
    // may follow.
    if (ausgabe.abgebrochen())
        return;
    ausgabe.schliessen(nachricht);
    // Document is not opened through oeffnen in this function, so its end tag is written as a raw
    // line.
    ausgabe.kopfzeile(u"</Document>");
    // Must stay last, so that the closing tags are part of what is handed over.
    ausgabe.abgeben();
}

QString SepaDokumentErstellen(
    SepaArt art, SepaVariante variante, const SepaKopfdaten& kopf, const QList<SepaTransaktion>& transaktionen)
{
    SepaXmlAusgabe ausgabe;
    SepaDokumentSchreiben(ausgabe, art, variante, kopf, transaktionen);
    // The text ends with a two-byte line end, which is cut off before decoding.
    return QString::fromUtf8(ausgabe.text().chopped(2));
}
