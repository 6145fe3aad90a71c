#pragma once

#include "DbFehler.h"
#include "Geld.h"

#include <QDate>
#include <QList>
#include <QString>

#include <array>

/// Die deutschen Monatsnamen, "Januar" bis "Dezember" (Index 0 bis 11).
const std::array<QString, 12>& monatsnamen();

/// Die Jahre, in denen Lastschriften des Mandanten ausgeführt wurden, aufsteigend.
QList<int> umsatzjahre(qint64 FirmenID, DbFehler* fehler = nullptr);

/// Der Umsatz eines Jahres Monat für Monat (Index 0 = Januar).
struct Umsatzjahr {
    int Jahr = 0;
    std::array<Geld, 12> eingezogen {}; ///< Lastschriften mit Ausführung im Monat
    std::array<Geld, 12> zurueckgebucht {}; ///< davon zurückgebuchte Beträge
    /// Der Umsatz eines Monats: eingezogen ohne die Rücklastschriften.
    Geld umsatz(int monatIndex) const { return eingezogen[monatIndex] - zurueckgebucht[monatIndex]; }
    Geld summe() const;
    /// Der größte Monatsumsatz (0 ohne Umsatz).
    Geld groessterMonat() const;
};

/**
 * Der Umsatz des Mandanten im Jahr: die Lastschriftpositionen (keine Gutschriften) nach dem
 * Monat ihrer Ausführung, vom Datenbankserver summiert; zurückgebuchte Beträge getrennt.
 */
Umsatzjahr umsatzjahr(qint64 FirmenID, int Jahr, DbFehler* fehler = nullptr);

/**
 * Das Maximum der Wertachse eines Jahres aus dem größten Monat, den das Diagramm zeichnet (nicht
 * aus der Jahressumme, neben der jeder Monat flach bliebe): × 1,1 über 10.000, sonst × 2, auf
 * Cent gerundet; ohne Umsatz 100, damit die Achse eine Skala hat.
 */
Geld achsenmaximum(Geld groessterMonat);

/// Ein Einzugslauf mit seinen Rücklastschriften.
struct Laufqualitaet {
    qint64 SepaIndex = 0;
    QDate Ausfuehrung;
    qint64 positionen = 0;
    qint64 zurueckgebucht = 0; ///< Anzahl der zurückgebuchten Positionen
    Geld eingezogen;
    Geld zurueckBetrag;
    /// Anteil der zurückgebuchten Beträge am eingezogenen Betrag (0 bei einem leeren Lauf).
    qint64 quoteHundertstelProzent() const;
};

/// Die Lastschriftläufe des Mandanten mit Ausführung im Zeitraum, nach Ausführungsdatum.
QList<Laufqualitaet> einzugsqualitaet(qint64 FirmenID, const QDate& von, const QDate& bis, DbFehler* fehler = nullptr);
