#pragma once

#include <QStringList>

/**
 * tavctl kontoauszug-import: liest einen Kontoauszug (CSV oder camt.053, auch als ZIP) für einen
 * Mandanten und sein Konto ein, wie "Kontoauszug einlesen" im Fenster. Schreibt, wie viele
 * Zeilen eingelesen, als schon vorhanden übergangen und als Rücklastschrift erkannt wurden.
 * Rückgabewert 0 nur bei Erfolg, 1 wenn der Import scheitert (nichts gespeichert), 2 bei
 * falschem Aufruf.
 */
int kontoauszugImportBefehl(const QStringList& argumente);
