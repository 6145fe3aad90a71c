#pragma once

#include "DbFehler.h"

#include <QSqlDatabase>
#include <QString>

/**
 * Was zwischen der eingebetteten Datei (SQLite) und dem Server (PostgreSQL über ODBC)
 * verschieden ist, steht hier und in den Skripten schema_<art>.sql, nirgends sonst.
 */
enum class Datenbankart { SQLite, PostgreSQL };

Datenbankart datenbankart(const QSqlDatabase& db);
inline bool istServer(const QSqlDatabase& db) { return datenbankart(db) == Datenbankart::PostgreSQL; }

/// Kurzname der Art für Dateinamen: "sqlite" oder "postgres".
QString artName(Datenbankart art);

/**
 * Eine Anweisung aus schema.sql für den Server: Zählerschlüssel (INTEGER PRIMARY KEY zählt in
 * SQLite auch ohne AUTOINCREMENT) werden Identitätsspalten,
 * INTEGER wird BIGINT (SQLite rechnet immer mit 64 Bit), BLOB wird BYTEA und die Sortierfolge
 * NOCASE die gleichnamige Sortierfolge des Servers.
 */
QString anweisungFuerServer(const QString& anweisung);

/**
 * Nach dem Einspielen von Zeilen mit vorgegebenen Schlüsseln: auf dem Server zählt jede
 * Identitätsspalte danach hinter dem größten Wert weiter (SQLite tut das von selbst).
 */
DbFehler zaehlerAngleichen(QSqlDatabase db);

/**
 * Womit eine Transaktion beginnt: die Datei nimmt die Schreibsperre gleich (BEGIN IMMEDIATE),
 * damit zwei Arbeitsplätze nicht erst beim Schreiben aneinander scheitern; der Server sperrt
 * Zeilen, wenn sie geschrieben werden. Beide Male als Anweisung, nicht über den ODBC-Treiber,
 * der nach einem Verbindungsabriss ein COMMIT als gelungen meldet.
 */
QString transaktionsbeginn(const QSqlDatabase& db);

/**
 * Schreibt die offene Transaktion fest. Der Server beantwortet COMMIT einer Transaktion, in der
 * eine Anweisung scheiterte, ohne Fehler mit einem Zurückrollen; darum prüft eine Anfrage
 * vorher, ob die Transaktion noch gilt und die Verbindung noch steht.
 */
DbFehler festschreiben(QSqlDatabase db);
