#pragma once

#include <QStringList>

#include <functional>

class Hauptfenster;

/// Trägt die Befehle der übrigen Teile (Stammdaten, Mitglieder, …) beim Hauptfenster ein.
using Befehlsregistrierung = std::function<void(Hauptfenster&)>;

/**
 * Der Programmstart: Sitzung füllen, Datenbank suchen und öffnen, Hauptfenster laden und
 * zeigen, Befehle eintragen (die des Rahmens und @p befehleRegistrieren), Anmeldung. Ohne
 * Anmeldung endet das Programm. Gibt den Rückgabewert des Programms zurück.
 */
int Main(const QStringList& argumente, const Befehlsregistrierung& befehleRegistrieren = {});

/// Die Meldung, wenn DB/Daten.mdb im Programmordner fehlt.
QString datenbankFehltText(const QString& programmordner);
