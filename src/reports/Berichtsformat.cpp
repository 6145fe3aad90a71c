/*
 * Turns raw database values into dates and German display text. wertFormatieren() picks the output
 * by format and sends its two date formats through berichtsdatum(), which accepts real date types
 * as well as text.
 */
#include "Berichtsformat.h"

#include "Geld.h"

#include <QDateTime>

QDate berichtsdatum(const QVariant& wert)
{
    if (wert.isNull() || !wert.isValid())
        return {};
    // Text is cut to ten characters, so "2024-03-05 14:30:00" parses as 2024-03-05; text that is
    // no ISO date gives an invalid date, which wertFormatieren() prints as empty.
    switch (wert.typeId()) {
    case QMetaType::QDate:
        return wert.toDate();
    case QMetaType::QDateTime:
        return wert.toDateTime().date();
    default:
        // SQLite liefert Daten als Text, Zeitstempel mit Uhrzeit dahinter.
        return QDate::fromString(wert.toString().left(10), Qt::ISODate);
    }
}

QString wertFormatieren(const QVariant& wert, Wertformat format)
{
    if (wert.isNull() || !wert.isValid())
        return {};
    switch (format) {
    case Wertformat::Text:
        return wert.toString();
    case Wertformat::Ganzzahl:
        return QString::number(wert.toLongLong());
    case Wertformat::Betrag:
        return Geld::ausVariant(wert).deutsch() + QStringLiteral(" €");
    case Wertformat::Zahl:
        return Geld::ausVariant(wert).deutsch();
    case Wertformat::Datum:
        return berichtsdatum(wert).toString(QStringLiteral("dd.MM.yyyy"));
    case Wertformat::DatumKurz:
        return berichtsdatum(wert).toString(QStringLiteral("dd.MM.yy"));
    }
    return wert.toString();
}
