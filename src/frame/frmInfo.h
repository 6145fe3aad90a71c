#pragma once

#include <QDialog>

/// Das modale Fenster "Information" mit einem scrollbaren, schreibgeschützten Text.
class frmInfo : public QDialog {
    Q_OBJECT
public:
    explicit frmInfo(const QString& sInhalt, QWidget* eltern = nullptr);

    static void Aufruf(const QString& sInhalt, QWidget* eltern = nullptr);
};
