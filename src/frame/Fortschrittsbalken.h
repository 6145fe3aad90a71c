#pragma once

#include "Fortschritt.h"

class QProgressBar;

/**
 * Macht aus dem Fortschritt langer Arbeit einen Balken: Bereich und Wert folgen der Meldung,
 * der Balken zeichnet sich in Abständen neu, ohne Ereignisse zu verarbeiten (die Arbeit
 * läuft womöglich in einer offenen Transaktion).
 */
Fortschritt fortschrittsbalken(QProgressBar* balken);
