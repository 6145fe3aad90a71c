#pragma once

#include <QStringList>

/**
 * tavctl lauf-datei N: schreibt die SEPA-Datei des gespeicherten Laufs N neu, wie die
 * Finanzübersicht, zu einem Termin, den die Bank annimmt (--termin). Rückgabewert 0 nur bei
 * Erfolg, 1 wenn keine Datei entstand, 3 wenn es den Lauf nicht gibt.
 */
int laufDateiBefehl(const QStringList& argumente);

/**
 * tavctl lauf-pruefen: stellt die Dateien festgeschriebener Läufe fertig, die ein Abbruch ohne
 * Namen ließ, und nennt die Läufe, deren Datei fehlt. Rückgabewert 0, wenn jeder Lauf seine
 * Datei hat, 1 sonst.
 */
int laufPruefenBefehl(const QStringList& argumente);
