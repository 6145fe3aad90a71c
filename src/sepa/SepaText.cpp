#include "SepaText.h"

#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <memory>

namespace {

/**
 * Was nach der Ersetzungstabelle in einem Namen oder Verwendungszweck stehen bleiben darf: der
 * Zeichensatz, den deutsche Banken annehmen, ohne die Zeichen, die die Tabelle zu Leerzeichen
 * macht (/ - ? ( ) ' +). Die Umschrift soll sie nicht auf einem Umweg zurückbringen.
 */
bool erlaubt(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u' ' || u == u':'
        || u == u'.' || u == u',';
}

QString nurErlaubte(const QString& text)
{
    QString ergebnis;
    ergebnis.reserve(text.size());
    std::copy_if(text.cbegin(), text.cend(), std::back_inserter(ergebnis), erlaubt);
    return ergebnis;
}

/**
 * Schreibt fremde Schriften und Buchstaben mit Zeichen in lateinischen Grundbuchstaben um
 * ("Łukasz" wird "Lukasz", "Ольга" wird "Olʹga" und dann "Ol'ga"). Der Umschreiber ist teuer
 * anzulegen und nicht für gleichzeitige Nutzung gedacht: jeder Thread legt seinen einmal an.
 */
QString lateinisch(const QString& text)
{
    thread_local const std::unique_ptr<icu::Transliterator> umschreiber = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Transliterator> t(icu::Transliterator::createInstance(
            icu::UnicodeString::fromUTF8("Any-Latin; Latin-ASCII"), UTRANS_FORWARD, status));
        return U_SUCCESS(status) ? std::move(t) : nullptr;
    }();
    // Ohne die Umschrift (ICU-Daten fehlen) fällt nur weg, was die Bank nicht annimmt.
    if (!umschreiber)
        return text;
    icu::UnicodeString u(reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()));
    umschreiber->transliterate(u);
    return QString(reinterpret_cast<const QChar*>(u.getBuffer()), u.length());
}

void ersetzen(QChar c, QString& ziel)
{
    switch (c.unicode()) {
    case u'ä':
        ziel += QStringLiteral("ae");
        return;
    case u'ö':
        ziel += QStringLiteral("oe");
        return;
    case u'ü':
        ziel += QStringLiteral("ue");
        return;
    case u'Ä':
        ziel += QStringLiteral("Ae");
        return;
    case u'Ö':
        ziel += QStringLiteral("Oe");
        return;
    case u'Ü':
        ziel += QStringLiteral("Ue");
        return;
    case u'ß':
        ziel += QStringLiteral("ss");
        return;
    case u'á':
        ziel += QStringLiteral("a");
        return;
    case u'é':
        ziel += QStringLiteral("e");
        return;
    case u'ú':
        ziel += QStringLiteral("u");
        return;
    case u'ý':
        ziel += QStringLiteral("y");
        return;
    case u'É':
        ziel += QStringLiteral("E");
        return;
    case u'Ú':
        ziel += QStringLiteral("U");
        return;
    case u'Ý':
        ziel += QStringLiteral("Y");
        return;
    case u'&':
        ziel += QStringLiteral("u");
        return;
    case u'€':
        ziel += QStringLiteral("EUR");
        return;
    // Ein Verwendungszweck darf mehrere Zeilen haben; die Datei nimmt keinen Zeilenumbruch und
    // keinen Tabulator an, ohne Leerzeichen stießen die Wörter aneinander ("Anna<Tab>B").
    case u'\n':
    case u'\r':
    case u'\t':
        ziel += u' ';
        return;
    default:
        break;
    }
    static const QString leerWerden = QStringLiteral("[]^?#~()%{}§/=\\*+-';µ²³!");
    ziel += leerWerden.contains(c) ? QChar(u' ') : c;
}

} // namespace

QString SepaTextBereinigen(const QString& wert)
{
    if (wert.isEmpty())
        return QString(27, QLatin1Char(' '));
    // Die allermeisten Namen brauchen nichts von alledem.
    if (std::all_of(wert.cbegin(), wert.cend(), erlaubt))
        return wert;
    QString ergebnis;
    ergebnis.reserve(wert.size() + 8);
    for (const QChar c : wert)
        ersetzen(c, ergebnis);
    if (std::all_of(ergebnis.cbegin(), ergebnis.cend(), erlaubt))
        return ergebnis;
    return nurErlaubte(lateinisch(ergebnis));
}

QString sepaLaufText(const QString& wert) { return SepaTextBereinigen(wert).trimmed(); }
