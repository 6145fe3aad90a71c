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
    /// Zeilen der Semikolon-Datei mit zu vielen Feldern oder ohne achtstellige Bankleitzahl; sie werden übergangen.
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
 * Die Bundesbank-Datei hat in jedem Satz eine achtstellige Bankleitzahl und ein
 * Prüfzifferverfahren; ein Satz ohne achtstellige Bankleitzahl oder mehr als 1 % Sätze ohne
 * Prüfzifferverfahren zeigen eine verschobene oder fremde Datei: auch dann ist fehler gesetzt.
 */
BLZDatei blzDateiLesen(const QByteArray& inhalt, int spalten);

/// Wie BLZImportieren mit einer Datei umgeht, die das Verzeichnis stark verkleinern würde.
enum class BLZVerkleinerung {
    Rueckfragen, ///< nicht einlesen, sondern RueckfrageNoetig melden
    Erlauben ///< der Anwender hat bestätigt: einlesen
};

/// Was BLZImportieren erreicht hat.
struct BLZImportergebnis {
    enum class Stand {
        Eingelesen,
        /// Die Datei würde das Verzeichnis unter 90 % seiner Zeilen oder unter 10.000 Banken
        /// verkleinern (abgebrochene Übertragung?); nichts geändert, erst nach Bestätigung.
        RueckfrageNoetig,
        Fehler
    };
    Stand stand = Stand::Fehler;
    /// Die Zeilen des Verzeichnisses vor dem Import.
    qsizetype bisher = 0;
    /// Die Bankzeilen der Datei (nach dem Einlesen die des Verzeichnisses).
    qsizetype neu = 0;
    /// Der Grund bei Stand::Fehler.
    QString fehler;

    bool eingelesen() const { return stand == Stand::Eingelesen; }
};

/// Die Rückfrage bei Stand::RueckfrageNoetig, mit beiden Zeilenzahlen (ohne die Frage selbst).
QString blzVerkleinerungText(const BLZImportergebnis& ergebnis);

/**
 * Ersetzt den Inhalt von BLZ durch die Zeilen, in einer Transaktion: misslingt etwas, bleibt
 * das alte Verzeichnis vollständig stehen. Ein leeres Feld wird NULL.
 * @param fortschritt erhält nach jeder Zeile ihre Nummer (ab 1) und die Gesamtzahl
 */
DbFehler blzErsetzen(QSqlDatabase db, const QList<QStringList>& zeilen, const Fortschritt& fortschritt = {});

/**
 * Liest die Datei @p pfad und ersetzt damit das Bankleitzahlenverzeichnis der Hauptverbindung.
 * Eine Datei, die das Verzeichnis stark verkleinern würde, liest sie nur mit
 * BLZVerkleinerung::Erlauben ein; sonst bleibt das Verzeichnis unverändert und das Ergebnis
 * nennt beide Zeilenzahlen. @p fortschritt erhält die eingelesenen Zeilen. Fehler werden ins
 * Logbuch geschrieben.
 */
BLZImportergebnis BLZImportieren(const QString& pfad, BLZVerkleinerung verkleinerung = BLZVerkleinerung::Rueckfragen,
    const Fortschritt& fortschritt = {});
