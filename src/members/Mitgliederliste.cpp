/*
 * Loads the members matching a filter through a stored query and finds rows in the loaded list.
 * statusbereich and suchbereich turn a status choice into an inclusive range that can serve as the
 * filter's status. The three search functions work on the list in memory and return the index of
 * the first hit or -1, so an index is valid just for the list it was found in.
 */
#include "Mitgliederliste.h"

#include "Datenbank.h"
#include "GespeicherteAbfrage.h"

Statusbereich statusbereich(Statusfilter filter)
{
    switch (filter) {
    case Statusfilter::Aktive:
        return { 10, 30 };
    case Statusfilter::Stornierte:
        return { 150, 150 };
    case Statusfilter::Gekuendigte:
        return { 200, 200 };
    case Statusfilter::Divers:
        return { 60, 65 };
    case Statusfilter::Alle:
        // Alle leaves the switch and gets 10 to 200, which also takes in values between the
        // narrower ranges, such as 100.
        break;
    }
    return { 10, 200 };
}

Statusbereich suchbereich(Statusfilter filter)
{
    // Differs from statusbereich for Stornierte alone: a status of 170 lies within 150 to 190 but
    // not within 150 to 150.
    return filter == Statusfilter::Stornierte ? Statusbereich { 150, 190 } : statusbereich(filter);
}

QList<Mitgliederzeile> mitgliederlisteLaden(const Mitgliederfilter& filter, DbFehler* fehler)
{
    GespeicherteAbfrage a(hauptverbindung(), QStringLiteral("qryprmMitgliederstammListe"));
    // An empty id or a member number of 0 or less is bound as "*", meaning no restriction; that is
    // why MitgliederID is passed as text. FirmenID is bound as it is.
    a.binden(QStringLiteral("prmFirmenID"), filter.FirmenID)
        .binden(QStringLiteral("prmPersonalID"), filter.PersonalID.isEmpty() ? QStringLiteral("*") : filter.PersonalID)
        .binden(QStringLiteral("prmTeamPersonalID"),
            filter.TeamPersonalID.isEmpty() ? QStringLiteral("*") : filter.TeamPersonalID)
        .binden(QStringLiteral("prmMitgliederID"),
            filter.MitgliederID > 0 ? QString::number(filter.MitgliederID) : QStringLiteral("*"))
        .binden(QStringLiteral("prmVAVon"), filter.status.von)
        .binden(QStringLiteral("prmVABis"), filter.status.bis);
    QList<Mitgliederzeile> liste;
    const bool ok = a.ausfuehren();
    if (fehler)
        *fehler = a.fehler();
    if (!ok)
        return liste;
    QSqlQuery& q = a.query();
    while (q.next())
        liste.append({ q.value(0).toLongLong(), q.value(1).toLongLong(), q.value(2).toString(), q.value(3).toString(),
            q.value(4).toString() });
    return liste;
}

int mitgliedSuchenNummer(const QList<Mitgliederzeile>& liste, qint64 MitgliederID, qint64 FirmenID)
{
    for (qsizetype i = 0; i < liste.size(); ++i) {
        const Mitgliederzeile& z = liste.at(i);
        // Without a tenant the number alone decides, and if several tenants use it, the first row
        // wins.
        if (z.MitgliederID == MitgliederID && (FirmenID <= 0 || z.FirmenID == FirmenID))
            return static_cast<int>(i);
    }
    return -1;
}

int mitgliedSuchenName(const QList<Mitgliederzeile>& liste, const QString& name, const QString& vorname)
{
    // contains is true for an empty text, so without this test a blank name would hit the first
    // row.
    if (name.trimmed().isEmpty())
        return -1;
    for (qsizetype i = 0; i < liste.size(); ++i) {
        const Mitgliederzeile& z = liste.at(i);
        if (z.Name.contains(name.trimmed(), Qt::CaseInsensitive)
            && (vorname.trimmed().isEmpty() || z.Vorname.contains(vorname.trimmed(), Qt::CaseInsensitive)))
            return static_cast<int>(i);
    }
    return -1;
}

int mitgliedSuchenStrasse(const QList<Mitgliederzeile>& liste, const QString& text)
{
    // Blank input ends here for the same reason as in mitgliedSuchenName.
    if (text.trimmed().isEmpty())
        return -1;
    for (qsizetype i = 0; i < liste.size(); ++i) {
        if (liste.at(i).Strasse.contains(text.trimmed(), Qt::CaseInsensitive))
            return static_cast<int>(i);
    }
    return -1;
}
