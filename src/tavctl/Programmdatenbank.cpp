/*
 * Sets up the session for a program folder and then opens its database as the main connection. A
 * server password is asked for only when the first attempt is refused, and there is exactly one
 * further attempt.
 */
#include "Programmdatenbank.h"

#include "Datenbank.h"
#include "DatenbankAnlage.h"
#include "Sitzung.h"
#include "Terminal.h"

bool programmdatenbankOeffnen(const QString& programmordner)
{
    // Wie im Programm: die Sitzung nennt auch den Namen, unter dem die Einstellungen liegen.
    SitzungInitialisieren(programmordner);
    const QString pfad = datenbankPfad(programmordner);
    DbFehler fehler = datenbankOeffnen(pfad, Verbindung::Haupt);
    if (fehler.nummer == Jet::AnmeldungAbgelehnt) {
        const QString kennwort = kennwortAbfragen(QStringLiteral("Kennwort für den Datenbankserver: "));
        // An empty answer, which is also what comes back without a terminal, skips the second
        // attempt; the refusal from the first one is then reported below.
        if (!kennwort.isEmpty()) {
            serverKennwortMerken(kennwort);
            fehler = datenbankOeffnen(pfad, Verbindung::Haupt);
        }
    }
    if (fehler.istFehler()) {
        fehlerAusgeben(QStringLiteral("Die Datenbank %1 kann nicht geöffnet werden: %2").arg(pfad, fehler.text));
        return false;
    }
    return true;
}
