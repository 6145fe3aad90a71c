/*
 * Selects the function first, because the button's state is read afterwards; a locked button
 * leaves the caught messages untouched.
 */
#include "Bedienung.h"

#include "Meldungsfaenger.h"

#include <QPushButton>

bool funktionAusfuehren(Stammdateneditor& editor, Funktion f, Meldungsfaenger* meldungen)
{
    editor.funktionWaehlen(f);
    if (!editor.ausfuehrenKnopf()->isEnabled())
        return false;
    if (meldungen)
        meldungen->gezeigt.clear();
    editor.ausfuehrenKnopf()->click();
    return true;
}
