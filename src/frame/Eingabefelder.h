#pragma once

#include "Fensterhilfen.h"
#include "Geld.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class Auswahlliste;
class QBoxLayout;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QObject;
class QPushButton;
class QScrollArea;
class QWidget;

/**
 * Bausteine der Eingabefenster mit Registerkarten (Mandanten, Bankkonten, Personal): Felder
 * mit Objektnamen, über die Tests und Feldhinweise sie finden, die Navigationsleiste und die
 * Adressfelder PLZ/Ort.
 */

/// Der Text eines Text- oder Auswahlfeldes; leer für andere Felder.
QString feldtext(const QWidget* feld);

/// Setzt den Text eines Text- oder Auswahlfeldes; andere Felder bleiben unberührt.
void feldtextSetzen(QWidget* feld, const QString& text);

/// Ein Textfeld mit Objektnamen und Tooltip.
QLineEdit* textfeld(const QString& name, QWidget* eltern, const QString& tooltip = QString());

/// Macht ein Textfeld mindestens so breit, dass @p muster (in Ziffern) ganz zu sehen ist.
void mindestbreiteFuer(QLineEdit* feld, const QString& muster);

/// Macht ein Textfeld mindestens so breit, dass eine deutsche IBAN ganz zu sehen ist.
void ibanBreite(QLineEdit* feld);

/// Macht ein Datumsfeld mindestens so breit, dass "01.01.2027" ganz zu sehen ist, auch die führende 0.
void datumsbreite(QLineEdit* feld);

/// Eine Auswahlliste mit Objektnamen; @p freieEingabe erlaubt Text, der nicht in der Liste steht.
Auswahlliste* liste(const QString& name, bool freieEingabe, QWidget* eltern);

/// Ein Kontrollkästchen mit Objektnamen.
QCheckBox* kaestchen(const QString& name, const QString& text, QWidget* eltern);

/// Eine Schaltfläche mit Objektnamen.
QPushButton* knopf(const QString& name, const QString& text, QWidget* eltern);

/// Legt eine Registerseite in einen rahmenlosen Rollbereich, damit große Fenster auch auf kleinen Bildschirmen ganz
/// erreichbar bleiben.
QScrollArea* rollbar(QWidget* seite);

/// Der Schlüssel der gewählten Zeile als Zahl; NULL ohne Auswahl und für eine Zeile ohne Zahl wie "(alle)".
QVariant schluesselOderNull(const Auswahlliste* l);

/// Ein Betrag oder Prozentsatz aus dem Feld, exakt: leer ist 0, ein Text, der keine Zahl ist, nichts.
std::optional<Geld> betragAusFeld(const QLineEdit* feld);

/// Wählt die Zeile zum Schlüssel; gibt es sie nicht, bleibt die Liste ohne Auswahl.
void listeSetzen(Auswahlliste* l, const QVariant& wert);

/**
 * Legt die vier Navigationsschaltflächen (cmdNav0 … cmdNav3) in @p zeile an; ein Klick ruft
 * @p navigieren mit dem Schritt 0 … 3 (wie DatensatzNavigieren).
 */
Navigationsknoepfe navigationsleiste(QWidget* fenster, QBoxLayout* zeile, const std::function<void(int)>& navigieren);

/**
 * Trennt alle Verbindungen der Kindelemente zu @p fenster: das Schließen nimmt den Fokus aus
 * den Feldern, und das darf beim Abbau des Fensters kein Verlassen-Ereignis mehr auslösen.
 */
void kinderTrennen(QObject* fenster);

/// Übernimmt beim Verlassen der Postleitzahl Ort und Region dazu.
void PLZVerlassen(const QComboBox* plz, QWidget* ort, QWidget* region);

/// Trägt beim Verlassen des Orts die Postleitzahl ein, solange keine dasteht.
void OrtVerlassen(const QComboBox* ort, QComboBox* plz);

/**
 * Die Position nach dem Lesen einer Satzmenge: der Satz, dessen Schlüssel @p zeigen ist, sonst
 * der erste; -1 bei leerer Menge. Schaltet die Navigationsknöpfe wie DatensatzNavigieren.
 */
template <class Satz, class Schluessel>
int positionNachLesen(
    const Navigationsknoepfe& nav, const QList<Satz>& saetze, Schluessel Satz::*schluessel, qint64 zeigen)
{
    int position = DatensatzNavigieren(nav, 0, -1, int(saetze.size()));
    for (int i = 0; i < saetze.size(); ++i) {
        if (saetze.at(i).*schluessel == zeigen)
            position = i;
    }
    return position;
}

/// Dateidialog für ein Bild (Bitmaps, Gif, Metafile, JPG, Symbole); leer, wenn keins gewählt wurde.
QString bilddateiWaehlen(QWidget* eltern, const QString& titel);

/// Zeigt das Bild der Datei auf die Mindestgröße des Felds verkleinert; ohne lesbare Datei bleibt das Feld leer.
void bildZeigen(QLabel* feld, const QString& pfad);
