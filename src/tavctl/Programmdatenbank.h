#pragma once

#include <QString>

/**
 * Richtet die Sitzung für den Programmordner ein (damit gelten auch die Einstellungen des
 * Programms) und öffnet DB/Daten.mdb als Hauptverbindung; meldet ein Scheitern auf der
 * Fehlerausgabe.
 */
bool programmdatenbankOeffnen(const QString& programmordner);
