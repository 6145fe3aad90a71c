/*
 * Checks logins and maintains the user table. Login, saving and deleting all look the name up
 * through anwenderSuchen, which ignores case but prefers the exact spelling. A successful login
 * fills the shared session, and saving and deleting read the current user from it. Passwords are
 * stored and compared only as hashes.
 */
#include "Anwender.h"

#include "Datenbank.h"
#include "Fehlerprotokoll.h"
#include "Kennwort.h"
#include "Sitzung.h"

#include <QDate>
#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>
#include <QSysInfo>

#include <optional>

namespace {

// The name keeps its stored spelling, because UPDATE and DELETE need exactly that in their WHERE
// clause.
struct Anwenderzeile {
    QString name;
    QString hash;
    bool adminRechte = false;
};

/// Die Zeile eines Namens: die genau so geschriebene, sonst die erste ohne Rücksicht auf die Schreibweise.
std::optional<Anwenderzeile> anwenderSuchen(const QString& name, DbFehler* fehler)
{
    QSqlQuery q(hauptverbindung());
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT Anwender, Passwort, AdminRechte FROM Anwender ORDER BY Anwender"))) {
        *fehler = abfrageFehler(q);
        return std::nullopt;
    }
    std::optional<Anwenderzeile> treffer;
    while (q.next()) {
        const QString gespeichert = q.value(0).toString();
        if (gespeichert.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        treffer = Anwenderzeile { gespeichert, q.value(1).toString(), q.value(2).toBool() };
        // An exact match ends the search: with Anna and anna stored, looking for anna finds anna,
        // whichever comes first.
        if (gespeichert == name)
            break;
    }
    // An empty result with no error set means that the name does not exist. Callers have to check
    // the error first to tell this from a failed query.
    return treffer;
}

bool istAdministrator(const QString& name) { return name.compare(EingebauterAdministrator, Qt::CaseInsensitive) == 0; }

} // namespace

bool AnwenderPruefen(const QString& Anwender, const QString& Kennwort, const QString& Computer)
{
    Sitzung& s = sitzung();
    // Cleared before the check, so a failed login leaves no admin rights from an earlier one.
    s.AdminRechte = false;
    DbFehler fehler;
    const std::optional<Anwenderzeile> zeile = anwenderSuchen(Anwender, &fehler);
    // An unknown name and a wrong password give the same message; a database error keeps its own
    // text.
    if (!zeile || !kennwortPruefen(Kennwort, zeile->hash)) {
        if (!fehler.istFehler())
            fehler.text = QStringLiteral("Anwender unbekannt oder ungültiges Kennwort.");
        FehlerProtokollieren(fehler.nummer, fehler.text, QStringLiteral("Fehler beim Anmelden"),
            QStringLiteral("AnwenderLogin"), QDateTime::currentDateTime(), Anwender);
        return false;
    }
    // The session gets the name as typed, not as stored, so later comparisons with it must ignore
    // case.
    s.Anwender = Anwender;
    s.AnwenderKennwortHash = kennwortHashBilden(Kennwort);
    s.Computer = Computer;
    s.AdminRechte = zeile->adminRechte;
    return true;
}

QStringList anwenderNamen()
{
    QStringList namen;
    QSqlQuery q(hauptverbindung());
    q.setForwardOnly(true);
    const bool gelesen = q.exec(QStringLiteral("SELECT Anwender FROM Anwender ORDER BY Anwender"));
    while (gelesen && q.next())
        namen.append(q.value(0).toString());
    // The loop also ends when fetching a row fails, hence the second look at lastError. Names read
    // up to then are still returned.
    if (!gelesen || q.lastError().isValid()) {
        const DbFehler f = abfrageFehler(q);
        FehlerProtokollieren(f.nummer, f.text, QStringLiteral("Anwender konnte nicht ermittelt werden"),
            QStringLiteral("AnwenderLesen"), QDateTime::currentDateTime(), QStringLiteral("Kein Anwender"));
    }
    return namen;
}

DbFehler anwenderSpeichern(const QString& name, const QString& kennwort, bool adminRechte)
{
    DbFehler fehler;
    const std::optional<Anwenderzeile> vorhanden = anwenderSuchen(name, &fehler);
    // Without this check a failed search would look like a new name and lead to an INSERT.
    if (fehler.istFehler())
        return fehler;
    // Ohne Rechte des eingebauten Administrators könnte niemand mehr Anwender pflegen.
    const bool rechte = adminRechte || istAdministrator(name);
    QSqlQuery q(hauptverbindung());
    // Saving anna while Anna exists changes that row instead of adding a second one; the stored
    // spelling stays.
    if (vorhanden) {
        q.prepare(QStringLiteral("UPDATE Anwender SET Passwort = ?, AdminRechte = ?, DatumAenderung = ?, "
                                 "AenderungsAnwender = ? WHERE Anwender = ?"));
        q.addBindValue(kennwortHashBilden(kennwort));
        q.addBindValue(rechte);
        q.addBindValue(QDate::currentDate());
        q.addBindValue(sitzung().Anwender);
        q.addBindValue(vorhanden->name);
    } else {
        q.prepare(QStringLiteral("INSERT INTO Anwender (Anwender, Passwort, AdminRechte, DatumAnlage, "
                                 "AenderungsAnwender) VALUES (?, ?, ?, ?, ?)"));
        q.addBindValue(name);
        q.addBindValue(kennwortHashBilden(kennwort));
        q.addBindValue(rechte);
        q.addBindValue(QDate::currentDate());
        q.addBindValue(sitzung().Anwender);
    }
    if (!q.exec())
        return abfrageFehler(q);
    return {};
}

DbFehler anwenderLoeschen(const QString& name)
{
    // Both refusals ignore case and come before any database access.
    if (istAdministrator(name))
        return { Jet::AllgemeinerFehler, QStringLiteral("Der Administrator kann nicht gelöscht werden") };
    if (name.compare(sitzung().Anwender, Qt::CaseInsensitive) == 0)
        return { Jet::AllgemeinerFehler, QStringLiteral("Der angemeldete Anwender kann sich nicht selbst löschen.") };
    DbFehler fehler;
    const std::optional<Anwenderzeile> vorhanden = anwenderSuchen(name, &fehler);
    if (fehler.istFehler())
        return fehler;
    if (!vorhanden)
        return { Jet::KeinAktuellerDatensatz, QStringLiteral("Den Anwender %1 gibt es nicht.").arg(name) };
    QSqlQuery q(hauptverbindung());
    q.prepare(QStringLiteral("DELETE FROM Anwender WHERE Anwender = ?"));
    q.addBindValue(vorhanden->name);
    if (!q.exec())
        return abfrageFehler(q);
    return {};
}

// Cuts at the first dot and then at 15 characters: buchhaltungsrechner.intern becomes
// buchhaltungsrec.
QString Rechnername()
{
    // Der Netzwerkname ohne Domäne, gekürzt wie ein NetBIOS-Name.
    return QSysInfo::machineHostName().section(QLatin1Char('.'), 0, 0).left(15);
}
