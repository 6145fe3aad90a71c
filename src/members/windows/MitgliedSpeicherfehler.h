#pragma once

#include "DbFehler.h"

class QWidget;

/**
 * Zeigt zu einem misslungenen Speichern die passende Meldung: doppelte Nummer (3022),
 * unzulässige Eingabe (3464); jeden anderen Fehler schreibt es ins Logbuch.
 */
void speicherfehlerMelden(const DbFehler &fehler, QWidget *eltern = nullptr);
