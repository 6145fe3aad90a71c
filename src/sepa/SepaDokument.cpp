#include "SepaDokument.h"

#include "clsSEPA.h"

namespace {

const QString Internetadresse = QStringLiteral("www.ebrix.de");

// Längen, die die Formate für Namen und Verwendungszweck erlauben.
constexpr qsizetype NameLaenge = 70;
constexpr qsizetype ZweckLaenge = 140;

const QString IbanFehlt = QStringLiteral("IBAN des Kunden fehlt");

QString datum(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

QString kommentar(SepaVariante variante, const QString& programmversion)
{
    if (variante == SepaVariante::ManuellerLauf)
        return QStringLiteral("<!-- Mit Ebrix Tavora Manager %1 erstellt. Infos unter: %2 -->")
            .arg(programmversion, Internetadresse);
    return QStringLiteral("<!-- Mit Ebrix Tavora Manager erstellt. Info unter: %1 -->").arg(Internetadresse);
}

/// Ein Element auf seiner Tiefe unter dem Nachrichtenelement.
QString auf(int tiefe, const QString& element) { return clsSEPA::einruecken(element, tiefe); }

QString oeffnen(int tiefe, const QString& tag)
{
    return QString(tiefe, QLatin1Char('\t')) + QLatin1Char('<') + tag + QLatin1Char('>') + clsSEPA::Zeilenende;
}

QString schliessen(int tiefe, const QString& tag)
{
    return QString(tiefe, QLatin1Char('\t')) + QStringLiteral("</") + tag + QLatin1Char('>') + clsSEPA::Zeilenende;
}

QString iban(const QString& wert) { return wert.trimmed().isEmpty() ? IbanFehlt : wert.trimmed(); }

QString gruppenkopf(clsSEPA& s, bool mitSumme, const SepaKopfdaten& kopf, const QString& anzahl, const QString& summe)
{
    s.setzen(clsSEPA::GrpHdr, QString());
    s.setzen(clsSEPA::MsgID, kopf.MsgId);
    s.setzen(clsSEPA::CreDtTm, kopf.CreDtTm.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.000Z")));
    s.setzen(clsSEPA::NbOfTxs, anzahl);
    s.setzen(clsSEPA::CtrlSum, summe);
    s.setzen(clsSEPA::InitgPty, kopf.InitgPty.left(NameLaenge));
    return auf(1, s.lesen(clsSEPA::GrpHdr)) + auf(2, s.lesen(clsSEPA::MsgID)) + auf(2, s.lesen(clsSEPA::CreDtTm))
        + auf(2, s.lesen(clsSEPA::NbOfTxs)) + (mitSumme ? auf(2, s.lesen(clsSEPA::CtrlSum)) : QString())
        + auf(2, s.lesen(clsSEPA::InitgPty)) + schliessen(1, QStringLiteral("GrpHdr"));
}

QString zahlungsart(clsSEPA& s, SepaArt art, const SepaKopfdaten& kopf)
{
    s.setzen(clsSEPA::SvcLvl, QStringLiteral("SEPA"));
    QString inhalt = s.lesen(clsSEPA::SvcLvl);
    if (art == SepaArt::Lastschrift) {
        s.setzen(clsSEPA::LclInstrm, kopf.LclInstrm);
        s.setzen(clsSEPA::SeqTp, kopf.SeqTp);
        inhalt += s.lesen(clsSEPA::LclInstrm) + s.lesen(clsSEPA::SeqTp);
    }
    return oeffnen(2, QStringLiteral("PmtTpInf")) + auf(3, inhalt) + schliessen(2, QStringLiteral("PmtTpInf"));
}

QString lastschriftBlock(clsSEPA& s, const SepaTransaktion& t)
{
    s.setzen(clsSEPA::PmtId, t.EndToEndId);
    s.setzen(clsSEPA::InstdAmt, Geld::ausCent(t.Betrag.cent()).technisch());
    s.setzen(clsSEPA::MndtId, t.MndtId);
    s.setzen(clsSEPA::DtOfSgntr, datum(t.DtOfSgntr));
    s.setzen(clsSEPA::AmdmntInd, QStringLiteral("false"));
    s.setzen(clsSEPA::FinInstnId, t.BIC);
    s.setzen(clsSEPA::Dbtr, t.Name.left(NameLaenge));
    s.setzen(clsSEPA::DbtrAcct, iban(t.IBAN));
    s.setzen(clsSEPA::Ustrd, t.Verwendungszweck.left(ZweckLaenge));
    return oeffnen(2, QStringLiteral("DrctDbtTxInf")) + auf(3, s.lesen(clsSEPA::PmtId))
        + auf(3, s.lesen(clsSEPA::InstdAmt)) + oeffnen(3, QStringLiteral("DrctDbtTx"))
        + oeffnen(4, QStringLiteral("MndtRltdInf")) + auf(5, s.lesen(clsSEPA::MndtId))
        + auf(5, s.lesen(clsSEPA::DtOfSgntr)) + auf(5, s.lesen(clsSEPA::AmdmntInd))
        + schliessen(4, QStringLiteral("MndtRltdInf")) + schliessen(3, QStringLiteral("DrctDbtTx"))
        + oeffnen(3, QStringLiteral("DbtrAgt")) + auf(4, s.lesen(clsSEPA::FinInstnId))
        + schliessen(3, QStringLiteral("DbtrAgt")) + auf(3, s.lesen(clsSEPA::Dbtr)) + auf(3, s.lesen(clsSEPA::DbtrAcct))
        + oeffnen(3, QStringLiteral("RmtInf")) + auf(4, s.lesen(clsSEPA::Ustrd))
        + schliessen(3, QStringLiteral("RmtInf")) + schliessen(2, QStringLiteral("DrctDbtTxInf"));
}

QString ueberweisungBlock(clsSEPA& s, const PainVersion& version, const SepaTransaktion& t)
{
    s.setzen(clsSEPA::PmtId, t.EndToEndId);
    s.setzen(clsSEPA::InstdAmt, Geld::ausCent(t.Betrag.cent()).technisch());
    s.setzen(clsSEPA::FinInstnId, t.BIC);
    s.setzen(clsSEPA::Cdtr, t.Name.left(NameLaenge));
    s.setzen(clsSEPA::CdtrAcct, iban(t.IBAN));
    s.setzen(clsSEPA::Ustrd, t.Verwendungszweck.left(ZweckLaenge));
    // Ohne BIC entfällt der Block der Empfängerbank, wo das Format es erlaubt (IBAN-only).
    const bool ohneBank = t.BIC.trimmed().isEmpty() && version.empfaengerbankOptional;
    return oeffnen(2, QStringLiteral("CdtTrfTxInf")) + auf(3, s.lesen(clsSEPA::PmtId))
        + oeffnen(3, QStringLiteral("Amt")) + auf(4, s.lesen(clsSEPA::InstdAmt)) + schliessen(3, QStringLiteral("Amt"))
        + (ohneBank ? QString()
                    : oeffnen(3, QStringLiteral("CdtrAgt")) + auf(4, s.lesen(clsSEPA::FinInstnId))
                    + schliessen(3, QStringLiteral("CdtrAgt")))
        + auf(3, s.lesen(clsSEPA::Cdtr)) + auf(3, s.lesen(clsSEPA::CdtrAcct)) + oeffnen(3, QStringLiteral("RmtInf"))
        + auf(4, s.lesen(clsSEPA::Ustrd)) + schliessen(3, QStringLiteral("RmtInf"))
        + schliessen(2, QStringLiteral("CdtTrfTxInf"));
}

QString zahlungsblock(clsSEPA& s, SepaArt art, const PainVersion& version, const SepaKopfdaten& kopf,
    const QList<SepaTransaktion>& transaktionen, const QString& anzahl, const QString& summe)
{
    const bool lastschrift = art == SepaArt::Lastschrift;
    s.setzen(clsSEPA::PmtInf, QStringLiteral("<PmtInf>"));
    s.setzen(clsSEPA::PmtInfID, kopf.PmtInfId);
    s.setzen(clsSEPA::PmtMtd, lastschrift ? QStringLiteral("DD") : QStringLiteral("TRF"));
    s.setzen(clsSEPA::BtchBookg, QStringLiteral("true"));
    s.setzen(clsSEPA::NbOfTxs, anzahl);
    s.setzen(clsSEPA::CtrlSum, summe);
    s.setzen(clsSEPA::ChrgBr, QStringLiteral("SLEV"));
    QString text = auf(1, s.lesen(clsSEPA::PmtInf) + clsSEPA::Zeilenende) + auf(2, s.lesen(clsSEPA::PmtInfID))
        + auf(2, s.lesen(clsSEPA::PmtMtd)) + auf(2, s.lesen(clsSEPA::BtchBookg)) + auf(2, s.lesen(clsSEPA::NbOfTxs))
        + auf(2, s.lesen(clsSEPA::CtrlSum)) + zahlungsart(s, art, kopf);
    if (lastschrift) {
        s.setzen(clsSEPA::ReqdColltnDt, datum(kopf.Termin));
        s.setzen(clsSEPA::Cdtr, kopf.Name.left(NameLaenge));
        s.setzen(clsSEPA::CdtrAcct, kopf.IBAN.trimmed());
        s.setzen(clsSEPA::CdtrAgt, kopf.BIC);
        s.setzen(clsSEPA::CdtSchmeId, kopf.GlaeubigerId.trimmed());
        text += auf(2, s.lesen(clsSEPA::ReqdColltnDt)) + auf(2, s.lesen(clsSEPA::Cdtr))
            + auf(2, s.lesen(clsSEPA::CdtrAcct)) + auf(2, s.lesen(clsSEPA::CdtrAgt)) + auf(2, s.lesen(clsSEPA::ChrgBr))
            + auf(2, s.lesen(clsSEPA::CdtSchmeId));
        for (const SepaTransaktion& t : transaktionen)
            text += lastschriftBlock(s, t);
    } else {
        s.setzen(clsSEPA::ReqdExctnDt, datum(kopf.Termin));
        s.setzen(clsSEPA::Dbtr, kopf.Name.left(NameLaenge));
        s.setzen(clsSEPA::DbtrAcct, kopf.IBAN.trimmed());
        s.setzen(clsSEPA::DbtrAgt, kopf.BIC);
        text += auf(2, s.lesen(clsSEPA::ReqdExctnDt)) + auf(2, s.lesen(clsSEPA::Dbtr))
            + auf(2, s.lesen(clsSEPA::DbtrAcct)) + auf(2, s.lesen(clsSEPA::DbtrAgt)) + auf(2, s.lesen(clsSEPA::ChrgBr));
        for (const SepaTransaktion& t : transaktionen)
            text += ueberweisungBlock(s, version, t);
    }
    return text + schliessen(1, QStringLiteral("PmtInf"));
}

} // namespace

QString SepaMsgId(const QDateTime& zeitpunkt)
{
    return QStringLiteral("ID-") + zeitpunkt.toString(QStringLiteral("yyMMdd-HHmm"));
}

Geld SepaKontrollsumme(const QList<SepaTransaktion>& transaktionen)
{
    Geld summe;
    for (const SepaTransaktion& t : transaktionen)
        summe += Geld::ausCent(t.Betrag.cent());
    return summe;
}

QString SepaDokumentErstellen(
    SepaArt art, SepaVariante variante, const SepaKopfdaten& kopf, const QList<SepaTransaktion>& transaktionen)
{
    const PainVersion version = painVersion(kopf.painVersion).value_or(PainVersion { kopf.painVersion, art });
    const QString nachricht
        = art == SepaArt::Lastschrift ? QStringLiteral("CstmrDrctDbtInitn") : QStringLiteral("CstmrCdtTrfInitn");
    const QString anzahl = QString::number(transaktionen.size());
    const QString summe = SepaKontrollsumme(transaktionen).technisch();

    // Das Prüfschema der Deutschen Kreditwirtschaft verlangt die Kontrollsumme auch im Gruppenkopf.
    const bool summeImKopf = variante == SepaVariante::Neuerstellung || version.iso2019;
    clsSEPA s(kopf.painVersion);
    s.setzen(clsSEPA::DokumentSchema, kommentar(variante, kopf.Programmversion));
    return s.lesen(clsSEPA::DokumentSchema) + oeffnen(0, nachricht) + gruppenkopf(s, summeImKopf, kopf, anzahl, summe)
        + zahlungsblock(s, art, version, kopf, transaktionen, anzahl, summe) + schliessen(0, nachricht)
        + QStringLiteral("</Document>");
}
