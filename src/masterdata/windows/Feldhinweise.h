#pragma once

#include <QObject>

class QWidget;

/**
 * Das Verhalten der Textfelder eines Fensters: beim Betreten wird der Text markiert und der
 * Tooltip des Feldes steht als Statustext im Hauptfenster, beim Verlassen ein Leerzeichen.
 * Gilt für alle Textfelder, die das Fenster beim Einrichten hat.
 */
class Feldhinweise : public QObject {
    Q_OBJECT

public:
    /// Richtet das Verhalten für alle Textfelder von @p fenster ein; das Objekt gehört dem Fenster.
    static void einrichten(QWidget* fenster);

protected:
    bool eventFilter(QObject* objekt, QEvent* event) override;

private:
    using QObject::QObject;
};
