#pragma once

#include <QStringList>

/// tavctl iban-berechnen LAND BLZ KONTO [--programmordner DIR]: schreibt die IBAN; 1, wenn keine entsteht.
int ibanBerechnenBefehl(const QStringList& argumente);

/// tavctl iban-pruefen IBAN: Status 0 bei gültigen Prüfziffern, sonst 1 (Leerzeichen erlaubt).
int ibanPruefenBefehl(const QStringList& argumente);

/**
 * tavctl blz-import DATEI [--programmordner DIR]: ersetzt das Bankleitzahlenverzeichnis der
 * Datenbank durch die Datei (Semikolon-Datei oder Bankleitzahlendatei der Bundesbank).
 */
int blzImportBefehl(const QStringList& argumente);
