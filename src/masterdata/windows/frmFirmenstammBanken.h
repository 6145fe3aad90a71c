#pragma once

#include "Fensterhilfen.h"
#include "FirmenstammBanken.h"

#include <QList>
#include <QWidget>

class Auswahlliste;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class Stempelrahmen;

/**
 * Die Bankkonten eines Mandanten ("Bankkonten"): ein Konto nach dem anderen, mit
 * Bankauswahl, IBAN-Erzeugung aus Bankleitzahl und Konto und der Funktionsliste.
 */
class frmFirmenstammBanken : public QWidget {
    Q_OBJECT

public:
    explicit frmFirmenstammBanken(qint64 FirmenID, QWidget* eltern = nullptr);

    /// Öffnet die Konten des Mandanten als Kindfenster.
    static frmFirmenstammBanken* Aufruf(qint64 FirmenID);

    /// "Hinzufügen", "Bitte wählen ...", "Bearbeiten", "Löschen".
    QComboBox* funktionsliste() const { return m_cmbFunktion; }
    void ausfuehren();
    /// "Erzeugen": die IBAN aus Bank und Konto, Meldung 75, wenn keine deutsche entsteht.
    void ibanErzeugen();
    void navigieren(int schritt);
    int position() const { return m_position; }

    Auswahlliste* bank() const { return m_cmbBLZ; }
    QLineEdit* bic() const { return m_txtBIC; }
    QLineEdit* konto() const { return m_txtKonto; }
    QLineEdit* kontoinhaber() const { return m_txtKontoinhaber; }
    QLineEdit* iban() const { return m_txtIBAN; }
    QCheckBox* standardkonto() const { return m_chkStandardkonto; }
    QCheckBox* sperre() const { return m_chkSperre; }

signals:
    /// Das Fenster schließt; wer Konten anzeigt, liest sie neu.
    void geschlossen();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void kontenLesen(qint64 zeigen);
    void kontoZeigen();
    void funktionGewaehlt();
    void bankGewaehlt();
    Firmenkonto eingaben() const;
    bool speichern(bool neu);
    void loeschen();
    void speicherfehler(const DbFehler& fehler);

    qint64 m_firmenId;
    QList<Firmenkonto> m_konten;
    int m_position = -1;

    QLineEdit* m_txtFirmenNr;
    Auswahlliste* m_cmbBLZ;
    QLineEdit* m_txtBIC;
    QLineEdit* m_txtKonto;
    QLineEdit* m_txtKontoinhaber;
    QLineEdit* m_txtIBAN;
    QPushButton* m_cmdErzeugen;
    QCheckBox* m_chkStandardkonto;
    QCheckBox* m_chkSperre;
    QComboBox* m_cmbFunktion;
    QPushButton* m_cmdAusfuehren;
    Navigationsknoepfe m_nav {};
    Stempelrahmen* m_stempel;
};
