#pragma once

#include "DbFehler.h"

#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <optional>

/**
 * Eine Tabelle mit Zeilen je Eigentümer (Mitglied, Person) und Mandant, durchnummeriert in
 * der Spalte Pos. Die Namen sind feste Bezeichner des Schemas, nie Eingaben.
 */
struct Positionstabelle {
    QString tabelle;
    QString eigentuemerspalte;

    static const Positionstabelle Zahlungslauf;
    static const Positionstabelle Korrespondenz;
    static const Positionstabelle Personalkorrespondenz;
    static const Positionstabelle Provision; ///< Provisionsliste eines Teamleiters
};

/// Die höchste Position einer Zeile (Spalte byte).
constexpr int HoechstePosition = 255;

/// Höchste Position der Zeilen eines Eigentümers plus 1 (1 ohne Zeilen); nichts bei einem Fehler.
std::optional<int> naechstePosition(
    QSqlDatabase db, const Positionstabelle& tabelle, qint64 FirmenID, qint64 eigentuemer, DbFehler* fehler);

/**
 * Nummeriert die Zeilen eines Eigentümers eines Mandanten in ihrer Reihenfolge 1, 2, 3 … ohne
 * Lücken, auch wenn Positionen doppelt vorkommen. Läuft in der Transaktion des Aufrufers; die
 * Eigentümer-Nr ist 64 Bit. @p anzahl erhält die Zahl der Zeilen.
 */
DbFehler positionenNummerieren(
    QSqlDatabase db, const Positionstabelle& tabelle, qint64 FirmenID, qint64 eigentuemer, int* anzahl = nullptr);

/**
 * Hängt in einer Transaktion eine Zeile an: Position = höchste des Eigentümers + 1. Liegt sie
 * über HoechstePosition, ist das Ergebnis @p zuViele; sonst schreibt @p einfuegen die Zeile mit
 * der Position. @p pos erhält die Position, wenn alles geschrieben ist.
 */
DbFehler positionAnhaengen(QSqlDatabase db, const Positionstabelle& tabelle, qint64 FirmenID, qint64 eigentuemer,
    const DbFehler& zuViele, const std::function<DbFehler(int pos)>& einfuegen, int* pos = nullptr);

/**
 * Löscht eine Zeile mit der gespeicherten Abfrage @p abfrage (Parameter prmFirmenID,
 * prm<Eigentümerspalte>, prmPos) und nummeriert die übrigen neu, alles oder nichts.
 */
DbFehler positionLoeschen(QSqlDatabase db, const Positionstabelle& tabelle, const QString& abfrage, qint64 FirmenID,
    qint64 eigentuemer, int Pos);
