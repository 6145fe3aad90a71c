#pragma once

#include "Kontoauszugszeile.h"

#include <QByteArray>
#include <QString>

/**
 * Wie viel ein ZIP-Archiv entpackt höchstens ergeben darf, je Eintrag und insgesamt; ein
 * größeres wird abgelehnt, bevor es den Speicher füllt. Ein Jahr Tagesauszüge eines Vereins
 * bleibt weit darunter.
 */
struct Entpackgrenze {
    qint64 jeEintrag = 200 * 1024 * 1024;
    qint64 gesamt = 200 * 1024 * 1024;
};

/**
 * Liest eine Auszugsdatei, welcher Art sie ist, erkennt der Leser am Inhalt: ein ZIP-Archiv
 * (die camt.053-Dateien darin, nach Namen geordnet), ein XML-Dokument (camt.053) oder sonst ein
 * CSV-Auszug. Eine Datei, die nicht gelesen werden kann, liefert den Grund und keine Zeile.
 */
Auszugsdatei kontoauszugDateiLesen(const QString& pfad);

/// Wie kontoauszugDateiLesen, für den Inhalt einer Datei.
Auszugsdatei kontoauszugDatenLesen(const QByteArray& daten, const Entpackgrenze& grenze = {});
