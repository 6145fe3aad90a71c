#include "frmErloeskonten.h"

Stammdatenbeschreibung erloeskontenBeschreibung()
{
    Stammdatenbeschreibung b;
    b.fenstername = QStringLiteral("frmErloeskonten");
    b.titel = QStringLiteral("Erlöskonten");
    b.tabelle = QStringLiteral("Erloeskonten");
    b.schluessel = { QStringLiteral("ErloeskontoID"), QStringLiteral("Erlöskonto-ID:"),
        QStringLiteral("Erlöskonto-ID wird automatisch vergeben."), Schluesselvergabe::LetzterPlusEins };
    b.felder = {
        { QStringLiteral("Erloeskonto"), QStringLiteral("Erlöskonto:"),
            QStringLiteral("Geben Sie hier die Erlöskontonummer ein!"), Feldart::Text,
            Pflichtfall::Hinzufuegen | Pflichtfall::Bearbeiten },
        // Bemerkung ist nie NULL: ohne Eingabe ein leerer Text.
        { QStringLiteral("Bemerkung"), QStringLiteral("Bemerkungen:"),
            QStringLiteral("Geben Sie zusätzliche Bemerkungen zum Erlöskonto ein") },
    };
    b.funktionen = { Funktion::BitteWaehlen, Funktion::Hinzufuegen, Funktion::Bearbeiten, Funktion::Loeschen };
    // Nach dem Hinzufügen bleibt der neue Satz mit seinem Schlüssel zu sehen, und die Meldung
    // sagt, dass er gespeichert ist; nach dem Löschen sind die Felder leer.
    b.geloescht = Rueckmeldung::Katalog(69);
    b.stempelNurDatum = true;
    b.tooltipAlsStatustext = true;
    b.loeschenBestaetigen = true;
    b.nachLoeschenLeeren = true;
    return b;
}
