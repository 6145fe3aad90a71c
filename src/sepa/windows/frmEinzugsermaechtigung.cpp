/*
 * Describes the collection intervals as data (table, key, two fields, functions, rules for
 * deleting) for Stammdateneditor and adds only a tooltip of its own.
 */
#include "frmEinzugsermaechtigung.h"

#include <QComboBox>

Stammdatenbeschreibung einzugsermaechtigungBeschreibung()
{
    const Pflichtfaelle alle = Pflichtfall::Hinzufuegen | Pflichtfall::Bearbeiten | Pflichtfall::Zeigen;
    Stammdatenbeschreibung b;
    b.fenstername = QStringLiteral("frmEinzugsermaechtigung");
    b.titel = QStringLiteral("Einzugsermächtigungen");
    b.tabelle = QStringLiteral("Einzugsermaechtigung");
    // The program assigns this ID from a number range when a record is added, so it is a required
    // entry only for editing and showing.
    b.schluessel = { QStringLiteral("EinzugsID"), QStringLiteral("Einzugs-ID:"),
        QStringLiteral("Einzugs-ID (wird vom Programm automatisch vergeben)"), Schluesselvergabe::Nummernkreis,
        QStringLiteral("Einzugsermaetigung"), Pflichtfall::Bearbeiten | Pflichtfall::Zeigen };
    // Both fields are required in all three cases. Intervall is a whole number and the last string
    // names its unit, so 3 means a collection every three months.
    b.felder = {
        { QStringLiteral("Einzugsbezeichnung"), QStringLiteral("Bezeichnung:"),
            QStringLiteral("Geben Sie die Bezeichnung für die Einzugsermächtigung ein"), Feldart::Text, alle },
        { QStringLiteral("Intervall"), QStringLiteral("Intervall:"),
            QStringLiteral("Geben Sie den Intervall ein, wann der Einzug berechnet werden soll"), Feldart::Ganzzahl,
            alle, false, QString(), QStringLiteral("Monat(n)") },
    };
    b.funktionen = { Funktion::BitteWaehlen, Funktion::Hinzufuegen, Funktion::Bearbeiten, Funktion::Loeschen,
        Funktion::PflichtfelderZeigen };
    b.loeschenBestaetigen = true;
    b.nachLoeschenLeeren = true;
    b.verwendet = Rueckmeldung::Katalog(73, Symbol::Fehler);
    return b;
}

frmEinzugsermaechtigung::frmEinzugsermaechtigung(QWidget* eltern)
    : Stammdateneditor(einzugsermaechtigungBeschreibung(), eltern)
{
    // Has to wait until the base constructor has run, because the list belongs to the base class.
    funktionsliste()->setToolTip(QStringLiteral("Bitte wählen Sie eine Funktion aus"));
}
