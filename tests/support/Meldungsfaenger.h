#pragma once

#include "Meldungsbox.h"

#include <QList>

/**
 * Fängt die Meldungen des Programms ab, statt sie als Fenster zu zeigen: merkt sich jede in
 * gezeigt und beantwortet Ja/Nein-Fragen mit antwort, alle anderen mit Ok.
 * einschalten() gehört in init(), ausschalten() in cleanup().
 */
class Meldungsfaenger {
public:
    QList<MeldungsInhalt> gezeigt;
    Antwort antwort = Antwort::Ok;

    /// Leert gezeigt, setzt die Antwort auf Fragen und fängt ab jetzt ab.
    void einschalten(Antwort antwortAufFragen);
    /// Meldungen erscheinen wieder als Fenster.
    static void ausschalten();
};
