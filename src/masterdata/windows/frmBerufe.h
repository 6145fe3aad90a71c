#pragma once

#include "Stammdateneditor.h"

/// Der Editor der Berufe ("Berufe").
class frmBerufe : public Stammdateneditor {
    Q_OBJECT

public:
    explicit frmBerufe(QWidget* eltern = nullptr);

    static frmBerufe* Aufruf();
};
