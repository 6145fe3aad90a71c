#pragma once

#include "DbFehler.h"
#include "clsIBAN.h"

#include <QSqlDatabase>
#include <QString>

#include <optional>

/**
 * Rest einer ganzen Zahl, als Dezimaltext gegeben (optional mit Vorzeichen), beim Teilen
 * durch @p Teiler: 0 ≤ Rest < Teiler, exakt für beliebig viele Stellen.
 * @return -1, wenn der Teiler nicht positiv oder der Text keine ganze Zahl ist
 */
qint64 ModuloRest(const QString& Zahl, qint64 Teiler);

/**
 * Rest eines Ziffertextes beim Teilen durch @p Teiler, stellenweise wie bei der schriftlichen
 * Division, sodass nie eine große Zahl entsteht.
 * @return -1, wenn der Teiler nicht positiv ist oder der Text etwas anderes als Ziffern enthält
 */
qint64 RestStellenweise(QStringView Ziffern, qint64 Teiler);

/// Das Format eines Landes aus Laender, oder nichts, wenn es keine Zeile gibt.
std::optional<clsIBAN> laenderformatLesen(QSqlDatabase db, const QString& Land, DbFehler* fehler = nullptr);

/**
 * Die IBAN eines Landes aus Bankleitzahl und Kontonummer nach dem Format in Laender.
 * Bankleitzahl und Konto werden links mit Nullen auf ihre Länge gebracht; längere Werte
 * behalten alle Stellen, leere bleiben leer.
 * @return die IBAN ohne Leerzeichen, leer ohne Laender-Zeile oder bei unbrauchbaren Zeichen
 */
QString IBANBerechnen(const QString& Land, const QString& BLZ, const QString& Konto, DbFehler* fehler = nullptr);

/// Die deutsche IBAN ohne Blick in Laender; leer, wenn BLZ (8) oder Konto (10) zu lang oder keine Ziffern sind.
QString IBANBerechnenDE(const QString& BLZ, const QString& Konto);

/// Prüft die Prüfziffern einer IBAN (MOD 97-10); Leerzeichen und Kleinschreibung sind erlaubt.
bool IBANPruefen(const QString& IBAN);

/// Die IBAN ohne Leerzeichen, so wie sie gespeichert und in SEPA-Dateien geschrieben wird.
QString ibanOhneLeerzeichen(const QString& IBAN);

/// IBAN, BIC oder Gläubiger-ID, wie eine SEPA-Datei sie trägt: ohne Leerzeichen, groß geschrieben.
QString sepaKennung(const QString& wert);

/// Das Land einer IBAN: ihre ersten beiden Zeichen, groß geschrieben (leer bei kürzeren Texten).
QString ibanLand(const QString& IBAN);

/**
 * Gehört das Land der IBAN zum SEPA-Raum? Nur in diese Länder lässt sich per SEPA-Lastschrift
 * einziehen; eine Datei mit einer anderen IBAN weist die Bank ab oder bucht sie falsch.
 */
bool ibanImSepaRaum(const QString& IBAN);

/**
 * Liegt die Bank der IBAN in einem SEPA-Land außerhalb des EWR (Schweiz, Vereinigtes
 * Königreich mit Jersey, Guernsey und Isle of Man, Monaco, San Marino, Andorra, Vatikan,
 * Gibraltar, ...)? Für solche Zahler verlangt das Regelwerk die Anschrift in der Lastschrift.
 */
bool ibanAusserhalbEwr(const QString& IBAN);

/**
 * Passt das Land der BIC (Stellen 5 und 6) zum Land der IBAN? Gebiete ohne eigene IBAN führen
 * die IBAN ihres Mutterlandes (Jersey die britische, Guadeloupe die französische, Åland die
 * finnische) und passen zu ihr.
 */
bool bicPasstZurIban(const QString& BIC, const QString& IBAN);
