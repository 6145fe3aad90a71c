#pragma once

#include <QString>

/**
 * Prüft eine SEPA-Gläubiger-Identifikationsnummer: Land (2 Buchstaben), Prüfziffern (2),
 * Geschäftsbereich (3 beliebige Zeichen, zählen nicht zur Prüfsumme) und nationale Kennung;
 * die Prüfziffern nach MOD 97-10 über Kennung, Land und "00". Leerzeichen sind erlaubt.
 */
bool GlaeubigerIdPruefen(const QString& glaeubigerId);

/// Die BIC hat die Form einer BIC: 8 oder 11 Zeichen, Bank und Land aus Buchstaben.
bool BICFormPruefen(const QString& bic);
