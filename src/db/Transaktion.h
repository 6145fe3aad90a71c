#pragma once

#include <QSqlDatabase>

/**
 * Transaktion mit ausdrücklichem commit(): der Destruktor rollt zurück, wenn commit()
 * nicht gelaufen ist. Auf SQLite beginnt sie sofort schreibend (BEGIN IMMEDIATE), damit
 * zwei Arbeitsplätze nicht beide lesen und dann am Schreiben scheitern.
 */
class Transaktion
{
public:
    explicit Transaktion(QSqlDatabase db);
    ~Transaktion();
    Transaktion(const Transaktion &) = delete;
    Transaktion &operator=(const Transaktion &) = delete;

    bool begonnen() const { return m_aktiv; }
    bool commit();
    void rollback();

private:
    QSqlDatabase m_db;
    bool m_aktiv = false;
};
