#pragma once

class Hauptfenster;

/// Trägt den Befehl "PersonalNeu" (Personalstamm) im Hauptfenster ein.
void personalBefehleRegistrieren(Hauptfenster& fenster);
