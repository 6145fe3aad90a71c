#pragma once

#include "Berichtsbeschreibung.h"

#include <QDate>
#include <QString>
#include <QVariant>

/// Ein Datum aus einem Datenbankwert: QDate, QDateTime oder ISO-Text (SQLite); ungültig bei NULL.
QDate berichtsdatum(const QVariant& wert);

/// Ein Datenbankwert, deutsch formatiert; NULL ergibt leeren Text.
QString wertFormatieren(const QVariant& wert, Wertformat format);
