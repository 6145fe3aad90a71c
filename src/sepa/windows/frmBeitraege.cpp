/*
 * Builds the description from which Stammdateneditor runs the editor for contribution levels:
 * table, key, fields, offered functions and the rules for deleting.
 */
#include "frmBeitraege.h"

Stammdatenbeschreibung beitraegeBeschreibung()
{
    const Pflichtfaelle alle = Pflichtfall::Hinzufuegen | Pflichtfall::Bearbeiten | Pflichtfall::Zeigen;
    Stammdatenbeschreibung b;
    b.fenstername = QStringLiteral("frmBeitraege");
    b.titel = QStringLiteral("Beiträge");
    b.tabelle = QStringLiteral("Beitraege");
    // The ID is not required when adding, since Hinzufuegen is absent from its flags: the number
    // then comes from the number range named here. Editing and showing need an ID.
    b.schluessel = { QStringLiteral("BeitragsID"), QStringLiteral("Beitrags-ID:"), QString(),
        Schluesselvergabe::Nummernkreis, QStringLiteral("Beitraege"), Pflichtfall::Bearbeiten | Pflichtfall::Zeigen };
    // Each entry gives column, label, tooltip, type and the cases in which it is required. The
    // optional tail is empty-as-null, then the value stored for an empty field.
    b.felder = {
        { QStringLiteral("Beitragsstufe"), QStringLiteral("Beitragsstufe:"), QString(), Feldart::Text, alle },
        { QStringLiteral("Dienstbezeichnung"), QStringLiteral("Bezeichnung:"), QString(), Feldart::Text, alle,
            /*leerAlsNull*/ true },
        // Beim Ändern kein Pflichtfeld, aber nie leer gespeichert: ein leerer Beitrag ist 0.
        { QStringLiteral("Monatsbeitrag"), QStringLiteral("Beitrag:"), QString(), Feldart::Betrag,
            Pflichtfall::Hinzufuegen | Pflichtfall::Zeigen, false, QStringLiteral("0") },
    };
    b.funktionen = { Funktion::BitteWaehlen, Funktion::Hinzufuegen, Funktion::Bearbeiten, Funktion::Loeschen,
        Funktion::PflichtfelderZeigen };
    b.loeschenBestaetigen = true;
    b.nachLoeschenLeeren = true;
    b.verwendet = Rueckmeldung::Text(
        QStringLiteral("Sie können diesen Beitrag nicht löschen, da er im Programm verwendet wird!"), Symbol::Fehler);
    return b;
}
