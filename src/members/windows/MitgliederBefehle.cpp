/*
 * Registers a command that creates a new window on each call and prepares it through Aufruf()
 * before showing it.
 */
#include "MitgliederBefehle.h"

#include "Hauptfenster.h"
#include "Kindfenster.h"
#include "frmMitglieder.h"

void mitgliederBefehleRegistrieren(Hauptfenster& fenster)
{
    fenster.setAktion(QStringLiteral("MitgliederNeu"), [] {
        auto* f = new frmMitglieder;
        f->Aufruf(QStringLiteral("Erstellen"), 0, 1, QStringLiteral("*"), QStringLiteral("*"));
        kindfensterZeigen(f);
    });
}
