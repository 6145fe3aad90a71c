#include "clsSEPA.h"

#include "PainVersion.h"
#include "SepaText.h"

namespace {

QString zeile(const QString& tag, const QString& wert)
{
    return QLatin1Char('<') + tag + QLatin1Char('>') + sepaXmlText(wert) + QStringLiteral("</") + tag + QLatin1Char('>')
        + clsSEPA::Zeilenende;
}

QString block(const QString& tag, const QString& inhalt)
{
    return QLatin1Char('<') + tag + QLatin1Char('>') + clsSEPA::Zeilenende + clsSEPA::einruecken(inhalt, 1)
        + QStringLiteral("</") + tag + QLatin1Char('>') + clsSEPA::Zeilenende;
}

} // namespace

clsSEPA::clsSEPA(const QString& painVersion)
    : m_painVersion(painVersion)
{
    const auto v = ::painVersion(painVersion);
    m_iso2019 = v && v->iso2019;
}

QString clsSEPA::einruecken(const QString& text, int tiefe)
{
    if (tiefe <= 0 || text.isEmpty())
        return text;
    const QString tabs(tiefe, QLatin1Char('\t'));
    QString ergebnis;
    ergebnis.reserve(text.size() + tiefe * 8);
    qsizetype anfang = 0;
    while (anfang < text.size()) {
        qsizetype ende = text.indexOf(clsSEPA::Zeilenende, anfang);
        ende = ende < 0 ? text.size() : ende + clsSEPA::Zeilenende.size();
        ergebnis += tabs;
        ergebnis += QStringView(text).mid(anfang, ende - anfang);
        anfang = ende;
    }
    return ergebnis;
}

QString clsSEPA::bank(const QString& bic) const
{
    // Ohne BIC (IBAN-only) verlangt das Format statt der BIC die Angabe NOTPROVIDED.
    if (bic.trimmed().isEmpty())
        return block(QStringLiteral("FinInstnId"),
            block(QStringLiteral("Othr"), zeile(QStringLiteral("Id"), QStringLiteral("NOTPROVIDED"))));
    return block(QStringLiteral("FinInstnId"),
        zeile(m_iso2019 ? QStringLiteral("BICFI") : QStringLiteral("BIC"), bic.trimmed()));
}

QString clsSEPA::element(Eigenschaft eigenschaft, const QString& v) const
{
    switch (eigenschaft) {
    case DokumentSchema: {
        const QString ns = QStringLiteral("urn:iso:std:iso:20022:tech:xsd:") + m_painVersion;
        return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + clsSEPA::Zeilenende + v
            + clsSEPA::Zeilenende
            + QStringLiteral("<Document xmlns=\"%1\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                             "xsi:schemaLocation=\"%1 %2.xsd\">")
                  .arg(ns, m_painVersion)
            + clsSEPA::Zeilenende;
    }
    case GrpHdr:
        return QStringLiteral("<GrpHdr>") + clsSEPA::Zeilenende;
    case MsgID:
        return zeile(QStringLiteral("MsgId"), v);
    case CreDtTm:
        return zeile(QStringLiteral("CreDtTm"), v);
    case NbOfTxs:
        return zeile(QStringLiteral("NbOfTxs"), v);
    case CtrlSum:
        return zeile(QStringLiteral("CtrlSum"), v);
    case InitgPty:
        return block(QStringLiteral("InitgPty"), zeile(QStringLiteral("Nm"), v));
    case PmtInf:
        return v;
    case PmtInfID:
        return zeile(QStringLiteral("PmtInfId"), v);
    case PmtMtd:
        return zeile(QStringLiteral("PmtMtd"), v);
    case BtchBookg:
        return zeile(QStringLiteral("BtchBookg"), v);
    case SvcLvl:
        return block(QStringLiteral("SvcLvl"), zeile(QStringLiteral("Cd"), v));
    case LclInstrm:
        return block(QStringLiteral("LclInstrm"), zeile(QStringLiteral("Cd"), v));
    case SeqTp:
        return zeile(QStringLiteral("SeqTp"), v);
    case ReqdColltnDt:
        return zeile(QStringLiteral("ReqdColltnDt"), v);
    case ReqdExctnDt:
        return m_iso2019 ? block(QStringLiteral("ReqdExctnDt"), zeile(QStringLiteral("Dt"), v))
                         : zeile(QStringLiteral("ReqdExctnDt"), v);
    case Cdtr:
        return block(QStringLiteral("Cdtr"), zeile(QStringLiteral("Nm"), v));
    case Dbtr:
        return block(QStringLiteral("Dbtr"), zeile(QStringLiteral("Nm"), v));
    case CdtrAcct:
        return block(QStringLiteral("CdtrAcct"), block(QStringLiteral("Id"), zeile(QStringLiteral("IBAN"), v)));
    case DbtrAcct:
        return block(QStringLiteral("DbtrAcct"), block(QStringLiteral("Id"), zeile(QStringLiteral("IBAN"), v)));
    case CdtrAgt:
        return block(QStringLiteral("CdtrAgt"), bank(v));
    case DbtrAgt:
        return block(QStringLiteral("DbtrAgt"), bank(v));
    case FinInstnId:
        return bank(v);
    case ChrgBr:
        return zeile(QStringLiteral("ChrgBr"), v);
    case CdtSchmeId:
        return block(QStringLiteral("CdtrSchmeId"),
            block(QStringLiteral("Id"),
                block(QStringLiteral("PrvtId"),
                    block(QStringLiteral("Othr"),
                        zeile(QStringLiteral("Id"), v)
                            + block(
                                QStringLiteral("SchmeNm"), zeile(QStringLiteral("Prtry"), QStringLiteral("SEPA")))))));
    case PmtId:
        return block(QStringLiteral("PmtId"), zeile(QStringLiteral("EndToEndId"), v));
    case InstdAmt:
        return QStringLiteral("<InstdAmt Ccy=\"EUR\">") + sepaXmlText(v) + QStringLiteral("</InstdAmt>")
            + clsSEPA::Zeilenende;
    case Amt:
        return zeile(QStringLiteral("Amt"), v);
    case MndtId:
        return zeile(QStringLiteral("MndtId"), v);
    case DtOfSgntr:
        return zeile(QStringLiteral("DtOfSgntr"), v);
    case AmdmntInd:
        return zeile(QStringLiteral("AmdmntInd"), v);
    case Nm:
        return zeile(QStringLiteral("Nm"), v);
    case Ustrd:
        return zeile(QStringLiteral("Ustrd"), v);
    case AnzahlEigenschaften:
        break;
    }
    return {};
}

void clsSEPA::setzen(Eigenschaft eigenschaft, const QString& wert)
{
    if (eigenschaft >= 0 && eigenschaft < AnzahlEigenschaften)
        m_texte[eigenschaft] = element(eigenschaft, wert);
}

QString clsSEPA::lesen(Eigenschaft eigenschaft) const
{
    if (eigenschaft < 0 || eigenschaft >= AnzahlEigenschaften)
        return {};
    return m_texte[eigenschaft];
}
