#include "DatenbankBefehle.h"

#include "Befehlszeile.h"
#include "Dateirechte.h"
#include "Datenbank.h"
#include "DatenbankAnlage.h"
#include "Einstellungen.h"
#include "Kennwort.h"
#include "Sitzung.h"
#include "Terminal.h"

namespace {
// Applies to both sources of the password, environment and terminal: 7 characters are refused, 8
// are accepted.
constexpr int MindestLaenge = 8;

/**
 * Das Administratorkennwort aus TAV_ADMIN_PASSWORT oder vom Terminal: die Frage nennt die
 * Mindestlänge, ein zu kurzes oder falsch wiederholtes Kennwort wird gleich noch einmal erfragt.
 * Leer ohne Terminal oder nach einer leeren Eingabe (Abbruch).
 */
QString administratorKennwort()
{
    const QString umgebung = qEnvironmentVariable("TAV_ADMIN_PASSWORT");
    if (!umgebung.isEmpty())
        return umgebung;
    for (;;) {
        const QString erstes = kennwortAbfragen(
            QStringLiteral("Kennwort für den Anwender \"Administrator\" (mindestens %1 Zeichen): ").arg(MindestLaenge));
        if (erstes.isEmpty())
            return {};
        if (erstes.size() < MindestLaenge) {
            fehlerAusgeben(QStringLiteral("Das Kennwort ist %1 Zeichen lang; es muss mindestens %2 Zeichen lang sein.")
                               .arg(erstes.size())
                               .arg(MindestLaenge));
            continue;
        }
        if (kennwortAbfragen(QStringLiteral("Kennwort wiederholen: ")) == erstes)
            return erstes;
        fehlerAusgeben(QStringLiteral("Die beiden Eingaben stimmen nicht überein. Bitte noch einmal."));
    }
}
} // namespace

int datenbankAnlegenBefehl(const QStringList& argumente)
{
    Befehlszeile zeile(QStringLiteral("datenbank-anlegen"),
        QStringLiteral("neuen Programmordner mit DB/Daten.mdb anlegen (Kennwort des Administrators aus "
                       "TAV_ADMIN_PASSWORT oder vom Terminal)"));
    zeile.mitProgrammordner().option(QStringLiteral("gruppe"), QStringLiteral("NAME"),
        QStringLiteral("Unix-Gruppe, die Datenbank und Ordner mit dem Besitzer teilt (sonst die Einstellung "
                       "DateiGruppe; ohne beide liest nur der Besitzer)"));
    zeile.option(QStringLiteral("server"), QStringLiteral("VERBINDUNG"),
        QStringLiteral("die Daten in einer leeren PostgreSQL-Datenbank anlegen (\"DSN=Name[;DATABASE=…]\"); "
                       "DB/Daten.mdb verweist dann auf den Server"));
    if (const std::optional<int> ende = zeile.lesen(argumente))
        return *ende;
    const QString ordner = zeile.programmordner();
    // Die Einstellung DateiGruppe steht unter dem Namen des Programms, den die Sitzung kennt.
    SitzungInitialisieren(ordner);
    // Whether the option was given decides, not whether its value is empty; the stored setting is
    // consulted only without the option.
    const QString gruppe
        = zeile.gesetzt(QStringLiteral("gruppe")) ? zeile.wert(QStringLiteral("gruppe")) : dateiGruppe();
    // Vor der Frage nach dem Kennwort: mit dieser Gruppe würde ohnehin nichts angelegt.
    if (const QString fehler = Dateirechte::gruppePruefen(gruppe); !fehler.isEmpty()) {
        fehlerAusgeben(QStringLiteral("Die Datenbank wurde nicht angelegt: %1").arg(fehler));
        return 1;
    }
    const QString kennwort = administratorKennwort();
    if (kennwort.isEmpty()) {
        fehlerAusgeben(QStringLiteral("Kein Kennwort für den Administrator: TAV_ADMIN_PASSWORT setzen oder am "
                                      "Terminal eingeben."));
        return 2;
    }
    if (kennwort.size() < MindestLaenge) {
        fehlerAusgeben(QStringLiteral("Das Kennwort muss mindestens %1 Zeichen lang sein.").arg(MindestLaenge));
        return 2;
    }
    const QString server = zeile.wert(QStringLiteral("server"));
    const QString hash = kennwortHashBilden(kennwort);
    DbFehler fehler
        = server.isEmpty() ? datenbankAnlegen(ordner, hash, gruppe) : serverDatenbankAnlegen(ordner, server, hash, gruppe);
    // One retry, not a loop: the password must be stored before the second call so that the new
    // connection can use it. An empty answer skips the retry and keeps the first error, which is
    // then reported below.
    if (fehler.nummer == Jet::AnmeldungAbgelehnt) {
        const QString serverKennwort = kennwortAbfragen(QStringLiteral("Kennwort für den Datenbankserver: "));
        if (!serverKennwort.isEmpty()) {
            serverKennwortMerken(serverKennwort);
            fehler = serverDatenbankAnlegen(ordner, server, hash, gruppe);
        }
    }
    // Judges whichever attempt came last, since the retry overwrites fehler.
    if (fehler.istFehler()) {
        fehlerAusgeben(QStringLiteral("Die Datenbank wurde nicht angelegt: %1").arg(fehler.text));
        return 1;
    }
    // Die Gruppe gilt auch für alles, was danach entsteht (SEPA-Dateien, Exporte): für dieses
    // Konto merkt sie sich die Einstellung; weitere Konten der Gruppe setzen sie selbst.
    if (zeile.gesetzt(QStringLiteral("gruppe")) && !Einstellungen::schreiben(QStringLiteral("DateiGruppe"), gruppe))
        fehlerAusgeben(QStringLiteral("Hinweis: die Einstellung DateiGruppe ließ sich nicht speichern; später "
                                      "erzeugte Dateien liest dann nur ihr Besitzer."));
    // Reached even if saving the setting failed. The database exists by then, so that case only
    // gives a hint and the exit code stays 0.
    ausgeben(QStringLiteral("Datenbank angelegt: %1").arg(datenbankPfad(ordner)));
    return 0;
}
