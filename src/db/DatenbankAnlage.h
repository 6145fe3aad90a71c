#pragma once

#include "DbFehler.h"

#include <QMap>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

/// Pfade der Datenbankdateien im Programmordner.
QString datenbankPfad(const QString& programmordner);
QString serverDatenbankPfad(const QString& programmordner);

/// Standard-Verbindungstext der Verknüpfungen in DatenSQL.mdb, bis der Anwender eine Quelle wählt.
QString standardServerVerbindung();

/// Die Tabellen des Schemas in der Reihenfolge ihrer Anlage.
QStringList schemaTabellen();

/**
 * Die Spalten jeder Tabelle des Schemas (Tabellenname wie in schemaTabellen() → Spaltennamen),
 * aus dem Schema dieser Programmversion gelesen: woran sich eine Datei einer anderen Version
 * erkennen lässt, die dieses Programm nicht lesen kann.
 */
QMap<QString, QStringList> schemaSpalten();

/// Die Namen aller mitgelieferten gespeicherten Abfragen.
QStringList mitgelieferteAbfragen();

/**
 * Bringt die gespeicherten Abfragen einer Datenbank einer früheren Version auf diese: trägt die
 * nach, die seitdem hinzukamen, und gibt denen, die noch den Text des Programms tragen, den
 * Text dieser Version (samt ihrer Sicht). Was der Anwender geändert hat, bleibt, wie es ist.
 */
DbFehler abfragenNachtragen(QSqlDatabase db);

/**
 * Legt einen neuen Programmordner an: DB/Daten.mdb mit Schema, gespeicherten Abfragen,
 * Meldungstexten, Nummernkreisen, Nachschlagetabellen und dem Anwender "Administrator";
 * daneben DB/DatenSQL.mdb, deren Tabellen auf die Serverdatenbank verweisen; dazu die
 * Ordner für Schriftverkehr, Sicherungen, Bilder, Hilfe und Datenaustausch.
 *
 * @param adminKennwortHash der schon abgeleitete Kennwort-Hash des Administrators
 * @param gruppe die Unix-Gruppe, die die Dateien mit dem Besitzer teilt; leer: nur der
 *        Besitzer (siehe Dateirechte). Die Ordner, die die Anlage neu anlegt, und die
 *        Datenbankdateien erhalten diese Rechte; vorhandene Ordner bleiben, wie sie sind.
 * Eine vorhandene Daten.mdb wird nie überschrieben. Bei einem Fehler bleibt keine halbe
 * Datei zurück; mit einer unbrauchbaren Gruppe entsteht nichts.
 */
DbFehler datenbankAnlegen(
    const QString& programmordner, const QString& adminKennwortHash, const QString& gruppe = QString());

/**
 * Legt in der leeren Serverdatenbank hinter @p verbindung ("DSN=…;…") denselben Inhalt an wie
 * datenbankAnlegen in einer neuen Datei, in einer Transaktion, und macht DB/Daten.mdb des
 * Programmordners zu einer Verknüpfungsdatei auf den Server (ohne Kennwort im Verbindungstext).
 * Eine Serverdatenbank, die schon Tabellen des Programms hält, bleibt unberührt.
 */
DbFehler serverDatenbankAnlegen(const QString& programmordner, const QString& verbindung,
    const QString& adminKennwortHash, const QString& gruppe = QString());
