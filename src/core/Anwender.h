#pragma once

#include "DbFehler.h"

#include <QString>
#include <QStringList>

/**
 * Die Anwender des Programms (Tabelle Anwender). Kennwörter stehen dort nur als gesalzener
 * Hash; Anwendernamen werden ohne Rücksicht auf Groß- und Kleinschreibung verglichen, auch
 * bei Umlauten. Der eingebaute "Administrator" behält immer seine Rechte und wird nie gelöscht.
 */

/// Der Name des eingebauten Administrators.
inline const QString EingebauterAdministrator = QStringLiteral("Administrator");

/**
 * Prüft Name und Kennwort. Bei Erfolg erhält die Sitzung Anwender (wie getippt),
 * den Hash eines frischen Salzes über das Kennwort (für die Programmsperre), Computer und
 * AdminRechte. Jeder Fehlschlag schreibt eine Zeile ins Logbuch mit dem getippten Namen,
 * nie mit dem Kennwort.
 */
bool AnwenderPruefen(const QString& Anwender, const QString& Kennwort, const QString& Computer);

/// Die Namen aller Anwender; ein Lesefehler wird protokolliert, bis dahin Gelesenes bleibt.
QStringList anwenderNamen();

/**
 * Speichert einen Anwender: ein vorhandener (Name ohne Rücksicht auf die Schreibweise)
 * erhält Kennwort, Rechte und den Änderungsstempel, ein neuer wird mit Anlagedatum angelegt.
 */
DbFehler anwenderSpeichern(const QString& name, const QString& kennwort, bool adminRechte);

/// Löscht einen Anwender; den Administrator und den angemeldeten Anwender nie.
DbFehler anwenderLoeschen(const QString& name);

/// Der Netzwerkname des Arbeitsplatzes, höchstens 15 Zeichen.
QString Rechnername();
