#pragma once

#include <QSortFilterProxyModel>

/**
 * Sortiert eine Liste nach den Werten ihrer Zellen (Rohwertrolle), nicht nach dem angezeigten
 * Text: Daten nach dem Tag, Beträge und Zahlen nach ihrem Wert, Texte nach deutscher Ordnung.
 * Leere Zellen stehen vorn.
 */
class Listensortierung : public QSortFilterProxyModel {
    Q_OBJECT

public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    bool lessThan(const QModelIndex& links, const QModelIndex& rechts) const override;
};
