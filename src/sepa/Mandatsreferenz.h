#pragma once

#include <QString>

/**
 * Die Mandatsreferenz einer Zahlung: numerische Referenzen fünfstellig mit führenden Nullen,
 * andere unverändert; ohne Referenz die Nummer der Zahlung im Lauf, fünfstellig. Die Nummer
 * gilt nur noch für alte Läufe, die so geschrieben wurden; ein neuer Lauf nimmt ohne Referenz
 * die Vorgabe des Mitglieds (MandatsreferenzNeuesMandat).
 */
QString SepaMandatsreferenz(const QString& MandatsID, int nummer);

/**
 * Die Referenz, die ein neues Mandat eines Mitglieds erhält: seine Mitglieder-Nr. Das
 * Mitgliederfenster belegt damit das Feld vor, und ein Lauf nimmt sie für ein Mitglied ohne
 * gespeicherte Referenz; so trägt jedes Mitglied in jedem Lauf dieselbe, von anderen
 * verschiedene Referenz.
 */
QString MandatsreferenzNeuesMandat(const QString& MitgliederNr);

/// Die Referenz, unter der ein neuer Lauf das Mandat einzieht: die gespeicherte, ohne sie die Vorgabe des Mitglieds.
QString SepaMandatsreferenzDesMitglieds(const QString& MandatsID, qint64 MitgliederID);
