/*
 * Calculates and checks IBANs and decides from their country code how a payment has to be treated.
 * Both directions rest on the same steps: ibanZiffern turns letters into numbers, and
 * RestStellenweise takes the remainder digit by digit, so the length of the number does not
 * matter. The country questions all go through ibanLand and two fixed lists, one for the EWR and
 * one for the other SEPA countries. Only laenderformatLesen, and through it IBANBerechnen, needs
 * the database.
 */
#include "Iban.h"

#include "Datenbank.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

/// Buchstaben werden zu ihrer Zahl (A = 10 … Z = 35), Ziffern bleiben; sonst nichts.
std::optional<QString> ibanZiffern(QStringView text)
{
    // A letter becomes two digits, hence twice the length. An empty text gives an empty result,
    // not nullopt.
    QString ziffern;
    ziffern.reserve(text.size() * 2);
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= u'0' && u <= u'9')
            ziffern.append(c);
        else if (u >= u'A' && u <= u'Z')
            ziffern.append(QString::number(u - u'A' + 10));
        else if (u >= u'a' && u <= u'z')
            ziffern.append(QString::number(u - u'a' + 10));
        else
            return std::nullopt;
    }
    return ziffern;
}

/// Prüfziffern zu Land und BBAN: 98 minus Rest von BBAN + Land + "00", zweistellig.
QString pruefziffern(const QString& land, const QString& bban)
{
    // For DE and the BBAN "1" the number is 1131400, its remainder by 97 is 89, and 98 - 89 gives
    // "09". Remainders run from 0 to 96, so the result lies between "98" and "02" and needs the
    // leading zero.
    const auto ziffern = ibanZiffern(QString(bban + land + QStringLiteral("00")));
    if (!ziffern)
        return {};
    const qint64 rest = ModuloRest(*ziffern, 97);
    return QStringLiteral("%1").arg(98 - rest, 2, 10, QLatin1Char('0'));
}

QString mitNullenAuffuellen(const QString& wert, int laenge)
{
    // "12" with length 5 becomes "00012".
    const QString t = wert.trimmed();
    return t.isEmpty() ? t : t.rightJustified(laenge, QLatin1Char('0'));
}

bool nurZiffern(const QString& text)
{
    // Also true for an empty text.
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

qint64 RestStellenweise(QStringView Ziffern, qint64 Teiler)
{
    // The upper limit keeps rest * 10 + 9 within qint64, since rest is always smaller than Teiler.
    if (Teiler <= 0 || Teiler > INT64_MAX / 10)
        return -1;
    qint64 rest = 0;
    for (const QChar c : Ziffern) {
        if (c < u'0' || c > u'9')
            return -1;
        // "123" by 97 passes through 1 and 12 to 123 % 97 = 26.
        rest = (rest * 10 + (c.unicode() - u'0')) % Teiler;
    }
    return rest;
}

qint64 ModuloRest(const QString& Zahl, qint64 Teiler)
{
    QStringView t = QStringView(Zahl).trimmed();
    const bool negativ = t.startsWith(u'-');
    if (negativ || t.startsWith(u'+'))
        t = t.mid(1);
    // Catches a sign standing alone as well; RestStellenweise would return 0 for an empty text.
    if (t.isEmpty())
        return -1;
    const qint64 rest = RestStellenweise(t, Teiler);
    // Passes on -1 for bad input, and a 0, which must not turn into Teiler for a negative number.
    if (rest <= 0 || !negativ)
        return rest;
    // "-5" by 97 gives 97 - 5 = 92.
    return Teiler - rest;
}

std::optional<clsIBAN> laenderformatLesen(QSqlDatabase db, const QString& Land, DbFehler* fehler)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(
            QStringLiteral("SELECT Land, GesamtLaenge, BLZLaenge, BLZStart, MaxKto FROM Laender WHERE Land = ?"))) {
        if (fehler)
            *fehler = abfrageFehler(q);
        return std::nullopt;
    }
    q.addBindValue(Land.trimmed().toUpper());
    if (!q.exec()) {
        if (fehler)
            *fehler = abfrageFehler(q);
        return std::nullopt;
    }
    // A missing country leaves fehler untouched; that is how a caller tells it from a failed
    // query.
    if (!q.next())
        return std::nullopt;
    clsIBAN format;
    format.Land = q.value(0).toString();
    format.GesamtLaenge = q.value(1).toInt();
    format.LaengeBLZ = q.value(2).toInt();
    format.StartBLZ = q.value(3).toInt();
    format.Konto = q.value(4).toInt();
    return format;
}

QString IBANBerechnen(const QString& Land, const QString& BLZ, const QString& Konto, DbFehler* fehler)
{
    const auto format = laenderformatLesen(hauptverbindung(), Land, fehler);
    if (!format)
        return {};
    const QString bban
        = (mitNullenAuffuellen(BLZ, format->LaengeBLZ) + mitNullenAuffuellen(Konto, format->Konto)).toUpper();
    const QString pruef = pruefziffern(format->Land, bban);
    // Empty when the BBAN contains something other than letters and digits.
    if (pruef.isEmpty())
        return {};
    return format->Land + pruef + bban;
}

QString IBANBerechnenDE(const QString& BLZ, const QString& Konto)
{
    const QString blz = BLZ.trimmed();
    const QString konto = Konto.trimmed();
    // Lengths are checked before padding, because rightJustified does not shorten longer values.
    // What passes always gives 18 digits of BBAN.
    if (blz.size() > 8 || konto.size() > 10 || !nurZiffern(blz) || !nurZiffern(konto))
        return {};
    const QString bban = blz.rightJustified(8, QLatin1Char('0')) + konto.rightJustified(10, QLatin1Char('0'));
    return QStringLiteral("DE") + pruefziffern(QStringLiteral("DE"), bban) + bban;
}

QString ibanOhneLeerzeichen(const QString& IBAN)
{
    QString t = IBAN;
    t.removeIf([](QChar c) { return c.isSpace(); });
    return t;
}

QString sepaKennung(const QString& wert) { return ibanOhneLeerzeichen(wert).toUpper(); }

bool IBANPruefen(const QString& IBAN)
{
    const QString t = ibanOhneLeerzeichen(IBAN);
    if (t.size() < 5)
        return false;
    // Country and check digits move to the end, where the calculation had "00". Adding 98 minus
    // the remainder there makes the whole number leave 1: "DE091" becomes 1131409, which is 1 more
    // than a multiple of 97.
    const auto ziffern = ibanZiffern(QString(t.mid(4) + t.left(4)));
    return ziffern && RestStellenweise(*ziffern, 97) == 1;
}

namespace {

/// Die SEPA-Länder im EWR, nach dem Länderkürzel ihrer IBAN.
bool ewrLand(QStringView land)
{
    static const QStringList ewr = QStringLiteral("AT BE BG CY CZ DE DK EE ES FI FR GR HR HU IE IS IT LI LT LU LV "
                                                  "MT NL NO PL PT RO SE SI SK")
                                       .split(u' ');
    // The comparison is case-sensitive; ibanLand supplies capitals. A country belongs in only one
    // of the two lists, since the other one makes ibanAusserhalbEwr true.
    return ewr.contains(land);
}

/// Die SEPA-Länder außerhalb des EWR, nach dem Länderkürzel ihrer IBAN.
bool sepaLandAusserhalbEwr(QStringView land)
{
    static const QStringList andere = QStringLiteral("AD AL CH GB GI MC MD ME MK RS SM VA").split(u' ');
    return andere.contains(land);
}

/// Die Länder der BIC, die eine IBAN dieses Landes führen dürfen.
QStringList bicLaender(const QString& ibanLand)
{
    if (ibanLand == QLatin1String("GB"))
        return { QStringLiteral("GB"), QStringLiteral("JE"), QStringLiteral("GG"), QStringLiteral("IM") };
    if (ibanLand == QLatin1String("FR"))
        return QStringLiteral("FR GF GP MQ RE YT PM BL MF NC PF WF").split(u' ');
    if (ibanLand == QLatin1String("FI"))
        return { QStringLiteral("FI"), QStringLiteral("AX") };
    return { ibanLand };
}

} // namespace

QString ibanLand(const QString& IBAN) { return ibanOhneLeerzeichen(IBAN).left(2).toUpper(); }

bool ibanImSepaRaum(const QString& IBAN)
{
    const QString land = ibanLand(IBAN);
    return ewrLand(land) || sepaLandAusserhalbEwr(land);
}

// False also for countries outside the SEPA area, so it does not by itself mean that the bank is
// in the EWR.
bool ibanAusserhalbEwr(const QString& IBAN) { return sepaLandAusserhalbEwr(ibanLand(IBAN)); }

bool bicPasstZurIban(const QString& BIC, const QString& IBAN)
{
    const QString bic = ibanOhneLeerzeichen(BIC).toUpper();
    // The length check guarantees two characters at this position, so an empty country from a
    // short IBAN never matches. A BIC with "JE" there fits a GB IBAN, but not an FR one.
    return bic.size() >= 6 && bicLaender(ibanLand(IBAN)).contains(bic.mid(4, 2));
}
