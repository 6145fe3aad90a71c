#pragma once

#include "Stammdateneditor.h"

/// Die Beitragsstufen (Tabelle Beitraege) mit ihrem Monatsbeitrag.
Stammdatenbeschreibung beitraegeBeschreibung();

/// Editor "Beiträge". Eine Stufe, die Mitglieder nutzen, bleibt beim Löschen stehen.
class frmBeitraege : public Stammdateneditor {
    Q_OBJECT

public:
    explicit frmBeitraege(QWidget* eltern = nullptr)
        : Stammdateneditor(beitraegeBeschreibung(), eltern)
    {
    }
    static frmBeitraege* Aufruf() { return kindfensterOeffnen<frmBeitraege>(); }
};
