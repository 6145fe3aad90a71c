#pragma once

#include <QWidget>

class Auswahlliste;

/**
 * Der Mandantenwechsel ("Mandanten wechsel"): setzt den aktuellen Mandanten der Sitzung
 * und lädt seinen Briefkopf. Offene Fenster behalten ihren Mandanten.
 */
class frmMandantWechsel : public QWidget {
    Q_OBJECT

public:
    explicit frmMandantWechsel(QWidget* eltern = nullptr);

    static frmMandantWechsel* Aufruf();

private:
    void ok();

    Auswahlliste* m_mandant;
};
