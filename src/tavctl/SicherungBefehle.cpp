/*
 * Backs up the database and restores it from a backup. Both commands settle the session first
 * (program folder, user name, ServerBetrieb), then fill an order for Datensicherung, run it and
 * print the paths from the result. For a backup the password is obtained before the database is
 * opened; for a restore it is asked for later, and just when the file is an archive. An empty
 * password means "none" throughout, so both commands stop when one is needed but missing.
 */
#include "SicherungBefehle.h"

#include "Befehlszeile.h"
#include "Datenbank.h"
#include "DatenbankAnlage.h"
#include "Datensicherung.h"
#include "Programmdatenbank.h"
#include "Sicherungsarchiv.h"
#include "Sitzung.h"
#include "Terminal.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>

namespace {

// Also returned when a required password is missing, because no backup or restore takes place
// then.
constexpr int SicherungGescheitert = 1;

/// Wie im Programm steht im Protokoll, wer sicherte; ohne Anmeldung das Konto des Aufrufs.
void anwenderSetzen()
{
    // Called after the session has been set up, so that a name already entered there is kept and
    // USER serves merely as a substitute.
    if (sitzung().Anwender.isEmpty())
        sitzung().Anwender = qEnvironmentVariable("USER", QStringLiteral("tavctl"));
}

/// Das Kennwort verschlüsselter Sicherungen: aus der Umgebung (cron), sonst vom Terminal; nie als Argument.
QString sicherungskennwort(bool bestaetigen)
{
    // A value from the environment is taken without a second entry, even with bestaetigen set, so
    // that unattended runs are not held up by a question.
    const QString ausUmgebung = qEnvironmentVariable("TAV_SICHERUNG_KENNWORT");
    if (!ausUmgebung.isEmpty())
        return ausUmgebung;
    const QString kennwort = kennwortAbfragen(QStringLiteral("Kennwort der Sicherung: "));
    // bestaetigen is true for a new backup, where an unnoticed typing error would make the archive
    // unreadable later. For a restore it is false, since the password already exists and one entry
    // is enough.
    if (kennwort.isEmpty() || !bestaetigen)
        return kennwort;
    if (kennwortAbfragen(QStringLiteral("Kennwort wiederholen: ")) != kennwort) {
        fehlerAusgeben(QStringLiteral("Die Kennwörter stimmen nicht überein."));
        // A mismatch is reported as an empty string, like a cancelled entry. There is no second
        // attempt here; the caller ends the command.
        return {};
    }
    return kennwort;
}

} // namespace

int sicherungBefehl(const QStringList& argumente)
{
    Befehlszeile zeile(QStringLiteral("sicherung"),
        QStringLiteral("Datenbank sichern und die Sicherung prüfen; nennt die Datei (Rückgabewert 0: gesichert, "
                       "1: keine Sicherung)"));
    zeile.mitProgrammordner()
        .option(QStringLiteral("ziel"), QStringLiteral("ORDNER"),
            QStringLiteral("Zielordner (Vorgabe: der Sicherungsordner der Einstellungen, sonst Backup/)"))
        .schalter(QStringLiteral("verschluesseln"), QStringLiteral("als ZIP mit AES-256 verschlüsseln, für Sicherungen, die das Haus verlassen (Kennwort aus "
                           "TAV_SICHERUNG_KENNWORT oder vom Terminal)"));
    if (const std::optional<int> ende = zeile.lesen(argumente))
        return *ende;
    QString kennwort;
    if (zeile.gesetzt(QStringLiteral("verschluesseln"))) {
        // Lieber keine Sicherung als eine, die unverschlüsselt das Haus verlässt.
        kennwort = sicherungskennwort(true);
        // A backup without --verschluesseln also carries an empty password in its order. Going on
        // here would make the two cases indistinguishable, so the command has to stop.
        if (kennwort.isEmpty()) {
            fehlerAusgeben(QStringLiteral("Für eine verschlüsselte Sicherung fehlt das Kennwort (TAV_SICHERUNG_KENNWORT "
                                          "oder am Terminal); es wurde nichts gesichert."));
            return SicherungGescheitert;
        }
    }
    if (!programmdatenbankOeffnen(zeile.programmordner()))
        return Befehlszeile::Aufruffehler;
    const auto schliessen = qScopeGuard([] { verbindungSchliessen(Verbindung::Haupt); });
    anwenderSetzen();
    // The program database counts as a front for a server when its table Anwender is a link. This
    // needs DatenbankPfad, which is available once the session is set up, and it must be settled
    // before Datensicherung::sichern is called.
    sitzung().ServerBetrieb = !verknuepfungLesen(sitzung().DatenbankPfad, QStringLiteral("Anwender")).isEmpty();

    Datensicherung::Auftrag auftrag;
    // Stays empty without --ziel; the fallback named in the option text is not worked out in this
    // function.
    auftrag.ordner = zeile.wert(QStringLiteral("ziel"));
    auftrag.kennwort = kennwort;
    auftrag.fortschritt = fortschrittAufFehlerausgabe(QStringLiteral("Sicherung"));
    const Datensicherung::Ergebnis ergebnis = Datensicherung::sichern(auftrag);
    if (!ergebnis.erfolgreich()) {
        fehlerAusgeben(QStringLiteral("Es trat ein Fehler bei der Datensicherung auf: %1").arg(ergebnis.fehler));
        return SicherungGescheitert;
    }
    // Hints accompany a successful backup. They go through fehlerAusgeben, which keeps them apart
    // from the result lines, and leave the exit code at 0.
    for (const QString& hinweis : ergebnis.hinweise)
        fehlerAusgeben(hinweis);
    for (const QString& alt : ergebnis.entfernt)
        ausgeben(QStringLiteral("Entfernt: %1").arg(QDir::toNativeSeparators(alt)));
    ausgeben(QStringLiteral("Datei: %1").arg(QDir::toNativeSeparators(ergebnis.pfad)));
    return 0;
}

int wiederherstellenBefehl(const QStringList& argumente)
{
    Befehlszeile zeile(QStringLiteral("wiederherstellen"),
        QStringLiteral("eine Sicherung prüfen und wiederherstellen, nach einer Sicherheitskopie des jetzigen Standes "
                       "(Rückgabewert 0: wiederhergestellt, 1: abgelehnt oder gescheitert, nichts geändert)"));
    zeile.mitProgrammordner()
        .option(QStringLiteral("server"), QStringLiteral("VERBINDUNG"),
            QStringLiteral("Serverbetrieb: die leere Zieldatenbank, etwa \"DSN=Verein;DATABASE=TAV2\""))
        .schalter(QStringLiteral("ohne-pruefsumme"),
            QStringLiteral("auch ohne die Prüfsummendatei DATEI.sha256 wiederherstellen (ein verändertes Byte fällt dann "
                           "nicht auf)"))
        .argument(QStringLiteral("DATEI"), QStringLiteral("die Sicherung (Daten_….mdb oder DatenSQL_….dump)"));
    if (const std::optional<int> ende = zeile.lesen(argumente))
        return *ende;
    // Fehlt die Datenbankdatei, ist die Wiederherstellung gerade das Mittel: dann ohne sie (lokal).
    if (!QFileInfo::exists(datenbankPfad(zeile.programmordner())))
        SitzungInitialisieren(zeile.programmordner());
    else if (!programmdatenbankOeffnen(zeile.programmordner()))
        return Befehlszeile::Aufruffehler;
    // Also runs after the branch that opened no database, so verbindungSchliessen has to cope with
    // a main connection that was never opened.
    const auto schliessen = qScopeGuard([] { verbindungSchliessen(Verbindung::Haupt); });
    anwenderSetzen();
    // The existence test comes first and short-circuits: without a database file no link is read
    // and ServerBetrieb becomes false, which leads to a local restore.
    sitzung().ServerBetrieb = QFileInfo::exists(sitzung().DatenbankPfad)
        && !verknuepfungLesen(sitzung().DatenbankPfad, QStringLiteral("Anwender")).isEmpty();

    Datensicherung::Wiederherstellung auftrag;
    auftrag.serverZiel = zeile.wert(QStringLiteral("server"));
    auftrag.ohnePruefsumme = zeile.gesetzt(QStringLiteral("ohne-pruefsumme"));
    const QString datei = zeile.argumente().value(0);
    // The file itself decides whether a password is needed, so there is no switch for it. For an
    // unencrypted backup the terminal is not asked and auftrag.kennwort stays empty.
    if (Sicherungsarchiv::istArchiv(datei)) {
        auftrag.kennwort = sicherungskennwort(false);
        if (auftrag.kennwort.isEmpty()) {
            fehlerAusgeben(QStringLiteral("Die Sicherung %1 ist verschlüsselt: ihr Kennwort fehlt (TAV_SICHERUNG_KENNWORT "
                                          "oder am Terminal).")
                               .arg(QDir::toNativeSeparators(datei)));
            return SicherungGescheitert;
        }
    }
    auftrag.fortschritt = fortschrittAufFehlerausgabe(QStringLiteral("Wiederherstellung"));
    const Datensicherung::Wiederherstellungsergebnis ergebnis
        = Datensicherung::wiederherstellen(zeile.argumente().value(0), auftrag);
    // Printed before success is examined: if the restore fails after the safety copy was made, the
    // user still learns where that copy is.
    if (!ergebnis.sicherheitskopie.isEmpty())
        ausgeben(QStringLiteral("Sicherheitskopie: %1").arg(QDir::toNativeSeparators(ergebnis.sicherheitskopie)));
    if (!ergebnis.erfolgreich()) {
        fehlerAusgeben(ergebnis.fehler);
        return SicherungGescheitert;
    }
    ausgeben(QStringLiteral("Wiederhergestellt: %1").arg(QDir::toNativeSeparators(zeile.argumente().value(0))));
    return 0;
}
