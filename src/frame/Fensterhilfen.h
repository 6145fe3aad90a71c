#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <array>

class QAbstractButton;
class QAbstractItemView;
class QWidget;

/**
 * Gemeinsame Routinen der Eingabefenster. Felder, die eine Eigenschaft nicht haben
 * (kein Text, kein Hintergrund), werden ohne Fehler übergangen.
 */

/**
 * Prüft Pflichtfelder: leere Textfelder, leere Beschriftungen und nicht angehakte
 * Kontrollkästchen werden hell getönt markiert (nie grau: das sähe gesperrt aus) und gezählt;
 * die Markierung verschwindet, sobald der Anwender das Feld füllt; bei mindestens einem leeren
 * Feld erscheint die Meldung mit der Anzahl und den Namen der leeren Felder (ihrer Beschriftung,
 * siehe QLabel::setBuddy, oder ihrem zugänglichen Namen), und das erste leere Textfeld erhält
 * den Fokus.
 * @return true, wenn mindestens ein Feld leer ist
 */
bool PflichtfelderPruefen(const QList<QWidget*>& felder);

/// Markiert alle Felder wie PflichtfelderPruefen, ohne zu prüfen ("Zeige Pflichtfelder").
void PflichtfelderZeigen(const QList<QWidget*>& felder);

/// Die vier Navigationsschaltflächen eines Fensters: erster, vorheriger, nächster, letzter.
using Navigationsknoepfe = std::array<QAbstractButton*, 4>;

/**
 * Bewegt sich in einer Datensatzmenge von @p anzahl Sätzen: Schritt 0 zum ersten, 1 zurück,
 * 2 vor, 3 zum letzten Satz, und schaltet die Knöpfe wie beschrieben. Über den Anfang oder
 * das Ende hinaus bleibt die Position am Rand stehen.
 * @return die neue Position (0-basiert), -1 bei leerer Menge
 */
int DatensatzNavigieren(const Navigationsknoepfe& cmdNav, int schritt, int position, int anzahl);

/// Sortiert eine Liste nach der Spalte und kehrt die Richtung bei jedem Aufruf um.
void SpalteSortieren(QAbstractItemView* liste, int spalte);

/// Sperrt (true) oder entsperrt (false) Eingabefelder samt passendem Hintergrund.
void EingabenSperren(bool sperren, const QList<QWidget*>& felder);

/**
 * Der Wert als Text, oder die Vorgabe, wenn er NULL oder leer ist. Ein Format gilt für
 * Datumswerte (Qt-Datumsformat, z. B. "dd.MM.yyyy") und für Zahlen ("0.00": Anzahl der
 * Nachkommastellen, deutsch geschrieben).
 */
QString WertOderVorgabe(const QVariant& wert, const QVariant& vorgabe, const QString& format = QString());

/**
 * Gibt es in @p tabelle einen Satz mit @p schluesselspalte = @p schluesselwert? Tabelle und
 * Spalten werden gegen das Schema geprüft, der Wert gebunden. Ein leeres Argument zeigt die
 * Meldung über ungültige Parameter und ergibt false.
 */
bool DatensatzVorhanden(
    const QString& tabelle, const QString& spalte, const QString& schluesselspalte, const QString& schluesselwert);

/**
 * Nummeriert die Spalte Pos der Zeilen eines Eigentümers (schluesselspalte = schluessel,
 * FirmenID = aktueller Mandant) in ihrer Reihenfolge neu: 1, 2, 3, … ohne Lücken.
 * @return true, wenn Zeilen neu nummeriert wurden
 */
bool PositionenNeuNummerieren(qint64 schluessel, const QString& schluesselspalte, const QString& tabelle);

/// Ordnerdialog ab dem Speicherordner; der Pfad mit abschließendem "/" oder leer.
QString Ordnerauswahl(QWidget* eltern, const QString& titel);

/**
 * Der Ordner, in dem Speichern- und Ordnerdialoge beginnen: der der Dokumente, wenn es ihn gibt,
 * sonst der Heimatordner. Einen Ordner, den es nicht gibt, schlüge der Dialog als Dateinamen vor
 * ("Documents"), und gespeichert würde daneben.
 */
QString Speicherordner();

/// Wartet die Sekunden ab und hält dabei die Fenster bedienbar.
void Warten(double sekunden);
