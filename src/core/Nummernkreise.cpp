#include "Nummernkreise.h"

#include "Datenbank.h"

#include <QSqlError>
#include <QSqlQuery>

#include <limits>

std::optional<qint64> NummerZiehen(const QString& Schluessel, qint64 schritt, DbFehler* fehler)
{
    if (schritt < 1)
        return fehlerWeitergeben(fehler,
            { Jet::AllgemeinerFehler,
                QStringLiteral("Der Nummernkreis „%1“ kann nur vorwärts gezählt werden (Schritt %2).")
                    .arg(Schluessel)
                    .arg(schritt) });
    const qint64 hoechsterAlterWert = std::numeric_limits<qint64>::max() - schritt;
    QSqlDatabase db = hauptverbindung();
    {
        // UPDATE … RETURNING hält die Zeile vom Erhöhen bis zum Lesen: keine zweite Anweisung,
        // zwischen der ein anderer Arbeitsplatz ziehen könnte, und keine eigene Transaktion, so
        // dass der Aufrufer das Ziehen auch in seiner Transaktion aufrufen kann.
        QSqlQuery q(db);
        q.prepare(QStringLiteral("UPDATE NummernKreise SET Wert = Wert + ? WHERE Schluessel = ? AND Wert <= ? "
                                 "RETURNING Wert"));
        q.addBindValue(schritt);
        q.addBindValue(Schluessel);
        q.addBindValue(hoechsterAlterWert);
        if (!q.exec())
            return fehlerWeitergeben(fehler, abfrageFehler(q));
        if (q.next()) {
            const qint64 nummer = q.value(0).toLongLong();
            // Erst das Beenden der Anweisung schreibt die Änderung außerhalb einer Transaktion fest.
            q.finish();
            return nummer;
        }
        if (q.lastError().isValid())
            return fehlerWeitergeben(fehler, abfrageFehler(q));
    }
    QSqlQuery vorhanden(db);
    vorhanden.prepare(QStringLiteral("SELECT Wert FROM NummernKreise WHERE Schluessel = ?"));
    vorhanden.addBindValue(Schluessel);
    if (!vorhanden.exec())
        return fehlerWeitergeben(fehler, abfrageFehler(vorhanden));
    if (!vorhanden.next())
        return fehlerWeitergeben(fehler,
            { Jet::KeinAktuellerDatensatz, QStringLiteral("Den Nummernkreis „%1“ gibt es nicht.").arg(Schluessel) });
    return fehlerWeitergeben(fehler,
        { Jet::AllgemeinerFehler,
            QStringLiteral("Der Nummernkreis „%1“ ist erschöpft: nach %2 kann keine weitere "
                           "Nummer vergeben werden.")
                .arg(Schluessel)
                .arg(vorhanden.value(0).toLongLong()) });
}
