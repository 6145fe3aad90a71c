#pragma once

#include <QWidget>

/// Das Fenster "Info über": Bild, Version und ein Verweis auf die Seite des Herstellers.
class frmAbout : public QWidget {
    Q_OBJECT

public:
    explicit frmAbout(QWidget* eltern = nullptr);

    /// Öffnet das Fenster als Kindfenster des Hauptfensters oder holt das offene nach vorn.
    static frmAbout* Aufruf();
};
