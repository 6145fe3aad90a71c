/*
 * Builds and runs the SQL for one master-data table; table and column names are inserted from the
 * description, while values are bound to placeholders. The reading functions and the one that
 * creates rows return their result and report an error through an optional pointer, whereas
 * changing and deleting return the DbFehler itself. The small helpers at the top give a failed
 * statement and a missing row the same form on both ways. The rules for creating a row differ in
 * where the key comes from, and each rule that inserts ends in einfuegen.
 */
#include "Stammdaten.h"

#include "Datenbank.h"
#include "NeueNummer.h"
#include "Sitzung.h"
#include "Transaktion.h"

#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// Lets a function store its error and leave in a single statement. Without a target pointer the
// error is dropped, so the caller then cannot tell a failed query from an empty result.
template <class T> T mitFehler(DbFehler* ziel, DbFehler fehler, T ergebnis = T())
{
    if (ziel)
        *ziel = std::move(fehler);
    return ergebnis;
}

DbFehler ausAbfrage(const QSqlQuery& q) { return abfrageFehler(q); }

// The time comes from the clock of this computer, not from the database, so stamps of two
// workstations are only as comparable as their clocks.
QVariant zeitstempel(const Stammdatenbeschreibung& b)
{
    return b.stempelNurDatum ? QVariant(QDate::currentDate()) : QVariant(QDateTime::currentDateTime());
}

// For the database, an UPDATE or DELETE that hits no row is a success. The callers turn that case
// into this error, whose number the editor recognises and answers with a message of its own.
DbFehler keineZeile(const Stammdatenbeschreibung& b, const QVariant& schluessel)
{
    return { Jet::KeinAktuellerDatensatz,
        QStringLiteral("Kein aktueller Datensatz: %1 %2 gibt es nicht.").arg(b.tabelle, schluessel.toString()) };
}

/// Fügt die Zeile ein; @p schluessel ungültig heißt, die Datenbank vergibt ihn.
QVariant einfuegen(const Stammdatenbeschreibung& b, QVariantMap werte, const QVariant& schluessel, DbFehler* fehler)
{
    // An invalid key leaves its column out of the INSERT altogether, so that the counter of the
    // table can fill it.
    if (schluessel.isValid())
        werte.insert(b.schluessel.spalte, schluessel);
    if (b.mitStempel) {
        werte.insert(QStringLiteral("DatumAnlage"), zeitstempel(b));
        werte.insert(QStringLiteral("Anwender"), sitzung().Anwender);
    }
    QSqlQuery q(hauptverbindung());
    // keys() and the loop below both walk the map in ascending order of the column names, so the
    // n-th placeholder gets the value of the n-th column. The columns Anwender and Text give
    // "(Anwender,Text) VALUES (?,?)".
    q.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(b.tabelle, werte.keys().join(QLatin1Char(',')),
                      QStringList(werte.size(), QStringLiteral("?")).join(QLatin1Char(','))));
    for (const QVariant& w : std::as_const(werte))
        q.addBindValue(w);
    if (!q.exec())
        return mitFehler<QVariant>(fehler, ausAbfrage(q));
    // A key that was passed in is returned unchanged; only one assigned by the database has to be
    // asked back from the query that inserted the row.
    return schluessel.isValid() ? schluessel : q.lastInsertId();
}

} // namespace

QVariantList stammdatenSchluessel(const Stammdatenbeschreibung& b, DbFehler* fehler)
{
    QSqlQuery q(hauptverbindung());
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY %1").arg(b.schluessel.spalte, b.tabelle)))
        return mitFehler<QVariantList>(fehler, ausAbfrage(q));
    QVariantList schluessel;
    while (q.next())
        schluessel.append(q.value(0));
    // next() also returns false when reading breaks off, so the error must be checked after the
    // loop. The keys read up to then are returned along with it.
    if (q.lastError().isValid())
        return mitFehler(fehler, ausAbfrage(q), schluessel);
    return schluessel;
}

QSqlRecord stammdatensatzLesen(const Stammdatenbeschreibung& b, const QVariant& schluessel, DbFehler* fehler)
{
    QSqlQuery q(hauptverbindung());
    q.prepare(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(b.tabelle, b.schluessel.spalte));
    q.addBindValue(schluessel);
    if (!q.exec())
        return mitFehler<QSqlRecord>(fehler, ausAbfrage(q));
    if (!q.next())
        return mitFehler<QSqlRecord>(fehler, keineZeile(b, schluessel));
    // The record holds values only while the query stands on a row, hence the next() before it.
    return q.record();
}

QVariant stammdatenSuchen(
    const Stammdatenbeschreibung& b, const QString& spalte, const QVariant& wert, DbFehler* fehler)
{
    QSqlQuery q(hauptverbindung());
    // MIN yields one row even if nothing matches, and that row holds NULL. A failing next() is
    // therefore an error, while NULL means "not found" and leaves the error untouched.
    q.prepare(QStringLiteral("SELECT MIN(%1) FROM %2 WHERE %3 = ?").arg(b.schluessel.spalte, b.tabelle, spalte));
    q.addBindValue(wert);
    if (!q.exec() || !q.next())
        return mitFehler<QVariant>(fehler, ausAbfrage(q));
    return q.isNull(0) ? QVariant() : q.value(0);
}

bool stammdatenTextVorhanden(const Stammdatenbeschreibung& b, const QString& text, DbFehler* fehler)
{
    // Die Tabellen sind klein; verglichen wird hier, weil die Datenbank Umlaute nur mit
    // Rücksicht auf die Schreibweise vergleicht.
    QSqlQuery q(hauptverbindung());
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT %1 FROM %2").arg(b.duplikatSpalte, b.tabelle)))
        return mitFehler(fehler, ausAbfrage(q), false);
    const QString gesucht = text.trimmed();
    while (q.next()) {
        // Both sides are trimmed, so a stored "Herr " matches the input "herr". NULL reads as an
        // empty text and is found by an empty search text.
        if (q.value(0).toString().trimmed().compare(gesucht, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QVariant stammdatensatzAnlegen(const Stammdatenbeschreibung& b, const QVariantMap& werte, DbFehler* fehler)
{
    switch (b.schluessel.vergabe) {
    case Schluesselvergabe::Nummernkreis: {
        // Scheitert das Einfügen, bleibt die Nummer frei für den nächsten Satz.
        const std::optional<qint64> nummer = mitNeuerNummerAnlegen(
            b.schluessel.nummernkreis,
            [&](qint64 neu) {
                // The key returned by einfuegen is not needed here, as it is the number passed in;
                // the error alone tells whether the insert worked.
                DbFehler f;
                einfuegen(b, werte, neu, &f);
                return f;
            },
            fehler);
        return nummer ? QVariant(*nummer) : QVariant();
    }
    case Schluesselvergabe::LetzterPlusEins: {
        // Lesen und Einfügen in einer schreibenden Transaktion: ein zweiter Arbeitsplatz
        // bekommt den größten Schlüssel erst, wenn diese Zeile steht.
        QSqlDatabase db = hauptverbindung();
        Transaktion t(db);
        if (!t.begonnen())
            return mitFehler<QVariant>(fehler, t.fehler());
        QSqlQuery q(db);
        // COALESCE turns the NULL of an empty table into 0, so the first key is 1; after a largest
        // key of 7 comes 8. Gaps are not filled, but deleting the last row frees its number.
        if (!q.exec(QStringLiteral("SELECT COALESCE(MAX(%1), 0) + 1 FROM %2").arg(b.schluessel.spalte, b.tabelle))
            || !q.next())
            return mitFehler<QVariant>(fehler, ausAbfrage(q));
        // einfuegen fetches hauptverbindung() itself. This is the connection the transaction was
        // begun on, so the insert belongs to it.
        const QVariant neu = einfuegen(b, werte, q.value(0).toLongLong(), fehler);
        if (neu.isValid() && !t.commit())
            return mitFehler<QVariant>(fehler, t.fehler());
        return neu;
    }
    case Schluesselvergabe::Datenbank:
        return einfuegen(b, werte, QVariant(), fehler);
    case Schluesselvergabe::Keine:
        break;
    }
    // Only tables that allow no new rows get here; the caller receives an error instead of an
    // unexplained invalid key.
    return mitFehler<QVariant>(
        fehler, { Jet::AllgemeinerFehler, QStringLiteral("In %1 werden keine Zeilen angelegt.").arg(b.tabelle) });
}

DbFehler stammdatensatzAendern(const Stammdatenbeschreibung& b, const QVariant& schluessel, const QVariantMap& werte)
{
    // Nichts zu schreiben: der Satz muss nur noch da sein. Ohne Änderung gibt es auch keinen
    // Änderungsstempel, sonst stünde dort eine Änderung, die keiner gemacht hat.
    if (werte.isEmpty()) {
        DbFehler fehler;
        stammdatensatzLesen(b, schluessel, &fehler);
        return fehler;
    }
    QVariantMap spalten = werte;
    if (b.mitStempel) {
        spalten.insert(QStringLiteral("DatumAenderung"), zeitstempel(b));
        spalten.insert(QStringLiteral("AenderungsAnwender"), sitzung().Anwender);
    }
    QStringList zuweisungen;
    for (const QString& spalte : spalten.keys())
        zuweisungen.append(spalte + QStringLiteral(" = ?"));
    QSqlQuery q(hauptverbindung());
    q.prepare(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                  .arg(b.tabelle, zuweisungen.join(QStringLiteral(", ")), b.schluessel.spalte));
    for (const QVariant& w : std::as_const(spalten))
        q.addBindValue(w);
    // The key is bound last because its placeholder stands in the WHERE, behind all assignments.
    q.addBindValue(schluessel);
    if (!q.exec())
        return ausAbfrage(q);
    // Exactly 0 means the key no longer exists. Qt reports an undeterminable count as -1, which
    // does not count as a missing row.
    return q.numRowsAffected() == 0 ? keineZeile(b, schluessel) : DbFehler();
}

DbFehler stammdatensatzLoeschen(const Stammdatenbeschreibung& b, const QVariant& schluessel)
{
    QSqlQuery q(hauptverbindung());
    q.prepare(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(b.tabelle, b.schluessel.spalte));
    q.addBindValue(schluessel);
    if (!q.exec())
        return ausAbfrage(q);
    return q.numRowsAffected() == 0 ? keineZeile(b, schluessel) : DbFehler();
}
