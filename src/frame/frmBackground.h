#pragma once

#include <QColor>
#include <QPixmap>
#include <QWidget>

/**
 * Der Hintergrund der Kindfensterfläche: eine Fläche in der Farbe des Themas mit dem Logo
 * oben rechts. Sie liegt unter allen Kindfenstern, hat weder Rahmen noch Titel und lässt
 * sich weder aktivieren noch verschieben; Mausklicks gehen durch sie hindurch.
 */
class frmBackground : public QWidget {
    Q_OBJECT

public:
    explicit frmBackground(QWidget* flaeche);

    void setHintergrundfarbe(const QColor& farbe);
    QColor hintergrundfarbe() const { return m_farbe; }

    /// Volle Höhe der Innenfläche, Breite 200 Twips weniger; schmaler als 200 Twips bleibt alles, wie es ist.
    void anpassen(const QSize& innenflaeche);

    /// Das Logo des Mandanten-Briefkopfs, sonst images/logo.jpg im Programmordner, sonst leer.
    static QString logoPfad();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const QPixmap& logo();

    QColor m_farbe;
    QString m_logoPfad;
    QPixmap m_logo;
};
