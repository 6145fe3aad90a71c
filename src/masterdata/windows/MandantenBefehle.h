#pragma once

class Hauptfenster;

/// Trägt den Befehl "AdresseBearbeitenIntern" (Mandanten) im Hauptfenster ein.
void mandantenBefehleRegistrieren(Hauptfenster& fenster);
