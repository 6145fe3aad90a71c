#pragma once

#include "Stammdateneditor.h"

/// Der Editor der Anreden ("Anreden").
class frmAnreden : public Stammdateneditor {
    Q_OBJECT

public:
    explicit frmAnreden(QWidget* eltern = nullptr);

    static frmAnreden* Aufruf();
};
