#pragma once

#include "Datensatzfenster.h"
#include "Firmenstamm.h"

#include <QList>

class Auswahlliste;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class Listenmodell;
class QTreeView;
class Stempelrahmen;

/**
 * Die Mandanten ("Mandant"): Stammdaten, Bankinformationen, Logo, Firmenzuordnung und
 * Bemerkungen auf fünf Registerkarten, ein Mandant nach dem anderen. Mandanten werden hier
 * angelegt und geändert, nie gelöscht.
 */
class frmFirmen : public Datensatzfenster {
    Q_OBJECT

public:
    explicit frmFirmen(QWidget* eltern = nullptr);
    static frmFirmen* Aufruf();

    int anzahl() const override { return int(m_firmen.size()); }

    /// "Bitte wählen ...", "Hinzufügen", "Bearbeiten", "Zeige Pflichtfelder".
    QComboBox* funktionsliste() const { return m_cmbFunktion; }
    void ausfuehren();
    /// Der gezeigte, gespeicherte Mandant; 0 ohne, auch solange ein neuer erfasst wird.
    qint64 firmenId() const;

    /// Die Zuordnung des in "Firmenzuordnung" gewählten Mandanten ("Hinzufügen"); ein neuer
    /// Mandant muss dafür erst gespeichert sein.
    void zuordnen();
    /// Löst die Zuordnung des in der Zuordnungsliste gewählten Mandanten ("Löschen").
    void zuordnungLoeschen();
    /// Übernimmt den Ort zur Postleitzahl (oder umgekehrt), wie beim Verlassen der Felder.
    void plzVerlassen();
    void ortVerlassen();

protected:
    void datensatzZeigen() override;
    /// Anreden und Branchen können andere Fenster inzwischen angelegt haben.
    void auswahllistenAuffrischen() override;
    void felderLeeren() override;
    bool eingabenSpeichern() override;

private:
    QWidget* stammdatenSeite();
    QWidget* bankSeite();
    QWidget* logoSeite();
    QWidget* zuordnungSeite();
    void firmenLesen(qint64 zeigen);
    void kontenOeffnen();
    void kontenZeigen(qint64 FirmenID);
    void zuordnungenZeigen(qint64 FirmenID);
    void funktionGewaehlt();
    bool speichern(bool neu);
    void logoSetzen(const QString& pfad);
    void logoSuchen();
    void knoepfeSchalten();
    QList<QWidget*> pflichtfelder() const;

    QList<Firma> m_firmen;
    QString m_logo;
    /// Das Sperrdatum wie gespeichert oder beim Anhaken gesetzt; das Feld zeigt es nur.
    QDate m_datumSperre;

    QComboBox* m_cmbFunktion;
    QPushButton* m_cmdAusfuehren;
    QTabWidget* m_register;
    QLineEdit* m_txtFirmenNr;
    Auswahlliste* m_cmbAnrede;
    QLineEdit* m_txtName;
    QLineEdit* m_txtStrasse;
    QLineEdit* m_txtLand;
    Auswahlliste* m_cmbPLZ;
    Auswahlliste* m_cmbOrt;
    QLineEdit* m_txtRegion;
    QLineEdit* m_txtPostfach;
    QLineEdit* m_txtTelefon;
    QLineEdit* m_txtTelefax;
    QLineEdit* m_txtEmail;
    QLineEdit* m_txtInternet;
    Auswahlliste* m_cmbBranche;
    QLineEdit* m_txtSteuerNr;
    QLineEdit* m_txtUStNr;
    QCheckBox* m_chkSperre;
    QLineEdit* m_txtDatumSperre;
    QPushButton* m_cmdKarte;
    QLineEdit* m_txtProvJahr;
    QLineEdit* m_txtProvVorjahr;
    QLineEdit* m_txtSEPAID;
    Listenmodell* m_konten;
    QTreeView* m_lvKonten;
    QPushButton* m_cmdKonten;
    QLabel* m_lblLogo;
    QLineEdit* m_txtLogo;
    Listenmodell* m_zuordnungen;
    QTreeView* m_lvZuordnung;
    Auswahlliste* m_cmbFirmen;
    QPushButton* m_cmdZuordnen;
    QPushButton* m_cmdZuordnungLoeschen;
    QPlainTextEdit* m_txtBemerkungen;
    Stempelrahmen* m_stempel;
};
