#pragma once

#include "SepaListen.h"

#include <QList>
#include <QString>

class QComboBox;

/// Füllt eine Auswahl mit den Texten der Codes (der Code ist der Wert) und wählt den ersten.
void codelisteFuellen(QComboBox& liste, const QList<SepaCode>& codes);

/// Der Code der gewählten Zeile, leer ohne Wahl.
QString gewaehlterCode(const QComboBox& liste);

/// Wählt die Zeile mit dem Code; gibt es sie nicht, bleibt die Wahl, wie sie ist.
void codeWaehlen(QComboBox& liste, const QString& code);
