#pragma once

#include <QGroupBox>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class Auswahlliste;

/**
 * Der Rahmen "Korrespondenz" des Mitgliederfensters: die Notizen des gezeigten Mitglieds.
 * Die Liste kommt vom Mandanten des Fensters, neue Notizen gehören dem aktuellen Mandanten.
 */
class KorrespondenzRahmen : public QGroupBox
{
    Q_OBJECT

public:
    explicit KorrespondenzRahmen(QWidget *eltern = nullptr);

    /// Zeigt die Notizen des Mitglieds; 0 leert den Rahmen.
    void anzeigen(qint64 FirmenID, qint64 MitgliederID);
    /// Sperrt oder entsperrt die Eingaben (ohne Mitglied, nur lesend).
    void setGesperrt(bool gesperrt);

private:
    void hinzufuegen();
    void erledigen();
    void loeschen();
    void auswahlGeaendert();
    void textGeaendert();
    int gewaehltePosition() const;

    qint64 m_firma = 0;
    qint64 m_mitglied = 0;
    bool m_gesperrt = true;
    QPlainTextEdit *m_text;
    Auswahlliste *m_wichtigkeit;
    QCheckBox *m_erledigt;
    QTreeWidget *m_liste;
    QPushButton *m_hinzufuegen;
    QPushButton *m_loeschen;
    QPushButton *m_erledigen;
};
