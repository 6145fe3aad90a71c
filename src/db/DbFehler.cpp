/*
 * Maps errors from SQLite and from a server reached over ODBC to the Jet numbers. A failed
 * abfrageAusfuehren goes to abfrageFehler, which fetches the SQLSTATE from the ODBC statement if
 * it can and passes it to klassifizieren; dbFehlerKlassifizieren enters there without a state. The
 * evidence is tried from most to least exact: state or native code, then message text, then
 * AllgemeinerFehler. Within the helpers 0 means "not recognised", in a finished DbFehler it means
 * "no error".
 */
#include "DbFehler.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlResult>

#include <sql.h>
#include <sqlext.h>

namespace {

// Erweiterte und einfache Ergebniscodes von SQLite (sqlite3.h), soweit sie zählen.
constexpr int SqliteBusy = 5;
constexpr int SqliteLocked = 6;
constexpr int SqliteCantOpen = 14;
constexpr int SqliteConstraint = 19;
constexpr int SqliteMismatch = 20;
constexpr int SqliteNotADb = 26;
// Extended codes carry the basic code in their low byte: 787 = 3 * 256 + 19, so masking it with
// 0xff gives SqliteConstraint again.
constexpr int SqliteConstraintForeignKey = 787;
constexpr int SqliteConstraintNotNull = 1299;
constexpr int SqliteConstraintPrimaryKey = 1555;
constexpr int SqliteConstraintUnique = 2067;
constexpr int SqliteConstraintTrigger = 1811;

qint64 ausSqlite(int code, const QString& text)
{
    // The whole code is compared first, because the mask below would reduce 787, 1299 and 2067 all
    // to 19 and lose which constraint failed.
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
    // The low byte also catches extended variants: 517 & 0xff is 5 and counts as busy.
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
        // Other constraints, such as a CHECK, end here; the non-zero number keeps klassifizieren
        // from searching the text again.
        return Jet::AllgemeinerFehler;
    default:
        return 0;
    }
}

// The first two characters of an SQLSTATE name its class, so whole classes are matched by prefix
// and single conditions by all five characters.
qint64 ausSqlState(const QString& state)
{
    if (state == QLatin1String("23503"))
        return Jet::VerwandteDatensaetze;
    if (state == QLatin1String("23505"))
        return Jet::DoppelterSchluessel;
    if (state == QLatin1String("23502"))
        return Jet::PflichtfeldLeer;
    // Lock not available, deadlock and serialization failure all come from competing transactions,
    // so they share one number with a busy SQLite file.
    if (state == QLatin1String("55P03") || state == QLatin1String("40P01") || state == QLatin1String("40001"))
        return Jet::DatenbankGesperrt;
    if (state.startsWith(QLatin1String("22")))
        return Jet::Datentypkonflikt;
    if (state == QLatin1String("3D000") || state == QLatin1String("IM002"))
        return Jet::DateiNichtGefunden;
    if (state.startsWith(QLatin1String("28")))
        return Jet::AnmeldungAbgelehnt;
    if (state.startsWith(QLatin1String("08")) || state == QLatin1String("57P01"))
        return Jet::VerbindungFehlgeschlagen;
    return 0;
}

/// Ohne Zustand (Fehler der Verbindung statt einer Anweisung) bleibt beim Server nur der Text.
qint64 ausServertext(const QString& text)
{
    // The first match wins, so order matters: a refused login can read "connection to server ...
    // failed: ... password authentication failed" and must meet the password entry before the
    // connection entry.
    static const struct {
        const char* teil;
        qint64 nummer;
    } muster[] = {
        { "violates foreign key constraint", Jet::VerwandteDatensaetze },
        { "FOREIGN KEY constraint failed", Jet::VerwandteDatensaetze },
        { "duplicate key value", Jet::DoppelterSchluessel },
        { "violates not-null constraint", Jet::PflichtfeldLeer },
        { "lock timeout", Jet::DatenbankGesperrt },
        { "deadlock detected", Jet::DatenbankGesperrt },
        { "could not serialize", Jet::DatenbankGesperrt },
        { "password authentication failed", Jet::AnmeldungAbgelehnt },
        { "no password supplied", Jet::AnmeldungAbgelehnt },
        { "could not connect", Jet::VerbindungFehlgeschlagen },
        { "connection to server", Jet::VerbindungFehlgeschlagen },
        { "server closed the connection", Jet::VerbindungFehlgeschlagen },
        { "no connection to the server", Jet::VerbindungFehlgeschlagen },
        { "Could not send Query", Jet::VerbindungFehlgeschlagen },
        { "Data source name not found", Jet::DateiNichtGefunden },
    };
    for (const auto& m : muster) {
        if (text.contains(QLatin1String(m.teil), Qt::CaseInsensitive))
            return m.nummer;
    }
    return 0;
}

/// Der SQLSTATE der letzten Diagnose eines ODBC-Handles; leer, wenn es keine gibt.
QString odbcZustand(SQLSMALLINT art, const QVariant& handle)
{
    // Only a handle stored as void* may be read as an SQLHANDLE; other drivers keep other types in
    // the variant, and the cast below would misread them.
    if (handle.metaType() != QMetaType::fromType<void*>())
        return {};
    SQLHANDLE h = *static_cast<SQLHANDLE const*>(handle.data());
    if (!h)
        return {};
    SQLCHAR zustand[SQL_SQLSTATE_SIZE + 1] = {};
    SQLINTEGER nativ = 0;
    SQLSMALLINT laenge = 0;
    SQLCHAR text[1];
    // Only the state is wanted, so the message buffer has length 0. The driver may then report
    // truncation as SQL_SUCCESS_WITH_INFO, which is why that result is accepted too.
    const SQLRETURN r = SQLGetDiagRec(art, h, 1, zustand, &nativ, text, 0, &laenge);
    if (r != SQL_SUCCESS && r != SQL_SUCCESS_WITH_INFO)
        return {};
    return QString::fromLatin1(reinterpret_cast<const char*>(zustand));
}

DbFehler klassifizieren(const QSqlError& fehler, const QString& sqlZustand)
{
    if (fehler.type() == QSqlError::NoError)
        return {};
    const QString text = fehler.text();
    qint64 nummer = sqlZustand.isEmpty() ? 0 : ausSqlState(sqlZustand);
    // A state that was passed in but not recognised skips the native code and goes straight to the
    // text search.
    if (nummer == 0 && sqlZustand.isEmpty()) {
        const QString code = fehler.nativeErrorCode();
        bool istZahl = false;
        const int sqliteCode = code.toInt(&istZahl);
        // A numeric code is an SQLite code only if the error isn't from QODBC; there the text
        // decides. A non-numeric code is tried as an SQLSTATE by its first five characters.
        if (fehler.driverText().startsWith(QLatin1String("QODBC")) || !istZahl)
            nummer = istZahl ? ausServertext(text) : ausSqlState(code.left(5));
        else
            nummer = ausSqlite(sqliteCode, text);
    }
    if (nummer == 0)
        nummer = ausServertext(text);
    if (nummer == 0)
        nummer = Jet::AllgemeinerFehler;
    // Only a lost connection gets a message for the user, with the engine's text kept in brackets;
    // other errors pass their text on unchanged.
    if (nummer == Jet::VerbindungFehlgeschlagen)
        return { nummer,
            QStringLiteral("Die Verbindung zum Datenbankserver ist unterbrochen; die letzte Änderung wurde nicht "
                           "gespeichert. Bitte prüfen Sie das Netz und starten Sie das Programm neu.\n(%1)")
                .arg(text) };
    return { nummer, text };
}

} // namespace

DbFehler dbFehlerKlassifizieren(const QSqlError& fehler) { return klassifizieren(fehler, {}); }

// Call this before the query is used again, since the next call on the statement replaces its
// diagnostics.
DbFehler abfrageFehler(const QSqlQuery& abfrage)
{
    // Über ODBC nennt nur die Diagnose der Anweisung den SQLSTATE; der Text hängt von der
    // Sprache des Servers ab.
    QString zustand;
    const bool odbc = abfrage.driver() && abfrage.driver()->handle().metaType() == QMetaType::fromType<void*>();
    if (odbc && abfrage.lastError().type() != QSqlError::NoError && abfrage.result())
        zustand = odbcZustand(SQL_HANDLE_STMT, abfrage.result()->handle());
    return klassifizieren(abfrage.lastError(), zustand);
}

DbFehler abfrageAusfuehren(QSqlQuery& abfrage) { return abfrage.exec() ? DbFehler {} : abfrageFehler(abfrage); }

DbFehler abfrageAusfuehren(QSqlQuery& abfrage, const QVariantList& werte)
{
    // Positions count from 0; an empty list binds nothing and the query simply runs.
    for (qsizetype i = 0; i < werte.size(); ++i)
        abfrage.bindValue(int(i), werte.at(i));
    return abfrageAusfuehren(abfrage);
}

// Returning std::nullopt lets a function with an optional result report and leave in one return
// statement. With a null ziel the error is dropped.
std::nullopt_t fehlerWeitergeben(DbFehler* ziel, DbFehler fehler)
{
    if (ziel)
        *ziel = std::move(fehler);
    return std::nullopt;
}
