/*
 * Places widgets as child windows in the main window's QMdiArea. kindfensterZeigen() wraps the
 * widget, settles its layout and flags, then fits and centres it before showing it;
 * kindfensterListe() and kindfensterAktivieren() let offenesKindfenster() find and raise it again.
 */
#include "Kindfenster.h"

#include "Hauptfenster.h"

#include <QLayout>
#include <QMdiArea>

#include <algorithm>

QMdiSubWindow* kindfensterZeigen(QWidget* fenster)
{
    Hauptfenster* h = hauptfenster();
    if (!h) {
        // Without an MDI wrapper the widget itself must carry the delete-on-close attribute.
        fenster->setAttribute(Qt::WA_DeleteOnClose);
        fenster->show();
        return nullptr;
    }
    QMdiArea* flaeche = h->arbeitsflaeche();
    QMdiSubWindow* unterfenster = flaeche->addSubWindow(fenster);
    unterfenster->setAttribute(Qt::WA_DeleteOnClose);
    // Ein Fenster fester Größe lässt sich auch nicht maximieren oder minimieren. Die feste Größe
    // setzt erst das aktivierte Layout.
    if (fenster->layout())
        fenster->layout()->activate();
    if (fenster->minimumSize() == fenster->maximumSize())
        unterfenster->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint
            | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    unterfenster->adjustSize();
    const QSize innen = flaeche->viewport()->size();
    // Größer als die Innenfläche wird ein Fenster nicht, soweit sein Layout es erlaubt.
    unterfenster->resize(unterfenster->size().boundedTo(innen).expandedTo(unterfenster->minimumSizeHint()));
    const QSize groesse = unterfenster->size();
    // An inner width of 1000 and a window of 600 give x = 200; a larger window starts at 0, so
    // that its title bar and left edge stay visible.
    unterfenster->move(
        std::max(0, (innen.width() - groesse.width()) / 2), std::max(0, (innen.height() - groesse.height()) / 2));
    unterfenster->show();
    flaeche->setActiveSubWindow(unterfenster);
    return unterfenster;
}

QList<QMdiSubWindow*> kindfensterListe()
{
    Hauptfenster* h = hauptfenster();
    return h ? h->arbeitsflaeche()->subWindowList() : QList<QMdiSubWindow*>();
}

void kindfensterAktivieren(QMdiSubWindow* fenster)
{
    if (fenster->isMinimized())
        fenster->showNormal();
    fenster->mdiArea()->setActiveSubWindow(fenster);
}
