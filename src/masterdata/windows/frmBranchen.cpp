/*
 * Describes the editor for lines of business as data for Stammdateneditor, which does the reading,
 * checking and saving. Compared with frmAnreden it adds a duplicate check, a question before
 * deleting and its own messages for a missing record.
 */
#include "frmBranchen.h"

namespace {

Stammdatenbeschreibung branchenBeschreibung()
{
    Stammdatenbeschreibung b;
    b.fenstername = QStringLiteral("frmBranchen");
    b.titel = QStringLiteral("Branchen");
    b.tabelle = QStringLiteral("Branchen");
    b.schluessel = { QStringLiteral("BranchenID"), QStringLiteral("Branchen-ID:"),
        QStringLiteral("Die ID, zur eindeutigen Indentifizierung wird vom Programm vergeben"),
        Schluesselvergabe::Nummernkreis, QStringLiteral("Branche") };
    b.felder = { { QStringLiteral("Bezeichnung"), QStringLiteral("Bezeichnung:"),
        QStringLiteral("Geben Sie die Branchenbezeichnung ein"), Feldart::Text,
        Pflichtfall::Hinzufuegen | Pflichtfall::Bearbeiten } };
    // Hinzufuegen stands before BitteWaehlen here, unlike in the lists of frmAnreden and
    // frmBerufe.
    b.funktionen = { Funktion::Hinzufuegen, Funktion::BitteWaehlen, Funktion::Bearbeiten, Funktion::Loeschen };
    // Names the column whose value may occur only once; it is the same column as the input field
    // above.
    b.duplikatSpalte = QStringLiteral("Bezeichnung");
    b.loeschenBestaetigen = true;
    // After adding, the fields are emptied but the key is left standing.
    b.nachHinzufuegen = Felderleeren::OhneSchluessel;
    b.geloescht = Rueckmeldung::Text(QStringLiteral("Datensatz erfolgreich gelöscht!"));
    // Takes message 72 from the catalogue, the one frmFirmen also shows when there is no saved
    // record to change.
    b.keinDatensatzSpeichern = Rueckmeldung::Katalog(72, Symbol::Fehler);
    b.keinDatensatzAnzeigen = Rueckmeldung::Text(QStringLiteral("Bitte pflegen Sie Ihre Stammdaten!"), Symbol::Fehler);
    return b;
}

} // namespace

frmBranchen::frmBranchen(QWidget* eltern)
    : Stammdateneditor(branchenBeschreibung(), eltern)
{
}

frmBranchen* frmBranchen::Aufruf() { return kindfensterOeffnen<frmBranchen>(); }
