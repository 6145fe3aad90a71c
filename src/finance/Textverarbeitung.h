#pragma once

#include <QString>

/**
 * Druck gefüllter Briefe über LibreOffice ohne Oberfläche (soffice --headless) mit einem eigenen
 * Profil des Programms. Jeder Druck startet LibreOffice selbst und wartet, bis es fertig ist;
 * danach läuft nichts mehr.
 */
namespace Textverarbeitung {

/// Die Meldung, wenn kein Textverarbeitungsprogramm gestartet werden kann.
QString keineVerbindungText();

/// Einstellung mit dem Pfad des Programms; leer: soffice aus dem Suchpfad.
inline constexpr const char* ProgrammEinstellung = "Textverarbeitung";

/// Das Programm aus der Einstellung oder dem Suchpfad; leer, wenn es keines gibt.
QString programm();

/// Druckt @p datei auf dem Standarddrucker; false mit dem Grund in @p fehler.
bool drucken(const QString& datei, QString* fehler);

} // namespace Textverarbeitung
