/*
 * Turns single values into the XML elements of a SEPA file for one pain version. schreiben() picks
 * the element for a property and sends it to the given output; setzen() takes the same path into a
 * temporary output and keeps the text for lesen(). The version is fixed on construction and
 * decides the namespace, the name of the BIC element and the form of the execution date. The order
 * of the elements is up to the caller.
 */
#include "clsSEPA.h"

#include "PainVersion.h"
#include "SepaXmlAusgabe.h"

namespace {

/// Ein Element, das nur ein Kind mit dem Wert enthält, z. B. <Cdtr><Nm>…</Nm></Cdtr>.
void mitKind(SepaXmlAusgabe& a, QByteArrayView tag, QByteArrayView kind, QStringView wert)
{
    a.oeffnen(tag);
    a.zeile(kind, wert);
    a.schliessen(tag);
}

// The IBAN sits two levels down, as Id and then IBAN inside the account element, and is written as
// passed in.
void konto(SepaXmlAusgabe& a, QByteArrayView tag, QStringView iban)
{
    a.oeffnen(tag);
    mitKind(a, "Id", "IBAN", iban);
    a.schliessen(tag);
}

} // namespace

clsSEPA::clsSEPA(const QString& painVersion)
    : m_painVersion(painVersion)
{
    // The "::" is needed because the parameter hides the function of the same name. A version
    // without a result leaves m_iso2019 false and so gets the older element forms.
    const auto v = ::painVersion(painVersion);
    m_iso2019 = v && v->iso2019;
}

// A BIC of blanks only counts as empty after trimming. The fallback is nested one level deeper, as
// Othr with an Id, while a real BIC is a direct child.
void clsSEPA::bank(SepaXmlAusgabe& a, QStringView bic) const
{
    a.oeffnen("FinInstnId");
    const QStringView wert = bic.trimmed();
    // Ohne BIC (IBAN-only) verlangt das Format statt der BIC die Angabe NOTPROVIDED.
    if (wert.isEmpty())
        mitKind(a, "Othr", "Id", u"NOTPROVIDED");
    else
        a.zeile(m_iso2019 ? QByteArrayView("BICFI") : QByteArrayView("BIC"), wert);
    a.schliessen("FinInstnId");
}

void clsSEPA::schreiben(SepaXmlAusgabe& a, Eigenschaft eigenschaft, QStringView v) const
{
    switch (eigenschaft) {
    // The value goes out unescaped as a line of its own, so it must already be valid markup.
    // Document is opened as a header line too: it does not raise the depth, and its closing tag is
    // not written here.
    case DokumentSchema: {
        const QString ns = QStringLiteral("urn:iso:std:iso:20022:tech:xsd:") + m_painVersion;
        a.kopfzeile(u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
        a.kopfzeile(v);
        a.kopfzeile(QStringLiteral("<Document xmlns=\"%1\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                                   "xsi:schemaLocation=\"%1 %2.xsd\">")
                        .arg(ns, m_painVersion));
        break;
    }
    // Only the start tag is written and the depth stays raised until the caller closes the
    // element.
    case GrpHdr:
        a.oeffnen("GrpHdr");
        break;
    case MsgID:
        a.zeile("MsgId", v);
        break;
    case CreDtTm:
        a.zeile("CreDtTm", v);
        break;
    case NbOfTxs:
        a.zeile("NbOfTxs", v);
        break;
    case CtrlSum:
        a.zeile("CtrlSum", v);
        break;
    case InitgPty:
        mitKind(a, "InitgPty", "Nm", v);
        break;
    case PmtInf:
        a.oeffnen("PmtInf");
        break;
    case PmtInfID:
        a.zeile("PmtInfId", v);
        break;
    case PmtMtd:
        a.zeile("PmtMtd", v);
        break;
    case BtchBookg:
        a.zeile("BtchBookg", v);
        break;
    case SvcLvl:
        mitKind(a, "SvcLvl", "Cd", v);
        break;
    case LclInstrm:
        mitKind(a, "LclInstrm", "Cd", v);
        break;
    case SeqTp:
        a.zeile("SeqTp", v);
        break;
    case ReqdColltnDt:
        a.zeile("ReqdColltnDt", v);
        break;
    // The 2019 forms wrap the date in a Dt child, the older ones hold it directly; ReqdColltnDt
    // above is the same in both.
    case ReqdExctnDt:
        if (m_iso2019)
            mitKind(a, "ReqdExctnDt", "Dt", v);
        else
            a.zeile("ReqdExctnDt", v);
        break;
    case Cdtr:
        mitKind(a, "Cdtr", "Nm", v);
        break;
    case Dbtr:
        mitKind(a, "Dbtr", "Nm", v);
        break;
    case CdtrAcct:
        konto(a, "CdtrAcct", v);
        break;
    case DbtrAcct:
        konto(a, "DbtrAcct", v);
        break;
    case CdtrAgt:
    case DbtrAgt: {
        const QByteArrayView tag = eigenschaft == CdtrAgt ? QByteArrayView("CdtrAgt") : QByteArrayView("DbtrAgt");
        a.oeffnen(tag);
        bank(a, v);
        a.schliessen(tag);
        break;
    }
    case FinInstnId:
        bank(a, v);
        break;
    case ChrgBr:
        a.zeile("ChrgBr", v);
        break;
    // The element is spelled CdtrSchmeId, unlike the enum name. SchmeNm must follow the inner Id
    // within the same Othr, so the closing calls run in exact reverse of the opening ones.
    case CdtSchmeId:
        a.oeffnen("CdtrSchmeId");
        a.oeffnen("Id");
        a.oeffnen("PrvtId");
        a.oeffnen("Othr");
        a.zeile("Id", v);
        mitKind(a, "SchmeNm", "Prtry", u"SEPA");
        a.schliessen("Othr");
        a.schliessen("PrvtId");
        a.schliessen("Id");
        a.schliessen("CdtrSchmeId");
        break;
    case PmtId:
        mitKind(a, "PmtId", "EndToEndId", v);
        break;
    // The attribute belongs to the start tag only, hence the separate end tag.
    case InstdAmt:
        a.zeile("InstdAmt Ccy=\"EUR\"", "InstdAmt", v);
        break;
    case Amt:
        a.zeile("Amt", v);
        break;
    case MndtId:
        a.zeile("MndtId", v);
        break;
    case DtOfSgntr:
        a.zeile("DtOfSgntr", v);
        break;
    case AmdmntInd:
        a.zeile("AmdmntInd", v);
        break;
    case Nm:
        a.zeile("Nm", v);
        break;
    case Ustrd:
        a.zeile("Ustrd", v);
        break;
    // A count rather than an element; it writes nothing.
    case AnzahlEigenschaften:
        break;
    }
}

void clsSEPA::setzen(Eigenschaft eigenschaft, const QString& wert)
{
    // The value is used as an array index below, so the count itself is refused as well.
    if (eigenschaft < 0 || eigenschaft >= AnzahlEigenschaften)
        return;
    // schreiben() would ignore the value and give just the start tag, so the text is stored
    // directly.
    if (eigenschaft == PmtInf) {
        m_texte[eigenschaft] = wert;
        return;
    }
    // Without a consumer the output keeps everything, so text() is the complete element, starting
    // at depth 0.
    SepaXmlAusgabe ausgabe;
    schreiben(ausgabe, eigenschaft, wert);
    m_texte[eigenschaft] = QString::fromUtf8(ausgabe.text());
}

QString clsSEPA::lesen(Eigenschaft eigenschaft) const
{
    if (eigenschaft < 0 || eigenschaft >= AnzahlEigenschaften)
        return {};
    return m_texte[eigenschaft];
}
