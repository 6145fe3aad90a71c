/*
 * Describes the master data editor for revenue accounts as plain data: table, key, input fields,
 * offered functions and behaviour after saving, which the constructor of frmErloeskonten hands to
 * its base class Stammdateneditor.
 */
#include "frmErloeskonten.h"

Stammdatenbeschreibung erloeskontenBeschreibung()
{
    Stammdatenbeschreibung b;
    b.fenstername = QStringLiteral("frmErloeskonten");
    b.titel = QStringLiteral("Erlöskonten");
    b.tabelle = QStringLiteral("Erloeskonten");
    b.schluessel = { QStringLiteral("ErloeskontoID"), QStringLiteral("Erlöskonto-ID:"),
        QStringLiteral("Erlöskonto-ID wird automatisch vergeben."), Schluesselvergabe::LetzterPlusEins };
    // The account number is mandatory both when adding and when editing, because the two cases are
    // combined as flags. The remark names neither a field type nor a mandatory case, so the
    // defaults of the structure apply.
    b.felder = {
        { QStringLiteral("Erloeskonto"), QStringLiteral("Erlöskonto:"),
            QStringLiteral("Geben Sie hier die Erlöskontonummer ein!"), Feldart::Text,
            Pflichtfall::Hinzufuegen | Pflichtfall::Bearbeiten },
        // Bemerkung ist nie NULL: ohne Eingabe ein leerer Text.
        { QStringLiteral("Bemerkung"), QStringLiteral("Bemerkungen:"),
            QStringLiteral("Geben Sie zusätzliche Bemerkungen zum Erlöskonto ein") },
    };
    b.funktionen = { Funktion::BitteWaehlen, Funktion::Hinzufuegen, Funktion::Bearbeiten, Funktion::Loeschen };
    // Hinzufügen und Löschen leeren nur die Felder, ohne Meldung.
    b.hinzugefuegt = {};
    b.geloescht = {};
    b.stempelNurDatum = true;
    b.tooltipAlsStatustext = true;
    b.nachHinzufuegen = Felderleeren::Alle;
    b.loeschenBestaetigen = true;
    b.nachLoeschenLeeren = true;
    return b;
}
