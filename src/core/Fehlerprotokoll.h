#pragma once

#include "DbFehler.h"

#include <QDateTime>
#include <QString>

/**
 * Schreibt eine Zeile in das Logbuch. Zeigt nie etwas an und gibt keinen eigenen Fehler
 * weiter: misslingt das Schreiben (auch bei gesperrter Datenbank), ist das Ergebnis false.
 */
bool FehlerProtokollieren(qint64 FehlerNr, const QString& Description, const QString& Beschreibung,
    const QString& Funktionsname, const QDateTime& Datum, const QString& Anwender);

/// Die Fehlerwache einer Operation: protokolliert mit Zeitpunkt jetzt und dem angemeldeten Anwender.
bool fehlerProtokollieren(const DbFehler& fehler, const QString& Beschreibung, const QString& Funktionsname);

/**
 * Der Katalogtext einer Meldungsnummer aus der offenen Datenbank. Ist keine offen oder fehlt
 * die Nummer dort, gilt der mitgelieferte Text; leer nur für eine unbekannte Nummer.
 */
QString MeldungLesen(qint64 ID);
