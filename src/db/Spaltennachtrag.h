#pragma once

#include "DbFehler.h"

#include <QSqlDatabase>

/**
 * Spalten, die eine spätere Version des Programms vorhandenen Tabellen hinzugefügt hat: eine
 * Datenbank einer früheren Version bekommt sie beim Öffnen (leer) nachgetragen, damit Läufe und
 * Fenster, die sie schreiben, nicht an ihr scheitern. Tabellen, die es nicht gibt (die
 * Programmdatenbank), bleiben unberührt.
 */
DbFehler spaltenNachtragen(QSqlDatabase db);
