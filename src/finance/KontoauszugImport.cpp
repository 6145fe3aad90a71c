#include "KontoauszugImport.h"

#include "Datenbank.h"
#include "Fehlerprotokoll.h"
#include "KontoauszugDatei.h"
#include "Ruecklastschriftzuordnung.h"
#include "Transaktion.h"

#include <QSet>
#include <QSqlQuery>

namespace {

QVariant textwert(const QString& t) { return t.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(t); }
QVariant datumswert(const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(QMetaType::fromType<QDate>()); }
QVariant betragswert(const std::optional<Geld>& g)
{
    return g ? g->datenbankwert() : QVariant(QMetaType::fromType<QString>());
}
QVariant zahlwert(qint64 n) { return n != 0 ? QVariant(n) : QVariant(QMetaType::fromType<qint64>()); }

Kontoauszugsimport importGescheitert(const QString& text)
{
    Kontoauszugsimport ergebnis;
    ergebnis.fehler = text;
    return ergebnis;
}

Kontoauszugsimport datenbankGescheitert(const DbFehler& fehler, const QString& wo)
{
    fehlerProtokollieren(fehler, QStringLiteral("Fehler beim Schreiben der Kontoauszüge"), QStringLiteral("KontoDatenEinlesen"));
    return importGescheitert(
        QStringLiteral("%1 konnte nicht gespeichert werden: %2. Es wurde nichts eingelesen.").arg(wo, fehler.text));
}

/// Die Kennungen der Zeilen, die der Mandant schon eingelesen hat.
std::optional<QSet<QString>> vorhandeneSchluessel(QSqlDatabase db, qint64 FirmenID, DbFehler* fehler)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT Zeilenschluessel FROM Kontoauszuege WHERE FirmenID = ?"));
    if (DbFehler f = abfrageAusfuehren(q, { FirmenID }); f.istFehler())
        return fehlerWeitergeben(fehler, f);
    QSet<QString> schluessel;
    while (q.next())
        schluessel.insert(q.value(0).toString());
    return schluessel;
}

} // namespace

Kontoauszugsimport kontoauszugZeilenSpeichern(
    const QList<Kontoauszugszeile>& zeilen, qint64 FirmenID, qint64 FirmenBankID, const QDate& heute)
{
    QSqlDatabase db = hauptverbindung();
    Transaktion transaktion(db);
    if (!transaktion.begonnen())
        return datenbankGescheitert(transaktion.fehler(), QStringLiteral("Der Auszug"));
    DbFehler fehler;
    std::optional<QSet<QString>> vorhanden = vorhandeneSchluessel(db, FirmenID, &fehler);
    if (!vorhanden)
        return datenbankGescheitert(fehler, QStringLiteral("Der Auszug"));

    QSqlQuery einfuegen(db);
    if (!einfuegen.prepare(QStringLiteral(
            "INSERT INTO Kontoauszuege (Auftragskonto, Buchungstag, Valutadatum, Buchungstext, Verwendungszweck, "
            "GlaeubigerID, Mandatsreferenz, KundenreferenzEndToEnd, Sammlerreferenz, LastschriftUrsprungsbetrag, "
            "AuslagenersatzRuecklastschrift, Zahlungspflichtiger, IBAN, BIC, Betrag, Waehrung, Info, Buchungscode, "
            "Rueckgabegrund, SepaIndex, SepaPos, MitgliederID, Zeilenschluessel, FirmenID, FirmenBankID, DatumErstellt) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")))
        return datenbankGescheitert(abfrageFehler(einfuegen), QStringLiteral("Der Auszug"));
    Ruecklastschriftzuordnung zuordnung(db, FirmenID);

    Kontoauszugsimport ergebnis;
    const QList<QString> schluessel = zeilenschluesselBilden(zeilen);
    for (qsizetype i = 0; i < zeilen.size(); ++i) {
        const Kontoauszugszeile& z = zeilen.at(i);
        const QString wo = QStringLiteral("Zeile %1").arg(z.quelle);
        if (vorhanden->contains(schluessel.at(i))) {
            ++ergebnis.doppelt;
            continue;
        }
        std::optional<Einzugsposition> position;
        if (z.ruecklastschrift) {
            ++ergebnis.ruecklastschriften;
            position = zuordnung.zuordnen(z, &fehler);
            if (fehler.istFehler())
                return datenbankGescheitert(fehler, wo);
            if (position)
                ++ergebnis.zugeordnet;
        }
        const Einzugsposition p = position.value_or(Einzugsposition {});
        fehler = abfrageAusfuehren(einfuegen,
            { textwert(z.Auftragskonto), datumswert(z.Buchungstag), datumswert(z.Valutadatum), textwert(z.Buchungstext),
                leerStattNull(z.Verwendungszweck), textwert(z.GlaeubigerID), textwert(z.Mandatsreferenz),
                textwert(z.EndToEndId), textwert(z.Sammlerreferenz), betragswert(z.Ursprungsbetrag),
                betragswert(z.Auslagenersatz), textwert(z.Name), leerStattNull(z.IBAN), textwert(z.BIC),
                betragswert(z.Betrag), textwert(z.Waehrung), textwert(z.Info), textwert(z.Buchungscode),
                textwert(z.Rueckgabegrund), zahlwert(p.SepaIndex), position ? QVariant(p.Pos) : zahlwert(0),
                zahlwert(p.MitgliederID), schluessel.at(i), FirmenID, zahlwert(FirmenBankID), heute });
        if (fehler.istFehler())
            return datenbankGescheitert(fehler, wo);
        ++ergebnis.eingelesen;
    }
    if (!transaktion.commit())
        return datenbankGescheitert(transaktion.fehler(), QStringLiteral("Der Auszug"));
    return ergebnis;
}

Kontoauszugsimport kontoauszugImportieren(const QString& pfad, qint64 FirmenID, qint64 FirmenBankID, const QDate& heute)
{
    const Auszugsdatei datei = kontoauszugDateiLesen(pfad);
    if (!datei.gelesen())
        return importGescheitert(datei.fehler);
    return kontoauszugZeilenSpeichern(datei.zeilen, FirmenID, FirmenBankID, heute);
}
