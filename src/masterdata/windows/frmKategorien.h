#pragma once

#include "Stammdateneditor.h"

/// Der Editor der Kategorien ("Kategorien"); eine Bezeichnung gibt es nur einmal.
class frmKategorien : public Stammdateneditor {
    Q_OBJECT

public:
    explicit frmKategorien(QWidget* eltern = nullptr);

    static frmKategorien* Aufruf();
};
