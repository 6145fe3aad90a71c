#include "DbFehler.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

// Erweiterte und einfache Ergebniscodes von SQLite (sqlite3.h), soweit sie zählen.
constexpr int SqliteBusy = 5;
constexpr int SqliteLocked = 6;
constexpr int SqliteCantOpen = 14;
constexpr int SqliteConstraint = 19;
constexpr int SqliteMismatch = 20;
constexpr int SqliteNotADb = 26;
constexpr int SqliteConstraintForeignKey = 787;
constexpr int SqliteConstraintNotNull = 1299;
constexpr int SqliteConstraintPrimaryKey = 1555;
constexpr int SqliteConstraintUnique = 2067;
constexpr int SqliteConstraintTrigger = 1811;

qint64 ausSqlite(int code, const QString& text)
{
    switch (code) {
    case SqliteConstraintForeignKey:
        return Jet::VerwandteDatensaetze;
    case SqliteConstraintPrimaryKey:
    case SqliteConstraintUnique:
        return Jet::DoppelterSchluessel;
    case SqliteConstraintNotNull:
        return Jet::PflichtfeldLeer;
    case SqliteMismatch:
        return Jet::Datentypkonflikt;
    case SqliteCantOpen:
    case SqliteNotADb:
        return Jet::DateiNichtGefunden;
    default:
        break;
    }
    switch (code & 0xff) {
    case SqliteBusy:
    case SqliteLocked:
        return Jet::DatenbankGesperrt;
    case SqliteConstraint:
        // Ohne erweiterten Code (oder aus einem Trigger) entscheidet der Text.
        if (text.contains(QLatin1String("FOREIGN KEY"), Qt::CaseInsensitive))
            return Jet::VerwandteDatensaetze;
        if (text.contains(QLatin1String("UNIQUE"), Qt::CaseInsensitive))
            return Jet::DoppelterSchluessel;
        if (text.contains(QLatin1String("NOT NULL"), Qt::CaseInsensitive))
            return Jet::PflichtfeldLeer;
        return Jet::AllgemeinerFehler;
    default:
        return 0;
    }
}

qint64 ausSqlState(const QString& state)
{
    if (state == QLatin1String("23503"))
        return Jet::VerwandteDatensaetze;
    if (state == QLatin1String("23505"))
        return Jet::DoppelterSchluessel;
    if (state == QLatin1String("23502"))
        return Jet::PflichtfeldLeer;
    if (state == QLatin1String("55P03") || state == QLatin1String("40P01") || state == QLatin1String("40001"))
        return Jet::DatenbankGesperrt;
    if (state.startsWith(QLatin1String("22")))
        return Jet::Datentypkonflikt;
    if (state == QLatin1String("3D000") || state.startsWith(QLatin1String("08")) || state == QLatin1String("IM002"))
        return Jet::DateiNichtGefunden;
    return 0;
}

} // namespace

DbFehler dbFehlerKlassifizieren(const QSqlError& fehler)
{
    if (fehler.type() == QSqlError::NoError)
        return {};

    const QString text = fehler.text();
    const QString code = fehler.nativeErrorCode();
    qint64 nummer = 0;
    bool istZahl = false;
    const int sqliteCode = code.toInt(&istZahl);
    if (istZahl)
        nummer = ausSqlite(sqliteCode, text);
    else
        nummer = ausSqlState(code.left(5));

    if (nummer == 0 && text.contains(QLatin1String("FOREIGN KEY"), Qt::CaseInsensitive))
        nummer = Jet::VerwandteDatensaetze;
    if (nummer == 0)
        nummer = Jet::AllgemeinerFehler;
    return { nummer, text };
}

DbFehler abfrageFehler(const QSqlQuery& abfrage) { return dbFehlerKlassifizieren(abfrage.lastError()); }

DbFehler abfrageAusfuehren(QSqlQuery& abfrage) { return abfrage.exec() ? DbFehler {} : abfrageFehler(abfrage); }

DbFehler abfrageAusfuehren(QSqlQuery& abfrage, const QVariantList& werte)
{
    for (qsizetype i = 0; i < werte.size(); ++i)
        abfrage.bindValue(int(i), werte.at(i));
    return abfrageAusfuehren(abfrage);
}

std::nullopt_t fehlerWeitergeben(DbFehler* ziel, DbFehler fehler)
{
    if (ziel)
        *ziel = std::move(fehler);
    return std::nullopt;
}
