/*
 * Table model behind the list of due contributions: each row couples one contribution with a tick.
 * setzen replaces all rows through a model reset; after that only the ticks change, either from
 * the view through setData or from code through setAngehakt and alleSetzen. Both of these report
 * the change twice, as dataChanged for the views and as hakenGeaendert for listeners that show
 * counts or sums. The totals are worked out anew from the rows on each call, so no running sum has
 * to be kept in step.
 */
#include "FaelligeBeitraegeModell.h"

#include "Datumseingabe.h"
#include "Listenwerte.h"

#include <QStringList>

FaelligeBeitraegeModell::FaelligeBeitraegeModell(const QString& waehrungszeichen, QObject* eltern)
    : QAbstractTableModel(eltern)
    , m_waehrungszeichen(waehrungszeichen)
{
}

void FaelligeBeitraegeModell::setzen(const QList<FaelligerBeitrag>& beitraege)
{
    beginResetModel();
    m_zeilen.clear();
    m_zeilen.reserve(beitraege.size());
    // Rows start unticked and hakenGeaendert is not emitted here, so a listener that shows the
    // ticked count has to refresh itself after setzen or follow the model reset.
    for (const FaelligerBeitrag& b : beitraege)
        m_zeilen.append({ b, false });
    endResetModel();
}

void FaelligeBeitraegeModell::setAngehakt(int zeile, bool an)
{
    // A tick that already has the wanted state ends here without signals, which stops a slot that
    // answers hakenGeaendert with setAngehakt from looping.
    if (zeile < 0 || zeile >= m_zeilen.size() || m_zeilen.at(zeile).angehakt == an)
        return;
    m_zeilen[zeile].angehakt = an;
    emit dataChanged(index(zeile, 0), index(zeile, 0), { Qt::CheckStateRole });
    emit hakenGeaendert(zeile, an);
}

void FaelligeBeitraegeModell::alleSetzen(bool an)
{
    if (m_zeilen.isEmpty())
        return;
    for (Zeile& z : m_zeilen)
        z.angehakt = an;
    // One range covers the tick column, with three rows index(0, 0) to index(2, 0). An empty list
    // has to return earlier, because its last row would be -1. The row -1 in hakenGeaendert means
    // that all rows changed.
    emit dataChanged(index(0, 0), index(int(m_zeilen.size()) - 1, 0), { Qt::CheckStateRole });
    emit hakenGeaendert(-1, an);
}

QSet<Beitragsschluessel> FaelligeBeitraegeModell::angehakteSchluessel() const
{
    QSet<Beitragsschluessel> schluessel;
    for (const Zeile& z : m_zeilen) {
        if (z.angehakt)
            schluessel.insert(z.beitrag.schluessel);
    }
    return schluessel;
}

int FaelligeBeitraegeModell::anzahlAngehakt() const
{
    return int(std::count_if(m_zeilen.cbegin(), m_zeilen.cend(), [](const Zeile& z) { return z.angehakt; }));
}

Geld FaelligeBeitraegeModell::summeAngehakt() const
{
    // One Einzugsbetraege serves the whole pass, since the fee counts once per member and a fresh
    // object per row could not know the rows before it.
    Einzugsbetraege betraege;
    Geld summe;
    for (const Zeile& z : m_zeilen) {
        if (z.angehakt)
            summe += betraege.betrag(z.beitrag);
    }
    return summe;
}

Geld FaelligeBeitraegeModell::summe() const
{
    Einzugsbetraege betraege;
    Geld summe;
    for (const Zeile& z : m_zeilen)
        summe += betraege.betrag(z.beitrag);
    return summe;
}

int FaelligeBeitraegeModell::rowCount(const QModelIndex& eltern) const
{
    // The table is flat: a valid parent is a cell, and cells have no children.
    return eltern.isValid() ? 0 : int(m_zeilen.size());
}

int FaelligeBeitraegeModell::columnCount(const QModelIndex& eltern) const { return eltern.isValid() ? 0 : Spaltenzahl; }

QVariant FaelligeBeitraegeModell::anzeige(const FaelligerBeitrag& b, int spalte) const
{
    switch (spalte) {
    case Auftragsnummer:
        return QString::number(b.schluessel.MitgliederID);
    case Auftragsdatum:
        return datumAlsText(b.AuftragsDatum);
    case Einzugsdatum:
        return datumAlsText(b.schluessel.Faelligkeit);
    case Anrede:
        return b.Anrede;
    case Name:
        return b.Name;
    case Vorname:
        return b.Vorname;
    case PLZ:
        return b.plz;
    case Ort:
        return b.Ort;
    case Betrag:
        // Vor der ersten Abbuchung steht die Gebühr im Betrag; das Währungszeichen zeigt es an.
        return b.ErstAbbuchungJN ? b.betrag().deutsch() : b.betrag().deutsch() + m_waehrungszeichen;
    case Erstbuchung:
        return b.ErstAbbuchungJN ? QString() : QStringLiteral("X");
    case IBAN:
        return b.IBAN;
    case BIC:
        return b.BIC;
    case VA:
        return QString::number(b.Verarbeitungsstatus);
    default:
        return {};
    }
}

QVariant FaelligeBeitraegeModell::rohwert(const FaelligerBeitrag& b, int spalte) const
{
    // Numbers, dates and amounts leave in their own type, so 9 compares below 10, while as text
    // "10" comes before "9". Other columns fall back to the display text.
    switch (spalte) {
    case Auftragsnummer:
        return b.schluessel.MitgliederID;
    case Auftragsdatum:
        return b.AuftragsDatum;
    case Einzugsdatum:
        return b.schluessel.Faelligkeit;
    case Betrag:
        return QVariant::fromValue(b.betrag());
    case VA:
        return b.Verarbeitungsstatus;
    default:
        return anzeige(b, spalte);
    }
}

QVariant FaelligeBeitraegeModell::data(const QModelIndex& index, int rolle) const
{
    if (!index.isValid() || index.row() >= m_zeilen.size())
        return {};
    const Zeile& z = m_zeilen.at(index.row());
    switch (rolle) {
    case Qt::DisplayRole:
        return anzeige(z.beitrag, index.column());
    case Rohwertrolle:
        return rohwert(z.beitrag, index.column());
    case Qt::CheckStateRole:
        // Only the first column returns a check state; an empty QVariant elsewhere keeps views
        // from drawing a box there.
        if (index.column() == Auftragsnummer)
            return z.angehakt ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::TextAlignmentRole:
        if (index.column() == Betrag)
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    default:
        return {};
    }
}

bool FaelligeBeitraegeModell::setData(const QModelIndex& index, const QVariant& wert, int rolle)
{
    if (!index.isValid() || index.column() != Auftragsnummer || rolle != Qt::CheckStateRole)
        return false;
    // Only Qt::Checked counts as ticked; a partially checked value clears the tick.
    setAngehakt(index.row(), wert.toInt() == Qt::Checked);
    return true;
}

Qt::ItemFlags FaelligeBeitraegeModell::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Without this flag the standard delegate ignores clicks on the box and setData is not
    // reached.
    if (index.isValid() && index.column() == Auftragsnummer)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant FaelligeBeitraegeModell::headerData(int abschnitt, Qt::Orientation richtung, int rolle) const
{
    // The titles must stand in the order of the enum Spalte, because the section number is the
    // index. value() yields an empty string for a section outside the list.
    static const QStringList titel { QStringLiteral("Auftragsnummer"), QStringLiteral("Auftragsdatum"),
        QStringLiteral("Nächster Einzugsdatum"), QStringLiteral("Anrede"), QStringLiteral("Name"),
        QStringLiteral("Vorname"), QStringLiteral("PLZ"), QStringLiteral("Ort"), QStringLiteral("Betrag"),
        QStringLiteral("Erstbuchung"), QStringLiteral("IBAN"), QStringLiteral("BIC"), QStringLiteral("VA") };
    if (richtung != Qt::Horizontal || rolle != Qt::DisplayRole)
        return QAbstractTableModel::headerData(abschnitt, richtung, rolle);
    return titel.value(abschnitt);
}
