/*
 * Writes the SEPA file of a stored run again, and checks whether the stored runs have their files.
 * Both commands open the program database, call LaufdateienPruefen and report its findings through
 * laufpruefungAusgeben. For laufPruefenBefehl that report decides the exit code; laufDateiBefehl
 * goes on regardless and lets the result of LaufErneutErstellen decide. The main connection is
 * closed by a guard in both.
 */
#include "LaufBefehle.h"

#include "Befehlszeile.h"
#include "Datenbank.h"
#include "Laufneuerstellung.h"
#include "PainVersion.h"
#include "SepaLaufschritte.h"
#include "Programmdatenbank.h"
#include "Sitzung.h"
#include "Terminal.h"

#include <QDir>
#include <QScopeGuard>

namespace {

// Used by both commands: no file was written, or the check found a run without its file or could
// not be completed.
constexpr int LaufdateiGescheitert = 1;
// Lets a script distinguish an unknown run number from a run whose file could not be written.
constexpr int LaufFehlt = 3;

/// Meldet, was die Prüfung der Läufe fand; wahr, wenn jeder Lauf seine Datei hat.
bool laufpruefungAusgeben(const Laufdateipruefung& pruefung)
{
    for (const QString& pfad : pruefung.fertiggestellt)
        ausgeben(QStringLiteral("Fertiggestellt: %1").arg(QDir::toNativeSeparators(pfad)));
    for (const QString& text : pruefung.fehlend)
        fehlerAusgeben(text);
    if (pruefung.fehler.istFehler())
        fehlerAusgeben(QStringLiteral("Die Dateien der Läufe konnten nicht geprüft werden: %1").arg(pruefung.fehler.text));
    // A check that broke off counts as failed even if fehlend is empty, since nothing is then
    // known about the remaining runs. Completed files alone do not spoil the result: two in
    // fertiggestellt and none in fehlend still give true.
    return pruefung.fehlend.isEmpty() && !pruefung.fehler.istFehler();
}

} // namespace

int laufDateiBefehl(const QStringList& argumente)
{
    Befehlszeile zeile(QStringLiteral("lauf-datei"),
        QStringLiteral("SEPA-Datei eines gespeicherten Laufs neu erstellen, ohne Daten zu ändern "
                       "(Rückgabewert 0: Datei geschrieben, 1: keine Datei, 3: Lauf unbekannt)"));
    zeile.mitProgrammordner()
        .option(QStringLiteral("ordner"), QStringLiteral("DIR"), QStringLiteral("Zielordner der SEPA-Datei"))
        .option(QStringLiteral("pain"), QStringLiteral("VERSION"),
            QStringLiteral("pain-Version (Vorgabe: die Version, die Banken heute annehmen; "
                           "pain.008.002.02 und pain.008.003.02 sind veraltet)"))
        .option(QStringLiteral("termin"), QStringLiteral("DATUM"),
            QStringLiteral("neuer Ausführungstermin (Vorgabe: der des Laufs, wenn die Bank ihn noch annimmt, "
                           "sonst der früheste)"))
        .argument(QStringLiteral("N"), QStringLiteral("Laufnummer (SEPA-Index)"));
    if (const std::optional<int> ende = zeile.lesen(argumente))
        return *ende;
    bool zahl = false;
    // A missing argument becomes an empty string, for which toLongLong clears zahl. "12" gives 12;
    // "0" and "-4" are numbers but fall to the range check below.
    const qint64 SepaIndex = zeile.argumente().value(0).toLongLong(&zahl);
    const QString ordner = zeile.wert(QStringLiteral("ordner"));
    // --ordner is declared as an option but is required, as there is no default folder for this
    // command. If both values are wrong, the message names the run number first.
    if (!zahl || SepaIndex <= 0 || ordner.isEmpty()) {
        fehlerAusgeben((!zahl || SepaIndex <= 0 ? QStringLiteral("Die Laufnummer muss eine Zahl größer 0 sein.")
                                                : QStringLiteral("--ordner fehlt."))
            + QStringLiteral("\n\n") + zeile.aufruf());
        return Befehlszeile::Aufruffehler;
    }
    // nullopt means that the text is no date. Without the option the invalid QDate is passed on in
    // the order, where it stands for "no date chosen".
    const std::optional<QDate> termin = zeile.datum(QStringLiteral("termin"));
    if (!termin) {
        fehlerAusgeben(QStringLiteral("Der Termin ist kein Datum (TT.MM.JJJJ oder JJJJ-MM-TT).\n\n") + zeile.aufruf());
        return Befehlszeile::Aufruffehler;
    }
    if (!programmdatenbankOeffnen(zeile.programmordner()))
        return Befehlszeile::Aufruffehler;
    const auto schliessen = qScopeGuard([] { verbindungSchliessen(Verbindung::Haupt); });
    // Has to follow the opening, which sets up the session. An existing name is kept; otherwise
    // USER is taken, and "tavctl" where that variable is not set, as can happen under cron.
    if (sitzung().Anwender.isEmpty())
        sitzung().Anwender = qEnvironmentVariable("USER", QStringLiteral("tavctl"));
    // Was andere Läufe nach einem Abbruch brauchen, kommt zuerst; diesen hier hindert es nicht.
    static_cast<void>(laufpruefungAusgeben(LaufdateienPruefen()));

    // The version is handed on as typed and may be empty. Neither it nor the date is replaced by a
    // default in this function.
    Neuerstellungsauftrag auftrag;
    auftrag.Termin = *termin;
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
    // Version and date are taken from the result and not from the order, because the order may
    // have left both open.
    ausgeben(QStringLiteral("Version: %1").arg(PainBezeichnung(ergebnis.painVersion)));
    ausgeben(QStringLiteral("Termin: %1").arg(ergebnis.Termin.toString(Qt::ISODate)));
    for (const auto& [typ, pfad] : ergebnis.dateien)
        ausgeben(typ.isEmpty() ? QStringLiteral("Datei: %1").arg(QDir::toNativeSeparators(pfad))
                               : QStringLiteral("Datei: %1 (%2)").arg(QDir::toNativeSeparators(pfad), typ));
    for (const QString& gesichert : ergebnis.gesichert)
        ausgeben(gesichert);
    return 0;
}

int laufPruefenBefehl(const QStringList& argumente)
{
    Befehlszeile zeile(QStringLiteral("lauf-pruefen"),
        QStringLiteral("Dateien abgebrochener Läufe fertigstellen und Läufe ohne Datei nennen "
                       "(Rückgabewert 0: jeder Lauf hat seine Datei, 1: mindestens einer nicht)"));
    zeile.mitProgrammordner();
    if (const std::optional<int> ende = zeile.lesen(argumente))
        return *ende;
    if (!programmdatenbankOeffnen(zeile.programmordner()))
        return Befehlszeile::Aufruffehler;
    const auto schliessen = qScopeGuard([] { verbindungSchliessen(Verbindung::Haupt); });
    // Files completed during this very call count as present, so a run repaired just now does not
    // lead to exit code 1.
    return laufpruefungAusgeben(LaufdateienPruefen()) ? 0 : LaufdateiGescheitert;
}
