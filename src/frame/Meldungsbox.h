#pragma once

#include <QString>

#include <functional>

class QWidget;

/// Die Symbole der Meldungsfenster.
enum class Symbol { Information, Warnung, Fehler, Frage };

/// Antwort auf ein Meldungsfenster.
enum class Antwort { Ok, Ja, Nein, Abbrechen };

/// Was ein Meldungsfenster zeigt; Tests fangen es ab, statt ein Fenster zu öffnen.
struct MeldungsInhalt {
    QString titel;
    QString text;
    Symbol symbol = Symbol::Information;
    bool jaNein = false;
    bool neinVorgewaehlt = false;
    /// Zu "Ja" und "Nein" die dritte Schaltfläche "Abbrechen".
    bool mitAbbrechen = false;
};

/**
 * Zeigt ein Meldungsfenster mit dem Titel Meldungstitel, dem Symbol und den deutschen
 * Schaltflächen "OK" bzw. "Ja"/"Nein".
 */
void meldung(const QString& text, Symbol symbol = Symbol::Information, QWidget* eltern = nullptr);

/// Wie meldung(), aber mit eigenem Fenstertitel statt Meldungstitel.
void meldungMitTitel(const QString& titel, const QString& text, Symbol symbol, QWidget* eltern = nullptr);

/// Ja/Nein-Frage; true bei "Ja".
bool frage(const QString& text, bool neinVorgewaehlt = false, Symbol symbol = Symbol::Frage, QWidget* eltern = nullptr);

/**
 * Frage mit "Ja", "Nein" und "Abbrechen" (Fragesymbol, "Ja" vorgewählt, Esc bricht ab): für
 * Entscheidungen, die der Anwender auch aufschieben kann, etwa ungespeicherte Eingaben.
 */
Antwort frageMitAbbrechen(const QString& text, QWidget* eltern = nullptr);

/// Katalogmeldung: der Text von MeldungLesen, gefolgt von @p anhang (ein Name, ein Ordner).
void katalogmeldung(qint64 id, Symbol symbol, const QString& anhang = QString(), QWidget* eltern = nullptr);
bool katalogfrage(
    qint64 id, bool neinVorgewaehlt = false, const QString& anhang = QString(), QWidget* eltern = nullptr);

/// Eingabefenster mit Titel Meldungstitel; leer bei "Abbrechen".
QString eingabe(const QString& aufforderung, const QString& vorgabe = QString(), QWidget* eltern = nullptr);

/**
 * Ersetzt die Fenster durch eine Funktion, die den Inhalt erhält und die Antwort gibt
 * (Tests, Skripte). Eine leere Funktion stellt die Fenster wieder her. Eingabefenster
 * erhalten die Antwort Ok mit dem Text aus @p eingabeAntwort.
 */
using Meldungsabfang = std::function<Antwort(const MeldungsInhalt&)>;
void meldungenAbfangen(Meldungsabfang abfang, std::function<QString(const QString&)> eingabeAntwort = {});
