/*
 * Decides which of two cells comes first by comparing their raw values according to type. The
 * checks run from specific to general: amounts, empty cells, dates, points in time, numbers, and
 * finally text for whatever remains.
 */
#include "Listensortierung.h"

#include "Listenwerte.h"

#include <QCollator>
#include <QDateTime>

namespace {

bool leer(const QVariant& wert) { return !wert.isValid() || wert.isNull() || wert.toString().isEmpty(); }

bool istZahl(const QVariant& wert)
{
    switch (wert.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

} // namespace

bool Listensortierung::lessThan(const QModelIndex& links, const QModelIndex& rechts) const
{
    const QVariant a = listenwert(links);
    const QVariant b = listenwert(rechts);
    // Comes before the empty check, which goes by toString() and would take a type without text
    // conversion for empty.
    if (a.metaType() == QMetaType::fromType<Geld>() && b.metaType() == QMetaType::fromType<Geld>())
        return a.value<Geld>() < b.value<Geld>();
    // Two empty cells count as equal, since neither may be less than the other in a consistent
    // order.
    if (leer(a) || leer(b))
        return leer(a) && !leer(b);
    if (a.typeId() == QMetaType::QDate && b.typeId() == QMetaType::QDate)
        return a.toDate() < b.toDate();
    if (a.typeId() == QMetaType::QDateTime && b.typeId() == QMetaType::QDateTime)
        return a.toDateTime() < b.toDateTime();
    if (istZahl(a) && istZahl(b)) {
        // Whole numbers are compared as 64-bit integers because double cannot separate
        // 9007199254740992 from 9007199254740993.
        if (a.typeId() == QMetaType::Double || b.typeId() == QMetaType::Double)
            return a.toDouble() < b.toDouble();
        return a.toLongLong() < b.toLongLong();
    }
    // Deutsche Ordnung unabhängig von der Systemsprache: "Äpfel" vor "Zebra".
    static const QCollator deutsch { QLocale(QLocale::German, QLocale::Germany) };
    // Mixed pairs, such as a date and a text, also end here and are compared as strings.
    return deutsch.compare(a.toString(), b.toString()) < 0;
}
