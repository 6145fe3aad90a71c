#pragma once

#include "BuchbareMitglieder.h"
#include "Buchung.h"

#include <QWidget>

class Auswahlliste;
class Listenmodell;
class Listensortierung;
class QAction;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeView;

/**
 * "Manuelle Buchungen erstellen": sammelt einzelne Zahlungen eines Mandanten, die nicht aus dem
 * Einzugslauf kommen (ein Beitrag außer der Reihe, ein einmaliger Betrag, ein Zahler, der noch
 * kein Mitglied ist), zeigt sie mit Anzahl und Summe und übergibt sie dem SEPA-Fenster.
 */
class frmBuchungen : public QWidget {
    Q_OBJECT

public:
    explicit frmBuchungen(QWidget* eltern = nullptr);
    ~frmBuchungen() override;

    /// Öffnet das Fenster als Kindfenster des Hauptfensters (oder holt es nach vorn).
    static frmBuchungen* Aufruf();

    /// Liest die Buchungen des Mandanten neu: Liste, Anzahl und Gesamtbetrag.
    void BuchungenAnzeigen();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    qint64 FirmenID() const;
    void MitgliederFuerBuchungLaden();
    void kontoGewaehlt();
    void mitgliedGewaehlt();
    void mitgliedSuchen();
    void neuerZahler();
    void zahlerLeeren();
    void ibanVerlassen();
    /// Bankleitzahl, Konto, BIC und Bank aus der IBAN im Feld; @p nurLeere: nur die leeren Felder.
    void bankAusIban(bool nurLeere);
    void buchen();
    std::optional<Buchung> buchungAusFeldern();
    void loeschen();
    void sepaDateiErzeugen();
    const BuchbaresMitglied* gewaehltesMitglied() const;

    QList<BuchbaresMitglied> m_mitglieder;
    /// Die angezeigten Buchungen, Zeile für Zeile wie im Modell.
    QList<Buchung> m_buchungen;
    /// Der Betrag, den die Wahl eines Mitglieds vorschlug, und sein Text: bleibt der Text, gilt der exakte Betrag.
    Geld m_betragVorschlag;
    QString m_betragVorschlagText;
    /// Das Mitglied, das zuletzt aus der Liste gewählt wurde; 0, sobald ein anderer Zahler getippt wird.
    qint64 m_gewaehlt = 0;
    /// Die IBAN wurde getippt, seit Bankleitzahl, Konto, BIC und Bank zuletzt aus ihr abgeleitet wurden.
    bool m_ibanGetippt = false;

    // Die Felder in der Reihenfolge des Formulars: so geht auch die Tab-Taste.
    Auswahlliste* m_cmbMitglied;
    Auswahlliste* m_cmbAnrede;
    QLineEdit* m_txtName;
    QLineEdit* m_txtIBAN;
    QLineEdit* m_txtKonto;
    QLineEdit* m_txtBLZ;
    QLineEdit* m_txtBIC;
    QLineEdit* m_txtBankname;
    QLineEdit* m_txtBetrag;
    QPlainTextEdit* m_txtZweck;
    Auswahlliste* m_cmbErloeskonto;
    QCheckBox* m_chkSpeichern;

    Auswahlliste* m_cmbFirma;
    Auswahlliste* m_cmbKonto;
    QLineEdit* m_txtMandantKonto;
    QLineEdit* m_txtMandantBLZ;
    QLineEdit* m_txtMandantBIC;
    QLineEdit* m_txtInhaber;
    QLineEdit* m_txtMandantIBAN;
    QLineEdit* m_txtSepaID;

    Listenmodell* m_modell;
    Listensortierung* m_sortierung;
    QTreeView* m_lvBuchungen;
    QAction* m_aktLoeschen;
    QLineEdit* m_txtAnzahl;
    QLineEdit* m_txtGesamtbetrag;
    QPushButton* m_cmdBuchen;
    QPushButton* m_cmdSepa;
};
