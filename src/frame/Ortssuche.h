#pragma once

#include <QString>

class QWidget;

/// Ort und Bundesland zu einer Postleitzahl.
struct Ortsangabe {
    QString Ort;
    QString Bundesland;
};

/**
 * Ort und Bundesland der Postleitzahl (Leerzeichen am Rand zählen nicht); gibt es mehrere
 * Zeilen, die zuerst erfasste. Unbekannt oder bei einem Fehler (protokolliert) leer.
 */
Ortsangabe ortZurPLZ(const QString& plz);

/**
 * Schreibt Ort und Bundesland der Postleitzahl in die beiden Felder (Textfeld oder Liste);
 * ist die Postleitzahl unbekannt, werden beide geleert. Ein fehlendes Feld wird übergangen.
 */
void FindeOrt(const QString& plz, QWidget* ortFeld, QWidget* regionFeld);

/// Die erste Postleitzahl des Ortes (genau so geschrieben), leer wenn es keine gibt.
QString FindePLZ(const QString& ort);
