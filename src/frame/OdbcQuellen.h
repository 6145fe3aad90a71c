#pragma once

#include <QStringList>

/// "(keine)" und die Namen aller ODBC-Datenquellen des Systems (Benutzer- und Systemquellen).
QStringList OdbcQuellenAuflisten();
