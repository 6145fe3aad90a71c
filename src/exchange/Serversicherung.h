#pragma once

#include "Datensicherung.h"

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

/// Die Serverhälfte der Datensicherung: pg_dump und pg_restore, immer über Argumentlisten.
namespace Serversicherung {

/// Wohin pg_dump und pg_restore sich verbinden: aus der Datenquelle und dem Verbindungstext.
struct Serverziel {
    QString host;
    QString port;
    QString benutzer;
    QString datenbank;
    QString kennwort;
    /// Die Argumente --host/--port/--username/--dbname (leere weggelassen).
    QStringList argumente() const;
    /// Die Umgebung der Werkzeuge: PGPASSWORD nur, wenn die Datenquelle ein Kennwort nennt oder es eingegeben wurde.
    QProcessEnvironment umgebung() const;
};

/// Liest Datenquelle ("DSN=…") und die Angaben des Verbindungstextes, die sie überschreiben.
Serverziel zielAusVerbindung(const QString& verbindung);

/// pg_dump der Datenbank hinter @p verbindung nach @p datei, aus dem Schnappschuss, dessen Zeilen gezählt werden.
QString sichern(const QString& verbindung, const QString& datei, Datensicherung::Zeilenzahlen* zeilen);

/// Liest das ganze Archiv (Unversehrtheit) und zählt die Zeilen jeder Tabelle; nennt auf Wunsch ihre Spalten.
QString lesen(const QString& datei, Datensicherung::Zeilenzahlen* zeilen, Datensicherung::Spalten* spalten = nullptr);

/// pg_restore in die leere Datenbank hinter @p verbindung, in einer Transaktion; @p fortschritt meldet Start und Ende.
QString einspielen(const QString& datei, const QString& verbindung, const Fortschritt& fortschritt = {});

/// Die Zeilen der Tabellen des Programms in einer offenen Verbindung (Namen klein geschrieben).
QString zaehlen(const QString& verbindungsname, Datensicherung::Zeilenzahlen* zeilen);

}
