/*
 * Manages position, new-record state and unsaved input for a window that shows one record at a
 * time. stand() captures the observed fields plus weitereEingaben(), eingabenFesthalten() stores
 * that snapshot, and a later difference counts as unsaved. Browsing, starting a new record and
 * closing first pass aenderungenKlaeren(), which may save through the subclass or stop the step.
 * anzeigen() lets the subclass fill the fields and then takes a new snapshot.
 */
#include "Datensatzfenster.h"

#include "Auswahlliste.h"
#include "Eingabefelder.h"
#include "Kindfenster.h"
#include "Meldungsbox.h"
#include "Statustext.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QComboBox>
#include <QMetaProperty>
#include <QSignalBlocker>

namespace {

/**
 * Der Inhalt eines Felds, wie der Anwender ihn sieht: bei Listen die gewählte Zeile und ihr Text
 * (zwei Zeilen können gleich lauten), sonst die Benutzereigenschaft des Felds (Text,
 * Häkchen, Datum).
 */
QVariant eingabe(const QWidget* feld)
{
    if (const auto* liste = qobject_cast<const QComboBox*>(feld)) {
        // In einer Liste mit freier Eingabe zählt der Text: dass die Ergänzung beim Verlassen die
        // passende Zeile wählt, ist keine Eingabe des Anwenders.
        if (liste->isEditable())
            return liste->currentText();
        // Eine Auswahlliste zählt nach dem Schlüssel der Wahl: frisch gefüllt kann dieselbe Wahl
        // an anderer Stelle stehen.
        if (const auto* auswahl = qobject_cast<const Auswahlliste*>(liste))
            return QVariantList { auswahl->gewaehlteZeile() >= 0, auswahl->wert(), liste->currentText() };
        return QVariantList { liste->currentIndex(), liste->currentText() };
    }
    // A widget class without a user property yields an invalid value each time, so changes in it
    // would go unnoticed.
    const QMetaProperty eigenschaft = feld->metaObject()->userProperty();
    return eigenschaft.isValid() ? eigenschaft.read(feld) : QVariant();
}

const QString Frage = QStringLiteral("Die Eingaben zu diesem Datensatz sind noch nicht gespeichert.\n"
                                     "Möchten Sie sie speichern?");

} // namespace

Datensatzfenster::Datensatzfenster(QWidget* eltern)
    : QWidget(eltern)
{
}

Datensatzfenster::~Datensatzfenster() { kinderTrennen(this); }

bool Datensatzfenster::ungespeichert() const { return stand() != m_gespeichert; }

void Datensatzfenster::navigieren(int schritt)
{
    if (!aenderungenKlaeren())
        return;
    m_position = DatensatzNavigieren(m_nav, schritt, m_position, anzahl());
    anzeigen();
}

void Datensatzfenster::navigationsleisteAnlegen(QBoxLayout* zeile)
{
    m_nav = navigationsleiste(this, zeile, [this](int schritt) { navigieren(schritt); });
}

void Datensatzfenster::positionSetzen(int position)
{
    // With 5 records, positions 0 to 4 are valid; 5 becomes -1 and shows empty fields.
    m_position = position >= 0 && position < anzahl() ? position : -1;
    knoepfeSchalten();
    anzeigen();
}

bool Datensatzfenster::zuPositionWechseln(int position)
{
    if (!aenderungenKlaeren())
        return false;
    positionSetzen(position);
    return true;
}

bool Datensatzfenster::neuenDatensatzBeginnen()
{
    if (!aenderungenKlaeren())
        return false;
    m_neu = true;
    felderLeeren();
    // Taken after felderLeeren(), so that preset values do not count as input.
    eingabenFesthalten();
    return true;
}

void Datensatzfenster::funktionslisteVerbinden(
    QComboBox* liste, const QString& hinzufuegen, const std::function<void()>& gewaehlt)
{
    m_funktionVorher = liste->currentIndex();
    connect(liste, &QComboBox::currentIndexChanged, this, [this, liste, hinzufuegen, gewaehlt](int index) {
        if (liste->itemText(index) == hinzufuegen && !neuenDatensatzBeginnen()) {
            // Without the blocker, resetting the index would call this handler again.
            // m_funktionVorher still holds the last accepted choice.
            const QSignalBlocker sperre(liste);
            liste->setCurrentIndex(m_funktionVorher);
            return;
        }
        m_funktionVorher = index;
        gewaehlt();
    });
}

void Datensatzfenster::eingabenBeobachten(const QList<QWidget*>& felder)
{
    m_beobachtet = felder;
    eingabenFesthalten();
}

void Datensatzfenster::eingabenFesthalten()
{
    m_gespeichert = stand();
    // From here on feldNeuEingegeben() compares with the new snapshot again.
    m_zuletzt.clear();
}

bool Datensatzfenster::feldGeaendert(const QWidget* feld) const
{
    const qsizetype i = m_beobachtet.indexOf(feld);
    // The index fits both lists because stand() puts the observed fields first, in order.
    return i < 0 || i >= m_gespeichert.size() || eingabe(feld) != m_gespeichert.at(i);
}

bool Datensatzfenster::feldNeuEingegeben(const QWidget* feld)
{
    const qsizetype i = m_beobachtet.indexOf(feld);
    const QVariant jetzt = eingabe(feld);
    // Compares with the last query, otherwise with the snapshot. Saved "10115", typed "20095":
    // true, asked again: false, back to "10115": true, although feldGeaendert() is then false.
    const QVariant vorher = m_zuletzt.contains(feld) ? m_zuletzt.value(feld)
        : i >= 0 && i < m_gespeichert.size()         ? m_gespeichert.at(i)
                                                     : QVariant();
    m_zuletzt.insert(feld, jetzt);
    return jetzt != vorher;
}

bool Datensatzfenster::aenderungenKlaeren()
{
    if (!ungespeichert())
        return true;
    switch (frageMitAbbrechen(Frage, this)) {
    case Antwort::Ja:
        return eingabenSpeichern();
    case Antwort::Nein:
        // The fields keep the rejected input; the caller overwrites them or closes.
        return true;
    case Antwort::Ok:
    case Antwort::Abbrechen:
        break;
    }
    return false;
}

bool Datensatzfenster::event(QEvent* event)
{
    if (event->type() == kindfensterAktiviertEreignis()) {
        auswahllistenAuffrischen();
        return true;
    }
    return QWidget::event(event);
}

void Datensatzfenster::closeEvent(QCloseEvent* event)
{
    if (!aenderungenKlaeren()) {
        event->ignore();
        return;
    }
    Statustext(QStringLiteral(" "));
    QWidget::closeEvent(event);
}

void Datensatzfenster::anzeigen()
{
    // Reset first, so datensatzZeigen() already sees neuerDatensatz() as false.
    m_neu = false;
    datensatzZeigen();
    eingabenFesthalten();
}

void Datensatzfenster::knoepfeSchalten()
{
    // Buttons 0 and 1 go back, 2 and 3 forward. At position 0 of 3 only the forward pair is
    // enabled; at -1 neither is.
    const bool vorne = m_position > 0;
    const bool hinten = m_position >= 0 && m_position < anzahl() - 1;
    for (int i = 0; i < 4; ++i) {
        if (QAbstractButton* knopf = m_nav[std::size_t(i)])
            knopf->setEnabled(i < 2 ? vorne : hinten);
    }
}

QVariantList Datensatzfenster::stand() const
{
    QVariantList werte;
    for (const QWidget* feld : m_beobachtet)
        werte.append(eingabe(feld));
    // Extra input goes at the end so field indexes stay aligned.
    return werte + weitereEingaben();
}
