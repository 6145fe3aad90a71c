/*
 * Sorts the outcome of a save by error number: two input errors are explained to the user in a
 * message box, others go to the log without a box from here.
 */
#include "MitgliedSpeicherfehler.h"

#include "Fehlerprotokoll.h"
#include "Meldungsbox.h"

void speicherfehlerMelden(const DbFehler &fehler, QWidget *eltern)
{
    switch (fehler.nummer) {
    // Zero means no error, so a caller can pass on the result without testing it first.
    case 0:
        return;
    case Jet::DoppelterSchluessel:
        meldung(QStringLiteral("Ein Mitglied mit dieser Nummer befindet sich bereits in der Datenbank.\n"
                               "Bitte verwenden Sie eine andere Nummer oder überprüfen Sie, ob dieses Mitglied "
                               "bereits gespeichert wurde!!"),
                Symbol::Fehler, eltern);
        return;
    case Jet::Datentypkonflikt:
        meldung(QStringLiteral("Sie haben Daten in ein Feld eingetragen, die nicht zulässig sind.\n"
                               "Wiederholen Sie Ihre Eingabe!!"),
                Symbol::Fehler, eltern);
        return;
    default:
        fehlerProtokollieren(fehler, QStringLiteral("Fehler beim Speicher der Mitglieder."), QStringLiteral("Speichern"));
    }
}
