#pragma once

#include "Stammdateneditor.h"

/**
 * Der Editor der Postleitzahlen ("Postleitzahlen & Vorwahlen"). Eine Postleitzahl darf
 * mehrfach vorkommen (mehrere Orte); "Hinzufügen" legt immer eine weitere Zeile an.
 */
class frmPLZ : public Stammdateneditor {
    Q_OBJECT

public:
    /// @param aufruf die Betriebsart; mit "Bearbeiten" springt die Wahl einer Postleitzahl zu ihrer ersten Zeile
    explicit frmPLZ(const QString& aufruf, QWidget* eltern = nullptr);

    static frmPLZ* Aufruf(const QString& aufruf);

private:
    void postleitzahlGewaehlt();

    QString m_aufruf;
};
