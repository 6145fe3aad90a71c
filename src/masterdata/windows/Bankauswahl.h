#pragma once

class Auswahlliste;

/**
 * Füllt eine Auswahlliste mit allen Banken (BLZListeFuellen): Bankleitzahl gebunden und
 * angezeigt, dazu Bezeichnung, BIC, PLZ und Ort.
 */
void BLZAnzeigen(Auswahlliste& liste);
