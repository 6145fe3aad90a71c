/*
 * Holds the filter controls, list models and charts of a tabbed statistics window, together with
 * the operations on them. The filter choice travels as one Statistikauswahl value and the figures
 * arrive as Mitgliederzahlen. The list helpers take their model as a parameter, so one
 * implementation can serve several lists. The widget and model pointers have no initialisers here,
 * so the constructor must set each one before a method reads it.
 */
#pragma once

#include "Mitgliederstatistik.h"

#include <QWidget>

class Auswahlliste;
class Diagrammansicht;
class Listenmodell;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTreeView;

/**
 * "Mitgliederübersicht - Statistik": die Mitglieder eines Mandanten im Zeitraum nach
 * Statusklasse mit Anteilen und die Beiträge je Zahlungsintervall (vom Datenbankserver
 * summiert), gekündigte Mitglieder löschen, Ausweise um ein Jahr verlängern, die drei
 * Mitgliederberichte; dazu Mitgliederentwicklung, Altersstruktur und Rücklastschriften je Lauf.
 */
class frmMitgliederStatistik : public QWidget {
    Q_OBJECT
public:
    // The values run from Gesamt = 0 to Einzuege = 6. A new entry in the middle shifts the ones
    // after it, which matters wherever a value is used as a number.
    enum Reiter { Gesamt, Storno, Zahlungslauf, Ausweise, Entwicklung, Alter, Einzuege };

    explicit frmMitgliederStatistik(QWidget* eltern = nullptr);
    static frmMitgliederStatistik* Aufruf();

    /// Lädt den gezeigten Reiter neu.
    void StatistikAnzeigen();

private:
    Statistikauswahl auswahl() const;
    void zahlenZeigen(const Mitgliederzahlen& z);
    void listeZeigen(Listenmodell* modell, const QList<Statistikmitglied>& zeilen, bool ausweise);
    // Returns plain numbers by value, so the result stays usable after the model has been
    // refilled.
    QList<qint64> angekreuzte(const Listenmodell* modell) const;
    void alleAuswaehlen(Listenmodell* modell, QCheckBox* kaestchen);
    void loeschen();
    void verlaengern();
    void ausfuehren();

    Auswahlliste* m_cmbMandant;
    Auswahlliste* m_cmbTeamleiter;
    Auswahlliste* m_cmbPersonal;
    QLineEdit* m_txtVon;
    QLineEdit* m_txtBis;
    QRadioButton* m_optJa;
    QRadioButton* m_optNein;
    QRadioButton* m_optBeides;
    QGroupBox* m_fraZeitraum;
    QGroupBox* m_fraIntervall;
    QLabel* m_lblGesamt;
    QLabel* m_lblGueltig;
    QLabel* m_lblStorniert;
    QLabel* m_lblGekuendigt;
    QLabel* m_lblJaehrlich;
    QLabel* m_lblVierteljaehrlich;
    QLabel* m_lblHalbjaehrlich;
    QLabel* m_lblMonatlich;
    QTabWidget* m_reiter;
    QRadioButton* m_optStorniert;
    QRadioButton* m_optGekuendigt;
    Listenmodell* m_gesamtModell;
    QTreeView* m_lvGesamt;
    Listenmodell* m_zahlungModell;
    QTreeView* m_lvZahlung;
    Listenmodell* m_stornoModell;
    QTreeView* m_lvStorno;
    QCheckBox* m_chkAlleStorno;
    QPushButton* m_cmdLoeschen;
    Listenmodell* m_ausweisModell;
    QTreeView* m_lvAusweise;
    QCheckBox* m_chkAlleAusweise;
    QPushButton* m_cmdVerlaengern;
    Diagrammansicht* m_diaEntwicklung;
    Diagrammansicht* m_diaAlter;
    Diagrammansicht* m_diaEinzuege;
    QComboBox* m_cmbFunktion;
    QPushButton* m_cmdAusfuehren;
};
