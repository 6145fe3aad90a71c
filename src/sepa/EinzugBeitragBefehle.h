#pragma once

class Hauptfenster;

/// Trägt die Befehle "Einzugsermächtigungen" und "Beitragsstufen" im Hauptfenster ein.
void einzugUndBeitragBefehleRegistrieren(Hauptfenster& fenster);
