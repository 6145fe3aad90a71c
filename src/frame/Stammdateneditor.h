#pragma once

#include "Fensterhilfen.h"
#include "KindfensterOeffnen.h"
#include "Stammdatenbeschreibung.h"

#include <QHash>
#include <QVariant>
#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;
class QSqlRecord;
struct DbFehler;

/**
 * Das Muster aller Stammdateneditoren: ein Fenster, das eine Tabelle Zeile für Zeile zeigt.
 *
 * Oben die Funktionsliste ("Bitte wählen ...", "Hinzufügen", "Bearbeiten", "Löschen",
 * "Zeige Pflichtfelder" in der Reihenfolge der Beschreibung) mit "Ausführen", darunter das
 * Schlüsselfeld (nur lesbar) und die Felder, die Navigationsknöpfe "<<", "<", ">", ">>" und
 * die Rahmen "Stammdatenanlage" und "Stammdatenänderung".
 *
 * Ein neuer Editor liefert nur seine Stammdatenbeschreibung:
 * @code
 * class frmBeispiele : public Stammdateneditor
 * {
 *     Q_OBJECT
 * public:
 *     explicit frmBeispiele(QWidget *eltern = nullptr) : Stammdateneditor(beispielBeschreibung(), eltern) { }
 *     static frmBeispiele *Aufruf() { return kindfensterOeffnen<frmBeispiele>(); }
 * };
 * @endcode
 * Die Beschreibung nennt Tabelle, Schlüssel und seine Vergabe, die Felder mit Beschriftung,
 * Tooltip, Art und Pflichtfällen, die Funktionsliste, die Duplikatprüfung, die Frage vor dem
 * Löschen und die Rückmeldungen nach jeder Aktion und bei 3200/3021. Was darüber hinausgeht
 * (eine Liste füllen, auf eine Auswahl reagieren), erledigt die Unterklasse über feld() und
 * positionieren().
 *
 * Ablauf: beim Öffnen wird die Schlüsselliste der Tabelle gelesen und der erste Datensatz
 * gezeigt; jede Anzeige liest die Zeile neu, so dass Änderungen anderer Arbeitsplätze
 * sichtbar werden. Nach dem Speichern wird die Liste neu gelesen und der gespeicherte Satz
 * angezeigt. "Bearbeiten" schreibt nur die Felder, deren Text sich seit dem Anzeigen geändert hat,
 * so dass ein Betrag mit mehr Stellen, als das Feld zeigt, bleibt, wie er ist. Daten werden in den
 * Kurzformen von datumAusEingabe() getippt. Jeder Fehler geht ins Logbuch; angezeigt wird die Rückmeldung der
 * Beschreibung (3200, 3021) oder "Fehler ist aufgetreten:" mit dem Text der Datenbank; eine Erfolgsmeldung erscheint
 * nur nach Erfolg.
 */
class Stammdateneditor : public QWidget {
    Q_OBJECT

public:
    explicit Stammdateneditor(Stammdatenbeschreibung beschreibung, QWidget* eltern = nullptr);
    ~Stammdateneditor() override;

    const Stammdatenbeschreibung& beschreibung() const { return m_beschreibung; }

    /// Das Eingabefeld einer Spalte (auch des Schlüssels), nullptr für unbekannte Spalten.
    QWidget* feld(const QString& spalte) const { return m_felder.value(spalte); }
    QComboBox* funktionsliste() const { return m_funktionen; }
    QPushButton* ausfuehrenKnopf() const { return m_ausfuehren; }
    const Navigationsknoepfe& navigation() const { return m_nav; }

    /// Die gewählte Funktion der Liste.
    Funktion funktion() const;
    /// Wählt eine Funktion der Liste, wie es der Anwender täte.
    void funktionWaehlen(Funktion f);

    /// Position in der Datensatzmenge (0-basiert), -1 ohne aktuellen Datensatz.
    int position() const { return m_position; }
    int anzahl() const { return int(m_schluessel.size()); }
    /// Der Schlüssel des aktuellen Datensatzes, ungültig ohne ihn.
    QVariant aktuellerSchluessel() const;

    /// Führt die gewählte Funktion aus ("Ausführen").
    void ausfuehren();
    /// 0 erster, 1 vorheriger, 2 nächster, 3 letzter Datensatz; zeigt ihn an.
    void navigieren(int schritt);
    /// Liest die Datensatzmenge neu, stellt sich auf den Schlüssel (ungültig: den ersten) und zeigt ihn.
    void positionieren(const QVariant& schluessel);

protected:
    /// Zeigt den aktuellen Datensatz neu an (etwa nachdem eine Unterklasse eine Liste gefüllt hat).
    void datensatzZeigen();
    bool eventFilter(QObject* objekt, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* feldErzeugen(const Stammdatenfeld& f);
    void funktionGewaehlt();
    void hinzufuegen();
    void bearbeiten();
    void loeschen();
    QList<QWidget*> felderFuer(Pflichtfall fall) const;
    /// Die Werte der Felder; mit @p nurGeaenderte nur die, deren Text sich seit dem Anzeigen geändert hat.
    QVariantMap eingaben(bool nurGeaenderte = false) const;
    /// Prüft die getippten Zahlen und Daten wie beim Verlassen der Felder; false beim ersten unlesbaren.
    bool eingabenLesbar();
    void anzeigen(const QSqlRecord& satz);
    void felderLeeren(Felderleeren welche);
    void knoepfeSchalten();
    void schluesselLesen();
    bool eingabePruefen(QLineEdit* feld, Feldart art);
    void speicherfehler(const DbFehler& fehler);
    void anzeigefehler(const DbFehler& fehler);

    Stammdatenbeschreibung m_beschreibung;
    QHash<QString, QWidget*> m_felder;
    QHash<QObject*, QString> m_tooltips;
    /// Die Felder mit Zahlen oder Daten, die vor dem Speichern lesbar sein müssen.
    QHash<QLineEdit*, Feldart> m_pruefen;
    /// Der Text jedes Felds, wie er beim Anzeigen des Satzes gesetzt wurde.
    QHash<QString, QString> m_gezeigt;
    QComboBox* m_funktionen;
    QPushButton* m_ausfuehren;
    Navigationsknoepfe m_nav {};
    QLineEdit* m_datumAnlage = nullptr;
    QLineEdit* m_anwender = nullptr;
    QLineEdit* m_datumAenderung = nullptr;
    QLineEdit* m_aenderungsAnwender = nullptr;
    QVariantList m_schluessel;
    int m_position = -1;
};
