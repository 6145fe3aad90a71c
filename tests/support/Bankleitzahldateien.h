#pragma once

#include <QByteArray>
#include <QStringList>

/**
 * Bankleitzahlendateien für Tests, aus dem Verzeichnis, das jede neue Datenbank mitbringt
 * (src/db/daten/BLZ.csv), in beiden Formen, die der Import liest.
 */

/// Die Semikolon-Datei mit Kopfzeile und den ersten @p zeilen Banken (alle bei -1).
QByteArray mitgelieferteBankleitzahlen(qsizetype zeilen = -1);

/// Ein Satz der Bundesbank-Datei (168 Zeichen, ISO-8859-1, CR LF) aus den 13 Feldern in Tabellenfolge.
QByteArray bundesbankSatz(const QStringList& felder);

/// Dieselben Banken wie die Semikolon-Datei, als Datei der Bundesbank mit festen Feldbreiten.
QByteArray alsBundesbankDatei(const QByteArray& semikolonDatei);
