/*
 * Holds a list's content as plain text cells and serves it to Qt views. Every change of columns or
 * rows runs inside a model reset, so attached views drop their selection and current row and read
 * everything anew. The column count comes from the column definitions alone, not from the rows, so
 * a row may be shorter or longer than the heading. Lookups scan from the top and stop at the first
 * hit.
 */
#include "AuswahllistenModell.h"

void AuswahllistenModell::leeren()
{
    beginResetModel();
    m_zeilen.clear();
    m_spalten.clear();
    endResetModel();
}

void AuswahllistenModell::spaltenSetzen(const QList<Auswahlspalte>& spalten)
{
    beginResetModel();
    m_spalten = spalten;
    endResetModel();
}

void AuswahllistenModell::zeilenAnhaengen(const QList<QStringList>& zeilen)
{
    if (zeilen.isEmpty())
        return;
    // Ein Zurücksetzen statt einzelner Einfügungen: die Ansichten rechnen einmal neu, nicht je Zeile.
    beginResetModel();
    m_zeilen.append(zeilen);
    endResetModel();
}

QString AuswahllistenModell::zelle(int zeile, int spalte) const
{
    if (zeile < 0 || zeile >= m_zeilen.size())
        return {};
    // value() yields an empty text for a cell that a short row lacks, where at() would fail.
    return m_zeilen.at(zeile).value(spalte);
}

// Both sides are trimmed, so " 12" finds "12 ". Case still counts. An empty wert finds the first
// blank cell, but not a row too short to have that cell.
int AuswahllistenModell::zeileMitWert(int spalte, const QString& wert) const
{
    const QStringView gesucht = QStringView(wert).trimmed();
    for (qsizetype i = 0; i < m_zeilen.size(); ++i) {
        const QStringList& zeile = m_zeilen.at(i);
        if (spalte < zeile.size() && QStringView(zeile.at(spalte)).trimmed() == gesucht)
            return int(i);
    }
    return -1;
}

// An empty anfang matches the first row that has the column.
int AuswahllistenModell::zeileMitAnfang(int spalte, const QString& anfang) const
{
    for (qsizetype i = 0; i < m_zeilen.size(); ++i) {
        const QStringList& zeile = m_zeilen.at(i);
        if (spalte < zeile.size() && zeile.at(spalte).startsWith(anfang, Qt::CaseInsensitive))
            return int(i);
    }
    return -1;
}

int AuswahllistenModell::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_zeilen.size());
}

int AuswahllistenModell::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_spalten.size());
}

QVariant AuswahllistenModell::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return zelle(index.row(), index.column());
}

QVariant AuswahllistenModell::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= m_spalten.size())
        return {};
    return m_spalten.at(section).titel;
}
