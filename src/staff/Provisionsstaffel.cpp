/*
 * Keeps the list of persons and commission rates that belongs to a team leader. Reading, the
 * duplicate check and deleting run through stored queries with named parameters; the insert is its
 * own statement, called back by positionAnhaengen with the position to use. provisionszeileAnlegen
 * checks the rates first and asks the database afterwards, and it stops at the first obstacle,
 * which it reports in Provisionsanlage.
 */
#include "Provisionsstaffel.h"

#include "Datenbank.h"
#include "GespeicherteAbfrage.h"
#include "Positionen.h"

#include <QSqlQuery>

namespace {

// frmPersonal hands these numbers on to the message catalogue and compares with the literal 120 to
// choose the field for the focus, so a change here needs one there.
constexpr int MeldungSchonZugeordnet = 119;
constexpr int MeldungSatzFehlt = 120;

} // namespace

// Both limits are included. 10000 cents are 100.00, so 5.50 and 100.00 pass while 550.00 does not.
bool provisionssatzMoeglich(Geld satz) { return satz >= Geld() && satz <= Geld::ausCent(10000); }

QString provisionssatzGrund()
{
    return QStringLiteral("Ein Provisionssatz ist ein Anteil am Beitrag und liegt zwischen 0 und 100 %.");
}

QList<Provisionszeile> provisionszeilenLesen(qint64 FirmenID, qint64 HauptPersonalID, DbFehler* fehler)
{
    QList<Provisionszeile> zeilen;
    GespeicherteAbfrage a(hauptverbindung(), QStringLiteral("qryprmPersonalProvision"));
    a.binden(QStringLiteral("prmPersonalID"), HauptPersonalID).binden(QStringLiteral("prmFirmenID"), FirmenID);
    // The error is set on failure and reset on success, so a caller can pass a variable that was
    // used before.
    if (!a.ausfuehren()) {
        *fehler = a.fehler();
        return zeilen;
    }
    *fehler = {};
    QSqlQuery& q = a.query();
    while (q.next()) {
        // The values fill Provisionszeile by position; their order must follow its members.
        zeilen.append({ q.value(QStringLiteral("Pos")).toInt(), q.value(QStringLiteral("PersonalID")).toLongLong(),
            q.value(QStringLiteral("Name")).toString(), q.value(QStringLiteral("Vorname")).toString(),
            Geld::ausVariant(q.value(QStringLiteral("ProvisionAktuell"))),
            Geld::ausVariant(q.value(QStringLiteral("ProvisionVorjahr"))),
            q.value(QStringLiteral("DatumAnlage")).toDateTime(), q.value(QStringLiteral("Anwender")).toString() });
    }
    return zeilen;
}

Provisionsanlage provisionszeileAnlegen(qint64 FirmenID, qint64 HauptPersonalID, qint64 PersonalID,
    const std::optional<Geld>& aktuell, const std::optional<Geld>& vorjahr, const QString& anwender)
{
    Provisionsanlage ergebnis;
    // Zero would pass provisionssatzMoeglich(), but a current rate has to be above it. A negative
    // one also ends here with 120 and not as out of range.
    if (!aktuell || *aktuell <= Geld()) {
        ergebnis.meldung = MeldungSatzFehlt;
        return ergebnis;
    }
    // Ein Satz über 100 % ist ein Tippfehler (550 statt 5,50): die Abrechnung zahlte mehr aus, als eingezogen wurde.
    ergebnis.vorjahrFalsch = vorjahr && !provisionssatzMoeglich(*vorjahr);
    // If both rates are out of range, vorjahrFalsch is set as well, and the window then leads to
    // the previous year's field.
    ergebnis.ausserhalb = !provisionssatzMoeglich(*aktuell) || ergebnis.vorjahrFalsch;
    if (ergebnis.ausserhalb)
        return ergebnis;
    QSqlDatabase db = hauptverbindung();
    GespeicherteAbfrage vorhanden(db, QStringLiteral("qryprmPersonalstammFuerProvisionVorhanden"));
    vorhanden.binden(QStringLiteral("prmHauptPersonalID"), HauptPersonalID)
        .binden(QStringLiteral("prmPersonalID"), PersonalID);
    if (!vorhanden.ausfuehren()) {
        ergebnis.fehler = vorhanden.fehler();
        return ergebnis;
    }
    // A single row is enough to show that the person is already in the list.
    if (vorhanden.query().next()) {
        ergebnis.meldung = MeldungSchonZugeordnet;
        return ergebnis;
    }
    // Built beforehand because positionAnhaengen takes it as the error for a full list.
    const DbFehler zuViele { Jet::AllgemeinerFehler,
        QStringLiteral("Ein Teamleiter hat höchstens %1 Personen in seiner Provisionsliste.").arg(HoechstePosition) };
    // The position exists only inside the callback; the new row's position comes back through the
    // last argument.
    ergebnis.fehler = positionAnhaengen(db, Positionstabelle::Provision, FirmenID, HauptPersonalID, zuViele,
        [&](int pos) {
            QSqlQuery q(db);
            q.prepare(QStringLiteral(
                "INSERT INTO Personalstamm_Provision (FirmenID, Pos, HauptPersonalID, PersonalID, ProvisionAktuell, "
                "ProvisionVorjahr, Anwender, DatumAnlage) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
            // The values stand in the order of the column list above; a missing previous year's
            // rate is stored as 0.
            return abfrageAusfuehren(q,
                { FirmenID, pos, HauptPersonalID, PersonalID, aktuell->datenbankwert(),
                    vorjahr.value_or(Geld()).datenbankwert(), anwender, QDateTime::currentDateTime() });
        },
        &ergebnis.Pos);
    return ergebnis;
}

DbFehler provisionszeileLoeschen(qint64 FirmenID, qint64 HauptPersonalID, qint64 PersonalID, int Pos)
{
    GespeicherteAbfrage a(hauptverbindung(), QStringLiteral("qryprmPersonalProvisionLoeschen"));
    a.binden(QStringLiteral("prmFirmenID"), FirmenID)
        .binden(QStringLiteral("prmHauptPersonalID"), HauptPersonalID)
        .binden(QStringLiteral("prmPersonalID"), QString::number(PersonalID))
        .binden(QStringLiteral("prmPos"), Pos);
    if (!a.ausfuehren())
        return a.fehler();
    // Anything but exactly one deleted row is reported as an error, so a line that someone else
    // has removed meanwhile does not look like a success.
    if (a.query().numRowsAffected() != 1)
        return { Jet::KeinAktuellerDatensatz,
            QStringLiteral("Die Zeile %1 der Provisionsliste gibt es nicht mehr.").arg(Pos) };
    return {};
}
