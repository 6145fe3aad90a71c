/*
 * Lists the bank statement lines of one FirmenID, deletes single lines and cancels the membership
 * behind a returned direct debit. A cancellation takes a line as KontoauszuegeLesen delivered it,
 * makes sure whose line it is, and then changes the member, the collected position and the line
 * itself in one transaction. Both ways of deleting go through zeileLoeschen, which leaves the
 * transaction and the log to its caller. Helpers that return an optional use the empty value for
 * failure or for "nothing found", so the DbFehler beside it has to be checked where both are
 * possible.
 */
#include "Kontoauszuege.h"

#include "Datenbank.h"
#include "Fehlerprotokoll.h"
#include "GespeicherteAbfrage.h"
#include "Mitglied.h"
#include "Transaktion.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace {

QString spaltentext(const QSqlQuery& q, const char* spalte) { return q.value(QLatin1String(spalte)).toString(); }

const QString LoeschenBeschreibung = QStringLiteral("Fehler BuchungssatzLoeschen");
const QString LoeschenFunktion = QStringLiteral("BuchungssatzLoeschen");

// Writes the log entry and builds the message for the user from the same error. Inside a
// transaction it may be called only after the rollback, which is why MitgliedKuendigen wraps it in
// a lambda.
Kuendigungsergebnis kuendigungGescheitert(const DbFehler& fehler, const QString& beschreibung, const QString& funktion)
{
    fehlerProtokollieren(fehler, beschreibung, funktion);
    return { QStringLiteral("Das Mitglied wurde nicht gekündigt: %1").arg(fehler.text) };
}

DbFehler satzFehlt(const QString& text) { return { Jet::KeinAktuellerDatensatz, text }; }

/**
 * Löscht die Zeile ohne Logbuch: in einer Transaktion protokolliert der Aufrufer nach dem
 * Zurückrollen. Ihre Kennung bleibt in KontoauszugErledigt: sonst käme eine verarbeitete
 * Rücklastschrift mit dem nächsten Import desselben Auszugs wieder und träfe ihren Einzug noch einmal.
 */
DbFehler zeileLoeschen(qint64 FirmenID, qint64 ID, const QString& IBAN)
{
    // This must run before the deletion, because the INSERT copies the key out of the very line
    // that is about to go. Lines without a Zeilenschluessel have nothing to remember, and NOT
    // EXISTS avoids a second entry for a key already noted. COALESCE is needed because a
    // comparison with a NULL IBAN would never be true.
    QSqlQuery merken(hauptverbindung());
    merken.prepare(QStringLiteral(
        "INSERT INTO KontoauszugErledigt (FirmenID, Zeilenschluessel) SELECT k.FirmenID, k.Zeilenschluessel "
        "FROM Kontoauszuege k WHERE k.FirmenID = ? AND k.ID = ? AND COALESCE(k.IBAN, '') = ? "
        "AND k.Zeilenschluessel IS NOT NULL AND NOT EXISTS (SELECT 1 FROM KontoauszugErledigt e "
        "WHERE e.FirmenID = k.FirmenID AND e.Zeilenschluessel = k.Zeilenschluessel)"));
    if (DbFehler f = abfrageAusfuehren(merken, { FirmenID, ID, IBAN }); f.istFehler())
        return f;
    GespeicherteAbfrage a(hauptverbindung(), QStringLiteral("qryprmKontoauszugsSatzLoeschen"));
    a.binden(QStringLiteral("prmFirmenID"), FirmenID)
        .binden(QStringLiteral("prmID"), QString::number(ID))
        .binden(QStringLiteral("prmIBAN"), IBAN);
    if (!a.ausfuehren())
        return a.fehler();
    // If no line was deleted, the result is an error and not a silent success. Both callers then
    // roll back, which also removes a key remembered just above.
    if (a.query().numRowsAffected() != 1)
        return satzFehlt(QStringLiteral("Die Kontoauszugszeile %1 gibt es nicht mehr.").arg(ID));
    return {};
}

/// Die Einzugsposition, die zurückgebucht wird: die zugeordnete, sonst die jüngste des Mitglieds zu der IBAN.
std::optional<std::pair<qint64, qint64>> zurueckzubuchendePosition(
    QSqlDatabase db, qint64 FirmenID, const Kontoauszugseintrag& zeile, DbFehler* fehler)
{
    // Eine Gutschrift gibt keine Lastschrift zurück: die eingezogene bliebe sonst als offen angemahnt.
    if (zeile.Betrag && *zeile.Betrag > Geld())
        return std::nullopt;
    // The order of these tests matters: a position assigned to the line wins, a hint forbids
    // guessing, and only a line with neither is looked up by member and IBAN.
    if (zeile.zugeordnet())
        return std::pair(zeile.SepaIndex, zeile.SepaPos);
    // Der Import fand keinen Einzug, der gewiss dieser Rücklastschrift gehört (andere Währung,
    // außerhalb der Rückgabefrist …): die jüngste Position der IBAN wäre geraten.
    if (!zeile.Zuordnungshinweis.isEmpty())
        return std::nullopt;
    if (zeile.IBAN.isEmpty())
        return std::nullopt;
    GespeicherteAbfrage a(db, QStringLiteral("qryprmLetzteBuchungStorno"));
    a.binden(QStringLiteral("prmFirmenID"), FirmenID)
        .binden(QStringLiteral("prmMitgliederID"), zeile.MitgliederID)
        .binden(QStringLiteral("prmIBAN"), zeile.IBAN);
    if (!a.ausfuehren())
        return fehlerWeitergeben(fehler, a.fehler());
    // No row is a valid outcome, not an error. Since a failed query also returns an empty
    // optional, the caller has to test fehler before it reads the result as "nothing to return".
    if (!a.query().next())
        return std::nullopt;
    return std::pair(a.query().value(QStringLiteral("SepaIndex")).toLongLong(),
        a.query().value(QStringLiteral("Pos")).toLongLong());
}

/**
 * Die Hinweise der Rücklastschriften ohne Position zu den Zeilen der Liste. Nicht in
 * qryKontoAuszuege: die Abfrage steht in der Datenbank, frühere Versionen haben sie ohne die Spalte.
 */
DbFehler hinweiseLesen(QList<Kontoauszugseintrag>& zeilen, qint64 FirmenID)
{
    // The first element is read next, which an empty list does not have.
    if (zeilen.isEmpty())
        return {};
    // One query fetches the hints for the whole list, and the map leads from an ID back to its
    // place in the list. The lines need not be sorted by ID, so the smallest and largest are
    // searched for: 12, 5 and 9 give the range 5 to 12.
    QHash<qint64, qsizetype> nachID;
    qint64 kleinste = zeilen.first().ID, groesste = zeilen.first().ID;
    for (qsizetype i = 0; i < zeilen.size(); ++i) {
        nachID.insert(zeilen.at(i).ID, i);
        kleinste = std::min(kleinste, zeilen.at(i).ID);
        groesste = std::max(groesste, zeilen.at(i).ID);
    }
    QSqlQuery q(hauptverbindung());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT ID, Zuordnungshinweis FROM Kontoauszuege WHERE FirmenID = ? AND ID BETWEEN ? AND ? "
                             "AND Zuordnungshinweis IS NOT NULL"));
    if (DbFehler f = abfrageAusfuehren(q, { FirmenID, kleinste, groesste }); f.istFehler())
        return f;
    // The range can contain lines that are not in the list, such as ID 7 in the range 5 to 12; the
    // lookup drops them.
    while (q.next())
        if (const auto it = nachID.constFind(q.value(0).toLongLong()); it != nachID.cend())
            zeilen[*it].Zuordnungshinweis = q.value(1).toString();
    // next() returns false both at the end of the rows and on a read error, so only lastError
    // shows whether the hints are complete.
    return q.lastError().isValid() ? abfrageFehler(q) : DbFehler {};
}

/**
 * Die Mitglieder des Mandanten mit der IBAN der Zeile, wenn es mehrere sind und der Import der
 * Zeile keinen Einzug zuordnete: dann nennt die Liste eines von ihnen nur über die IBAN, und wer
 * gekündigt würde, wäre geraten. Leer, wenn das Mitglied der Zeile gewiss ist.
 */
std::optional<QStringList> ungewisseMitglieder(
    QSqlDatabase db, qint64 FirmenID, const Kontoauszugseintrag& zeile, DbFehler* fehler)
{
    // An assigned line already names its member through the position, and without an IBAN there is
    // nothing to compare; in both cases the list stays empty.
    if (zeile.zugeordnet() || zeile.IBAN.isEmpty())
        return QStringList();
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // Spaces are removed only from the stored IBAN. The IBAN of the line is compared as it stands
    // and must therefore come without spaces to match.
    q.prepare(QStringLiteral("SELECT MitgliederID FROM Mitgliederstamm WHERE FirmenID = ? AND REPLACE(IBAN, ' ', '') = ? "
                             "ORDER BY MitgliederID"));
    if (DbFehler f = abfrageAusfuehren(q, { FirmenID, zeile.IBAN }); f.istFehler())
        return fehlerWeitergeben(fehler, f);
    QStringList mitglieder;
    while (q.next())
        mitglieder.append(q.value(0).toString());
    // A read that broke off after the first member would otherwise look like an unambiguous IBAN,
    // and that member would be cancelled.
    if (q.lastError().isValid())
        return fehlerWeitergeben(fehler, abfrageFehler(q));
    // The result has three forms: an empty optional for a failure, an empty list if at most one
    // member has the IBAN, and the numbers of all of them from two upwards.
    return mitglieder.size() > 1 ? mitglieder : QStringList();
}

} // namespace

QList<Kontoauszugseintrag> KontoauszuegeLesen(qint64 FirmenID, const QDate& von, const QDate& bis, DbFehler* fehler)
{
    GespeicherteAbfrage a(hauptverbindung(), QStringLiteral("qryKontoAuszuege"));
    a.binden(QStringLiteral("prmFirmenID"), FirmenID)
        .binden(QStringLiteral("prmDatumVon"), von)
        .binden(QStringLiteral("prmDatumBis"), bis);
    if (!a.ausfuehren()) {
        fehlerWeitergeben(fehler, a.fehler());
        return {};
    }
    QList<Kontoauszugseintrag> zeilen;
    QSqlQuery& q = a.query();
    while (q.next()) {
        Kontoauszugseintrag z;
        z.ID = q.value(QStringLiteral("ID")).toLongLong();
        z.MitgliederID = q.value(QStringLiteral("MitgliederID")).toLongLong();
        z.MitgliedsName = spaltentext(q, "MitgliedsName");
        z.IBAN = spaltentext(q, "IBAN");
        z.Verwendungszweck = spaltentext(q, "Verwendungszweck");
        // An amount that is NULL or an empty text stays unset instead of becoming 0.
        // zurueckzubuchendePosition skips its test for credits on such a line.
        if (const QVariant b = q.value(QStringLiteral("Betrag")); !b.isNull() && !b.toString().isEmpty())
            z.Betrag = Geld::ausVariant(b);
        // NULL leaves the status at its initial value, so "no status" is not turned into status 0
        // here.
        if (const QVariant s = q.value(QStringLiteral("Verarbeitungsstatus")); !s.isNull())
            z.Verarbeitungsstatus = s.toInt();
        z.Zahlungspflichtiger = spaltentext(q, "Zahlungspflichtiger");
        z.Buchungstag = q.value(QStringLiteral("Buchungstag")).toDate();
        z.Buchungscode = spaltentext(q, "Buchungscode");
        z.Rueckgabegrund = spaltentext(q, "Rueckgabegrund");
        z.SepaIndex = q.value(QStringLiteral("SepaIndex")).toLongLong();
        z.SepaPos = q.value(QStringLiteral("SepaPos")).toLongLong();
        zeilen.append(z);
    }
    // If the hints cannot be read, the whole list is discarded. A line that lost its hint would
    // look harmless to zurueckzubuchendePosition, which would then pick a position by IBAN
    // although the import had found none that was certain.
    if (DbFehler f = hinweiseLesen(zeilen, FirmenID); f.istFehler()) {
        fehlerWeitergeben(fehler, f);
        return {};
    }
    return zeilen;
}

DbFehler BuchungssatzLoeschen(qint64 FirmenID, qint64 ID, const QString& IBAN)
{
    // Löschen und Merken zusammen: eine gelöschte Zeile ohne gemerkte Kennung käme wieder.
    Transaktion transaktion(hauptverbindung());
    // If the transaction did not begin, nothing is deleted, and its error takes the same path to
    // the log as one from the deletion.
    DbFehler fehler = transaktion.begonnen() ? zeileLoeschen(FirmenID, ID, IBAN) : transaktion.fehler();
    if (!fehler.istFehler() && !transaktion.commit())
        fehler = transaktion.fehler();
    if (fehler.istFehler()) {
        // Erst zurückrollen, dann protokollieren: sonst verschwände der Eintrag im Logbuch mit.
        if (transaktion.begonnen())
            transaktion.rollback();
        fehlerProtokollieren(fehler, LoeschenBeschreibung, LoeschenFunktion);
    }
    return fehler;
}

Kuendigungsergebnis MitgliedKuendigen(
    qint64 FirmenID, const Kontoauszugseintrag& zeile, const QString& anwender, const QDateTime& jetzt)
{
    const QString beschreibung = QStringLiteral("Fehler beim Kündigen des Mitglieds");
    const QString funktion = QStringLiteral("Kuendigen");
    // A line without a member carries 0, since KontoauszuegeLesen turns NULL into 0. It is refused
    // before anything is queried.
    if (zeile.MitgliederID == 0)
        return kuendigungGescheitert(
            satzFehlt(QStringLiteral("Zu dieser Kontoauszugszeile gehört kein Mitglied.")), beschreibung, funktion);
    QSqlDatabase db = hauptverbindung();
    DbFehler ungewiss;
    // Runs before the transaction starts, because it only reads and a refusal then has nothing to
    // roll back.
    const std::optional<QStringList> mehrere = ungewisseMitglieder(db, FirmenID, zeile, &ungewiss);
    if (!mehrere)
        return kuendigungGescheitert(ungewiss, beschreibung, funktion);
    // This refusal is a message to the user and not a technical error, so it is returned directly
    // and leaves no log entry.
    if (!mehrere->isEmpty())
        return { QStringLiteral("Das Mitglied wurde nicht gekündigt: die IBAN %1 gehört mehreren Mitgliedern (Nr. %2), "
                                "und die Zeile ist keinem ihrer Einzüge zugeordnet; wer gekündigt würde, wäre geraten. "
                                "Bitte kündigen Sie das richtige Mitglied im Mitgliederfenster.")
                     .arg(zeile.IBAN, mehrere->join(QStringLiteral(", "))) };
    Transaktion transaktion(db);
    if (!transaktion.begonnen())
        return kuendigungGescheitert(transaktion.fehler(), beschreibung, funktion);
    // Erst zurückrollen, dann protokollieren: sonst verschwände der Eintrag im Logbuch mit der Kündigung.
    const auto scheitern = [&transaktion](DbFehler f, const QString& text, const QString& operation) {
        transaktion.rollback();
        return kuendigungGescheitert(f, text, operation);
    };

    // Ein schon gekündigtes Mitglied behält sein Austrittsdatum: eine zweite Rücklastschrift
    // desselben Mitglieds verschiebt den Austritt nicht auf heute.
    QSqlQuery mitglied(db);
    // The CASE expressions see the row as it was before the update, so the status tested is the
    // old one although the same statement sets it. A member cancelled with leaving date 1 March
    // keeps that date when a second return arrives on 15 April; a cancelled member without a date
    // gets the current day.
    mitglied.prepare(QStringLiteral(
        "UPDATE Mitgliederstamm SET Austrittsdatum = CASE WHEN Verarbeitungsstatus = ? AND Austrittsdatum IS NOT NULL "
        "THEN Austrittsdatum ELSE ? END, DatumAenderung = ?, AenderungsAnwender = ?, "
        "Verarbeitungsstatus = ?, Bemerkungen = CASE WHEN ? = '' THEN Bemerkungen "
        "WHEN Bemerkungen IS NULL OR Bemerkungen = '' THEN ? ELSE Bemerkungen || ? END "
        "WHERE FirmenID = ? AND MitgliederID = ?"));
    const QString zweck = zeile.Verwendungszweck;
    // zweck is bound three times: for the test whether there is any text, as the first remark, and
    // with a line break in front for appending. With the remark "Alt" and the purpose "R1" the
    // result is "Alt", a line break and "R1"; without a purpose the remarks stay unchanged.
    if (DbFehler f = abfrageAusfuehren(mitglied,
            { Mitgliedsstatus::Gekuendigt, jetzt.date(), jetzt, anwender, Mitgliedsstatus::Gekuendigt, zweck, zweck,
                QStringLiteral("\n") + zweck, FirmenID, zeile.MitgliederID });
        f.istFehler())
        return scheitern(f, beschreibung, funktion);
    // An UPDATE that matches no row is not an SQL error, so a member deleted since the list was
    // read shows only in this count.
    if (mitglied.numRowsAffected() != 1)
        return scheitern(
            satzFehlt(QStringLiteral("Das Mitglied %1 gibt es nicht mehr.").arg(zeile.MitgliederID)), beschreibung, funktion);

    Kuendigungsergebnis ergebnis;
    DbFehler fehler;
    const auto position = zurueckzubuchendePosition(db, FirmenID, zeile, &fehler);
    // Has to come before the test of position, because an empty position alone would pass a failed
    // search off as "nothing to return" and the cancellation would go on.
    if (fehler.istFehler())
        return scheitern(fehler, QStringLiteral("Fehler Storno der letzten Buchung"),
            QStringLiteral("LetzteBuchungStorno"));
    // Without a position the member is still cancelled and the line deleted;
    // positionZurueckgebucht is set only if a position was really marked, so the caller can tell
    // the user the difference.
    if (position) {
        QSqlQuery storno(db);
        // The returned amount is copied from Betrag in the database, so the amount of the
        // statement line plays no part, even if it differs. The position is identified by
        // FirmenID, SepaIndex and Pos together.
        storno.prepare(QStringLiteral(
            "UPDATE SepaPositionen SET RueckbuchungJN = ?, RueckbuchungsBetrag = Betrag, ZusatzBetrag = 0, "
            "DatumAenderung = ?, AenderungsAnwender = ? WHERE FirmenID = ? AND SepaIndex = ? AND Pos = ?"));
        fehler = abfrageAusfuehren(storno, { true, jetzt, anwender, FirmenID, position->first, position->second });
        // A position that has disappeared makes the whole cancellation fail, and the change to the
        // member is rolled back with it.
        if (!fehler.istFehler() && storno.numRowsAffected() != 1)
            fehler = satzFehlt(QStringLiteral("Die Einzugsposition %1/%2 gibt es nicht mehr.")
                                   .arg(position->first)
                                   .arg(position->second));
        if (fehler.istFehler())
            return scheitern(fehler, QStringLiteral("Fehler Storno der letzten Buchung"),
                QStringLiteral("LetzteBuchungStorno"));
        ergebnis.positionZurueckgebucht = true;
    }
    // The line goes in the same transaction as the cancellation. Otherwise it could remain in the
    // list after its work was done, or vanish although the member was never cancelled.
    if (DbFehler f = zeileLoeschen(FirmenID, zeile.ID, zeile.IBAN); f.istFehler())
        return scheitern(f, LoeschenBeschreibung, LoeschenFunktion);
    // A failed commit takes the same path as every earlier failure: rollback first, then the log
    // entry and the message.
    if (!transaktion.commit())
        return scheitern(transaktion.fehler(), beschreibung, funktion);
    return ergebnis;
}
