/*
 * Lists the ODBC data sources known to the driver manager, after a fixed first entry that is
 * returned even when ODBC is unavailable.
 */
#include "OdbcQuellen.h"

#include <sql.h>
#include <sqlext.h>

QStringList OdbcQuellenAuflisten()
{
    QStringList quellen { QStringLiteral("(keine)") };
    SQLHENV umgebung = SQL_NULL_HENV;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &umgebung)))
        return quellen;
    // ODBC requires the version to be set before the environment can be used for the query below.
    SQLSetEnvAttr(umgebung, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLCHAR name[SQL_MAX_DSN_LENGTH + 1];
    SQLCHAR beschreibung[256];
    SQLSMALLINT nameLaenge = 0;
    SQLSMALLINT beschreibungLaenge = 0;
    SQLUSMALLINT richtung = SQL_FETCH_FIRST;
    while (SQL_SUCCEEDED(SQLDataSources(umgebung, richtung, name, sizeof(name), &nameLaenge, beschreibung,
        sizeof(beschreibung), &beschreibungLaenge))) {
        const QString quelle = QString::fromLocal8Bit(reinterpret_cast<const char*>(name), nameLaenge).trimmed();
        if (!quelle.isEmpty())
            quellen.append(quelle);
        // The first call starts the listing and later ones continue it; repeating SQL_FETCH_FIRST
        // would deliver the same source forever.
        richtung = SQL_FETCH_NEXT;
    }
    SQLFreeHandle(SQL_HANDLE_ENV, umgebung);
    return quellen;
}
