/*
 * Describes the editor for occupations as data for Stammdateneditor, which builds and runs the
 * window from it. What is not set here keeps the default of Stammdatenbeschreibung, such as the
 * messages after changing and deleting.
 */
#include "frmBerufe.h"

namespace {

Stammdatenbeschreibung berufeBeschreibung()
{
    Stammdatenbeschreibung b;
    b.fenstername = QStringLiteral("frmBerufe");
    b.titel = QStringLiteral("Berufe");
    b.tabelle = QStringLiteral("Berufe");
    // The key carries its own mandatory cases, Bearbeiten and Zeigen. Hinzufuegen is left out
    // because the number is assigned by the program and cannot be there yet when a record is
    // added.
    b.schluessel = { QStringLiteral("BerufID"), QStringLiteral("Berufs-ID:"),
        QStringLiteral("Berufs-ID (wird vom Programm automatisch vergeben)"), Schluesselvergabe::Nummernkreis,
        QStringLiteral("Berufe"), Pflichtfall::Bearbeiten | Pflichtfall::Zeigen };
    b.felder = { { QStringLiteral("Berufsbezeichnung"), QStringLiteral("Berufsbezeichnung:"),
        QStringLiteral("Geben Sie die Berufsbezeichnung ein"), Feldart::Text,
        Pflichtfall::Hinzufuegen | Pflichtfall::Bearbeiten | Pflichtfall::Zeigen } };
    // PflichtfelderZeigen is offered here, so the field above also carries the case Zeigen.
    b.funktionen = { Funktion::BitteWaehlen, Funktion::Bearbeiten, Funktion::Hinzufuegen, Funktion::Loeschen,
        Funktion::PflichtfelderZeigen };
    b.loeschenBestaetigen = true;
    b.nachLoeschenLeeren = true;
    b.hinzugefuegt = Rueckmeldung::Text(QStringLiteral("Daten erfolgreich angehängt!"));
    return b;
}

} // namespace

frmBerufe::frmBerufe(QWidget* eltern)
    : Stammdateneditor(berufeBeschreibung(), eltern)
{
}

frmBerufe* frmBerufe::Aufruf() { return kindfensterOeffnen<frmBerufe>(); }
