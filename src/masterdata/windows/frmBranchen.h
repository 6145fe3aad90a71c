#pragma once

#include "Stammdateneditor.h"

/// Der Editor der Branchen ("Branchen"); eine Bezeichnung gibt es nur einmal.
class frmBranchen : public Stammdateneditor {
    Q_OBJECT

public:
    explicit frmBranchen(QWidget* eltern = nullptr);

    static frmBranchen* Aufruf();
};
