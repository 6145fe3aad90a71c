#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QTimer;

/// Begrüßungsfenster beim Laden des Hauptfensters; schließt sich selbst, wenn der Balken voll ist.
class frmSplash : public QDialog {
    Q_OBJECT
public:
    explicit frmSplash(QWidget* eltern = nullptr);

    /// Zeigt das Fenster modal, bis es sich geschlossen hat.
    static void anzeigen(QWidget* eltern);

    /// Statuszeile zu einem Stand des Balkens (0 bis 6000).
    static QString statuszeile(int wert, const QString& bisher);

private:
    void weiter();

    QProgressBar* m_balken;
    QLabel* m_status;
    QTimer* m_takt;
};
