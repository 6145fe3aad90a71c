#pragma once

class Hauptfenster;

/// Trägt die Fenster aller Teilsysteme als Befehle im Hauptfenster ein.
void programmBefehleRegistrieren(Hauptfenster& fenster);
