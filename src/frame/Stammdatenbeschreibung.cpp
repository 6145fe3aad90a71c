/*
 * Shows the message configured for an action and collects the required columns for a given check.
 */
#include "Stammdatenbeschreibung.h"

void Rueckmeldung::zeigen(QWidget* eltern) const
{
    // A catalogue number takes precedence over text; with neither, nothing appears.
    if (katalog != 0)
        katalogmeldung(katalog, symbol, QString(), eltern);
    else if (!text.isEmpty())
        meldung(text, symbol, eltern);
}

QStringList Stammdatenbeschreibung::pflichtspalten(Pflichtfall fall) const
{
    QStringList spalten;
    if (schluessel.pflicht.testFlag(fall))
        spalten.append(schluessel.spalte);
    for (const Stammdatenfeld& f : felder) {
        if (f.pflicht.testFlag(fall))
            spalten.append(f.spalte);
    }
    return spalten;
}
