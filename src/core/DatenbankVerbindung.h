#pragma once

#include "DbFehler.h"

#include <QString>
#include <QStringList>

/**
 * Öffnet DatenbankPfad als die offene Datenbank der Sitzung und die Berichtsverbindung;
 * setzt Verbunden und ServerBetrieb. Eine Datei ohne Anwender zählt als nicht verbunden.
 * Zeigt nichts an.
 */
bool DatenbankOeffnen();

/// Öffnet die zweite Verbindung für Berichte; ihr Fehlschlagen lässt die Hauptverbindung stehen.
bool BerichtsverbindungOeffnen();

/// Schließt die offene Datenbank und die Berichtsverbindung, wenn verbunden.
void DatenbankSchliessen();

/**
 * Richtet alle Verknüpfungen der Datei DatenbankPfad auf @p verbindung aus (nur Tabellen,
 * die schon verknüpft sind und nicht mit "MSys" beginnen) und ebenso die Durchreich-Abfrage
 * qryBackup. Fehlt die Datei oder misslingt das Schreiben: false und der Grund in @p fehler;
 * andere Fehler als die fehlende Datei gehen außerdem ins Logbuch.
 */
bool DatenTabellenVerknuepfen(const QString &verbindung, DbFehler *fehler = nullptr);

/// Verbindungstext der Verknüpfung einer Tabelle in einer Datei (leer, wenn lokal); 3045/3024 als Fehler.
QString verknuepfungLesen(const QString &datei, const QString &tabelle, DbFehler *fehler = nullptr);

/// Die Datenquelle aus einem Verbindungstext: "ODBC;DSN=Verein;DATABASE=TAV" ergibt "Verein".
QString datenquelleAusVerbindung(const QString &verbindung);

/// Lädt den Briefkopf eines Mandanten in die Sitzung; ohne Treffer bleibt der alte stehen.
void BriefkopfLaden(qint64 FirmenID);
