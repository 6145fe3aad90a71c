#pragma once

#include <QDate>
#include <QString>

/**
 * Der nächste Geschäftstag des Zahlungsverkehrs ab @p datum: Samstag, Sonntag und die
 * TARGET2-Feiertage (1. Januar, Karfreitag, Ostermontag, 1. Mai, 25. und 26. Dezember)
 * werden übersprungen, an ihnen verrechnen Banken keine Lastschriften.
 */
QDate WochenendeUeberspringen(const QDate& datum);

/// Der früheste Ausführungstermin einer Lastschriftart ab @p heute: CORE 6, COR1 2, B2B 1 Tag(e) Vorlauf.
QDate Ausfuehrungstermin(const QString& lastschriftart, const QDate& heute);
