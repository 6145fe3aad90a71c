#pragma once

#include <QString>
#include <QStringList>

/**
 * Start fremder Programme. Programme werden immer mit einer Argumentliste gestartet, nie
 * über eine zusammengesetzte Befehlszeile, damit Leerzeichen oder Anführungszeichen in
 * Pfaden nichts anderes bewirken können.
 */
namespace Shell {

/// Das Programm, das das System für eine Datei zuordnet (über ihren MIME-Typ), oder leer.
QString zugeordnetesProgramm(const QString& datei);

/// Startet ein Programm losgelöst vom eigenen Prozess; false, wenn es nicht startet.
bool programmStarten(const QString& programm, const QStringList& argumente);

/// Öffnet eine Datei, einen Ordner oder eine Adresse mit dem zugeordneten Programm.
bool oeffnen(const QString& dateiOderAdresse);

/// Der Rechner des Systems, oder leer, wenn keiner installiert ist.
QString taschenrechner();

} // namespace Shell
