#pragma once

#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;

/**
 * Der Datenverbindungs-Manager: wählt zwischen der lokalen Daten.mdb und der
 * Serverdatei DatenSQL.mdb und richtet deren Verknüpfungen auf eine ODBC-Datenquelle aus.
 */
class frmDatenverknuepfung : public QWidget {
    Q_OBJECT
public:
    explicit frmDatenverknuepfung(QWidget* eltern = nullptr);

    /// Öffnet den Manager als Kindfenster des Hauptfensters.
    static frmDatenverknuepfung* Aufruf();

private:
    void laden();
    void quelleGewaehlt(int index);
    void odbcEinrichten();
    void verbinden();
    void dieseDbVerwenden();
    void dateiWaehlen();

    QLineEdit* m_datei;
    QComboBox* m_quelle;
    QPushButton* m_verbinden;
};
