/*
 * Binds the finance action names to the windows they open: each name is handed to the main window
 * with a small callback, and a form's static Aufruf() runs only when that callback is invoked.
 */
#include "FinanzBefehle.h"

#include "Hauptfenster.h"
#include "frmBewegungsarten.h"
#include "frmBewegungscodes.h"
#include "frmBuchungen.h"
#include "frmEinAusgabeBuchungen.h"
#include "frmErloeskonten.h"
#include "frmKontoauszuege.h"
#include "frmMahnungen.h"
#include "frmMitgliederbuchhaltung.h"

// The lambdas capture nothing, so they hold no reference to fenster and remain valid after this
// function returns.
void finanzBefehleRegistrieren(Hauptfenster& fenster)
{
    fenster.setAktion(QStringLiteral("Erlöskonten"), [] { frmErloeskonten::Aufruf(); });
    fenster.setAktion(QStringLiteral("Bewegungsarten"), [] { frmBewegungsarten::Aufruf(); });
    fenster.setAktion(QStringLiteral("Codes"), [] { frmBewegungscodes::Aufruf(); });
    // Action name and form name differ here and in the next entry, so search by the string.
    fenster.setAktion(QStringLiteral("AutoSepa"), [] { frmMitgliederbuchhaltung::Aufruf(); });
    fenster.setAktion(QStringLiteral("ManuellSepa"), [] { frmBuchungen::Aufruf(); });
    fenster.setAktion(QStringLiteral("Ein,-und Ausgaben"), [] { frmEinAusgabeBuchungen::Aufruf(); });
    fenster.setAktion(QStringLiteral("Mahnungen"), [] { frmMahnungen::Aufruf(); });
    fenster.setAktion(QStringLiteral("Kontoauszüge"), [] { frmKontoauszuege::Aufruf(); });
}
