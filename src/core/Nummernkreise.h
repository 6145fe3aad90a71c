#pragma once

#include "DbFehler.h"

#include <QString>

#include <optional>

/**
 * Zieht die nächste Nummer eines Nummernkreises: Wert + @p schritt, die erste Nummer eines
 * Kreises mit Wert 0 ist also 1. Der neue Wert steht danach in NummernKreise.
 *
 * Erhöhen und Lesen sind eine einzige Anweisung: zwei Arbeitsplätze, die gleichzeitig ziehen,
 * erhalten nie dieselbe Nummer; der zweite wartet, bis der erste fertig ist (höchstens die
 * Sperrwartezeit der Datenbank, danach 3045). Ein Kreis läuft nie über: kann er die nächste
 * Nummer nicht mehr als 64-Bit-Zahl ausgeben, schlägt das Ziehen mit einer Meldung fehl und
 * der Wert bleibt stehen.
 *
 * @param schritt mindestens 1
 * @return die neue Nummer; nichts bei einem Fehler (@p fehler: 3021, wenn es den Kreis nicht
 *         gibt, sonst der Grund). Protokolliert wird beim Aufrufer.
 */
std::optional<qint64> NummerZiehen(const QString& Schluessel, qint64 schritt = 1, DbFehler* fehler = nullptr);
