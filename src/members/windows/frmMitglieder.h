#pragma once

#include "Datensatzfenster.h"
#include "Feldableitung.h"
#include "Mitglied.h"
#include "MitgliedPflichtfelder.h"
#include "Mitgliederliste.h"

#include <array>
#include <optional>

class Auswahlliste;
class Datumsfeld;
class KorrespondenzRahmen;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class Listenmodell;
class QTreeView;
struct DbFehler;

/**
 * Das Mitgliederfenster "Mitgliederstamm": blättert durch die Mitglieder eines Mandanten,
 * legt an, ändert und wechselt den Status. Die Regeln stehen in der Mitgliederlogik
 * (Mitgliedregeln, Feldableitung, Mitgliederstamm); das Fenster liest seine Felder, ruft sie
 * auf und zeigt das Ergebnis.
 *
 * Geblättert wird über eine leichte Liste der Schlüssel; der volle Satz wird je Schritt
 * gelesen. Das gezeigte Mitglied ist das geladene: Befehle wirken auf seinen Schlüssel, und
 * was der Anwender nicht verändert hat, wird genau so zurückgeschrieben, wie es gelesen wurde.
 * Blättern, ein anderer Filter, die Schnellsuche, "Hinzufügen" und Schließen fragen nach
 * ungespeicherten Eingaben (Datensatzfenster); Mandant, Teamleiter, Personal und Status sind
 * Filter, keine Eingaben.
 *
 * Die Seiten bauen eigene Dateien: frmMitgliederStammdatenSeite, frmMitgliederBankSeite,
 * frmMitgliederKorrespondenzSeite; Felder lesen und schreiben frmMitgliederFelder, die Befehle
 * frmMitgliederBefehle, Zahlungszeilen und Lastschriften frmMitgliederZahlungen.
 */
class frmMitglieder : public Datensatzfenster {
    Q_OBJECT

public:
    /// Die Befehle der Funktionsliste.
    enum class Befehl {
        Keiner,
        Hinzufuegen,
        Bearbeiten,
        Berichtsauswahl,
        Dokumentenmanagement,
        Aktive,
        Kuendigung,
        Stornieren,
        AusweisDrucken,
        PflichtfelderZeigen,
    };

    explicit frmMitglieder(QWidget* eltern = nullptr);

    /// Öffnet das Fenster: Modus "Erstellen", "Bearbeiten" oder "Anzeigen" (nur lesend).
    void Aufruf(
        const QString& modus, qint64 MitgliederID, qint64 FirmenID, const QString& teamleiter, const QString& personal);

    int anzahl() const override { return static_cast<int>(m_liste.size()); }
    /// Die Nummer des geladenen Mitglieds; 0, wenn keines geladen ist (auch beim Erfassen eines neuen).
    qint64 gezeigtesMitglied() const;

protected:
    void datensatzZeigen() override;
    void felderLeeren() override;
    QVariantList weitereEingaben() const override;
    /// Legt das neue Mitglied an oder ändert das geladene ("Hinzufügen", "Bearbeiten").
    bool eingabenSpeichern() override;
    /// Stammdaten, Erlöskonten, Beitragsstufen und Personal können andere Fenster geändert haben.
    void auswahllistenAuffrischen() override;

private:
    // Aufbau (frmMitglieder.cpp und die Seitendateien)
    void aufbauen();
    QWidget* stammdatenSeite();
    QWidget* bankSeite();
    QWidget* korrespondenzSeite();
    void stammdatenVerbinden();
    void bankVerbinden();

    // Auswahl, Liste und Blättern (frmMitglieder.cpp)
    void initialisieren();
    void listenFuellen();
    void mandantGewaehlt();
    void teamleiterGewaehlt();
    void personalGewaehlt();
    void statusGewaehlt();
    /**
     * Vor einem Filterwechsel: fragt nach ungespeicherten Eingaben. Bleibt der Anwender, kehren
     * die Filter zu ihrem Stand zurück; verwirft er sie, zeigt das Fenster wieder das Gespeicherte.
     * @return false, wenn der Anwender auf dem Mitglied bleibt
     */
    bool filterWechselKlaeren();
    /// Der jetzige Stand der Filter gilt als gewählt; filterWechselKlaeren() kehrt zu ihm zurück.
    void filterFesthalten();
    Statusfilter statusfilter() const;
    void kommandosSperren(bool gesperrt);
    void schnellsuche(QLineEdit* feld);
    /// Liest die Blätterliste neu und zeigt das Mitglied (FirmenID, MitgliederID), ohne es das erste.
    void mitgliederLaden(qint64 FirmenID = 0, qint64 MitgliederID = 0);
    /**
     * Die Auswahl, mit der das Büro beginnt: Teamleiter und Personal "(alle)", Filter "Aktive";
     * das Fenster zeigt das erste Mitglied. Ohne Mitglieder beginnt es mit einem neuen.
     */
    void vorauswahlTreffen();
    /// Ein neues Mitglied ohne gewähltes Personal gehört zunächst der Geschäftsstelle, wenn es eine gibt.
    void geschaeftsstelleVorwaehlen();
    /// "Datensatz 3 von 500" neben den Navigationsknöpfen.
    void positionAnzeigen();

    // Felder (frmMitgliederFelder.cpp)
    /// Der Schlüssel der gewählten Zeile als Zahl; nichts ohne Wahl oder bei "(alle)".
    static std::optional<qint64> schluessel(const Auswahlliste* liste);
    void felderSchreiben(const Mitglied& m);
    std::optional<Mitglied> felderLesen() const;
    std::optional<Mitglied> eingabe() const;
    void felderLoeschen();
    void vorbelegen();
    QList<QWidget*> felder(const QList<MitgliedFeld>& liste) const;
    Feldableitung::Quellen ableitungsquellen() const;
    Feldableitung::Ziele ableitungsziele() const;
    void ableitungenNachfuehren();
    bool betraegePruefen();

    // Befehle (frmMitgliederBefehle.cpp)
    void befehlslisteFuellen();
    Befehl gewaehlterBefehl() const;
    void funktionGewaehlt();
    void befehleAktualisieren();
    void ausfuehren();
    bool anlegen();
    bool aendern();
    void statusAendern(Befehl befehl);
    bool nachSpeichern(const DbFehler& fehler, qint64 meldung, qint64 FirmenID, qint64 MitgliederID);
    void mitgliedSpeicherfehlerZeigen(const DbFehler& fehler);
    void ibanNachtragen();

    // Stammdaten und Bank (Seitendateien)
    void ibanBerechnen();
    void ibanZerlegen();
    void ibanVerlassen();
    void bankfelderSperren();
    void betragVerlassen(QLineEdit* feld);
    void bildSetzen(const QString& pfad);

    // Zahlungszeilen und Lastschriften (frmMitgliederZahlungen.cpp)
    void zahlungenAnzeigen();
    void buchungenAnzeigen();
    /// Der Lauf der gewählten Lastschrift; 0 ohne Wahl.
    qint64 gewaehlteBuchung() const;
    void buchungBearbeiten();
    void provisionsabrechnungZeigen();
    void zahlungHinzufuegen();
    void zahlungLoeschen();
    void zahlungsknoepfeSchalten();

    QList<Mitgliederzeile> m_liste;
    bool m_nurLesen = false;
    qint64 m_angefordert = 0;
    qint64 m_firmaAufruf = 0;
    QString m_personalAufruf;

    /// Das Mitglied, wie es gelesen wurde, und wie das Fenster es danach zeigt; leer ohne geladenes Mitglied.
    std::optional<Mitglied> m_geladen;
    std::optional<Mitglied> m_gezeigt;
    Feldableitung m_ableitung;

    // Auswahl und Funktion
    Auswahlliste* m_cmbFirma = nullptr;
    Auswahlliste* m_cmbTeamleiter = nullptr;
    Auswahlliste* m_cmbPersonal = nullptr;
    QList<QRadioButton*> m_filter;
    QComboBox* m_cmbFunktion = nullptr;
    QPushButton* m_cmdAusfuehren = nullptr;
    /**
     * Das Personal, nach dem der Anwender die Blätterliste gewählt hat ("*" für alle). Die Liste
     * "Personal" zeigt daneben das Personal des gezeigten Mitglieds; läse die Liste danach neu,
     * schrumpfte sie nach dem Speichern oder einem anderen Statusfilter auf dessen Mitglieder.
     */
    QString m_personalfilter;
    void personalfilterUebernehmen();
    /// Die gewählten Zeilen von Mandant, Teamleiter und Personal und der Statusfilter (filterFesthalten()).
    std::array<int, 4> m_filterstand { -1, -1, -1, 0 };
    QTabWidget* m_reiter = nullptr;

    // Stammdaten: Person
    QLineEdit* m_txtMitgliederID = nullptr;
    Auswahlliste* m_cmbAnrede = nullptr;
    Auswahlliste* m_cmbTitel = nullptr;
    QLineEdit* m_txtName = nullptr;
    QLineEdit* m_txtVorname = nullptr;
    QLineEdit* m_txtStrasse = nullptr;
    QLineEdit* m_txtLand = nullptr;
    Auswahlliste* m_cmbPLZ = nullptr;
    QLineEdit* m_txtOrt = nullptr;
    QLineEdit* m_txtRegion = nullptr;
    QLineEdit* m_txtTelefon = nullptr;
    QLineEdit* m_txtTelefax = nullptr;
    QLineEdit* m_txtMobil = nullptr;
    QLineEdit* m_txtEmail = nullptr;
    QLineEdit* m_txtInternet = nullptr;
    Datumsfeld* m_txtGeburtsdatum = nullptr;
    Datumsfeld* m_txtMitgliedSeit = nullptr;
    Datumsfeld* m_txtAustrittsdatum = nullptr;
    Auswahlliste* m_cmbBeruf = nullptr;
    QLineEdit* m_txtDienststelle = nullptr;
    QPushButton* m_cmdKarte = nullptr;
    QPushButton* m_cmdEmail = nullptr;
    QPushButton* m_cmdWeb = nullptr;
    QPushButton* m_cmdListensuche = nullptr;

    // Stammdaten: Persönliches, Zusatz, Kennzeichen
    QLabel* m_bild = nullptr;
    QPushButton* m_cmdBildLaden = nullptr;
    QPushButton* m_cmdBildLoeschen = nullptr;
    QLineEdit* m_txtPAnrede = nullptr;
    QComboBox* m_cmbGueltigBis = nullptr;
    QPushButton* m_cmdVerlaengern = nullptr;
    Datumsfeld* m_txtAusweisErstelltAm = nullptr;
    Auswahlliste* m_cmbKategorie = nullptr;
    Auswahlliste* m_cmbAbteilung = nullptr;
    Auswahlliste* m_cmbGeschlecht = nullptr;
    Auswahlliste* m_cmbFamilienstand = nullptr;
    QLineEdit* m_txtAnzahlKinder = nullptr;
    QCheckBox* m_chkDatenschutz = nullptr;
    QCheckBox* m_chkSperre = nullptr;
    QLineEdit* m_txtDatumSperre = nullptr;
    QCheckBox* m_chkInformation = nullptr;
    QLineEdit* m_txtInfoDatei = nullptr;
    QLineEdit* m_txtStatus = nullptr;
    QCheckBox* m_chkMitglied = nullptr;
    QCheckBox* m_chkEhrenamtlich = nullptr;
    QCheckBox* m_chkAuMitglieder = nullptr;
    QCheckBox* m_chkOMitglieder = nullptr;
    QCheckBox* m_chkBesitzer = nullptr;
    QCheckBox* m_chkVermittler = nullptr;
    QCheckBox* m_chkPflegestelle = nullptr;

    // Bank,- und Zahlungsinformationen
    QGroupBox* m_fraBank = nullptr;
    QLineEdit* m_txtKonto = nullptr;
    QLineEdit* m_txtKontoinhaber = nullptr;
    Auswahlliste* m_cmbBLZ = nullptr;
    QLineEdit* m_txtIBAN = nullptr;
    QPushButton* m_cmdIBAN = nullptr;
    QPushButton* m_cmdIBANZerlegen = nullptr;
    QLineEdit* m_txtMandatsID = nullptr;
    QLineEdit* m_txtBIC = nullptr;
    Datumsfeld* m_txtAusgestelltAm = nullptr;
    QLineEdit* m_txtBankname = nullptr;
    QCheckBox* m_chkAbbuchung = nullptr;
    QCheckBox* m_chkGebuehr = nullptr;
    QLineEdit* m_txtGebuehr = nullptr;
    QCheckBox* m_chkBankeinzug = nullptr;
    QCheckBox* m_chkErstbuchung = nullptr;
    Datumsfeld* m_txtErstzahlung = nullptr;
    QGroupBox* m_fraSepa = nullptr;
    QLineEdit* m_txtSepaZweck = nullptr;
    Auswahlliste* m_cmbSepaType = nullptr;
    QLineEdit* m_txtLetzteZahlung = nullptr;
    QLineEdit* m_txtBetrag = nullptr;
    Datumsfeld* m_txtNaechsteFaelligkeit = nullptr;
    Auswahlliste* m_cmbBeitrag = nullptr;
    Auswahlliste* m_cmbEinzug = nullptr;
    Auswahlliste* m_cmbErloeskonto = nullptr;
    Listenmodell* m_zahlungen = nullptr;
    QTreeView* m_lvZahlungen = nullptr;
    QPushButton* m_cmdZahlungHinzufuegen = nullptr;
    QPushButton* m_cmdZahlungLoeschen = nullptr;

    // Korrespondenz und Bemerkungen, Übersicht, Stempel
    KorrespondenzRahmen* m_korrespondenz = nullptr;
    QPlainTextEdit* m_txtBemerkungen = nullptr;
    Listenmodell* m_buchungen = nullptr;
    QTreeView* m_lvBuchungen = nullptr;
    QLabel* m_lblPosition = nullptr;
    QLabel* m_lblAnlage = nullptr;
    QLabel* m_lblAenderung = nullptr;
    QPushButton* m_cmdCommand1 = nullptr;
};
