#pragma once

class Hauptfenster;

/// Trägt die Befehle der Mitglieder ins Hauptfenster ein: "MitgliederNeu".
void mitgliederBefehleRegistrieren(Hauptfenster& fenster);
