#pragma once

#include <QString>

#include <functional>

class Auswahlliste;

/**
 * Füllt eine Liste neu (mit einer der Füllroutinen unten) und lässt dabei, was der Anwender
 * gewählt oder getippt hat: dieselbe Zeile nach ihrem Schlüssel, bei freier Eingabe den Text,
 * ohne Wahl keine. Sendet keine Änderungssignale. Gibt es die gewählte Zeile nicht mehr, ist
 * keine gewählt.
 */
void auswahllisteAuffrischen(Auswahlliste& liste, const std::function<void(Auswahlliste&)>& fuellen);

/**
 * Die Füllroutinen der Auswahllisten. Jede leert die Liste, setzt ihre Spalten, gebundene
 * Spalte 1, Anzeigespalte 2 (soweit nicht anders genannt) und Autoergänzen, und hängt eine
 * Zeile je Datensatz an. Ein Lesefehler wird ins Logbuch geschrieben; die Liste behält die
 * bis dahin gelesenen Zeilen und das Fenster bleibt bedienbar. Gewählt ist danach keine
 * Zeile, außer wo es angegeben ist.
 */

void AnredenAnzeigen(Auswahlliste& liste);
void BranchenAnzeigen(Auswahlliste& liste);
void KategorienAnzeigen(Auswahlliste& liste);
void TitelAnzeigen(Auswahlliste& liste);
void FamilienstandAnzeigen(Auswahlliste& liste);
void AbteilungenAnzeigen(Auswahlliste& liste);
void BerufeAnzeigen(Auswahlliste& liste);
void PersonaltypenAnzeigen(Auswahlliste& liste);
/// Beitragsstufen; die Spalte "Betrag" hält den Monatsbeitrag deutsch geschrieben ("12,50").
void BeitraegeAnzeigen(Auswahlliste& liste);
/// Einzugsrhythmen mit der verborgenen Spalte "Intervall"; die erste Zeile ist gewählt.
void EinzugsErmaechtigungAnzeigen(Auswahlliste& liste);
void ErloeskontenAnzeigen(Auswahlliste& liste);
void BewegungsartenAnzeigen(Auswahlliste& liste);
void BewegungscodesAnzeigen(Auswahlliste& liste);

/// Die Konten eines Mandanten mit diesem Sperrkennzeichen (Anzeigespalte 3, "Bank"); das erste ist gewählt.
void FirmenstammBLZundKontoAnzeigen(Auswahlliste& liste, qint64 FirmenID, bool SperreJN);

/// Die Postleitzahlen, jede einmal, in einer einzigen Spalte.
void PLZAnzeigen(Auswahlliste& liste);

/// Die vier Formen der Mandantenliste.
enum class Mandantenform {
    Alle = 1, ///< alle Mandanten, der aktuelle gewählt
    AlleAusser = 2, ///< alle außer dem übergebenen, keiner gewählt
    Zugeordnete = 3, ///< die dem aktuellen Mandanten zugeordneten, sonst wie NurAktueller
    NurAktueller = 4, ///< nur der aktuelle Mandant, gewählt
};

/**
 * Füllt die Mandantenliste (Spalten "ID", "Bezeichnung", "Name1").
 * @param aktiviert gilt für die Formen Alle und Zugeordnete
 * @param FirmenID der ausgenommene Mandant der Form AlleAusser
 */
void MandantenAnzeigen(Auswahlliste& liste, Mandantenform form, bool aktiviert = true, qint64 FirmenID = 0);

/**
 * Die Personalliste der Provision: zuerst "*" "(alle)", dann die Teamleiter des Mandanten
 * (@p teamleiter) oder das unter dem Teamleiter @p PersonalID wählbare Personal ("*": alle);
 * gesperrte Personen tragen " ( * ) " hinter dem Namen.
 */
void PersonalNamenAnzeigen(Auswahlliste& liste, qint64 FirmenID, bool teamleiter, const QString& PersonalID);

/// Geschlechter für "DE" oder "GB"; andere Sprachen ergeben eine leere Liste.
void GeschlechtAnzeigen(Auswahlliste& liste, const QString& sprache);
/// Wichtigkeiten für "DE" oder "GB" in einer Spalte, die zugleich gebunden und angezeigt ist.
void PrioritaetAnzeigen(Auswahlliste& liste, const QString& sprache);
