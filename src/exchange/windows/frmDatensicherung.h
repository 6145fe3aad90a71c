#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QSpinBox;

/**
 * Das Fenster "Datensicherung": sichert die Datenbank in den Sicherungsordner (Einstellung
 * "BackupPath"), auf Wunsch verschlüsselt (für Wechseldatenträger), zeigt die vorhandenen
 * Sicherungen und stellt eine davon wieder her. Das Kennwort einer verschlüsselten Sicherung
 * tippt der Anwender jedes Mal; das Fenster speichert es nirgends.
 * Die Arbeit selbst liegt in Datensicherung; das Fenster fragt und meldet.
 */
class frmDatensicherung : public QWidget {
    Q_OBJECT
public:
    explicit frmDatensicherung(QWidget* eltern = nullptr);

    /// Öffnet das Fenster als Kindfenster des Hauptfensters.
    static frmDatensicherung* Aufruf();

protected:
    /// Während einer Sicherung bleibt das Fenster offen; beim Schließen bleiben Ordner und Anzahl gespeichert.
    void closeEvent(QCloseEvent* ereignis) override;

private:
    void durchfuehren();
    void wiederherstellen();
    void ordnerWaehlen();
    void listeFuellen();
    void auswahlGeaendert();
    bool einstellungenSpeichern();

    QLineEdit* m_ordner;
    QPushButton* m_ordnerWahl;
    QSpinBox* m_behalten;
    QCheckBox* m_verschluesseln;
    QLineEdit* m_kennwort;
    QLineEdit* m_kennwortWiederholung;
    QLabel* m_hinweis;
    QProgressBar* m_fortschritt;
    QPushButton* m_durchfuehren;
    QListWidget* m_sicherungen;
    QLineEdit* m_serverZiel;
    QPushButton* m_wiederherstellen;
    bool m_arbeitet = false;
    /// Was das Fenster beim Öffnen zeigte: nur was der Anwender davon ändert, wird gespeichert.
    QString m_ordnerGezeigt;
    int m_behaltenGezeigt = 0;
};
