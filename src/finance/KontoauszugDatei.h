#pragma once

#include "Kontoauszugszeile.h"

#include <QByteArray>
#include <QString>

/**
 * Liest eine Auszugsdatei, welcher Art sie ist, erkennt der Leser am Inhalt: ein ZIP-Archiv
 * (die camt.053-Dateien darin, nach Namen geordnet), ein XML-Dokument (camt.053) oder sonst ein
 * CSV-Auszug. Eine Datei, die nicht gelesen werden kann, liefert den Grund und keine Zeile.
 */
Auszugsdatei kontoauszugDateiLesen(const QString& pfad);

/// Wie kontoauszugDateiLesen, für den Inhalt einer Datei.
Auszugsdatei kontoauszugDatenLesen(const QByteArray& daten);
