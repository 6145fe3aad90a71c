/*
 * Binds two named commands of the main window to capture-free lambdas, so a form opens when its
 * command is triggered.
 */
#include "EinzugBeitragBefehle.h"

#include "Hauptfenster.h"
#include "frmBeitraege.h"
#include "frmEinzugsermaechtigung.h"

void einzugUndBeitragBefehleRegistrieren(Hauptfenster& fenster)
{
    fenster.setAktion(QStringLiteral("Einzugsermächtigungen"), [] { frmEinzugsermaechtigung::Aufruf(); });
    fenster.setAktion(QStringLiteral("Beitragsstufen"), [] { frmBeitraege::Aufruf(); });
}
