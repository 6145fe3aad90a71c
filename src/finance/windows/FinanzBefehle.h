#pragma once

class Hauptfenster;

/// Trägt die Befehle der Finanzstammdaten ("Erlöskonten", "Bewegungsarten", "Codes") im Hauptfenster ein.
void finanzBefehleRegistrieren(Hauptfenster& fenster);
