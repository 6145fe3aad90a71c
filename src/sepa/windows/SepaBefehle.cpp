/*
 * Links four command names of the main window to the windows they open. The lambdas capture
 * nothing, so they stay independent of the lifetime of fenster.
 */
#include "SepaBefehle.h"

#include "Hauptfenster.h"
#include "frmBeitraege.h"
#include "frmEinzugsermaechtigung.h"
#include "frmFinanzuebersicht.h"
#include "frmUpdate.h"

void sepaBefehleRegistrieren(Hauptfenster& fenster)
{
    fenster.setAktion(QStringLiteral("Einzugsermächtigungen"), [] { frmEinzugsermaechtigung::Aufruf(); });
    fenster.setAktion(QStringLiteral("Beitragsstufen"), [] { frmBeitraege::Aufruf(); });
    fenster.setAktion(QStringLiteral("Update BLZ"), [] { frmUpdate::Aufruf(); });
    fenster.setAktion(QStringLiteral("Sepa"), [] { frmFinanzuebersicht::Aufruf(); });
}
