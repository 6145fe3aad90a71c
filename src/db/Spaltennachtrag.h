#pragma once

#include "DbFehler.h"

#include <QSqlDatabase>

/**
 * Spalten und Tabellen, die eine spätere Version des Programms hinzugefügt hat: eine Datenbank
 * einer früheren Version bekommt sie beim Öffnen (leer) nachgetragen, damit Läufe und Fenster,
 * die sie schreiben, nicht an ihnen scheitern. Tabellen, die es nicht gibt (die
 * Programmdatenbank), bleiben unberührt; eine neue Tabelle entsteht nur neben der, zu der sie gehört.
 */
DbFehler spaltenNachtragen(QSqlDatabase db);
