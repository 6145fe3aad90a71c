/*
 * Ties the main window's command PersonalNeu to opening frmPersonal.
 */
#include "PersonalBefehle.h"

#include "Hauptfenster.h"
#include "frmPersonal.h"

void personalBefehleRegistrieren(Hauptfenster& fenster)
{
    fenster.setAktion(QStringLiteral("PersonalNeu"), [] { frmPersonal::Aufruf(); });
}
