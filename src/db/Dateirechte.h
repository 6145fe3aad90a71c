#pragma once

#include <QString>

class QFileDevice;

/**
 * Die Rechte der Dateien und Ordner, die das Programm anlegt und die Namen, Anschriften oder
 * Bankverbindungen enthalten (Datenbank, SEPA-Dateien, Sicherungen, Listen): nur der Besitzer
 * liest und schreibt sie, Dateien 0600, Ordner 0700, gleich welche umask gilt.
 *
 * Büros, die eine lokale Datenbank über eine Unix-Gruppe zwischen mehreren Konten teilen,
 * nennen diese Gruppe (Einstellung "DateiGruppe", tavctl datenbank-anlegen --gruppe): dann
 * gehören Dateien und Ordner der Gruppe, Dateien 0660, Ordner 2770. Das setgid-Bit der Ordner
 * gibt auch den Dateien, die andere darin anlegen (SQLite: -wal, -shm), die Gruppe.
 * Eine leere Gruppe heißt: nur der Besitzer.
 *
 * Jede Funktion liefert leer bei Erfolg, sonst den Grund auf Deutsch.
 */
namespace Dateirechte {

/// Die Gruppe gibt es, und der Anwender gehört zu ihr (leer: keine Gruppe, immer verwendbar).
QString gruppePruefen(const QString& gruppe);

/**
 * Gibt einer gerade angelegten, geöffneten Datei ihre Rechte, bevor Daten hineingehen. Wirkt
 * auf die geöffnete Datei selbst, bei QSaveFile und QTemporaryFile also auf die Datei unter
 * dem Hilfsnamen, die später den endgültigen Namen erhält.
 */
QString dateiSchuetzen(QFileDevice& datei, const QString& gruppe);

/// Wie oben für eine Datei, die nicht offen ist (etwa eine Kopie).
QString dateiSchuetzen(const QString& pfad, const QString& gruppe);

/**
 * Legt den Ordner an (fehlende übergeordnete Ordner mit den üblichen Rechten) und gibt ihm
 * seine Rechte. Einen vorhandenen Ordner lässt sie, wie er ist: er kann anderen gehören oder
 * bewusst freigegeben sein.
 */
QString ordnerAnlegen(const QString& pfad, const QString& gruppe);

}
