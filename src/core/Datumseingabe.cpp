/*
 * Turns typed German dates into QDate values, and dates and timestamps back into display text.
 * Typed text is matched against two patterns that capture day, month and year in the same order,
 * so both notations share one conversion path. Only two-digit years take the detour through the
 * year window.
 */
#include "Datumseingabe.h"

#include <QRegularExpression>

namespace {

/// Das Jahr zu einer zweistelligen Angabe, im Fenster von 79 Jahren vor bis 20 Jahren nach @p heute.
int jahrImFenster(int zweistellig, const QDate& heute)
{
    const int erstes = heute.year() - 79;
    // In C++ % keeps the minus sign, hence the added 100. With 2026 the window starts at 1947: for
    // 46, -1901 % 100 is -1, which becomes 99 and gives 2046.
    const int abstand = ((zweistellig - erstes) % 100 + 100) % 100;
    return erstes + abstand;
}

} // namespace

std::optional<QDate> datumAusEingabe(const QString& text, const QDate& heute)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QDate();
    static const QRegularExpression mitPunkten(QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})\\.(\\d{2}|\\d{4})$"));
    static const QRegularExpression ziffern(QStringLiteral("^(\\d{2})(\\d{2})(\\d{2}|\\d{4})$"));
    QRegularExpressionMatch teile = mitPunkten.match(t);
    if (!teile.hasMatch())
        teile = ziffern.match(t);
    if (!teile.hasMatch())
        return std::nullopt;
    const QString jahrText = teile.captured(3);
    const int jahr = jahrText.size() == 2 ? jahrImFenster(jahrText.toInt(), heute) : jahrText.toInt();
    const QDate datum(jahr, teile.captured(2).toInt(), teile.captured(1).toInt());
    // The patterns let 31.02.2026 through; the calendar check in QDate rejects it.
    if (!datum.isValid())
        return std::nullopt;
    return datum;
}

QString datumAlsText(const QDate& datum)
{
    return datum.isValid() ? datum.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

QString zeitpunktAlsText(const QDateTime& zeitpunkt)
{
    return zeitpunkt.isValid() ? zeitpunkt.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")) : QString();
}
