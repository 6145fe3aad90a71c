#include "Bankverzeichnis.h"

#include "Datenbank.h"
#include "Fehlerprotokoll.h"
#include "GespeicherteAbfrage.h"
#include "Iban.h"
#include "Transaktion.h"

#include <QHash>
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
        if (!m_query.prepare(QStringLiteral("SELECT BIC, Name FROM BLZ WHERE BLZ = ? ORDER BY Merkmal")))
            m_fehler = dbFehlerKlassifizieren(m_query.lastError());
    }

    /// @return false bei einem Datenbankfehler; ohne Treffer bleiben BIC und Name leer
    bool suchen(const QString &blz, QString &bic, QString &name)
    {
        bic.clear();
        name.clear();
        if (m_fehler.istFehler())
            return false;
        m_query.addBindValue(blz);
        if (!m_query.exec()) {
            m_fehler = dbFehlerKlassifizieren(m_query.lastError());
            return false;
        }
        if (m_query.next()) {
            bic = m_query.value(0).toString();
            name = m_query.value(1).toString();
        }
        m_query.finish();
        return true;
    }

    const DbFehler &fehler() const { return m_fehler; }

private:
    QSqlQuery m_query;
    DbFehler m_fehler;
};

} // namespace

IBANTeile IBANZerlegen(const QString &IBAN, DbFehler *fehler)
{
    const QString iban = ibanOhneLeerzeichen(IBAN);
    IBANTeile teile;
    teile.BLZ = iban.mid(4, 8);

    GespeicherteAbfrage abfrage(hauptverbindung(), QStringLiteral("qryprmBankNameBICFuellen"));
    abfrage.binden(QStringLiteral("prmBLZ"), teile.BLZ);
    if (!abfrage.ausfuehren()) {
        if (fehler)
            *fehler = abfrage.fehler();
        return teile;
    }
    if (!abfrage.query().next()) {
        teile.Bankname = teile.Konto = teile.BIC = Falsch;
        return teile;
    }
    teile.Bankname = abfrage.query().value(QStringLiteral("Name")).toString();
    teile.BIC = abfrage.query().value(QStringLiteral("BIC")).toString();
    teile.Konto = iban.mid(12);
    return teile;
}

QString BICErmitteln(const QString &BLZ, QString &Bankname, DbFehler *fehler)
{
    BankSuche suche(hauptverbindung());
    QString bic;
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
        fehlerProtokollieren(dbFehlerKlassifizieren(q.lastError()), QStringLiteral("Fehler beim BLZ Anzeigen"),
            QStringLiteral("modFunktion.BLZAnzeigen"));
        return {};
    }
    QList<BLZEintrag> zeilen;
    while (q.next()) {
        zeilen.append({ q.value(0).toString().trimmed() + QLatin1Char(' '), q.value(1).toString(),
            q.value(2).toString(), q.value(3).toString(), q.value(4).toString() });
    }
    return zeilen;
}

namespace {

struct Nachtrag {
    QVariant mitgliederId;
    QString blz;
    QString iban;
};

/// Die Mitglieder, deren IBAN aus Bankleitzahl und Konto entsteht; erst gelesen, dann geändert.
DbFehler nachtraegeLesen(QSqlDatabase db, QList<Nachtrag> &nachtraege)
{
    QSqlQuery lesen(db);
    lesen.setForwardOnly(true);
    if (!lesen.exec(QStringLiteral("SELECT MitgliederID, blz, Konto FROM Mitgliederstamm")))
        return dbFehlerKlassifizieren(lesen.lastError());
    while (lesen.next()) {
        const QString blz = lesen.value(1).toString();
        const QString konto = lesen.value(2).toString();
        if (blz.size() != 8 || konto.size() < 4)
            continue;
        // Eine Kontonummer, aus der keine IBAN wird, lässt das Mitglied, wie es ist.
        const QString iban = IBANBerechnenDE(blz, konto);
        if (!iban.isEmpty())
            nachtraege.append({ lesen.value(0), blz, iban });
    }
    return {};
}

DbFehler nachtraegeSchreiben(QSqlDatabase db, const QList<Nachtrag> &nachtraege)
{
    QSqlQuery schreiben(db);
    if (!schreiben.prepare(
            QStringLiteral("UPDATE Mitgliederstamm SET IBAN = ?, BIC = ?, Bankname = ? WHERE MitgliederID = ?")))
        return dbFehlerKlassifizieren(schreiben.lastError());
    BankSuche suche(db);
    QHash<QString, std::pair<QString, QString>> banken;
    for (const Nachtrag &n : nachtraege) {
        auto bank = banken.find(n.blz);
        if (bank == banken.end()) {
            QString bic;
            QString name;
            if (!suche.suchen(n.blz, bic, name))
                return suche.fehler();
            bank = banken.insert(n.blz, { bic, name });
        }
        schreiben.addBindValue(n.iban);
        schreiben.addBindValue(bank->first);
        schreiben.addBindValue(bank->second);
        schreiben.addBindValue(n.mitgliederId);
        if (!schreiben.exec())
            return dbFehlerKlassifizieren(schreiben.lastError());
    }
    return {};
}

} // namespace

int IBANNachtragen(DbFehler *fehler)
{
    QSqlDatabase db = hauptverbindung();
    QList<Nachtrag> nachtraege;
    DbFehler f;
    {
        Transaktion t(db);
        if (!t.begonnen())
            f = { t.fehler().nummer,
                  QStringLiteral("Die Mitglieder können gerade nicht geändert werden: %1").arg(t.fehler().text) };
        if (!f.istFehler())
            f = nachtraegeLesen(db, nachtraege);
        if (!f.istFehler())
            f = nachtraegeSchreiben(db, nachtraege);
        if (!f.istFehler() && !t.commit())
            f = { t.fehler().nummer,
                  QStringLiteral("Die Änderungen konnten nicht gespeichert werden: %1").arg(t.fehler().text) };
    }
    if (f.istFehler()) {
        fehlerProtokollieren(f, QStringLiteral("Fehler beim Nachtragen der IBAN"), QStringLiteral("IBANNachtragen"));
        if (fehler)
            *fehler = f;
        return -1;
    }
    return int(nachtraege.size());
}
