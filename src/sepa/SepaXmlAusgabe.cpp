/*
 * Builds indented, escaped XML text in a byte buffer and passes it on in pieces. The writing
 * methods append whole lines first and only then check the fill level, so a piece ends at a line
 * end. The nesting depth is shared state: oeffnen() raises it and schliessen() lowers it, so calls
 * must be paired. With a consumer, the caller has to finish with abgeben(), or the last partial
 * piece stays in the buffer.
 */
#include "SepaXmlAusgabe.h"

#include <cstring>

namespace {

constexpr QByteArrayView Zeilenende("\r\n");

// So groß wie ein Stück, das der Abnehmer (Platte und Schemaprüfung) bequem am Stück verarbeitet.
constexpr qsizetype Stueckgroesse = 256 * 1024;

/// Ein Zeichen, das in XML-Text nicht so stehen darf, wie es ist; nullptr für die übrigen.
const char* ersatzFuer(char32_t c)
{
    // Tab, CR and LF also lie below 0x20 and become a blank, so a value cannot break its line.
    switch (c) {
    case U'<':
        return "&lt;";
    case U'>':
        return "&gt;";
    case U'&':
        return "&amp;";
    case U'"':
        return "&quot;";
    default:
        break;
    }
    // XML erlaubt keine Steuerzeichen, auch nicht maskiert, und keine Nicht-Zeichen.
    if (c < 0x20 || c == 0xFFFE || c == 0xFFFF || (c >= 0xD800 && c <= 0xDFFF))
        return " ";
    return nullptr;
}

/// Schreibt ein Zeichen als UTF-8 (oder seinen Ersatz) nach @p z. @return die Stelle dahinter
char* utf8Schreiben(char* z, char32_t c)
{
    // The replacement test comes first, which keeps surrogates out of the three-byte branch.
    // Example: U+00FC becomes C3 BC.
    if (const char* ersatz = ersatzFuer(c)) {
        while (*ersatz)
            *z++ = *ersatz++;
    } else if (c < 0x80) {
        *z++ = char(c);
    } else if (c < 0x800) {
        *z++ = char(0xC0 | (c >> 6));
        *z++ = char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *z++ = char(0xE0 | (c >> 12));
        *z++ = char(0x80 | ((c >> 6) & 0x3F));
        *z++ = char(0x80 | (c & 0x3F));
    } else {
        *z++ = char(0xF0 | (c >> 18));
        *z++ = char(0x80 | ((c >> 12) & 0x3F));
        *z++ = char(0x80 | ((c >> 6) & 0x3F));
        *z++ = char(0x80 | (c & 0x3F));
    }
    return z;
}

// Checks no bounds: the caller must have enlarged the target beforehand.
char* kopieren(char* z, QByteArrayView text)
{
    std::memcpy(z, text.data(), size_t(text.size()));
    return z + text.size();
}

} // namespace

void sepaXmlTextAnhaengen(QByteArray& ziel, QStringView wert)
{
    // Höchstens sechs Byte je UTF-16-Einheit ("&quot;"); zu viel Reserviertes wird danach abgeschnitten.
    const qsizetype alt = ziel.size();
    ziel.resize(alt + 6 * wert.size());
    char* z = ziel.data() + alt;
    const qsizetype n = wert.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = wert[i].unicode();
        // Shortcut for plain ASCII, which needs neither replacement nor encoding.
        if (c >= 0x20 && c < 0x80 && c != u'<' && c != u'>' && c != u'&' && c != u'"') {
            *z++ = char(c);
        } else if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(wert[i + 1].unicode())) {
            // The pair is consumed as one character; four bytes for two units stay within the
            // reserve.
            z = utf8Schreiben(z, QChar::surrogateToUcs4(c, wert[i + 1].unicode()));
            ++i;
        } else {
            // A surrogate without its partner also ends up here and is written as a blank.
            z = utf8Schreiben(z, c);
        }
    }
    ziel.resize(z - ziel.constData());
}

SepaXmlAusgabe::SepaXmlAusgabe(Abnehmer abnehmer)
    : m_abnehmer(std::move(abnehmer))
{
    // The extra room takes the line that crosses the limit, since the buffer is handed over only
    // after that line is complete.
    m_puffer.reserve(Stueckgroesse + 4096);
}

// The returned pointer is valid only until the buffer is next resized.
char* SepaXmlAusgabe::zeileBeginnen(qsizetype laenge)
{
    const qsizetype alt = m_puffer.size();
    m_puffer.resize(alt + m_tiefe + laenge);
    char* z = m_puffer.data() + alt;
    std::memset(z, '\t', size_t(m_tiefe));
    return z + m_tiefe;
}

void SepaXmlAusgabe::oeffnen(QByteArrayView tag)
{
    // The 4 counts "<" and ">" plus CR LF; "Id" therefore takes 6 bytes after the tabs.
    char* z = zeileBeginnen(tag.size() + 4);
    *z++ = '<';
    z = kopieren(z, tag);
    kopieren(z, ">\r\n");
    ++m_tiefe;
    vielleichtAbgeben();
}

void SepaXmlAusgabe::schliessen(QByteArrayView tag)
{
    // Lowered before the line is begun, so the closing tag lines up with its opening tag.
    --m_tiefe;
    char* z = zeileBeginnen(tag.size() + 5);
    z = kopieren(z, "</");
    z = kopieren(z, tag);
    kopieren(z, ">\r\n");
    vielleichtAbgeben();
}

void SepaXmlAusgabe::zeile(QByteArrayView starttag, QByteArrayView endtag, QStringView wert)
{
    char* z = zeileBeginnen(starttag.size() + 2);
    *z++ = '<';
    z = kopieren(z, starttag);
    *z = '>';
    sepaXmlTextAnhaengen(m_puffer, wert);
    const qsizetype alt = m_puffer.size();
    m_puffer.resize(alt + endtag.size() + 5);
    // The position is taken afresh, because appending the value may have moved the buffer.
    z = kopieren(m_puffer.data() + alt, "</");
    z = kopieren(z, endtag);
    kopieren(z, ">\r\n");
    vielleichtAbgeben();
}

void SepaXmlAusgabe::kopfzeile(QStringView text)
{
    // Kopfzeilen tragen Markup und werden darum nicht maskiert.
    m_puffer.append(text.toUtf8());
    m_puffer.append(Zeilenende);
    vielleichtAbgeben();
}

void SepaXmlAusgabe::vielleichtAbgeben()
{
    if (m_abnehmer && m_puffer.size() >= Stueckgroesse)
        abgeben();
}

bool SepaXmlAusgabe::abgeben()
{
    if (!m_abnehmer || m_puffer.isEmpty())
        return !m_abgebrochen;
    // The view points into the buffer, which is emptied right afterwards, so the consumer must use
    // or copy the bytes during the call. After a refusal it is not called again.
    if (!m_abgebrochen && !m_abnehmer(m_puffer))
        m_abgebrochen = true;
    // Emptied even after a refusal, so discarded text does not pile up; resize(0) keeps the
    // reserved memory.
    m_puffer.resize(0);
    return !m_abgebrochen;
}
