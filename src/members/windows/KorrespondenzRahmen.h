#pragma once

#include <QGroupBox>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;
class QTreeView;
class Auswahlliste;
class Listenmodell;

/// Die Meldung, wenn einem neuen Mitglied vor dem Speichern Notizen oder Zahlungszeilen angehängt werden sollen.
inline const QString ErstSpeichernMeldung
    = QStringLiteral("Das neue Mitglied ist noch nicht gespeichert.\nSpeichern Sie es zuerst mit „Ausführen“; "
                     "danach lassen sich Notizen und Zahlungszeilen hinzufügen.");

/**
 * Der Rahmen "Korrespondenz" des Mitgliederfensters: die Notizen des gezeigten Mitglieds.
 * Die Liste kommt vom Mandanten des Fensters, neue Notizen gehören dem aktuellen Mandanten.
 */
class KorrespondenzRahmen : public QGroupBox {
    Q_OBJECT

public:
    explicit KorrespondenzRahmen(QWidget* eltern = nullptr);

    /// Zeigt die Notizen des Mitglieds; 0 leert den Rahmen.
    void anzeigen(qint64 FirmenID, qint64 MitgliederID);
    /**
     * Ein neues Mitglied wird erfasst: die Liste ist leer, eine Notiz lässt sich schon tippen,
     * "Hinzufügen" sagt aber, dass zuerst das Mitglied gespeichert werden muss.
     */
    void neuesMitglied();
    /// Sperrt oder entsperrt die Eingaben (ohne Mitglied, nur lesend).
    void setGesperrt(bool gesperrt);

private:
    void hinzufuegen();
    void erledigen();
    void loeschen();
    void auswahlGeaendert();
    void textGeaendert();
    /// Die Zeile des Modells zur gewählten Zeile der Ansicht, -1 ohne Auswahl.
    int gewaehlteZeile() const;
    int gewaehltePosition() const;

    qint64 m_firma = 0;
    qint64 m_mitglied = 0;
    bool m_gesperrt = true;
    bool m_neuesMitglied = false;
    QPlainTextEdit* m_text;
    Auswahlliste* m_wichtigkeit;
    QCheckBox* m_erledigt;
    Listenmodell* m_notizen;
    QTreeView* m_liste;
    QPushButton* m_hinzufuegen;
    QPushButton* m_loeschen;
    QPushButton* m_erledigen;
};
