#pragma once

#include <QString>

#include <functional>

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

/**
 * Ruft die, die drucken lässt, während die Textverarbeitung arbeitet, etwa alle 50 ms: ein Fenster
 * bleibt so bedienbar (der Druck selbst verarbeitet nie Ereignisse der Oberfläche).
 */
using Druckwarten = std::function<void()>;

/// Druckt @p datei auf dem Standarddrucker; false mit dem Grund in @p fehler.
bool drucken(const QString& datei, QString* fehler, const Druckwarten& warten = {});

} // namespace Textverarbeitung
