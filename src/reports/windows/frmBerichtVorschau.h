#pragma once

#include "Berichtsvorschau.h"

#include <QTimer>
#include <QWidget>

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;

/**
 * Die Vorschau eines Berichts als Kindfenster: Seite für Seite, mit Drucken, PDF-Export und
 * Zoom. Die erste Seite steht sofort; die übrigen werden nebenher umbrochen, ohne das Fenster
 * aufzuhalten.
 */
class frmBerichtVorschau : public QWidget {
    Q_OBJECT
public:
    /// @p vorschau ist gestartet (erste Seite bereit).
    explicit frmBerichtVorschau(std::unique_ptr<Berichtsvorschau> vorschau, QWidget* eltern = nullptr);

    int seite() const { return m_seite; }
    int bekannteSeiten() const { return m_vorschau->bekannteSeiten(); }
    bool vollstaendig() const { return m_vorschau->vollstaendig(); }
    void seiteZeigen(int nummer);

    QPushButton* cmdDrucken() const { return m_drucken; }
    QPushButton* cmdPdf() const { return m_pdf; }
    QComboBox* cmbZoom() const { return m_zoom; }

    /// Schreibt die PDF-Datei @p datei; zeigt einen Fehler an und gibt false zurück.
    bool pdfExportieren(const QString& datei);
    /// Was "PDF exportieren ..." als Datei vorschlägt: Bericht, Lauf und Tag im Speicherordner.
    QString pdfVorschlag() const;

protected:
    /// Die Zoomstufen "Seitenbreite" und "Ganze Seite" folgen der Fenstergröße.
    void resizeEvent(QResizeEvent* event) override;

private:
    void drucken();
    void pdfWaehlen();
    void weiterUmbrechen();
    void anzeigeAktualisieren();
    double punktInPixel() const;

    std::unique_ptr<Berichtsvorschau> m_vorschau;
    int m_seite = 1;
    QTimer m_umbruch;
    QScrollArea* m_flaeche;
    QLabel* m_bild;
    QLabel* m_seitenanzeige;
    QPushButton* m_erste;
    QPushButton* m_zurueck;
    QPushButton* m_vor;
    QPushButton* m_letzte;
    QPushButton* m_drucken;
    QPushButton* m_pdf;
    QComboBox* m_zoom;
    QProgressBar* m_fortschritt;
};
