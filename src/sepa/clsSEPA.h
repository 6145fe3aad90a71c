#pragma once

#include <QString>

#include <array>

/**
 * Die Bausteine einer SEPA-Datei: jede Eigenschaft nimmt einen Wert und hält das fertige
 * XML-Element dazu. Werte werden maskiert, sodass "<" oder "&" in einem Namen die Datei
 * nicht zerbrechen.
 *
 * Ein Element steht samt Kindern auf eigenen Zeilen (CR LF), Kinder um je einen Tabulator
 * eingerückt; der Schreiber rückt das Ganze auf die Tiefe ein, in der es steht.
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

    /// Rückt jede Zeile eines Textes um @p tiefe Tabulatoren ein.
    static QString einruecken(const QString& text, int tiefe);

private:
    QString element(Eigenschaft eigenschaft, const QString& wert) const;
    QString bank(const QString& bic) const;

    QString m_painVersion;
    bool m_iso2019 = false;
    std::array<QString, AnzahlEigenschaften> m_texte;
};
