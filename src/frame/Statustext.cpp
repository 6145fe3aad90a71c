/*
 * Passes status texts on to the main window, which may be absent.
 */
#include "Statustext.h"

#include "Hauptfenster.h"

void Statustext(const QString& text)
{
    if (Hauptfenster* h = hauptfenster())
        h->statustextSetzen(text);
}
