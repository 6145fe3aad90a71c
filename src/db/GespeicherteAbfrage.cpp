/*
 * Looks up an SQL text by name in MSysAbfragen, prepares it and runs it with values bound by
 * placeholder name. The constructor loads and prepares; binden and ausfuehren then work on that
 * one statement. An error from loading, preparing or running stays in m_fehler, and ausfuehren
 * refuses to run once it is set.
 */
#include "GespeicherteAbfrage.h"

#include <QRegularExpression>
#include <QSqlError>

QStringList abfrageParameter(const QString& sql)
{
    // Platzhalter in Zeichenketten ('12:30') und Typumwandlungen (x::text) zählen nicht.
    static const QRegularExpression muster(QStringLiteral("'(?:[^']|'')*'|::|:([A-Za-z_][A-Za-z0-9_]*)"));
    QStringList namen;
    for (auto it = muster.globalMatch(sql); it.hasNext();) {
        const auto treffer = it.next();
        const QString name = treffer.captured(1);
        // Quoted text and :: match without filling group 1, so they yield an empty name: "a = ':x'
        // AND b::text = :y AND c = :y" gives just y, once.
        if (!name.isEmpty() && !namen.contains(name))
            namen.append(name);
    }
    return namen;
}

std::optional<QString> abfrageText(const QSqlDatabase& db, const QString& name)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT SQL FROM MSysAbfragen WHERE Name = :name"));
    q.bindValue(QStringLiteral(":name"), name);
    if (!q.exec() || !q.next())
        return std::nullopt;
    return q.value(0).toString();
}

GespeicherteAbfrage::GespeicherteAbfrage(QSqlDatabase db, const QString& name)
    : m_name(name)
    , m_query(db)
{
    const auto sql = abfrageText(db, name);
    if (!sql) {
        m_fehler = { Jet::AllgemeinerFehler, QStringLiteral("Die gespeicherte Abfrage %1 gibt es nicht.").arg(name) };
        return;
    }
    m_parameter = abfrageParameter(*sql);
    m_query.setForwardOnly(true);
    if (!m_query.prepare(*sql))
        m_fehler = abfrageFehler(m_query);
}

GespeicherteAbfrage& GespeicherteAbfrage::binden(const QString& parameter, const QVariant& wert)
{
    // The name comes without its colon and must match the placeholder's case.
    if (m_parameter.contains(parameter))
        m_query.bindValue(QLatin1Char(':') + parameter, wert);
    return *this;
}

bool GespeicherteAbfrage::ausfuehren()
{
    if (m_fehler.istFehler())
        return false;
    if (!m_query.exec()) {
        m_fehler = abfrageFehler(m_query);
        return false;
    }
    return true;
}
