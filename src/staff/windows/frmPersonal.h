#pragma once

#include "Datensatzfenster.h"
#include "Personalstamm.h"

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
 * Der Personalstamm ("Personalstamm"): die Personen eines Mandanten, eine nach der anderen,
 * mit Adresse, Bankverbindung, Provision, Sperre und ihren Notizen.
 */
class frmPersonal : public Datensatzfenster {
    Q_OBJECT

public:
    explicit frmPersonal(QWidget* eltern = nullptr);
    static frmPersonal* Aufruf();

    int anzahl() const override { return int(m_personal.size()); }

    /// "Bitte wählen ...", "Hinzufügen", "Bearbeiten", "Zeige Pflichtfelder", "Löschen".
    QComboBox* funktionsliste() const { return m_cmbFunktion; }
    void ausfuehren();
    /// "Erzeugen": die IBAN aus Land, Bankleitzahl und Konto.
    void ibanErzeugen();
    /// Übernimmt Ort und Region zur Postleitzahl, wie beim Verlassen des Feldes.
    void plzVerlassen();
    void ortVerlassen();
    /// Die gezeigte, gespeicherte Person; 0 ohne, auch solange eine neue erfasst wird.
    qint64 personalId() const;

    /// Notizen: anlegen mit dem Text im Notizfeld, erledigen und löschen die gewählte.
    void notizHinzufuegen();
    void notizErledigen();
    void notizLoeschen();

    /// Provisionsliste des gezeigten Teamleiters: die gewählte Person mit den Sätzen der Felder zuordnen, die gewählte Zeile löschen.
    void provisionHinzufuegen();
    void provisionLoeschen();

protected:
    void datensatzZeigen() override;
    /// Anreden, Personaltypen und die Personallisten können andere Fenster inzwischen geändert haben.
    void auswahllistenAuffrischen() override;
    void felderLeeren() override;
    QVariantList weitereEingaben() const override { return { m_bild }; }
    bool eingabenSpeichern() override;

private:
    QWidget* stammdatenSeite();
    QWidget* bankSeite();
    QWidget* zusatzSeite();
    QWidget* provisionSeite();
    QWidget* korrespondenzSeite();
    qint64 firmenId() const;
    /// Die gewählte Notiz als Zeile des Modells, -1 ohne Wahl.
    int gewaehlteNotiz() const;
    void mandantGewaehlt();
    void personalLesen(qint64 zeigen);
    void funktionGewaehlt();
    bool speichern(bool neu);
    void loeschen();
    void bildSetzen(const QString& pfad);
    void teamleiterGeschaltet(bool an);
    void notizenZeigen();
    void provisionenZeigen();
    void notiztextGeaendert();
    QList<QWidget*> pflichtfelder() const;

    QList<Person> m_personal;
    QString m_bild;
    /// Das Sperrdatum wie gespeichert oder beim Anhaken gesetzt; das Feld zeigt es nur.
    QDate m_datumSperre;

    QComboBox* m_cmbFunktion;
    QPushButton* m_cmdAusfuehren;
    Auswahlliste* m_cmbFirma;
    QTabWidget* m_register;
    QLineEdit* m_txtPersonalID;
    Auswahlliste* m_cmbPersonaltyp;
    Auswahlliste* m_cmbAnrede;
    QLineEdit* m_txtName;
    QLineEdit* m_txtVorname;
    QLineEdit* m_txtStrasse;
    QLineEdit* m_txtLand;
    Auswahlliste* m_cmbPLZ;
    Auswahlliste* m_cmbOrt;
    QLineEdit* m_txtRegion;
    QLineEdit* m_txtTelefon;
    QLineEdit* m_txtTelefax;
    QLineEdit* m_txtMobil;
    QLineEdit* m_txtEmail;
    QLineEdit* m_txtInternet;
    QPushButton* m_cmdKarte;
    QPushButton* m_cmdListensuche;
    Auswahlliste* m_cmbBLZ;
    QLineEdit* m_txtKonto;
    QLineEdit* m_txtIBAN;
    QLineEdit* m_txtBIC;
    QLineEdit* m_txtBankname;
    QCheckBox* m_chkSperre;
    QLineEdit* m_txtDatumSperre;
    QCheckBox* m_chkProvision;
    QLineEdit* m_txtProvSatz;
    QLineEdit* m_txtProvSatzVorjahr;
    QCheckBox* m_chkVorgesetzter;
    QLabel* m_lblBild;
    QPlainTextEdit* m_txtBemerkungen;
    Auswahlliste* m_cmbVorgesetzter;
    QPlainTextEdit* m_txtNotiz;
    Auswahlliste* m_cmbWichtigkeit;
    QCheckBox* m_chkErledigt;
    Listenmodell* m_notizen;
    QTreeView* m_lvNotizen;
    QPushButton* m_cmdNotizHinzufuegen;
    QPushButton* m_cmdNotizLoeschen;
    QPushButton* m_cmdErledigen;
    Stempelrahmen* m_stempel;
    Listenmodell* m_provisionen;
    QTreeView* m_lvProvisionen;
    Auswahlliste* m_cmbProvisionPersonal;
    QLineEdit* m_txtProvisionAktuell;
    QLineEdit* m_txtProvisionVorjahr;
    QPushButton* m_cmdProvisionHinzufuegen;
    QPushButton* m_cmdProvisionLoeschen;
};
