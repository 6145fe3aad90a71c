/*
 * Looks up banks in the database, either by the code inside an IBAN, by a bank code alone or as a
 * complete list for selection. The two single lookups use the first matching row and pass a
 * database error to an optional pointer, which stays untouched on success. The list instead logs
 * its error and comes back empty. All of them use the main connection.
 */
#include "Bankverzeichnis.h"

#include "Datenbank.h"
#include "Fehlerprotokoll.h"
#include "GespeicherteAbfrage.h"
#include "Iban.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

const QString Falsch = QStringLiteral("falsch");

/// BIC und Name der ersten Zeile einer Bankleitzahl; die bankleitzahlführende Zeile kommt zuerst.
class BankSuche {
public:
    explicit BankSuche(QSqlDatabase db)
        : m_query(db)
    {
        m_query.setForwardOnly(true);
        // A failed preparation is remembered, and suchen then returns false without running the
        // query. An error while executing is kept in the same way and blocks later searches with
        // this object.
        if (!m_query.prepare(QStringLiteral("SELECT BIC, Name FROM BLZ WHERE BLZ = ? ORDER BY Merkmal")))
            m_fehler = abfrageFehler(m_query);
    }

    /// @return false bei einem Datenbankfehler; ohne Treffer bleiben BIC und Name leer
    bool suchen(const QString& blz, QString& bic, QString& name)
    {
        // Cleared first, so that neither a miss nor an error leaves values from an earlier search.
        bic.clear();
        name.clear();
        if (m_fehler.istFehler())
            return false;
        m_query.addBindValue(blz);
        if (!m_query.exec()) {
            m_fehler = abfrageFehler(m_query);
            return false;
        }
        if (m_query.next()) {
            bic = m_query.value(0).toString();
            name = m_query.value(1).toString();
        }
        // Ends the result set after the first row, so the statement is free for the next search.
        m_query.finish();
        return true;
    }

    const DbFehler& fehler() const { return m_fehler; }

private:
    QSqlQuery m_query;
    DbFehler m_fehler;
};

} // namespace

IBANTeile IBANZerlegen(const QString& IBAN, DbFehler* fehler)
{
    const QString iban = ibanOhneLeerzeichen(IBAN);
    IBANTeile teile;
    // A German IBAN has two letters, two check digits, eight digits of bank code and ten of
    // account number. DE89 3704 0044 0532 0130 00 gives 37040044 here and 0532013000 from position
    // 12. Shorter input gives shorter or empty parts, because mid does not fail.
    teile.BLZ = iban.mid(4, 8);

    GespeicherteAbfrage abfrage(hauptverbindung(), QStringLiteral("qryprmBankNameBICFuellen"));
    abfrage.binden(QStringLiteral("prmBLZ"), teile.BLZ);
    if (!abfrage.ausfuehren()) {
        if (fehler)
            *fehler = abfrage.fehler();
        return teile;
    }
    if (!abfrage.query().next()) {
        // A missing bank code is not a database error: fehler stays as it was, and the caller
        // recognises the case by this text.
        teile.Bankname = teile.Konto = teile.BIC = Falsch;
        return teile;
    }
    teile.Bankname = abfrage.query().value(QStringLiteral("Name")).toString();
    teile.BIC = abfrage.query().value(QStringLiteral("BIC")).toString();
    teile.Konto = iban.mid(12);
    return teile;
}

QString BICErmitteln(const QString& BLZ, QString& Bankname, DbFehler* fehler)
{
    BankSuche suche(hauptverbindung());
    QString bic;
    // Bankname is overwritten in any case, even with an empty text after an error.
    if (!suche.suchen(BLZ, bic, Bankname) && fehler)
        *fehler = suche.fehler();
    return bic;
}

QList<Listenspalte> BLZListenSpalten()
{
    return { { QStringLiteral("ID"), 1000 }, { QStringLiteral("Bezeichnung"), 1700 }, { QStringLiteral("BIC"), 1500 },
        { QStringLiteral("PLZ"), 800 }, { QStringLiteral("Ort"), 1000 } };
}

QList<BLZEintrag> BLZListeFuellen()
{
    QSqlQuery q(hauptverbindung());
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT BLZ, Name, BIC, PLZ, Ort FROM BLZ GROUP BY BLZ, Name, BIC, PLZ, Ort"))) {
        fehlerProtokollieren(abfrageFehler(q), QStringLiteral("Fehler beim BLZ Anzeigen"),
            QStringLiteral("modFunktion.BLZAnzeigen"));
        return {};
    }
    QList<BLZEintrag> zeilen;
    while (q.next()) {
        // Trimmed before the space is added, so that exactly one follows the bank code whatever
        // padding the column contains.
        zeilen.append({ q.value(0).toString().trimmed() + QLatin1Char(' '), q.value(1).toString(),
            q.value(2).toString(), q.value(3).toString(), q.value(4).toString() });
    }
    return zeilen;
}
