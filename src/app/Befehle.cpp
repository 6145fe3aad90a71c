/*
 * Fills the main window with its commands by passing it to one registration function per
 * subsystem; the backup and interface windows are bound here directly.
 */
#include "Befehle.h"

#include "FinanzBefehle.h"
#include "Hauptfenster.h"
#include "MandantenBefehle.h"
#include "MitgliederBefehle.h"
#include "PersonalBefehle.h"
#include "SepaBefehle.h"
#include "Stammdatenbefehle.h"
#include "frmDatensicherung.h"
#include "frmSchnittstelle.h"
#include "StatistikfensterBefehle.h"

void programmBefehleRegistrieren(Hauptfenster& fenster)
{
    stammdatenBefehleRegistrieren(fenster);
    mandantenBefehleRegistrieren(fenster);
    personalBefehleRegistrieren(fenster);
    mitgliederBefehleRegistrieren(fenster);
    sepaBefehleRegistrieren(fenster);
    finanzBefehleRegistrieren(fenster);
    // The lambda captures nothing; the window is opened when the command runs, not at
    // registration.
    fenster.setAktion(QStringLiteral("Datensicherung"), [] { frmDatensicherung::Aufruf(); });
    fenster.setAktion(QStringLiteral("Schnittstelle"), [] { frmSchnittstelle::Aufruf(); });
    statistikBefehleRegistrieren(fenster);
}
