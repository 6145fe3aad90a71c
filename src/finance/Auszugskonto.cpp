/*
 * Decides whether a bank statement belongs to the chosen account by comparing the account named in
 * each row with the stored IBAN. auszugskontoPruefen loads that IBAN and passes each differing
 * account once to kontoVergleichen, which treats it as an IBAN, as an account number or as
 * unusable. The first reason found ends the check and is returned as text for the user.
 */
#include "Auszugskonto.h"

#include "Iban.h"

#include <QSet>
#include <QSqlQuery>

namespace {

/// Sieht aus wie eine IBAN: Länderkennung und Prüfziffern vorn (ob sie stimmen, prüft der Aufrufer).
bool ibanGestalt(const QString& konto)
{
    return konto.size() >= 5 && konto.at(0).isLetter() && konto.at(1).isLetter() && konto.at(2).isDigit()
        && konto.at(3).isDigit();
}

QString falschesKontoText(const QString& auszugskonto, const QString& gewaehlt, qint64 FirmenBankID)
{
    return QStringLiteral("Der Auszug gehört zum Konto %1, gewählt ist das Konto %2 (%3); es wurde nichts "
                          "eingelesen. Bitte wählen Sie das Konto des Auszugs.")
        .arg(auszugskonto, gewaehlt.isEmpty() ? QStringLiteral("ohne IBAN") : gewaehlt)
        .arg(FirmenBankID);
}

/**
 * Warum das eigene Konto @p konto einer Zeile nicht das gewählte ist; leer, wenn es passt. Eine
 * Kontonummer gilt mit der Bankleitzahl des gewählten (deutschen) Kontos: so schreiben ältere
 * Exporte das Konto, zu dem der Auszug gehört.
 */
QString kontoVergleichen(const QString& konto, const QString& gewaehlt, qint64 FirmenBankID, int quelle)
{
    // The check digits are tested before the comparison, so a mistyped IBAN is reported as invalid
    // and not as a different account.
    if (ibanGestalt(konto)) {
        if (!IBANPruefen(konto))
            return QStringLiteral("Das Konto %1 des Auszugs (Zeile %2) ist keine gültige IBAN: die Prüfziffer stimmt "
                                  "nicht. Es wurde nichts eingelesen.")
                .arg(konto)
                .arg(quelle);
        return konto == gewaehlt ? QString() : falschesKontoText(konto, gewaehlt, FirmenBankID);
    }
    if (istKontonummer(konto)) {
        // Only a 22-character German IBAN has the bank code at a fixed place, which the next step
        // needs.
        if (!gewaehlt.startsWith(QLatin1String("DE")) || gewaehlt.size() != 22)
            return QStringLiteral("Der Auszug nennt nur die Kontonummer %1 (Zeile %2); das gewählte Konto %3 (%4) hat "
                                  "keine deutsche IBAN, mit der sie sich vergleichen ließe. Es wurde nichts eingelesen.")
                .arg(konto)
                .arg(quelle)
                .arg(gewaehlt.isEmpty() ? QStringLiteral("ohne IBAN") : gewaehlt)
                .arg(FirmenBankID);
        // Characters 4 to 11 are the bank code: DE89370400440532013000 gives 37040044. Together
        // with the account number they form a full IBAN that can be compared directly.
        const QString iban = IBANBerechnenDE(gewaehlt.mid(4, 8), konto);
        return iban == gewaehlt ? QString()
                                : falschesKontoText(QStringLiteral("%1 (%2)").arg(konto, iban), gewaehlt, FirmenBankID);
    }
    return QStringLiteral("Das Konto \"%1\" des Auszugs (Zeile %2) ist weder eine IBAN noch eine Kontonummer; es "
                          "lässt sich nicht mit dem gewählten Konto vergleichen. Es wurde nichts eingelesen.")
        .arg(konto)
        .arg(quelle);
}

} // namespace

// The caller must pass a valid fehler that holds no error yet: it is written only on failure, and
// an empty result means a match only if it stayed clear.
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
    // The query also filters by FirmenID, so another client's account gives no row, just like an
    // unknown ID.
    if (!q.next())
        return QStringLiteral("Das Konto %1 gehört nicht zum Mandanten %2; es wurde nichts eingelesen.")
            .arg(FirmenBankID)
            .arg(FirmenID);
    // If no IBAN is stored, every account named in the statement is refused.
    const QString gewaehlt = ibanNormalisiert(q.value(0).toString());
    // Ein Auszug nennt sein Konto in jeder Zeile: jedes verschiedene wird einmal geprüft.
    QSet<QString> geprueft;
    for (const Kontoauszugszeile& z : zeilen) {
        if (z.Auftragskonto.isEmpty() || z.Auftragskonto == gewaehlt || geprueft.contains(z.Auftragskonto))
            continue;
        geprueft.insert(z.Auftragskonto);
        if (QString grund = kontoVergleichen(z.Auftragskonto, gewaehlt, FirmenBankID, z.quelle); !grund.isEmpty())
            return grund;
    }
    return {};
}
