#pragma once

#include <QString>

/**
 * Der Einstellungsspeicher des Anwenders: unter AppName, Abschnitt "Settings", Werte als Text.
 *
 * Schlüssel werden ohne Rücksicht auf Groß- und Kleinschreibung verglichen: "MainLeft" und
 * "Mainleft" bezeichnen denselben Wert. Geschrieben wird unter der Schreibweise des
 * Aufrufers; eine ältere Schreibweise desselben Schlüssels wird dabei entfernt.
 */
namespace Einstellungen {
QString lesen(const QString& schluessel, const QString& vorgabe = QString());
/// @return false, wenn der Wert nicht gespeichert werden konnte (Datei nicht beschreibbar)
bool schreiben(const QString& schluessel, const QString& wert);
void entfernen(const QString& schluessel);
}

/// Verschlüsselt bzw. entschlüsselt "LastBLZUpdate"; zweimal angewandt ergibt den Ausgangstext.
QString einstellungVerschluesseln(const QString& text);

/// Das Kennwort der Datenbank (Einstellung "DatenbankKennwort", Vorgabe wie ausgeliefert).
QString datenbankKennwort();

/**
 * Die Unix-Gruppe, der die Dateien mit Mitglieder- und Bankdaten neben dem Besitzer gehören
 * (Einstellung "DateiGruppe"); leer: nur der Besitzer liest sie. Siehe Dateirechte.
 */
QString dateiGruppe();
