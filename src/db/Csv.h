#pragma once

#include <QList>
#include <QString>
#include <QStringList>

/**
 * Zerlegt getrennte Textdaten in Zeilen und Felder.
 *
 * Felder in doppelten Anführungszeichen dürfen Trenner, Zeilenumbrüche und verdoppelte
 * Anführungszeichen enthalten. CR LF und LF beenden eine Zeile gleichermaßen; leere Zeilen
 * werden übergangen.
 */
QList<QStringList> csvZerlegen(const QString& text, QChar trenner = QLatin1Char(';'));

/// Ein Feld für eine CSV-Zeile, in Anführungszeichen, wenn es Trenner oder Umbrüche enthält.
QString csvFeld(const QString& wert, QChar trenner = QLatin1Char(';'));
