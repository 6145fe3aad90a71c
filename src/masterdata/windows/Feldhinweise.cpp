/*
 * Installs one shared event filter on the text fields of a window, so it has to be set up after
 * the fields exist.
 */
#include "Feldhinweise.h"

#include "Statustext.h"

#include <QEvent>
#include <QLineEdit>
#include <QTimer>

void Feldhinweise::einrichten(QWidget* fenster)
{
    auto* hinweise = new Feldhinweise(fenster);
    // findChildren() searches recursively and so also reaches the inner line edits of editable
    // combo boxes.
    for (QLineEdit* feld : fenster->findChildren<QLineEdit*>())
        feld->installEventFilter(hinweise);
}

bool Feldhinweise::eventFilter(QObject* objekt, QEvent* event)
{
    if (auto* feld = qobject_cast<QLineEdit*>(objekt)) {
        if (event->type() == QEvent::FocusIn) {
            Statustext(feld->toolTip());
            // Erst nach dem Klick markieren, sonst hebt der Klick die Markierung wieder auf.
            QTimer::singleShot(0, feld, &QLineEdit::selectAll);
        } else if (event->type() == QEvent::FocusOut) {
            Statustext(QStringLiteral(" "));
        }
    }
    // The base class returns false, so the field still handles the event itself.
    return QObject::eventFilter(objekt, event);
}
