#pragma once

#include "DbFehler.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

/// Parameter einer Anweisung: die ":name"-Platzhalter in der Reihenfolge ihres ersten Auftretens.
QStringList abfrageParameter(const QString& sql);

/// SQL-Text einer gespeicherten Abfrage aus MSysAbfragen, oder nichts, wenn es sie nicht gibt.
std::optional<QString> abfrageText(const QSqlDatabase& db, const QString& name);

/**
 * Eine gespeicherte Abfrage, nach Namen geöffnet und mit benannten Parametern ausgeführt.
 *
 * @code
 * GespeicherteAbfrage a(hauptverbindung(), QStringLiteral("qryprmFirmenstammMandantVorhanden"));
 * a.binden(QStringLiteral("prmFirmenID"), firmenId);
 * if (!a.ausfuehren()) return a.fehler();
 * while (a.query().next()) ...
 * @endcode
 *
 * Werte, die die Abfrage nicht als Platzhalter enthält, werden übergangen, damit Aufrufer
 * einen festen Satz Parameter übergeben können.
 */
class GespeicherteAbfrage {
public:
    GespeicherteAbfrage(QSqlDatabase db, const QString& name);

    GespeicherteAbfrage& binden(const QString& parameter, const QVariant& wert);
    bool ausfuehren();

    const QString& name() const { return m_name; }
    QSqlQuery& query() { return m_query; }
    const DbFehler& fehler() const { return m_fehler; }

private:
    QString m_name;
    QSqlQuery m_query;
    QStringList m_parameter;
    DbFehler m_fehler;
};
