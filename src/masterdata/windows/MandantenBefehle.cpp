/*
 * Links the menu command for Mandanten to opening the frmFirmen window.
 */
#include "MandantenBefehle.h"

#include "Hauptfenster.h"
#include "frmFirmen.h"

void mandantenBefehleRegistrieren(Hauptfenster& fenster)
{
    fenster.setAktion(QStringLiteral("AdresseBearbeitenIntern"), [] { frmFirmen::Aufruf(); });
}
