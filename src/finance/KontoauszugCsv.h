#pragma once

#include "Kontoauszugszeile.h"

#include <QByteArray>
#include <QStringList>

/**
 * Der CSV-Kontoauszug der Bank: eine Kopfzeile, dann je Buchung eine Zeile mit diesen Feldern
 * in dieser Reihenfolge, durch ";" getrennt (Felder in Anführungszeichen dürfen ";" enthalten).
 * Eine Zeile mit weniger Feldern lässt die übrigen leer.
 */
const QStringList& kontoauszugCsvSpalten();

/**
 * Liest einen CSV-Kontoauszug. Zeichensatz: UTF-8 (mit oder ohne Byte-Order-Mark), UTF-16
 * mit Byte-Order-Mark, sonst Windows-1252, wie deutsche Banken ihn oft schreiben. Abgelehnt (mit deutschem Grund) werden
 * Binärdaten, eine Kopfzeile mit anderer Feldzahl und jede Zeile mit zu vielen Feldern, einem
 * Datum oder Betrag, der keiner ist (auch einem Betrag mit Bruchteilen eines Cents); der Grund nennt die Zeile.
 */
Auszugsdatei kontoauszugCsvLesen(const QByteArray& daten);

/// Text aus Bytes: der Zeichensatz der Byte-Order-Mark, sonst UTF-8, wenn die Bytes gültiges UTF-8 sind, sonst Windows-1252.
QString textAusBankdatei(const QByteArray& daten);
