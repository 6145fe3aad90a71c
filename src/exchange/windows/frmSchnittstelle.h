#pragma once

#include "Tabellenaustausch.h"

#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTreeView;

/**
 * Das Fenster "Schnittstelle": zeigt eine der Tabellen, die die Tabelle Schnittstelle anbietet,
 * auf Wunsch gefiltert, exportiert die angehakten Zeilen als Semikolon-Datei und liest eine
 * solche Datei in die Tabelle ein. Prüfen, Umwandeln und Schreiben liegen in Tabellenaustausch;
 * das Fenster fragt und meldet.
 */
class frmSchnittstelle : public QWidget {
    Q_OBJECT
public:
    explicit frmSchnittstelle(QWidget* eltern = nullptr);

    /// Öffnet das Fenster als Kindfenster des Hauptfensters.
    static frmSchnittstelle* Aufruf();

    /**
     * Ersetzt die Dateidialoge durch eine Funktion, die zu "speichern" (Export) oder nicht (Import)
     * den Dateinamen gibt (leer = abgebrochen), für Tests. Eine leere Funktion stellt die Dialoge wieder her.
     */
    static void dateiauswahlAbfangen(std::function<QString(bool speichern)> abfang);

private:
    void datenAnzeigen();
    void filterUmschalten(bool sichtbar);
    void operantGewaehlt();
    void alleAuswaehlen(bool angehakt);
    void exportieren();
    void importieren();
    QString tabelle() const;

    QComboBox* m_auswahl;
    QCheckBox* m_filterZeigen;
    QGroupBox* m_bedingungen;
    QComboBox* m_spalten;
    QComboBox* m_operanten;
    QLineEdit* m_wert;
    QPushButton* m_filterAnwenden;
    QCheckBox* m_alle;
    QCheckBox* m_windows1252;
    QTreeView* m_liste;
    QStandardItemModel* m_modell;
    QPushButton* m_export;
    QPushButton* m_import;
    Tabellenaustausch::Inhalt m_inhalt;
};
