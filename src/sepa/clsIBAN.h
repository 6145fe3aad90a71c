#pragma once

#include <QString>

/// Das IBAN-Format eines Landes, wie es in der Tabelle Laender steht.
struct clsIBAN {
    QString Land;
    int GesamtLaenge = 0;
    int LaengeBLZ = 0;
    int StartBLZ = 0;
    int Konto = 0;
};
