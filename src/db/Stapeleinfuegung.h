#pragma once

#include "DbFehler.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QVariantList>

#include <memory>

struct sqlite3;
struct sqlite3_stmt;

/**
 * Schreibt viele Zeilen in eine Tabelle, ohne für jede eine Anweisung durch QSqlQuery zu
 * schicken: auf der Datei bindet eine einmal übersetzte SQLite-Anweisung die Werte direkt (wie
 * Qt sie binden würde: Datum als ISO-Text, Zahlen als Zahlen), auf dem Server fasst eine
 * Anweisung viele Zeilen zusammen, ein Weg über das Netz je Stapel statt je Zeile.
 * Gehört in eine Transaktion des Aufrufers; Zeilen können bis abschliessen() zurückgehalten werden.
 */
class Stapeleinfuegung
{
public:
    Stapeleinfuegung(QSqlDatabase db, const QString& tabelle, const QStringList& spalten);
    ~Stapeleinfuegung();
    Stapeleinfuegung(const Stapeleinfuegung&) = delete;
    Stapeleinfuegung& operator=(const Stapeleinfuegung&) = delete;

    /// Eine Zeile, die Werte in der Reihenfolge der Spalten.
    DbFehler zeile(const QVariantList& werte);
    /// Schreibt, was noch zurückgehalten ist.
    DbFehler abschliessen();

private:
    DbFehler stapelSchreiben();
    QString anweisung(qsizetype zeilen) const;
    int wertBinden(int stelle, const QVariant& wert);
    const QString& zeitpunktText(const QDateTime& zeitpunkt);

    QSqlDatabase m_db;
    QString m_tabelle;
    QStringList m_spalten;
    sqlite3* m_handle = nullptr;
    sqlite3_stmt* m_datei = nullptr;
    QDateTime m_letzterZeitpunkt; ///< Datei: der zuletzt gebundene Zeitpunkt und sein Text
    QString m_letzterZeitpunktText;
    DbFehler m_vorbereitung;
    QVariantList m_stapel; ///< Server: die zurückgehaltenen Werte, Zeile für Zeile
    std::unique_ptr<QSqlQuery> m_voll; ///< Server: die Anweisung für einen vollen Stapel
};
