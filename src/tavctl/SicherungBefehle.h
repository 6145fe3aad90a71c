#pragma once

#include <QStringList>

/**
 * tavctl sicherung: sichert die Datenbank des Programmordners wie das Fenster
 * "Datensicherung" (etwa als nächtlicher cron-Auftrag) und nennt die Datei. Rückgabewert 0
 * nur, wenn die Sicherung geschrieben und geprüft ist, sonst 1.
 */
int sicherungBefehl(const QStringList& argumente);

/**
 * tavctl wiederherstellen DATEI: prüft die Sicherung und stellt sie wieder her, nach einer
 * Sicherheitskopie des jetzigen Standes. Rückgabewert 0 bei Erfolg, 1 wenn die Sicherung
 * abgelehnt wurde oder die Wiederherstellung scheiterte (die Datenbank bleibt dann, wie sie war).
 */
int wiederherstellenBefehl(const QStringList& argumente);
