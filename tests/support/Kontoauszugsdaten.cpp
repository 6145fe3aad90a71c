/*
 * Provides a stock of members and direct debits in the database, and a bank statement as text that
 * fits it. Both parts share the IBAN constants, and the end-to-end references in the statement
 * point at positions that anlegen inserts, so a change to one part has to be carried into the
 * other. The statement is built without the database, which makes the order of the two calls free.
 */
#include "Kontoauszugsdaten.h"

#include "Testumgebung.h"

namespace Kontoauszugsdaten {

// Inserts the account, the members and the positions for FirmenID 1. Each insert goes through
// u.sql, which aborts the test run on an error, so the result does not have to be checked.
qint64 anlegen(const Testumgebung& u)
{
    u.sql(QStringLiteral("INSERT INTO FirmenstammBanken (FirmenID, Bankname, IBAN, BIC, Kontoinhaber, SperreJN) "
                         "VALUES (1, 'Testbank', '%1', 'BYLADEM1001', 'Tierschutzverein', FALSE)")
              .arg(EigeneIBAN));
    // The mandates of 101, 102 and 105 equal their member numbers, while 103 has one with letters,
    // "M-103". Only 101 carries a remark; an empty one stands for NULL.
    const struct {
        int nummer;
        QString name, iban, mandat, bemerkung;
    } mitglieder[] = {
        { 101, QStringLiteral("Adler"), IbanMitglied101, QStringLiteral("101"), QStringLiteral("Zahlt pünktlich") },
        { 102, QStringLiteral("Becker"), IbanMitglied102, QStringLiteral("102"), QString() },
        { 103, QStringLiteral("Conrad"), IbanMitglied103, QStringLiteral("M-103"), QString() },
        { 105, QStringLiteral("Ernst"), IbanMitglied105, QStringLiteral("105"), QString() },
    };
    // %5 has no quotes in the statement because either NULL or an already quoted text is put
    // there. The texts are inserted as they are, so they must not contain an apostrophe.
    for (const auto& m : mitglieder)
        u.sql(QStringLiteral("INSERT INTO Mitgliederstamm (FirmenID, MitgliederID, Verarbeitungsstatus, Name, Vorname, "
                             "NaechsteFaelligkeit, DatumAnlage, Anwender, IBAN, MandatsID, Bemerkungen) VALUES "
                             "(1, %1, 20, '%2', 'Eva', '2027-01-01', '2026-01-01 10:00:00', 'test', '%3', '%4', %5)")
                  .arg(m.nummer)
                  .arg(m.name, m.iban, m.mandat, m.bemerkung.isEmpty() ? QStringLiteral("NULL") : u'\'' + m.bemerkung + u'\''));
    // Each member pays the same amount from the same IBAN in both runs, so these two values cannot
    // tell the runs apart. The reference alone cannot either: 0003 is member 103 in run 1 and
    // member 102 in run 2. Only the combination is unique, for example 0003 with the IBAN of 103.
    const struct {
        int lauf, pos, mitglied;
        QString iban, betrag, e2e, datum;
    } positionen[] = {
        { 1, 0, 101, IbanMitglied101, QStringLiteral("25.00"), QStringLiteral("0001"), QStringLiteral("2026-11-02") },
        { 1, 1, 102, IbanMitglied102, QStringLiteral("30.00"), QStringLiteral("0002"), QStringLiteral("2026-11-02") },
        { 1, 2, 103, IbanMitglied103, QStringLiteral("30.00"), QStringLiteral("0003"), QStringLiteral("2026-11-02") },
        { 2, 0, 103, IbanMitglied103, QStringLiteral("30.00"), QStringLiteral("0001"), QStringLiteral("2026-12-01") },
        { 2, 1, 101, IbanMitglied101, QStringLiteral("25.00"), QStringLiteral("0002"), QStringLiteral("2026-12-01") },
        { 2, 2, 102, IbanMitglied102, QStringLiteral("30.00"), QStringLiteral("0003"), QStringLiteral("2026-12-01") },
    };
    // The three numbers fill %1 to %3, the four texts %4 to %7 in a single call. The amount stands
    // without quotes and therefore needs a decimal point.
    for (const auto& p : positionen)
        u.sql(QStringLiteral("INSERT INTO SepaPositionen (SepaIndex, Pos, Art, FirmenID, MitgliederID, IBAN, Betrag, "
                             "TransaktionsID, AusfuehrungDatum, Aktiv) VALUES (%1, %2, 'L', 1, %3, '%4', %5, '%6', '%7', TRUE)")
                  .arg(p.lauf)
                  .arg(p.pos)
                  .arg(p.mitglied)
                  .arg(p.iban, p.betrag, p.e2e, p.datum));
    // The account inserted last has the highest ID, so this also finds it when the table already
    // held others.
    return u.wert(QStringLiteral("SELECT MAX(ID) FROM FirmenstammBanken")).toLongLong();
}

// The credit of 85.00 is the total of run 2: 30.00 + 25.00 + 30.00. The first return names mandate
// 00101, whereas member 101 is stored with 101, so a comparison has to cope with leading zeros.
// The second books 33.00, made up of the original 30.00 and 3.00 in charges; only the inner amount
// matches the stored position.
QByteArray camtMitRuecklastschriften()
{
    // The XML declaration must be the very first characters, so the text starts directly after the
    // bracket. %1 occurs several times and is replaced everywhere; %2 and %3 are the IBANs of the
    // two debtors.
    return QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<Document xmlns="urn:iso:std:iso:20022:tech:xsd:camt.053.001.08">
  <BkToCstmrStmt>
    <GrpHdr><MsgId>AUSZUG-2026-12-05</MsgId><CreDtTm>2026-12-05T18:00:00</CreDtTm></GrpHdr>
    <Stmt>
      <Id>2026-12-05-01</Id>
      <CreDtTm>2026-12-05T18:00:00</CreDtTm>
      <Acct><Id><IBAN>%1</IBAN></Id><Ccy>EUR</Ccy></Acct>
      <Ntry>
        <Amt Ccy="EUR">85.00</Amt>
        <CdtDbtInd>CRDT</CdtDbtInd>
        <Sts><Cd>BOOK</Cd></Sts>
        <BookgDt><Dt>2026-12-01</Dt></BookgDt>
        <ValDt><Dt>2026-12-01</Dt></ValDt>
        <BkTxCd><Domn><Cd>PMNT</Cd><Fmly><Cd>IDDT</Cd><SubFmlyCd>ESDD</SubFmlyCd></Fmly></Domn>
          <Prtry><Cd>NDDT+192+00900+997</Cd><Issr>DK</Issr></Prtry></BkTxCd>
        <NtryDtls><TxDtls>
          <Refs><PmtInfId>ID-0001</PmtInfId><EndToEndId>NOTPROVIDED</EndToEndId></Refs>
          <Amt Ccy="EUR">85.00</Amt>
          <CdtDbtInd>CRDT</CdtDbtInd>
          <RltdPties><Cdtr><Pty><Nm>Tierschutzverein</Nm></Pty></Cdtr><CdtrAcct><Id><IBAN>%1</IBAN></Id></CdtrAcct></RltdPties>
          <RmtInf><Ustrd>Sammler Einzug ID-0001</Ustrd></RmtInf>
        </TxDtls></NtryDtls>
        <AddtlNtryInf>SEPA-SAMMLER-GUTSCHRIFT</AddtlNtryInf>
      </Ntry>
      <Ntry>
        <Amt Ccy="EUR">25.00</Amt>
        <CdtDbtInd>DBIT</CdtDbtInd>
        <Sts><Cd>BOOK</Cd></Sts>
        <BookgDt><Dt>2026-12-05</Dt></BookgDt>
        <ValDt><Dt>2026-12-05</Dt></ValDt>
        <BkTxCd><Domn><Cd>PMNT</Cd><Fmly><Cd>IDDT</Cd><SubFmlyCd>UPDD</SubFmlyCd></Fmly></Domn>
          <Prtry><Cd>NRTI+109+00900+992</Cd><Issr>DK</Issr></Prtry></BkTxCd>
        <NtryDtls><TxDtls>
          <Refs><EndToEndId>0002</EndToEndId><MndtId>00101</MndtId></Refs>
          <Amt Ccy="EUR">25.00</Amt>
          <CdtDbtInd>DBIT</CdtDbtInd>
          <AmtDtls><InstdAmt><Amt Ccy="EUR">25.00</Amt></InstdAmt></AmtDtls>
          <RltdPties>
            <Dbtr><Pty><Nm>Eva Adler</Nm></Pty></Dbtr><DbtrAcct><Id><IBAN>%2</IBAN></Id></DbtrAcct>
            <Cdtr><Pty><Nm>Tierschutzverein</Nm></Pty></Cdtr><CdtrAcct><Id><IBAN>%1</IBAN></Id></CdtrAcct>
          </RltdPties>
          <RltdAgts><DbtrAgt><FinInstnId><BICFI>COBADEFFXXX</BICFI></FinInstnId></DbtrAgt></RltdAgts>
          <RmtInf><Ustrd>Beitrag Dezember 2026</Ustrd></RmtInf>
          <RtrInf><Rsn><Cd>AC04</Cd></Rsn></RtrInf>
        </TxDtls></NtryDtls>
        <AddtlNtryInf>SEPA-RUECKLASTSCHRIFT</AddtlNtryInf>
      </Ntry>
      <Ntry>
        <Amt Ccy="EUR">33.00</Amt>
        <CdtDbtInd>DBIT</CdtDbtInd>
        <Sts><Cd>BOOK</Cd></Sts>
        <BookgDt><Dt>2026-12-05</Dt></BookgDt>
        <ValDt><Dt>2026-12-05</Dt></ValDt>
        <BkTxCd><Domn><Cd>PMNT</Cd><Fmly><Cd>IDDT</Cd><SubFmlyCd>UPDD</SubFmlyCd></Fmly></Domn></BkTxCd>
        <NtryDtls><TxDtls>
          <Refs><EndToEndId>0003</EndToEndId><MndtId>M-103</MndtId></Refs>
          <Amt Ccy="EUR">33.00</Amt>
          <CdtDbtInd>DBIT</CdtDbtInd>
          <AmtDtls><InstdAmt><Amt Ccy="EUR">30.00</Amt></InstdAmt></AmtDtls>
          <Chrgs><Rcrd><Amt Ccy="EUR">3.00</Amt><CdtDbtInd>DBIT</CdtDbtInd></Rcrd></Chrgs>
          <RltdPties>
            <Dbtr><Pty><Nm>Eva Conrad</Nm></Pty></Dbtr><DbtrAcct><Id><IBAN>%3</IBAN></Id></DbtrAcct>
            <Cdtr><Pty><Nm>Tierschutzverein</Nm></Pty></Cdtr><CdtrAcct><Id><IBAN>%1</IBAN></Id></CdtrAcct>
          </RltdPties>
          <RmtInf><Ustrd>Beitrag November 2026</Ustrd></RmtInf>
          <RtrInf><Rsn><Cd>MD06</Cd></Rsn></RtrInf>
        </TxDtls></NtryDtls>
        <AddtlNtryInf>SEPA-RUECKLASTSCHRIFT</AddtlNtryInf>
      </Ntry>
    </Stmt>
  </BkToCstmrStmt>
</Document>
)")
        .arg(EigeneIBAN, IbanMitglied101, IbanMitglied103)
        .toUtf8();
}

}
