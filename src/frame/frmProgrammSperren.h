#pragma once

#include <QDialog>

class QLineEdit;

/**
 * Die Programmsperre ("Programm gesperrt"): deckt das Hauptfenster ab, bis der angemeldete
 * Anwender sein Kennwort erneut eingibt. Name und Kennwort werden genau verglichen, das
 * Kennwort gegen den Hash, den die Anmeldung in der Sitzung hinterlegt hat. Ohne Kennwort
 * schließt nichts das Fenster, auch nicht Escape.
 */
class frmProgrammSperren : public QDialog {
    Q_OBJECT

public:
    explicit frmProgrammSperren(QWidget* eltern = nullptr);

    /// Sperrt das Programm, bis es entsperrt ist.
    static void Aufruf(QWidget* eltern = nullptr);

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void entsperren();

    QLineEdit* m_anwender;
    QLineEdit* m_kennwort;
    bool m_entsperrt = false;
};
