#include "Kindfenster.h"

#include "Datensatzfenster.h"
#include "Hauptfenster.h"

#include <QAbstractSpinBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <algorithm>

QMdiSubWindow* kindfensterZeigen(QWidget* fenster)
{
    Hauptfenster* h = hauptfenster();
    if (!h) {
        fenster->setAttribute(Qt::WA_DeleteOnClose);
        fenster->show();
        return nullptr;
    }
    QMdiArea* flaeche = h->arbeitsflaeche();
    QMdiSubWindow* unterfenster = flaeche->addSubWindow(fenster);
    unterfenster->setAttribute(Qt::WA_DeleteOnClose);
    schliesstastenEinrichten(unterfenster);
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
    unterfenster->move(
        std::max(0, (innen.width() - groesse.width()) / 2), std::max(0, (innen.height() - groesse.height()) / 2));
    unterfenster->show();
    flaeche->setActiveSubWindow(unterfenster);
    // Erst nach dem Öffnen: frisch geöffnet zeigt das Fenster ohnehin den jetzigen Stand.
    QObject::connect(flaeche, &QMdiArea::subWindowActivated, fenster, [unterfenster, fenster](QMdiSubWindow* aktiv) {
        if (aktiv == unterfenster) {
            QEvent aktiviert(kindfensterAktiviertEreignis());
            QCoreApplication::sendEvent(fenster, &aktiviert);
        }
    });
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

QEvent::Type kindfensterAktiviertEreignis()
{
    static const auto art = static_cast<QEvent::Type>(QEvent::registerEventType());
    return art;
}

bool kindfensterSchliessen(QWidget* fenster)
{
    if (!fenster)
        return false;
    // Das Innere eines Rahmens allein zu schließen versteckt es nur; der Rahmen bliebe leer
    // stehen und käme mit dem nächsten Kaskadieren wieder.
    if (auto* rahmen = qobject_cast<QMdiSubWindow*>(fenster->parentWidget()); rahmen && rahmen->widget() == fenster)
        return rahmen->close();
    return fenster->close();
}

namespace {

/// Hat das Fenster ein Feld, in das der Anwender tippen kann (und dessen Inhalt Esc verwürfe)?
bool hatTippfelder(const QWidget* fenster)
{
    const auto offen = [](const QWidget* w) { return w->isEnabled() && w->isVisibleTo(w->window()); };
    for (const QLineEdit* f : fenster->findChildren<QLineEdit*>()) {
        // Das Textfeld einer nicht editierbaren Auswahlliste gibt es nicht; das einer
        // editierbaren zählt wie jedes andere.
        if (offen(f) && !f->isReadOnly())
            return true;
    }
    for (const QTextEdit* f : fenster->findChildren<QTextEdit*>()) {
        if (offen(f) && !f->isReadOnly())
            return true;
    }
    for (const QPlainTextEdit* f : fenster->findChildren<QPlainTextEdit*>()) {
        if (offen(f) && !f->isReadOnly())
            return true;
    }
    for (const QAbstractSpinBox* f : fenster->findChildren<QAbstractSpinBox*>()) {
        if (offen(f) && !f->isReadOnly())
            return true;
    }
    return false;
}

/// Esc, das kein Feld des Fensters für sich verbraucht hat, kommt beim Rahmen an.
class Escschliessen : public QObject {
public:
    explicit Escschliessen(QMdiSubWindow* rahmen)
        : QObject(rahmen)
    {
    }

protected:
    bool eventFilter(QObject* objekt, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* taste = static_cast<QKeyEvent*>(event);
        if (taste->key() != Qt::Key_Escape || taste->modifiers() != Qt::NoModifier)
            return false;
        auto* rahmen = static_cast<QMdiSubWindow*>(objekt);
        QWidget* innen = rahmen->widget();
        if (!innen || (!qobject_cast<Datensatzfenster*>(innen) && hatTippfelder(innen)))
            return false;
        kindfensterSchliessen(innen);
        return true;
    }
};

} // namespace

void schliesstastenEinrichten(QMdiSubWindow* rahmen) { rahmen->installEventFilter(new Escschliessen(rahmen)); }
