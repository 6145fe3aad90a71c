/*
 * Reads, adds, toggles and deletes the notes kept on an employee, using the main database
 * connection. A note is identified by FirmenID, PersonalID and Pos together. The functions hold no
 * state of their own and report failures through DbFehler.
 */
#include "Personalkorrespondenz.h"

#include "Datenbank.h"
#include "GespeicherteAbfrage.h"
#include "Positionen.h"
#include "Sitzung.h"

#include <QSqlError>
#include <QSqlQuery>

// fehler must not be null, as it is written on success and on failure. An empty list alone does
// not say whether there are no notes or the query failed.
QList<Personalnotiz> personalnotizenLesen(qint64 FirmenID, qint64 PersonalID, DbFehler* fehler)
{
    GespeicherteAbfrage a(hauptverbindung(), QStringLiteral("qryprmPersonalKorrespondenz"));
    a.binden(QStringLiteral("prmPersonalID"), PersonalID).binden(QStringLiteral("prmFirmenID"), FirmenID);
    QList<Personalnotiz> liste;
    if (!a.ausfuehren()) {
        *fehler = a.fehler();
        return liste;
    }
    *fehler = {};
    QSqlQuery& q = a.query();
    while (q.next()) {
        // The values are assigned by order, so they must match the member order of Personalnotiz.
        liste.append({ q.value(QStringLiteral("Pos")).toInt(), q.value(QStringLiteral("Beschreibung")).toString(),
            q.value(QStringLiteral("Wichtigkeit")).toString(), q.value(QStringLiteral("ErledigtJN")).toBool(),
            q.value(QStringLiteral("DatumAnlage")).toDateTime(), q.value(QStringLiteral("Anwender")).toString() });
    }
    return liste;
}

DbFehler personalnotizAnlegen(qint64 FirmenID, qint64 PersonalID, const Personalnotiz& n)
{
    QSqlDatabase db = hauptverbindung();
    const DbFehler zuViele { Jet::AllgemeinerFehler,
        QStringLiteral("Eine Person hat höchstens %1 Notizen.").arg(HoechstePosition) };
    // The position comes from positionAnhaengen; user and creation time are taken from the session
    // and the clock, not from n.
    return positionAnhaengen(db, Positionstabelle::Personalkorrespondenz, FirmenID, PersonalID, zuViele, [&](int pos) {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("INSERT INTO PersonalKorrespondenz (FirmenID, PersonalID, Pos, Wichtigkeit, "
                                 "Beschreibung, ErledigtJN, Anwender, DatumAnlage) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
        // The bind order must follow the column list of the INSERT.
        q.addBindValue(FirmenID);
        q.addBindValue(PersonalID);
        q.addBindValue(pos);
        q.addBindValue(n.Wichtigkeit);
        q.addBindValue(n.Beschreibung);
        q.addBindValue(n.ErledigtJN);
        q.addBindValue(sitzung().Anwender);
        q.addBindValue(QDateTime::currentDateTime());
        return abfrageAusfuehren(q);
    });
}

// Toggles the flag, so a second call reopens a completed note. A Pos that does not exist changes
// no row, which SQL does not treat as an error.
DbFehler personalnotizErledigen(qint64 FirmenID, qint64 PersonalID, int Pos)
{
    QSqlQuery q(hauptverbindung());
    q.prepare(QStringLiteral("UPDATE PersonalKorrespondenz SET ErledigtJN = NOT ErledigtJN, DatumAenderung = ? "
                             "WHERE FirmenID = ? AND PersonalID = ? AND Pos = ?"));
    q.addBindValue(QDateTime::currentDateTime());
    q.addBindValue(FirmenID);
    q.addBindValue(PersonalID);
    q.addBindValue(Pos);
    return abfrageAusfuehren(q);
}

// Binds the PersonalID as text, whereas personalnotizenLesen binds it as a number.
DbFehler personalnotizLoeschen(qint64 FirmenID, qint64 PersonalID, int Pos)
{
    GespeicherteAbfrage a(hauptverbindung(), QStringLiteral("qryprmPersonalKorrespondenzLoeschen"));
    a.binden(QStringLiteral("prmFirmenID"), FirmenID)
        .binden(QStringLiteral("prmPersonalID"), QString::number(PersonalID))
        .binden(QStringLiteral("prmPos"), Pos);
    return a.ausfuehren() ? DbFehler {} : a.fehler();
}
