#include "SepaLaufschritte.h"

#include "GlaeubigerId.h"
#include "Iban.h"
#include "SepaTermin.h"
#include "SepaText.h"
#include "Sitzung.h"
#include "Transaktion.h"

#include <QDir>
#include <QSqlQuery>

namespace {

/// So viele Mitglieder nennt eine Meldung, danach nur noch die Anzahl.
constexpr qsizetype GenannteMitgliederJeMeldung = 5;

QString laufOhneLeerzeichen(const QString& wert) { return ibanOhneLeerzeichen(wert).toUpper(); }

QString laufText(const QString& wert) { return SepaTextBereinigen(wert).trimmed(); }

} // namespace

QString SepaLaufangabenPruefen(const SepaLaufangaben& a, SepaArt art)
{
    if (!IBANPruefen(a.IBAN))
        return QStringLiteral("Die eigene IBAN \"%1\" ist ungültig.").arg(a.IBAN);
    if (!BICFormPruefen(laufOhneLeerzeichen(a.BIC)))
        return QStringLiteral("Die eigene BIC \"%1\" ist ungültig.").arg(a.BIC);
    if (art == SepaArt::Lastschrift && !GlaeubigerIdPruefen(a.GlaeubigerId))
        return QStringLiteral("Die SEPA-Gläubiger-Identifikationsnummer \"%1\" ist ungültig.").arg(a.GlaeubigerId);
    if (laufText(a.Kontoinhaber).isEmpty())
        return QStringLiteral("Der eigene Kontoinhaber fehlt.");
    if (!a.Ausfuehrungstermin.isValid())
        return QStringLiteral("Der Ausführungstermin fehlt.");
    // Einen Auftrag für heute oder früher weist die Bank mit der ganzen Datei zurück.
    const QDate heute = (a.zeitpunkt.isValid() ? a.zeitpunkt : QDateTime::currentDateTime()).date();
    if (const QDate fruehester = WochenendeUeberspringen(heute.addDays(1)); a.Ausfuehrungstermin < fruehester)
        return QStringLiteral("Der Ausführungstermin %1 ist zu früh: frühestens %2.")
            .arg(a.Ausfuehrungstermin.toString(QStringLiteral("dd.MM.yyyy")),
                fruehester.toString(QStringLiteral("dd.MM.yyyy")));
    // An Wochenenden und TARGET2-Feiertagen wird nicht verrechnet: die Bank verschöbe den Termin oder wiese ihn zurück.
    if (const QDate geschaeftstag = WochenendeUeberspringen(a.Ausfuehrungstermin);
        geschaeftstag != a.Ausfuehrungstermin)
        return QStringLiteral("Der Ausführungstermin %1 ist kein Bankgeschäftstag (Wochenende oder Feiertag): "
                              "der nächste ist der %2.")
            .arg(a.Ausfuehrungstermin.toString(QStringLiteral("dd.MM.yyyy")),
                geschaeftstag.toString(QStringLiteral("dd.MM.yyyy")));
    if (a.ordner.isEmpty() || !QDir(a.ordner).exists())
        return QStringLiteral("Der Zielordner \"%1\" existiert nicht.").arg(a.ordner);
    return {};
}

QString mitgliederNennen(const QList<qint64>& nummern)
{
    QStringList teile;
    for (qsizetype i = 0; i < nummern.size() && i < GenannteMitgliederJeMeldung; ++i)
        teile.append(QString::number(nummern.at(i)));
    QString text = teile.join(QStringLiteral(", "));
    if (nummern.size() > GenannteMitgliederJeMeldung)
        text += QStringLiteral(" … (insgesamt %1)").arg(nummern.size());
    return text;
}

QString bicElfstellig(const QString& bic)
{
    const QString b = laufOhneLeerzeichen(bic);
    return b.size() == 8 ? b + QStringLiteral("XXX") : b;
}

std::optional<QSet<QString>> bekannteBICsLesen(QSqlDatabase db, DbFehler* fehler)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT DISTINCT BIC FROM BLZ WHERE BIC IS NOT NULL"))) {
        *fehler = abfrageFehler(q);
        return std::nullopt;
    }
    QSet<QString> bics;
    while (q.next())
        bics.insert(bicElfstellig(q.value(0).toString()));
    return bics;
}

DbFehler SepaKopfSchreiben(QSqlDatabase db, const SepaLaufangaben& a, const SepaLaufkopf& k)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral(
        "INSERT INTO SepaKopf (SepaIndex, Art, DiskDatum, DateiName, AnzahlDatensaetze, SummeBetraege, "
        "SummeKontonummern, IBAN, BIC, Kontrollsumme, Waehrung, MandantID, SEPAID, NachrichtenID, DatumAnlage, "
        "Anwender, Kontoinhaber, Bankname) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    // Kontrollsumme als exakter Betrag (die Spalte ist numerisch); "#,##0.00" ist ihre Anzeige.
    return abfrageAusfuehren(q,
        { k.SepaIndex, k.Art, k.zeitpunkt.toString(QStringLiteral("ddMMyy")), k.pfad, k.anzahl,
            QString::number(k.summe.cent()).rightJustified(13, u'0'), QString(17, u'0'), laufOhneLeerzeichen(a.IBAN),
            laufOhneLeerzeichen(a.BIC), Geld::ausCent(k.summe.cent()).datenbankwert(), QStringLiteral("EUR"),
            sitzung().FirmenID, laufOhneLeerzeichen(a.GlaeubigerId), k.msgId, k.zeitpunkt, k.anwender,
            laufText(a.Kontoinhaber), a.Bankname });
}

SepaKopfdaten SepaKopfdatenBilden(const SepaLaufangaben& a, const QString& msgId, const QDateTime& zeitpunkt)
{
    SepaKopfdaten k;
    k.painVersion = a.painVersion;
    k.MsgId = msgId;
    k.CreDtTm = zeitpunkt;
    k.InitgPty = laufText(a.Zahlungsanweisender.isEmpty() ? a.Kontoinhaber : a.Zahlungsanweisender);
    k.PmtInfId = a.Sammlerreferenz;
    k.LclInstrm = a.Lastschriftart;
    k.SeqTp = a.SeqTp;
    k.Termin = a.Ausfuehrungstermin;
    k.Name = laufText(a.Kontoinhaber);
    k.IBAN = laufOhneLeerzeichen(a.IBAN);
    k.BIC = laufOhneLeerzeichen(a.BIC);
    k.GlaeubigerId = laufOhneLeerzeichen(a.GlaeubigerId);
    return k;
}

SepaLaufabschluss SepaLaufAbschliessen(
    Transaktion& transaktion, SepaDateiEntwurf& entwurf, bool testlauf, qint64 SepaIndex)
{
    SepaLaufabschluss abschluss;
    if (testlauf)
        transaktion.rollback();
    else if (!transaktion.commit()) {
        abschluss.dbFehler = transaktion.fehler();
        abschluss.fehler = abschluss.dbFehler.text;
        transaktion.rollback();
        return abschluss;
    } else
        abschluss.gespeichert = true;
    if (const QString grund = entwurf.uebernehmen(); !grund.isEmpty())
        abschluss.fehler = testlauf
            ? QStringLiteral("Die SEPA-Datei des Testlaufs konnte nicht gespeichert werden: %1").arg(grund)
            : QStringLiteral("Der Lauf %1 ist gespeichert, seine SEPA-Datei konnte aber nicht gespeichert werden "
                             "(sie lässt sich aus dem Lauf neu erstellen): %2")
                  .arg(SepaIndex)
                  .arg(grund);
    return abschluss;
}
