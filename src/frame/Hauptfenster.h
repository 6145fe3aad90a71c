#pragma once

#include <QHash>
#include <QMainWindow>

#include <functional>

class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class Ribbon;
class frmBackground;

/**
 * Das Hauptfenster: oben das Menüband, darunter die Fläche der Kindfenster, unten die
 * Statusleiste. Jeder Befehl des Menübands wird über seine Kennung verteilt.
 *
 * Was ein Befehl tut, steht in einer Liste von Aktionen: die Befehle des Rahmens richtet das
 * Fenster selbst ein, die Fenster der übrigen Teile trägt das Programm mit setAktion ein.
 * Ein Befehl ohne Aktion (sein Fenster gibt es noch nicht) ist gesperrt. Befehle für
 * Administratoren prüft das Fenster vor jeder Aktion.
 *
 * Das Erzeugen ist das Laden: Startbild, Lage aus den Einstellungen, Statusleiste,
 * LastBLZUpdate, Menüband und Thema.
 */
class Hauptfenster : public QMainWindow {
    Q_OBJECT

public:
    explicit Hauptfenster(QWidget* parent = nullptr);
    ~Hauptfenster() override;

    /// Baut das Menüband aus der Befehlstabelle auf.
    void MenueNeuAufbauen();
    /// "Schwarz"/"0", "Blau"/"1", "Silber"/"2", "Grün"/"3"; anderes lässt das Thema stehen.
    void ThemaSetzen(const QString& thema);

    /**
     * Trägt ein, was ein Befehl tut, und gibt seine Schaltfläche bzw. seinen Menüeintrag frei;
     * eine schon eingetragene Aktion wird ersetzt, eine leere sperrt den Befehl wieder.
     */
    void setAktion(const QString& id, std::function<void()> aktion);
    /**
     * Führt einen Befehl aus (Schaltfläche oder Eintrag eines Aufklappmenüs): die Kennung
     * muss genau passen, sonst geschieht nichts. Befehle für Administratoren zeigen einem
     * angemeldeten Anwender ohne diese Rechte Meldung 116 und tun nichts. Solange niemand
     * angemeldet ist (der Start blieb beim Datenverbindungs-Manager stehen), bleibt der
     * Manager erreichbar: er ist dann der einzige Weg zu einer Datenbank.
     */
    void befehlAusfuehren(const QString& id);

    /**
     * Nach dem Wechsel auf eine andere Datenbankdatei: die Beschriftung nennt "SQL" im
     * Serverbetrieb, sonst "lokal"; danach wird datenbankGewechselt gesendet.
     */
    void datenbankWechselUebernehmen();

    void statustextSetzen(const QString& text);
    QString statustext() const;

    QMdiArea* arbeitsflaeche() const { return m_flaeche; }
    Ribbon* menueband() const { return m_menueband; }
    frmBackground* hintergrund() const { return m_hintergrund; }
    /// Das Aufklappmenü eines Namens ("Report", "DB", "Ansicht"), nullptr wenn unbekannt.
    QMenu* aufklappmenue(const QString& name) const { return m_menues.value(name); }

signals:
    /// Das Programm arbeitet jetzt mit einer anderen Datenbankdatei (DatenbankPfad der Sitzung).
    void datenbankGewechselt();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* objekt, QEvent* event) override;

private:
    void laden();
    void rahmenbefehleEinrichten();
    void aufklappmenuesAnlegen();
    void aufklappmenueZeigen(const QString& name);
    void befehlFreigeben(const QString& id);
    void hintergrundAnpassen();
    void einstellungenSpeichern() const;
    /// Schiebt und verkleinert das Fenster samt Rahmen auf die verfügbare Fläche seines Bildschirms.
    void ganzSichtbarMachen();

    Ribbon* m_menueband;
    QMdiArea* m_flaeche;
    frmBackground* m_hintergrund;
    QLabel* m_statustext;
    QHash<QString, std::function<void()>> m_aktionen;
    QHash<QString, QMenu*> m_menues;
    QHash<QString, QAction*> m_menueeintraege;
    bool m_gezeigt = false;
};

/// Das Hauptfenster des Programms, nullptr, solange keines besteht.
Hauptfenster* hauptfenster();
