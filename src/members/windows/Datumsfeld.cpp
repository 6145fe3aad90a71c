/*
 * A line edit for dates that fills in points and year while digits are typed. Each key first goes
 * through QLineEdit, then the resulting text is completed or, after other characters, checked.
 * Escape empties the field and is not passed on.
 */
#include "Datumsfeld.h"

#include "Datumseingabe.h"
#include "Eingabefelder.h"

#include <QApplication>
#include <QKeyEvent>

Datumsfeld::Datumsfeld(Jahresanfang jahr, QWidget* eltern)
    : QLineEdit(eltern)
    , m_jahr(jahr)
{
    datumsbreite(this);
}

Datumsfeld::Datumsfeld(const QString& name, Jahresanfang jahr, QWidget* eltern)
    : Datumsfeld(jahr, eltern)
{
    setObjectName(name);
}

void Datumsfeld::setDatum(const QDate& datum) { setText(datumAlsText(datum)); }

void Datumsfeld::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        clear();
        return;
    }
    const bool ziffer = event->key() >= Qt::Key_0 && event->key() <= Qt::Key_9;
    // Backspace carries text of its own; without this exception the check at the end could remove
    // a second character.
    const bool erlaubt = ziffer || event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Left;
    QLineEdit::keyPressEvent(event);
    if (erlaubt) {
        // Nur nach einer Ziffer ergänzen: sonst ließe sich der Punkt nie zurücknehmen.
        if (!ziffer)
            return;
        if (text().size() == 2) {
            setText(text() + QLatin1Char('.'));
            setCursorPosition(3);
        } else if (text().size() == 5) {
            // "12.03" becomes "12.03.19", leaving two digits to type, or is completed with the
            // current year.
            const QString jahr = m_jahr == Jahresanfang::Neunzehn ? QStringLiteral("19")
                                                                  : QString::number(QDate::currentDate().year());
            setText(text() + QLatin1Char('.') + jahr);
            setCursorPosition(10);
        }
        return;
    }
    // Keys without text, such as Shift or the right arrow, must not cost a character.
    if (event->text().isEmpty() || text().isEmpty())
        return;
    if (!datumAusEingabe(text()).value_or(QDate()).isValid()) {
        setText(text().left(text().size() - 1));
        setCursorPosition(text().size());
        QApplication::beep();
    }
}
