#include "Transaktion.h"

#include "Datenbank.h"
#include "Dialekt.h"

#include <QHash>
#include <QList>
#include <QSqlError>

#include <algorithm>

namespace {

/// Die offenen Transaktionen einer Verbindung, die äußerste zuerst. Eine Verbindung gehört
/// dem Thread, der sie geöffnet hat, darum genügt ein Stapel je Thread und Verbindungsname.
QList<Transaktion*>& offene(const QString& verbindung)
{
    thread_local QHash<QString, QList<Transaktion*>> stapel;
    return stapel[verbindung];
}

/// Name des Sicherungspunkts auf Ebene @p ebene (1 = erste innere Transaktion); ein fester
/// Bezeichner, keine Eingabe.
QString sicherungspunkt(qsizetype ebene) { return QStringLiteral("tav_sicherung_%1").arg(ebene); }

} // namespace

Transaktion::Transaktion(QSqlDatabase db)
    : m_db(std::move(db))
{
    QList<Transaktion*>& stapel = offene(m_db.connectionName());
    if (!stapel.isEmpty())
        m_fehler = ausfuehren(m_db, QStringLiteral("SAVEPOINT ") + sicherungspunkt(stapel.size()));
    else
        m_fehler = ausfuehren(m_db, transaktionsbeginn(m_db));
    if (!m_fehler.istFehler())
        stapel.append(this);
}

Transaktion::~Transaktion() { rollback(); }

bool Transaktion::begonnen() const
{
    const QList<Transaktion*>& stapel = offene(m_db.connectionName());
    return std::find(stapel.cbegin(), stapel.cend(), this) != stapel.cend();
}

bool Transaktion::commit()
{
    QList<Transaktion*>& stapel = offene(m_db.connectionName());
    const qsizetype ebene = stapel.indexOf(this);
    if (ebene < 0) {
        if (!m_fehler.istFehler())
            m_fehler = { Jet::AllgemeinerFehler, QStringLiteral("Die Transaktion ist nicht mehr offen.") };
        return false;
    }
    if (ebene != stapel.size() - 1) {
        m_fehler = { Jet::AllgemeinerFehler,
            QStringLiteral("Die Transaktion kann nicht abgeschlossen werden, solange eine innere offen ist.") };
        return false;
    }
    if (m_innenVerloren.istFehler()) {
        m_fehler = m_innenVerloren;
        return false;
    }
    if (ebene > 0)
        m_fehler = ausfuehren(m_db, QStringLiteral("RELEASE SAVEPOINT ") + sicherungspunkt(ebene));
    else
        m_fehler = festschreiben(m_db);
    if (m_fehler.istFehler())
        return false;
    stapel.removeLast();
    return true;
}

void Transaktion::rollback()
{
    QList<Transaktion*>& stapel = offene(m_db.connectionName());
    const qsizetype ebene = stapel.indexOf(this);
    if (ebene < 0)
        return;
    // Noch offene innere enden mit dieser; ihre Wächter finden sich danach nicht mehr im Stapel.
    stapel.resize(ebene);
    if (ebene == 0) {
        ausfuehren(m_db, QStringLiteral("ROLLBACK"));
        return;
    }
    const QString punkt = sicherungspunkt(ebene);
    DbFehler f = ausfuehren(m_db, QStringLiteral("ROLLBACK TO SAVEPOINT ") + punkt);
    if (!f.istFehler())
        f = ausfuehren(m_db, QStringLiteral("RELEASE SAVEPOINT ") + punkt);
    if (f.istFehler()) {
        for (Transaktion* aussen : std::as_const(stapel))
            aussen->m_innenVerloren = f;
    }
}
