#include "Textmarken.h"

#include <QXmlStreamReader>

#include <optional>

namespace {

const QString WordNamensraum = QStringLiteral("http://schemas.openxmlformats.org/wordprocessingml/2006/main");
const QString OdfTextNamensraum = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");

enum class Markenrolle { Keine, Anfang, Ende, Punkt };

Markenrolle markenrolle(const QXmlStreamReader& r, Vorlagenformat format)
{
    if (format == Vorlagenformat::Docx) {
        if (r.namespaceUri() != WordNamensraum)
            return Markenrolle::Keine;
        if (r.name() == u"bookmarkStart")
            return Markenrolle::Anfang;
        return r.name() == u"bookmarkEnd" ? Markenrolle::Ende : Markenrolle::Keine;
    }
    if (r.namespaceUri() != OdfTextNamensraum)
        return Markenrolle::Keine;
    if (r.name() == u"bookmark")
        return Markenrolle::Punkt;
    if (r.name() == u"bookmark-start")
        return Markenrolle::Anfang;
    return r.name() == u"bookmark-end" ? Markenrolle::Ende : Markenrolle::Keine;
}

QString markenattribut(const QXmlStreamReader& r, Vorlagenformat format, QLatin1StringView attribut)
{
    return r.attributes()
        .value(format == Vorlagenformat::Docx ? WordNamensraum : OdfTextNamensraum, attribut)
        .toString();
}

QString markenname(const QXmlStreamReader& r, Vorlagenformat format)
{
    return markenattribut(r, format, QLatin1StringView("name"));
}

/// Was Anfang und Ende einer Textmarke verbindet: in Word die Nummer, in OpenDocument der Name.
QString markenpaar(const QXmlStreamReader& r, Vorlagenformat format)
{
    return markenattribut(r, format, QLatin1StringView(format == Vorlagenformat::Docx ? "id" : "name"));
}

/// Text als Zeicheninhalt eines Elements; Steuerzeichen, die XML nicht erlaubt, fallen weg.
QString xmlZeichen(const QString& text)
{
    QString aus;
    aus.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&':
            aus += QLatin1String("&amp;");
            break;
        case u'<':
            aus += QLatin1String("&lt;");
            break;
        case u'>':
            aus += QLatin1String("&gt;");
            break;
        case u'"':
            aus += QLatin1String("&quot;");
            break;
        default:
            if (c.unicode() >= 0x20 || c == u'\t' || c == u'\n' || c == u'\r')
                aus += c;
        }
    }
    return aus;
}

/// Die Stelle, an der das gerade gelesene Starttag beginnt ('<' steht in keinem Attributwert).
qsizetype tagAnfang(const QString& xml, const QXmlStreamReader& r)
{
    return xml.lastIndexOf(u'<', qsizetype(r.characterOffset()) - 1);
}

/// Der Bereich einer Textmarke im Dokument und was beim Ersetzen von ihm bleibt.
struct Markenbereich {
    qsizetype anfang = -1; ///< hinter der Anfangsmarke
    qsizetype ende = -1; ///< vor der Endmarke; -1 ohne passendes Ende
    qsizetype tiefe = 0; ///< Zahl der umschließenden Elemente
    QString eltern; ///< lokaler Name des umschließenden Elements
    QString praefix; ///< Präfix des Namensraums der Marke
    QString formatAnfang, formatEnde; ///< Formatierung des ersetzten Textes (Word: rPr, ODF: span)
    QStringList marken; ///< andere Textmarken im Bereich, die erhalten bleiben
    bool ausgeglichen = true; ///< Anfang und Ende im selben Element
};

/**
 * Sucht die Textmarke und ihren Bereich. Liegen Anfang und Ende nicht im selben Element (eine
 * Marke über mehrere Absätze), ist der Bereich nicht ausgeglichen.
 */
std::optional<Markenbereich> bereichSuchen(const QString& xml, Vorlagenformat format, const QString& name)
{
    QXmlStreamReader r(xml);
    QStringList eltern;
    std::optional<Markenbereich> b;
    QString paar;
    while (!r.atEnd()) {
        const QXmlStreamReader::TokenType art = r.readNext();
        if (art == QXmlStreamReader::EndElement) {
            eltern.removeLast();
            if (b && eltern.size() < b->tiefe)
                b->ausgeglichen = false;
            continue;
        }
        if (art != QXmlStreamReader::StartElement)
            continue;
        const Markenrolle rolle = markenrolle(r, format);
        if (!b) {
            if ((rolle == Markenrolle::Anfang || rolle == Markenrolle::Punkt)
                && markenname(r, format).compare(name, Qt::CaseInsensitive) == 0) {
                b.emplace();
                b->tiefe = eltern.size();
                b->eltern = eltern.value(eltern.size() - 1);
                b->praefix = r.prefix().toString();
                paar = markenpaar(r, format);
                r.skipCurrentElement();
                b->anfang = qsizetype(r.characterOffset());
                if (rolle == Markenrolle::Punkt) {
                    b->ende = b->anfang;
                    break;
                }
                continue;
            }
        } else if (rolle == Markenrolle::Ende && markenpaar(r, format) == paar) {
            b->ende = tagAnfang(xml, r);
            b->ausgeglichen = b->ausgeglichen && eltern.size() == b->tiefe;
            break;
        } else if (rolle != Markenrolle::Keine) {
            const qsizetype a = tagAnfang(xml, r);
            r.skipCurrentElement();
            b->marken.append(xml.mid(a, qsizetype(r.characterOffset()) - a));
            continue;
        } else if (b->formatAnfang.isEmpty()) {
            // Der neue Text übernimmt die Formatierung des ersten ersetzten Textstücks.
            const bool wordFormat = format == Vorlagenformat::Docx && r.name() == u"rPr"
                && eltern.size() == b->tiefe + 1 && eltern.last() == u"r";
            const bool odfFormat = format == Vorlagenformat::Odt && r.name() == u"span" && eltern.size() == b->tiefe;
            if (wordFormat) {
                const qsizetype a = tagAnfang(xml, r);
                r.skipCurrentElement();
                b->formatAnfang = xml.mid(a, qsizetype(r.characterOffset()) - a);
                continue;
            }
            if (odfFormat) {
                const qsizetype a = tagAnfang(xml, r);
                const QString tag = xml.mid(a, qsizetype(r.characterOffset()) - a);
                if (!tag.endsWith(QLatin1String("/>"))) {
                    b->formatAnfang = tag;
                    b->formatEnde = QStringLiteral("</%1>").arg(r.qualifiedName());
                }
            }
        }
        eltern.append(r.name().toString());
    }
    if (r.hasError())
        return std::nullopt;
    return b;
}

QString ersatztext(const Markenbereich& b, Vorlagenformat format, const QString& text)
{
    const QString p = b.praefix.isEmpty() ? QString() : b.praefix + u':';
    if (format == Vorlagenformat::Odt)
        return b.formatAnfang + xmlZeichen(text) + b.formatEnde;
    const QString lauf
        = QStringLiteral("<%1r>%2<%1t xml:space=\"preserve\">%3</%1t></%1r>").arg(p, b.formatAnfang, xmlZeichen(text));
    // Eine Marke zwischen Absätzen umfasst ganze Absätze: der Text bekommt einen eigenen.
    static const QStringList absatzEltern { QStringLiteral("body"), QStringLiteral("tc"),
        QStringLiteral("txbxContent") };
    if (absatzEltern.contains(b.eltern))
        return QStringLiteral("<%1p>%2</%1p>").arg(p, lauf);
    return lauf;
}

} // namespace

std::optional<QStringList> Textmarken::lesen(const QString& xml, Vorlagenformat format)
{
    QStringList namen;
    QXmlStreamReader r(xml);
    while (!r.atEnd()) {
        if (r.readNext() != QXmlStreamReader::StartElement)
            continue;
        const Markenrolle rolle = markenrolle(r, format);
        if (rolle == Markenrolle::Anfang || rolle == Markenrolle::Punkt)
            namen.append(markenname(r, format));
    }
    if (r.hasError())
        return std::nullopt;
    return namen;
}

bool Textmarken::fuellen(QString& xml, Vorlagenformat format, const QString& name, const QString& text)
{
    std::optional<Markenbereich> b = bereichSuchen(xml, format, name);
    if (!b)
        return false;
    if (b->ende < 0 || !b->ausgeglichen) {
        // Ohne sauberes Ende bleibt der Inhalt stehen; der Text kommt hinter die Anfangsmarke.
        b->ende = b->anfang;
        b->marken.clear();
        b->formatAnfang.clear();
        b->formatEnde.clear();
    }
    xml.replace(b->anfang, b->ende - b->anfang, ersatztext(*b, format, text) + b->marken.join(QString()));
    return true;
}
