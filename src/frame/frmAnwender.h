#pragma once

#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

/**
 * Die Anwenderpflege ("Anwender hinzufügen & ändern"), nur für Administratoren. Gespeichert
 * wird, was im Fenster steht: ohne gewählte Option ein Anwender ohne Administratorrechte.
 * Gespeicherte Kennwörter und Rechte werden nie geladen.
 */
class frmAnwender : public QWidget {
    Q_OBJECT

public:
    /// Längstes Kennwort, das der Editor annimmt.
    static constexpr int KennwortLaenge = 30;

    explicit frmAnwender(QWidget* eltern = nullptr);

    static frmAnwender* Aufruf();

protected:
    bool eventFilter(QObject* objekt, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void nameGewaehlt();
    void nameVerlassen();
    void speichern();
    void loeschen();
    bool istAngemeldeter(const QString& name) const;

    QComboBox* m_name;
    QLineEdit* m_kennwort;
    QRadioButton* m_eingeschraenkt;
    QRadioButton* m_administrator;
    QPushButton* m_speichern;
    QPushButton* m_loeschen;
};
