#pragma once

#include "Kontoauszuege.h"

#include <QWidget>

#include <functional>

class Auswahlliste;
class Listenmodell;
class Listensortierung;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTreeView;

/**
 * "Kontoauszüge (Abgleich)": die eingelesenen Auszugszeilen eines Mandanten mit dem Mitglied,
 * dessen Einzugsposition oder IBAN passt; Rücklastschriften mit ihrem Rückgabegrund. Von hier
 * aus werden Auszüge eingelesen, Mitglieder geöffnet oder wegen einer Rücklastschrift gekündigt
 * und Zeilen gelöscht.
 */
class frmKontoauszuege : public QWidget {
    Q_OBJECT

public:
    enum class Funktion { Keine, Einlesen, Bearbeiten, Kuendigen, Loeschen };
    Q_ENUM(Funktion)

    explicit frmKontoauszuege(QWidget* eltern = nullptr);
    ~frmKontoauszuege() override;

    /// Öffnet das Fenster als Kindfenster des Hauptfensters (oder holt es nach vorn).
    static frmKontoauszuege* Aufruf();

    /// Ersetzt den Öffnen-Dialog von "Kontoauszug einlesen" (leer = abgebrochen), für Tests.
    static void dateiauswahlAbfangen(std::function<QString()> abfang);

    /// "&Aktualisieren": liest die Zeilen des Zeitraums neu.
    void KontoauszuegeAnzeigen();

private:
    void mandantGewaehlt();
    void kontoGewaehlt();
    void ausfuehren();
    void KontoDatenEinlesen();
    void bearbeiten();
    void kuendigen();
    void loeschen();
    /// Die gewählte Zeile; ohne Wahl nichts, und der Anwender erfährt, dass er eine wählen muss.
    const Kontoauszugseintrag* gewaehlteZeile();

    Listenmodell* m_modell;
    Listensortierung* m_sortierung;
    QList<Kontoauszugseintrag> m_zeilen;
    qint64 m_zeilenFirmenID = 0; ///< der Mandant, dessen Zeilen die Liste zeigt

    Auswahlliste* m_cmbMandant;
    QLineEdit* m_txtDatumVon;
    QLineEdit* m_txtDatumBis;
    Auswahlliste* m_cmbKonto;
    QLineEdit* m_txtKonto;
    QLineEdit* m_txtBLZ;
    QLineEdit* m_txtBIC;
    QLineEdit* m_txtInhaber;
    QLineEdit* m_txtIBAN;
    QLineEdit* m_txtSepaID;
    QTreeView* m_lvKontodaten;
    QComboBox* m_cmbFunktion;
    QPushButton* m_cmdAusfuehren;
    QPushButton* m_cmdAktualisieren;
};
