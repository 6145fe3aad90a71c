#include "Zeilenschluessel.h"

#include <cstring>

size_t qHash(const Zeilenschluesselbildung::Inhalt& inhalt, size_t seed) noexcept
{
    // Die ersten Bytes eines SHA-1 streuen schon so gut, wie ein Hash es nur kann.
    size_t streuung = 0;
    std::memcpy(&streuung, inhalt.sha1.data(), sizeof streuung);
    return qHashMulti(seed, inhalt.auszug, streuung);
}

QString Zeilenschluesselbildung::naechste(const Zeilenschluesselfelder& felder, qint64 auszug)
{
    // Die Felder gehen als UTF-8 hintereinander in den Hash, getrennt von der Einheitentrennung
    // (0x1F), die in keinem Feld steht: verschobene Felder ergeben andere Inhalte.
    qsizetype laenge = qsizetype(felder.size());
    for (const QString& feld : felder)
        laenge += feld.size();
    m_utf8.resize(laenge * 3); // behält den Speicher für die nächste Zeile
    char* ende = m_utf8.data();
    for (const QString& feld : felder) {
        if (&feld != felder.data())
            *ende++ = '\x1F';
        ende = m_utf8er.appendToBuffer(ende, feld);
    }
    m_sha1.reset();
    m_sha1.addData(QByteArrayView(m_utf8.constData(), ende - m_utf8.constData()));
    Inhalt inhalt { auszug, {} };
    const QByteArrayView hash = m_sha1.resultView();
    std::memcpy(inhalt.sha1.data(), hash.data(), inhalt.sha1.size());
    const int n = m_vorkommen[inhalt]++;

    // "<SHA-1 in Hex>-<Vorkommen>", in einem Zug geschrieben.
    static constexpr char16_t hex[] = u"0123456789abcdef";
    char16_t text[2 * 20 + 1 + 11];
    char16_t* p = text;
    for (const std::byte b : inhalt.sha1) {
        *p++ = hex[std::to_integer<unsigned>(b) >> 4];
        *p++ = hex[std::to_integer<unsigned>(b) & 0xF];
    }
    *p++ = u'-';
    char16_t ziffern[11];
    char16_t* z = std::end(ziffern);
    for (unsigned rest = unsigned(n);; rest /= 10) {
        *--z = char16_t(u'0' + rest % 10);
        if (rest < 10)
            break;
    }
    p = std::copy(z, std::end(ziffern), p);
    return QString(reinterpret_cast<const QChar*>(text), p - text);
}
