/*
 * Runs the two tavctl commands that move one database table to or from a semicolon-separated file.
 * Both take the same path: describe the call in a Befehlszeile, let lesen() end the command early,
 * open the program database, hand hauptverbindung() to Tabellenaustausch and turn its result into
 * messages and an exit status. File format and table access sit in Tabellenaustausch; the code
 * here decides what counts as a failure, and that includes a transfer that went through with
 * losses.
 */
#include "AustauschBefehle.h"

#include "Befehlszeile.h"
#include "Datenbank.h"
#include "Programmdatenbank.h"
#include "Sitzung.h"
#include "Tabellenaustausch.h"
#include "Terminal.h"

#include <QScopeGuard>

namespace {

// Status for a transfer that was attempted but failed or stayed incomplete. It differs from
// Befehlszeile::Aufruffehler (2), so a script can tell the two apart.
constexpr int AustauschGescheitert = 1;

} // namespace

int csvExportBefehl(const QStringList& argumente)
{
    Befehlszeile zeile(QStringLiteral("csv-export"),
        QStringLiteral("eine Tabelle der Schnittstelle als Semikolon-Datei schreiben (UTF-8 mit Byte-Order-Mark)"));
    zeile.mitProgrammordner()
        .schalter(QStringLiteral("windows-1252"),
            QStringLiteral("für ältere Programme in Windows-1252 schreiben; nennt, was sich so nicht schreiben ließ"))
        .argument(QStringLiteral("TABELLE"), QStringLiteral("Name der Tabelle, etwa Mitgliederstamm"))
        .argument(QStringLiteral("DATEI"), QStringLiteral("die Datei, die geschrieben wird"));
    // Has to come before the database is opened: --help ends with 0 and a wrong call with 2
    // without touching any data.
    if (const std::optional<int> ende = zeile.lesen(argumente))
        return *ende;
    // A database that cannot be opened shares status 2 with a wrong call; it does not count as a
    // failed transfer.
    if (!programmdatenbankOeffnen(zeile.programmordner()))
        return Befehlszeile::Aufruffehler;
    // Created after the opening succeeded, so each return below closes the main connection, the
    // failure paths included.
    const auto schliessen = qScopeGuard([] { verbindungSchliessen(Verbindung::Haupt); });
    const Tabellenaustausch::Kodierung kodierung = zeile.gesetzt(QStringLiteral("windows-1252"))
        ? Tabellenaustausch::Kodierung::Windows1252
        : Tabellenaustausch::Kodierung::Utf8;
    // Both indexes exist because lesen() has already refused a call that does not have exactly two
    // arguments.
    const Tabellenaustausch::Exportergebnis ergebnis = Tabellenaustausch::exportieren(
        hauptverbindung(), zeile.argumente().at(0), zeile.argumente().at(1), kodierung);
    if (!ergebnis.erfolgreich()) {
        fehlerAusgeben(QStringLiteral("Der Export ist gescheitert: %1").arg(ergebnis.fehler));
        return AustauschGescheitert;
    }
    ausgeben(QStringLiteral("%1 Zeilen nach %2 geschrieben.").arg(ergebnis.zeilen).arg(zeile.argumente().at(1)));
    // The file has been written by now and the line count reported. Status 1 still follows,
    // because characters were replaced and the file no longer matches the table exactly.
    if (!ergebnis.nichtDarstellbar.isEmpty()) {
        fehlerAusgeben(QStringLiteral("In Windows-1252 nicht darstellbar (als „?“ geschrieben):\n")
            + ergebnis.nichtDarstellbar.join(QLatin1Char('\n')));
        return AustauschGescheitert;
    }
    return 0;
}

int csvImportBefehl(const QStringList& argumente)
{
    Befehlszeile zeile(QStringLiteral("csv-import"),
        QStringLiteral("eine Semikolon-Datei in eine Tabelle der Schnittstelle einlesen, ganz oder gar nicht"));
    zeile.mitProgrammordner()
        .schalter(QStringLiteral("probelauf"), QStringLiteral("nur prüfen, nichts speichern"))
        .argument(QStringLiteral("TABELLE"), QStringLiteral("Name der Tabelle, etwa Mitgliederstamm"))
        .argument(QStringLiteral("DATEI"), QStringLiteral("die Datei, die gelesen wird"));
    if (const std::optional<int> ende = zeile.lesen(argumente))
        return *ende;
    if (!programmdatenbankOeffnen(zeile.programmordner()))
        return Befehlszeile::Aufruffehler;
    const auto schliessen = qScopeGuard([] { verbindungSchliessen(Verbindung::Haupt); });
    const bool probelauf = zeile.gesetzt(QStringLiteral("probelauf"));
    // Trial run and real import go through the same call and the same error handling here; the
    // flag and the wording of the closing message are what differ.
    const Tabellenaustausch::Importergebnis ergebnis
        = Tabellenaustausch::importieren(hauptverbindung(), zeile.argumente().at(0), zeile.argumente().at(1), probelauf,
            fortschrittAufFehlerausgabe(QStringLiteral("Import")));
    if (!ergebnis.erfolgreich()) {
        fehlerAusgeben(QStringLiteral("Der Import ist gescheitert, nichts wurde gespeichert. %1").arg(ergebnis.fehler));
        return AustauschGescheitert;
    }
    ausgeben((probelauf ? QStringLiteral("Probelauf: %1 Zeilen wären gespeichert worden.")
                        : QStringLiteral("%1 Zeilen gespeichert."))
                 .arg(ergebnis.gespeichert));
    // Duplicates leave erfolgreich() true, so the count above has already been printed. Status 1
    // then tells the caller that some rows of the file were not taken over; a trial run ends the
    // same way.
    if (ergebnis.doppelt > 0) {
        fehlerAusgeben(QStringLiteral("Einige Daten waren bereits im System vorhanden und wurden nicht importiert. "
                                      "Anzahl der nicht importierten Daten: %1")
                           .arg(ergebnis.doppelt));
        return AustauschGescheitert;
    }
    return 0;
}
