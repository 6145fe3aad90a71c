#pragma once

#include <QDateTime>
#include <QWidget>

class QLineEdit;

/// Die Rahmen "Stammdatenanlage" und "Stammdatenänderung" eines Fensters, nur lesbar.
class Stempelrahmen : public QWidget {
    Q_OBJECT

public:
    explicit Stempelrahmen(QWidget* eltern = nullptr);

    /// Zeigt die vier Werte; ungültige Zeitpunkte als leerer Text.
    void setzen(const QDateTime& DatumAnlage, const QString& Anwender, const QDateTime& DatumAenderung,
        const QString& AenderungsAnwender);
    void leeren() { setzen({}, {}, {}, {}); }

private:
    QLineEdit* m_datumAnlage;
    QLineEdit* m_anwender;
    QLineEdit* m_datumAenderung;
    QLineEdit* m_aenderungsAnwender;
};
