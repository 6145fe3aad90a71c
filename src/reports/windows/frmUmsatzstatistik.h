#pragma once

#include "Diagrammansicht.h"

#include <QWidget>

#include <array>

class Auswahlliste;
class QComboBox;
class QLineEdit;
class QLabel;

/**
 * "Vergleichs-Statistik": der Umsatz eines Mandanten in zwei Jahren nebeneinander, je Jahr ein
 * Diagramm mit den zwölf Monaten und zwölf Monatsfeldern. Nur lesend.
 */
class frmUmsatzstatistik : public QWidget {
    Q_OBJECT
public:
    explicit frmUmsatzstatistik(QWidget* eltern = nullptr);
    static frmUmsatzstatistik* Aufruf();

    /// Die sechs Diagrammarten der Auswahl (3D zeichnet Qt Charts nicht: sie zeigen die 2D-Form).
    static QStringList diagrammarten();

private:
    struct Jahresansicht {
        QComboBox* jahr = nullptr;
        Diagrammansicht* diagramm = nullptr;
        std::array<QLineEdit*, 12> monate {};
        QLabel* summe = nullptr;
    };

    QWidget* ansichtBauen(Jahresansicht& a, const QString& name);
    void jahrGewaehlt(Jahresansicht& a);
    void artGewaehlt(int index);

    Auswahlliste* m_cmbMandant;
    QComboBox* m_cmbArt;
    Jahresansicht m_erste, m_zweite;
};
