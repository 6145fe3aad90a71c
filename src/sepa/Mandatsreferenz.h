#pragma once

#include <QString>

/**
 * Die Mandatsreferenz einer Zahlung: numerische Referenzen fünfstellig mit führenden Nullen,
 * andere unverändert; ohne Referenz die Nummer der Zahlung im Lauf, fünfstellig.
 */
QString SepaMandatsreferenz(const QString& MandatsID, int nummer);

/**
 * Die End-to-End-Referenz einer Zahlung: Laufnummer und Nummer der Zahlung im Lauf, vierstellig
 * ("17-0005"). Die Nummer allein wiederholt sich in jedem Lauf; eine Rücklastschrift, die nur
 * ihre Referenz nennt, träfe sonst die Zahlung eines anderen Mitglieds in einem anderen Lauf.
 * Gespeicherte Läufe behalten ihre Referenzen.
 */
QString SepaEndToEndId(qint64 SepaIndex, int nummer);
