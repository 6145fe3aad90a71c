#pragma once

#include "DbFehler.h"

#include <QString>

#include <functional>
#include <optional>

/**
 * Legt einen Satz mit der nächsten Nummer eines Nummernkreises an: Ziehen (NummerZiehen, Schritt 1)
 * und @p einfuegen laufen in einer Transaktion der Hauptverbindung. Scheitert das Einfügen oder
 * das Festschreiben, ist nichts geschehen: die Nummer bleibt frei für den nächsten Satz, statt
 * verbraucht zu sein oder einem zweiten Satz noch einmal zugeteilt zu werden.
 *
 * @param einfuegen schreibt den Satz mit der gezogenen Nummer auf der Hauptverbindung
 * @return die vergebene Nummer; nichts bei einem Fehler (@p fehler). Protokolliert wird beim Aufrufer.
 */
std::optional<qint64> mitNeuerNummerAnlegen(
    const QString& nummernkreis, const std::function<DbFehler(qint64 nummer)>& einfuegen, DbFehler* fehler = nullptr);
