/*
 * Describes the editor for the movement codes purely as data: the table, its key, four fields and
 * the offered functions. The header passes the result to the Stammdateneditor base class, so
 * behaviour is changed here by values and not by window code.
 */
#include "frmBewegungscodes.h"

Stammdatenbeschreibung bewegungscodesBeschreibung()
{
    Stammdatenbeschreibung b;
    b.fenstername = QStringLiteral("frmBewegungscodes");
    b.titel = QStringLiteral("Aktions,- und Bewegungscodes");
    b.tabelle = QStringLiteral("Bewegungscodes");
    // The number comes from a number range, so the key is mandatory for editing and showing but
    // not for adding, when it does not exist yet.
    b.schluessel = { QStringLiteral("BewegungscodeID"), QStringLiteral("CodeID"),
        QStringLiteral("Bewegungscode-ID (wird vom Programm automatisch vergeben)"), Schluesselvergabe::Nummernkreis,
        QStringLiteral("Bewegungscodes"), Pflichtfall::Bearbeiten | Pflichtfall::Zeigen };
    // Bezeichnung is mandatory in the three named cases; the empty set on the other fields leaves
    // them optional.
    b.felder = {
        { QStringLiteral("Bewegungscode"), QStringLiteral("Bezeichnung"),
            QStringLiteral("Geben Sie eine Bezeichnung ein"), Feldart::Text,
            Pflichtfall::Hinzufuegen | Pflichtfall::Bearbeiten | Pflichtfall::Zeigen, true },
        { QStringLiteral("Beschreibung"), QStringLiteral("Beschreibung"),
            QStringLiteral("Geben Sie eine Beschreibung ein"), Feldart::Text, {}, true },
        { QStringLiteral("DatumVon"), QStringLiteral("Gültig von"), QStringLiteral("Wählen Sie das Startdatum"),
            Feldart::Datum, {}, true },
        { QStringLiteral("DatumBis"), QStringLiteral("Gültig bis"), QStringLiteral("Wählen Sie das Enddatum"),
            Feldart::Datum, {}, true },
    };
    b.funktionen = { Funktion::BitteWaehlen, Funktion::Bearbeiten, Funktion::Hinzufuegen, Funktion::Loeschen,
        Funktion::PflichtfelderZeigen };
    b.tooltipAlsStatustext = false;
    b.loeschenBestaetigen = true;
    b.nachLoeschenLeeren = true;
    return b;
}
