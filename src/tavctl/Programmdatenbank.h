#pragma once

#include <QString>

/// Öffnet DB/Daten.mdb des Programmordners als Hauptverbindung; meldet ein Scheitern auf der Fehlerausgabe.
bool programmdatenbankOeffnen(const QString& programmordner);
