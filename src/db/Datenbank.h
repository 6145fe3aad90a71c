#pragma once

#include "DbFehler.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariant>

/// Namen der Qt-SQL-Verbindungen des Programms.
namespace Verbindung {
/// Die eine offene Datenbank, über die alle Fenster lesen und schreiben.
inline const QString Haupt = QStringLiteral("tav");
/// Zweite Verbindung auf dieselbe Datei für Berichte und das Datenbank-Werkzeug.
inline const QString Bericht = QStringLiteral("tav_bericht");
}

QSqlDatabase hauptverbindung();
QSqlDatabase berichtsverbindung();

/**
 * Öffnet eine lokale Datenbankdatei unter dem Verbindungsnamen @p name.
 *
 * Die Datei wird nie neu angelegt: fehlt sie oder ist sie keine Datenbank, ergibt das
 * 3024. Jede Verbindung arbeitet mit WAL, Fremdschlüsseln und Wartezeit bei Sperren, damit
 * mehrere Arbeitsplätze dieselbe Datei nutzen können.
 */
/// Wie lange ein Arbeitsplatz auf die Sperre eines anderen wartet, bevor 3045 gemeldet wird.
constexpr int SperrWartezeitMs = 10000;

DbFehler sqliteOeffnen(const QString& pfad, const QString& name, int sperrWartezeitMs = SperrWartezeitMs);

/**
 * Öffnet eine Datenbankdatei nur lesend (etwa eine Sicherung, die geprüft wird), mit der
 * Sortierfolge NOCASE des Programms, aber ohne die Pragmas von sqliteOeffnen: die Datei
 * bleibt Byte für Byte, wie sie ist.
 */
DbFehler sqliteLesendOeffnen(const QString& pfad, const QString& name);

/**
 * Öffnet die Serverdatenbank über ODBC unter @p name. @p verbindung ist der Verbindungstext
 * einer Verknüpfung ("ODBC;DSN=Verein;DATABASE=TAV"). Das Kennwort kommt aus der Datenquelle,
 * aus ~/.pgpass oder PGPASSWORD oder aus serverKennwortMerken; gespeichert wird es nirgends.
 * Sperren anderer Arbeitsplätze wartet die Verbindung wie die Datei höchstens
 * @p sperrWartezeitMs ab, dann meldet sie 3045.
 */
DbFehler serverOeffnen(const QString& verbindung, const QString& name, int sperrWartezeitMs = SperrWartezeitMs);

/// Hält ein am Bildschirm oder Terminal eingegebenes Serverkennwort für diesen Prozess fest.
void serverKennwortMerken(const QString& kennwort);
/// Das gemerkte Serverkennwort (leer, wenn keines eingegeben wurde), etwa für pg_dump.
QString gemerktesServerKennwort();

/// Ein Verbindungstext ohne Kennwort (PWD=, PASSWORD=), so wie er in Verknüpfungen und Protokolle darf.
QString verbindungOhneKennwort(const QString& verbindung);

/// Verbindungstext der Verknüpfung einer Tabelle in einer Datei (leer, wenn lokal); 3045/3024 als Fehler.
QString verknuepfungLesen(const QString& datei, const QString& tabelle, DbFehler* fehler = nullptr);

/**
 * Öffnet die Datenbank der Datei @p pfad unter @p name: die Datei selbst, oder den Server,
 * wenn ihre Tabelle Anwender eine Verknüpfung ist (@p server wird dann wahr).
 */
DbFehler datenbankOeffnen(const QString& pfad, const QString& name, int sperrWartezeitMs = SperrWartezeitMs,
    bool* server = nullptr);

/// Schließt und entfernt eine Verbindung; unbekannte Namen werden übergangen.
void verbindungSchliessen(const QString& name);

/// Führt eine Anweisung ohne Parameter aus (Schema, Pragmas); Fehler klassifiziert.
DbFehler ausfuehren(QSqlDatabase db, const QString& sql);

/**
 * Führt ein vorbereitetes UPDATE eines Satzes aus. Trifft es keine Zeile (der Satz ist anderswo
 * gelöscht), ist das ein Fehler (KeinAktuellerDatensatz mit @p satz im Text), kein Erfolg.
 */
DbFehler satzAendern(QSqlQuery& q, const QString& satz);

/// Ein Text zum Binden: NULL wird leerer Text, weil die Textspalten leer statt NULL halten.
QVariant leerStattNull(const QString& text);
