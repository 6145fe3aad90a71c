#pragma once

class Hauptfenster;

/// Trägt die Befehle der Bank- und SEPA-Fenster im Hauptfenster ein.
void sepaBefehleRegistrieren(Hauptfenster& fenster);
