#pragma once

#include <QDialog>
#include <QList>
#include <QPageSize>

class QComboBox;
class QDoubleSpinBox;
class QRadioButton;

/**
 * "Druckereinstellung": Drucker, Papier, Ausrichtung und Ränder für die Berichte. "OK"
 * speichert die Wahl im Einstellungsspeicher (Druckeinstellung); beim nächsten Öffnen und
 * beim nächsten Programmstart ist sie wieder eingestellt.
 */
class frmDruckereinstellung : public QDialog {
    Q_OBJECT

public:
    explicit frmDruckereinstellung(QWidget* eltern = nullptr);

    /// Zeigt die Einstellung modal. @return ob eine neue Einstellung gespeichert wurde
    static bool Aufruf(QWidget* eltern = nullptr);

private:
    void laden();
    /// Die Papierformate des gewählten Druckers; @p waehlen bleibt gewählt (notfalls als eigener Eintrag).
    void papierlisteFuellen(const QPageSize& waehlen);
    QPageSize gewaehltesPapier() const;
    void ok();

    QComboBox* m_drucker;
    QComboBox* m_papier;
    QRadioButton* m_hochformat;
    QRadioButton* m_querformat;
    QDoubleSpinBox* m_links;
    QDoubleSpinBox* m_oben;
    QDoubleSpinBox* m_rechts;
    QDoubleSpinBox* m_unten;
    QList<QPageSize> m_formate;
};
