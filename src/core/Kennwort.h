#pragma once

#include <QString>

/**
 * Kennwörter werden nur als gesalzener PBKDF2-SHA256-Hash gespeichert:
 * "pbkdf2-sha256$<Runden>$<Salz base64>$<Hash base64>".
 */
QString kennwortHashBilden(const QString& kennwort);

/// Prüft ein Kennwort gegen einen gespeicherten Hash (Vergleich in konstanter Zeit).
bool kennwortPruefen(const QString& kennwort, const QString& hash);
