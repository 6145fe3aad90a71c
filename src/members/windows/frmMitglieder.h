#pragma once

#include "Fensterhilfen.h"
#include "MitgliedPflichtfelder.h"
#include "Mitglied.h"
#include "Mitgliederliste.h"

#include <QHash>
#include <QWidget>

#include <optional>

class Auswahlliste;
class Datumsfeld;
class KorrespondenzRahmen;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTreeWidget;

/**
 * Das Mitgliederfenster "Mitgliederstamm": blättert durch die Mitglieder eines Mandanten,
 * legt an, ändert und wechselt den Status. Die Regeln stehen in Mitgliederstamm; das Fenster
 * liest seine Felder, ruft sie auf und zeigt das Ergebnis.
 *
 * Geblättert wird über eine leichte Liste der Schlüssel; der volle Satz wird je Schritt
 * gelesen, damit auch sehr viele Mitglieder ohne Warten durchlaufen werden.
 */
class frmMitglieder : public QWidget
{
    Q_OBJECT

public:
    explicit frmMitglieder(QWidget *eltern = nullptr);
    ~frmMitglieder() override;

    /// Öffnet das Fenster: Modus "Erstellen", "Bearbeiten" oder "Anzeigen" (nur lesend).
    void Aufruf(const QString &modus, qint64 MitgliederID, qint64 FirmenID, const QString &teamleiter,
                const QString &personal);

    void MitgliederLaden();
    void MitgliedAnzeigen();
    /// Schritt 0 erster, 1 vorheriger, 2 nächster, 3 letzter Satz.
    void navigieren(int schritt);

    int anzahl() const { return static_cast<int>(m_liste.size()); }
    int position() const { return m_position; }
    qint64 gezeigtesMitglied() const;

private:
    void aufbauen();
    QWidget *personSeite();
    QWidget *bankSeite();
    QWidget *korrespondenzSeite();
    void initialisieren();
    void mandantGewaehlt();
    void teamleiterGewaehlt();
    void personalGewaehlt();
    Statusfilter statusfilter() const;
    void funktionGewaehlt();
    void ausfuehren();
    void hinzufuegenLeeren();
    void vorbelegen();
    std::optional<Mitglied> felderLesen(bool neu);
    void mitgliedSpeichern(const QString &befehl);
    QList<QWidget *> felder(const QList<MitgliedFeld> &liste) const;
    void felderSchreiben(const Mitglied &m);
    void zahlungenAnzeigen();
    void buchungenAnzeigen();
    void zahlungHinzufuegen();
    void zahlungLoeschen();
    void schnellsuche(QLineEdit *feld);
    void ibanBerechnen();
    void ibanZerlegen();
    void bankfelderSperren();
    void erstzahlungVerlassen();
    void nameVerlassen();
    void bildSetzen(const QString &pfad);
    void kommandosSperren(bool gesperrt);

    QLineEdit *text(const char *name);
    Datumsfeld *datum(const char *name, bool geburtsdatum = false);
    Auswahlliste *liste(const char *name);
    QCheckBox *haken(const char *name, const QString &titel);

    QList<Mitgliederzeile> m_liste;
    int m_position = -1;
    bool m_listeOffen = false;
    bool m_nurLesen = false;
    qint64 m_angefordert = 0;
    qint64 m_firmaAufruf = 0;
    QString m_personalAufruf;

    QHash<QString, QWidget *> m_felder;
    QTabWidget *m_reiter = nullptr;
    QComboBox *m_funktion = nullptr;
    QPushButton *m_ausfuehren = nullptr;
    Navigationsknoepfe m_nav {};
    QList<QRadioButton *> m_filter;
    QLabel *m_bild = nullptr;
    QPlainTextEdit *m_bemerkungen = nullptr;
    QTreeWidget *m_zahlungen = nullptr;
    QTreeWidget *m_buchungen = nullptr;
    QPushButton *m_zahlungHinzufuegen = nullptr;
    QPushButton *m_zahlungLoeschen = nullptr;
    QPushButton *m_listensuche = nullptr;
    QPushButton *m_verlaengern = nullptr;
    QComboBox *m_gueltigBis = nullptr;
    KorrespondenzRahmen *m_korrespondenz = nullptr;
    QLabel *m_anlage = nullptr;
    QLabel *m_aenderung = nullptr;
};
