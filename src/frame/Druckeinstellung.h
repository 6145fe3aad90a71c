#pragma once

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QString>

#include <optional>

/**
 * Drucker und Seite der Berichte: gewählt mit dem Befehl "Druckereinstellung", gehalten im
 * Einstellungsspeicher des Anwenders und beim nächsten Programmstart wieder da. Die
 * Berichte drucken damit, ohne selbst zu fragen.
 */
struct Druckeinstellung {
    /// Leer: der Standarddrucker des Systems zur Zeit des Drucks.
    QString drucker;
    /// Papierformat, Ausrichtung und Ränder, in Millimetern.
    QPageLayout seite;
};

/// Die Seite, solange nichts gewählt wurde: A4 hoch, 20 mm Rand ringsum.
QPageLayout standardSeite();

/**
 * Eine Seite aus Papierformat, Ausrichtung und Rändern in Millimetern; leer, wenn die Ränder
 * keinen Platz zum Drucken lassen oder ein Rand negativ ist.
 */
std::optional<QPageLayout> seiteBilden(
    const QPageSize& papier, QPageLayout::Orientation ausrichtung, const QMarginsF& raenderMm);

/// Die gespeicherte Einstellung; was fehlt oder nicht lesbar ist, ergänzt die Vorgabe.
Druckeinstellung druckeinstellungLesen();

/// Speichert die Einstellung; false, wenn der Einstellungsspeicher sie nicht annahm.
bool druckeinstellungSchreiben(const Druckeinstellung& einstellung);
