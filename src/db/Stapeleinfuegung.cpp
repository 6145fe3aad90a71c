#include "Stapeleinfuegung.h"

#include "Dialekt.h"

#include <QDateTime>
#include <QSqlDriver>
#include <QSqlError>

#include <sqlite3.h>

namespace {

/**
 * Auf dem Server höchstens so viele Werte je Anweisung: libpq verwirft die Beschreibung der
 * Parameter (4 Byte je Wert), wenn sie länger als 30000 Byte ist, und verliert dann die
 * Verbindung zum Server.
 */
constexpr qsizetype WerteJeStapel = 4000;

sqlite3* sqliteHandle(const QSqlDatabase& db)
{
    const QVariant handle = db.driver()->handle();
    return handle.isValid() ? *static_cast<sqlite3* const*>(handle.data()) : nullptr;
}

/// Ein Fehler von SQLite so, wie ihn Qt meldete, damit er dieselbe Nummer bekommt.
DbFehler sqliteFehler(sqlite3* datei)
{
    return dbFehlerKlassifizieren(QSqlError(QStringLiteral("QSQLITE: Zeile nicht geschrieben"),
        QString::fromUtf8(sqlite3_errmsg(datei)), QSqlError::StatementError,
        QString::number(sqlite3_extended_errcode(datei))));
}

int textBinden(sqlite3_stmt* s, int stelle, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    return sqlite3_bind_text(s, stelle, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

/**
 * Wie Qt beim Binden entscheidet, ob ein Wert fehlt: auch ein Text, ein Datum oder ein Zeitpunkt
 * ohne Wert wird NULL, nicht leerer Text.
 */
bool stapelwertFehlt(const QVariant& wert)
{
    if (wert.isNull())
        return true;
    switch (wert.typeId()) {
    case QMetaType::QString:
        return wert.toString().isNull();
    case QMetaType::QByteArray:
        return wert.toByteArray().isNull();
    case QMetaType::QDate:
        return wert.toDate().isNull();
    case QMetaType::QDateTime:
        return !wert.toDateTime().isValid();
    case QMetaType::QTime:
        return !wert.toTime().isValid();
    default:
        return false;
    }
}

/// Bindet einen Wert so, wie der SQLite-Treiber von Qt ihn bindet; dieselben Zeilen wie über QSqlQuery.
int wertBinden(sqlite3_stmt* s, int stelle, const QVariant& wert)
{
    if (stapelwertFehlt(wert))
        return sqlite3_bind_null(s, stelle);
    switch (wert.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
        return sqlite3_bind_int(s, stelle, wert.toInt());
    case QMetaType::UInt:
    case QMetaType::LongLong:
        return sqlite3_bind_int64(s, stelle, wert.toLongLong());
    case QMetaType::Double:
        return sqlite3_bind_double(s, stelle, wert.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray daten = wert.toByteArray();
        return sqlite3_bind_blob(s, stelle, daten.constData(), int(daten.size()), SQLITE_TRANSIENT);
    }
    case QMetaType::QDateTime:
        return textBinden(s, stelle, wert.toDateTime().toString(Qt::ISODateWithMs));
    case QMetaType::QTime:
        return textBinden(s, stelle, wert.toTime().toString(Qt::ISODateWithMs));
    default:
        return textBinden(s, stelle, wert.toString());
    }
}

} // namespace

Stapeleinfuegung::Stapeleinfuegung(QSqlDatabase db, const QString& tabelle, const QStringList& spalten)
    : m_db(db)
    , m_tabelle(tabelle)
    , m_spalten(spalten)
{
    if (istServer(db))
        return;
    sqlite3* datei = sqliteHandle(db);
    if (!datei) {
        m_vorbereitung = { Jet::AllgemeinerFehler, QStringLiteral("Die Datenbank ist nicht geöffnet.") };
        return;
    }
    const QByteArray text = anweisung(1).toUtf8();
    if (sqlite3_prepare_v2(datei, text.constData(), int(text.size()), &m_datei, nullptr) != SQLITE_OK)
        m_vorbereitung = sqliteFehler(datei);
}

Stapeleinfuegung::~Stapeleinfuegung() { sqlite3_finalize(m_datei); }

QString Stapeleinfuegung::anweisung(qsizetype zeilen) const
{
    QStringList platzhalter(m_spalten.size(), QStringLiteral("?"));
    const QString eineZeile = u'(' + platzhalter.join(u',') + u')';
    return QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
        .arg(m_tabelle, m_spalten.join(QStringLiteral(", ")), QStringList(zeilen, eineZeile).join(u','));
}

DbFehler Stapeleinfuegung::zeile(const QVariantList& werte)
{
    if (m_vorbereitung.istFehler())
        return m_vorbereitung;
    Q_ASSERT(werte.size() == m_spalten.size());
    if (!m_datei) {
        m_stapel.append(werte);
        return m_stapel.size() + m_spalten.size() > WerteJeStapel ? stapelSchreiben() : DbFehler {};
    }
    sqlite3* datei = sqliteHandle(m_db);
    for (int i = 0; i < werte.size(); ++i)
        if (wertBinden(m_datei, i + 1, werte.at(i)) != SQLITE_OK)
            return sqliteFehler(datei);
    const int ergebnis = sqlite3_step(m_datei);
    sqlite3_reset(m_datei);
    return ergebnis == SQLITE_DONE ? DbFehler {} : sqliteFehler(datei);
}

DbFehler Stapeleinfuegung::abschliessen()
{
    if (m_vorbereitung.istFehler())
        return m_vorbereitung;
    return m_stapel.isEmpty() ? DbFehler {} : stapelSchreiben();
}

DbFehler Stapeleinfuegung::stapelSchreiben()
{
    const qsizetype zeilen = m_stapel.size() / m_spalten.size();
    // Volle Stapel teilen sich eine übersetzte Anweisung; nur der letzte, kürzere braucht eine eigene.
    std::unique_ptr<QSqlQuery> rest;
    QSqlQuery* q = nullptr;
    if (zeilen * m_spalten.size() + m_spalten.size() > WerteJeStapel) {
        if (!m_voll) {
            m_voll = std::make_unique<QSqlQuery>(m_db);
            if (!m_voll->prepare(anweisung(zeilen)))
                return abfrageFehler(*m_voll);
        }
        q = m_voll.get();
    } else {
        rest = std::make_unique<QSqlQuery>(m_db);
        if (!rest->prepare(anweisung(zeilen)))
            return abfrageFehler(*rest);
        q = rest.get();
    }
    const DbFehler fehler = abfrageAusfuehren(*q, m_stapel);
    m_stapel.clear();
    return fehler;
}
