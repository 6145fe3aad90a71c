#include "SepaTermin.h"

namespace {

/// Ostersonntag nach der gregorianischen Osterformel (anonymer Algorithmus nach Meeus/Jones/Butcher).
QDate ostersonntag(int jahr)
{
    // For 2024, h is 4, l is 5 and m is 0, so h + l - 7 * m + 114 is 123, which gives month 3 and
    // day 31.
    const int a = jahr % 19;
    const int b = jahr / 100;
    const int c = jahr % 100;
    const int d = b / 4;
    const int e = b % 4;
    const int f = (b + 8) / 25;
    const int g = (b - f + 1) / 3;
    const int h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4;
    const int k = c % 4;
    const int l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    const int monat = (h + l - 7 * m + 114) / 31;
    const int tag = (h + l - 7 * m + 114) % 31 + 1;
    return QDate(jahr, monat, tag);
}

bool target2Feiertag(const QDate& datum)
{
    const int monat = datum.month();
    const int tag = datum.day();
    if ((monat == 1 && tag == 1) || (monat == 5 && tag == 1) || (monat == 12 && (tag == 25 || tag == 26)))
        return true;
    // Negative before Easter Sunday, positive after it.
    const qint64 abstand = ostersonntag(datum.year()).daysTo(datum);
    return abstand == -2 || abstand == 1; // Karfreitag, Ostermontag
}

bool geschaeftstag(const QDate& datum) { return datum.dayOfWeek() <= 5 && !target2Feiertag(datum); }

} // namespace

QDate WochenendeUeberspringen(const QDate& datum)
{
    QDate tag = datum;
    // Feiertag und Wochenende können aufeinander folgen (Karfreitag bis Ostermontag): so lange weiter, bis einer passt.
    while (tag.isValid() && !geschaeftstag(tag))
        tag = tag.addDays(1);
    // An invalid date ends the loop at once and comes back unchanged.
    return tag;
}

QDate Ausfuehrungstermin(const QString& lastschriftart, const QDate& heute)
{
    // Holds for any type other than the two exact strings below.
    int vorlauf = 6;
    if (lastschriftart == QLatin1String("COR1"))
        vorlauf = 2;
    else if (lastschriftart == QLatin1String("B2B"))
        vorlauf = 1;
    // B2B from Thursday, 28 March 2024 lands on Good Friday and moves to Tuesday, 2 April.
    return WochenendeUeberspringen(heute.addDays(vorlauf));
}

QString AusfuehrungsterminPruefen(const QDate& termin, const QDate& heute)
{
    if (!termin.isValid())
        return QStringLiteral("Der Ausführungstermin fehlt.");
    // Einen Auftrag für heute oder früher weist die Bank mit der ganzen Datei zurück.
    if (const QDate fruehester = WochenendeUeberspringen(heute.addDays(1)); termin < fruehester)
        return QStringLiteral("Der Ausführungstermin %1 ist zu früh: frühestens %2.")
            .arg(termin.toString(QStringLiteral("dd.MM.yyyy")), fruehester.toString(QStringLiteral("dd.MM.yyyy")));
    // An Wochenenden und TARGET2-Feiertagen wird nicht verrechnet: die Bank verschöbe den Termin oder wiese ihn zurück.
    if (const QDate geschaeftstag = WochenendeUeberspringen(termin); geschaeftstag != termin)
        return QStringLiteral("Der Ausführungstermin %1 ist kein Bankgeschäftstag (Wochenende oder Feiertag): "
                              "der nächste ist der %2.")
            .arg(termin.toString(QStringLiteral("dd.MM.yyyy")), geschaeftstag.toString(QStringLiteral("dd.MM.yyyy")));
    return {};
}
