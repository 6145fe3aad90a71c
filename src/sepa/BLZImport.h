#pragma once

#include "DbFehler.h"
#include "Fortschritt.h"

#include <QByteArray>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

/// Die Zeilen einer Bankleitzahlendatei, Felder in der Spaltenfolge der Tabelle BLZ.
struct BLZDatei {
    QList<QStringList> zeilen;
    /// Zeilen mit zu vielen Feldern oder ohne achtstellige Bankleitzahl; sie werden übergangen.
    int uebersprungen = 0;
    /// Warum die Datei als Ganzes unbrauchbar ist (leer, abgebrochen); leer, wenn sie brauchbar ist.
    QString fehler;
};

/**
 * Liest eine Bankleitzahlendatei in einer der beiden Formen:
 * - Semikolon-Datei mit Kopfzeile, Felder in der Spaltenfolge von BLZ (UTF-8 oder Windows-1252);
 * - die Bankleitzahlendatei der Bundesbank, feste Feldbreiten, 168 Zeichen je Satz, ISO-8859-1.
 *
 * Eine Zeile mit weniger Feldern als @p spalten oder ein kurzer Satz der Bundesbank-Datei
 * gilt als Abbruch der Datei: dann ist fehler gesetzt. Eine Datei ohne Bankzeile ebenso.
 */
BLZDatei blzDateiLesen(const QByteArray& inhalt, int spalten);

/**
 * Ersetzt den Inhalt von BLZ durch die Zeilen, in einer Transaktion: misslingt etwas, bleibt
 * das alte Verzeichnis vollständig stehen. Ein leeres Feld wird NULL.
 * @param fortschritt erhält nach jeder Zeile ihre Nummer (ab 1) und die Gesamtzahl
 */
DbFehler blzErsetzen(QSqlDatabase db, const QList<QStringList>& zeilen, const Fortschritt& fortschritt = {});

/**
 * Liest die Datei @p pfad und ersetzt damit das Bankleitzahlenverzeichnis der Hauptverbindung.
 * @p fortschritt erhält die eingelesenen Zeilen. Fehler werden ins Logbuch geschrieben und
 * in @p fehler beschrieben.
 */
bool BLZImportieren(const QString& pfad, const Fortschritt& fortschritt = {}, QString* fehler = nullptr);
