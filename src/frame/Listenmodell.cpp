/*
 * Keeps the rows of a list in memory and serves them to views, sorting and export through the Qt
 * model interface. The columns are fixed at construction; rows are appended at the end or cleared
 * together, each change announced to attached views. data() derives text, raw value, alignment,
 * font, colour and tick from the stored row. The tick belongs to the row, not to a cell, and is
 * shown and changed through column 0.
 */
#include "Listenmodell.h"

#include "Listenwerte.h"

#include <QBrush>
#include <QFont>

Listenmodell::Listenmodell(const QStringList& spalten, QObject* eltern)
    : QAbstractTableModel(eltern)
    , m_spalten(spalten)
{
}

// An empty list returns early and sends no reset, so views are not disturbed. Otherwise the ticks
// vanish with their rows, while columns and the checkbox setting stay.
void Listenmodell::leeren()
{
    if (m_zeilen.isEmpty())
        return;
    beginResetModel();
    m_zeilen.clear();
    endResetModel();
}

// Both ends of the range count: 149 is ordinary, 150 and 190 are blue, 191 is ordinary again.
// Without sonderstatus, 65 and 40 fall through to the ordinary style.
Zeilenstil mitgliedszeilenstil(int Verarbeitungsstatus, bool sonderstatus)
{
    if (Verarbeitungsstatus >= 150 && Verarbeitungsstatus <= 190)
        return { QColor(Qt::blue), false };
    if (Verarbeitungsstatus == 200)
        return { QColor(Qt::red), false };
    if (sonderstatus && Verarbeitungsstatus == 65)
        return { QColor(Qt::darkGreen), false };
    // An invalid colour makes data() return no brush, so the view keeps its own text colour and
    // just the font changes.
    if (sonderstatus && Verarbeitungsstatus == 40)
        return { QColor(), true };
    return {};
}

void Listenmodell::zeileAnhaengen(const QList<Listenzelle>& zellen, bool hervorgehoben)
{
    zeileAnhaengen(zellen, hervorgehoben ? Zeilenstil { QColor(Qt::red), true } : Zeilenstil {});
}

// The new row's index is the old size: with three rows present, row 3 is announced as 3 to 3. The
// announcement must come before the append. The number of cells is not compared with the columns;
// missing ones read as empty.
void Listenmodell::zeileAnhaengen(const QList<Listenzelle>& zellen, const Zeilenstil& stil)
{
    const int zeile = int(m_zeilen.size());
    beginInsertRows(QModelIndex(), zeile, zeile);
    m_zeilen.append({ zellen, stil, false });
    endInsertRows();
}

// The row is checked by hand because at() demands a valid index; value() covers a column out of
// range by returning an empty cell.
QString Listenmodell::text(int zeile, int spalte) const
{
    if (zeile < 0 || zeile >= m_zeilen.size())
        return {};
    return m_zeilen.at(zeile).zellen.value(spalte).text;
}

// Expects a row of this model; a row of a sorted view has to be mapped back first.
bool Listenmodell::angekreuzt(int zeile) const
{
    return zeile >= 0 && zeile < m_zeilen.size() && m_zeilen.at(zeile).angekreuzt;
}

// A valid parent has no children. Without this, a tree view would find the whole list again
// beneath each row.
int Listenmodell::rowCount(const QModelIndex& eltern) const { return eltern.isValid() ? 0 : int(m_zeilen.size()); }

int Listenmodell::columnCount(const QModelIndex& eltern) const { return eltern.isValid() ? 0 : int(m_spalten.size()); }

QVariant Listenmodell::data(const QModelIndex& index, int rolle) const
{
    if (!index.isValid() || index.row() >= m_zeilen.size())
        return {};
    const Zeile& z = m_zeilen.at(index.row());
    const Listenzelle zelle = z.zellen.value(index.column());
    switch (rolle) {
    case Qt::DisplayRole:
        return zelle.text;
    case Rohwertrolle:
        // Cells without a value of their own fall back to their text, so sorting and export get
        // something to work with.
        return zelle.wert.isValid() ? zelle.wert : QVariant(zelle.text);
    case Qt::TextAlignmentRole:
        // Beträge stehen rechtsbündig, damit Komma unter Komma steht.
        if (zelle.wert.metaType() == QMetaType::fromType<Geld>())
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    case Qt::FontRole:
        if (z.stil.fett) {
            QFont fett;
            fett.setBold(true);
            return fett;
        }
        return {};
    case Qt::ForegroundRole:
        return z.stil.farbe.isValid() ? QVariant(QBrush(z.stil.farbe)) : QVariant();
    case Qt::CheckStateRole:
        if (m_ankreuzbar && index.column() == 0)
            return z.angekreuzt ? Qt::Checked : Qt::Unchecked;
        // Returns nothing rather than Unchecked, because a view draws a box as soon as this role
        // holds a value.
        return {};
    default:
        return {};
    }
}

QVariant Listenmodell::headerData(int abschnitt, Qt::Orientation richtung, int rolle) const
{
    if (richtung == Qt::Horizontal && rolle == Qt::DisplayRole)
        return m_spalten.value(abschnitt);
    return QAbstractTableModel::headerData(abschnitt, richtung, rolle);
}

// The condition must match those in data() and setData(), or a box would be visible but not
// clickable.
Qt::ItemFlags Listenmodell::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (m_ankreuzbar && index.isValid() && index.column() == 0)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

// Accepts nothing but a tick in column 0 of a checkable list; texts cannot be edited this way. A
// partially checked state counts as not ticked.
bool Listenmodell::setData(const QModelIndex& index, const QVariant& wert, int rolle)
{
    if (!m_ankreuzbar || rolle != Qt::CheckStateRole || !index.isValid() || index.column() != 0
        || index.row() >= m_zeilen.size())
        return false;
    m_zeilen[index.row()].angekreuzt = wert.toInt() == Qt::Checked;
    emit dataChanged(index, index, { Qt::CheckStateRole });
    return true;
}
