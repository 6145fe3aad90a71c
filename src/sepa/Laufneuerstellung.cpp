#include "Laufneuerstellung.h"

#include "Datenbank.h"
#include "Einzugspruefung.h"
#include "Fehlerprotokoll.h"
#include "GespeicherteAbfrage.h"
#include "Mandatsreferenz.h"
#include "SepaDatei.h"
#include "SepaLaufschritte.h"
#include "SepaListen.h"
#include "SepaTermin.h"
#include "SepaText.h"

#include <vector>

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

/// Was der Lauf je Position bei sich vermerkt hat.
struct Laufvermerk {
    QString MandatsID;
    QString SeqTp;
    qint64 MitgliederID = 0;
    QString Strasse, plz, Ort, Land; ///< die Anschrift des Mitglieds heute (die Position hält keine)
};

/**
 * Die Mandatsreferenzen, die der Lauf je Position vermerkt hat, so wie sie in seiner Datei
 * standen (der manuelle Lauf schreibt vierstellige, der Einzugslauf fünfstellige Nummern), und
 * der Sequenztyp, unter dem die Lastschrift stand.
 */
std::optional<QHash<qint64, Laufvermerk>> laufvermerkeLesen(qint64 SepaIndex, DbFehler* fehler)
{
    QSqlQuery q(hauptverbindung());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT p.Pos, p.MandatsID, p.SeqTp, p.MitgliederID, m.Strasse, m.plz, m.Ort, m.Land "
                             "FROM SepaPositionen p LEFT JOIN Mitgliederstamm m ON m.FirmenID = p.FirmenID "
                             "AND m.MitgliederID = p.MitgliederID WHERE p.SepaIndex = ?"));
    if (*fehler = abfrageAusfuehren(q, { SepaIndex }); fehler->istFehler())
        return std::nullopt;
    QHash<qint64, Laufvermerk> vermerke;
    while (q.next())
        vermerke.insert(q.value(0).toLongLong(),
            { q.value(1).toString(), q.value(2).toString().trimmed(), q.value(3).toLongLong(), q.value(4).toString(),
                q.value(5).toString(), q.value(6).toString(), q.value(7).toString() });
    return vermerke;
}

/// Was eine Lastschrift an einen Zahler außerhalb des EWR nicht hat, je Mitglied.
struct Zahlerluecken {
    QList<qint64> ohneAnschrift, ohneBic;
};

/// Die Zahlungen des Laufs in seiner Reihenfolge; @p termin erhält seine Ausführung, @p typen je
/// Zahlung ihren vermerkten Sequenztyp (leer ohne Vermerk). Eine Lastschrift an einen Zahler
/// außerhalb des EWR erhält die Anschrift des Mitglieds wie im Lauf; was ihr dafür fehlt, nennt @p luecken.
QList<SepaTransaktion> zahlungenLesen(qint64 SepaIndex, const QDate& ersatzdatum, bool lastschrift, QDate* termin,
    QStringList* typen, Zahlerluecken* luecken, DbFehler* fehler)
{
    QList<SepaTransaktion> zahlungen;
    const std::optional<QHash<qint64, Laufvermerk>> vermerke = laufvermerkeLesen(SepaIndex, fehler);
    if (!vermerke)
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
        const int nummer = int(zahlungen.size() + 1);
        const QString id = q.value(QStringLiteral("TransaktionsID")).toString().trimmed();
        t.EndToEndId = id.isEmpty() ? QString::number(nummer).rightJustified(4, u'0') : id;
        t.Betrag = Geld::ausVariant(q.value(QStringLiteral("EinzugsBetrag")));
        // Die Referenz der Datei, wie der Lauf sie vermerkt hat: noch einmal aufgefüllt wiche eine
        // vierstellige des manuellen Laufs ab. Ohne Vermerk (ältere Läufe) gilt das Mandat des
        // Mitglieds, wie der Lauf es schrieb; ohne Referenz nannte der Lauf die Nummer der Zahlung,
        // die in ihrer End-to-End-ID steht.
        const auto vermerk = vermerke->constFind(q.value(QStringLiteral("Pos")).toLongLong());
        bool zahl = false;
        const int laufnummer = t.EndToEndId.toInt(&zahl);
        t.MndtId = vermerk != vermerke->cend() && !vermerk->MandatsID.isEmpty()
            ? vermerk->MandatsID
            : SepaMandatsreferenz(q.value(QStringLiteral("MandatsID")).toString(), zahl ? laufnummer : nummer);
        typen->append(vermerk != vermerke->cend() ? vermerk->SeqTp : QString());
        const QDate unterschrift = q.value(QStringLiteral("AusgestelltAm")).toDate();
        t.DtOfSgntr = unterschrift.isValid() ? unterschrift : ersatzdatum;
        t.Name = sepaLaufText(q.value(QStringLiteral("Kontoinhaber")).toString());
        t.IBAN = q.value(QStringLiteral("IBAN")).toString().remove(u' ').toUpper();
        t.BIC = q.value(QStringLiteral("BIC")).toString().remove(u' ').toUpper();
        t.Verwendungszweck = sepaLaufText(q.value(QStringLiteral("Verwendungszweck")).toString());
        if (lastschrift && vermerk != vermerke->cend()) {
            const Zahlerangaben zahler { t.IBAN, t.BIC, vermerk->Strasse, vermerk->plz, vermerk->Ort, vermerk->Land };
            t.Anschrift = zahlerAnschrift(zahler);
            zahlerAusserhalbEwrPruefen(zahler, vermerk->MitgliederID, &luecken->ohneAnschrift, &luecken->ohneBic);
        }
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
    const QDateTime jetzt = auftrag.zeitpunkt.isValid() ? auftrag.zeitpunkt : QDateTime::currentDateTime();
    if (auftrag.ordner.isEmpty() || !QDir(auftrag.ordner).exists())
        return neuerstellungGescheitert(ergebnis,
            neuerstellungFehler(QStringLiteral("Der Zielordner \"%1\" existiert nicht.").arg(auftrag.ordner)));

    DbFehler fehler;
    const std::optional<Laufkopf> kopf = laufkopfLesen(auftrag.SepaIndex, &fehler);
    if (fehler.istFehler())
        return neuerstellungGescheitert(ergebnis, fehler);
    QDate termin;
    QStringList typen;
    Zahlerluecken luecken;
    const QList<SepaTransaktion> zahlungen = kopf
        ? zahlungenLesen(auftrag.SepaIndex, kopf->angelegt.isValid() ? kopf->angelegt : jetzt.date(),
            laufArt(kopf->Art) == SepaArt::Lastschrift, &termin, &typen, &luecken, &fehler)
        : QList<SepaTransaktion>();
    if (fehler.istFehler())
        return neuerstellungGescheitert(ergebnis, fehler);
    if (!kopf || zahlungen.isEmpty()) {
        ergebnis.keinLauf = true;
        ergebnis.fehler = QStringLiteral("Den Lauf %1 gibt es nicht, oder er hat keine Positionen.").arg(auftrag.SepaIndex);
        return ergebnis;
    }

    const SepaArt art = laufArt(kopf->Art);
    // Eine Datei ohne das, was die Bank des Zahlers verlangt, lehnte die Bank ab.
    QStringList luecke;
    zahlerAusserhalbEwrNennen(luecke, luecken.ohneAnschrift, luecken.ohneBic);
    if (!luecke.isEmpty())
        return neuerstellungGescheitert(ergebnis,
            neuerstellungFehler(QStringLiteral("Die SEPA-Datei des Laufs %1 wurde nicht erstellt. %2.")
                                    .arg(auftrag.SepaIndex)
                                    .arg(luecke.join(QStringLiteral("; ")))));
    const QStringList versionen = PainListeFuellen(art);
    const QString version = auftrag.painVersion.isEmpty() ? versionen.value(0) : auftrag.painVersion;
    if (!versionen.contains(version))
        return neuerstellungGescheitert(ergebnis,
            neuerstellungFehler(QStringLiteral("Die pain-Version \"%1\" passt nicht zu diesem Lauf (möglich: %2).")
                                    .arg(version, versionen.join(QStringLiteral(", ")))));
    // Eine Datei, deren Summe nicht die des Laufs ist, wäre nicht mehr der Lauf, den die Bank kennt.
    const Geld summe = SepaKontrollsumme(zahlungen);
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
    k.CreDtTm = jetzt;
    k.InitgPty = sepaLaufText(auftrag.Zahlungsanweisender.isEmpty() ? kopf->Kontoinhaber : auftrag.Zahlungsanweisender);
    if (art == SepaArt::Lastschrift) {
        k.LclInstrm = auftrag.Lastschriftart.isEmpty() ? LastschriftartListeFuellen(version).value(0).code
                                                       : auftrag.Lastschriftart;
        k.GlaeubigerId = kopf->SEPAID;
    }
    // Dieselben Regeln wie beim Lauf: ein Termin, den die Bank annimmt. Ohne Angabe gilt der des
    // Laufs, solange er noch geht, sonst der früheste der Lastschriftart.
    if (auftrag.Termin.isValid()) {
        if (const QString grund = AusfuehrungsterminPruefen(auftrag.Termin, jetzt.date()); !grund.isEmpty())
            return neuerstellungGescheitert(ergebnis, neuerstellungFehler(grund));
        termin = auftrag.Termin;
    } else if (!AusfuehrungsterminPruefen(termin, jetzt.date()).isEmpty()) {
        termin = Ausfuehrungstermin(k.LclInstrm.isEmpty() ? QStringLiteral("CORE") : k.LclInstrm, jetzt.date());
    }
    k.Termin = termin;
    k.Name = sepaLaufText(kopf->Kontoinhaber);
    k.IBAN = kopf->IBAN;
    k.BIC = kopf->BIC;

    // Eine Datei je Sequenztyp, wie der Lauf sie schrieb; ohne Vermerk der gewählte Typ.
    struct Datei {
        QString SeqTp;
        QList<SepaTransaktion> zahlungen;
    };
    QList<Datei> dateien;
    if (art == SepaArt::Lastschrift) {
        const QString vorgabe = auftrag.SeqTp.isEmpty() ? QStringLiteral("RCUR") : auftrag.SeqTp;
        for (const QString& typ : SepaSequenztypen()) {
            Datei d { typ, {} };
            for (qsizetype i = 0; i < zahlungen.size(); ++i)
                if ((typen.value(i).isEmpty() ? vorgabe : typen.value(i)) == typ)
                    d.zahlungen.append(zahlungen.at(i));
            if (!d.zahlungen.isEmpty())
                dateien.append(std::move(d));
        }
    } else {
        dateien.append({ QString(), zahlungen });
    }
    const bool mehrere = dateien.size() > 1;
    const QString msgId = SepaMsgId(jetzt) + u'-' + QString::number(auftrag.SepaIndex);
    // Erst alle Dateien geprüft geschrieben, dann alle unter ihren Namen: keine halbe Neuerstellung.
    std::vector<SepaDateiEntwurf> entwuerfe;
    for (const Datei& d : dateien) {
        SepaKopfdaten dk = k;
        dk.SeqTp = d.SeqTp;
        dk.PmtInfId = SepaPmtInfId(auftrag.Sammlerreferenz, auftrag.SepaIndex, d.SeqTp);
        dk.MsgId = mehrere ? msgId + u'-' + d.SeqTp : msgId;
        const QString pfad = SepaDateiName(auftrag.ordner, art, mehrere ? d.SeqTp : QString(), false);
        entwuerfe.push_back(SepaDateiVorbereiten(
            art, SepaVariante::Neuerstellung, dk, d.zahlungen, auftrag.ordner, { pfad, false, auftrag.SepaIndex }));
        if (!entwuerfe.back().bereit())
            return neuerstellungGescheitert(ergebnis,
                neuerstellungFehler(
                    QStringLiteral("Die SEPA-Datei konnte nicht erstellt werden: %1").arg(entwuerfe.back().fehler())));
    }
    for (qsizetype i = 0; i < dateien.size(); ++i) {
        SepaDateiEntwurf& entwurf = entwuerfe.at(size_t(i));
        if (const QString grund = entwurf.uebernehmen(); !grund.isEmpty())
            return neuerstellungGescheitert(ergebnis,
                neuerstellungFehler(QStringLiteral("Die SEPA-Datei konnte nicht erstellt werden: %1").arg(grund)));
        ergebnis.dateien.append({ dateien.at(i).SeqTp, entwurf.pfad() });
        if (!entwurf.gesichert().isEmpty())
            ergebnis.gesichert.append(entwurf.gesichert());
    }
    // Der Lauf hat seine Datei wieder; ein Vermerk, sie fehle nach einem Abbruch, ist erledigt.
    if (const DbFehler f = LaufentwuerfeErledigt(auftrag.SepaIndex); f.istFehler())
        fehlerProtokollieren(f, NeuerstellungBeschreibung, NeuerstellungOperation);
    ergebnis.pfad = ergebnis.dateien.first().second;
    ergebnis.Termin = termin;
    ergebnis.anzahl = int(zahlungen.size());
    ergebnis.summe = summe;
    ergebnis.painVersion = version;
    return ergebnis;
}
