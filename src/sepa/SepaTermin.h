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

/**
 * Ob die Bank einen Auftrag zum Termin @p termin annimmt, der @p heute eingereicht wird: frühestens
 * der nächste Geschäftstag nach heute, und selbst ein Geschäftstag (TARGET2). Der Einzugslauf und
 * die Neuerstellung der Datei eines alten Laufs prüfen damit gleich.
 * @return leer, wenn der Termin gilt, sonst der Grund mit dem nächsten möglichen Termin
 */
QString AusfuehrungsterminPruefen(const QDate& termin, const QDate& heute);
