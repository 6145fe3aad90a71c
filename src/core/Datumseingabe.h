#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

/**
 * Getippte Daten, ohne Fenster: jedes Feld, in das ein Datum getippt wird, liest es hier, damit
 * überall dieselben Schreibweisen gelten.
 */

/**
 * Liest ein Datum in den üblichen deutschen Schreibweisen: Tag und Monat ein- oder zweistellig,
 * das Jahr zwei- oder vierstellig, mit Punkten ("1.1.26", "1.1.2026", "01.01.2026") oder als
 * Ziffernfolge ("010126", "01012026").
 *
 * Ein zweistelliges Jahr liegt im Fenster von 79 Jahren vor bis 20 Jahren nach @p heute: im
 * Jahr 2026 ist "26" 2026, "46" 2046 und "47" 1947.
 *
 * @return ein ungültiges Datum bei leerem Text; nichts bei einem Text, der kein Datum ist
 */
std::optional<QDate> datumAusEingabe(const QString& text, const QDate& heute = QDate::currentDate());

/// Ein Datum, wie die Felder es zeigen ("01.01.2026"); leer für ein ungültiges Datum.
QString datumAlsText(const QDate& datum);

/// Ein Zeitpunkt, wie die Stempel (Anlage, Änderung) ihn zeigen ("01.01.2026 09:30:00"); leer, wenn ungültig.
QString zeitpunktAlsText(const QDateTime& zeitpunkt);
