#include "XmlVerweise.h"

#include <algorithm>
#include <cctype>

namespace {

/// Beginnt @p rest (der Text hinter einem '&') einen Verweis, den XML ohne Dokumenttyp kennt?
bool bekannterVerweis(QByteArrayView rest)
{
    // Der längste bekannte Name ist "#x10FFFF"; weiter muss das Semikolon nicht gesucht werden.
    const qsizetype semikolon = rest.first(std::min<qsizetype>(rest.size(), 12)).indexOf(';');
    if (semikolon <= 0)
        return false;
    const QByteArrayView name = rest.first(semikolon);
    if (name == "lt" || name == "gt" || name == "amp" || name == "apos" || name == "quot")
        return true;
    if (!name.startsWith('#'))
        return false;
    const bool hex = name.startsWith("#x");
    const QByteArrayView ziffern = name.sliced(hex ? 2 : 1);
    const auto istZiffer = [hex](char c) {
        return (c >= '0' && c <= '9') || (hex && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')));
    };
    return !ziffern.isEmpty() && std::all_of(ziffern.begin(), ziffern.end(), istZiffer);
}

/// Wo der Abschnitt endet, der bei @p i beginnt und in dem '&' nur ein Zeichen ist; @p i, wenn keiner beginnt.
qsizetype hinterTextabschnitt(QByteArrayView dokument, qsizetype i)
{
    struct Abschnitt {
        const char* anfang;
        const char* ende;
    };
    static constexpr Abschnitt abschnitte[] = { { "<![CDATA[", "]]>" }, { "<!--", "-->" }, { "<?", "?>" } };
    const QByteArrayView rest = dokument.sliced(i);
    for (const Abschnitt& a : abschnitte) {
        if (!rest.startsWith(a.anfang))
            continue;
        const qsizetype ende = dokument.indexOf(a.ende, i + qsizetype(qstrlen(a.anfang)));
        // Ein offener Abschnitt ist ein Fehler, den schon der Parser meldet.
        return ende < 0 ? dokument.size() : ende + qsizetype(qstrlen(a.ende));
    }
    return i;
}

/// Der Verweis, der bei @p stelle beginnt: Namenszeichen hinter dem '&', das Semikolon, wenn es folgt.
XmlVerweis verweisBei(QByteArrayView dokument, qsizetype stelle)
{
    const QByteArrayView rest = dokument.sliced(stelle);
    qsizetype n = 1;
    const auto namenszeichen = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '#'; };
    while (n < rest.size() && n < 16 && namenszeichen(rest.at(n)))
        ++n;
    return { stelle, rest.first(n < rest.size() && rest.at(n) == ';' ? n + 1 : n) };
}

} // namespace

std::optional<XmlVerweis> unbekannterXmlVerweis(QByteArrayView dokument)
{
    // Fast jedes Dokument hat nur bekannte Verweise: dann genügt ein Blick auf jedes '&'.
    const auto alleBekannt = [&dokument] {
        for (qsizetype i = dokument.indexOf('&'); i >= 0; i = dokument.indexOf('&', i + 1))
            if (!bekannterVerweis(dokument.sliced(i + 1)))
                return false;
        return true;
    };
    if (alleBekannt())
        return std::nullopt;
    for (qsizetype i = 0; i < dokument.size();) {
        if (dokument.at(i) == '<') {
            const qsizetype danach = hinterTextabschnitt(dokument, i);
            i = danach > i ? danach : i + 1;
            continue;
        }
        if (dokument.at(i) == '&' && !bekannterVerweis(dokument.sliced(i + 1)))
            return verweisBei(dokument, i);
        ++i;
    }
    return std::nullopt;
}
