#pragma once

#include <QString>

/// Setzt den Text im zweiten Feld der Statusleiste des Hauptfensters; ohne Hauptfenster geschieht nichts.
void Statustext(const QString& text);
