/*
 * Checks the check digits of a SEPA creditor identifier and the form of a BIC.
 */
#include "GlaeubigerId.h"

#include "Iban.h"

#include <QRegularExpression>

bool GlaeubigerIdPruefen(const QString& glaeubigerId)
{
    const QString id = ibanOhneLeerzeichen(glaeubigerId).toUpper();
    static const QRegularExpression form(QStringLiteral("^[A-Z]{2}[0-9]{2}[A-Z0-9]{3}[A-Z0-9]{1,28}$"));
    if (!form.match(id).hasMatch())
        return false;
    // Wie bei der IBAN: Buchstaben werden zu 10 bis 35, Land und Prüfziffern stehen hinten.
    QString ziffern;
    // DE98ZZZ09999999999 loses ZZZ and becomes 09999999999DE98, in digits 09999999999131498, with
    // remainder 1.
    for (const QChar c : QString(id.mid(7) + id.left(4))) {
        if (c.isDigit())
            ziffern += c;
        else
            ziffern += QString::number(c.unicode() - 'A' + 10);
    }
    return RestStellenweise(ziffern, 97) == 1;
}

bool BICFormPruefen(const QString& bic)
{
    static const QRegularExpression form(QStringLiteral("^[A-Z]{6}[A-Z0-9]{2}([A-Z0-9]{3})?$"));
    // Only outer blanks are tolerated; lower case letters do not match.
    return form.match(bic.trimmed()).hasMatch();
}
