/*
 * Connects command names of the main window with the dialogs they open.
 */
#include "Rahmenbefehle.h"

#include "Hauptfenster.h"
#include "frmAnwender.h"
#include "frmMandantWechsel.h"
#include "frmNummerkreise.h"
#include "frmProgrammSperren.h"

void rahmenBefehleRegistrieren(Hauptfenster& hauptfenster)
{
    // The reference is captured, not a copy, so the main window must outlive the stored action.
    // The other three actions need no window and capture nothing.
    hauptfenster.setAktion(QStringLiteral("Sperren"), [&hauptfenster] { frmProgrammSperren::Aufruf(&hauptfenster); });
    hauptfenster.setAktion(QStringLiteral("Anwender"), [] { frmAnwender::Aufruf(); });
    hauptfenster.setAktion(QStringLiteral("Mandant wechsel"), [] { frmMandantWechsel::Aufruf(); });
    hauptfenster.setAktion(QStringLiteral("Nummernkreise"), [] { frmNummerkreise::Aufruf(); });
}
