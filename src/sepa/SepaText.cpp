#include "SepaText.h"

namespace {

QString ersatz(QChar c)
{
    switch (c.unicode()) {
    case u'ä':
        return QStringLiteral("ae");
    case u'ö':
        return QStringLiteral("oe");
    case u'ü':
        return QStringLiteral("ue");
    case u'Ä':
        return QStringLiteral("Ae");
    case u'Ö':
        return QStringLiteral("Oe");
    case u'Ü':
        return QStringLiteral("Ue");
    case u'ß':
        return QStringLiteral("ss");
    case u'á':
        return QStringLiteral("a");
    case u'é':
        return QStringLiteral("e");
    case u'ú':
        return QStringLiteral("u");
    case u'ý':
        return QStringLiteral("y");
    case u'É':
        return QStringLiteral("E");
    case u'Ú':
        return QStringLiteral("U");
    case u'Ý':
        return QStringLiteral("Y");
    case u'&':
        return QStringLiteral("u");
    case u'€':
        return QStringLiteral("EUR");
    default:
        break;
    }
    static const QString leerWerden = QStringLiteral("[]^?#~()%{}§/=\\*+-';µ²³!");
    if (leerWerden.contains(c))
        return QStringLiteral(" ");
    return QString(c);
}

} // namespace

QString SepaTextBereinigen(const QString& wert)
{
    if (wert.isEmpty())
        return QString(27, QLatin1Char(' '));
    QString ergebnis;
    ergebnis.reserve(wert.size() + 8);
    for (const QChar c : wert)
        ergebnis += ersatz(c);
    return ergebnis;
}

QString sepaXmlText(const QString& wert)
{
    QString ergebnis;
    ergebnis.reserve(wert.size());
    for (const QChar c : wert) {
        switch (c.unicode()) {
        case u'<':
            ergebnis += QLatin1String("&lt;");
            break;
        case u'>':
            ergebnis += QLatin1String("&gt;");
            break;
        case u'&':
            ergebnis += QLatin1String("&amp;");
            break;
        case u'"':
            ergebnis += QLatin1String("&quot;");
            break;
        default:
            ergebnis += c.unicode() < 0x20 || c.unicode() == 0xFFFE || c.unicode() == 0xFFFF ? QChar(u' ') : c;
        }
    }
    return ergebnis;
}
