#pragma once

#include "Berichtsanfrage.h"
#include "Berichtsbeschreibung.h"

#include <QSqlDatabase>
#include <QStringList>

/// Was aus einer Anfrage wird, bevor etwas gezeigt oder gedruckt wird.
struct Berichtsvorbereitung {
    enum class Ergebnis {
        /// Der Bericht kann laufen.
        Bereit,
        /// Kein Bericht dieses Namens: es geschieht nichts.
        Unbekannt,
        /// Die Zählabfrage fand nichts: es wird nichts gezeigt und nichts gemeldet.
        Leer,
        /// Eine Abfrage scheiterte (steht im Logbuch).
        Fehler,
    };
    Ergebnis ergebnis = Ergebnis::Unbekannt;
    Berichtsbeschreibung bericht;
    QString fehler;
};

/// Die Namen aller Berichte des Katalogs.
QStringList berichtsnamen();

/// Die Berichtsverbindung, wenn sie offen ist (Programm), sonst die Hauptverbindung (tavctl, Tests).
QSqlDatabase berichtsdatenbank();

/**
 * Lädt den Briefkopf für FirmenID, wählt den Bericht nach seinem Namen (genau, mit Groß- und
 * Kleinschreibung), bindet die Parameter nach den Regeln des Berichts, prüft die Zählabfrage
 * und setzt die Kopftexte. Ein Fehler wird als "Fehler Bericht Drucken" protokolliert.
 */
Berichtsvorbereitung berichtVorbereiten(const Berichtsanfrage& anfrage, QSqlDatabase db);
