#pragma once

#include <QEvent>
#include <QList>
#include <QMdiSubWindow>

/**
 * Zeigt ein Fenster als Kindfenster des Hauptfensters, mittig in dessen Innenfläche; es wird
 * beim Schließen gelöscht. Ein Fenster fester Größe erhält nur die Schließen-Schaltfläche.
 * Ohne Hauptfenster erscheint es als eigenes Fenster (Ergebnis nullptr).
 */
QMdiSubWindow* kindfensterZeigen(QWidget* fenster);

/**
 * Schließt ein Fenster so, wie es der Anwender mit der Schließen-Schaltfläche täte: ein
 * Kindfenster samt seinem Rahmen im Hauptfenster (sonst bliebe ein leerer Rahmen stehen),
 * ein eigenes Fenster selbst. Das Fenster darf das Schließen noch ablehnen (closeEvent).
 * @return true, wenn es geschlossen wurde
 */
bool kindfensterSchliessen(QWidget* fenster);

/**
 * Esc schließt ein Kindfenster (Strg+F4 und Strg+W bringt sein Rahmen selbst mit), aber nur,
 * wenn dabei keine Eingabe ohne Frage verloren ginge: das Fenster fragt selbst nach
 * ungespeicherten Eingaben (Datensatzfenster), oder es hat keine Felder zum Tippen. Ein Esc,
 * das ein Feld für sich braucht (eine offene Liste, das Leeren eines Datumsfelds), bleibt dort.
 * kindfensterZeigen richtet es für jedes Kindfenster ein.
 */
void schliesstastenEinrichten(QMdiSubWindow* rahmen);

/**
 * Das Ereignis, das ein Kindfenster erhält, wenn der Anwender es (wieder) aktiviert, nicht beim
 * ersten Öffnen. Ein Fenster mit Auswahllisten frischt sie daran auf: inzwischen können andere
 * Fenster neue Erlöskonten, Personal oder Anreden gespeichert haben.
 */
QEvent::Type kindfensterAktiviertEreignis();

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
