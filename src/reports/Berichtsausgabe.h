#pragma once

#include "Berichtsbeschreibung.h"
#include "Fortschritt.h"

#include <QPageLayout>
#include <QSqlDatabase>
#include <QString>

class QPagedPaintDevice;

/// Warum eine Ausgabe scheiterte; die Fenster machen daraus ihre Meldungen.
enum class Ausgabefehler {
    Keiner,
    /// Die Zieldatei gibt es schon, und sie sollte nicht ersetzt werden.
    DateiVorhanden,
    /// Ordner oder Datei dürfen nicht geschrieben werden.
    ZugriffVerweigert,
    /// Die Datei ist von einem anderen Programm belegt (das Ersetzen scheiterte).
    DateiInBenutzung,
    /// Das Gerät nahm die Seiten nicht an (Drucker, PDF).
    DruckFehlgeschlagen,
    /// Die Abfrage des Berichts scheiterte.
    Daten,
};

struct Ausgabeergebnis {
    Ausgabefehler fehler = Ausgabefehler::Keiner;
    /// Der Grund in Worten (Datenbank, Datei) für Protokoll und Befehlszeile.
    QString text;
    int seiten = 0;

    bool erfolgreich() const { return fehler == Ausgabefehler::Keiner; }
};

/**
 * Die Meldung zu einem Fehler der Ausgabe, wie die Fenster sie zeigen (ohne den Grund in
 * Worten); leer, wenn nur der Grund selbst gezeigt wird.
 */
QString ausgabefehlerMeldung(Ausgabefehler fehler);

/// A4 hoch mit 15 mm Rand: die Seite der Berichte, wenn nichts anderes eingestellt ist.
QPageLayout berichtsseite(QPageLayout::Orientation ausrichtung = QPageLayout::Portrait);

/**
 * Druckt den Bericht @p kopien Mal hintereinander auf @p geraet (Drucker oder PDF), dessen
 * Seite schon eingestellt ist. Seite für Seite: es wird nie mehr als eine Seite gezeichnet
 * gehalten. Mit @p fortschritt werden vorher die Seiten gezählt und dann die gedruckten
 * gemeldet.
 */
Ausgabeergebnis berichtAufGeraet(const Berichtsbeschreibung& bericht, QSqlDatabase db, QPagedPaintDevice& geraet,
    int kopien = 1, const Fortschritt& fortschritt = {});

/**
 * Schreibt den Bericht als PDF nach @p datei. Erst eine vollständige Datei ersetzt das Ziel:
 * bis dahin schreibt sie unter einem vorläufigen Namen daneben. Eine vorhandene Datei wird nur
 * mit @p ersetzen überschrieben.
 */
Ausgabeergebnis berichtAlsPdf(const Berichtsbeschreibung& bericht, QSqlDatabase db, const QString& datei,
    bool ersetzen = true, const Fortschritt& fortschritt = {});
