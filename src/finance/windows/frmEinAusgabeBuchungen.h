#pragma once

#include "Fensterhilfen.h"
#include "Journal.h"

#include <QWidget>

class Auswahlliste;
class Listenmodell;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTreeView;

/**
 * "Ein,-und Ausgabenbuchungen": das Journal der Kontobewegungen eines Mandanten. Erfassen,
 * Bearbeiten und Löschen laufender Einträge; "Übersicht" und "Archiv" listen sie im Zeitraum,
 * Vorschau und Druck über den Bericht rptEinAusBuchung. Archivierte Einträge bleiben, wie sie
 * sind; die Regeln dazu stehen im Journal, das Fenster zeigt ihren Grund.
 */
class frmEinAusgabeBuchungen : public QWidget {
    Q_OBJECT
public:
    enum Reiter { Erfassen, Uebersicht, Archiv };

    explicit frmEinAusgabeBuchungen(QWidget* eltern = nullptr);
    static frmEinAusgabeBuchungen* Aufruf();

    /// Die Nummer des gezeigten Eintrags (0: keiner).
    qint64 gezeigteBuchung() const { return m_gezeigt ? m_gezeigt->BuchungID : 0; }

private:
    void satzmengeLesen(qint64 zeigen);
    void eintragZeigen();
    void felderLeeren();
    Journaleintrag ausFeldern() const;
    void ausfuehren();
    void speichern(bool neu);
    void loeschen();
    void kontoGewaehlt();
    void listeLaden(int reiter);
    void listeKontextmenue(QTreeView* liste, int reiter, const QPoint& punkt);
    void berichtZeigen(int reiter, bool drucken);

    qint64 m_FirmenID; ///< der Mandant der Satzmenge (beim Öffnen gewählt)
    QList<qint64> m_saetze;
    int m_position = -1;
    std::optional<Journaleintrag> m_gezeigt;

    QTabWidget* m_reiter;
    QLineEdit* m_txtBuchungID;
    QLineEdit* m_txtAbweichend;
    Auswahlliste* m_cmbBewegungsart;
    QLineEdit* m_txtMitglied;
    Auswahlliste* m_cmbErloeskonto;
    QLineEdit* m_txtBetrag;
    QLineEdit* m_txtDatum;
    QPlainTextEdit* m_txtBuchungstext;
    QLineEdit* m_txtName;
    Auswahlliste* m_cmbBewegungscode;
    QCheckBox* m_chkGebucht;
    QCheckBox* m_chkArchiv;
    Auswahlliste* m_cmbMandant;
    Auswahlliste* m_cmbKonto;
    QLineEdit *m_txtKonto, *m_txtBLZ, *m_txtBIC, *m_txtInhaber, *m_txtIBAN, *m_txtSepaID;
    QLabel* m_lblStempel;
    QComboBox* m_cmbFunktion;
    QPushButton* m_cmdAusfuehren;
    Navigationsknoepfe m_nav {};
    QLineEdit* m_txtVon[2];
    QLineEdit* m_txtBis[2];
    Listenmodell* m_modell[2];
    QTreeView* m_liste[2];
};
