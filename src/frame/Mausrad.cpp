#include "Mausrad.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QWheelEvent>

namespace {

/// Nur Listen und Zahlenfelder ändern ihren Wert mit dem Rad; alles andere rollt ohnehin.
bool verstelltMitRad(const QObject* objekt)
{
    return qobject_cast<const QComboBox*>(objekt) || qobject_cast<const QAbstractSpinBox*>(objekt);
}

class Mausradfilter : public QObject {
public:
    explicit Mausradfilter(QObject* besitzer)
        : QObject(besitzer)
    {
    }

protected:
    bool eventFilter(QObject* objekt, QEvent* event) override
    {
        if (!verstelltMitRad(objekt))
            return false;
        auto* feld = static_cast<QWidget*>(objekt);
        if (event->type() == QEvent::Polish) {
            // Listen und Zahlenfelder nehmen von Haus aus den Fokus auch vom Rad; dann hätten
            // sie ihn schon, bevor die Drehung hier ankommt.
            if (feld->focusPolicy() == Qt::WheelFocus)
                feld->setFocusPolicy(Qt::StrongFocus);
            return false;
        }
        if (event->type() != QEvent::Wheel)
            return false;
        if (feld->hasFocus())
            return false;
        // Die Drehung geht an die Eltern weiter, bis eines sie nimmt (meist der Rollbereich).
        const auto* rad = static_cast<QWheelEvent*>(event);
        QPointF lage = rad->position();
        for (QPointer<QWidget> w = feld; w && !w->isWindow();) {
            lage = w->mapToParent(lage);
            w = w->parentWidget();
            if (!w)
                break;
            QWheelEvent weiter(lage, rad->globalPosition(), rad->pixelDelta(), rad->angleDelta(), rad->buttons(),
                rad->modifiers(), rad->phase(), rad->inverted(), rad->source());
            weiter.setAccepted(false);
            // Ein Feld darunter, das selbst keinen Fokus hat, gibt hier wieder weiter.
            QCoreApplication::sendEvent(w, &weiter);
            if (weiter.isAccepted())
                break;
        }
        return true;
    }
};

} // namespace

void mausradNurMitFokus(QObject* besitzer) { qApp->installEventFilter(new Mausradfilter(besitzer)); }
