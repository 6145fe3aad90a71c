#include "frmNummerkreise.h"

namespace {

Stammdatenbeschreibung nummernkreise()
{
    Stammdatenbeschreibung b;
    b.fenstername = QStringLiteral("frmNummerkreise");
    b.titel = QStringLiteral("Nummernkreise");
    b.tabelle = QStringLiteral("NummernKreise");
    b.schluessel = { QStringLiteral("Schluessel"), QStringLiteral("Schlüssel:"), QString(), Schluesselvergabe::Keine };
    // Ein leerer Wert würde den Kreis zurücksetzen und schon vergebene Nummern erneut ausgeben;
    // deshalb ist auch der Wert Pflicht. Die Bezeichnung wird mitgespeichert, damit "Bearbeiten"
    // nichts meldet, was es nicht gespeichert hat.
    b.felder = {
        { QStringLiteral("Bezeichnung"), QStringLiteral("Bezeichnung:"), QString(), Feldart::Text,
            Pflichtfall::Bearbeiten },
        { QStringLiteral("Wert"), QStringLiteral("Wert:"), QString(), Feldart::Ganzzahl, Pflichtfall::Bearbeiten },
    };
    b.funktionen = { Funktion::BitteWaehlen, Funktion::Bearbeiten };
    b.keinDatensatzSpeichern = Rueckmeldung::Katalog(72, Symbol::Fehler);
    return b;
}

} // namespace

frmNummerkreise::frmNummerkreise(QWidget* eltern)
    : Stammdateneditor(nummernkreise(), eltern)
{
}

frmNummerkreise* frmNummerkreise::Aufruf() { return kindfensterOeffnen<frmNummerkreise>(); }
