#pragma once

#include <QStringList>

/**
 * Der Programmstart: Sitzung füllen, Datenbank suchen und öffnen, Hauptfenster laden und
 * zeigen, Anmeldung. Gibt den Rückgabewert des Programms zurück.
 */
int Main(const QStringList &argumente);

/// Die Meldung, wenn DB/Daten.mdb im Programmordner fehlt.
QString datenbankFehltText(const QString &programmordner);
