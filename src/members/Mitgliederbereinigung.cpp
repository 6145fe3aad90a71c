/*
 * Deletes cancelled members, or blanks their personal data when their bookings must stay, and
 * moves the validity of membership cards on by a year. Both list functions open one transaction on
 * the main connection, take the members in turn and commit once after the loop, so one refused
 * member ends the whole run before the commit. For deletion, each member passes the status check,
 * the blocking references and the retention counts before anything of it is written. Card
 * extension reads the stored validity, lets ausweisVerlaengert work out the next one and writes
 * that back.
 */
#include "Mitgliederbereinigung.h"

#include "Datenbank.h"
#include "Transaktion.h"

#include <QSqlQuery>

#include <tuple>

namespace {

// Refusals by rule travel in the same DbFehler as database errors, so the caller needs only one
// check for both.
DbFehler bereinigungAbgelehnt(const QString& text) { return { Jet::VerwandteDatensaetze, text }; }

/// Zählt die Zeilen von @p tabelle, die auf das Mitglied verweisen.
qint64 verweise(QSqlDatabase db, const QString& tabelle, qint64 FirmenID, qint64 MitgliederID, DbFehler& f,
    const QString& zusatz = {}, const QVariantList& zusatzWerte = {})
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // The table name and zusatz become part of the SQL text, so they must be constants from the
    // code, not input. zusatz has to start with " AND", and its placeholders come after the two
    // key values, in the order of zusatzWerte.
    q.prepare(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE FirmenID = ? AND MitgliederID = ?%2").arg(tabelle, zusatz));
    f = abfrageAusfuehren(q, QVariantList { FirmenID, MitgliederID } + zusatzWerte);
    // A failed query also yields 0, so the caller must check f before it reads 0 as "no
    // references".
    return !f.istFehler() && q.next() ? q.value(0).toLongLong() : 0;
}

DbFehler bereinigungAusfuehren(QSqlDatabase db, const QString& sql, const QVariantList& werte)
{
    QSqlQuery q(db);
    q.prepare(sql);
    return abfrageAusfuehren(q, werte);
}

} // namespace

Bereinigungsergebnis gekuendigteLoeschen(qint64 FirmenID, const QList<qint64>& MitgliederIDs, const QDate& heute)
{
    Bereinigungsergebnis e;
    QSqlDatabase db = hauptverbindung();
    Transaktion t(db);
    if (!t.begonnen()) {
        e.fehler = t.fehler();
        return e;
    }
    // With heute = 15.03.2025 the limit is 15.03.2015: a collection on that very day still keeps
    // the member, one on 14.03.2015 no longer does.
    const QDate fristbeginn = heute.addYears(-AufbewahrungJahre);
    for (const qint64 id : MitgliederIDs) {
        // A reference into the result: whatever is assigned to f goes out with the next "return
        // e".
        DbFehler& f = e.fehler;
        QSqlQuery status(db);
        status.setForwardOnly(true);
        status.prepare(QStringLiteral("SELECT Verarbeitungsstatus FROM Mitgliederstamm WHERE FirmenID = ? AND MitgliederID = ?"));
        if (f = abfrageAusfuehren(status, { FirmenID, id }); f.istFehler())
            return e;
        // A number listed twice also ends here if its first pass deleted the row, because the
        // query already sees the changes of its own transaction.
        if (!status.next()) {
            f = { Jet::KeinAktuellerDatensatz, QStringLiteral("Das Mitglied %1 gibt es bei diesem Mandanten nicht.").arg(id) };
            return e;
        }
        // A NULL status reads as 0 and is therefore refused as well.
        if (status.value(0).toInt() < 150) {
            f = bereinigungAbgelehnt(QStringLiteral("Das Mitglied %1 ist weder storniert noch gekündigt und wird nicht gelöscht.").arg(id));
            return e;
        }
        // Was noch offen ist, verliert sonst sein Mitglied: lieber gar nichts löschen. Eine manuelle
        // Buchung ist offen, solange kein Lauf sie eingezogen hat; Dokumente hängen über die
        // Mitgliedsnummer am Mitglied (keyID) und blieben sonst als Waisen mit seinen Daten stehen.
        for (const auto& [tabelle, was, zusatz] :
            { std::tuple { QStringLiteral("Buchungen"), QStringLiteral("offene manuelle Buchungen"),
                  QStringLiteral(" AND SepaIndex IS NULL") },
                { QStringLiteral("Planungspositionen"), QStringLiteral("Projektpositionen"), QString() } }) {
            const qint64 n = verweise(db, tabelle, FirmenID, id, f, zusatz);
            if (f.istFehler())
                return e;
            if (n > 0) {
                f = bereinigungAbgelehnt(QStringLiteral("Das Mitglied %1 wird noch verwendet (%2 %3); es wurde kein Mitglied gelöscht.")
                                             .arg(id)
                                             .arg(n)
                                             .arg(was));
                return e;
            }
        }
        // This table is searched by keyID alone, without FirmenID, so verweise with its two fixed
        // key columns does not fit.
        QSqlQuery dokumente(db);
        dokumente.setForwardOnly(true);
        dokumente.prepare(QStringLiteral("SELECT COUNT(*) FROM MSysDokumentenmanagement WHERE keyID = ?"));
        if (f = abfrageAusfuehren(dokumente, { id }); f.istFehler())
            return e;
        if (const qint64 n = dokumente.next() ? dokumente.value(0).toLongLong() : 0; n > 0) {
            f = bereinigungAbgelehnt(
                QStringLiteral("Das Mitglied %1 hat noch %2 Dokumente in der Dokumentenverwaltung; es wurde kein Mitglied gelöscht.")
                    .arg(id)
                    .arg(n));
            return e;
        }
        // From here on the counts no longer block; they only decide between blanking and deleting.
        // All four must be taken before the deletes below, which remove the rows two of them
        // count.
        const qint64 neueEinzuege = verweise(
            db, QStringLiteral("SepaPositionen"), FirmenID, id, f, QStringLiteral(" AND AusfuehrungDatum >= ?"), { fristbeginn });
        if (f.istFehler())
            return e;
        // Eine eingezogene manuelle Buchung belegt einen Einzug wie eine Position des Laufs.
        const qint64 neueBuchungen = verweise(db, QStringLiteral("Buchungen"), FirmenID, id, f,
            QStringLiteral(" AND (Datum IS NULL OR Datum >= ?)"), { fristbeginn });
        if (f.istFehler())
            return e;
        // Journal and statement rows count without a date limit: a single one keeps the member,
        // however old it is.
        const qint64 journal = verweise(db, QStringLiteral("EinAusgabeBuchung"), FirmenID, id, f);
        if (f.istFehler())
            return e;
        const qint64 auszuege = verweise(db, QStringLiteral("Kontoauszuege"), FirmenID, id, f);
        if (f.istFehler())
            return e;

        // Notizen und Zahlungszeilen gehören nur dem Mitglied; sie gehen in beiden Fällen.
        for (const QString& tabelle : { QStringLiteral("MitgliederKorrespondenz"), QStringLiteral("MitgliederZahlungslauf") })
            if (f = bereinigungAusfuehren(db, QStringLiteral("DELETE FROM %1 WHERE FirmenID = ? AND MitgliederID = ?").arg(tabelle),
                    { FirmenID, id });
                f.istFehler())
                return e;
        if (neueEinzuege > 0 || neueBuchungen > 0 || journal > 0 || auszuege > 0) {
            // The key and the status stay, so a later run can pick the member up again and delete
            // it once nothing holds it any more. Bemerkungen is overwritten rather than kept,
            // since free text may hold personal data too.
            f = bereinigungAusfuehren(db,
                QStringLiteral("UPDATE Mitgliederstamm SET Name = NULL, Vorname = NULL, PAnrede = NULL, Matchcode = NULL, "
                               "Strasse = NULL, plz = NULL, Ort = NULL, region = NULL, Telefon = NULL, Telefax = NULL, "
                               "Mobil = NULL, Email = NULL, Internet = NULL, Geburtsdatum = NULL, LogoDatei = NULL, "
                               "InfoDatei = NULL, Kontoinhaber = NULL, Konto = NULL, blz = NULL, IBAN = NULL, BIC = NULL, "
                               "Bankname = NULL, Bemerkungen = ?, DatumAenderung = ? "
                               "WHERE FirmenID = ? AND MitgliederID = ?"),
                { QStringLiteral("Anonymisiert am %1: Buchungen werden aufbewahrt.").arg(heute.toString(QStringLiteral("dd.MM.yyyy"))),
                    QDateTime::currentDateTime(), FirmenID, id });
            if (f.istFehler())
                return e;
            ++e.anonymisiert;
            // Skips the deletes below: a member that is kept also keeps its collection positions
            // and bookings from before the limit.
            continue;
        }
        // The member row goes last, so that no position or booking refers to a missing member in
        // between.
        for (const QString& tabelle :
            { QStringLiteral("SepaPositionen"), QStringLiteral("Buchungen"), QStringLiteral("Mitgliederstamm") })
            if (f = bereinigungAusfuehren(db, QStringLiteral("DELETE FROM %1 WHERE FirmenID = ? AND MitgliederID = ?").arg(tabelle),
                    { FirmenID, id });
                f.istFehler())
                return e;
        ++e.geloescht;
    }
    // The counters were raised before anything was final; after a failed commit they must not
    // report work that did not last.
    if (!t.commit()) {
        e.fehler = t.fehler();
        e.geloescht = e.anonymisiert = 0;
    }
    return e;
}

QString ausweisVerlaengert(const QString& GueltigBis, const QDate& ErstelltAm)
{
    // The text has no day, so the first of the month is put in front to make a full date:
    // "06/2025" becomes 01/06/2025 and finally "06/2026".
    QDate basis = QDate::fromString(QStringLiteral("01/") + GueltigBis.trimmed(), QStringLiteral("dd/MM/yyyy"));
    // Only used when the stored validity is missing or unreadable: a card issued on 17.03.2024
    // counts from 01.03.2024 and gives "03/2025".
    if (!basis.isValid() && ErstelltAm.isValid())
        basis = QDate(ErstelltAm.year(), ErstelltAm.month(), 1);
    if (!basis.isValid())
        return {};
    return basis.addMonths(12).toString(QStringLiteral("MM/yyyy"));
}

Verlaengerungsergebnis ausweiseVerlaengern(qint64 FirmenID, const QList<qint64>& MitgliederIDs)
{
    Verlaengerungsergebnis e;
    QSqlDatabase db = hauptverbindung();
    Transaktion t(db);
    if (!t.begonnen()) {
        e.fehler = t.fehler();
        return e;
    }
    // Both statements are prepared once and run again with new values for each member.
    QSqlQuery lesen(db);
    lesen.prepare(QStringLiteral("SELECT AusweisGueltigBis, AusweisErstelltAm FROM Mitgliederstamm WHERE FirmenID = ? AND MitgliederID = ?"));
    QSqlQuery schreiben(db);
    schreiben.prepare(QStringLiteral("UPDATE Mitgliederstamm SET AusweisGueltigBis = ? WHERE FirmenID = ? AND MitgliederID = ?"));
    for (const qint64 id : MitgliederIDs) {
        // The error exits build a fresh result with 0 instead of returning e, whose counter may
        // already include earlier members.
        if (e.fehler = abfrageAusfuehren(lesen, { FirmenID, id }); e.fehler.istFehler())
            return { 0, e.fehler };
        if (!lesen.next())
            return { 0, { Jet::KeinAktuellerDatensatz, QStringLiteral("Das Mitglied %1 gibt es bei diesem Mandanten nicht.").arg(id) } };
        const QString neu = ausweisVerlaengert(lesen.value(0).toString(), lesen.value(1).toDate());
        // Frees the result set before the same row is updated; the statement stays prepared for
        // the next member. The values needed are already in neu.
        lesen.finish();
        if (neu.isEmpty())
            return { 0, { Jet::Datentypkonflikt,
                            QStringLiteral("Das Mitglied %1 hat keinen Ausweis (weder Erstellungsdatum noch Gültigkeit).").arg(id) } };
        if (e.fehler = abfrageAusfuehren(schreiben, { neu, FirmenID, id }); e.fehler.istFehler())
            return { 0, e.fehler };
        ++e.verlaengert;
    }
    if (!t.commit())
        return { 0, t.fehler() };
    return e;
}
