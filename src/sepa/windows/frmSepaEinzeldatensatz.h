#pragma once

#include "Datensatzfenster.h"
#include "SepaEinzeldatensatz.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

/**
 * "SEPA-Einzeldatensatz bearbeiten ...": die Positionen eines Laufs, eine nach der anderen; der
 * Anwender erfasst Rückbelastung, Rückbuchungsbetrag, Zusatzkosten und Mahnstufe. Was an die
 * Bank ging (Betrag, Zahler, Bankverbindung, Zweck), bleibt unverändert und wird nur gezeigt.
 * Ungespeicherte Eingaben gehen beim Blättern und Schließen nicht verloren: das Fenster fragt.
 */
class frmSepaEinzeldatensatz : public Datensatzfenster {
    Q_OBJECT

public:
    explicit frmSepaEinzeldatensatz(QWidget* eltern = nullptr);

    /**
     * Öffnet die Positionen des Laufs (MitgliederID 0: alle, sonst nur die des Mitglieds) als
     * Kindfenster und zeigt die Position @p Pos (ohne: die erste).
     */
    static frmSepaEinzeldatensatz* Aufruf(qint64 SepaIndex, qint64 MitgliederID, qint64 Pos = -1);

    /// Liest die Positionen und zeigt die mit @p Pos (ohne: die erste); false, wenn sie nicht gelesen werden konnten.
    bool positionenLaden(qint64 SepaIndex, qint64 MitgliederID, qint64 Pos = -1);
    /// "Ausführen" mit der gewählten Funktion.
    void ausfuehren();
    int anzahl() const override { return int(m_positionen.size()); }
    /// Die gezeigte Position des Laufs (Spalte Pos); -1 ohne.
    qint64 gezeigtePosition() const;

protected:
    void datensatzZeigen() override;
    /// Positionen entstehen nur im Einzugslauf; einen neuen Satz beginnt dieses Fenster nie.
    void felderLeeren() override { }
    bool eingabenSpeichern() override { return speichern(); }

private:
    void rueckbelastungGeschaltet(bool an);
    void mahnungGeschaltet(bool an);
    void betragVerlassen(QLineEdit* feld);
    void mitgliedSuchen();
    bool speichern();
    /// Die Position mit den Eingaben der Felder; nichts, wenn ein Betrag keine Zahl ist.
    std::optional<SepaPosition> eingaben();

    QList<SepaPosition> m_positionen;
    bool m_zeigt = false; ///< Felder werden gerade aus der Position gefüllt, nicht vom Anwender

    QComboBox* m_cmbFunktion;
    QPushButton* m_cmdAusfuehren;
    QLineEdit* m_txtSepaIndex;
    QLineEdit* m_txtMitgliederID;
    QLineEdit* m_txtEmpfaenger;
    QLineEdit* m_txtBLZ;
    QLineEdit* m_txtKonto;
    QLineEdit* m_txtBank;
    QLineEdit* m_txtAusfuehrung;
    QLineEdit* m_txtBetrag;
    QLineEdit* m_txtRueckbuchungsBetrag;
    QLineEdit* m_txtZusatzBetrag;
    QLineEdit* m_txtVerwendungszweck;
    QLineEdit* m_txtBIC;
    QLineEdit* m_txtIBAN;
    QCheckBox* m_chkRueckbuchung;
    QCheckBox* m_chkMahnung;
    QComboBox* m_cmbStufe;
    QLineEdit* m_txtDatumAnlage;
    QLineEdit* m_txtAnwender;
    QLineEdit* m_txtDatumAenderung;
    QLineEdit* m_txtAenderungsAnwender;
};
