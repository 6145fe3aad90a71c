#pragma once

#include "Berichtsanfrage.h"
#include "Geld.h"

#include <QList>

/// Ein Mitglied, wie die Mitglieder-Statistik es zählt.
struct Statistikmitglied {
    int Verarbeitungsstatus = 0;
    int Intervall = 0; ///< Monate zwischen zwei Einzügen: 1, 3, 6 oder 12 (sonst zählt der Beitrag nicht)
    Geld Mitgliedsbetrag; ///< Beitrag je Monat
};

/**
 * Die Zahlen der Mitglieder-Statistik als Texte: Gesamtanzahl ("3 = 100%"), Gültige (Status 10
 * bis 30) und Stornierte (150 bis 190) mit ihrem Anteil ("2 ~ 66,67%"), und je Einzugsintervall
 * die Summe eines Einzugs der gültigen Mitglieder (Intervall × Monatsbeitrag) mit ihrem Anteil an
 * allen Intervallen ("19,70 € ~ 100%"). Eine leere Klasse zeigt 0; ohne Intervallsumme ist jeder
 * Anteil 0%.
 */
Statistiktexte mitgliederstatistikTexte(const QList<Statistikmitglied>& mitglieder);
