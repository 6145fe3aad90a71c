#pragma once

class Hauptfenster;

/// Die Befehle der Statistiken im Menüband: "Statistik" (Mitglieder) und "Umsatzstatistik".
void statistikBefehleRegistrieren(Hauptfenster& fenster);
