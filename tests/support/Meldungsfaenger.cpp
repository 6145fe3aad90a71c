/*
 * The installed handler captures this, so the object must live until ausschalten() or another
 * handler replaces it.
 */
#include "Meldungsfaenger.h"

void Meldungsfaenger::einschalten(Antwort antwortAufFragen)
{
    gezeigt.clear();
    antwort = antwortAufFragen;
    meldungenAbfangen([this](const MeldungsInhalt& m) {
        gezeigt.append(m);
        return m.jaNein ? antwort : Antwort::Ok;
    });
}

void Meldungsfaenger::ausschalten() { meldungenAbfangen({}); }
