/*
 * Replaces unwanted characters one for one, then trims and merges: "A/(B)" gives "A B".
 */
#include "Dateiname.h"

QString dateinameAusTitel(const QString& titel)
{
    QString name;
    name.reserve(titel.size());
    for (const QChar c : titel)
        name += c.isLetterOrNumber() || c == u'-' ? c : QChar(u' ');
    return name.simplified();
}
