/*
 * Builds ISO dates digit by digit, leaving days outside the four-digit form to Qt's formatter.
 */
#include "Tagestext.h"

std::optional<std::array<char, 10>> isoTagZeichen(QDate tag)
{
    int jahr = 0, monat = 0, t = 0;
    tag.getDate(&jahr, &monat, &t);
    if (!tag.isValid() || jahr < 1 || jahr > 9999)
        return std::nullopt;
    // For 2026, 2026 / 100 % 10 gives 0; a year above 9999 would push the first character past
    // '9'.
    return std::array<char, 10> { char('0' + jahr / 1000), char('0' + jahr / 100 % 10), char('0' + jahr / 10 % 10),
        char('0' + jahr % 10), '-', char('0' + monat / 10), char('0' + monat % 10), '-', char('0' + t / 10),
        char('0' + t % 10) };
}

QString isoTag(QDate tag)
{
    const std::optional<std::array<char, 10>> zeichen = isoTagZeichen(tag);
    // The array has no terminating zero, so its length must be passed.
    return zeichen ? QString::fromLatin1(zeichen->data(), qsizetype(zeichen->size())) : tag.toString(Qt::ISODate);
}
