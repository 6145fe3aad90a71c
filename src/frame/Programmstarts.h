#pragma once

#include <QString>

/**
 * Start fremder Programme für Befehle des Hauptfensters und für Exporte. Gestartet wird nur
 * mit Programm und Argumentliste; die Befehlszeile von ProgrammFuerDateiErmitteln dient nur
 * der Anzeige.
 */

/// "\"Programm\" \"Datei\"" mit dem der Datei zugeordneten Programm, leer, wenn es keines gibt.
QString ProgrammFuerDateiErmitteln(const QString& datei);

/// Öffnet Hilfe/Benutzerhandbuch.pdf im Programmordner; Meldung, wenn kein Programm oder die Datei fehlt.
void benutzerhandbuchOeffnen();

/// Öffnet eine vom Programm erzeugte PDF-Datei; bei jedem Fehlschlag eine Warnung und false.
bool pdfOeffnen(const QString& datei);

/// Die Seite des Herstellers (Einstellung "Herstellerseite").
QString herstellerseite();
void herstellerseiteOeffnen();

/// Der Ordner Schriftverkehr des Programmordners in der Dateiverwaltung.
void schriftverkehrOeffnen();

/// Der Rechner des Systems; ist keiner installiert, geschieht nichts.
void taschenrechnerStarten();

/// Öffnet den Routenplaner mit der Adresse im Standardbrowser; ohne PLZ und Ort geschieht nichts.
void karteZeigen(const QString& plz, const QString& ort, const QString& strasse);
