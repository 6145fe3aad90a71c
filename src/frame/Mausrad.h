#pragma once

class QObject;

/**
 * Das Mausrad verstellt Auswahllisten und Zahlen- oder Datumsfelder nur, wenn sie den
 * Tastaturfokus haben. Ohne Fokus geht die Drehung an das Fenster darunter, das damit rollt:
 * wer über eine Seite rollt, soll dabei keinen Wert verstellen, den er gar nicht sieht
 * (etwa den Lastschrifttyp eines Mitglieds).
 *
 * Gilt für das ganze Programm; das Hauptfenster richtet es einmal ein. @p besitzer hält den
 * Filter, mit ihm endet die Regel.
 */
void mausradNurMitFokus(QObject* besitzer);
