#include "Ortssuche.h"

#include "Datenbank.h"
#include "Fehlerprotokoll.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSqlError>
#include <QSqlQuery>

namespace {

const QString Beschreibung = QStringLiteral("Fehler beim Ermitteln der PLZ.");

void feldSetzen(QWidget* feld, const QString& text)
{
    if (auto* e = qobject_cast<QLineEdit*>(feld))
        e->setText(text);
    else if (auto* c = qobject_cast<QComboBox*>(feld))
        c->setCurrentText(text);
}

} // namespace

Ortsangabe ortZurPLZ(const QString& plz)
{
    QSqlQuery q(hauptverbindung());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT Ort, Bundesland FROM PLZ WHERE plz = ? ORDER BY ID"));
    q.addBindValue(plz.trimmed());
    if (!q.exec()) {
        fehlerProtokollieren(dbFehlerKlassifizieren(q.lastError()), Beschreibung, QStringLiteral("FindeOrt"));
        return {};
    }
    if (!q.next())
        return {};
    return { q.value(0).toString(), q.value(1).toString() };
}

void FindeOrt(const QString& plz, QWidget* ortFeld, QWidget* regionFeld)
{
    const Ortsangabe ort = ortZurPLZ(plz);
    feldSetzen(ortFeld, ort.Ort);
    feldSetzen(regionFeld, ort.Bundesland);
}

QString FindePLZ(const QString& ort)
{
    QSqlQuery q(hauptverbindung());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT plz FROM qryPLZOrt WHERE Ort = ?"));
    q.addBindValue(ort);
    if (!q.exec()) {
        fehlerProtokollieren(dbFehlerKlassifizieren(q.lastError()), Beschreibung, QStringLiteral("FindePLZ"));
        return {};
    }
    return q.next() ? q.value(0).toString() : QString();
}
