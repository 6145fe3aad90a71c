#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;
class QNetworkAccessManager;
class QNetworkReply;
class QProgressBar;
class QPushButton;

/**
 * Das Fenster "Update": lädt die aktuelle Bankleitzahlendatei von der eingestellten Adresse
 * (Einstellung "BLZUpdateAdresse") und ersetzt damit das Bankleitzahlenverzeichnis.
 */
class frmUpdate : public QWidget {
    Q_OBJECT
public:
    explicit frmUpdate(QWidget* eltern = nullptr);

    /// Öffnet das Fenster als Kindfenster des Hauptfensters.
    static frmUpdate* Aufruf();

    /// Die Download-Adresse: die Einstellung, sonst die des Herstellers.
    static QString downloadAdresse();

protected:
    /// Während des Einlesens bleibt das Fenster offen: der Fortschrittsbalken gehört dazu.
    void closeEvent(QCloseEvent* ereignis) override;

private:
    void herunterladen();
    void empfangen();
    void installieren(const QString& datei);
    void bereit();

    QLabel* m_letzteAktualisierung;
    QPushButton* m_download;
    QProgressBar* m_uebertragung;
    QProgressBar* m_datensaetze;
    QNetworkAccessManager* m_netz;
    QPointer<QNetworkReply> m_antwort;
    bool m_liestEin = false;
};
