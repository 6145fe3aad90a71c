/*
 * Looks up place and federal state for a postal code, and a postal code for a place, in the main
 * database. Failed queries are logged and then look like a search without a match: the result is
 * empty.
 */
#include "Ortssuche.h"

#include "Datenbank.h"
#include "Eingabefelder.h"
#include "Fehlerprotokoll.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSqlError>
#include <QSqlQuery>

namespace {

const QString Beschreibung = QStringLiteral("Fehler beim Ermitteln der PLZ.");

} // namespace

// If a postal code has several places, the one with the lowest ID wins. Surrounding spaces are
// ignored.
Ortsangabe ortZurPLZ(const QString& plz)
{
    QSqlQuery q(hauptverbindung());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT Ort, Bundesland FROM PLZ WHERE plz = ? ORDER BY ID"));
    q.addBindValue(plz.trimmed());
    if (!q.exec()) {
        fehlerProtokollieren(abfrageFehler(q), Beschreibung, QStringLiteral("FindeOrt"));
        return {};
    }
    if (!q.next())
        return {};
    return { q.value(0).toString(), q.value(1).toString() };
}

// Without a match both fields are set to empty text, replacing what they held.
void FindeOrt(const QString& plz, QWidget* ortFeld, QWidget* regionFeld)
{
    const Ortsangabe ort = ortZurPLZ(plz);
    feldtextSetzen(ortFeld, ort.Ort);
    feldtextSetzen(regionFeld, ort.Bundesland);
}

QString FindePLZ(const QString& ort)
{
    QSqlQuery q(hauptverbindung());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT plz FROM qryPLZOrt WHERE Ort = ?"));
    q.addBindValue(ort);
    if (!q.exec()) {
        fehlerProtokollieren(abfrageFehler(q), Beschreibung, QStringLiteral("FindePLZ"));
        return {};
    }
    // Takes the first row delivered.
    return q.next() ? q.value(0).toString() : QString();
}
