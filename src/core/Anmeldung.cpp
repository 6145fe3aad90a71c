/*
 * Keeps one row per login in AnwenderLogin: logging in inserts it, logging out adds the time. Both
 * read the user from the session and log database errors instead of returning them.
 */
#include "Anmeldung.h"

#include "Datenbank.h"
#include "DatenbankVerbindung.h"
#include "Fehlerprotokoll.h"
#include "Sitzung.h"

#include <QDate>
#include <QSqlError>
#include <QSqlQuery>
#include <QTime>

void LoginProtokollieren()
{
    QSqlQuery q(hauptverbindung());
    q.prepare(QStringLiteral("INSERT INTO AnwenderLogin (Anwender, Datum, UhrzeitEingeloggt) VALUES (?, ?, ?)"));
    q.addBindValue(sitzung().Anwender);
    q.addBindValue(QDate::currentDate());
    q.addBindValue(QTime::currentTime().toString(QStringLiteral("hh:mm")));
    if (!q.exec())
        fehlerProtokollieren(abfrageFehler(q), QStringLiteral("Fehler beim Einloggen"),
            QStringLiteral("VelAnwenderLogin"));
}

void LogoutProtokollieren()
{
    // Without a connection or a login there is no row to complete, and only the closing remains.
    if (sitzung().Verbunden && sitzung().Angemeldet) {
        QSqlQuery q(hauptverbindung());
        // The highest id picks the latest of several logins on the same day.
        q.prepare(QStringLiteral("UPDATE AnwenderLogin SET Uhrzeitausgeloggt = ? WHERE id = "
                                 "(SELECT max(id) FROM AnwenderLogin WHERE Anwender = ? AND Datum = ?)"));
        q.addBindValue(QTime::currentTime().toString(QStringLiteral("hh:mm:ss")));
        q.addBindValue(sitzung().Anwender);
        q.addBindValue(QDate::currentDate());
        // If logging the error returns false, the function ends here and the database stays open.
        if (!q.exec()
            && !fehlerProtokollieren(abfrageFehler(q), QStringLiteral("Fehler beim Ausloggen"),
                QStringLiteral("VelAnwenderLogout")))
            return;
    }
    DatenbankSchliessen();
}
