#pragma once

#include "Fensterhilfen.h"
#include "SepaEinzeldatensatz.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

/**
 * "SEPA-Einzeldatensatz bearbeiten ...": die Positionen eines Laufs, eine nach der anderen; der
 * Anwender erfasst Rückbelastung, Rückbuchungsbetrag, Zusatzkosten und Mahnstufe. Was an die
 * Bank ging (Betrag, Zahler, Bankverbindung, Zweck), bleibt unverändert und wird nur gezeigt.
 */
class frmSepaEinzeldatensatz : public QWidget {
    Q_OBJECT

public:
    explicit frmSepaEinzeldatensatz(QWidget* eltern = nullptr);

    /// Öffnet die Positionen des Laufs (MitgliederID 0: alle, sonst nur die des Mitglieds) als Kindfenster.
    static frmSepaEinzeldatensatz* Aufruf(qint64 SepaIndex, qint64 MitgliederID);

    /// Liest die Positionen und zeigt die erste; false, wenn sie nicht gelesen werden konnten.
    bool positionenLaden(qint64 SepaIndex, qint64 MitgliederID);
    /// "Ausführen" mit der gewählten Funktion.
    void ausfuehren();
    /// Die gezeigte Position (Zeile der geladenen), -1 ohne.
    int position() const { return m_position; }
    int anzahl() const { return int(m_positionen.size()); }

private:
    void zeigen(int position);
    void navigieren(int schritt);
    void rueckbelastungGeschaltet(bool an);
    void mahnungGeschaltet(bool an);
    void betragVerlassen(QLineEdit* feld);
    void mitgliedSuchen();
    void speichern();
    /// Die Position mit den Eingaben der Felder; nichts, wenn ein Betrag keine Zahl ist.
    std::optional<SepaPosition> eingaben();

    QList<SepaPosition> m_positionen;
    int m_position = -1;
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
    Navigationsknoepfe m_navigation {};
};
