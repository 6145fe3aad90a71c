#pragma once

#include <QStringList>

/**
 * tavctl csv-export TABELLE DATEI: schreibt eine der Tabellen, die die Tabelle Schnittstelle
 * anbietet, als Semikolon-Datei wie das Fenster "Schnittstelle". Rückgabewert 0 bei Erfolg, sonst 1.
 */
int csvExportBefehl(const QStringList& argumente);

/**
 * tavctl csv-import TABELLE DATEI [--probelauf]: liest eine Semikolon-Datei in die Tabelle, ganz
 * oder gar nicht; nennt bei einem Fehler die Zeile. Rückgabewert 0, wenn alles gespeichert
 * (bzw. im Probelauf speicherbar) ist, 1 sonst, auch wenn Zeilen mit vorhandenem Schlüssel
 * übergangen wurden.
 */
int csvImportBefehl(const QStringList& argumente);
