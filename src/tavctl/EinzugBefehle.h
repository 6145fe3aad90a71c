#pragma once

#include <QStringList>

/**
 * tavctl einzug: der Einzugslauf der Mitgliederbuchhaltung mit allen fälligen Beiträgen der
 * Auswahl angekreuzt. Schreibt Laufnummer, Anzahl, Summe und Datei; Rückgabewert 0 nur bei
 * Erfolg, 1 wenn der Lauf scheitert, 3 wenn nichts fällig ist.
 */
int einzugBefehl(const QStringList& argumente);

/// tavctl beispieldaten --mitglieder N: Beispielbestand in eine Datenbank ohne Mitglieder schreiben.
int beispieldatenBefehl(const QStringList& argumente);
