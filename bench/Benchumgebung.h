#pragma once

#include "DbFehler.h"

#include <QString>

/**
 * Gemeinsamer Rahmen der Benchmark-Programme.
 */

/**
 * Legt im Programmordner eine neue Datenbank an und öffnet sie als Hauptverbindung; mit
 * TAV_BENCH_SERVER ("DSN=…") eine neue Datenbank auf jenem PostgreSQL-Server.
 * @return der Fehler, wenn eins von beiden misslingt
 */
DbFehler benchdatenbankOeffnen(const QString& programmordner);

/// Führt die auf der Befehlszeile gewählten Benchmarks aus; main ruft es nach dem Anlegen der Qt-Anwendung.
int benchmarksAusfuehren(int argc, char** argv);
