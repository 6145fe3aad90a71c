#pragma once

#include <QRect>
#include <QString>

/**
 * Lage und Größe des Hauptfensters, wie sie der Einstellungsspeicher in Twips hält
 * ("MainLeft", "MainTop", "MainWidth", "MainHeight").
 */
struct Fensterlage {
    int links = 0;
    int oben = 0;
    int breite = 0;
    int hoehe = 0;
};

/// Vorgaben, wenn nichts gespeichert ist.
inline const QString VorgabeLinksOben = QStringLiteral("0");
inline const QString VorgabeGroesse = QStringLiteral("60000");

/**
 * Die gespeicherten Texte als Fensterlage: links und oben gelten, wenn sie größer als 0 sind,
 * sonst 0; Breite und Höhe gelten, wenn sie größer als 0 sind, sonst 5000. Ein Text, der
 * keine Zahl ist, zählt als 0.
 */
Fensterlage fensterlageAusTexten(
    const QString& links, const QString& oben, const QString& breite, const QString& hoehe);

/// 15 Twips sind ein Pixel bei 96 dpi, dem Maß der geräteunabhängigen Pixel von Qt.
int twipsInPixel(int twips);
int pixelInTwips(int pixel);

/**
 * Legt ein Fenster auf die verfügbare Fläche des Bildschirms: zu groß wird auf die Fläche
 * verkleinert, was hinausragt, wird hereingeschoben. Die gespeicherte Vorgabe von 60000 Twips
 * (4000 Pixel) ergäbe sonst ein Fenster weit über jeden Bildschirm hinaus.
 */
QRect aufBildschirm(const QRect& fenster, const QRect& verfuegbar);
