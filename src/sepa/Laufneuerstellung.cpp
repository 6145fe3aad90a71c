/*
 * Writes the SEPA file of a stored run again from its saved head and positions.
 * LaufErneutErstellen checks the target folder, reads the head, then the payments with the mandate
 * references noted for the run, and compares count and total with the head before it fills
 * SepaKopfdaten and hands everything to SepaDateiSchreiben. The reading helpers report database
 * errors through fehler, and neuerstellungGescheitert logs a failure and puts its text into the
 * result. LaufGlaeubigerLesen and laufArt serve callers that need only the creditor or the kind of
 * a run.
 */
#include "Laufneuerstellung.h"

#include "Datenbank.h"
#include "Fehlerprotokoll.h"
#include "GespeicherteAbfrage.h"
#include "Mandatsreferenz.h"
#include "SepaDatei.h"
#include "SepaListen.h"
#include "SepaText.h"

#include <QDir>
#include <QHash>
#include <QSqlQuery>

namespace {

const QString NeuerstellungBeschreibung = QStringLiteral("Fehler bei Erstellen der Fibu (SEPA-Datei)");
const QString NeuerstellungOperation = QStringLiteral("SEPAErneutErstellen");

/// Der Kopf eines gespeicherten Laufs: Art und Gläubiger.
struct Laufkopf {
    QString Art;
    QString IBAN, BIC, SEPAID, Kontoinhaber;
    // Count and total as the head states them; LaufErneutErstellen measures the positions against
    // both.
    qint64 anzahl = 0;
    Geld Kontrollsumme;
    QDate angelegt; ///< der Tag des Laufs: er steht für ein Mandat ohne Unterschriftsdatum
};

// Trimming comes last so that blanks which the cleaning leaves at either end go as well.
QString neuerstellungText(const QString& wert) { return SepaTextBereinigen(wert).trimmed(); }

std::optional<Laufkopf> laufkopfLesen(qint64 SepaIndex, DbFehler* fehler)
{
    QSqlQuery q(hauptverbindung());
    q.prepare(QStringLiteral("SELECT Art, IBAN, BIC, SEPAID, Kontoinhaber, AnzahlDatensaetze, Kontrollsumme, DatumAnlage "
                             "FROM SepaKopf WHERE SepaIndex = ?"));
    // Both a failed query and a missing head return nothing; the caller tells them apart by
    // fehler, which holds no error when there is simply no row.
    if (*fehler = abfrageAusfuehren(q, { SepaIndex }); fehler->istFehler() || !q.next())
        return std::nullopt;
    // Filled by position: the SELECT list, these values and the members of Laufkopf must keep the
    // same order.
    return Laufkopf { q.value(0).toString().trimmed(), q.value(1).toString().trimmed(), q.value(2).toString().trimmed(),
        q.value(3).toString().trimmed(), q.value(4).toString().trimmed(), q.value(5).toLongLong(),
        Geld::ausVariant(q.value(6)), q.value(7).toDateTime().date() };
}

/**
 * Die Mandatsreferenzen, die der Lauf je Position vermerkt hat, so wie sie in seiner Datei
 * standen (der manuelle Lauf schreibt vierstellige, der Einzugslauf fünfstellige Nummern).
 */
std::optional<QHash<qint64, QString>> laufmandateLesen(qint64 SepaIndex, DbFehler* fehler)
{
    QSqlQuery q(hauptverbindung());
    q.setForwardOnly(true);
    // In SQL a NULL is not <> '' either, so positions without a noted reference are absent from
    // the map, and zahlungenLesen uses its fallback for them.
    q.prepare(QStringLiteral("SELECT Pos, MandatsID FROM SepaPositionen WHERE SepaIndex = ? AND MandatsID <> ''"));
    if (*fehler = abfrageAusfuehren(q, { SepaIndex }); fehler->istFehler())
        return std::nullopt;
    QHash<qint64, QString> mandate;
    while (q.next())
        mandate.insert(q.value(0).toLongLong(), q.value(1).toString());
    return mandate;
}

/// Die Zahlungen des Laufs in seiner Reihenfolge; @p termin erhält seine Ausführung.
QList<SepaTransaktion> zahlungenLesen(qint64 SepaIndex, const QDate& ersatzdatum, QDate* termin, DbFehler* fehler)
{
    QList<SepaTransaktion> zahlungen;
    // An empty map is a normal result and only leads to the fallback below; a missing one means
    // the query failed and fehler is already set.
    const std::optional<QHash<qint64, QString>> laufmandate = laufmandateLesen(SepaIndex, fehler);
    if (!laufmandate)
        return zahlungen;
    GespeicherteAbfrage a(hauptverbindung(), QStringLiteral("qryprmSEPAErneutErstellen"));
    a.binden(QStringLiteral("prmSepaIndex"), SepaIndex);
    if (!a.ausfuehren()) {
        *fehler = a.fehler();
        return zahlungen;
    }
    QSqlQuery& q = a.query();
    while (q.next()) {
        SepaTransaktion t;
        // Counts from 1 and relies on each row appending exactly one payment at the end of the
        // loop.
        const int nummer = int(zahlungen.size() + 1);
        const QString id = q.value(QStringLiteral("TransaktionsID")).toString().trimmed();
        // Without a stored ID the third payment gets "0003"; a number with more than four digits
        // keeps them all.
        t.EndToEndId = id.isEmpty() ? QString::number(nummer).rightJustified(4, u'0') : id;
        t.Betrag = Geld::ausVariant(q.value(QStringLiteral("EinzugsBetrag")));
        // Die Referenz der Datei, wie der Lauf sie vermerkt hat: noch einmal aufgefüllt wiche eine
        // vierstellige des manuellen Laufs ab. Ohne Vermerk (ältere Läufe) gilt das Mandat des
        // Mitglieds, wie der Lauf es schrieb; ohne Referenz nannte der Lauf die Nummer der Zahlung,
        // die in ihrer End-to-End-ID steht.
        const auto laufmandat = laufmandate->constFind(q.value(QStringLiteral("Pos")).toLongLong());
        // The number is taken back from the end-to-end ID: "0007" gives 7. If the ID is not a
        // plain number, zahl stays false and the position in the list is used instead.
        bool zahl = false;
        const int laufnummer = t.EndToEndId.toInt(&zahl);
        t.MndtId = laufmandat != laufmandate->cend()
            ? *laufmandat
            : SepaMandatsreferenz(q.value(QStringLiteral("MandatsID")).toString(), zahl ? laufnummer : nummer);
        const QDate unterschrift = q.value(QStringLiteral("AusgestelltAm")).toDate();
        // A missing signature date is replaced by the day of the run, or by today if the head has
        // no date either.
        t.DtOfSgntr = unterschrift.isValid() ? unterschrift : ersatzdatum;
        t.Name = neuerstellungText(q.value(QStringLiteral("Kontoinhaber")).toString());
        t.IBAN = q.value(QStringLiteral("IBAN")).toString().remove(u' ').toUpper();
        t.BIC = q.value(QStringLiteral("BIC")).toString().remove(u' ').toUpper();
        t.Verwendungszweck = neuerstellungText(q.value(QStringLiteral("Verwendungszweck")).toString());
        // A date given by the caller is kept. Otherwise the first row with a valid execution date
        // decides, and later rows no longer change it.
        if (!termin->isValid())
            *termin = q.value(QStringLiteral("AusfuehrungDatum")).toDate();
        zahlungen.append(std::move(t));
    }
    return zahlungen;
}

// Takes the result by value, so details already set in it survive; only the path is cleared,
// because no file may be reported after a failure.
Neuerstellungsergebnis neuerstellungGescheitert(Neuerstellungsergebnis ergebnis, const DbFehler& fehler)
{
    fehlerProtokollieren(fehler, NeuerstellungBeschreibung, NeuerstellungOperation);
    ergebnis.fehler = fehler.text;
    ergebnis.pfad.clear();
    return ergebnis;
}

// Gives the checks made here the form of a database error, so they take the same way into log and
// result.
DbFehler neuerstellungFehler(const QString& text) { return { Jet::AllgemeinerFehler, text }; }

} // namespace

std::optional<Laufglaeubiger> LaufGlaeubigerLesen(qint64 SepaIndex, DbFehler* fehler)
{
    QSqlQuery q(hauptverbindung());
    // MIN yields NULL for a run without positions; the head is then still returned, with an
    // invalid execution date.
    q.prepare(QStringLiteral("SELECT k.Art, k.Kontoinhaber, k.IBAN, k.BIC, k.SEPAID, k.Bankname, "
                             "(SELECT MIN(p.AusfuehrungDatum) FROM SepaPositionen p WHERE p.SepaIndex = k.SepaIndex) "
                             "FROM SepaKopf k WHERE k.SepaIndex = ?"));
    if (*fehler = abfrageAusfuehren(q, { SepaIndex }); fehler->istFehler() || !q.next())
        return std::nullopt;
    return Laufglaeubiger { q.value(0).toString().trimmed(), q.value(1).toString().trimmed(),
        q.value(2).toString().trimmed(), q.value(3).toString().trimmed(), q.value(4).toString().trimmed(),
        q.value(5).toString(), q.value(6).toDate() };
}

SepaArt laufArt(const QString& Art)
{
    // Blanks and case do not matter, so " g " is a transfer too. Any other letter, and an empty
    // text, counts as a direct debit.
    return Art.trimmed().compare(QLatin1String("G"), Qt::CaseInsensitive) == 0 ? SepaArt::Ueberweisung
                                                                                 : SepaArt::Lastschrift;
}

Neuerstellungsergebnis LaufErneutErstellen(const Neuerstellungsauftrag& auftrag)
{
    Neuerstellungsergebnis ergebnis;
    // Fixed once, so that message ID, creation time and the fallback signature date all come from
    // the same moment.
    const QDateTime jetzt = auftrag.zeitpunkt.isValid() ? auftrag.zeitpunkt : QDateTime::currentDateTime();
    // The empty name needs its own test, because QDir takes an empty path as the working
    // directory, which would exist.
    if (auftrag.ordner.isEmpty() || !QDir(auftrag.ordner).exists())
        return neuerstellungGescheitert(ergebnis,
            neuerstellungFehler(QStringLiteral("Der Zielordner \"%1\" existiert nicht.").arg(auftrag.ordner)));

    DbFehler fehler;
    const std::optional<Laufkopf> kopf = laufkopfLesen(auftrag.SepaIndex, &fehler);
    if (fehler.istFehler())
        return neuerstellungGescheitert(ergebnis, fehler);
    QDate termin = auftrag.Termin;
    // Without a head no payments are read and fehler stays without error, so the case ends in the
    // keinLauf branch below. termin starts with the requested date and is filled from the
    // positions only if that is invalid.
    const QList<SepaTransaktion> zahlungen = kopf
        ? zahlungenLesen(auftrag.SepaIndex, kopf->angelegt.isValid() ? kopf->angelegt : jetzt.date(), &termin, &fehler)
        : QList<SepaTransaktion>();
    if (fehler.istFehler())
        return neuerstellungGescheitert(ergebnis, fehler);
    // This outcome is returned directly, without a log entry, and keinLauf separates it from real
    // errors.
    if (!kopf || zahlungen.isEmpty()) {
        ergebnis.keinLauf = true;
        ergebnis.fehler = QStringLiteral("Den Lauf %1 gibt es nicht, oder er hat keine Positionen.").arg(auftrag.SepaIndex);
        return ergebnis;
    }

    const SepaArt art = laufArt(kopf->Art);
    // The possible versions depend on the kind of run. The first entry is the default, and a
    // version named in the order must be in this list; with an empty list value(0) is empty and
    // the check below rejects it.
    const QStringList versionen = PainListeFuellen(art);
    const QString version = auftrag.painVersion.isEmpty() ? versionen.value(0) : auftrag.painVersion;
    if (!versionen.contains(version))
        return neuerstellungGescheitert(ergebnis,
            neuerstellungFehler(QStringLiteral("Die pain-Version \"%1\" passt nicht zu diesem Lauf (möglich: %2).")
                                    .arg(version, versionen.join(QStringLiteral(", ")))));
    // Eine Datei, deren Summe nicht die des Laufs ist, wäre nicht mehr der Lauf, den die Bank kennt.
    const Geld summe = SepaKontrollsumme(zahlungen);
    // Both are compared because the total alone would not reveal a missing position of 0.00 or two
    // deviations that cancel each other out.
    if (summe != kopf->Kontrollsumme || zahlungen.size() != kopf->anzahl)
        return neuerstellungGescheitert(ergebnis,
            neuerstellungFehler(
                QStringLiteral("Die Positionen des Laufs %1 (%2 Zahlungen, %3 EUR) passen nicht zu seinem Kopf "
                               "(%4 Zahlungen, %5 EUR); es wurde keine Datei erstellt.")
                    .arg(auftrag.SepaIndex)
                    .arg(zahlungen.size())
                    .arg(summe.technisch())
                    .arg(kopf->anzahl)
                    .arg(kopf->Kontrollsumme.technisch())));

    SepaKopfdaten k;
    k.painVersion = version;
    // The index at the end keeps the IDs of two different runs apart even if both are recreated at
    // the same moment; run 42 ends in "-42".
    k.MsgId = SepaMsgId(jetzt) + u'-' + QString::number(auftrag.SepaIndex);
    k.CreDtTm = jetzt;
    k.InitgPty = neuerstellungText(auftrag.Zahlungsanweisender.isEmpty() ? kopf->Kontoinhaber : auftrag.Zahlungsanweisender);
    k.PmtInfId = auftrag.Sammlerreferenz;
    // These fields are set for direct debits only; a transfer leaves them at the defaults of
    // SepaKopfdaten.
    if (art == SepaArt::Lastschrift) {
        k.LclInstrm = auftrag.Lastschriftart.isEmpty() ? LastschriftartListeFuellen(version).value(0).code
                                                       : auftrag.Lastschriftart;
        k.SeqTp = auftrag.SeqTp;
        k.GlaeubigerId = kopf->SEPAID;
    }
    k.Termin = termin;
    k.Name = neuerstellungText(kopf->Kontoinhaber);
    k.IBAN = kopf->IBAN;
    k.BIC = kopf->BIC;

    const SepaSchreibergebnis geschrieben
        = SepaDateiSchreiben(art, SepaVariante::Neuerstellung, k, zahlungen, auftrag.ordner);
    if (!geschrieben.geschrieben())
        return neuerstellungGescheitert(ergebnis,
            neuerstellungFehler(QStringLiteral("Die SEPA-Datei konnte nicht erstellt werden: %1").arg(geschrieben.fehler)));
    // The path, count, total and version are filled in only now, so a failed attempt never carries
    // figures of a file that was not written.
    ergebnis.pfad = geschrieben.pfad;
    ergebnis.anzahl = int(zahlungen.size());
    ergebnis.summe = summe;
    ergebnis.painVersion = version;
    return ergebnis;
}
