#pragma once

#include <QDate>
#include <QString>

#include <array>
#include <optional>

/**
 * Ein Tag als ISO-Text ("2026-12-15"), wie QDate::toString(Qt::ISODate) ihn schreibt, aber ohne
 * dessen allgemeinen Formatierer: Läufe und Auszüge schreiben Tage zu Hunderttausenden. Nichts
 * für einen ungültigen Tag oder ein Jahr außerhalb von 1 bis 9999.
 */
std::optional<std::array<char, 10>> isoTagZeichen(QDate tag);

/// Wie isoTagZeichen als Text; für andere Tage dasselbe wie QDate::toString(Qt::ISODate).
QString isoTag(QDate tag);
