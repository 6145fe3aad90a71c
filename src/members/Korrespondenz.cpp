/*
 * Reads, adds, toggles and deletes the notes of a member, which are addressed by tenant, member
 * and position. Reading runs a stored query and copies its rows; adding and deleting go through
 * shared position functions, with a callback that inserts the row when adding. Adding takes the
 * tenant from the session, whereas the other functions use the one passed in.
 */
#include "Korrespondenz.h"

#include "Datenbank.h"
#include "GespeicherteAbfrage.h"
#include "Positionen.h"
#include "Sitzung.h"

#include <QSqlError>
#include <QSqlQuery>

QList<Notiz> notizenLesen(qint64 FirmenID, qint64 MitgliederID, DbFehler* fehler)
{
    GespeicherteAbfrage a(hauptverbindung(), QStringLiteral("qryprmMitgliederKorrespondenz"));
    a.binden(QStringLiteral("prmMitgliederID"), MitgliederID).binden(QStringLiteral("prmFirmenID"), FirmenID);
    QList<Notiz> notizen;
    const bool ok = a.ausfuehren();
    // Assigned on success too, so the caller's variable does not keep an older error.
    if (fehler)
        *fehler = a.fehler();
    if (!ok)
        return notizen;
    QSqlQuery& q = a.query();
    while (q.next()) {
        // The values follow the field order of Notiz, with Beschreibung before Wichtigkeit; the
        // query's columns 0 to 5 must match it.
        notizen.append({ q.value(0).toInt(), q.value(1).isNull() ? QString() : q.value(1).toString(),
            q.value(2).toString(), q.value(3).toBool(), q.value(4).toDateTime(), q.value(5).toString() });
    }
    return notizen;
}

DbFehler notizHinzufuegen(
    qint64 MitgliederID, const QString& Wichtigkeit, const QString& Beschreibung, bool erledigt, int* pos)
{
    const qint64 FirmenID = sitzung().FirmenID;
    QSqlDatabase db = hauptverbindung();
    const DbFehler zuViele { Jet::Datentypkonflikt,
        QStringLiteral("Ein Mitglied hat höchstens %1 Notizen.").arg(HoechstePosition) };
    // The lambda inserts the row at the position it is given as neu; zuViele is the error handed
    // over for a full list.
    return positionAnhaengen(
        db, Positionstabelle::Korrespondenz, FirmenID, MitgliederID, zuViele,
        [&](int neu) {
            QSqlQuery q(db);
            q.prepare(
                QStringLiteral("INSERT INTO MitgliederKorrespondenz (FirmenID, MitgliederID, Pos, Wichtigkeit, "
                               "Beschreibung, ErledigtJN, Anwender, DatumAnlage) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
            for (const QVariant& w : QVariantList { FirmenID, MitgliederID, neu, Wichtigkeit, Beschreibung, erledigt,
                     sitzung().Anwender, QDateTime::currentDateTime() })
                q.addBindValue(w);
            return q.exec() ? DbFehler {} : abfrageFehler(q);
        },
        pos);
}

DbFehler notizErledigen(qint64 FirmenID, qint64 MitgliederID, int Pos)
{
    QSqlQuery q(hauptverbindung());
    // The toggle happens inside the statement, so no prior read is needed. A NULL flag does not
    // equal TRUE and therefore becomes TRUE.
    q.prepare(QStringLiteral("UPDATE MitgliederKorrespondenz SET ErledigtJN = CASE WHEN ErledigtJN = TRUE THEN FALSE "
                             "ELSE TRUE END, DatumAenderung = ? WHERE MitgliederID = ? AND FirmenID = ? AND Pos = ?"));
    q.addBindValue(QDateTime::currentDateTime());
    q.addBindValue(MitgliederID);
    q.addBindValue(FirmenID);
    q.addBindValue(Pos);
    if (!q.exec())
        return abfrageFehler(q);
    // An UPDATE that matches no row still succeeds in SQL, so a missing note has to be detected by
    // the count.
    if (q.numRowsAffected() == 0)
        return { Jet::KeinAktuellerDatensatz, QStringLiteral("Die Notiz %1 gibt es nicht.").arg(Pos) };
    return {};
}

DbFehler notizLoeschen(qint64 FirmenID, qint64 MitgliederID, int Pos)
{
    return positionLoeschen(hauptverbindung(), Positionstabelle::Korrespondenz,
        QStringLiteral("qryprmMitgliederKorrespondenzLoeschen"), FirmenID, MitgliederID, Pos);
}
