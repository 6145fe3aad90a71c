#pragma once

#include <QtGlobal>

#include <functional>

/**
 * Meldet den Fortschritt langer Arbeit (erledigt von gesamt). Die Logik ruft sie auf, ohne
 * zu wissen, wer zuhört: ein Fenster macht daraus einen Balken, tavctl Zeilen auf stderr.
 * Die Logik verarbeitet dabei nie Ereignisse der Oberfläche.
 */
using Fortschritt = std::function<void(qsizetype erledigt, qsizetype gesamt)>;
