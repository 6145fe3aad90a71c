#pragma once

#include "Berichtsanfrage.h"

class frmBerichtVorschau;
class QWidget;

/**
 * Zeigt einen Bericht des Katalogs in der Vorschau oder druckt ihn anfrage.Anzahl Mal ohne
 * Druckdialog (anfrage.Drucken). Ein unbekannter Name tut nichts; findet die Zählabfrage
 * nichts, wird nichts gezeigt und nichts gemeldet. Ein Fehler der Abfragen steht im Logbuch,
 * ein Fehler des Druckers wird gemeldet.
 * @return die geöffnete Vorschau, sonst nullptr
 */
frmBerichtVorschau* BerichtVorschauDrucken(const Berichtsanfrage& anfrage, QWidget* eltern = nullptr);
