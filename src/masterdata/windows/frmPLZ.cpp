/*
 * Describes the table PLZ to the generic master data editor and adds a jump to the chosen
 * postcode. The constructor hands the description to the base class, then fills the list, shows
 * the record and connects the selection. The mode passed in at opening decides later whether a
 * selection moves the editor.
 */
#include "frmPLZ.h"

#include "Auswahlliste.h"
#include "Auswahllisten.h"
#include "Stammdaten.h"

namespace {

Stammdatenbeschreibung postleitzahlenBeschreibung()
{
    Stammdatenbeschreibung b;
    b.fenstername = QStringLiteral("frmPLZ");
    b.titel = QStringLiteral("Postleitzahlen & Vorwahlen");
    b.rahmentitel = QStringLiteral("Postleitzahlen Deutschlands");
    b.tabelle = QStringLiteral("PLZ");
    b.schluessel = { QStringLiteral("ID"), QString(), QString(), Schluesselvergabe::Datenbank };
    const Pflichtfaelle immer = Pflichtfall::Hinzufuegen | Pflichtfall::Bearbeiten;
    b.felder = {
        { QStringLiteral("plz"), QStringLiteral("Postleitzahl"), QString(), Feldart::Liste, immer },
        { QStringLiteral("Ort"), QStringLiteral("Ort"), QString(), Feldart::Text, immer },
        { QStringLiteral("vorwahl"), QStringLiteral("Vorwahl"), QString(), Feldart::Text, {}, true },
    };
    b.funktionen = { Funktion::BitteWaehlen, Funktion::Hinzufuegen, Funktion::Bearbeiten };
    b.bitteWaehlenText = QStringLiteral("Bitte wählen");
    b.hinzugefuegt = Rueckmeldung::Text(QStringLiteral("Postleitzahl erfolgreich hinzugefügt"));
    b.geaendert = Rueckmeldung::Text(QStringLiteral("Postleitzahl erfolgreich geändert"));
    b.keinDatensatzSpeichern = Rueckmeldung::Katalog(72, Symbol::Fehler);
    return b;
}

} // namespace

frmPLZ::frmPLZ(const QString& aufruf, QWidget* eltern)
    : Stammdateneditor(postleitzahlenBeschreibung(), eltern)
    , m_aufruf(aufruf)
{
    // The key must match the description, where plz is a list field; the result is dereferenced at
    // once.
    auto* liste = qobject_cast<Auswahlliste*>(feld(QStringLiteral("plz")));
    PLZAnzeigen(*liste);
    datensatzZeigen();
    connect(liste, &Auswahlliste::activated, this, &frmPLZ::postleitzahlGewaehlt);
}

frmPLZ* frmPLZ::Aufruf(const QString& aufruf) { return kindfensterOeffnen<frmPLZ>(aufruf); }

void frmPLZ::postleitzahlGewaehlt()
{
    // In other modes the choice stays plain input and the current record is kept.
    if (m_aufruf != QLatin1String("Bearbeiten"))
        return;
    const QString plz = qobject_cast<Auswahlliste*>(feld(QStringLiteral("plz")))->currentText();
    // The search goes by the text, not the ID, so one row stands for a postcode with several
    // towns. Without a match the position does not change.
    const QVariant zeile = stammdatenSuchen(beschreibung(), QStringLiteral("plz"), plz);
    if (zeile.isValid())
        positionieren(zeile);
}
