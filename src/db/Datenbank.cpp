#include "Datenbank.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

QSqlDatabase hauptverbindung() { return QSqlDatabase::database(Verbindung::Haupt, false); }

QSqlDatabase berichtsverbindung() { return QSqlDatabase::database(Verbindung::Bericht, false); }

DbFehler ausfuehren(QSqlDatabase db, const QString& sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        return dbFehlerKlassifizieren(q.lastError());
    return {};
}

DbFehler satzAendern(QSqlQuery& q, const QString& satz)
{
    if (!q.exec())
        return dbFehlerKlassifizieren(q.lastError());
    if (q.numRowsAffected() == 0)
        return { Jet::KeinAktuellerDatensatz,
            QStringLiteral("Kein aktueller Datensatz: %1 gibt es nicht mehr.").arg(satz) };
    return {};
}

DbFehler sqliteOeffnen(const QString& pfad, const QString& name, int sperrWartezeitMs)
{
    verbindungSchliessen(name);
    if (!QFileInfo(pfad).isFile())
        return { Jet::DateiNichtGefunden, QStringLiteral("Datei nicht gefunden: %1").arg(pfad) };

    DbFehler fehler;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(pfad);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(sperrWartezeitMs));
        if (!db.open())
            fehler = dbFehlerKlassifizieren(db.lastError());
        for (const char* pragma :
            { "PRAGMA foreign_keys = ON", "PRAGMA journal_mode = WAL", "PRAGMA synchronous = NORMAL",
                "PRAGMA cache_size = -65536" }) {
            if (fehler.istFehler())
                break;
            fehler = ausfuehren(db, QString::fromLatin1(pragma));
        }
        if (!fehler.istFehler()) {
            // Eine Datei, die keine Datenbank ist, fällt erst beim ersten Lesen auf.
            fehler = ausfuehren(db, QStringLiteral("SELECT count(*) FROM sqlite_master"));
            if (fehler.istFehler())
                fehler.nummer = Jet::DateiNichtGefunden;
        }
    }
    // Erst nach dem Block: solange ein QSqlDatabase-Objekt lebt, lässt sich die Verbindung nicht sauber entfernen.
    if (fehler.istFehler())
        verbindungSchliessen(name);
    return fehler;
}

void verbindungSchliessen(const QString& name)
{
    if (!QSqlDatabase::contains(name))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

QVariant leerStattNull(const QString& text) { return text.isNull() ? QVariant(QStringLiteral("")) : QVariant(text); }
