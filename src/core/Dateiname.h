#pragma once

#include <QString>

/**
 * Ein Titel als Teil eines Dateinamens: Buchstaben (auch Umlaute), Ziffern und "-" bleiben,
 * alles andere wird zu einem Leerzeichen, mehrere zu einem; so nimmt ihn jedes Dateisystem an
 * ("Ein,- und Ausgabenbuchungen" wird "Ein - und Ausgabenbuchungen"). Leer, wenn nichts bleibt.
 */
QString dateinameAusTitel(const QString& titel);
