#pragma once

#include "Kindfenster.h"

#include <utility>

/**
 * Holt ein offenes Fenster der Klasse @p T nach vorn oder öffnet es neu als Kindfenster: der
 * Einstieg (Aufruf) der Fenster, die es nur einmal gibt.
 */
template <class T, class... Argumente> T* kindfensterOeffnen(Argumente&&... argumente)
{
    if (T* offen = offenesKindfenster<T>())
        return offen;
    auto* fenster = new T(std::forward<Argumente>(argumente)...);
    kindfensterZeigen(fenster);
    return fenster;
}
