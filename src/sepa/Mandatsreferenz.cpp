#include "Mandatsreferenz.h"

QString SepaMandatsreferenz(const QString& MandatsID, int nummer)
{
    const QString m = MandatsID.trimmed();
    if (m.isEmpty())
        return QString::number(nummer).rightJustified(5, u'0');
    bool zahl = false;
    m.toULongLong(&zahl);
    return zahl ? m.rightJustified(5, u'0') : m;
}

QString MandatsreferenzNeuesMandat(const QString& MitgliederNr) { return MitgliederNr.trimmed(); }

QString SepaMandatsreferenzDesMitglieds(const QString& MandatsID, qint64 MitgliederID)
{
    const QString gespeichert = MandatsID.trimmed();
    return SepaMandatsreferenz(
        gespeichert.isEmpty() ? MandatsreferenzNeuesMandat(QString::number(MitgliederID)) : gespeichert, 0);
}
