#pragma once

#include <QString>
#include <QStringView>

#include <array>

class SepaXmlAusgabe;

/**
 * Die Bausteine einer SEPA-Datei: jede Eigenschaft nimmt einen Wert und hält das fertige
 * XML-Element dazu. Werte werden maskiert, sodass "<" oder "&" in einem Namen die Datei
 * nicht zerbrechen.
 *
 * Ein Element steht samt Kindern auf eigenen Zeilen (CR LF), Kinder um je einen Tabulator
 * eingerückt; der Schreiber rückt das Ganze auf die Tiefe ein, in der es steht.
 *
 * schreiben() ist die eine Stelle, die ein Element erzeugt: die Eigenschaften halten ihr
 * Ergebnis, der Schreiber der Datei gibt es ohne Umweg in seine Ausgabe.
 */
class clsSEPA {
public:
    enum Eigenschaft {
        DokumentSchema,
        GrpHdr,
        MsgID,
        CreDtTm,
        NbOfTxs,
        CtrlSum,
        InitgPty,
        PmtInf,
        PmtInfID,
        PmtMtd,
        BtchBookg,
        SvcLvl,
        LclInstrm,
        SeqTp,
        ReqdColltnDt,
        ReqdExctnDt,
        Cdtr,
        Dbtr,
        CdtrAcct,
        DbtrAcct,
        CdtrAgt,
        DbtrAgt,
        FinInstnId,
        ChrgBr,
        CdtSchmeId,
        PmtId,
        InstdAmt,
        Amt,
        MndtId,
        DtOfSgntr,
        AmdmntInd,
        Nm,
        Ustrd,
        AnzahlEigenschaften
    };

    static inline const QString Zeilenende = QStringLiteral("\r\n");

    /// @param painVersion bestimmt Namensraum und Elementnamen (z. B. "BICFI" ab pain.008.001.08)
    explicit clsSEPA(const QString& painVersion);

    /**
     * Setzt eine Eigenschaft. DokumentSchema nimmt die Kommentarzeile des Kopfes, PmtInf
     * wird unverändert gespeichert. Eine leere BIC ergibt die Angabe "NOTPROVIDED".
     */
    void setzen(Eigenschaft eigenschaft, const QString& wert);
    /// Das Element einer Eigenschaft; leer, solange sie nicht gesetzt ist.
    QString lesen(Eigenschaft eigenschaft) const;

    /**
     * Schreibt das Element einer Eigenschaft mit dem Wert @p wert an die aktuelle Stelle der
     * Ausgabe. GrpHdr und PmtInf öffnen ihr Element (der Wert zählt nicht); wer sie schreibt,
     * schließt sie auch.
     */
    void schreiben(SepaXmlAusgabe& ausgabe, Eigenschaft eigenschaft, QStringView wert) const;

private:
    void bank(SepaXmlAusgabe& ausgabe, QStringView bic) const;

    QString m_painVersion;
    bool m_iso2019 = false;
    std::array<QString, AnzahlEigenschaften> m_texte;
};
