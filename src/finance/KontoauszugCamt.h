#pragma once

#include "Kontoauszugszeile.h"

#include <QByteArray>

/**
 * Liest einen Kontoauszug im ISO-20022-Format camt.053 (Versionen .001.02 und .001.08, wie die
 * deutschen Banken sie liefern). Jeder Einzelumsatz (TxDtls) einer Buchung wird eine Zeile, eine
 * Buchung ohne Einzelumsätze eine Zeile. Gegenseite ist die Partei, die nicht das eigene Konto
 * ist. Eine Rücklastschrift erkennt der Leser an der Buchung selbst: eine Belastung mit
 * Rückgabegrund, mit Transaktionscode IDDT/UPDD (auch RCDD, PRDD) oder dem Geschäftsvorfall
 * 108/109. Fehlerhaftes, abgeschnittenes oder fremdes XML wird ganz abgelehnt, ebenso ein Dokument
 * mit DOCTYPE (dessen Entitäten werden nie aufgelöst) oder in ungültigem Zeichensatz.
 */
Auszugsdatei kontoauszugCamtLesen(const QByteArray& daten);
