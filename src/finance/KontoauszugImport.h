#pragma once

#include "Kontoauszugszeile.h"

#include <QDate>
#include <QString>
#include <QStringList>

/// Was ein Import erreicht hat.
struct Kontoauszugsimport {
    int eingelesen = 0; ///< neu gespeicherte Zeilen
    int doppelt = 0; ///< Zeilen, die schon eingelesen waren (nicht noch einmal gespeichert)
    int ruecklastschriften = 0; ///< davon (neu) als Rücklastschrift erkannt
    int zugeordnet = 0; ///< davon einer Einzugsposition zugeordnet
    int nichtGebucht = 0; ///< Buchungen, die die Bank erst vorgemerkt hat (nicht gespeichert)
    /// Je neu eingelesener Rücklastschrift ohne Position: ihre Zeile (Buchung, im ZIP-Archiv mit der Datei) und warum keine.
    QStringList nichtZugeordnet;
    QString fehler; ///< leer bei Erfolg; sonst der Grund auf Deutsch (nennt die Zeile), nichts gespeichert

    bool erfolgreich() const { return fehler.isEmpty(); }
};

/**
 * "Kontoauszug einlesen": liest die Datei (CSV oder camt.053, auch im ZIP-Archiv), lehnt den
 * Auszug eines anderen Kontos ab (auszugskontoPruefen) und speichert ihre Zeilen für den
 * Mandanten und sein Konto in einer Transaktion: scheitert eine Zeile, ist
 * nichts gespeichert. Zeilen, die schon eingelesen sind (gleiche Zeilenkennung beim Mandanten,
 * siehe zeilenschluesselBilden; auch solche, die "Kündigen" oder "Löschen" schon verarbeitet
 * hat), werden übergangen und gezählt. Rücklastschriften werden ihrer
 * Einzugsposition zugeordnet. Fehler der Datenbank werden protokolliert.
 */
Kontoauszugsimport kontoauszugImportieren(
    const QString& pfad, qint64 FirmenID, qint64 FirmenBankID, const QDate& heute = QDate::currentDate());

/// Das Speichern von kontoauszugImportieren, für schon gelesene und geprüfte Zeilen.
Kontoauszugsimport kontoauszugZeilenSpeichern(
    const QList<Kontoauszugszeile>& zeilen, qint64 FirmenID, qint64 FirmenBankID, const QDate& heute);
