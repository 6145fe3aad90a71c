/*
 * Looks up the first argument in a table of commands and passes the remaining ones to the function
 * found there, whose return value becomes the exit code. The same table feeds the help text, so a
 * command entered once is both callable and listed. The application object and the German Qt texts
 * are set up before any command runs.
 */
#include "AustauschBefehle.h"
#include "BankBefehle.h"
#include "BerichtBefehle.h"
#include "Befehlszeile.h"
#include "DatenbankBefehle.h"
#include "EinzugBefehle.h"
#include "Gebietsschema.h"
#include "KontoauszugBefehle.h"
#include "LaufBefehle.h"
#include "SicherungBefehle.h"
#include "StatistikBefehle.h"
#include "Terminal.h"

#include <QCoreApplication>

#include <algorithm>
#include <functional>
#include <map>

namespace {

struct Befehl {
    // Receives the arguments without the program and command name and returns the exit code of the
    // process.
    std::function<int(const QStringList&)> ausfuehren;
    QString zweck;
};

// The table is built on the first call and lives until the program ends, so the references and
// iterators handed out stay valid. std::map sorts by name, so the help lists commands
// alphabetically whatever their order here.
const std::map<QString, Befehl>& befehle()
{
    static const std::map<QString, Befehl> tabelle {
        { QStringLiteral("datenbank-anlegen"),
            { datenbankAnlegenBefehl, QStringLiteral("neuen Programmordner mit DB/Daten.mdb anlegen") } },
        { QStringLiteral("iban-berechnen"),
            { ibanBerechnenBefehl, QStringLiteral("IBAN aus Bankleitzahl und Kontonummer bilden") } },
        { QStringLiteral("iban-pruefen"), { ibanPruefenBefehl, QStringLiteral("Prüfziffer einer IBAN prüfen") } },
        { QStringLiteral("blz-import"), { blzImportBefehl, QStringLiteral("Bankleitzahlen ersetzen") } },
        { QStringLiteral("einzug"),
            { einzugBefehl, QStringLiteral("Einzugslauf: fällige Beiträge einziehen, SEPA-Datei schreiben") } },
        { QStringLiteral("bericht"), { berichtBefehl, QStringLiteral("einen Bericht als PDF schreiben") } },
        { QStringLiteral("statistik"),
            { statistikBefehl, QStringLiteral("Mitglieder-, Umsatz- und Einzugsstatistik als CSV ausgeben") } },
        { QStringLiteral("lauf-datei"),
            { laufDateiBefehl, QStringLiteral("SEPA-Datei eines gespeicherten Laufs neu erstellen") } },
        { QStringLiteral("lauf-pruefen"),
            { laufPruefenBefehl,
                QStringLiteral("Dateien abgebrochener Läufe fertigstellen, Läufe ohne Datei nennen") } },
        { QStringLiteral("kontoauszug-import"),
            { kontoauszugImportBefehl, QStringLiteral("Kontoauszug (CSV, camt.053) einlesen, Rücklastschriften zuordnen") } },
        { QStringLiteral("sicherung"), { sicherungBefehl, QStringLiteral("Datenbank sichern und die Sicherung prüfen") } },
        { QStringLiteral("wiederherstellen"),
            { wiederherstellenBefehl, QStringLiteral("eine Sicherung prüfen und wiederherstellen") } },
        { QStringLiteral("csv-export"),
            { csvExportBefehl, QStringLiteral("eine Tabelle der Schnittstelle als Semikolon-Datei schreiben") } },
        { QStringLiteral("csv-import"),
            { csvImportBefehl, QStringLiteral("eine Semikolon-Datei in eine Tabelle einlesen, ganz oder gar nicht") } },
        { QStringLiteral("beispieldaten"),
            { beispieldatenBefehl, QStringLiteral("Beispielbestand mit N fälligen Mitgliedern anlegen") } },
    };
    return tabelle;
}

QString uebersicht()
{
    QStringList zeilen { QStringLiteral("Aufruf: tavctl BEFEHL [ARGUMENTE]"),
        QStringLiteral("\"tavctl BEFEHL --help\" zeigt die Argumente eines Befehls."), QString(),
        QStringLiteral("Befehle:") };
    // The longest name sets the column width: "kontoauszug-import" has 18 characters, so names are
    // padded to 21 and "einzug" is followed by 15 spaces. The first loop has to finish before any
    // row is built.
    qsizetype breite = 0;
    for (const auto& [name, befehl] : befehle())
        breite = std::max(breite, name.size());
    for (const auto& [name, befehl] : befehle())
        zeilen.append(QStringLiteral("  ") + name.leftJustified(breite + 3) + befehl.zweck);
    return zeilen.join(QLatin1Char('\n'));
}

} // namespace

int main(int argc, char* argv[])
{
    // Has to stay alive until main returns, because the argument list and the commands rely on the
    // application object.
    const auto app = tavctlAnwendung(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("TAV"));
    deutscheQtTexteLaden();
    // Drops the program name. Without further arguments value(0) gives an empty string instead of
    // reading past the end.
    const QStringList argumente = QCoreApplication::arguments().mid(1);
    const QString erstes = argumente.value(0);
    // Requested help goes to standard output with code 0; the same text after a wrong call goes to
    // the error output with an error code, so it never mixes with piped data.
    if (erstes == QLatin1String("--help") || erstes == QLatin1String("-h")) {
        ausgeben(uebersicht());
        return 0;
    }
    // The match is exact and case-sensitive, so "Einzug" is not found.
    const auto it = befehle().find(erstes);
    if (it == befehle().end()) {
        // With no command at all there is no name to complain about, so only the overview is
        // printed.
        fehlerAusgeben(
            (erstes.isEmpty() ? QString() : QStringLiteral("Unbekannter Befehl: %1\n\n").arg(erstes)) + uebersicht());
        return Befehlszeile::Aufruffehler;
    }
    return it->second.ausfuehren(argumente.mid(1));
}
