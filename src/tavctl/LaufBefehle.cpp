/*
 * Turns the arguments of one command into a job for LaufErneutErstellen() and the result into
 * output lines and an exit code. Control passes four stages in a fixed order: parsing, checking
 * the values, opening the database, rebuilding the file; the first stage that fails ends the
 * command with its code. The result lines go to standard output only after success, while the
 * messages written here for failures go to the error output.
 */
#include "LaufBefehle.h"

#include "Befehlszeile.h"
#include "Datenbank.h"
#include "Laufneuerstellung.h"
#include "Programmdatenbank.h"
#include "Sitzung.h"
#include "Terminal.h"

#include <QDir>
#include <QScopeGuard>

namespace {

constexpr int LaufdateiGescheitert = 1;
// Kept apart from LaufdateiGescheitert so that a calling script can tell an unknown run from a
// file that could not be produced.
constexpr int LaufFehlt = 3;

} // namespace

int laufDateiBefehl(const QStringList& argumente)
{
    Befehlszeile zeile(QStringLiteral("lauf-datei"),
        QStringLiteral("SEPA-Datei eines gespeicherten Laufs neu erstellen, ohne Daten zu ändern "
                       "(Rückgabewert 0: Datei geschrieben, 1: keine Datei, 3: Lauf unbekannt)"));
    zeile.mitProgrammordner()
        .option(QStringLiteral("ordner"), QStringLiteral("DIR"), QStringLiteral("Zielordner der SEPA-Datei"))
        .option(QStringLiteral("pain"), QStringLiteral("VERSION"),
            QStringLiteral("pain-Version (Vorgabe: die Version, die Banken heute annehmen)"))
        .argument(QStringLiteral("N"), QStringLiteral("Laufnummer (SEPA-Index)"));
    // A value here means the command is already finished, and it becomes the exit code unchanged.
    if (const std::optional<int> ende = zeile.lesen(argumente))
        return *ende;
    bool zahl = false;
    const qint64 SepaIndex = zeile.argumente().value(0).toLongLong(&zahl);
    const QString ordner = zeile.wert(QStringLiteral("ordner"));
    // value(0) gives an empty string when N is missing, so that case fails the conversion just
    // like "abc". "0" and "-5" do convert and are caught by the range check.
    if (!zahl || SepaIndex <= 0 || ordner.isEmpty()) {
        fehlerAusgeben((!zahl || SepaIndex <= 0 ? QStringLiteral("Die Laufnummer muss eine Zahl größer 0 sein.")
                                                : QStringLiteral("--ordner fehlt."))
            + QStringLiteral("\n\n") + zeile.aufruf());
        return Befehlszeile::Aufruffehler;
    }
    if (!programmdatenbankOeffnen(zeile.programmordner()))
        return Befehlszeile::Aufruffehler;
    // Set up only after a successful open, so that each return below closes the main connection.
    const auto schliessen = qScopeGuard([] { verbindungSchliessen(Verbindung::Haupt); });
    // A name already present in the session wins; otherwise USER is taken, and "tavctl" if that
    // variable is not set.
    if (sitzung().Anwender.isEmpty())
        sitzung().Anwender = qEnvironmentVariable("USER", QStringLiteral("tavctl"));

    Neuerstellungsauftrag auftrag;
    auftrag.SepaIndex = SepaIndex;
    auftrag.ordner = ordner;
    auftrag.painVersion = zeile.wert(QStringLiteral("pain"));
    const Neuerstellungsergebnis ergebnis = LaufErneutErstellen(auftrag);
    if (!ergebnis.erfolgreich()) {
        fehlerAusgeben(ergebnis.fehler);
        return ergebnis.keinLauf ? LaufFehlt : LaufdateiGescheitert;
    }
    ausgeben(QStringLiteral("Laufnummer: %1").arg(SepaIndex));
    ausgeben(QStringLiteral("Anzahl: %1").arg(ergebnis.anzahl));
    ausgeben(QStringLiteral("Summe: %1 EUR").arg(ergebnis.summe.technisch()));
    ausgeben(QStringLiteral("Version: %1").arg(ergebnis.painVersion));
    ausgeben(QStringLiteral("Datei: %1").arg(QDir::toNativeSeparators(ergebnis.pfad)));
    return 0;
}
