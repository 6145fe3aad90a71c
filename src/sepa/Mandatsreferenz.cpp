/*
 * Derives payment references from the arguments alone, so repeating a call yields the same text.
 */
#include "Mandatsreferenz.h"

QString SepaMandatsreferenz(const QString& MandatsID, int nummer)
{
    const QString m = MandatsID.trimmed();
    if (m.isEmpty())
        return QString::number(nummer).rightJustified(5, u'0');
    bool zahl = false;
    // Only the success flag counts; padding the text itself never truncates, so "1234567" stays
    // whole.
    m.toULongLong(&zahl);
    return zahl ? m.rightJustified(5, u'0') : m;
}

QString SepaEndToEndId(qint64 SepaIndex, int nummer)
{
    // Four digits are a minimum: payment 12345 of run 17 gives "17-12345".
    return QString::number(SepaIndex) + u'-' + QString::number(nummer).rightJustified(4, u'0');
}
