#pragma once

#include "Funktionsliste.h"
#include "Meldungsbox.h"

#include <QFlags>
#include <QList>
#include <QString>

/**
 * Was ein Stammdateneditor über seine Tabelle wissen muss. Der Editor (Stammdateneditor)
 * und die Speicherroutinen (Stammdaten.h) arbeiten allein mit dieser Beschreibung; ein
 * neuer Editor liefert nur sie, siehe Stammdateneditor.h.
 */

/// Nach welcher Regel ein Feld geprüft oder markiert wird.
enum class Pflichtfall {
    Hinzufuegen = 0x1, ///< PflichtfelderPruefen vor "Hinzufügen"
    Bearbeiten = 0x2, ///< PflichtfelderPruefen vor "Bearbeiten"
    Zeigen = 0x4, ///< markiert von "Zeige Pflichtfelder"
};
Q_DECLARE_FLAGS(Pflichtfaelle, Pflichtfall)
Q_DECLARE_OPERATORS_FOR_FLAGS(Pflichtfaelle)

/// Wie ein Feld eingegeben, angezeigt und gespeichert wird.
enum class Feldart {
    Text, ///< Textfeld
    Ganzzahl, ///< nur Ziffern; anderes wird beim Verlassen mit Meldung geleert
    Betrag, ///< Geldbetrag, deutsch geschrieben ("12,50"); ungültiges wie bei Ganzzahl
    Datum, ///< TT.MM.JJJJ; ein ungültiges Datum wird beim Verlassen mit Meldung geleert
    Liste, ///< editierbare Auswahlliste; der Editor speichert ihren Text, füllen muss sie das Fenster
};

struct Stammdatenfeld {
    QString spalte;
    QString beschriftung;
    QString tooltip;
    Feldart art = Feldart::Text;
    Pflichtfaelle pflicht;
    /// Ein leeres Feld speichert NULL statt eines leeren Textes (bei Zahl und Datum immer NULL).
    bool leerAlsNull = false;
    /// Inhalt nach Wahl von "Hinzufügen" (etwa "0" für einen Betrag).
    QString vorgabe;
    /// Einheit hinter dem Feld, etwa "Monat(n)"; leer: keine.
    QString einheit;
};

/// Woher der Schlüssel einer neuen Zeile kommt.
enum class Schluesselvergabe {
    Nummernkreis, ///< NummerZiehen(nummernkreis, 1)
    LetzterPlusEins, ///< größter vorhandener Schlüssel + 1, in einer leeren Tabelle 1
    Datenbank, ///< Zählerspalte der Tabelle
    Keine, ///< der Editor legt keine Zeilen an
};

struct Stammdatenschluessel {
    QString spalte;
    /// Leer: das Schlüsselfeld wird nicht gezeigt (etwa eine Zählerspalte).
    QString beschriftung;
    QString tooltip;
    Schluesselvergabe vergabe = Schluesselvergabe::Nummernkreis;
    QString nummernkreis;
    Pflichtfaelle pflicht;
};

/// Was nach einer Aktion erscheint: nichts, eine Katalogmeldung oder ein fester Text.
struct Rueckmeldung {
    qint64 katalog = 0;
    QString text;
    Symbol symbol = Symbol::Information;

    static Rueckmeldung Katalog(qint64 id, Symbol symbol = Symbol::Information) { return { id, {}, symbol }; }
    static Rueckmeldung Text(const QString& text, Symbol symbol = Symbol::Information) { return { 0, text, symbol }; }

    bool leer() const { return katalog == 0 && text.isEmpty(); }
    void zeigen(QWidget* eltern = nullptr) const;
};

/// Welche Felder ein Editor nach dem Speichern einer neuen Zeile leert.
enum class Felderleeren { Keine, OhneSchluessel, Alle };

struct Stammdatenbeschreibung {
    QString fenstername; ///< Objektname des Fensters, etwa "frmAnreden"; auch Funktionsname im Logbuch
    QString titel; ///< Fenstertitel
    QString rahmentitel; ///< Titel eines Rahmens um die Felder; leer: kein Rahmen
    QString tabelle;
    Stammdatenschluessel schluessel;
    QList<Stammdatenfeld> felder;
    /// Reihenfolge der Funktionsliste; "Bitte wählen ..." ist beim Öffnen gewählt, wo es auch steht.
    QList<Funktion> funktionen;
    QString bitteWaehlenText = QStringLiteral("Bitte wählen ...");

    /// Spalte, deren Text vor "Hinzufügen" nicht schon vorkommen darf (ohne Rücksicht auf
    /// Groß- und Kleinschreibung); leer: keine Prüfung.
    QString duplikatSpalte;
    /// Frage 74 ("Nein" vorgewählt) vor dem Löschen.
    bool loeschenBestaetigen = false;
    /// DatumAnlage/Anwender und DatumAenderung/AenderungsAnwender schreiben und zeigen.
    bool mitStempel = true;
    /// Die Stempel als Tagesdatum ohne Uhrzeit.
    bool stempelNurDatum = false;
    /// Der Tooltip eines Feldes erscheint als Statustext, solange es den Fokus hat.
    bool tooltipAlsStatustext = true;

    Felderleeren nachHinzufuegen = Felderleeren::Keine;
    /// Nach dem Löschen sind die Felder leer und kein Datensatz ist aktuell; sonst steht der
    /// Editor auf dem nächsten Datensatz.
    bool nachLoeschenLeeren = false;

    /// Die Meldungen aller Editoren, wenn ein Editor nichts anderes vorsieht.
    Rueckmeldung hinzugefuegt = Rueckmeldung::Katalog(68);
    Rueckmeldung geaendert = Rueckmeldung::Katalog(70);
    Rueckmeldung geloescht = Rueckmeldung::Katalog(69);
    Rueckmeldung doppelt = Rueckmeldung::Katalog(71);
    /// Löschen oder Ändern verweigert, weil andere Datensätze die Zeile nutzen (3200).
    Rueckmeldung verwendet = Rueckmeldung::Katalog(73, Symbol::Fehler);
    /// Kein aktueller Datensatz beim Speichern oder Löschen (3021): nie stumm, die Eingaben sind nicht gespeichert.
    Rueckmeldung keinDatensatzSpeichern = Rueckmeldung::Katalog(72, Symbol::Fehler);
    /// Kein Datensatz zum Anzeigen (leere Tabelle, anderswo gelöscht).
    Rueckmeldung keinDatensatzAnzeigen;

    /// Die Felder, die der Pflichtfall @p fall betrifft, Schlüssel zuerst.
    QStringList pflichtspalten(Pflichtfall fall) const;
};
