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
 * "Bearbeiten ..." öffnet die Position, "Gesamtliste drucken" zeigt die Liste als Bericht;
 * Mahnbriefe stehen in der Funktionsliste, solange es ihre Vorlagen nicht gibt gesperrt.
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

private:
    QList<Mahnung> m_mahnungen;
    Listenmodell* m_modell;
    Listensortierung* m_sortierung;
    QTreeView* m_lvMahnungen;
    QComboBox* m_cmbFunktion;
    QPushButton* m_cmdAusfuehren;
};
