#pragma once

#include "Geld.h"

#include <QAbstractItemModel>
#include <QVariant>

/**
 * Die Werte einer Listenzelle. Die Anzeige (Qt::DisplayRole) ist deutscher Text; unter
 * Rohwertrolle liefert ein Listenmodell den Wert dahinter (QDate, QDateTime, Ganzzahl, Zahl,
 * Geld, Text), nach dem sortiert und in eine Tabelle exportiert wird. Ein Modell ohne Rohwert
 * für eine Zelle wird nach ihrem Text behandelt.
 */
inline constexpr int Rohwertrolle = Qt::UserRole + 0x5257;

/// Der Rohwert der Zelle, ersatzweise ihr angezeigter Text.
inline QVariant listenwert(const QModelIndex& zelle)
{
    const QVariant roh = zelle.data(Rohwertrolle);
    return roh.isValid() ? roh : zelle.data(Qt::DisplayRole);
}
