#include "Programmdatenbank.h"

#include "Datenbank.h"
#include "DatenbankAnlage.h"
#include "Terminal.h"

bool programmdatenbankOeffnen(const QString& programmordner)
{
    const QString pfad = datenbankPfad(programmordner);
    DbFehler fehler = datenbankOeffnen(pfad, Verbindung::Haupt);
    if (fehler.nummer == Jet::AnmeldungAbgelehnt) {
        const QString kennwort = kennwortAbfragen(QStringLiteral("Kennwort für den Datenbankserver: "));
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
