/*
 * Describes the editor for forms of address as data and leaves the work to Stammdateneditor. The
 * description names table, key, input field, offered functions and messages. Aufruf() opens the
 * window through kindfensterOeffnen().
 */
#include "frmAnreden.h"

namespace {

// A free function, because the description is needed as an argument of the base constructor,
// before any member of frmAnreden exists.
Stammdatenbeschreibung anredenBeschreibung()
{
    Stammdatenbeschreibung b;
    b.fenstername = QStringLiteral("frmAnreden");
    b.titel = QStringLiteral("Anreden");
    b.tabelle = QStringLiteral("Anreden");
    b.schluessel = { QStringLiteral("AnredeID"), QStringLiteral("Anrede-ID:"), QStringLiteral("Anrede-ID"),
        Schluesselvergabe::Nummernkreis, QStringLiteral("Anrede") };
    // The flags are combined with |: Anrede is mandatory both when adding and when changing a
    // record.
    b.felder = { { QStringLiteral("Anrede"), QStringLiteral("Bezeichnung:"),
        QStringLiteral("Geben Sie die Anredebezeichnung ein"), Feldart::Text,
        Pflichtfall::Hinzufuegen | Pflichtfall::Bearbeiten } };
    b.funktionen = { Funktion::BitteWaehlen, Funktion::Hinzufuegen, Funktion::Bearbeiten, Funktion::Loeschen };
    b.hinzugefuegt = Rueckmeldung::Text(QStringLiteral("Daten erfolgreich gespeichert!"));
    b.geaendert = Rueckmeldung::Text(QStringLiteral("Daten erfolgreich geändert!"));
    b.geloescht = Rueckmeldung::Text(QStringLiteral("Daten wurden aus dem System entfernt!"));
    b.nachLoeschenLeeren = true;
    // Message for a deletion refused because the record is still in use; it carries the error
    // symbol, unlike the three success texts above.
    b.verwendet = Rueckmeldung::Text(
        QStringLiteral("Der Datensatz kann nicht gelöscht werden, da diese Anredeform bereits verwendet wird!"),
        Symbol::Fehler);
    return b;
}

} // namespace

frmAnreden::frmAnreden(QWidget* eltern)
    : Stammdateneditor(anredenBeschreibung(), eltern)
{
}

frmAnreden* frmAnreden::Aufruf() { return kindfensterOeffnen<frmAnreden>(); }
