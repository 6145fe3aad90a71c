#pragma once

#include "Laufhistorie.h"

#include <QWidget>

class Auswahlliste;
class Listenmodell;
class Listensortierung;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;

/**
 * "Finanzübersicht": die SEPA-Läufe eines Mandanten in einem Ausführungszeitraum. Von hier aus
 * werden ihre Berichte gedruckt, ihre Positionen nachbearbeitet (Rückbelastung, Mahnung) und
 * ihre Datei neu erstellt.
 */
class frmFinanzuebersicht : public QWidget {
    Q_OBJECT

public:
    /// Die Einträge der Funktionsliste in ihrer Reihenfolge.
    enum class Funktion {
        BitteWaehlen,
        BegleitzettelDrucken,
        BegleitzettelVorschau,
        ListeDrucken,
        ListeVorschau,
        MandantDrucken,
        MandantVorschau,
        Bearbeiten,
        MitarbeiterDrucken,
        MitarbeiterVorschau,
        VerbandDrucken,
        VerbandVorschau,
        DateiNeu,
    };

    explicit frmFinanzuebersicht(QWidget* eltern = nullptr);
    ~frmFinanzuebersicht() override;
    static frmFinanzuebersicht* Aufruf();

    /// "Aktualisieren": liest die Läufe des Zeitraums neu.
    void DatenAnzeigen();
    /// "Ausführen" mit der gewählten Funktion für den gewählten Lauf.
    void ausfuehren();
    /// Der Lauf der gewählten Zeile; 0 ohne Wahl.
    qint64 gewaehlterLauf() const;

private:
    void datumVonVerlassen();

    QList<Laufzeile> m_laeufe;
    Listenmodell* m_modell;
    Listensortierung* m_sortierung;
    Auswahlliste* m_cmbFirma;
    QLineEdit* m_txtDatumVon;
    QLineEdit* m_txtDatumBis;
    QPushButton* m_cmdAktualisieren;
    QTreeView* m_lvLaeufe;
    QLabel* m_lblGesamtsumme;
    QComboBox* m_cmbFunktion;
    QPushButton* m_cmdAusfuehren;
};
