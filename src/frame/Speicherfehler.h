#pragma once

#include "Meldungsbox.h"

#include <QString>

struct DbFehler;
class QWidget;

/**
 * Die eine Antwort der Fenster auf einen gescheiterten Speichervorgang: der Fehler geht mit
 * @p beschreibung und @p funktionsname ins Logbuch, und der Anwender erfährt ihn, auch wenn das
 * Logbuch selbst nicht geschrieben werden kann. Ohne eigenen @p text zeigt das Fenster
 * "Fehler ist aufgetreten:", Zeilenumbruch und den Text der Datenbank unter dem Titel "FEHLER";
 * mit @p text (etwa einer Katalogmeldung) diesen mit @p symbol.
 */
void speicherfehlerZeigen(const DbFehler& fehler, const QString& beschreibung, const QString& funktionsname,
    QWidget* eltern, const QString& text = QString(), Symbol symbol = Symbol::Fehler);
