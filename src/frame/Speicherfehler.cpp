/*
 * Logs a failed save and then tells the user about it.
 */
#include "Speicherfehler.h"

#include "DbFehler.h"
#include "Fehlerprotokoll.h"

void speicherfehlerZeigen(const DbFehler& fehler, const QString& beschreibung, const QString& funktionsname,
    QWidget* eltern, const QString& text, Symbol symbol)
{
    // Logged first, so the entry does not wait for the user to close the message.
    fehlerProtokollieren(fehler, beschreibung, funktionsname);
    if (text.isEmpty())
        meldungMitTitel(QStringLiteral("FEHLER"), QStringLiteral("Fehler ist aufgetreten: \n") + fehler.text,
            Symbol::Fehler, eltern);
    else
        meldung(text, symbol, eltern);
}
