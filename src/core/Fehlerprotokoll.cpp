#include "Fehlerprotokoll.h"

#include "Datenbank.h"
#include "Sitzung.h"

#include <QSqlQuery>

bool FehlerProtokollieren(qint64 FehlerNr, const QString &Description, const QString &Beschreibung,
                          const QString &Funktionsname, const QDateTime &Datum, const QString &Anwender)
{
    QSqlDatabase db = hauptverbindung();
    if (!db.isOpen())
        return false;
    QSqlQuery q(db);
    if (!q.prepare(QStringLiteral("INSERT INTO Logbuch (FehlerNr, Beschreibung, Description, Funktionsname, Datum, "
                                  "Anwender) VALUES (?, ?, ?, ?, ?, ?)")))
        return false;
    q.addBindValue(FehlerNr);
    q.addBindValue(Beschreibung);
    q.addBindValue(Description);
    q.addBindValue(Funktionsname);
    q.addBindValue(Datum);
    q.addBindValue(Anwender);
    return q.exec();
}

bool fehlerProtokollieren(const DbFehler &fehler, const QString &Beschreibung, const QString &Funktionsname)
{
    return FehlerProtokollieren(fehler.nummer, fehler.text, Beschreibung, Funktionsname,
                                QDateTime::currentDateTime(), sitzung().Anwender);
}

QString MeldungLesen(qint64 ID)
{
    QSqlQuery q(hauptverbindung());
    q.prepare(QStringLiteral("SELECT DE FROM Meldungen WHERE ID = ?"));
    q.addBindValue(ID);
    if (!q.exec() || !q.next())
        return {};
    return q.value(0).toString();
}
