/*
 * Writes error rows to the Logbuch table and looks up message texts by number. Both use the main
 * connection and cope with it being closed: logging then returns false, while the lookup falls
 * back to texts embedded in the program. Those are parsed from a CSV resource at the first
 * fallback and kept for the rest of the run.
 */
#include "Fehlerprotokoll.h"

#include "Csv.h"
#include "Datenbank.h"
#include "Sitzung.h"

#include <QFile>
#include <QHash>
#include <QSqlQuery>

namespace {

/// Die Texte, mit denen der Katalog einer neuen Datenbank gefüllt wird.
const QHash<qint64, QString>& mitgelieferteMeldungen()
{
    // The static initialiser runs once. If the resource cannot be opened, the empty result is kept
    // as well and there is no second attempt.
    static const QHash<qint64, QString> texte = [] {
        QHash<qint64, QString> ergebnis;
        QFile datei(QStringLiteral(":/db/daten/Meldungen.csv"));
        if (!datei.open(QIODevice::ReadOnly))
            return ergebnis;
        const QList<QStringList> zeilen = csvZerlegen(QString::fromUtf8(datei.readAll()));
        for (const QStringList& zeile : zeilen.mid(1)) { // ohne Kopfzeile
            bool istZahl = false;
            // value() yields an empty text for a missing column, so blank or short lines do no
            // harm: without a numeric ID they are skipped. If an ID occurs twice, the later line
            // wins.
            const qint64 id = zeile.value(0).toLongLong(&istZahl);
            if (istZahl)
                ergebnis.insert(id, zeile.value(1));
        }
        return ergebnis;
    }();
    return texte;
}

} // namespace

bool FehlerProtokollieren(qint64 FehlerNr, const QString& Description, const QString& Beschreibung,
    const QString& Funktionsname, const QDateTime& Datum, const QString& Anwender)
{
    QSqlDatabase db = hauptverbindung();
    if (!db.isOpen())
        return false;
    QSqlQuery q(db);
    if (!q.prepare(QStringLiteral("INSERT INTO Logbuch (FehlerNr, Beschreibung, Description, Funktionsname, Datum, "
                                  "Anwender) VALUES (?, ?, ?, ?, ?, ?)")))
        return false;
    // The values follow the column list, where Beschreibung comes before Description, the reverse
    // of the parameter order.
    q.addBindValue(FehlerNr);
    q.addBindValue(Beschreibung);
    q.addBindValue(Description);
    q.addBindValue(Funktionsname);
    q.addBindValue(Datum);
    q.addBindValue(Anwender);
    return q.exec();
}

bool fehlerProtokollieren(const DbFehler& fehler, const QString& Beschreibung, const QString& Funktionsname)
{
    // The text of the error itself lands in Description, the caller's wording in Beschreibung.
    return FehlerProtokollieren(
        fehler.nummer, fehler.text, Beschreibung, Funktionsname, QDateTime::currentDateTime(), sitzung().Anwender);
}

QString MeldungLesen(qint64 ID)
{
    // Ohne offene Datenbank (nach einem misslungenen Start), bei einem Lesefehler oder einer
    // fehlenden Zeile gilt der mitgelieferte Text: ein leeres Meldungsfenster hilft niemandem.
    const QSqlDatabase db = hauptverbindung();
    if (db.isOpen()) {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("SELECT DE FROM Meldungen WHERE ID = ?"));
        q.addBindValue(ID);
        if (q.exec() && q.next())
            return q.value(0).toString();
    }
    return mitgelieferteMeldungen().value(ID);
}
