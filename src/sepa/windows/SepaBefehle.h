#pragma once

class Hauptfenster;

/// Trägt die Befehle der Bank- und SEPA-Fenster im Hauptfenster ein.
void sepaBefehleRegistrieren(Hauptfenster& fenster);

/**
 * Stellt beim Start die Dateien von Läufen fertig, die ein Abbruch nach dem Commit ohne Namen
 * ließ, und sagt dem Angemeldeten, welche fertiggestellt wurden und welchem Lauf seine Datei
 * fehlt (mit dem Weg, sie neu zu erstellen).
 */
void laufdateienBeimStartPruefen(Hauptfenster& fenster);
