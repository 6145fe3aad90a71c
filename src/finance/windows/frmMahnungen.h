#pragma once

#include "Mahnungen.h"

#include <QWidget>

class Listenmodell;
class Listensortierung;
class QComboBox;
class QPushButton;
class QTreeView;

/**
 * "Mahnungsübersicht": die zurückgebuchten Lastschriften des Mandanten mit Betrag und Mahnstufe.
 * "Drucken ..." druckt die Mahnbriefe der angekreuzten Zeilen, "Bearbeiten ..." öffnet die
 * Position, "Gesamtliste drucken" zeigt die Liste als Bericht.
 */
class frmMahnungen : public QWidget {
    Q_OBJECT

public:
    enum class Funktion { BitteWaehlen, Drucken, Bearbeiten, Gesamtliste };

    explicit frmMahnungen(QWidget* eltern = nullptr);
    static frmMahnungen* Aufruf();

    /// Füllt die Liste mit den Mahnungen des aktuellen Mandanten.
    void MahnungenAnzeigen();
    void ausfuehren();
    /// Die Mahnung der gewählten Zeile; nichts ohne Wahl.
    std::optional<Mahnung> gewaehlteMahnung() const;
    /// Druckt die Mahnbriefe der angekreuzten Zeilen in der Reihenfolge der Liste.
    void mahnbriefeDrucken();

protected:
    /// Während des Drucks bleibt das Fenster offen: die Briefe der Liste sind noch nicht alle gedruckt.
    void closeEvent(QCloseEvent* ereignis) override;

private:
    QList<Mahnung> m_mahnungen;
    bool m_druckt = false;
    Listenmodell* m_modell;
    Listensortierung* m_sortierung;
    QTreeView* m_lvMahnungen;
    QComboBox* m_cmbFunktion;
    QPushButton* m_cmdAusfuehren;
};
