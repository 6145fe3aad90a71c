#pragma once

#include "Stammdateneditor.h"

/**
 * Der Editor der Nummernkreise ("Nummernkreise"): zeigt jeden Kreis mit Schlüssel,
 * Bezeichnung und Wert; nur "Bearbeiten" ist möglich, angelegt werden Kreise nie.
 */
class frmNummerkreise : public Stammdateneditor {
    Q_OBJECT

public:
    explicit frmNummerkreise(QWidget* eltern = nullptr);

    static frmNummerkreise* Aufruf();
};
