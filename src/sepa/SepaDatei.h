#pragma once

#include "SepaDokument.h"

#include <QString>

/// Der Pfad der SEPA-Datei im Ordner: "SEPA-LST.XML" (Lastschrift) oder "SEPA-UEB.XML" (Überweisung).
QString SepaDateiName(const QString& ordner, SepaArt art);

/// Was SepaDateiSchreiben erreicht hat: der Pfad der geschriebenen Datei, oder der Grund, warum keine entstand.
struct SepaSchreibergebnis {
    QString pfad;
    QString fehler;

    bool geschrieben() const { return fehler.isEmpty() && !pfad.isEmpty(); }
};

/**
 * Baut die SEPA-Datei, prüft sie gegen das Schema ihrer Version und schreibt sie in den
 * Ordner. Eine Datei, die das Schema verletzt, wird nicht geschrieben; der Fehler nennt die
 * erste Verletzung. Eine vorhandene Datei gleichen Namens wird ersetzt, erst wenn die neue
 * vollständig geschrieben ist; der manuelle Lauf sichert sie vorher unter
 * "SEPA-LST_<ddMMyy><Tag des Jahres>.XML".
 */
SepaSchreibergebnis SepaDateiSchreiben(SepaArt art, SepaVariante variante, const SepaKopfdaten& kopf,
    const QList<SepaTransaktion>& transaktionen, const QString& ordner);
