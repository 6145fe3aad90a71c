#pragma once

#include "Fensterhilfen.h"

#include <QHash>
#include <QList>
#include <QVariant>
#include <QWidget>

#include <functional>

class QBoxLayout;
class QComboBox;

/**
 * Grundlage der Fenster, die Datensätze einzeln zeigen, anlegen und ändern (Personal,
 * Mandanten, Mitglieder).
 *
 * Blättern: die Unterklasse hält ihre Schlüsselliste (volle Sätze oder nur Schlüssel) und nennt
 * ihre Länge in anzahl(); das Fenster führt die Position und die vier Navigationsknöpfe und ruft
 * datensatzZeigen(), um den Satz an position() anzuzeigen (-1: keiner, die Felder sind leer).
 *
 * Ungespeicherte Eingaben: die Unterklasse nennt die Felder, die den Satz ausmachen
 * (eingabenBeobachten()). Nach jedem Zeigen und Speichern gilt ihr Inhalt als gespeichert. Weicht
 * er davon ab, fragt jeder Wechsel (Blättern, ein anderer Satz, "Hinzufügen", Schließen), ob die
 * Eingaben gespeichert werden sollen: "Ja" speichert über eingabenSpeichern() und wechselt nur,
 * wenn das gelang; "Nein" verwirft sie; "Abbrechen" bleibt auf dem Satz. Ein Feld, das auf
 * seinen gezeigten Inhalt zurückgesetzt wurde, zählt nicht als Änderung.
 *
 * Was der Anwender nicht angefasst hat, bleibt beim Speichern wie gespeichert (feldGeaendert());
 * abgeleitete Felder folgen nur neuen Eingaben (feldNeuEingegeben()).
 *
 * Ein neuer Satz beginnt mit neuenDatensatzBeginnen(): ab dann gibt es keinen geladenen Satz,
 * bis die Unterklasse nach dem Speichern oder Blättern wieder einen zeigt. Seine Nummer zieht die
 * Logik beim Einfügen in dessen Transaktion (mitNeuerNummerAnlegen), nie das Fenster vorher.
 *
 * Der Destruktor trennt die Kindelemente vom Fenster: das Schließen nimmt einem bearbeiteten Feld
 * den Fokus, und sein Verlassen-Signal darf dann kein halb abgebautes Fenster mehr erreichen.
 */
class Datensatzfenster : public QWidget {
    Q_OBJECT

public:
    explicit Datensatzfenster(QWidget* eltern = nullptr);
    ~Datensatzfenster() override;

    /// Position des gezeigten Satzes in der Schlüsselliste (0-basiert), -1 ohne.
    int position() const { return m_position; }
    /// Zahl der Sätze der Schlüsselliste.
    virtual int anzahl() const = 0;
    /// Wird gerade ein neuer, noch nicht gespeicherter Satz erfasst?
    bool neuerDatensatz() const { return m_neu; }
    /// Weicht eine beobachtete Eingabe von dem ab, was zuletzt gezeigt oder gespeichert wurde?
    bool ungespeichert() const;

    /// 0 erster, 1 vorheriger, 2 nächster, 3 letzter Satz (wie DatensatzNavigieren); fragt vorher.
    void navigieren(int schritt);

protected:
    /// Legt die Navigationsknöpfe (cmdNav0 … cmdNav3) in @p zeile an.
    void navigationsleisteAnlegen(QBoxLayout* zeile);
    const Navigationsknoepfe& navigation() const { return m_nav; }

    /**
     * Zeigt den Satz an @p position ohne Frage, etwa nachdem die Liste neu gelesen oder ein Satz
     * gespeichert wurde; -1 (oder eine Position außerhalb der Liste) zeigt keinen. Schaltet die
     * Navigationsknöpfe nach der Position.
     */
    void positionSetzen(int position);
    /// Wie positionSetzen(), fragt aber vorher nach ungespeicherten Eingaben; false, wenn der Anwender bleibt.
    bool zuPositionWechseln(int position);
    /// Zeigt den Satz an position(); bei -1 leere Felder.
    virtual void datensatzZeigen() = 0;
    /// Leert die Felder für einen neuen Satz (und belegt vor, was ein neuer Satz vorbelegt hat).
    virtual void felderLeeren() = 0;

    /**
     * Beginnt einen neuen Satz: fragt nach ungespeicherten Eingaben, leert dann die Felder
     * (felderLeeren()); der geleerte Stand gilt als unverändert.
     * @return false, wenn der Anwender auf dem bisherigen Satz bleibt
     */
    bool neuenDatensatzBeginnen();

    /**
     * Verbindet eine Funktionsliste: wählt der Anwender den Eintrag @p hinzufuegen, beginnt ein
     * neuer Satz; bleibt er auf dem bisherigen, kehrt die Liste zur vorigen Wahl zurück. Jede Wahl,
     * die gilt, erhält danach @p gewaehlt.
     */
    void funktionslisteVerbinden(QComboBox* liste, const QString& hinzufuegen, const std::function<void()>& gewaehlt);

    /// Die Felder, deren Inhalt den Satz ausmacht; ihr jetziger Inhalt gilt als gespeichert.
    void eingabenBeobachten(const QList<QWidget*>& felder);
    /// Eingaben, die in keinem beobachteten Feld stehen (etwa ein gewähltes Bild).
    virtual QVariantList weitereEingaben() const { return {}; }
    /// Der jetzige Inhalt der Felder gilt als gespeichert.
    void eingabenFesthalten();
    /// Hat der Anwender den Inhalt des Felds seit dem Zeigen oder Speichern geändert? Ein nicht beobachtetes Feld gilt
    /// als geändert.
    bool feldGeaendert(const QWidget* feld) const;
    /**
     * Für abgeleitete Felder: hat sich der Inhalt des beobachteten Felds seit dem Zeigen oder seit
     * der letzten Frage geändert? Merkt sich den jetzigen Inhalt. So füllt etwa das Verlassen der
     * Postleitzahl den Ort nur, wenn eine andere Postleitzahl eingegeben wurde.
     */
    bool feldNeuEingegeben(const QWidget* feld);

    /**
     * Fragt bei ungespeicherten Eingaben "speichern?" (Ja, Nein, Abbrechen).
     * @return true, wenn das Fenster den Satz wechseln darf: nichts ungespeichert, gespeichert oder verworfen
     */
    bool aenderungenKlaeren();
    /**
     * Speichert die Eingaben: einen neuen Satz, wenn neuerDatensatz() oder kein Satz gezeigt ist,
     * sonst den gezeigten. Fehler zeigt die Unterklasse selbst (speicherfehlerZeigen()).
     * @return true, wenn gespeichert wurde
     */
    virtual bool eingabenSpeichern() = 0;

    /**
     * Füllt die Auswahllisten neu, deren Daten andere Fenster inzwischen geändert haben können;
     * Wahl und Eingaben bleiben (auswahllisteAuffrischen). Das Fenster ruft es, wenn der Anwender
     * es wieder aktiviert.
     */
    virtual void auswahllistenAuffrischen() { }

    /// Fragt nach ungespeicherten Eingaben; bleibt der Anwender, bleibt das Fenster offen.
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void anzeigen();
    void knoepfeSchalten();
    QVariantList stand() const;

    Navigationsknoepfe m_nav {};
    int m_position = -1;
    bool m_neu = false;
    QList<QWidget*> m_beobachtet;
    QVariantList m_gespeichert;
    QHash<const QWidget*, QVariant> m_zuletzt;
    int m_funktionVorher = 0;
};
