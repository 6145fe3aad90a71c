#pragma once

#include <QList>
#include <QString>
#include <QStringList>

/**
 * Zerlegt getrennte Textdaten in Zeilen und Felder.
 *
 * Felder in doppelten Anführungszeichen dürfen Trenner, Zeilenumbrüche und verdoppelte
 * Anführungszeichen enthalten. CR LF und LF beenden eine Zeile gleichermaßen; leere Zeilen
 * werden übergangen. @p zeilennummern erhält, wenn angegeben, je Zeile die Zeile der Datei (ab 1), in
 * der sie beginnt: leere Zeilen und Umbrüche in Feldern zählen mit, wie ein Editor sie zählt.
 * @p offenAb erhält, wenn angegeben, die Zeile der Datei, in der ein Feld beginnt, dessen
 * Anführungszeichen bis zum Ende nicht geschlossen wird (eine abgeschnittene Datei), sonst 0.
 */
QList<QStringList> csvZerlegen(
    const QString& text, QChar trenner = QLatin1Char(';'), QList<int>* zeilennummern = nullptr, int* offenAb = nullptr);

/// Ein Feld für eine CSV-Zeile, in Anführungszeichen, wenn es Trenner oder Umbrüche enthält.
QString csvFeld(const QString& wert, QChar trenner = QLatin1Char(';'));
