#pragma once

#include "Fortschritt.h"

#include <QString>

/// Fragt auf dem Terminal nach einem Kennwort, ohne die Eingabe anzuzeigen; leer ohne Terminal.
QString kennwortAbfragen(const QString& aufforderung);

/// Schreibt eine Zeile auf die Fehlerausgabe.
void fehlerAusgeben(const QString& text);
/// Schreibt eine Zeile auf die Standardausgabe.
void ausgeben(const QString& text);

/// Fortschritt als Zeilen "was: erledigt von gesamt" auf der Fehlerausgabe, je Zehntel eine.
Fortschritt fortschrittAufFehlerausgabe(const QString& was);
