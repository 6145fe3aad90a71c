/*
 * Stores the bank accounts of a Mandant in FirmenstammBanken and builds German IBANs. Creating and
 * changing share kontoBinden() for the first eight placeholders and then append their own values,
 * so both SQL texts must begin with the same eight columns in the same order. Reading fills
 * Firmenkonto by position and depends on the order of its fields. The IBAN function touches no
 * database and leaves it to its caller to put the result into an account.
 */
#include "FirmenstammBanken.h"

#include "Datenbank.h"
#include "Iban.h"
#include "Sitzung.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace {

// Binds blz, Bankname, BIC, Konto, Kontoinhaber, IBAN, StandardkontoJN and SperreJN in this order;
// whatever else a statement needs is bound after the call.
void kontoBinden(QSqlQuery& q, const Firmenkonto& k)
{
    q.addBindValue(k.blz.trimmed());
    q.addBindValue(k.Bankname);
    q.addBindValue(k.BIC);
    // Qt binds a null QString as NULL. Replacing it with an empty, non-null string makes a missing
    // account number arrive as empty text.
    q.addBindValue(k.Konto.isNull() ? QStringLiteral("") : k.Konto);
    q.addBindValue(k.Kontoinhaber);
    q.addBindValue(k.IBAN);
    q.addBindValue(k.StandardkontoJN);
    q.addBindValue(k.SperreJN);
}

} // namespace

QList<Firmenkonto> firmenkontenLesen(qint64 FirmenID, DbFehler* fehler)
{
    QSqlQuery q(hauptverbindung());
    q.setForwardOnly(true);
    q.prepare(
        QStringLiteral("SELECT ID, FirmenID, blz, Bankname, BIC, Konto, Kontoinhaber, IBAN, StandardkontoJN, SperreJN, "
                       "DatumAnlage, Anwender, DatumAenderung, AenderungsAnwender FROM FirmenstammBanken "
                       "WHERE FirmenID = ? ORDER BY ID"));
    q.addBindValue(FirmenID);
    QList<Firmenkonto> liste;
    *fehler = abfrageAusfuehren(q);
    while (!fehler->istFehler() && q.next()) {
        // Aggregate initialisation assigns by position: the 14 selected columns must stand in the
        // order in which Firmenkonto declares its fields.
        liste.append({ q.value(0).toLongLong(), q.value(1).toLongLong(), q.value(2).toString(), q.value(3).toString(),
            q.value(4).toString(), q.value(5).toString(), q.value(6).toString(), q.value(7).toString(),
            q.value(8).toBool(), q.value(9).toBool(), q.value(10).toDateTime(), q.value(11).toString(),
            q.value(12).toDateTime(), q.value(13).toString() });
    }
    return liste;
}

qint64 firmenkontoAnlegen(const Firmenkonto& k, DbFehler* fehler)
{
    QSqlQuery q(hauptverbindung());
    q.prepare(
        QStringLiteral("INSERT INTO FirmenstammBanken (blz, Bankname, BIC, Konto, Kontoinhaber, IBAN, StandardkontoJN, "
                       "SperreJN, FirmenID, DatumAnlage, Anwender) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    kontoBinden(q, k);
    q.addBindValue(k.FirmenID);
    q.addBindValue(QDateTime::currentDateTime());
    q.addBindValue(sitzung().Anwender);
    *fehler = abfrageAusfuehren(q);
    // lastInsertId() is asked on the same query object right after the INSERT. 0 is free as an
    // error mark because it also stands for an account not yet saved.
    return fehler->istFehler() ? 0 : q.lastInsertId().toLongLong();
}

DbFehler firmenkontoAendern(const Firmenkonto& k)
{
    QSqlQuery q(hauptverbindung());
    q.prepare(
        QStringLiteral("UPDATE FirmenstammBanken SET blz = ?, Bankname = ?, BIC = ?, Konto = ?, Kontoinhaber = ?, "
                       "IBAN = ?, StandardkontoJN = ?, SperreJN = ?, DatumAenderung = ?, AenderungsAnwender = ? "
                       "WHERE ID = ?"));
    kontoBinden(q, k);
    q.addBindValue(QDateTime::currentDateTime());
    q.addBindValue(sitzung().Anwender);
    // The ID fills the placeholder of the WHERE clause and so comes after the two change stamps.
    // FirmenID is not in the statement, so an account cannot move to another Mandant here.
    q.addBindValue(k.ID);
    return satzAendern(q, QStringLiteral("Bankkonto %1").arg(k.ID));
}

DbFehler firmenkontoLoeschen(qint64 ID)
{
    QSqlQuery q(hauptverbindung());
    q.prepare(QStringLiteral("DELETE FROM FirmenstammBanken WHERE ID = ?"));
    q.addBindValue(ID);
    return abfrageAusfuehren(q);
}

QString deutscheIbanErzeugen(const QString& blz, const QString& konto)
{
    const QString iban = IBANBerechnen(QStringLiteral("DE"), blz.trimmed(), konto.trimmed());
    // 2 letters for the country, 2 check digits, 8 digits for the bank code and 10 for the account
    // make 22.
    constexpr int LaengeDE = 22;
    const QStringView ziffern = QStringView(iban).mid(2);
    // all_of() is true for an empty range, so an empty result passes this test and is turned away
    // by the prefix and length tests below.
    const bool nurZiffern = std::all_of(ziffern.begin(), ziffern.end(), [](QChar c) { return c.isDigit(); });
    // The cheap checks of form come first; IBANPruefen() is reached only with a text of "DE" plus
    // 20 digits.
    if (!iban.startsWith(QLatin1String("DE")) || iban.size() != LaengeDE || !nurZiffern || !IBANPruefen(iban))
        return {};
    return iban;
}
