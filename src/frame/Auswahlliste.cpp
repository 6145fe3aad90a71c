/*
 * A combo box whose popup is a table with several columns, where one column supplies the value and
 * another the text in the closed field. Rows and column descriptions live in AuswahllistenModell;
 * each model reset runs spaltenAnwenden(), which carries widths and visibility over to the table.
 * Reading goes through gewaehlteZeile(), so wert() and spaltenwert() agree on when nothing is
 * chosen. Column numbers count from 1 in the public methods and from 0 in the model and in Qt, and
 * the conversion happens here.
 */
#include "Auswahlliste.h"

#include "Fensterlage.h"

#include <QApplication>
#include <QCompleter>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProxyStyle>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableView>

namespace {

/**
 * Klappt die Liste unter dem Feld auf statt als Menü darüber: so misst das Feld beim
 * Aufklappen nur die sichtbaren Zeilen, nicht alle zehntausend.
 */
class Aufklappstil : public QProxyStyle {
public:
    int styleHint(
        StyleHint hint, const QStyleOption* option, const QWidget* widget, QStyleHintReturn* rueckgabe) const override
    {
        if (hint == QStyle::SH_ComboBox_Popup)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, rueckgabe);
    }
};

} // namespace

Auswahlliste::Auswahlliste(QWidget* eltern)
    : QComboBox(eltern)
    , m_modell(new AuswahllistenModell(this))
    , m_tabelle(new QTableView)
{
    m_tabelle->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tabelle->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tabelle->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tabelle->setShowGrid(false);
    m_tabelle->setWordWrap(false);
    m_tabelle->verticalHeader()->hide();
    // Feste Zeilenhöhe: die Ansicht misst dann keine einzelne Zeile, auch nicht bei 15.000.
    m_tabelle->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_tabelle->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    m_tabelle->horizontalHeader()->setSectionsClickable(false);
    m_tabelle->horizontalHeader()->setHighlightSections(false);
    auto* stil = new Aufklappstil;
    // setStyle() does not take ownership of a style, so the list becomes its parent and deletes
    // it.
    stil->setParent(this);
    setStyle(stil);
    // The combo box takes ownership of the view, which is why the table was created without a
    // parent.
    setView(m_tabelle);
    setModel(m_modell);
    // Die Breite des Feldes hängt nicht vom Inhalt ab; sonst misst es beim ersten Zeigen jede Zeile.
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(12);
    setMaxVisibleItems(15);
    // Model column 1 is display column 2, the text that usually follows the key.
    setModelColumn(1);
    connect(m_modell, &QAbstractItemModel::modelReset, this, &Auswahlliste::spaltenAnwenden);
    setCurrentIndex(-1);
}

void Auswahlliste::leeren()
{
    // Blocks only the signals of the list itself. The model's reset still arrives, so
    // spaltenAnwenden() runs despite the blocker.
    const QSignalBlocker still(this);
    m_modell->leeren();
    setCurrentIndex(-1);
}

void Auswahlliste::spaltenSetzen(const QList<Auswahlspalte>& spalten)
{
    const QSignalBlocker still(this);
    m_modell->spaltenSetzen(spalten);
    setCurrentIndex(-1);
}

// "6\tHerr" becomes the two columns "6" and "Herr".
void Auswahlliste::zeileHinzufuegen(const QString& zeile) { zeilenHinzufuegen({ zeile.split(QLatin1Char('\t')) }); }

void Auswahlliste::zeilenHinzufuegen(const QList<QStringList>& zeilen)
{
    // Das Modell wird dabei zurückgesetzt, und die Liste wählte danach von sich aus die erste
    // Zeile; die Wahl von vorher gilt weiter, denn angehängte Zeilen verschieben nichts.
    const QSignalBlocker still(this);
    const int vorher = gewaehlteZeile();
    m_modell->zeilenAnhaengen(zeilen);
    setCurrentIndex(vorher);
}

void Auswahlliste::setGebundeneSpalte(int spalte) { m_gebunden = std::max(1, spalte); }

void Auswahlliste::setAnzeigespalte(int spalte)
{
    // Display column 3 becomes model column 2; values below 1 are treated as 1. The completer
    // searches the display column and therefore has to be set up again.
    setModelColumn(std::max(1, spalte) - 1);
    ergaenzungEinrichten();
}

void Auswahlliste::setAutoErgaenzen(bool an)
{
    m_autoErgaenzen = an;
    ergaenzungEinrichten();
}

void Auswahlliste::setFreieEingabe(bool an)
{
    setEditable(an);
    // Typed text must not become a row of its own when Enter is pressed.
    if (an)
        setInsertPolicy(QComboBox::NoInsert);
    ergaenzungEinrichten();
}

int Auswahlliste::gewaehlteZeile() const
{
    const int zeile = currentIndex();
    if (zeile < 0)
        return -1;
    // While the user types, currentIndex() can still point to the earlier row. Only matching text
    // counts as a choice, ignoring case, so "herr" still matches "Herr".
    if (isEditable() && currentText().compare(itemText(zeile), Qt::CaseInsensitive) != 0)
        return -1;
    return zeile;
}

// Any row outside the list clears the choice. Fill routines can thus ask for row 0 even when no
// rows were read.
void Auswahlliste::setGewaehlteZeile(int zeile) { setCurrentIndex(zeile >= 0 && zeile < count() ? zeile : -1); }

QString Auswahlliste::wert() const { return spaltenwert(m_gebunden).trimmed(); }

bool Auswahlliste::setWert(const QVariant& schluessel)
{
    const QString text = schluessel.toString();
    // A blank key selects nothing and is not searched for, so it cannot match a row whose key is
    // empty.
    const int zeile = text.trimmed().isEmpty() ? -1 : m_modell->zeileMitWert(m_gebunden - 1, text);
    setGewaehlteZeile(zeile);
    return zeile >= 0;
}

QString Auswahlliste::spaltenwert(int spalte) const { return m_modell->zelle(gewaehlteZeile(), spalte - 1); }

void Auswahlliste::showPopup()
{
    // The popup has to be open first, because its frame is measured and widened afterwards.
    QComboBox::showPopup();
    // Die Liste zeigt alle sichtbaren Spalten, auch wenn das Feld schmaler ist.
    int breite = 2 * m_tabelle->frameWidth() + m_tabelle->verticalScrollBar()->sizeHint().width();
    for (int i = 0; i < m_modell->columnCount(); ++i) {
        if (!m_tabelle->isColumnHidden(i))
            breite += m_tabelle->columnWidth(i);
    }
    QWidget* rahmen = m_tabelle->parentWidget();
    // The frame only grows: a border of 2, a scroll bar of 17 and columns of 24 and 233 pixels
    // need 276, so a frame of 200 is widened and one of 300 stays.
    if (rahmen && breite > rahmen->width())
        rahmen->resize(breite, rahmen->height());
}

void Auswahlliste::keyPressEvent(QKeyEvent* event)
{
    const QString text = event->text();
    // Control keys and editable fields keep the usual behaviour. A space is printable, so in a
    // fixed list it belongs to the search text and does not open the popup.
    if (isEditable() || text.isEmpty() || !text.at(0).isPrint()) {
        QComboBox::keyPressEvent(event);
        return;
    }
    if (!m_autoErgaenzen) {
        event->ignore();
        return;
    }
    // Schnell nacheinander getippte Zeichen bilden einen Suchtext, wie in anderen Listen auch.
    if (!m_tippzeit.isValid() || m_tippzeit.elapsed() > QApplication::keyboardInputInterval())
        m_getippt.clear();
    m_tippzeit.restart();
    m_getippt += text;
    // The search text is kept even without a match, so "Hx" goes on finding nothing until a typing
    // pause clears it.
    const int zeile = m_modell->zeileMitAnfang(modelColumn(), m_getippt);
    if (zeile >= 0 && zeile != currentIndex()) {
        setCurrentIndex(zeile);
        // setCurrentIndex() does not send activated, which listeners expect for a choice made by
        // the user.
        emit activated(zeile);
    }
}

// Widths of 0 or less hide a column. Visibility is set for visible columns too, since the column
// may have been hidden under an earlier description.
void Auswahlliste::spaltenAnwenden()
{
    const QList<Auswahlspalte>& spalten = m_modell->spalten();
    for (int i = 0; i < spalten.size(); ++i) {
        const bool verborgen = spalten.at(i).breite <= 0;
        m_tabelle->setColumnHidden(i, verborgen);
        if (!verborgen)
            m_tabelle->setColumnWidth(i, twipsInPixel(spalten.at(i).breite));
    }
}

// Called by every setter that affects completion, so their order does not matter. A fixed list has
// no line edit for a completer; keyPressEvent() does the searching there.
void Auswahlliste::ergaenzungEinrichten()
{
    if (!isEditable())
        return;
    if (!m_autoErgaenzen) {
        setCompleter(nullptr);
        return;
    }
    if (!m_ergaenzung) {
        // Created once and owned by the list; later calls only change its column.
        m_ergaenzung = new QCompleter(m_modell, this);
        m_ergaenzung->setCompletionMode(QCompleter::InlineCompletion);
        m_ergaenzung->setCaseSensitivity(Qt::CaseInsensitive);
    }
    m_ergaenzung->setCompletionColumn(modelColumn());
    setCompleter(m_ergaenzung);
}
