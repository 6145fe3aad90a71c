#pragma once

#include "Datenbank.h"

#include <QString>
#include <QStringList>

/**
 * Öffnet DatenbankPfad als die offene Datenbank der Sitzung und die Berichtsverbindung;
 * setzt Verbunden und ServerBetrieb. Eine Datei ohne Anwender zählt als nicht verbunden.
 * Zeigt nichts an.
 */
bool DatenbankOeffnen();

/// Wie DatenbankOeffnen, nennt aber den Grund eines Fehlschlags (etwa 3029: Serverkennwort fehlt).
DbFehler DatenbankOeffnenMitGrund();

/**
 * Wechselt im laufenden Programm auf die Datenbankdatei @p pfad: sie wird erst geöffnet und
 * geprüft (wie DatenbankOeffnen); nur wenn das gelingt, wird die bisherige geschlossen und
 * die neue zur offenen Datenbank. Sonst bleibt alles, wie es war, und der Fehler sagt warum.
 */
DbFehler DatenbankWechseln(const QString& pfad);

/// Öffnet die zweite Verbindung für Berichte; ihr Fehlschlagen lässt die Hauptverbindung stehen.
bool BerichtsverbindungOeffnen();

/// Schließt die offene Datenbank und die Berichtsverbindung, wenn verbunden.
void DatenbankSchliessen();

/**
 * Richtet alle Verknüpfungen der Datei DatenbankPfad auf @p verbindung aus (nur Tabellen,
 * die schon verknüpft sind und nicht mit "MSys" beginnen) und ebenso die Durchreich-Abfrage
 * qryBackup. Fehlt die Datei, ist das Ergebnis 3024; andere Fehler gehen zudem ins Logbuch.
 */
DbFehler DatenTabellenVerknuepfen(const QString& verbindung);

/// Die Datenquelle aus einem Verbindungstext: "ODBC;DSN=Verein;DATABASE=TAV" ergibt "Verein".
QString datenquelleAusVerbindung(const QString& verbindung);

/// Lädt den Briefkopf eines Mandanten in die Sitzung; ohne Treffer bleibt der alte stehen.
void BriefkopfLaden(qint64 FirmenID);
