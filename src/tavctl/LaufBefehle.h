#pragma once

#include <QStringList>

/**
 * tavctl lauf-datei N: schreibt die SEPA-Datei des gespeicherten Laufs N neu, wie die
 * Finanzübersicht. Rückgabewert 0 nur bei Erfolg, 1 wenn keine Datei entstand, 3 wenn es den
 * Lauf nicht gibt.
 */
int laufDateiBefehl(const QStringList& argumente);
