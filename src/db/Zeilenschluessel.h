#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QHash>
#include <QString>
#include <QStringEncoder>

#include <array>
#include <cstddef>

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

    /// Ein Inhalt in seinem Auszug: dessen Nummer und der SHA-1 der Felder.
    struct Inhalt {
        qint64 auszug;
        std::array<std::byte, 20> sha1;

        bool operator==(const Inhalt&) const = default;
    };

private:
    QHash<Inhalt, int> m_vorkommen; ///< je Auszug und Inhalt, wie oft er schon kam
    // Für jede Zeile wiederverwendet: der Inhalt in UTF-8 und der Hash.
    QByteArray m_utf8;
    QStringEncoder m_utf8er { QStringEncoder::Utf8, QStringEncoder::Flag::Stateless };
    QCryptographicHash m_sha1 { QCryptographicHash::Sha1 };
};

size_t qHash(const Zeilenschluesselbildung::Inhalt& inhalt, size_t seed = 0) noexcept;
