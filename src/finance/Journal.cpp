/*
 * Reads, lists, sums, saves and deletes the entries of EinAusgabeBuchung, each time limited to one
 * FirmenID. Changes run in a transaction that first loads the stored entry with
 * journaleintragLesen and then checks it, so the decision rests on the database and not on what
 * the caller last saw. The conversion helpers at the top keep NULL apart from 0 in both
 * directions. The reading functions return an empty result on failure and report the reason only
 * through the optional fehler pointer.
 */
#include "Journal.h"

#include "Datenbank.h"
#include "Nummernkreise.h"
#include "Transaktion.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// An empty optional is bound as a NULL that still carries the integer type, never as 0, which
// would look like a reference to a record numbered 0.
QVariant journalSchluessel(const std::optional<qint64>& wert)
{
    return wert ? QVariant(*wert) : QVariant(QMetaType::fromType<qint64>());
}

/// Leere Texte stehen als NULL im Journal (so unterscheidet es "nicht angegeben" von "").
QVariant journalText(const QString& text)
{
    return text.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(text);
}

// Counterpart of journalSchluessel for reading; without the NULL test, toLongLong would turn a
// missing key into 0, and the next save would write that 0 back.
std::optional<qint64> journalSchluesselLesen(const QVariant& wert)
{
    if (wert.isNull())
        return std::nullopt;
    return wert.toLongLong();
}

// An entry without an amount stays distinct from an entry over 0.00, and saving it again writes
// NULL again.
std::optional<Geld> journalBetragLesen(const QVariant& wert)
{
    if (wert.isNull())
        return std::nullopt;
    return Geld::ausVariant(wert);
}

// A broken journal rule is reported with the same code as a data type conflict of the database, so
// only the text tells the user which rule applied.
DbFehler journalRegelfehler(const QString& grund)
{
    return { Jet::Datentypkonflikt, grund };
}

/// Die Auswahl der Listen und des Monatsberichts; beide lesen dieselben Zeilen.
const char* const JournalAuswahl = " FROM EinAusgabeBuchung e WHERE e.FirmenID = ? AND e.ArchivJN = ? "
                                   "AND e.DatumBuchung >= ? AND e.DatumBuchung <= ?";

} // namespace

std::optional<Journaleintrag> journaleintragLesen(qint64 FirmenID, qint64 BuchungID, DbFehler* fehler)
{
    QSqlQuery q(hauptverbindung());
    q.setForwardOnly(true);
    // The values below are fetched by position. A new column therefore belongs at the end of the
    // SELECT list, or all following indexes must be shifted with it.
    q.prepare(QStringLiteral(
        "SELECT BuchungID, FirmenID, FirmenkontoID, IBAN, BewegungsartID, BewegungscodeID, ErloeskontoID, "
        "CodeAbweichend, MitgliederID, DatumBuchung, Name1, Betrag, Buchungstext, GebuchtJN, ArchivJN, Anwender, "
        "DatumAnlage, AenderungsAnwender, DatumAenderung FROM EinAusgabeBuchung WHERE FirmenID = ? AND BuchungID = ?"));
    const DbFehler f = abfrageAusfuehren(q, { FirmenID, BuchungID });
    if (fehler)
        *fehler = f;
    // An entry that is missing and a read that failed both give an empty optional. Callers that
    // must tell them apart, such as saving and deleting, pass fehler and test it first.
    if (f.istFehler() || !q.next())
        return std::nullopt;
    Journaleintrag e;
    e.BuchungID = q.value(0).toLongLong();
    e.FirmenID = q.value(1).toLongLong();
    e.FirmenkontoID = journalSchluesselLesen(q.value(2));
    e.IBAN = q.value(3).toString();
    e.BewegungsartID = journalSchluesselLesen(q.value(4));
    e.BewegungscodeID = journalSchluesselLesen(q.value(5));
    e.ErloeskontoID = journalSchluesselLesen(q.value(6));
    e.CodeAbweichend = q.value(7).toString();
    e.MitgliederID = journalSchluesselLesen(q.value(8));
    e.DatumBuchung = q.value(9).toDate();
    e.Name1 = q.value(10).toString();
    e.Betrag = journalBetragLesen(q.value(11));
    e.Buchungstext = q.value(12).toString();
    e.GebuchtJN = q.value(13).toBool();
    e.ArchivJN = q.value(14).toBool();
    e.Anwender = q.value(15).toString();
    e.DatumAnlage = q.value(16).toDateTime();
    e.AenderungsAnwender = q.value(17).toString();
    e.DatumAenderung = q.value(18).toDateTime();
    return e;
}

QList<qint64> journalBearbeitbare(qint64 FirmenID, DbFehler* fehler)
{
    QList<qint64> nummern;
    QSqlQuery q(hauptverbindung());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral(
        "SELECT BuchungID FROM EinAusgabeBuchung WHERE FirmenID = ? AND ArchivJN = ? ORDER BY BuchungID"));
    const DbFehler f = abfrageAusfuehren(q, { FirmenID, false });
    if (fehler)
        *fehler = f;
    // After a failed query the loop does not start, so the list stays empty and fehler holds the
    // reason.
    while (!f.istFehler() && q.next())
        nummern.append(q.value(0).toLongLong());
    return nummern;
}

QList<Journalzeile> journalListe(qint64 FirmenID, bool archiv, const QDate& von, const QDate& bis, DbFehler* fehler)
{
    QList<Journalzeile> zeilen;
    QSqlQuery q(hauptverbindung());
    q.setForwardOnly(true);
    // The LEFT JOINs keep entries whose bank, type, code or account is unset or no longer exists;
    // the name is then simply empty. An entry without a DatumBuchung satisfies neither date
    // comparison and does not appear. The condition repeats that of JournalAuswahl, so both must
    // be changed together if the list and the monthly sums are to cover the same entries.
    q.prepare(QStringLiteral("SELECT e.BuchungID, b.Bankname, e.IBAN, a.Bewegungsart, c.Bewegungscode, e.MitgliederID, "
                             "e.Name1, e.Betrag, k.Erloeskonto, e.DatumBuchung, e.Buchungstext, e.GebuchtJN "
                             "FROM EinAusgabeBuchung e "
                             "LEFT JOIN FirmenstammBanken b ON b.ID = e.FirmenkontoID "
                             "LEFT JOIN Bewegungsarten a ON a.BewegungsartID = e.BewegungsartID "
                             "LEFT JOIN Bewegungscodes c ON c.BewegungscodeID = e.BewegungscodeID "
                             "LEFT JOIN Erloeskonten k ON k.ErloeskontoID = e.ErloeskontoID "
                             "WHERE e.FirmenID = ? AND e.ArchivJN = ? AND e.DatumBuchung >= ? AND e.DatumBuchung <= ? "
                             "ORDER BY e.DatumBuchung, e.BuchungID"));
    const DbFehler f = abfrageAusfuehren(q, { FirmenID, archiv, von, bis });
    if (fehler)
        *fehler = f;
    while (!f.istFehler() && q.next()) {
        Journalzeile z;
        z.BuchungID = q.value(0).toLongLong();
        z.Bankname = q.value(1).toString();
        z.IBAN = q.value(2).toString();
        z.Bewegungsart = q.value(3).toString();
        z.Bewegungscode = q.value(4).toString();
        z.MitgliederID = journalSchluesselLesen(q.value(5));
        z.Name1 = q.value(6).toString();
        z.Betrag = journalBetragLesen(q.value(7));
        z.Erloeskonto = q.value(8).toString();
        z.DatumBuchung = q.value(9).toDate();
        z.Buchungstext = q.value(10).toString();
        z.GebuchtJN = q.value(11).toBool();
        zeilen.append(z);
    }
    return zeilen;
}

// The grouping happens in the query, so a month without entries yields no row and the caller gets
// gaps, not zeros. An entry without an amount counts in Anzahl but adds 0 to Summe.
QList<Journalmonat> journalMonatssummen(
    qint64 FirmenID, bool archiv, const QDate& von, const QDate& bis, DbFehler* fehler)
{
    QList<Journalmonat> monate;
    QSqlQuery q(hauptverbindung());
    q.setForwardOnly(true);
    // Jahr und Monat aus dem ISO-Text des Datums, die Summe in Zehntausendsteln als ganze Zahl:
    // so rechnen Datei und Server gleich und exakt (die Datei hält Beträge sonst als Gleitkomma).
    q.prepare(QStringLiteral("SELECT SUBSTR(CAST(e.DatumBuchung AS VARCHAR(10)), 1, 7) AS Monat, COUNT(*), "
                             "SUM(CAST(ROUND(COALESCE(e.Betrag, 0) * 10000) AS BIGINT))")
        + QLatin1String(JournalAuswahl) + QStringLiteral(" GROUP BY SUBSTR(CAST(e.DatumBuchung AS VARCHAR(10)), 1, 7) ORDER BY 1"));
    const DbFehler f = abfrageAusfuehren(q, { FirmenID, archiv, von, bis });
    if (fehler)
        *fehler = f;
    while (!f.istFehler() && q.next()) {
        // The group key has the form "2024-03": the first four characters give the year 2024, and
        // the two from position 5 give the month 3.
        const QString monat = q.value(0).toString();
        Journalmonat m;
        m.Jahr = monat.left(4).toInt();
        m.Monat = monat.mid(5, 2).toInt();
        m.Anzahl = q.value(1).toLongLong();
        // The query delivers the sum scaled by 10000, for example 123400 for 12.34, and this call
        // undoes the scaling without passing through a floating point number.
        m.Summe = Geld::ausZehntausendstel(q.value(2).toLongLong());
        monate.append(m);
    }
    return monate;
}

// Works only on its two arguments, so it can be asked before a save without touching the database.
// The first matching rule decides the message: a stored archived entry is refused whatever else
// was changed. A new entry marked archived but not booked gets the message about booking; the last
// rule is reached only by a new entry with both flags set.
QString journalRegelverstoss(const std::optional<Journaleintrag>& vorher, const Journaleintrag& neu)
{
    if (vorher && vorher->ArchivJN)
        return QStringLiteral("Die Buchung %1 ist archiviert und kann nicht mehr geändert werden.").arg(vorher->BuchungID);
    if (neu.ArchivJN && !neu.GebuchtJN)
        return QStringLiteral("Nur eine gebuchte Buchung kann archiviert werden: bitte erst \"Gebucht\" speichern.");
    if (vorher && vorher->GebuchtJN && !neu.GebuchtJN)
        return QStringLiteral("Die Buchung %1 ist gebucht; das Kennzeichen \"Gebucht\" kann nicht zurückgenommen werden.")
            .arg(vorher->BuchungID);
    if (!vorher && neu.ArchivJN)
        return QStringLiteral("Eine neue Buchung kommt erst nach dem Buchen ins Archiv.");
    return {};
}

Journalergebnis journaleintragSpeichern(const Journaleintrag& eintrag, const QString& anwender)
{
    Journalergebnis ergebnis;
    QSqlDatabase db = hauptverbindung();
    Transaktion t(db);
    if (!t.begonnen()) {
        ergebnis.fehler = t.fehler();
        return ergebnis;
    }
    // Stays empty for a new entry. From here on this alone decides between INSERT and UPDATE and
    // tells the rules which case they are judging.
    std::optional<Journaleintrag> vorher;
    if (eintrag.BuchungID != 0) {
        DbFehler f;
        vorher = journaleintragLesen(eintrag.FirmenID, eintrag.BuchungID, &f);
        if (f.istFehler()) {
            ergebnis.fehler = f;
            return ergebnis;
        }
        // A number other than 0 without a stored row means that the entry was deleted in the
        // meantime or belongs to another FirmenID. It is not created anew under the old number.
        if (!vorher) {
            ergebnis.fehler = { Jet::KeinAktuellerDatensatz,
                QStringLiteral("Die Buchung %1 gibt es nicht mehr.").arg(eintrag.BuchungID) };
            return ergebnis;
        }
    }
    if (const QString grund = journalRegelverstoss(vorher, eintrag); !grund.isEmpty()) {
        ergebnis.fehler = journalRegelfehler(grund);
        return ergebnis;
    }
    // These 13 values fit the first 13 placeholders of both the INSERT and the UPDATE, so the
    // order here and in the two statements must stay the same. Values specific to one statement
    // are appended behind them. Unset keys, empty texts, an invalid date and a missing amount all
    // go in as NULL.
    const QVariantList werte { journalSchluessel(eintrag.FirmenkontoID), journalText(eintrag.IBAN),
        journalSchluessel(eintrag.BewegungsartID), journalSchluessel(eintrag.BewegungscodeID),
        journalSchluessel(eintrag.ErloeskontoID), journalText(eintrag.CodeAbweichend),
        journalSchluessel(eintrag.MitgliederID),
        eintrag.DatumBuchung.isValid() ? QVariant(eintrag.DatumBuchung) : QVariant(QMetaType::fromType<QDate>()),
        journalText(eintrag.Name1),
        eintrag.Betrag ? eintrag.Betrag->datenbankwert() : QVariant(QMetaType::fromType<QString>()),
        journalText(eintrag.Buchungstext), eintrag.GebuchtJN, eintrag.ArchivJN };
    QSqlQuery q(db);
    // Taken once, so that the time written belongs to the whole save. It goes to DatumAnlage for a
    // new entry and to DatumAenderung for a changed one.
    const QDateTime jetzt = QDateTime::currentDateTime();
    if (!vorher) {
        DbFehler f;
        // The number is drawn only after the rules have been passed, so a refused entry does not
        // use one up.
        const auto nummer = NummerZiehen(QStringLiteral("Kontobewegung"), 1, &f);
        if (!nummer) {
            ergebnis.fehler = f;
            return ergebnis;
        }
        q.prepare(QStringLiteral("INSERT INTO EinAusgabeBuchung (FirmenkontoID, IBAN, BewegungsartID, BewegungscodeID, "
                                 "ErloeskontoID, CodeAbweichend, MitgliederID, DatumBuchung, Name1, Betrag, Buchungstext, "
                                 "GebuchtJN, ArchivJN, BuchungID, FirmenID, Anwender, DatumAnlage) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        ergebnis.fehler
            = abfrageAusfuehren(q, werte + QVariantList { *nummer, eintrag.FirmenID, journalText(anwender), jetzt });
        // The number is set even if the INSERT failed, so callers must look at fehler before they
        // use BuchungID.
        ergebnis.BuchungID = *nummer;
    } else {
        // Anwender and DatumAnlage are absent from the SET list, so the record of who created the
        // entry survives every change.
        q.prepare(QStringLiteral("UPDATE EinAusgabeBuchung SET FirmenkontoID = ?, IBAN = ?, BewegungsartID = ?, "
                                 "BewegungscodeID = ?, ErloeskontoID = ?, CodeAbweichend = ?, MitgliederID = ?, "
                                 "DatumBuchung = ?, Name1 = ?, Betrag = ?, Buchungstext = ?, GebuchtJN = ?, ArchivJN = ?, "
                                 "AenderungsAnwender = ?, DatumAenderung = ? WHERE FirmenID = ? AND BuchungID = ?"));
        // satzAendern receives the query without a list of values, so they are bound here, in the
        // order of the placeholders: the 13 common ones, then user and time, then the two keys of
        // the WHERE clause.
        for (const QVariant& w : werte + QVariantList { journalText(anwender), jetzt, eintrag.FirmenID, eintrag.BuchungID })
            q.addBindValue(w);
        ergebnis.fehler = satzAendern(q, QStringLiteral("Buchung %1").arg(eintrag.BuchungID));
        ergebnis.BuchungID = eintrag.BuchungID;
    }
    // The commit is attempted only if the statement succeeded; its own failure takes the place of
    // the empty error.
    if (!ergebnis.fehler.istFehler() && !t.commit())
        ergebnis.fehler = t.fehler();
    return ergebnis;
}

DbFehler journaleintragLoeschen(qint64 FirmenID, qint64 BuchungID)
{
    QSqlDatabase db = hauptverbindung();
    Transaktion t(db);
    if (!t.begonnen())
        return t.fehler();
    DbFehler f;
    // The entry is read inside the transaction because the archive flag must come from the stored
    // row; the caller passes only the number.
    const auto vorher = journaleintragLesen(FirmenID, BuchungID, &f);
    if (f.istFehler())
        return f;
    // Deleting an entry that is already gone is reported as an error and not taken as success.
    if (!vorher)
        return { Jet::KeinAktuellerDatensatz, QStringLiteral("Die Buchung %1 gibt es nicht mehr.").arg(BuchungID) };
    if (vorher->ArchivJN)
        return journalRegelfehler(
            QStringLiteral("Die Buchung %1 ist archiviert und kann nicht gelöscht werden.").arg(BuchungID));
    QSqlQuery q(db);
    q.prepare(QStringLiteral("DELETE FROM EinAusgabeBuchung WHERE FirmenID = ? AND BuchungID = ?"));
    if (f = abfrageAusfuehren(q, { FirmenID, BuchungID }); f.istFehler())
        return f;
    // Until this commit succeeds the entry does not count as deleted, so its failure is returned
    // like that of the DELETE.
    if (!t.commit())
        return t.fehler();
    return {};
}
