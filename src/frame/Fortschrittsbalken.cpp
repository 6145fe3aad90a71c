#include "Fortschrittsbalken.h"

#include <QPointer>
#include <QProgressBar>

Fortschritt fortschrittsbalken(QProgressBar* balken)
{
    return [balken = QPointer<QProgressBar>(balken)](qsizetype erledigt, qsizetype gesamt) {
        if (!balken)
            return;
        if (balken->maximum() != int(gesamt))
            balken->setRange(0, int(gesamt));
        // Jede Zeile neu zu zeichnen bremste das Einlesen; ein Schritt von 200 bleibt flüssig.
        if (erledigt % 200 == 0 || erledigt == gesamt) {
            balken->setValue(int(erledigt));
            balken->repaint();
        }
    };
}
