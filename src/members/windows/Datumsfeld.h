#pragma once

#include <QDate>
#include <QLineEdit>

/**
 * Eingabefeld für ein Datum "TT.MM.JJJJ" mit Tipphilfe: nach zwei Ziffern folgt der Punkt,
 * nach fünf Zeichen Punkt und Jahresanfang ("19" bei Geburtsdaten, sonst das laufende Jahr).
 * Esc leert das Feld; ein anderes Zeichen, das das Datum unlesbar macht, wird wieder entfernt.
 * Gelesen wird der Text wie jede Datumseingabe mit datumAusEingabe().
 */
class Datumsfeld : public QLineEdit {
    Q_OBJECT

public:
    enum class Jahresanfang { Neunzehn, LaufendesJahr };

    explicit Datumsfeld(Jahresanfang jahr, QWidget* eltern = nullptr);
    /// Ein Datumsfeld mit Objektnamen, wie die Felder der Eingabefenster.
    Datumsfeld(const QString& name, Jahresanfang jahr, QWidget* eltern);

    void setDatum(const QDate& datum);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    Jahresanfang m_jahr;
};
