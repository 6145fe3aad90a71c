/*
 * Runs three bank commands of tavctl, each ending in a message and an exit status. Each one
 * describes its arguments to a Befehlszeile, returns at once if lesen() yields a status, and only
 * then does its work. Two of them need the program database, so they open it after the command
 * line has been accepted and close the main connection before reporting the result; the IBAN check
 * opens no database.
 */
#include "BankBefehle.h"

#include "BLZImport.h"
#include "Befehlszeile.h"
#include "Datenbank.h"
#include "Iban.h"
#include "Programmdatenbank.h"
#include "Terminal.h"

int ibanBerechnenBefehl(const QStringList& argumente)
{
    Befehlszeile zeile(
        QStringLiteral("iban-berechnen"), QStringLiteral("IBAN aus Bankleitzahl und Kontonummer bilden"));
    zeile.mitProgrammordner()
        .argument(QStringLiteral("LAND"), QStringLiteral("Länderkennzeichen, z. B. DE"))
        .argument(QStringLiteral("BLZ"), QStringLiteral("Bankleitzahl"))
        .argument(QStringLiteral("KONTO"), QStringLiteral("Kontonummer"));
    if (const std::optional<int> ende = zeile.lesen(argumente))
        return *ende;
    // lesen() has rejected every count other than three, so the indices 0 to 2 exist.
    const QStringList werte = zeile.argumente();
    if (!programmdatenbankOeffnen(zeile.programmordner()))
        return 2;
    DbFehler fehler;
    const QString iban = IBANBerechnen(werte.at(0), werte.at(1), werte.at(2), &fehler);
    verbindungSchliessen(Verbindung::Haupt);
    // The database error is tested before the empty result; otherwise a failed read could be
    // reported as a country without an IBAN, with status 1 instead of 2.
    if (fehler.istFehler()) {
        fehlerAusgeben(QStringLiteral("Fehler beim Lesen der Länderformate: %1").arg(fehler.text));
        return 2;
    }
    if (iban.isEmpty()) {
        fehlerAusgeben(QStringLiteral("Für das Land \"%1\" kann keine IBAN berechnet werden.").arg(werte.at(0)));
        return 1;
    }
    ausgeben(iban);
    return 0;
}

int ibanPruefenBefehl(const QStringList& argumente)
{
    Befehlszeile zeile(QStringLiteral("iban-pruefen"), QStringLiteral("Prüfziffer prüfen (Rückgabewert 0: gültig)"));
    // "DE89 3704 …" ohne Anführungszeichen kommt als mehrere Argumente an.
    zeile.argument(QStringLiteral("IBAN"), QStringLiteral("die IBAN, auch in Gruppen mit Leerzeichen"),
        Befehlszeile::Anzahl::EinmalOderOefter);
    if (const std::optional<int> ende = zeile.lesen(argumente))
        return *ende;
    // Joined without a separator, so DE89 and 3704 become DE893704. An argument quoted as one
    // piece keeps its inner spaces here, hence the stripping in the success message.
    const QString iban = zeile.argumente().join(QString());
    if (!IBANPruefen(iban)) {
        fehlerAusgeben(QStringLiteral("IBAN ungültig: %1").arg(iban));
        return 1;
    }
    ausgeben(QStringLiteral("IBAN gültig: %1").arg(ibanOhneLeerzeichen(iban)));
    return 0;
}

int blzImportBefehl(const QStringList& argumente)
{
    const QString erzwingen = QStringLiteral("erzwingen");
    Befehlszeile zeile(
        QStringLiteral("blz-import"), QStringLiteral("Bankleitzahlen ersetzen (BLZ.csv oder Datei der Bundesbank)"));
    zeile.mitProgrammordner()
        .schalter(erzwingen,
            QStringLiteral("auch eine Datei einlesen, die das Verzeichnis unter 90 % seiner Zeilen oder unter "
                           "10.000 Bankleitzahlen verkleinert"))
        .argument(QStringLiteral("DATEI"), QStringLiteral("die neue Bankleitzahlendatei"));
    if (const std::optional<int> ende = zeile.lesen(argumente))
        return *ende;
    if (!programmdatenbankOeffnen(zeile.programmordner()))
        return 2;
    // The command cannot ask back while it runs: without --erzwingen a needed confirmation ends in
    // RueckfrageNoetig and status 1, and the user repeats the call with the switch.
    const BLZImportergebnis ergebnis = BLZImportieren(zeile.argumente().constFirst(),
        zeile.gesetzt(erzwingen) ? BLZVerkleinerung::Erlauben : BLZVerkleinerung::Rueckfragen,
        fortschrittAufFehlerausgabe(QStringLiteral("Bankleitzahlen")));
    verbindungSchliessen(Verbindung::Haupt);
    switch (ergebnis.stand) {
    case BLZImportergebnis::Stand::Eingelesen:
        ausgeben(QStringLiteral("Bankleitzahlen installiert: %1 Zeilen").arg(ergebnis.neu));
        return 0;
    case BLZImportergebnis::Stand::RueckfrageNoetig:
        fehlerAusgeben(QStringLiteral("Bankleitzahlen nicht installiert: %1\nDas Verzeichnis bleibt unverändert; "
                                      "--erzwingen liest die Datei trotzdem ein.")
                           .arg(blzVerkleinerungText(ergebnis)));
        return 1;
    // Leaves the switch for the error message below it.
    case BLZImportergebnis::Stand::Fehler:
        break;
    }
    fehlerAusgeben(QStringLiteral("Bankleitzahlen konnten nicht installiert werden: %1").arg(ergebnis.fehler));
    return 1;
}
