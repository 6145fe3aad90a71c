#pragma once

#include <QString>

/**
 * "Passwort speichern": das Kennwort der letzten Anmeldung im Schlüsselbund des Systems,
 * je Anwender und Programmversion. Ohne erreichbaren Schlüsselbund ist die Möglichkeit
 * aus; in die Einstellungsdatei gelangt ein Kennwort nie.
 */
namespace Kennwortspeicher {

/// Ob der Schlüsselbund des Systems erreichbar ist (einmal je Programmlauf geprüft).
bool verfuegbar();

/// Das gespeicherte Kennwort des Anwenders, leer wenn keines da ist.
QString lesen(const QString& anwender);

/// @return false, wenn der Schlüsselbund das Kennwort nicht aufnimmt
bool speichern(const QString& anwender, const QString& kennwort);

void entfernen(const QString& anwender);

} // namespace Kennwortspeicher
