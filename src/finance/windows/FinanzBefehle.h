#pragma once

class Hauptfenster;

/// Trägt die Befehle der Finanzstammdaten ("Erlöskonten", "Bewegungsarten", "Codes") und die Mitgliederbuchhaltung
/// ("Auto.-Buchung") im Hauptfenster ein.
void finanzBefehleRegistrieren(Hauptfenster& fenster);
