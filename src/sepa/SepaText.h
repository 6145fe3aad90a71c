#pragma once

#include <QString>

/**
 * Bereinigt Namen und Verwendungszwecke für SEPA-Dateien: Umlaute, ß und einige Akzente
 * werden umschrieben, "&" wird "u", "€" wird "EUR", Sonderzeichen wie Klammern werden zu je
 * einem Leerzeichen (die Länge bleibt), ebenso Zeilenumbrüche und Tabulatoren. Was danach noch außerhalb des
 * Zeichensatzes liegt, den deutsche Banken annehmen, wird in lateinische Grundbuchstaben umgeschrieben ("Łukasz Żółć"
 * wird "Lukasz Zolc", "Ольга Иванова" wird "Olga Ivanova"); was auch dann nicht passt, entfällt.
 * Übrig bleiben nur Buchstaben a-z und A-Z, Ziffern, Leerzeichen, ":", "." und ",".
 * Ein leerer Wert ergibt 27 Leerzeichen.
 */
QString SepaTextBereinigen(const QString& wert);

/// Ein bereinigter Text ohne die Leerzeichen am Rand, die SepaTextBereinigen stehen lässt.
QString sepaLaufText(const QString& wert);
