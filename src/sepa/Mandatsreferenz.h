#pragma once

#include <QString>

/**
 * Die Mandatsreferenz einer Zahlung: numerische Referenzen fünfstellig mit führenden Nullen,
 * andere unverändert; ohne Referenz die Nummer der Zahlung im Lauf, fünfstellig.
 */
QString SepaMandatsreferenz(const QString& MandatsID, int nummer);
