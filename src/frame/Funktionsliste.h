#pragma once

#include <QString>

#include <initializer_list>

class QComboBox;

/// Die Funktionen, die die Funktionslisten der Stammdatenfenster gemeinsam anbieten.
enum class Funktion { BitteWaehlen, Hinzufuegen, Bearbeiten, PflichtfelderZeigen, Loeschen };

/// Der angezeigte Text einer Funktion ("Bitte wählen ...", "Hinzufügen" …).
QString funktionstext(Funktion funktion);

/// Füllt eine Funktionsliste in der gegebenen Reihenfolge; jeder Eintrag trägt seine Funktion als Wert.
void funktionslisteFuellen(QComboBox* liste, std::initializer_list<Funktion> funktionen);

/// Die gewählte Funktion der Liste; "Bitte wählen ...", wenn nichts gewählt ist.
Funktion gewaehlteFunktion(const QComboBox* liste);
