#pragma once

#include "FaelligeBeitraege.h"

#include <QDialog>
#include <QSet>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

/// Was die Mitgliederbuchhaltung dem SEPA-Fenster für einen Einzugslauf übergibt.
struct Einzugsuebergabe {
    Beitragsauswahl auswahl; ///< die Auswahl, mit der die Liste gelesen wurde
    QSet<Beitragsschluessel> angekreuzt;
    QString Name; ///< Zahlungsanweisender
    QString Kontoinhaber, IBAN, BIC, SEPAID, Bankname; ///< das gewählte Konto des Mandanten
};

/**
 * "SEPA-Datei erstellen": der Anwender ergänzt die Angaben des Gläubigers, wählt Ordner,
 * Lastschriftart, Sequenztyp und pain-Version und startet den Lauf. Das Fenster ist modal; wer es
 * öffnet, liest danach SepaDateiErstellt().
 */
class frmSepa : public QDialog {
    Q_OBJECT

public:
    /// Die Läufe, die das Fenster startet; jeder hat seinen eigenen Einstieg.
    enum class Lauf { Einzug, Manuell, Neuerstellung };

    explicit frmSepa(QWidget* eltern = nullptr);

    /**
     * Öffnet das Fenster modal für einen Einzugslauf der Mitgliederbuchhaltung.
     * @return SepaDateiErstellt() nach dem Schließen
     */
    static bool Aufruf(const Einzugsuebergabe& uebergabe, QWidget* eltern = nullptr);

    /**
     * Öffnet das Fenster modal, um die Datei des gespeicherten Laufs neu zu schreiben: der
     * Gläubiger des Laufs gesperrt, Sequenztyp RCUR; der Anwender wählt Ordner, Version und Art.
     * @return false, wenn es den Lauf nicht gibt oder keine Datei geschrieben wurde
     */
    static bool AufrufNeuerstellung(qint64 SepaIndex, QWidget* eltern = nullptr);

    /// Füllt die Felder für die Neuerstellung der Datei eines Laufs; false, wenn es den Lauf nicht gibt.
    bool neuerstellungVorbereiten(qint64 SepaIndex);

    /// Füllt die Felder für einen Einzugslauf, ohne das Fenster zu zeigen.
    void einzugVorbereiten(const Einzugsuebergabe& uebergabe);

    /// Hat die letzte Verwendung des Fensters eine Datei geschrieben?
    bool SepaDateiErstellt() const { return m_erstellt; }

private:
    void painGewaehlt();
    void lastschriftartGewaehlt();
    void ordnerWaehlen();
    void erstellen();
    bool einzugslaufErstellen();
    bool laufdateiNeuErstellen();

    Lauf m_lauf = Lauf::Einzug;
    Einzugsuebergabe m_uebergabe;
    qint64 m_neuerstellungsIndex = 0;
    bool m_erstellt = false;

    QRadioButton* m_optLastschrift;
    QRadioButton* m_optUeberweisung;
    QCheckBox* m_chkTestlauf;
    QLineEdit* m_txtOrdner;
    QPushButton* m_cmdOrdner;
    QLineEdit* m_txtZahlungsanweisender;
    QLineEdit* m_txtKontoinhaber;
    QLineEdit* m_txtIBAN;
    QLineEdit* m_txtBIC;
    QLineEdit* m_txtSammlerreferenz;
    QLineEdit* m_txtAusfuehrungstermin;
    QLineEdit* m_txtGlaeubigerId;
    QLineEdit* m_txtBankname;
    QComboBox* m_cmbLastschriftart;
    QComboBox* m_cmbSeqTyp;
    QComboBox* m_cmbPain;
    QPushButton* m_cmdErstellen;
    QProgressBar* m_fortschritt;
};
