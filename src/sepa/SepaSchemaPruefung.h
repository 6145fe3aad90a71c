#pragma once

#include <QByteArray>
#include <QString>

/**
 * Prüft eine SEPA-Datei gegen das Schema ihrer pain-Version und, für die heutigen Versionen,
 * zusätzlich gegen das Prüfschema der Deutschen Kreditwirtschaft (GBIC_5). Die Schemata sind
 * ins Programm eingebettet; nichts wird aus dem Netz oder von der Platte nachgeladen.
 * @return leer, wenn die Datei gültig ist, sonst eine Meldung mit dem ersten Fehler und seiner Zeile
 */
QString sepaSchemaFehler(const QByteArray& xml, const QString& painVersion);
