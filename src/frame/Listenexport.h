#pragma once

#include <QString>

class QAbstractItemModel;

/**
 * Die Dateien, in die eine Liste exportiert wird. Sie lesen das Modell, das die Ansicht zeigt
 * (also die Zeilen in der Reihenfolge der Ansicht), und schreiben ohne Rückfragen: Ergebnis ist
 * leer bei Erfolg, sonst der Grund auf Deutsch. Eine vorhandene Datei wird erst ersetzt, wenn
 * die neue ganz geschrieben ist.
 *
 * Die Textdateien sind UTF-8 (mit Byte-Order-Mark, an dem Tabellenprogramme die Kodierung
 * erkennen), jede Zeile endet mit CR LF, die erste Zeile hält die Spaltenköpfe. Zeilenumbrüche
 * in einem Wert werden zu Leerzeichen; ein Wert mit Trennzeichen oder Anführungszeichen steht in
 * Anführungszeichen (innere verdoppelt), damit er die Spalten nicht verschiebt.
 */

/// Alle Zeilen, die angezeigten Texte durch Tabulatoren getrennt (.txt).
QString ListeAlsTextSpeichern(const QAbstractItemModel& liste, const QString& datei);

/// Nur die angehakten Zeilen (Haken in der ersten Spalte), durch ";" getrennt (.csv).
QString ListeAlsCsvSpeichern(const QAbstractItemModel& liste, const QString& datei);

/**
 * Alle Zeilen als Excel-Arbeitsmappe (.xlsx) mit typisierten Zellen: Zahlen als Zahlen, Daten
 * als Datum mit deutschem Datumsformat, Geldbeträge als Zahl mit zwei Nachkommastellen, alles
 * andere als Text. Die Typen kommen aus der Rohwertrolle des Modells.
 */
QString ListeAlsExcelSpeichern(const QAbstractItemModel& liste, const QString& datei);
