#include "Geld.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

/**
 * Ein Festkommawert (@p wert in Einheiten von 10^-@p stellen) als Text, von hinten in einen
 * Puffer geschrieben: Beträge werden je Zeile eines Auszugs oder Laufs geschrieben, ohne
 * Zwischentexte.
 */
QString festkomma(std::int64_t wert, int stellen, QChar dezimal, QChar tausender)
{
    const bool negativ = wert < 0;
    std::uint64_t betrag = negativ ? std::uint64_t(0) - std::uint64_t(wert) : std::uint64_t(wert);
    char16_t puffer[48];
    char16_t* ende = puffer + std::size(puffer);
    char16_t* p = ende;
    for (int i = 0; i < stellen; ++i, betrag /= 10)
        *--p = char16_t(u'0' + betrag % 10);
    *--p = dezimal.unicode();
    int ziffern = 0;
    do {
        if (ziffern > 0 && ziffern % 3 == 0 && !tausender.isNull())
            *--p = tausender.unicode();
        *--p = char16_t(u'0' + betrag % 10);
        betrag /= 10;
        ++ziffern;
    } while (betrag > 0);
    if (negativ)
        *--p = u'-';
    return QString(reinterpret_cast<const QChar*>(p), ende - p);
}

/**
 * Die schlichte Schreibweise, in der fast jeder Betrag einer Datei steht: Vorzeichen, Ziffern,
 * höchstens ein Komma oder Punkt mit bis zu vier Nachkommastellen ("25,00", "-3.5", "12"); in
 * Zehntausendsteln. Nichts bei allem anderen (Tausenderpunkt, Leerzeichen, Währung, "1.234"):
 * das entscheidet der allgemeine Weg, mit demselben Ergebnis, nur langsamer.
 */
std::optional<std::int64_t> schlichterBetrag(QStringView t)
{
    const auto ziffer = [](QChar c) { return c >= u'0' && c <= u'9'; };
    qsizetype i = 0;
    const bool negativ = !t.isEmpty() && t.front() == u'-';
    if (!t.isEmpty() && (t.front() == u'-' || t.front() == u'+'))
        ++i;
    const qsizetype ganzAnfang = i;
    std::int64_t ganz = 0;
    for (; i < t.size() && ziffer(t[i]); ++i)
        ganz = ganz * 10 + (t[i].unicode() - u'0');
    // Vierzehn Stellen laufen nie über; längere prüft der allgemeine Weg.
    if (i == ganzAnfang || i - ganzAnfang > 14)
        return std::nullopt;
    std::int64_t bruch = 0;
    if (i < t.size()) {
        const QChar trenner = t[i++];
        const qsizetype bruchAnfang = i;
        for (; i < t.size() && ziffer(t[i]); ++i)
            bruch = bruch * 10 + (t[i].unicode() - u'0');
        const qsizetype stellen = i - bruchAnfang;
        if (i != t.size() || (trenner != u',' && trenner != u'.') || stellen > 4 || (trenner == u'.' && stellen == 3))
            return std::nullopt;
        for (qsizetype k = stellen; k < 4; ++k)
            bruch *= 10;
    }
    const std::int64_t wert = ganz * Geld::Faktor + bruch;
    return negativ ? -wert : wert;
}

} // namespace

std::int64_t Geld::cent() const
{
    const std::int64_t halb = m_wert >= 0 ? 50 : -50;
    return (m_wert + halb) / 100;
}

QString Geld::technisch() const { return festkomma(cent(), 2, QLatin1Char('.'), QChar()); }

QString Geld::deutsch() const { return festkomma(cent(), 2, QLatin1Char(','), QLatin1Char('.')); }

QString Geld::anzeige(int mindestStellen) const
{
    QString text = festkomma(m_wert, 4, QLatin1Char(','), QLatin1Char('.'));
    const int weg = 4 - std::clamp(mindestStellen, 0, 4);
    for (int i = 0; i < weg && text.endsWith(QLatin1Char('0')); ++i)
        text.chop(1);
    if (text.endsWith(QLatin1Char(',')))
        text.chop(1);
    return text;
}

QVariant Geld::datenbankwert() const { return festkomma(m_wert, 4, QLatin1Char('.'), QChar()); }

std::optional<Geld> Geld::ausText(const QString& text)
{
    if (const std::optional<std::int64_t> schlicht = schlichterBetrag(text))
        return Geld(*schlicht);
    QString t = text.trimmed();
    t.remove(QChar(0x20AC)).remove(QChar(0x00A0)).remove(QLatin1Char(' '));
    // Ohne eine Ziffer ist es kein Betrag: "-", "," oder "€" allein wären sonst 0.
    if (!std::any_of(t.cbegin(), t.cend(), [](QChar c) { return c.isDigit(); }))
        return std::nullopt;

    // Das letzte Trennzeichen ist das Dezimalzeichen, wenn höchstens vier Ziffern folgen
    // und es nicht eindeutig ein Tausenderpunkt ist ("1.234" ohne Komma gilt als 1234).
    const qsizetype komma = t.lastIndexOf(QLatin1Char(','));
    const qsizetype punkt = t.lastIndexOf(QLatin1Char('.'));
    QString ganz;
    QString bruch;
    if (komma >= 0 && komma > punkt) {
        ganz = t.left(komma).remove(QLatin1Char('.'));
        bruch = t.mid(komma + 1);
    } else if (punkt >= 0 && komma < 0 && t.count(QLatin1Char('.')) == 1 && t.size() - punkt - 1 != 3) {
        ganz = t.left(punkt);
        bruch = t.mid(punkt + 1);
    } else if (punkt >= 0 && komma >= 0) { // "1,234.56"
        ganz = t.left(punkt).remove(QLatin1Char(','));
        bruch = t.mid(punkt + 1);
    } else {
        ganz = t.remove(QLatin1Char('.'));
    }

    static const QRegularExpression ganzMuster(QStringLiteral("^[+-]?\\d+$"));
    static const QRegularExpression bruchMuster(QStringLiteral("^\\d{0,4}$"));
    if (ganz == QLatin1String("-") || ganz == QLatin1String("+") || ganz.isEmpty())
        ganz += QLatin1Char('0');
    if (!ganzMuster.match(ganz).hasMatch() || !bruchMuster.match(bruch).hasMatch())
        return std::nullopt;

    const bool negativ = ganz.startsWith(QLatin1Char('-'));
    bool ok = false;
    const qint64 teil = ganz.mid(negativ || ganz.startsWith(QLatin1Char('+')) ? 1 : 0).toLongLong(&ok);
    if (!ok || teil > HoechsteGanzeEuro)
        return std::nullopt;
    const qint64 nachkomma = bruch.leftJustified(4, QLatin1Char('0')).toLongLong();
    const qint64 wert = teil * Faktor + nachkomma;
    return Geld(negativ ? -wert : wert);
}

Geld Geld::ausVariant(const QVariant& wert)
{
    if (wert.isNull() || !wert.isValid())
        return {};
    switch (wert.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return Geld(wert.toLongLong() * Faktor);
    case QMetaType::Double:
        // SQLite liefert NUMERIC-Spalten mit Nachkommastellen als REAL; auf 1/10000 runden.
        return Geld(std::llround(wert.toDouble() * Faktor));
    default:
        return ausText(wert.toString()).value_or(Geld());
    }
}
