#pragma once

#include "Stammdateneditor.h"

/// Die Bewegungsarten des Ein- und Ausgabenjournals; leere Texte werden NULL.
Stammdatenbeschreibung bewegungsartenBeschreibung();

/// Editor "Bewegungsarten". Gelöscht wird auch, was Journalzeilen noch nennen.
class frmBewegungsarten : public Stammdateneditor {
    Q_OBJECT

public:
    explicit frmBewegungsarten(QWidget* eltern = nullptr);
    static frmBewegungsarten* Aufruf() { return kindfensterOeffnen<frmBewegungsarten>(); }

private:
    void dokumentWaehlen();
};
