#pragma once

#include <QString>

#include <functional>

class Listensortierung;
class QAbstractItemModel;
class QAbstractItemView;
class QMenu;
class QTreeView;
class QWidget;

/**
 * Was jede Liste des Programms kann: nach einem Klick auf den Spaltenkopf sortieren
 * (SpalteSortieren) und mit der rechten Maustaste "Export (Excel)" und "Export (Text)" anbieten,
 * solange sie Zeilen hat. Exportiert wird, was die Ansicht zeigt, in ihrer Reihenfolge.
 */

/**
 * Richtet @p ansicht so ein: eine Listensortierung zwischen @p modell und Ansicht, Sortieren
 * per Spaltenkopf, das Kontextmenü. Zeilen der Ansicht bildet die zurückgegebene Sortierung
 * (mapToSource) auf das Modell ab.
 */
Listensortierung* listeEinrichten(QAbstractItemView* ansicht, QAbstractItemModel* modell);

/**
 * Macht die Spalten so breit wie Inhalt und Überschrift; die letzte füllt den Rest und wächst
 * mit dem Fenster. listeEinrichten tut das nach jedem Füllen der Liste von selbst.
 */
void spaltenAnpassen(QAbstractItemView* ansicht);

/// Eine Listenansicht mit Objektnamen (flach, ganze Zeilen wählbar), eingerichtet mit listeEinrichten.
QTreeView* modellansicht(const QString& name, QAbstractItemModel* modell, QWidget* eltern);

/**
 * Das Kontextmenü der Liste: die eigenen Aktionen der Ansicht (die ihr Fenster anhängt), dann
 * die Exporte; nullptr, wenn sie keine Zeilen hat.
 */
QMenu* exportmenue(QAbstractItemView* ansicht, QWidget* eltern);

/**
 * Die Exportbefehle: Dateiauswahl (mit Rückfrage vor dem Überschreiben), Datei schreiben, dann
 * die Frage, ob sie geöffnet werden soll, oder die Meldung, warum sie nicht erstellt wurde. Bei
 * einer leeren Liste geschieht nichts.
 */
void TextExport(QAbstractItemView* ansicht);
/**
 * Was der Speichern-Dialog eines Exports vorschlägt: im Ordner der Dokumente ein Name aus dem
 * Titel des Fensters, in dem die Liste steht (im Hauptfenster das Kindfenster), und dem Tag,
 * etwa "Mitgliederstamm 2027-01-04.xlsx".
 */
QString exportdateiVorschlag(const QAbstractItemView* ansicht, const QString& endung);
void ExcelExport(QAbstractItemView* ansicht);

/**
 * Ersetzt den Speichern-Dialog der Exporte durch eine Funktion, die zum Dialogtitel den
 * Dateinamen gibt (leer = abgebrochen), für Tests. Eine leere Funktion stellt den Dialog wieder her.
 */
void exportdateiAbfangen(std::function<QString(const QString& titel)> abfang);
