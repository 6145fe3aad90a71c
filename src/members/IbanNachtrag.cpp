/*
 * Fills in missing or invalid IBANs in two separate steps. ibanNachtraegeErmitteln reads the
 * members of all tenants, computes an IBAN from bank code and account, and returns the results as
 * proposals. ibanNachtraegeSchreiben writes such a list in one transaction and uses the old IBAN
 * in each proposal to skip rows that changed in between.
 */
#include "IbanNachtrag.h"

#include "Bankverzeichnis.h"
#include "Datenbank.h"
#include "Iban.h"
#include "Transaktion.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

QList<IbanNachtrag> ibanNachtraegeErmitteln(DbFehler* fehler)
{
    QList<IbanNachtrag> nachtraege;
    DbFehler f;
    QSqlQuery q(hauptverbindung());
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT FirmenID, MitgliederID, blz, Konto, IBAN FROM Mitgliederstamm "
                               "ORDER BY FirmenID, MitgliederID"))) {
        f = abfrageFehler(q);
    }
    // Remembers BIC and name per bank code, so later members of the same bank need no further
    // lookup, even if both texts are empty.
    QHash<QString, std::pair<QString, QString>> banken;
    while (!f.istFehler() && q.next()) {
        const QString blz = q.value(2).toString();
        const QString konto = q.value(3).toString();
        const QString bisher = q.value(4).toString();
        if (blz.size() != 8 || konto.size() < 4 || IBANPruefen(bisher))
            continue;
        const QString iban = IBANBerechnenDE(blz, konto);
        if (iban.isEmpty())
            continue;
        auto bank = banken.find(blz);
        if (bank == banken.end()) {
            QString name;
            // A failed lookup sets f, which ends the loop at its next test and makes the function
            // return an empty list.
            const QString bic = BICErmitteln(blz, name, &f);
            bank = banken.insert(blz, { bic, name });
        }
        nachtraege.append(
            { q.value(0).toLongLong(), q.value(1).toLongLong(), bisher, iban, bank->first, bank->second });
    }
    if (fehler)
        *fehler = f;
    return f.istFehler() ? QList<IbanNachtrag>() : nachtraege;
}

DbFehler ibanNachtraegeSchreiben(const QList<IbanNachtrag>& nachtraege, int* geaendert)
{
    if (geaendert)
        *geaendert = 0;
    QSqlDatabase db = hauptverbindung();
    Transaktion t(db);
    if (!t.begonnen())
        return t.fehler();
    QSqlQuery q(db);
    // COALESCE lets a stored NULL match an old IBAN that was read as empty text; a plain
    // comparison with NULL would skip the row.
    if (!q.prepare(QStringLiteral("UPDATE Mitgliederstamm SET IBAN = ?, BIC = ?, Bankname = ? "
                                  "WHERE FirmenID = ? AND MitgliederID = ? AND COALESCE(IBAN, '') = ?")))
        return abfrageFehler(q);
    int anzahl = 0;
    for (const IbanNachtrag& n : nachtraege) {
        for (const QVariant& w : QVariantList { n.IBAN, leerStattNull(n.BIC), leerStattNull(n.Bankname), n.FirmenID,
                 n.MitgliederID, leerStattNull(n.bisherigeIBAN) })
            q.addBindValue(w);
        if (!q.exec())
            return abfrageFehler(q);
        // A row whose IBAN changed meanwhile adds 0 here and is not an error.
        anzahl += q.numRowsAffected();
    }
    if (!t.commit())
        return t.fehler();
    if (geaendert)
        *geaendert = anzahl;
    return {};
}
