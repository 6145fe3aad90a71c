#pragma once

#include <QString>

/**
 * Bereinigt Namen und Verwendungszwecke für SEPA-Dateien: Umlaute, ß und einige Akzente
 * werden umschrieben, "&" wird "u", "€" wird "EUR", Sonderzeichen wie Klammern werden zu je
 * einem Leerzeichen (die Länge bleibt). Ein leerer Wert ergibt 27 Leerzeichen.
 */
QString SepaTextBereinigen(const QString& wert);

/**
 * Ein Wert als Inhalt eines XML-Elements: <, >, & und Anführungszeichen maskiert,
 * Steuerzeichen (die XML nicht erlaubt) als Leerzeichen.
 */
QString sepaXmlText(const QString& wert);
