#pragma once

#include "FaelligeBeitraege.h"
#include "ManuellerLauf.h"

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

/// Was die manuellen Buchungen dem SEPA-Fenster für einen manuellen Lauf übergeben.
struct Buchungsuebergabe {
    QString Name; ///< Inhaber des gewählten Kontos des Mandanten
    QString IBAN, BIC, Bankname; ///< das gewählte Konto des Mandanten
    QString ReferenzID; ///< Sammler-Referenz; leer: "NOTPROVIDED"
    QString SEPAID; ///< Gläubiger-Identifikationsnummer
    QString LastCode; ///< vorgewählte Lastschriftart; leer: die erste
    QString LastType; ///< vorgewählter Sequenztyp; leer: der erste
    QString Art; ///< "DD" Lastschrift, "TRF" Überweisung; gilt vor sArt
    int sArt = 0; ///< 0 Lastschrift, 1 Überweisung
    qint64 FirmenID = 0; ///< der Mandant der Buchungen
    QList<ManuellePosition> positionen; ///< die Buchungen der Liste mit ihren gespeicherten Werten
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

    /// Wie der manuelle Lauf aus der Buchungsliste endete.
    struct Buchungslauf {
        /// Kopf und Positionen sind festgeschrieben, die Buchungen also übergeben; ein Testlauf speichert nichts.
        bool gespeichert = false;
        /// SepaDateiErstellt(): die Datei ist geschrieben (auch die eines Testlaufs).
        bool dateiErstellt = false;
    };

    /// Öffnet das Fenster modal für einen manuellen Lauf aus der Buchungsliste.
    static Buchungslauf AufrufAusBuchung(const Buchungsuebergabe& uebergabe, QWidget* eltern = nullptr);

    /// Füllt die Felder für einen manuellen Lauf, ohne das Fenster zu zeigen.
    void buchungVorbereiten(const Buchungsuebergabe& uebergabe);

    /// Hat die letzte Verwendung des Fensters eine Datei geschrieben?
    bool SepaDateiErstellt() const { return m_erstellt; }

private:
    void artGewaehlt();
    void painGewaehlt();
    void lastschriftartGewaehlt();
    void ordnerWaehlen();
    void erstellen();
    SepaArt gewaehlteArt() const;
    /// Die Angaben der Felder für jeden Lauf; nichts, wenn der Termin kein Datum ist (nach der Meldung).
    std::optional<SepaLaufangaben> laufangabenAusFeldern();
    bool einzugslaufErstellen();
    /// Das gewählte Konto des Mandanten, wie es die Listen übergeben.
    struct EigenesKonto {
        QString IBAN, BIC, SEPAID, Bankname;
    };
    /// Zahlungsanweisender, Kontoinhaber und Konto in die (gesperrten) Felder.
    void eigenesKontoSetzen(const QString& name, const QString& inhaber, const EigenesKonto& konto);
    bool laufdateiNeuErstellen();
    bool manuellerLaufErstellen();
    /// Meldet das Scheitern eines Laufs. @return immer false
    bool laufGescheitert(const QString& fehler, bool laufGespeichert);

    Lauf m_lauf = Lauf::Einzug;
    Einzugsuebergabe m_uebergabe;
    Buchungsuebergabe m_buchungen;
    qint64 m_neuerstellungsIndex = 0;
    bool m_erstellt = false;
    /// Der letzte manuelle Lauf ist festgeschrieben (mit oder ohne Datei).
    bool m_laufGespeichert = false;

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
