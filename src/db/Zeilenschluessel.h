#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QHash>
#include <QString>
#include <QStringEncoder>

#include <array>
#include <utility>

/**
 * Die Felder einer Auszugszeile, aus denen ihre Kennung (Kontoauszuege.Zeilenschluessel)
 * entsteht, in der Reihenfolge der Tabelle von Auftragskonto bis Rueckgabegrund: Daten als
 * ISO-Text, Beträge wie Geld::technisch(), fehlende Werte leer.
 */
using Zeilenschluesselfelder = std::array<QString, 19>;

/**
 * Bildet die Kennungen, an denen ein späterer Import eine schon eingelesene Zeile wiedererkennt:
 * ein SHA-1 über die Felder, dazu, das wievielte Mal derselbe Inhalt im selben Auszug schon
 * vorkam. So bleiben zwei gleiche Buchungen eines Tages zwei Zeilen, und derselbe Auszug (noch
 * einmal eingelesen, in einer anderen Version oder ein zweites Mal im selben Archiv) liefert
 * dieselben Kennungen.
 */
class Zeilenschluesselbildung {
public:
    /// Die Kennung der nächsten Zeile mit diesen Feldern im Auszug @p auszug; nie leer.
    QString naechste(const Zeilenschluesselfelder& felder, qint64 auszug);

private:
    QHash<std::pair<qint64, QByteArray>, int> m_vorkommen; ///< je Auszug und Inhalt (SHA-1), wie oft er schon kam
    // Für jede Zeile wiederverwendet: der Inhalt als Text und UTF-8 und der Hash.
    QString m_puffer;
    QByteArray m_utf8;
    QStringEncoder m_utf8er { QStringEncoder::Utf8, QStringEncoder::Flag::Stateless };
    QCryptographicHash m_sha1 { QCryptographicHash::Sha1 };
};
