/*
 * Loads the bank directory into a selection list: old contents go first, then columns and settings
 * are set, and the rows follow in one call.
 */
#include "Bankauswahl.h"

#include "Auswahlliste.h"
#include "Bankverzeichnis.h"

void BLZAnzeigen(Auswahlliste& liste)
{
    liste.leeren();
    QList<Auswahlspalte> spalten;
    for (const Listenspalte& s : BLZListenSpalten())
        spalten.append({ s.titel, s.breite });
    liste.spaltenSetzen(spalten);
    liste.setGebundeneSpalte(1);
    liste.setAnzeigespalte(1);
    liste.setAutoErgaenzen(true);
    QList<QStringList> zeilen;
    // The five cells must follow the column order of BLZListenSpalten().
    for (const BLZEintrag& bank : BLZListeFuellen())
        zeilen.append({ bank.ID, bank.Bezeichnung, bank.BIC, bank.PLZ, bank.Ort });
    liste.zeilenHinzufuegen(zeilen);
}
