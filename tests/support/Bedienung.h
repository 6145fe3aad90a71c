#pragma once

#include "Stammdateneditor.h"

#include <QLineEdit>
#include <QString>
#include <QWidget>

class Meldungsfaenger;

/**
 * Bedienung der Fenster, wie sie der Anwender täte.
 */

/// Das Kindelement @p name des Fensters; fehlt es, bricht der Testlauf ab.
template <class T = QLineEdit> T* kind(const QWidget& fenster, const QString& name)
{
    T* w = fenster.findChild<T*>(name);
    if (!w)
        qFatal("Feld %s fehlt", qPrintable(name));
    return w;
}

/// Der ganze Text des Feldes passt hinein, nichts ist abgeschnitten.
bool textGanzZuSehen(const QLineEdit* feld);

/**
 * Wählt im Editor die Funktion und drückt "Ausführen". Mit @p meldungen werden die bis dahin
 * abgefangenen Meldungen vorher vergessen.
 * @return false, wenn "Ausführen" für die Funktion gesperrt bleibt (dann geschieht nichts)
 */
[[nodiscard]] bool funktionAusfuehren(Stammdateneditor& editor, Funktion f, Meldungsfaenger* meldungen = nullptr);
