#pragma once

#include <QStringList>

/**
 * tavctl statistik [ART]: schreibt die Zahlen einer Statistik als CSV (Semikolon, deutsche
 * Beträge) auf die Standardausgabe, aus derselben Logik wie die Fenster. ART ist "mitglieder",
 * "umsatz", "entwicklung", "alter", "einzuege" oder "journal"
 * (Monatssummen des Ein- und Ausgabenjournals). Rückgabewert 0 bei Erfolg, 1 bei
 * einem Datenbankfehler, 2 bei falschem Aufruf.
 */
int statistikBefehl(const QStringList& argumente);
