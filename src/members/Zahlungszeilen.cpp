/*
 * Adds, deletes and reads the payment rows of a member and reads its direct debits. A new row is
 * checked first, then gets its position from positionAnhaengen(), which calls back into the INSERT
 * with that number. Reading goes through stored queries with named parameters. Both readers return
 * an empty list on failure, so only the fehler argument tells an error from a member without rows.
 */
#include "Zahlungszeilen.h"

#include "Datenbank.h"
#include "GespeicherteAbfrage.h"
#include "Mitgliedregeln.h"
#include "Positionen.h"
#include "SepaListen.h"
#include "Sitzung.h"

#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>

namespace {

QVariant schluessel(const std::optional<qint64>& wert)
{
    // An absent key is bound as a typed NULL and not as 0, which would be an ordinary key value.
    return wert ? QVariant(*wert) : QVariant(QMetaType::fromType<qint64>());
}

/// Schreibt die Zeile mit ihrer Position, in der Transaktion von positionAnhaengen.
DbFehler einfuegen(QSqlDatabase db, const Zahlungszeile& zeile, int pos)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral(
        "INSERT INTO MitgliederZahlungslauf (FirmenID, MitgliederID, Pos, Beitrag, NaechsteFaelligkeit, SepaType, "
        "Verwendungszweck, EinzugsID, Intervall, BIC, IBAN, Kontoinhaber, MandatsID, Bankname, Anwender, "
        "ErloeskontoID, "
        "blz, DatumAnlage) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    // An account holder that is empty or only spaces is replaced by the member number, so member
    // 4711 gets "4711". Otherwise the text is stored as entered, including outer spaces.
    const QString inhaber
        = zeile.Kontoinhaber.trimmed().isEmpty() ? QString::number(zeile.MitgliederID) : zeile.Kontoinhaber;
    // The interval arrives as text and is stored as a number. zahlungszeileHinzufuegen() has
    // already refused unreadable values, so NULL is not reached from there.
    const std::optional<int> intervall = intervallMonate(zeile.Intervall);
    // The 18 values must stand in the order of the column list above, as the ? marks are filled by
    // position. A new column needs a change in three places: name, mark and value.
    for (const QVariant& w : QVariantList { zeile.FirmenID, zeile.MitgliederID, pos, zeile.Beitrag.datenbankwert(),
             zeile.NaechsteFaelligkeit, leerStattNull(zeile.SepaType.left(4)),
             leerStattNull(sepaZweckBereinigt(zeile.Verwendungszweck)), schluessel(zeile.EinzugsID),
             intervall ? QVariant(*intervall) : QVariant(QMetaType::fromType<int>()), leerStattNull(zeile.BIC),
             leerStattNull(zeile.IBAN), inhaber, leerStattNull(zeile.MandatsID), leerStattNull(zeile.Bankname),
             leerStattNull(sitzung().Anwender), schluessel(zeile.ErloeskontoID), leerStattNull(zeile.blz),
             QDateTime::currentDateTime() })
        q.addBindValue(w);
    return q.exec() ? DbFehler {} : abfrageFehler(q);
}

} // namespace

DbFehler zahlungszeileHinzufuegen(const Zahlungszeile& zeile, int* pos)
{
    // These checks come before the connection is used, so a refused row takes no position.
    if (!zeile.NaechsteFaelligkeit.isValid())
        return { Jet::Datentypkonflikt, QStringLiteral("Die nächste Fälligkeit ist kein Datum.") };
    if (zeile.Beitrag < Geld())
        return { Jet::Datentypkonflikt, QStringLiteral("Der Beitrag darf nicht negativ sein.") };
    // Ein Intervall von 0 Monaten ließe den Einzugslauf dieselbe Fälligkeit immer wieder einziehen.
    if (!intervallMonate(zeile.Intervall))
        return { Jet::Datentypkonflikt, QStringLiteral("Das Intervall muss mindestens einen Monat betragen.") };
    QSqlDatabase db = hauptverbindung();
    // Prepared in advance because positionAnhaengen() needs the error for the case that no
    // position up to HoechstePosition is left.
    const DbFehler zuViele { Jet::Datentypkonflikt,
        QStringLiteral("Ein Mitglied hat höchstens %1 Zahlungszeilen.").arg(HoechstePosition) };
    // The lambda runs during this call, so capturing zeile and db by reference is enough. The
    // position is known only there, which is why the INSERT is passed as a callback.
    return positionAnhaengen(
        db, Positionstabelle::Zahlungslauf, zeile.FirmenID, zeile.MitgliederID, zuViele,
        [&](int neu) { return einfuegen(db, zeile, neu); }, pos);
}

DbFehler zahlungszeileLoeschen(qint64 FirmenID, qint64 MitgliederID, int Pos)
{
    return positionLoeschen(hauptverbindung(), Positionstabelle::Zahlungslauf,
        QStringLiteral("qryprmMitgliederZahlungLoeschen"), FirmenID, MitgliederID, Pos);
}

QList<Zahlungszeile> zahlungszeilenLesen(qint64 FirmenID, qint64 MitgliederID, DbFehler* fehler)
{
    GespeicherteAbfrage a(hauptverbindung(), QStringLiteral("qryprmMitgliederSepaZahlung"));
    a.binden(QStringLiteral("prmMitgliederID"), MitgliederID).binden(QStringLiteral("prmFirmenID"), FirmenID);
    QList<Zahlungszeile> zeilen;
    const bool ok = a.ausfuehren();
    // Set on success too, so an earlier error in the caller's variable does not survive.
    if (fehler)
        *fehler = a.fehler();
    if (!ok)
        return zeilen;
    QSqlQuery& q = a.query();
    while (q.next()) {
        Zahlungszeile z;
        // Both keys come from the arguments, as the query was filtered by them. EinzugsID,
        // MandatsID, Bankname and blz are not filled, so a row read here is not a complete
        // template for zahlungszeileHinzufuegen().
        z.FirmenID = FirmenID;
        z.MitgliederID = MitgliederID;
        z.Pos = q.value(QStringLiteral("Pos")).toInt();
        z.NaechsteFaelligkeit = q.value(QStringLiteral("NaechsteFaelligkeit")).toDate();
        z.SepaType = q.value(QStringLiteral("SepaType")).toString();
        z.Einzugsbezeichnung = q.value(QStringLiteral("Einzugsbezeichnung")).toString();
        // The stored number becomes text again, the form intervallMonate() expects.
        z.Intervall = q.value(QStringLiteral("Intervall")).toString();
        z.Beitrag = Geld::ausVariant(q.value(QStringLiteral("Beitrag")));
        z.Verwendungszweck = q.value(QStringLiteral("Verwendungszweck")).toString();
        z.IBAN = q.value(QStringLiteral("IBAN")).toString();
        z.BIC = q.value(QStringLiteral("BIC")).toString();
        z.Kontoinhaber = q.value(QStringLiteral("Kontoinhaber")).toString();
        const QVariant konto = q.value(QStringLiteral("ErloeskontoID"));
        // toLongLong() would turn NULL into 0; the test leaves the optional empty instead.
        if (!konto.isNull())
            z.ErloeskontoID = konto.toLongLong();
        zeilen.append(z);
    }
    return zeilen;
}

QList<Lastschrift> lastschriftenLesen(qint64 MandantID, qint64 FirmenID, qint64 MitgliederID, DbFehler* fehler)
{
    GespeicherteAbfrage a(hauptverbindung(), QStringLiteral("qryprmMitgliederBuchung"));
    a.binden(QStringLiteral("prmMandantID"), MandantID)
        .binden(QStringLiteral("prmMitgliederID"), MitgliederID)
        .binden(QStringLiteral("prmFirmenID"), FirmenID);
    QList<Lastschrift> liste;
    const bool ok = a.ausfuehren();
    if (fehler)
        *fehler = a.fehler();
    if (!ok)
        return liste;
    QSqlQuery& q = a.query();
    while (q.next()) {
        // The values fill Lastschrift by position, so their order must match its fields. Several
        // are Geld, and the compiler would not notice if two of them were swapped.
        liste.append({ q.value(QStringLiteral("SepaIndex")).toLongLong(),
            Geld::ausVariant(q.value(QStringLiteral("Betrag"))), q.value(QStringLiteral("AusfuehrungDatum")).toDate(),
            q.value(QStringLiteral("RueckbuchungJN")).toBool(),
            Geld::ausVariant(q.value(QStringLiteral("RueckbuchungsBetrag"))),
            Geld::ausVariant(q.value(QStringLiteral("TeamProvAktuell"))),
            Geld::ausVariant(q.value(QStringLiteral("ProvAktuell"))) });
    }
    return liste;
}

QString sepaTypText(const QString& SepaType)
{
    for (const SepaCode& eintrag : SeqTypListeFuellen()) {
        // The code must match exactly, including case and spaces. An unknown code gives an empty
        // text and no error.
        if (eintrag.code == SepaType)
            return eintrag.text;
    }
    return {};
}
