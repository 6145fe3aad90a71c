#pragma once

#include "FaelligeBeitraege.h"

#include <QWidget>

class Auswahlliste;
class FaelligeBeitraegeModell;
class Listensortierung;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTreeView;

/**
 * "Automatisches Last ,- und Überweisungsverfahren": listet die fälligen Beiträge eines
 * Mandanten; der Anwender hakt die einzuziehenden an, wählt das Konto und übergibt sie dem
 * SEPA-Fenster. Das Fenster selbst schreibt nichts in die Datenbank.
 */
class frmMitgliederbuchhaltung : public QWidget {
    Q_OBJECT

public:
    /// Die Funktionen der Funktionsliste.
    enum class Funktion { Keine, UebergabeSepa, Hilfe };
    Q_ENUM(Funktion)

    explicit frmMitgliederbuchhaltung(QWidget* eltern = nullptr);
    ~frmMitgliederbuchhaltung() override;

    /// Öffnet das Fenster als Kindfenster des Hauptfensters (oder holt es nach vorn).
    static frmMitgliederbuchhaltung* Aufruf();

    /// "&Aktualisieren": liest die fälligen Beiträge neu; alle Haken fallen weg.
    void FaelligeBeitraegeAnzeigen();

private:
    void mandantGewaehlt();
    void kontoGewaehlt();
    void datumVonVerlassen();
    void hakenGeaendert(int zeile, bool an);
    void summeZeigen();
    void alleAuswaehlen(bool an);
    void anzahlEingeben();
    void ausfuehren();
    void uebergeben();
    std::optional<Beitragsauswahl> auswahlAusFeldern();

    FaelligeBeitraegeModell* m_modell;
    Listensortierung* m_sortierung;
    /// Die Auswahl, mit der die Liste gelesen wurde; der Lauf liest mit ihr dieselben Beiträge.
    Beitragsauswahl m_geleseneAuswahl;

    Auswahlliste* m_cmbFirma;
    QLineEdit* m_txtDatumVon;
    QLineEdit* m_txtDatumBis;
    Auswahlliste* m_cmbZeitraum;
    QComboBox* m_cmbEinzugsTyp;
    QCheckBox* m_chkNurAbbuchung;
    Auswahlliste* m_cmbKonto;
    QLineEdit* m_txtBLZ;
    QLineEdit* m_txtKonto;
    QLineEdit* m_txtBIC;
    QLineEdit* m_txtInhaber;
    QLineEdit* m_txtIBAN;
    QLineEdit* m_txtSepaID;
    QCheckBox* m_chkAlle;
    QCheckBox* m_chkAnzahl;
    QLineEdit* m_txtAnzahl;
    QTreeView* m_lvBeitraege;
    QLineEdit* m_txtGesamtanzahl;
    QLineEdit* m_txtBetrag;
    QComboBox* m_cmbFunktion;
    QPushButton* m_cmdAusfuehren;
    QPushButton* m_cmdAktualisieren;
};
