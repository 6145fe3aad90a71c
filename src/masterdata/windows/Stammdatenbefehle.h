#pragma once

class Hauptfenster;

/// Trägt die Befehle der Stammdateneditoren beim Hauptfenster ein ("Anreden", "Kategorien", "Branchen", "Berufe",
/// "PLZ").
void stammdatenBefehleRegistrieren(Hauptfenster& hauptfenster);
