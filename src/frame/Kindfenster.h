#pragma once

#include <QList>
#include <QMdiSubWindow>

/**
 * Zeigt ein Fenster als Kindfenster des Hauptfensters, mittig in dessen Innenfläche; es wird
 * beim Schließen gelöscht. Ein Fenster fester Größe erhält nur die Schließen-Schaltfläche.
 * Ohne Hauptfenster erscheint es als eigenes Fenster (Ergebnis nullptr).
 */
QMdiSubWindow* kindfensterZeigen(QWidget* fenster);

/// Die offenen Kindfenster des Hauptfensters (leer ohne Hauptfenster).
QList<QMdiSubWindow*> kindfensterListe();

/// Holt ein Kindfenster nach vorn und stellt es wieder her, falls es minimiert war.
void kindfensterAktivieren(QMdiSubWindow* fenster);

/**
 * Ein schon offenes Kindfenster der Klasse @p T, nach vorn geholt, oder nullptr: so öffnet
 * ein Befehl ein Fenster nicht ein zweites Mal.
 */
template <class T> T* offenesKindfenster()
{
    for (QMdiSubWindow* unterfenster : kindfensterListe()) {
        if (T* fenster = qobject_cast<T*>(unterfenster->widget())) {
            kindfensterAktivieren(unterfenster);
            return fenster;
        }
    }
    return nullptr;
}
