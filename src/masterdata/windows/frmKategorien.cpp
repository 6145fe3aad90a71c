/*
 * Supplies the description of the Kategorien table from which the base class Stammdateneditor is
 * constructed; the window adds no behaviour of its own, so changes to fields, functions or
 * messages belong in that description.
 */
#include "frmKategorien.h"

namespace {

Stammdatenbeschreibung kategorienBeschreibung()
{
    Stammdatenbeschreibung b;
    b.fenstername = QStringLiteral("frmKategorien");
    b.titel = QStringLiteral("Kategorien");
    b.tabelle = QStringLiteral("Kategorien");
    // Keys come from the number range named Kategorie, which is spelled differently from the table
    // Kategorien.
    b.schluessel = { QStringLiteral("KategorienID"), QStringLiteral("Kategorie-ID:"),
        QStringLiteral("Die ID, zur eindeutigen Indentifizierung wird vom Programm vergeben"),
        Schluesselvergabe::Nummernkreis, QStringLiteral("Kategorie") };
    b.felder = { { QStringLiteral("Bezeichnung"), QStringLiteral("Bezeichnung:"),
        QStringLiteral("Geben Sie die Branchenbezeichnung ein"), Feldart::Text,
        Pflichtfall::Hinzufuegen | Pflichtfall::Bearbeiten } };
    b.funktionen = { Funktion::Hinzufuegen, Funktion::BitteWaehlen, Funktion::Bearbeiten, Funktion::Loeschen };
    // Has to match the column name in b.felder, as this is the column checked for duplicates.
    b.duplikatSpalte = QStringLiteral("Bezeichnung");
    b.loeschenBestaetigen = true;
    b.nachHinzufuegen = Felderleeren::OhneSchluessel;
    b.keinDatensatzSpeichern = Rueckmeldung::Katalog(72, Symbol::Fehler);
    b.keinDatensatzAnzeigen = Rueckmeldung::Katalog(72, Symbol::Fehler);
    return b;
}

} // namespace

frmKategorien::frmKategorien(QWidget* eltern)
    : Stammdateneditor(kategorienBeschreibung(), eltern)
{
}

frmKategorien* frmKategorien::Aufruf() { return kindfensterOeffnen<frmKategorien>(); }
