#pragma once

#include "Berichtsausgabe.h"
#include "Berichtsbeschreibung.h"
#include "Fortschritt.h"

#include <QString>

class QWidget;

/**
 * Druckt den Bericht @p anzahl Mal ohne Druckdialog auf den Drucker der Druckeinstellung
 * (ohne Wahl: den Standarddrucker). Ist kein Drucker eingerichtet, scheitert es mit
 * DruckFehlgeschlagen, ohne etwas zu verändern.
 */
Ausgabeergebnis berichtDrucken(const Berichtsbeschreibung& bericht, int anzahl, const Fortschritt& fortschritt = {});

/**
 * Lenkt den Druck der Berichte in eine PDF-Datei statt auf den Drucker (Tests, Rechner ohne
 * Drucker); ein leerer Pfad druckt wieder auf den Drucker.
 */
void berichtsdruckUmlenken(const QString& pdfDatei);

/// Zeigt einen Fehler der Ausgabe mit der Meldung zu seiner Art und, wo es hilft, dem Grund.
void ausgabefehlerZeigen(const Ausgabeergebnis& ergebnis, QWidget* eltern = nullptr);
