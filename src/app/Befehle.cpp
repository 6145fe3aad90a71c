#include "Befehle.h"

#include "FinanzBefehle.h"
#include "MandantenBefehle.h"
#include "MitgliederBefehle.h"
#include "PersonalBefehle.h"
#include "SepaBefehle.h"
#include "Stammdatenbefehle.h"
#include "StatistikfensterBefehle.h"

void programmBefehleRegistrieren(Hauptfenster& fenster)
{
    stammdatenBefehleRegistrieren(fenster);
    mandantenBefehleRegistrieren(fenster);
    personalBefehleRegistrieren(fenster);
    mitgliederBefehleRegistrieren(fenster);
    sepaBefehleRegistrieren(fenster);
    finanzBefehleRegistrieren(fenster);
    statistikBefehleRegistrieren(fenster);
}
