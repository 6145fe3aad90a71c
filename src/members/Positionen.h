#pragma once

#include "DbFehler.h"

#include <QSqlDatabase>

#include <optional>

/// Die Tabellen mit Positionen je Mitglied.
enum class Positionstabelle { Zahlungslauf, Korrespondenz };

/// Höchste Position der Zeilen eines Mitglieds plus 1 (1 ohne Zeilen); nichts bei einem Fehler.
std::optional<int> naechstePosition(QSqlDatabase db, Positionstabelle tabelle, qint64 FirmenID, qint64 MitgliederID,
                                    DbFehler *fehler);

/**
 * Nummeriert die Zeilen eines Mitglieds eines Mandanten in ihrer Reihenfolge 1, 2, 3 … ohne
 * Lücken. Läuft in der Transaktion des Aufrufers; die Mitglieds-Nr ist 64 Bit.
 */
DbFehler positionenNummerieren(QSqlDatabase db, Positionstabelle tabelle, qint64 FirmenID, qint64 MitgliederID);

/// Die höchste Position einer Zeile (Spalte byte).
constexpr int HoechstePosition = 255;
