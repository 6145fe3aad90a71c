/*
 * Equips list views with sorting, fitted column widths and a context menu, and exports their
 * contents as text or Excel files. listeEinrichten puts a sorting model between the view and its
 * data and connects the signals that lead to spaltenAnpassen, SpalteSortieren and exportmenue.
 * Both exports run through exportieren and differ only in their texts and the writing function.
 * They read the model of the view, which after listeEinrichten is the sorting model, so the file
 * follows the displayed order.
 */
#include "Listenbefehle.h"

#include "Dateiname.h"
#include "Fensterhilfen.h"
#include "Listenexport.h"
#include "Listensortierung.h"
#include "Meldungsbox.h"
#include "Shell.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDate>
#include <QFileDialog>
#include <QHeaderView>
#include <QMenu>
#include <QTableView>
#include <QTreeView>

namespace {

// While set, it takes the place of the file dialog for each export; an empty function brings the
// dialog back.
std::function<QString(const QString&)> g_abfang;

const char* const SpaltenAnpassenVorgemerkt = "tavSpaltenAnpassenVorgemerkt";

QHeaderView* spaltenkopf(QAbstractItemView* ansicht)
{
    if (auto* baum = qobject_cast<QTreeView*>(ansicht))
        return baum->header();
    if (auto* tabelle = qobject_cast<QTableView*>(ansicht))
        return tabelle->horizontalHeader();
    return nullptr;
}

/// Was die Liste ist, für den vorgeschlagenen Dateinamen: der Titel ihres Fensters.
QString listentitel(const QWidget* ansicht)
{
    // Starts at the view itself and climbs through its parents; the first title that leaves a
    // usable file name wins.
    for (const QWidget* w = ansicht; w; w = w->parentWidget())
        if (const QString titel = dateinameAusTitel(w->windowTitle()); !titel.isEmpty())
            return titel;
    return QStringLiteral("Liste");
}

QString dateiWaehlen(QAbstractItemView* ansicht, const QString& titel, const QString& filter, const QString& endung)
{
    // The replacement receives only the dialog title. An empty result counts as cancelled, just as
    // with the dialog.
    if (g_abfang)
        return g_abfang(titel);
    // Ein Name, der sagt, was drinsteht, in einem Ordner, den es gibt.
    QFileDialog dialog(ansicht->window(), titel, Speicherordner(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(endung);
    dialog.selectFile(listentitel(ansicht) + u' ' + QDate::currentDate().toString(Qt::ISODate) + u'.' + endung);
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().constFirst()
                                                                                   : QString();
}

using Schreiber = QString (*)(const QAbstractItemModel&, const QString&);

void exportieren(
    QAbstractItemView* ansicht, const QString& titel, const QString& filter, const QString& endung, Schreiber schreiben)
{
    // An empty list ends here without a message, before a file name is asked for.
    if (!ansicht || !ansicht->model() || ansicht->model()->rowCount() == 0)
        return;
    const QString datei = dateiWaehlen(ansicht, titel, filter, endung);
    if (datei.isEmpty())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The writing function returns an empty text on success and otherwise the reason, which goes
    // into the message.
    const QString fehler = schreiben(*ansicht->model(), datei);
    // Must come before the messages below, or the wait cursor would remain over their buttons.
    QApplication::restoreOverrideCursor();
    if (!fehler.isEmpty()) {
        meldung(QStringLiteral("Datei %1 konnte nicht erstellt werden!\n%2").arg(datei, fehler), Symbol::Fehler,
            ansicht->window());
        return;
    }
    if (frage(QStringLiteral("Datei %1 erfolgreich erstellt!\nÖffnen der Datei?").arg(datei), false, Symbol::Frage,
            ansicht->window())
        && !Shell::oeffnen(datei))
        meldung(QStringLiteral("Für die Datei %1 ist kein Programm zum Öffnen eingerichtet.").arg(datei),
            Symbol::Warnung, ansicht->window());
}

} // namespace

QString exportdateiVorschlag(const QAbstractItemView* ansicht, const QString& endung)
{
    // Im Hauptfenster trägt das Kindfenster den Titel, der sagt, was die Liste zeigt; der Rahmen
    // und das Hauptfenster darüber nicht.
    const QWidget* fenster = ansicht;
    // Stops at a window of its own or at the widget directly inside a child window frame. The view
    // must not be null.
    while (!fenster->isWindow() && fenster->parentWidget()
        && !qobject_cast<const QMdiSubWindow*>(fenster->parentWidget()))
        fenster = fenster->parentWidget();
    QString name;
    // "[*]" is Qt's placeholder for unsaved changes and is removed first. Every character other
    // than letters, digits and hyphens becomes a space, and simplified() merges the gaps: "Umsatz:
    // Mai/Juni[*]" becomes "Umsatz Mai Juni".
    for (const QChar c : QString(fenster->windowTitle()).remove(QStringLiteral("[*]")))
        name += c.isLetterOrNumber() || c == u'-' ? c : QChar(u' ');
    name = name.simplified();
    if (name.isEmpty())
        name = QStringLiteral("Liste");
    name += u' ' + QDate::currentDate().toString(Qt::ISODate) + u'.' + endung;
    const QString ordner = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return ordner.isEmpty() ? name : QDir(ordner).filePath(name);
}

void spaltenAnpassen(QAbstractItemView* ansicht)
{
    QHeaderView* kopf = spaltenkopf(ansicht);
    if (!kopf || !ansicht->model())
        return;
    int letzte = -1;
    // The loop runs over display positions, while letzte holds the column number, because the two
    // differ once columns are moved. With columns shown in the order 2, 0, 1 and column 1 hidden,
    // letzte becomes 0.
    for (int i = kopf->count() - 1; i >= 0 && letzte < 0; --i) {
        if (!kopf->isSectionHidden(kopf->logicalIndex(i)))
            letzte = kopf->logicalIndex(i);
    }
    // Die letzte Spalte füllt den Rest und wächst mit dem Fenster; die anderen so breit wie
    // Inhalt und Überschrift, damit "DE81207300…" und "Auftragsnumme" ganz zu lesen sind.
    kopf->setStretchLastSection(true);
    for (int spalte = 0; spalte < kopf->count(); ++spalte) {
        if (spalte == letzte || kopf->isSectionHidden(spalte))
            continue;
        if (auto* baum = qobject_cast<QTreeView*>(ansicht))
            baum->resizeColumnToContents(spalte);
        else if (auto* tabelle = qobject_cast<QTableView*>(ansicht))
            tabelle->resizeColumnToContents(spalte);
    }
}

Listensortierung* listeEinrichten(QAbstractItemView* ansicht, QAbstractItemModel* modell)
{
    // The view is the parent of the sorting model, which is therefore deleted with it.
    auto* sortierung = new Listensortierung(ansicht);
    sortierung->setSourceModel(modell);
    ansicht->setModel(sortierung);
    if (QHeaderView* kopf = spaltenkopf(ansicht)) {
        kopf->setStretchLastSection(true);
        // Nach jedem Füllen einmal, auch wenn Zeilen einzeln dazukommen.
        auto anpassen = [ansicht] {
            // Many signals lead to one run: if 500 rows arrive singly, the first sets the mark and
            // queues the fitting, and the other 499 return here.
            if (ansicht->property(SpaltenAnpassenVorgemerkt).toBool())
                return;
            ansicht->setProperty(SpaltenAnpassenVorgemerkt, true);
            QMetaObject::invokeMethod(
                ansicht,
                [ansicht] {
                    // Cleared before the fitting, so that a change arriving from then on can queue
                    // another run.
                    ansicht->setProperty(SpaltenAnpassenVorgemerkt, false);
                    spaltenAnpassen(ansicht);
                },
                Qt::QueuedConnection);
        };
        QObject::connect(sortierung, &QAbstractItemModel::modelReset, ansicht, anpassen);
        QObject::connect(sortierung, &QAbstractItemModel::rowsInserted, ansicht, anpassen);
        QObject::connect(sortierung, &QAbstractItemModel::columnsInserted, ansicht, anpassen);
        QObject::connect(sortierung, &QAbstractItemModel::dataChanged, ansicht, anpassen);
        QObject::connect(sortierung, &QAbstractItemModel::headerDataChanged, ansicht, anpassen);
        // Covers a model that was already filled and sends no signal of its own now.
        anpassen();
        // A header reports clicks only while its sections are clickable; sorting depends on it.
        kopf->setSectionsClickable(true);
        QObject::connect(
            kopf, &QHeaderView::sectionClicked, ansicht, [ansicht](int spalte) { SpalteSortieren(ansicht, spalte); });
    }
    ansicht->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(ansicht, &QWidget::customContextMenuRequested, ansicht, [ansicht](const QPoint& stelle) {
        if (QMenu* menue = exportmenue(ansicht, ansicht)) {
            menue->exec(ansicht->viewport()->mapToGlobal(stelle));
            // The view is the menu's parent, so without this each right click would leave a menu
            // behind until the view is deleted.
            menue->deleteLater();
        }
    });
    return sortierung;
}

QTreeView* modellansicht(const QString& name, QAbstractItemModel* modell, QWidget* eltern)
{
    auto* ansicht = new QTreeView(eltern);
    ansicht->setObjectName(name);
    ansicht->setRootIsDecorated(false);
    // Lets the tree measure one row and use that height for the others, so the rows must really be
    // equally high.
    ansicht->setUniformRowHeights(true);
    ansicht->setSelectionBehavior(QAbstractItemView::SelectRows);
    // From here on the view's model() is the sorting model, not the one passed in; row numbers
    // taken from the view must be mapped back before they are used on the source.
    listeEinrichten(ansicht, modell);
    return ansicht;
}

// Returns nullptr without a model or rows, so callers must check. The view's own actions come
// first and are only borrowed: deleting the menu leaves them intact.
QMenu* exportmenue(QAbstractItemView* ansicht, QWidget* eltern)
{
    if (!ansicht->model() || ansicht->model()->rowCount() == 0)
        return nullptr;
    auto* menue = new QMenu(eltern);
    if (!ansicht->actions().isEmpty()) {
        menue->addActions(ansicht->actions());
        menue->addSeparator();
    }
    menue->addAction(QStringLiteral("Export (Excel)"), ansicht, [ansicht] { ExcelExport(ansicht); });
    menue->addAction(QStringLiteral("Export (Text)"), ansicht, [ansicht] { TextExport(ansicht); });
    return menue;
}

void TextExport(QAbstractItemView* ansicht)
{
    exportieren(ansicht, QStringLiteral("Text Export"), QStringLiteral("Text (*.txt)"), QStringLiteral("txt"),
        ListeAlsTextSpeichern);
}

void ExcelExport(QAbstractItemView* ansicht)
{
    exportieren(ansicht, QStringLiteral("Excel Export"), QStringLiteral("Excel (*.xlsx)"), QStringLiteral("xlsx"),
        ListeAlsExcelSpeichern);
}

void exportdateiAbfangen(std::function<QString(const QString&)> abfang) { g_abfang = std::move(abfang); }
