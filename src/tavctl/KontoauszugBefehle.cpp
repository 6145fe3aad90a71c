/*
 * Imports a bank statement file into the program database for one client account. The command
 * checks numbers and file first, then opens the database, determines the account with
 * mandantenkonto and passes file, client and account to kontoauszugImportieren. Both number
 * options use 0 for "not given", and the default is put in where the value is needed. The result
 * is printed as counts, and the main connection is closed on the way out.
 */
#include "KontoauszugBefehle.h"

#include "Befehlszeile.h"
#include "Datenbank.h"
#include "KontoauszugImport.h"
#include "Programmdatenbank.h"
#include "Terminal.h"

#include <QFileInfo>
#include <QScopeGuard>
#include <QSqlQuery>

namespace {

// Covers a missing account and a failed import. A wrong call, a missing file and a database that
// does not open return Befehlszeile::Aufruffehler.
constexpr int ImportGescheitert = 1;

std::optional<qint64> nummerOption(const Befehlszeile& zeile, const QString& option)
{
    const QString text = zeile.wert(option);
    // 0 stands for "not given" and cannot clash with input, because a typed 0 ends as nullopt
    // below. "5" gives 5, "-5" and "5a" give nullopt.
    if (text.isEmpty())
        return 0;
    bool ok = false;
    const qint64 zahl = text.toLongLong(&ok);
    return ok && zahl > 0 ? std::optional<qint64>(zahl) : std::nullopt;
}

/// Das gewählte Konto des Mandanten, ohne Wahl sein erstes ungesperrtes; 0, wenn es keines gibt.
qint64 mandantenkonto(qint64 FirmenID, qint64 gewaehlt, QString* fehler)
{
    QSqlQuery q(hauptverbindung());
    // A chosen account must belong to the client but may be blocked, whereas the default is the
    // unblocked account with the lowest ID. Both statements have two placeholders, the first for
    // the client, so the binding below differs just in its second value.
    q.prepare(gewaehlt != 0 ? QStringLiteral("SELECT ID FROM FirmenstammBanken WHERE FirmenID = ? AND ID = ?")
                            : QStringLiteral("SELECT ID FROM FirmenstammBanken WHERE FirmenID = ? AND SperreJN = ? "
                                             "ORDER BY ID"));
    q.addBindValue(FirmenID);
    q.addBindValue(gewaehlt != 0 ? QVariant(gewaehlt) : QVariant(false));
    if (!q.exec()) {
        *fehler = q.lastError().text();
        return 0;
    }
    // One row is enough: with a chosen ID there is nothing to pick from, and without one ORDER BY
    // puts the default first.
    if (q.next())
        return q.value(0).toLongLong();
    *fehler = gewaehlt != 0 ? QStringLiteral("Der Mandant %1 hat kein Konto %2.").arg(FirmenID).arg(gewaehlt)
                            : QStringLiteral("Der Mandant %1 hat kein ungesperrtes Bankkonto.").arg(FirmenID);
    // 0 is the failure value, and *fehler is filled on each path that leads to it.
    return 0;
}

} // namespace

int kontoauszugImportBefehl(const QStringList& argumente)
{
    Befehlszeile zeile(QStringLiteral("kontoauszug-import"),
        QStringLiteral("Kontoauszug einlesen: CSV oder camt.053 (.001.02, .001.08, auch als ZIP) "
                       "(Rückgabewert 0: eingelesen, 1: gescheitert, nichts gespeichert)"));
    zeile.mitProgrammordner()
        .argument(QStringLiteral("DATEI"), QStringLiteral("die Auszugsdatei der Bank"))
        .option(QStringLiteral("mandant"), QStringLiteral("N"), QStringLiteral("Mandant (Vorgabe 1)"))
        .option(QStringLiteral("konto"), QStringLiteral("N"),
            QStringLiteral("ID des Bankkontos des Mandanten (Vorgabe: das erste ungesperrte)"));
    if (const std::optional<int> ende = zeile.lesen(argumente))
        return *ende;
    const std::optional<qint64> mandant = nummerOption(zeile, QStringLiteral("mandant"));
    const std::optional<qint64> konto = nummerOption(zeile, QStringLiteral("konto"));
    if (!mandant || !konto) {
        fehlerAusgeben(QStringLiteral("--mandant und --konto brauchen eine Nummer größer 0.\n\n") + zeile.aufruf());
        return Befehlszeile::Aufruffehler;
    }
    const QString datei = zeile.argumente().value(0);
    // value(0) gives an empty string when there is no argument, and an empty path is no file, so
    // that case ends here too. Testing before the opening spares the database for a mistyped path.
    if (const QFileInfo info(datei); !info.isFile()) {
        fehlerAusgeben((info.isDir() ? QStringLiteral("\"%1\" ist ein Ordner, keine Auszugsdatei.\n\n")
                                     : QStringLiteral("Die Datei \"%1\" gibt es nicht.\n\n"))
                           .arg(datei)
            + zeile.aufruf());
        return Befehlszeile::Aufruffehler;
    }
    if (!programmdatenbankOeffnen(zeile.programmordner()))
        return Befehlszeile::Aufruffehler;
    const auto schliessen = qScopeGuard([] { verbindungSchliessen(Verbindung::Haupt); });
    // Client 1 is the default promised in the option text. It is inserted here because
    // nummerOption reports a missing option as 0.
    const qint64 FirmenID = *mandant != 0 ? *mandant : 1;
    QString fehler;
    const qint64 FirmenBankID = mandantenkonto(FirmenID, *konto, &fehler);
    if (FirmenBankID == 0) {
        fehlerAusgeben(fehler);
        return ImportGescheitert;
    }
    const Kontoauszugsimport ergebnis = kontoauszugImportieren(datei, FirmenID, FirmenBankID);
    if (!ergebnis.erfolgreich()) {
        fehlerAusgeben(ergebnis.fehler);
        return ImportGescheitert;
    }
    ausgeben(QStringLiteral("Eingelesen: %1").arg(ergebnis.eingelesen));
    ausgeben(QStringLiteral("Schon vorhanden: %1").arg(ergebnis.doppelt));
    ausgeben(QStringLiteral("Rücklastschriften: %1 (zugeordnet: %2)").arg(ergebnis.ruecklastschriften).arg(ergebnis.zugeordnet));
    for (const QString& ohne : ergebnis.nichtZugeordnet)
        ausgeben(QStringLiteral("Nicht zugeordnet: ") + ohne);
    // Entries that are merely pending get a line of their own when there are some, so the counts
    // above do not seem to include them.
    if (ergebnis.nichtGebucht > 0)
        ausgeben(QStringLiteral("Nur vorgemerkt, nicht eingelesen: %1").arg(ergebnis.nichtGebucht));
    return 0;
}
