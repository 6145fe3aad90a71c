#pragma once

#include <QLocale>
#include <QString>

/// Was das Programm vom Gebietsschema des Systems übernimmt.
struct Gebietsschema {
    QString id; ///< Gebietsschema-Kennung als Dezimaltext (1031 = Deutsch/Deutschland), sonst leer
    QString waehrungszeichen; ///< Leerzeichen und Währungssymbol, z. B. " €"
    QString waehrungsstellen; ///< Nachkommastellen der Währung
};

/**
 * Liest das Gebietsschema des Systems. Ein System ohne Gebietsschema ("C", "POSIX") hat
 * kein Währungssymbol; ein deutsches Programm fällt dann auf deutsche Formate zurück.
 */
Gebietsschema gebietsschemaErmitteln(const QLocale& system = QLocale::system());

/// Die Locale, mit der Beträge und Daten angezeigt werden (deutsch, wenn das System keine hat).
QLocale anzeigeLocale(const QLocale& system = QLocale::system());

/**
 * Lädt die deutschen Texte von Qt (Schaltflächen der Standarddialoge, Fehler beim Lesen der
 * Befehlszeile) und macht Deutsch zur Vorgabe für Zahlen und Daten, die Qt selbst schreibt.
 */
void deutscheQtTexteLaden();
