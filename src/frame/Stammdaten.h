#pragma once

#include "DbFehler.h"
#include "Stammdatenbeschreibung.h"

#include <QSqlRecord>
#include <QVariant>
#include <QVariantMap>

/**
 * Lesen und Schreiben der Tabelle eines Stammdateneditors, ohne Fenster. Tabelle und Spalten
 * stammen aus der Beschreibung im Programm, nie aus einer Eingabe; jeder Wert wird gebunden.
 */

/// Die Schlüssel der Tabelle in aufsteigender Folge: die Datensatzmenge des Editors.
QVariantList stammdatenSchluessel(const Stammdatenbeschreibung& b, DbFehler* fehler = nullptr);

/// Die Zeile eines Schlüssels; gibt es sie nicht (mehr), ist der Satz leer und @p fehler 3021.
QSqlRecord stammdatensatzLesen(const Stammdatenbeschreibung& b, const QVariant& schluessel, DbFehler* fehler = nullptr);

/// Der kleinste Schlüssel der Zeilen mit @p spalte = @p wert, ungültig wenn es keine gibt.
QVariant stammdatenSuchen(
    const Stammdatenbeschreibung& b, const QString& spalte, const QVariant& wert, DbFehler* fehler = nullptr);

/// Kommt @p text in der Duplikatspalte schon vor? Groß- und Kleinschreibung und Leerzeichen am Rand zählen nicht.
bool stammdatenTextVorhanden(const Stammdatenbeschreibung& b, const QString& text, DbFehler* fehler = nullptr);

/**
 * Legt eine Zeile an: der Schlüssel nach der Vergabe der Beschreibung, die Spalten aus
 * @p werte und, wenn vorgesehen, DatumAnlage und Anwender. Ein gezogener Schlüssel ist
 * vergeben, auch wenn das Speichern danach scheitert.
 * @return der neue Schlüssel; ungültig bei einem Fehler
 */
QVariant stammdatensatzAnlegen(const Stammdatenbeschreibung& b, const QVariantMap& werte, DbFehler* fehler = nullptr);

/// Ändert die Spalten aus @p werte (und DatumAenderung, AenderungsAnwender); 3021, wenn es die Zeile nicht mehr gibt.
DbFehler stammdatensatzAendern(const Stammdatenbeschreibung& b, const QVariant& schluessel, const QVariantMap& werte);

/// Löscht die Zeile; 3200, wenn andere Datensätze sie nutzen, 3021, wenn es sie nicht mehr gibt.
DbFehler stammdatensatzLoeschen(const Stammdatenbeschreibung& b, const QVariant& schluessel);
