#include "Auszugskonto.h"

#include "Iban.h"

#include <QSet>
#include <QSqlQuery>

namespace {

/// Eine IBAN, kein Kontonummer-Text: Länderkennung, Prüfziffern und stimmige Prüfsumme.
bool istIban(const QString& konto)
{
    return konto.size() >= 5 && konto.at(0).isLetter() && konto.at(1).isLetter() && konto.at(2).isDigit()
        && konto.at(3).isDigit() && IBANPruefen(konto);
}

} // namespace

QString auszugskontoPruefen(QSqlDatabase db, const QList<Kontoauszugszeile>& zeilen, qint64 FirmenID,
    qint64 FirmenBankID, DbFehler* fehler)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT IBAN FROM FirmenstammBanken WHERE ID = ? AND FirmenID = ?"));
    if (DbFehler f = abfrageAusfuehren(q, { FirmenBankID, FirmenID }); f.istFehler()) {
        *fehler = f;
        return {};
    }
    if (!q.next())
        return QStringLiteral("Das Konto %1 gehört nicht zum Mandanten %2; es wurde nichts eingelesen.")
            .arg(FirmenBankID)
            .arg(FirmenID);
    const QString gewaehlt = ibanNormalisiert(q.value(0).toString());
    // Ein Auszug nennt sein Konto in jeder Zeile: jedes verschiedene wird einmal geprüft.
    QSet<QString> geprueft;
    for (const Kontoauszugszeile& z : zeilen) {
        if (z.Auftragskonto.isEmpty() || z.Auftragskonto == gewaehlt || geprueft.contains(z.Auftragskonto))
            continue;
        geprueft.insert(z.Auftragskonto);
        if (istIban(z.Auftragskonto))
            return QStringLiteral("Der Auszug gehört zum Konto %1, gewählt ist das Konto %2 (%3); es wurde nichts "
                                  "eingelesen. Bitte wählen Sie das Konto des Auszugs.")
                .arg(z.Auftragskonto, gewaehlt.isEmpty() ? QStringLiteral("ohne IBAN") : gewaehlt)
                .arg(FirmenBankID);
    }
    return {};
}
