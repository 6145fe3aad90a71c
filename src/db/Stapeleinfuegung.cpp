#include "Stapeleinfuegung.h"

#include "Dialekt.h"
#include "Tagestext.h"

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

/// Text so gebunden wie von Qt: als UTF-16, von SQLite selbst umgewandelt.
int textBinden(sqlite3_stmt* s, int stelle, const QString& text)
{
    return sqlite3_bind_text16(s, stelle, text.utf16(), int(text.size() * sizeof(QChar)), SQLITE_TRANSIENT);
}

/// Ein Tag als ISO-Text, wie Qt ihn bindet; ein Lauf schreibt mehrere Tage je Zeile.
int tagBinden(sqlite3_stmt* s, int stelle, QDate tag)
{
    const std::optional<std::array<char, 10>> text = isoTagZeichen(tag);
    if (!text)
        return textBinden(s, stelle, tag.toString(Qt::ISODate));
    return sqlite3_bind_text(s, stelle, text->data(), int(text->size()), SQLITE_TRANSIENT);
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
        return static_cast<const QString*>(wert.constData())->isNull();
    case QMetaType::QByteArray:
        return static_cast<const QByteArray*>(wert.constData())->isNull();
    case QMetaType::QDate:
        return static_cast<const QDate*>(wert.constData())->isNull();
    case QMetaType::QDateTime:
        return !static_cast<const QDateTime*>(wert.constData())->isValid();
    case QMetaType::QTime:
        return !static_cast<const QTime*>(wert.constData())->isValid();
    default:
        return false;
    }
}

} // namespace

/**
 * Ein Zeitpunkt als Text, wie Qt ihn bindet. Ein Lauf schreibt in jede Zeile denselben; die
 * Umrechnung mit Zeitzone kostet mehr als die Zeile selbst und geschieht daher einmal.
 */
const QString& Stapeleinfuegung::zeitpunktText(const QDateTime& zeitpunkt)
{
    const bool gleich = zeitpunkt.timeSpec() == m_letzterZeitpunkt.timeSpec()
        && (zeitpunkt.timeSpec() == Qt::LocalTime || zeitpunkt.timeSpec() == Qt::UTC)
        && zeitpunkt.date() == m_letzterZeitpunkt.date() && zeitpunkt.time() == m_letzterZeitpunkt.time();
    if (!gleich) {
        m_letzterZeitpunkt = zeitpunkt;
        m_letzterZeitpunktText = zeitpunkt.toString(Qt::ISODateWithMs);
    }
    return m_letzterZeitpunktText;
}

/// Bindet einen Wert so, wie der SQLite-Treiber von Qt ihn bindet; dieselben Zeilen wie über QSqlQuery.
int Stapeleinfuegung::wertBinden(int stelle, const QVariant& wert)
{
    sqlite3_stmt* s = m_datei;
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
        const auto* daten = static_cast<const QByteArray*>(wert.constData());
        return sqlite3_bind_blob(s, stelle, daten->constData(), int(daten->size()), SQLITE_TRANSIENT);
    }
    case QMetaType::QString: {
        // Der Text lebt im Wert des Aufrufers, bis die Zeile geschrieben ist.
        const auto* text = static_cast<const QString*>(wert.constData());
        return sqlite3_bind_text16(s, stelle, text->utf16(), int(text->size() * sizeof(QChar)), SQLITE_STATIC);
    }
    case QMetaType::QDate:
        return tagBinden(s, stelle, *static_cast<const QDate*>(wert.constData()));
    case QMetaType::QDateTime:
        return textBinden(s, stelle, zeitpunktText(*static_cast<const QDateTime*>(wert.constData())));
    case QMetaType::QTime:
        return textBinden(s, stelle, wert.toTime().toString(Qt::ISODateWithMs));
    default:
        return textBinden(s, stelle, wert.toString());
    }
}

Stapeleinfuegung::Stapeleinfuegung(QSqlDatabase db, const QString& tabelle, const QStringList& spalten)
    : m_db(db)
    , m_tabelle(tabelle)
    , m_spalten(spalten)
{
    if (istServer(db))
        return;
    m_handle = sqliteHandle(db);
    if (!m_handle) {
        m_vorbereitung = { Jet::AllgemeinerFehler, QStringLiteral("Die Datenbank ist nicht geöffnet.") };
        return;
    }
    const QByteArray text = anweisung(1).toUtf8();
    if (sqlite3_prepare_v2(m_handle, text.constData(), int(text.size()), &m_datei, nullptr) != SQLITE_OK)
        m_vorbereitung = sqliteFehler(m_handle);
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
    for (int i = 0; i < werte.size(); ++i)
        if (wertBinden(i + 1, werte.at(i)) != SQLITE_OK)
            return sqliteFehler(m_handle);
    const int ergebnis = sqlite3_step(m_datei);
    sqlite3_reset(m_datei);
    return ergebnis == SQLITE_DONE ? DbFehler {} : sqliteFehler(m_handle);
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
