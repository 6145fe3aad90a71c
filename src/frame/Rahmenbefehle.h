#pragma once

class Hauptfenster;

/**
 * Trägt die Befehle der Rahmenfenster beim Hauptfenster ein: "Sperren", "Anwender",
 * "Mandant wechsel" und "Nummernkreise". Ob ein Befehl Administratorrechte verlangt, prüft
 * das Hauptfenster vor der Aktion.
 */
void rahmenBefehleRegistrieren(Hauptfenster& hauptfenster);
