#pragma once

#include "Fortschritt.h"

#include <QMap>
#include <QString>
#include <QStringList>

/**
 * Sicherung und Wiederherstellung der Datenbank der Sitzung (DatenbankPfad).
 *
 * Lokal: eine Kopie der Datei mit der Online-Sicherung von SQLite, während andere
 * Arbeitsplätze weiterschreiben; die Kopie zeigt einen einzigen Stand. Im Serverbetrieb:
 * pg_dump im Custom-Format, aus demselben Schnappschuss, dessen Zeilen gezählt wurden.
 *
 * Jede Sicherung trägt Datum und Uhrzeit im Namen, wird nach dem Schreiben geprüft
 * (Unversehrtheit, Zeilen jeder Tabelle des Programms wie in der Quelle), gehört nur ihrem
 * Besitzer und erhält daneben eine Prüfsumme (DATEI.sha256, Format von sha256sum). Eine
 * vorhandene Datei wird nie überschrieben; von den Sicherungen bleiben die letzten N
 * (Einstellung "BackupAnzahl"). Jede Sicherung schreibt eine Zeile in Backup/Backup.txt.
 *
 * Die Funktionen zeigen nichts an; sie liefern das Ergebnis und, bei einem Fehlschlag,
 * den Grund auf Deutsch.
 */
namespace Datensicherung {

/// Tabellenname (wie in der Quelle) → Zeilen.
using Zeilenzahlen = QMap<QString, qint64>;
/// Tabellenname (klein geschrieben) → Spaltennamen (klein geschrieben), wie eine Sicherung sie trägt.
using Spalten = QMap<QString, QStringList>;

/// Der Sicherungsordner: Einstellung "BackupPath", sonst Programmordner/Backup.
QString sicherungsordner();
/// Ein eingestellter oder getippter Ordner, wie die Sicherung ihn nimmt: relativ gilt er vom Programmordner aus.
QString ordnerAufloesen(const QString& ordner);
/// Wie viele Sicherungen bleiben (Einstellung "BackupAnzahl", Vorgabe 10, mindestens 1).
int sicherungenBehalten();
/// Das Protokoll der Sicherungen: Backup/Backup.txt im Programmordner.
QString protokolldatei();

struct Auftrag {
    /// Zielordner; leer: sicherungsordner()
    QString ordner;
    /// Wie viele Sicherungen bleiben; 0: sicherungenBehalten()
    int behalten = 0;
    /**
     * Nicht leer: die Sicherung wird ein ZIP-Archiv mit AES-256 unter diesem Kennwort
     * (DATEI.mdb.zip bzw. DATEI.dump.zip), für Sicherungen, die das Haus verlassen.
     */
    QString kennwort;
    Fortschritt fortschritt;
};

struct Ergebnis {
    QString pfad;
    QString fehler;
    /// Was gelang, aber einen Hinweis wert ist (etwa: Protokoll nicht geschrieben).
    QStringList hinweise;
    /// Sicherungen, die beim Aufräumen entfernt wurden.
    QStringList entfernt;
    Zeilenzahlen zeilen;
    bool erfolgreich() const { return fehler.isEmpty(); }
};

/// Sichert die Datenbank der Sitzung (lokal oder Server) in den Ordner des Auftrags.
Ergebnis sichern(const Auftrag& auftrag = {});

struct Pruefung {
    QString fehler;
    /// Eine Sicherung der Serverdatenbank (pg_dump), keine Datei.
    bool server = false;
    /// Die Prüfsumme daneben stimmt; ohne Prüfsummendatei falsch.
    bool pruefsumme = false;
    Zeilenzahlen zeilen;
    bool gueltig() const { return fehler.isEmpty(); }
};

/**
 * Prüft eine Sicherung, ohne etwas zu ändern: Prüfsumme (wenn daneben), Unversehrtheit,
 * alle Tabellen des Programms vorhanden, Zeilen lesbar. Ein verschlüsseltes Archiv wird mit
 * @p kennwort geöffnet und die Sicherung darin geprüft.
 */
Pruefung pruefen(const QString& datei, const QString& kennwort = {});

struct Wiederherstellung {
    /// Nur Serverbetrieb: die leere Zieldatenbank ("DSN=…;DATABASE=…").
    QString serverZiel;
    /**
     * Eine Sicherung ohne Prüfsummendatei daneben trotzdem annehmen. Ohne Prüfsumme fällt ein
     * verändertes Byte in den Daten nicht auf; darum nur, wenn der Anwender es ausdrücklich will.
     */
    bool ohnePruefsumme = false;
    /// Das Kennwort einer verschlüsselten Sicherung.
    QString kennwort;
    Fortschritt fortschritt;
};

struct Wiederherstellungsergebnis {
    QString fehler;
    /// Die Sicherheitskopie des Standes vor der Wiederherstellung (lokal).
    QString sicherheitskopie;
    Zeilenzahlen zeilen;
    bool erfolgreich() const { return fehler.isEmpty(); }
};

/**
 * Stellt eine Sicherung wieder her, nachdem pruefen() sie angenommen hat (und ihre Prüfsumme
 * stimmt, außer mit @c ohnePruefsumme).
 *
 * Lokal: erst eine geprüfte Sicherheitskopie des jetzigen Standes, dann wird der Inhalt in
 * einer einzigen Transaktion der Datenbank selbst ersetzt; scheitert etwas, bleibt der alte
 * Stand vollständig. Die Verbindungen der Sitzung werden dafür geschlossen und danach wieder
 * geöffnet. Server: pg_restore in die leere Datenbank @c serverZiel in einer Transaktion;
 * danach zeigen die Verknüpfungen des Programmordners auf sie.
 */
Wiederherstellungsergebnis wiederherstellen(const QString& datei, const Wiederherstellung& auftrag = {});

}
