#pragma once

#include "Stammdateneditor.h"

/// Die Bewegungscodes mit ihrem Gültigkeitszeitraum, den nichts auswertet; Leeres wird NULL.
Stammdatenbeschreibung bewegungscodesBeschreibung();

/// Editor "Aktions,- und Bewegungscodes" (Befehl "Codes").
class frmBewegungscodes : public Stammdateneditor {
    Q_OBJECT

public:
    explicit frmBewegungscodes(QWidget* eltern = nullptr)
        : Stammdateneditor(bewegungscodesBeschreibung(), eltern)
    {
    }
    static frmBewegungscodes* Aufruf() { return kindfensterOeffnen<frmBewegungscodes>(); }
};
