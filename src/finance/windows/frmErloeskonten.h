#pragma once

#include "Stammdateneditor.h"

/// Die Erlöskonten: Schlüssel ist der letzte plus 1, Stempel nur mit dem Tag.
Stammdatenbeschreibung erloeskontenBeschreibung();

/// Editor "Erlöskonten". Nach dem Anlegen sind die Felder leer, ohne Meldung.
class frmErloeskonten : public Stammdateneditor {
    Q_OBJECT

public:
    explicit frmErloeskonten(QWidget* eltern = nullptr)
        : Stammdateneditor(erloeskontenBeschreibung(), eltern)
    {
    }
    static frmErloeskonten* Aufruf() { return kindfensterOeffnen<frmErloeskonten>(); }
};
