#include "Transaktion.h"

#include <QSqlDriver>
#include <QSqlQuery>

Transaktion::Transaktion(QSqlDatabase db)
    : m_db(std::move(db))
{
    if (m_db.driverName() == QLatin1String("QSQLITE")) {
        QSqlQuery q(m_db);
        m_aktiv = q.exec(QStringLiteral("BEGIN IMMEDIATE"));
    } else {
        m_aktiv = m_db.transaction();
    }
}

Transaktion::~Transaktion()
{
    rollback();
}

bool Transaktion::commit()
{
    if (!m_aktiv)
        return false;
    if (m_db.driverName() == QLatin1String("QSQLITE")) {
        QSqlQuery q(m_db);
        if (!q.exec(QStringLiteral("COMMIT")))
            return false;
    } else if (!m_db.commit()) {
        return false;
    }
    m_aktiv = false;
    return true;
}

void Transaktion::rollback()
{
    if (!m_aktiv)
        return;
    m_aktiv = false;
    if (m_db.driverName() == QLatin1String("QSQLITE")) {
        QSqlQuery q(m_db);
        q.exec(QStringLiteral("ROLLBACK"));
    } else {
        m_db.rollback();
    }
}
