/*
 * Turns a report request into the description that the report engine prints. berichtVorbereiten
 * loads the letterhead, finds the builder function for the report name in katalog and hands it an
 * Aufbau, through which the builder fills in title, query, parameters, columns and totals. Some
 * builders first run a query through zaehlen, to take header values or sums from it or to stop
 * when it finds nothing, and leave the cause in abbruch. From the builder's answer and abbruch,
 * berichtVorbereiten derives Bereit, Leer or Fehler. The letterhead must be loaded first, because
 * it is read back from the session.
 */
#include "Berichtskatalog.h"

#include "Berichtsformat.h"
#include "Datenbank.h"
#include "DatenbankVerbindung.h"
#include "Datumseingabe.h"
#include "Dateiname.h"
#include "Fehlerprotokoll.h"
#include "Geld.h"
#include "GespeicherteAbfrage.h"
#include "Mitgliederstatistik.h"
#include "Sitzung.h"

#include <QSqlRecord>

#include <functional>
#include <map>

namespace {

using Parameter = QList<std::pair<QString, QVariant>>;

/// Der erste Satz der Zählabfrage und (auf Wunsch) die Summe eines Betragsfelds über alle Sätze.
struct Zaehlung {
    // Stays true when the query fails as well, because zaehlen then returns before it reads a row.
    // Check fehler first: this flag alone does not tell "no rows" from "no answer".
    bool leer = true;
    // A copy of the row, so header values can still be read after the query object inside zaehlen
    // is gone.
    QSqlRecord ersteZeile;
    // Filled only when zaehlen is given a summenfeld. Without one the loop stops at the first row
    // and adds nothing.
    Geld summe;
    /// Mit einem Satzfeld: Summe über die Sätze von Betrag × Satz ÷ 100 (die Provision).
    Geld provision;
    DbFehler fehler;

    // A NULL and a field that the row does not have both give an empty text, so a misspelt field
    // name shows up as a gap in the report and not as an error.
    QString text(const QString& feld) const { return ersteZeile.value(feld).toString(); }
};

/// Betrag × Satz in Prozent, auf Zehntausendstel genau.
Geld provisionZumSatz(const Geld& betrag, const Geld& satz)
{
    // Both factors are counted in ten-thousandths, so their product carries the scale twice;
    // dividing by Faktor removes one of them and dividing by 100 turns percent into a share. With
    // a Faktor of 10000, 200,00 at 10 percent is 2000000 × 100000 / 1000000 = 200000, which is
    // 20,00. Multiplying first keeps digits that an earlier division could lose.
    return Geld::ausZehntausendstel((betrag.zehntausendstel() * satz.zehntausendstel()) / (100 * Geld::Faktor));
}

Zaehlung zaehlen(QSqlDatabase db, const QString& abfrage, const Parameter& parameter, const QString& summenfeld = {},
    const QString& satzfeld = {})
{
    Zaehlung z;
    GespeicherteAbfrage a(db, abfrage);
    for (const auto& [name, wert] : parameter)
        a.binden(name, wert);
    // On failure only fehler is set. The caller has to look at it, since the other members still
    // have their initial values.
    if (!a.ausfuehren()) {
        z.fehler = a.fehler();
        return z;
    }
    while (a.query().next()) {
        if (z.leer)
            z.ersteZeile = a.query().record();
        z.leer = false;
        // Without a field to add up, one row is enough: it shows that there is data and supplies
        // the header values. With a summenfeld the loop must go through to the last row.
        if (summenfeld.isEmpty())
            break;
        const Geld betrag = Geld::ausVariant(a.query().record().value(summenfeld));
        z.summe += betrag;
        // The commission is worked out row by row with the rate of that row, so rows with
        // different rates add up correctly. 100,00 at 10 percent and 200,00 at 5 percent give
        // 10,00 + 10,00 = 20,00.
        if (!satzfeld.isEmpty())
            z.provision += provisionZumSatz(betrag, Geld::ausVariant(a.query().record().value(satzfeld)));
    }
    return z;
}

/// "Alle" an einer Zahl: der Platzhalter statt der Zahl, sonst die Zahl als Text.
QVariant alleOder(bool alle, qint64 wert, const QString& platzhalter)
{
    // The number is bound as text too, so the parameter has the same type whether it carries a
    // value or the wildcard.
    return alle ? QVariant(platzhalter) : QVariant(QString::number(wert));
}

QString besitzerWert(const QString& besitzer, const QString& platzhalter)
{
    // Both wildcard forms and an empty text mean "no filter" and are replaced by the form that the
    // caller's query is to receive. This comparison comes before trimming, so a text made only of
    // blanks is not a wildcard and ends as "N" below.
    if (besitzer == QLatin1String("%") || besitzer == QLatin1String("*") || besitzer.isEmpty())
        return platzhalter;
    const QString b = besitzer.trimmed().toUpper();
    // Accepts the usual spellings of true, including -1. " ja " is trimmed and raised to "JA" and
    // gives "J"; whatever is not in this list gives "N", even an unknown word.
    const bool ja = b == QLatin1String("J") || b == QLatin1String("JA") || b == QLatin1String("TRUE")
        || b == QLatin1String("WAHR") || b == QLatin1String("1") || b == QLatin1String("-1");
    return ja ? QStringLiteral("J") : QStringLiteral("N");
}

/// Ein fehlendes Datum filtert nicht: der Zeitraum reicht dann bis an den Rand.
QDate vonOderAnfang(const QDate& d) { return d.isValid() ? d : QDate(1900, 1, 1); }
// The counterpart of vonOderAnfang. The two together let a query with a fixed date range run
// without one or both limits: with only DatumVon set, the range goes from that day to the end of
// the year 9999.
QDate bisOderEnde(const QDate& d) { return d.isValid() ? d : QDate(9999, 12, 31); }

QString zeitraum(const Berichtsanfrage& a)
{
    // Prints the dates as the request holds them, not the substitutes 1900 and 9999 that the query
    // gets for a missing date.
    return datumAlsText(a.DatumVon) + QStringLiteral(" - ") + datumAlsText(a.DatumBis);
}

Berichtsspalte spalte(
    const QString& titel, const QString& feld, Wertformat format = Wertformat::Text, double anteil = 1.0)
{
    // Amounts and numbers are set to the right so that their digits line up. Dates and texts stay
    // on the left, including numbers that are declared as Text, such as PLZ or Konto.
    const bool rechts = format == Wertformat::Betrag || format == Wertformat::Zahl || format == Wertformat::Ganzzahl;
    return { titel, feld, format, rechts ? Qt::AlignRight : Qt::AlignLeft, anteil };
}

/// Eine Spalte für IBANs: immer breit genug für eine deutsche IBAN.
Berichtsspalte ibanSpalte(const QString& titel, const QString& feld)
{
    // The small share means that the column takes next to nothing of the spare width. Its real
    // width comes from the sample value set in the next line.
    Berichtsspalte s = spalte(titel, feld, Wertformat::Text, 0.1);
    s.muster = QStringLiteral("DE00000000000000000000");
    return s;
}

/// Die Adressspalten, die fast jede Mitgliederliste zeigt.
QList<Berichtsspalte> adressspalten(const QString& nummerTitel, bool anredeMitTitel = true)
{
    // The field names here must exist in the query of each report that uses this list.
    // anredeMitTitel only decides whether the heading "Anrede" has a colon; the columns and their
    // order stay the same.
    return { spalte(nummerTitel, QStringLiteral("MitgliederID"), Wertformat::Ganzzahl, 0.8),
        spalte(anredeMitTitel ? QStringLiteral("Anrede:") : QStringLiteral("Anrede"), QStringLiteral("Anrede"),
            Wertformat::Text, 0.7),
        spalte(QStringLiteral("Name:"), QStringLiteral("Name"), Wertformat::Text, 1.8),
        spalte(QStringLiteral("Strasse:"), QStringLiteral("Strasse"), Wertformat::Text, 1.6),
        spalte(QStringLiteral("PLZ:"), QStringLiteral("PLZ"), Wertformat::Text, 0.6),
        spalte(QStringLiteral("Ort:"), QStringLiteral("Ort"), Wertformat::Text, 1.2) };
}

// Added after the address columns by the lists for a selection and for cancellations, both of
// which are printed in landscape. BLZ gets its width from an eight-digit sample, like the IBAN
// column, and hardly shares in the spare width.
QList<Berichtsspalte> bankspalten()
{
    return { spalte(QStringLiteral("Telefon:"), QStringLiteral("Telefon"), Wertformat::Text, 1.0),
        Berichtsspalte { QStringLiteral("BLZ:"), QStringLiteral("BLZ"), Wertformat::Text, Qt::AlignLeft, 0.1,
            QStringLiteral("00000000") },
        spalte(QStringLiteral("Bank:"), QStringLiteral("Bankname"), Wertformat::Text, 1.8),
        spalte(QStringLiteral("Konto:"), QStringLiteral("Konto"), Wertformat::Text, 1.0),
        spalte(QStringLiteral("Geboren am:"), QStringLiteral("Geburtsdatum"), Wertformat::Datum, 0.9) };
}

/// Was ein Eintrag des Katalogs zu tun hat, um aus der Anfrage die Beschreibung zu machen.
struct Aufbau {
    // anfrage and bericht are references to objects of berichtVorbereiten, so an Aufbau must not
    // outlive that call. What a builder writes to bericht lands directly in the result.
    const Berichtsanfrage& anfrage;
    QSqlDatabase db;
    Berichtsbeschreibung& bericht;
    /// Gesetzt, wenn die Zählabfrage nichts fand oder scheiterte.
    std::optional<Zaehlung> abbruch;

    /// Öffnet die Zählabfrage; false, wenn der Bericht deshalb nicht läuft.
    bool gezaehlt(Zaehlung& z, const QString& abfrage, const Parameter& parameter, const QString& summenfeld = {},
        const QString& satzfeld = {})
    {
        // z is filled even when the answer is false. The copy in abbruch is what
        // berichtVorbereiten later uses to tell a failed query from an empty one, so a builder
        // that gets false should return false at once and leave abbruch as it is.
        z = zaehlen(db, abfrage, parameter, summenfeld, satzfeld);
        if (z.fehler.istFehler() || z.leer) {
            abbruch = z;
            return false;
        }
        return true;
    }
};

/// Parameter der Mitgliederlisten aus der Statistik; @p platzhalter "%" für die Daten, "*" zum Zählen.
Parameter auswahlParameter(const Berichtsanfrage& a, const QString& platzhalter)
{
    // Used twice for the same report, once for counting and once for the data, and the two lists
    // differ only in the wildcard. With PersonalID 7 both bind "7"; with 0 one binds "*" and the
    // other "%". Missing dates are replaced by the outer limits.
    return { { QStringLiteral("prmFirmenID"), a.FirmenID },
        { QStringLiteral("prmPersonalID"), alleOder(a.PersonalID == 0, a.PersonalID, platzhalter) },
        { QStringLiteral("prmDatumVon"), vonOderAnfang(a.DatumVon) },
        { QStringLiteral("prmDatumBis"), bisOderEnde(a.DatumBis) },
        { QStringLiteral("prmBesitzerJN"), besitzerWert(a.BesitzerJN, platzhalter) } };
}

/// Mitarbeiter und Zeitraum der Mitgliederlisten; false, wenn die Zählabfrage nichts fand.
bool auswahlKopf(Aufbau& b, const QString& abfrage)
{
    Zaehlung z;
    // Nothing is written to the description before this check passes, so query and parameters are
    // set only when there are rows to print.
    if (!b.gezaehlt(z, abfrage, auswahlParameter(b.anfrage, QStringLiteral("*"))))
        return false;
    b.bericht.abfrage = abfrage;
    b.bericht.parameter = auswahlParameter(b.anfrage, QStringLiteral("%"));
    // The name comes from the first counted row. That is enough here because the query was
    // filtered to this one employee; for all employees the line is left out.
    if (b.anfrage.PersonalID != 0)
        b.bericht.kopfzeilen.append({ QStringLiteral("Mitarbeiter: ") + z.text(QStringLiteral("PersonalName"))
            + QStringLiteral(", ") + z.text(QStringLiteral("PersonalVorname")) });
    return true;
}

// Runs no count beforehand, so it always returns true and the report is ready even when the period
// has no bookings. ArchivJN goes to the query as a parameter and also adds a bold line at the top.
bool einAusBuchung(Aufbau& b)
{
    const Berichtsanfrage& a = b.anfrage;
    Berichtsbeschreibung& r = b.bericht;
    r.titel = QStringLiteral("Ein,- und Ausgabenbuchungen");
    r.fenstertitel = QStringLiteral("Ein.- und Ausgabenbuchung");
    r.abfrage = QStringLiteral("qryrptEinAusgabeBuchungen");
    r.parameter = { { QStringLiteral("prmFirmenID"), a.FirmenID },
        { QStringLiteral("prmDatumVon"), vonOderAnfang(a.DatumVon) },
        { QStringLiteral("prmDatumBis"), bisOderEnde(a.DatumBis) }, { QStringLiteral("prmArchivJN"), a.ArchivJN } };
    if (a.ArchivJN)
        r.kopfzeilen.append({ QStringLiteral("Archiv-Informationen"), true });
    r.ausrichtung = QPageLayout::Landscape;
    // The year has to be part of the grouping. With the month alone, January of one year followed
    // directly by January of the next would form one group with one common sum.
    r.gruppenfelder = { QStringLiteral("JahrBuchung"), QStringLiteral("MonatBuchung") };
    r.gruppenkopf = { { Berichtswert::wert(QStringLiteral("Zeitraum (Jahr | Monat):"), QStringLiteral("JahrBuchung"),
                            Wertformat::Ganzzahl),
        Berichtswert::wert(QStringLiteral("|"), QStringLiteral("MonatBuchung"), Wertformat::Ganzzahl) } };
    r.spalten = { spalte(QStringLiteral("Nr."), QStringLiteral("BuchungID"), Wertformat::Ganzzahl, 0.6),
        spalte(QStringLiteral("Bewegungsart"), QStringLiteral("Bewegungsart"), Wertformat::Text, 1.2),
        spalte(QStringLiteral("Bewegungscode"), QStringLiteral("Bewegungscode"), Wertformat::Text, 1.0),
        spalte(QStringLiteral("Erlöskonto"), QStringLiteral("Erloeskonto"), Wertformat::Text, 1.0),
        spalte(QStringLiteral("Buchungsdatum"), QStringLiteral("DatumBuchung"), Wertformat::Datum, 0.9),
        spalte(QStringLiteral("Mitglieds-ID"), QStringLiteral("MitgliederID"), Wertformat::Ganzzahl, 0.8),
        spalte(QStringLiteral("Name"), QStringLiteral("Name1"), Wertformat::Text, 1.6),
        spalte(QStringLiteral("Betrag"), QStringLiteral("Betrag"), Wertformat::Betrag, 1.0),
        spalte(QStringLiteral("Buchungstext"), QStringLiteral("Buchungstext"), Wertformat::Text, 2.0) };
    r.gruppenfuss = { { Berichtswert::summe(QStringLiteral("Summe des Monats:"), QStringLiteral("Betrag")) } };
    return true;
}

// One line per direct debit of the run named by SepaIndex, with the sum of Betrag at the end. It
// does not count first, so a run without rows is still passed on as ready.
bool sepaListe(Aufbau& b)
{
    Berichtsbeschreibung& r = b.bericht;
    r.titel = QStringLiteral("Lastschriftenliste");
    r.fenstertitel = QStringLiteral("Sepa - Lastschriftenliste");
    r.abfrage = QStringLiteral("qryrptSepaListe");
    r.parameter = { { QStringLiteral("prmFirmenID"), b.anfrage.FirmenID },
        { QStringLiteral("prmSepaIndex"), b.anfrage.SepaIndex } };
    r.kopfzeilen.append({ QStringLiteral("Lauf-Nr.: %1").arg(b.anfrage.SepaIndex) });
    r.spalten = { spalte(QStringLiteral("Zahlungspfl."), QStringLiteral("Zahlungspf"), Wertformat::Text, 1.6),
        ibanSpalte(QStringLiteral("IBAN:"), QStringLiteral("IBAN")),
        spalte(QStringLiteral("Bankname:"), QStringLiteral("Bank"), Wertformat::Text, 1.4),
        spalte(QStringLiteral("Betrag:"), QStringLiteral("Betrag"), Wertformat::Betrag, 0.9),
        spalte(QStringLiteral("Verwendungszweck:"), QStringLiteral("Verwendungszweck"), Wertformat::Text, 2.2) };
    r.berichtsfuss = { { Berichtswert::summe(QStringLiteral("Gesamtsumme:"), QStringLiteral("Betrag")) } };
    return true;
}

bool begleitzettel(Aufbau& b)
{
    Berichtsbeschreibung& r = b.bericht;
    r.titel = QStringLiteral("Datenträger Begleitzettel Lastschriften (SEPA)");
    r.fenstertitel = r.titel;
    r.abfrage = QStringLiteral("qryrptSEPABegleitzettel");
    r.parameter = { { QStringLiteral("prmFirmenID"), b.anfrage.FirmenID },
        { QStringLiteral("prmSepaIndex"), b.anfrage.SepaIndex } };
    Zaehlung z;
    // Query and parameters are the same as for the printed rows, so the header values below come
    // from the first row of the very data that the report then lists. An empty run ends here as
    // Leer.
    if (!b.gezaehlt(z, r.abfrage, r.parameter))
        return false;
    // Builds a header line from a title and a field of the first row, formatted like a column
    // value. The lambda holds z by reference, so it may be used only while z exists; all uses are
    // in this function.
    auto feld = [&z](const QString& titel, const QString& name, Wertformat format = Wertformat::Text) {
        return Kopfzeile { titel + QLatin1Char(' ') + wertFormatieren(z.ersteZeile.value(name), format) };
    };
    // Mehrere Dateien (eine je Sequenztyp): die Bank erhält jede unter ihrer eigenen
    // Nachrichtenkennung, mit eigener Anzahl und Summe; der Kopf nennt den Lauf, jede Datei steht
    // über ihren Lastschriften. Die Kennung des Laufs allein steht in keiner Datei.
    const int dateien = z.ersteZeile.value(QStringLiteral("Dateianzahl")).toInt();
    // The order in this list is the order on paper. Each bold entry opens a section, and the last
    // one, "Transaktionen", stands directly above the rows. A missing Dateianzahl reads as 0 and
    // is treated like a single file.
    r.kopfzeilen = { { QStringLiteral("Kreditor Informationen"), true },
        feld(QStringLiteral("Kreditor:"), QStringLiteral("Kontoinhaber")),
        feld(QStringLiteral("IBAN:"), QStringLiteral("KreditorIBAN")),
        feld(QStringLiteral("BIC:"), QStringLiteral("KreditorBIC")), { QStringLiteral("Dokument Informationen"), true },
        feld(QStringLiteral("Initiator:"), QStringLiteral("Initiator")),
        feld(QStringLiteral("Datum:"), QStringLiteral("DatumAnlage"), Wertformat::Datum),
        dateien > 1 ? Kopfzeile { QStringLiteral("Dateien: %1 (Nachrichtenkennung, Anzahl und Summe je Datei unten)")
                                      .arg(dateien) }
                    : feld(QStringLiteral("Nachrichtenkennung:"), QStringLiteral("NachrichtenID")),
        feld(QStringLiteral("Ausführungsdatum:"), QStringLiteral("AusfuehrungDatum"), Wertformat::Datum),
        feld(QStringLiteral("Transaktionsanzahl:"), QStringLiteral("AnzahlDatensaetze"), Wertformat::Ganzzahl),
        feld(QStringLiteral("Summe:"), QStringLiteral("Kontrollsumme"), Wertformat::Zahl),
        { QStringLiteral("Transaktionen"), true } };
    // With several files the rows are grouped by the message ID of their file, and number and sum
    // are taken from the first row of each group. With one file these values are already in the
    // header, so no groups are made.
    if (dateien > 1) {
        r.gruppenfelder = { QStringLiteral("DateiNachrichtenID") };
        r.gruppenkopf = { { Berichtswert::wert(QStringLiteral("Nachrichtenkennung:"), QStringLiteral("DateiNachrichtenID")),
            Berichtswert::wert(
                QStringLiteral("Transaktionsanzahl:"), QStringLiteral("DateiAnzahlDatensaetze"), Wertformat::Ganzzahl),
            Berichtswert::wert(QStringLiteral("Summe:"), QStringLiteral("DateiKontrollsumme"), Wertformat::Zahl) } };
    }
    r.zeilenAlsBlock = true;
    r.spalten = { spalte(QStringLiteral("Debitor:"), QStringLiteral("Debitor")),
        spalte(QStringLiteral("Betrag:"), QStringLiteral("Einzugsbetrag"), Wertformat::Betrag),
        spalte(QStringLiteral("Debitor IBAN:"), QStringLiteral("DebitorIBAN")),
        spalte(QStringLiteral("Debitor BIC:"), QStringLiteral("DebitorBIC")),
        spalte(QStringLiteral("Mandats-ID:"), QStringLiteral("MandatsID")),
        spalte(QStringLiteral("Austellungsdatum:"), QStringLiteral("AusgestelltAm"), Wertformat::Datum),
        spalte(QStringLiteral("Transaktions-ID:"), QStringLiteral("TransaktionsID")),
        spalte(QStringLiteral("Begleittext:"), QStringLiteral("Begleittext")) };
    r.schlusszeilen = { QStringLiteral("Ort, Datum........................................."),
        QStringLiteral("Unterschrift, Stempel........................................") };
    return true;
}

// The list of all members of a client, filtered by FirmenID alone. Dates, employee and owner from
// the request have no effect here, and without a count an empty list is still ready to print.
bool mitglieder(Aufbau& b)
{
    Berichtsbeschreibung& r = b.bericht;
    r.titel = QStringLiteral("Mitgliederübersicht");
    r.fenstertitel = r.titel;
    r.abfrage = QStringLiteral("qryrptMitgliederAnzeigen");
    r.parameter = { { QStringLiteral("prmFirmenID"), b.anfrage.FirmenID } };
    r.spalten = adressspalten(QStringLiteral("Nr.:"));
    r.spalten.append(
        spalte(QStringLiteral("Mitglied seit:"), QStringLiteral("MitgliedSeit"), Wertformat::DatumKurz, 0.8));
    return true;
}

bool mitgliederPersonalAktive(Aufbau& b)
{
    const Berichtsanfrage& a = b.anfrage;
    Berichtsbeschreibung& r = b.bericht;
    r.titel = QStringLiteral("Mitgliederübersicht (Aktive)");
    r.fenstertitel = QStringLiteral("Mitgliederübersicht");
    r.abfrage = QStringLiteral("qryrptMitgliederAnzeigenPersonalAktive");
    // Builds the parameter list around the employee value. Count and data share one list here, so
    // both get "*" for "all", unlike the lists that go through auswahlKopf and bind "%" for the
    // data.
    auto parameter = [&a](const QVariant& personal) {
        return Parameter { { QStringLiteral("prmFirmenID"), a.FirmenID }, { QStringLiteral("prmPersonalID"), personal },
            { QStringLiteral("prmDatumVon"), vonOderAnfang(a.DatumVon) },
            { QStringLiteral("prmDatumBis"), bisOderEnde(a.DatumBis) } };
    };
    // Auch die Zählabfrage liest bei 0 alle Mitarbeiter: mit der 0 selbst fände sie nie ein
    // Mitglied, und der Bericht über alle bliebe stumm leer.
    r.parameter = parameter(alleOder(a.PersonalID == 0, a.PersonalID, QStringLiteral("*")));
    Zaehlung z;
    // The two field names make zaehlen read all rows: it adds up Betrag and, row by row, the
    // commission from ProvSatz. The footer depends on both sums, so the fields must stay in the
    // query.
    if (!b.gezaehlt(z, r.abfrage, r.parameter, QStringLiteral("Betrag"), QStringLiteral("ProvSatz")))
        return false;
    r.ausrichtung = QPageLayout::Landscape;
    // Über alle Mitarbeiter nennt der Kopf keinen einzelnen (der erste Satz kann einer ohne
    // Mitarbeiter sein); ein Mitarbeiter ohne Vornamen steht ohne leeres ", ".
    QString mitarbeiter = QStringLiteral("Alle Mitarbeiter");
    // Here PersonalID 0 stands for all employees, the same value that selects the wildcard above.
    if (a.PersonalID != 0) {
        const QString name = z.text(QStringLiteral("PersonalName")).trimmed();
        const QString vorname = z.text(QStringLiteral("PersonalVorname")).trimmed();
        // A surname "A" and a first name "B" give "A, B"; if one of them is empty, the other
        // stands alone without a comma. If both are empty, the number of the employee is shown, so
        // the line is not left blank.
        mitarbeiter = vorname.isEmpty() ? name : name.isEmpty() ? vorname : name + QStringLiteral(", ") + vorname;
        if (mitarbeiter.isEmpty())
            mitarbeiter = QString::number(a.PersonalID);
    }
    r.kopfzeilen
        = { { QStringLiteral("Zeitraum: ") + zeitraum(a) }, { QStringLiteral("Mitarbeiter: ") + mitarbeiter } };
    r.spalten = adressspalten(QStringLiteral("Mitglieds Nr"), false);
    r.spalten.append({ spalte(QStringLiteral("Mitglied seit:"), QStringLiteral("MitgliedSeit"), Wertformat::Datum, 0.9),
        spalte(QStringLiteral("Betrag"), QStringLiteral("Betrag"), Wertformat::Betrag, 0.9),
        spalte(QStringLiteral("Nächste Fälligkeit:"), QStringLiteral("NaechsteFaelligkeit"), Wertformat::Datum, 1.0),
        spalte(QStringLiteral("Einzugszeitraum:"), QStringLiteral("Einzugsbezeichnung"), Wertformat::Text, 1.0) });
    // Eines Mitarbeiters: Summe × sein Satz ÷ 100 (alle Sätze tragen seinen). Über alle verdient
    // jedes Mitglied zum Satz seines Mitarbeiters, nicht zu dem des ersten Satzes.
    const Geld provision = a.PersonalID != 0
        ? provisionZumSatz(z.summe, Geld::ausVariant(z.ersteZeile.value(QStringLiteral("ProvSatz"))))
        : z.provision;
    // The fallback begins with a space because the sign is appended directly to the amount: 20,00
    // becomes "20,00 €". A sign from the session is used exactly as it is stored.
    const QString zeichen = sitzung().Waehrungszeichen.isEmpty() ? QStringLiteral(" €") : sitzung().Waehrungszeichen;
    // Fixed texts are used because both sums are already known from the count. The engine does not
    // add them up again, so a row that appears between the count and the printing would be listed
    // but missing in these totals.
    r.berichtsfuss = { { Berichtswert::festtext(QStringLiteral("Gesamtbetrag:"), z.summe.deutsch() + zeichen),
        Berichtswert::festtext(QStringLiteral("Provision:"), provision.deutsch() + zeichen) } };
    return true;
}

bool mitgliederAuswahl(Aufbau& b)
{
    Berichtsbeschreibung& r = b.bericht;
    r.titel = QStringLiteral("Mitgliederliste");
    r.fenstertitel = QStringLiteral("Mitgliederübersicht (aus dem angebenen Zeitraum ...)");
    // auswahlKopf sets query and parameters and may add the line for the employee. It runs before
    // the period is appended, so the employee stands above the period.
    if (!auswahlKopf(b, QStringLiteral("qryrptMitgliederAuswahlAnzeigen")))
        return false;
    r.kopfzeilen.append({ QStringLiteral("Zeitraum: ") + zeitraum(b.anfrage) });
    r.ausrichtung = QPageLayout::Landscape;
    r.spalten = adressspalten(QStringLiteral("Nr.:"));
    r.spalten.append(spalte(QStringLiteral("Mitglied seit:"), QStringLiteral("MitgliedSeit"), Wertformat::Datum, 0.9));
    r.spalten.append(bankspalten());
    return true;
}

bool statistikLeer(const Statistiktexte& s)
{
    // True only when all seven texts are empty. A "0" is not empty, so a window that shows zeros
    // counts as having supplied its figures, and a single filled field is enough to use them all
    // as they came.
    return s.Gesamtanzahl.isEmpty() && s.Gueltig.isEmpty() && s.Storniert.isEmpty() && s.Jaehrlich.isEmpty()
        && s.Vierteljaehrlich.isEmpty() && s.Halbjaehrlich.isEmpty() && s.Monatlich.isEmpty();
}

/// Die Zahlen der Statistik über die Mitglieder, die der Bericht listet (wer ihn ohne das
/// Statistikfenster anfragt, etwa tavctl, bringt keine mit); nichts, wenn die Abfrage scheitert.
std::optional<Statistiktexte> statistikZaehlen(Aufbau& b)
{
    // Reads the query and parameters already stored in the description, so auswahlKopf must have
    // run before. In this way the figures cover exactly the selection that the report lists.
    GespeicherteAbfrage a(b.db, b.bericht.abfrage);
    for (const auto& [name, wert] : b.bericht.parameter)
        a.binden(name, wert);
    if (!a.ausfuehren()) {
        Zaehlung z;
        z.fehler = a.fehler();
        // Without this entry berichtVorbereiten would take the failure for an empty result and
        // would neither log nor report it.
        b.abbruch = z;
        return std::nullopt;
    }
    // Dieselben Klassen wie die Statistik (mitgliederzahlen), hier über die Zeilen des Berichts.
    Mitgliederzahlen z;
    while (a.query().next()) {
        const QSqlRecord zeile = a.query().record();
        const int status = zeile.value(QStringLiteral("Verarbeitungsstatus")).toInt();
        // Each row counts towards the total, but not each falls into a class: status 20 is valid,
        // 160 cancelled, 200 terminated, while 100 only raises the total.
        ++z.gesamt;
        if (status >= 10 && status <= 30)
            ++z.gueltig;
        else if (status >= 150 && status <= 190)
            ++z.storniert;
        else if (status == 200)
            ++z.gekuendigt;
        // Rows above status 30 are left out of the interval sums below, though they are already in
        // the counts.
        if (status > 30)
            continue;
        // The amount of a member is multiplied by the number of months in the interval: 10,00 with
        // Intervall 3 adds 30,00 to the quarterly sum.
        const int intervall = zeile.value(QStringLiteral("Intervall")).toInt();
        const Geld einzug = Geld::ausZehntausendstel(
            Geld::ausVariant(zeile.value(QStringLiteral("Mitgliedsbetrag"))).zehntausendstel() * intervall);
        // Only 1, 3, 6 and 12 have a sum. Another value, or a NULL that reads as 0, leaves the
        // pointer null, and the row adds nothing to the interval figures.
        Geld* summe = intervall == 1 ? &z.monatlich
            : intervall == 3         ? &z.vierteljaehrlich
            : intervall == 6         ? &z.halbjaehrlich
            : intervall == 12        ? &z.jaehrlich
                                     : nullptr;
        if (summe)
            *summe += einzug;
    }
    return statistiktexte(z);
}

bool mitgliederStatistik(Aufbau& b)
{
    Berichtsbeschreibung& r = b.bericht;
    r.titel = QStringLiteral("Mitglieder-Statistik");
    r.fenstertitel = QStringLiteral("Mitglieder-Statistik (aus dem angebenen Zeitraum ...)");
    // Must come first: it stops on an empty selection and sets the query that statistikZaehlen
    // runs again.
    if (!auswahlKopf(b, QStringLiteral("qryrptMitgliederStatistik")))
        return false;
    Statistiktexte s = b.anfrage.statistik;
    // Figures from the request take precedence, so the report repeats what the window showed. Only
    // when none came along are they counted from the rows, and a failed count ends the report
    // through abbruch.
    if (statistikLeer(s)) {
        const std::optional<Statistiktexte> gezaehlt = statistikZaehlen(b);
        if (!gezaehlt)
            return false;
        s = *gezaehlt;
    }
    r.kopfzeilen.append({ { QStringLiteral("Übersichtszeitraum: ") + zeitraum(b.anfrage) },
        { QStringLiteral("Mitglieder"), true }, { QStringLiteral("Gesamtanzahl: ") + s.Gesamtanzahl },
        { QStringLiteral("Gültig: ") + s.Gueltig }, { QStringLiteral("Storniert: ") + s.Storniert },
        { QStringLiteral("Intervall"), true }, { QStringLiteral("Jährlich: ") + s.Jaehrlich },
        { QStringLiteral("Vierteljährlich: ") + s.Vierteljaehrlich },
        { QStringLiteral("Halbjährlich: ") + s.Halbjaehrlich }, { QStringLiteral("Monatlich: ") + s.Monatlich } });
    // A new group begins whenever the status changes from one row to the next, so rows of the same
    // status form one group only if the query returns them together.
    r.gruppenfelder = { QStringLiteral("Verarbeitungsstatus") };
    r.gruppenkopf = { { Berichtswert::wert(
        QStringLiteral("Status:"), QStringLiteral("Verarbeitungsstatus"), Wertformat::Ganzzahl) } };
    r.spalten = adressspalten(QStringLiteral("Nr.:"));
    r.spalten.append(spalte(QStringLiteral("Mitglied seit:"), QStringLiteral("MitgliedSeit"), Wertformat::Datum, 0.9));
    return true;
}

// Built like mitgliederAuswahl, but with its own query and with the leaving date in place of the
// joining date. Changes to the shared parts in auswahlKopf, adressspalten or bankspalten affect
// both lists.
bool mitgliederStornos(Aufbau& b)
{
    Berichtsbeschreibung& r = b.bericht;
    r.titel = QStringLiteral("Mitgliederliste (Storno's)");
    r.fenstertitel = QStringLiteral("Storno-Mitgliederübersicht (aus dem angebenen Zeitraum ...)");
    if (!auswahlKopf(b, QStringLiteral("qryrptMitgliederAuswahlAnzeigenStornos")))
        return false;
    r.kopfzeilen.append({ QStringLiteral("Zeitraum: ") + zeitraum(b.anfrage) });
    r.ausrichtung = QPageLayout::Landscape;
    r.spalten = adressspalten(QStringLiteral("Mitglieds Nr.:"));
    r.spalten.append(spalte(QStringLiteral("Austritt am:"), QStringLiteral("Austrittsdatum"), Wertformat::Datum, 0.9));
    r.spalten.append(bankspalten());
    return true;
}

bool einzelnachweis(Aufbau& b)
{
    const Berichtsanfrage& a = b.anfrage;
    Berichtsbeschreibung& r = b.bericht;
    r.titel = QStringLiteral("Einzelnachweis für:");
    r.fenstertitel = QStringLiteral("Einzelnachweis");
    r.abfrage = QStringLiteral("qryrptEinzelnachweis");
    // In this report "all" is -1 for the employee, not 0, so a PersonalID of 0 is bound as "0".
    // The month is padded to two digits: 3 becomes "03", while 100 becomes the wildcard.
    r.parameter = { { QStringLiteral("prmFirmenID"), a.FirmenID },
        { QStringLiteral("prmMonat"),
            a.Monat == 100 ? QVariant(QStringLiteral("*"))
                           : QVariant(QStringLiteral("%1").arg(a.Monat, 2, 10, QLatin1Char('0'))) },
        { QStringLiteral("prmJahr"), alleOder(a.Jahr == -1, a.Jahr, QStringLiteral("*")) },
        { QStringLiteral("prmPersonalID"), alleOder(a.PersonalID == -1, a.PersonalID, QStringLiteral("*")) } };
    Zaehlung z;
    // The count uses a query of its own, but with the same parameters as the rows. Its first row
    // supplies the name, the month and the totals in the footer, so both queries have to accept
    // the same parameter names.
    if (!b.gezaehlt(z, QStringLiteral("qryrptEinzelnachweisPersonal"), r.parameter))
        return false;
    r.kopfzeilen
        = { { QStringLiteral("Mitarbeiter: ")
                + (a.PersonalID == -1 ? QStringLiteral("Alle Mitarbeiter") : z.text(QStringLiteral("Name1"))) },
              { QStringLiteral("Abrechnungsmonat: ")
                  + (a.Monat == 100 ? QStringLiteral("Alle Monate") : z.text(QStringLiteral("eintritt"))) } };
    r.gruppenfelder = { QStringLiteral("VA") };
    r.gruppenkopf = { { Berichtswert::wert(QString(), QStringLiteral("VA")) } };
    r.spalten = { spalte(QStringLiteral("Mitglieds-Nr"), QStringLiteral("MitgliederID"), Wertformat::Ganzzahl, 0.8),
        spalte(QStringLiteral("Name"), QStringLiteral("Name1"), Wertformat::Text, 2.0),
        spalte(QStringLiteral("Eintritt"), QStringLiteral("Eintritt"), Wertformat::Datum, 0.9),
        spalte(QStringLiteral("Brutto"), QStringLiteral("Brutto"), Wertformat::Zahl, 0.9),
        spalte(QStringLiteral("Netto"), QStringLiteral("Netto"), Wertformat::Zahl, 0.9) };
    // Gross and net are taken from the first row of the count query and are not added up from the
    // printed rows. Changing the row query alone therefore leaves these totals as they were.
    r.berichtsfuss = { { Berichtswert::festtext(QStringLiteral("zu verprovisionierter Umsatz (abzgl. Storno)")),
        Berichtswert::festtext(
            QStringLiteral("Brutto:"), wertFormatieren(z.ersteZeile.value(QStringLiteral("Brutto")), Wertformat::Zahl)),
        Berichtswert::festtext(QStringLiteral("Netto:"),
            wertFormatieren(z.ersteZeile.value(QStringLiteral("Netto")), Wertformat::Zahl)) } };
    return true;
}

bool chefUebersicht(Aufbau& b)
{
    const Berichtsanfrage& a = b.anfrage;
    Berichtsbeschreibung& r = b.bericht;
    r.titel = QStringLiteral("Provisions-Abrechnung");
    r.fenstertitel = QStringLiteral("Provisionsabrechnung (Mandant)");
    r.abfrage = QStringLiteral("qryrptChefUebersicht");
    r.parameter = { { QStringLiteral("prmSepaIndex"), a.SepaIndex }, { QStringLiteral("prmFirmenID"), a.FirmenID } };
    // Die Zählabfrage wird geöffnet, ein leeres Ergebnis hält diesen Bericht aber nicht auf.
    if (const Zaehlung z = zaehlen(b.db, r.abfrage, r.parameter); z.fehler.istFehler()) {
        b.abbruch = z;
        return false;
    }
    // The company name is the one that berichtVorbereiten loaded for the FirmenID of the request
    // just before calling this builder.
    r.kopfzeilen
        = { { QStringLiteral("Firma: ") + sitzung().briefkopf.Name }, { QStringLiteral("Zeit: ") + zeitraum(a) } };
    r.gruppenfelder = { QStringLiteral("ProvSatz") };
    r.gruppenkopf
        = { { Berichtswert::wert(QStringLiteral("Provisionssatz:"), QStringLiteral("ProvSatz"), Wertformat::Zahl) } };
    r.spalten = { spalte(QStringLiteral("Nr."), QStringLiteral("AuftragsNr"), Wertformat::Ganzzahl, 0.8),
        spalte(QStringLiteral("Name"), QStringLiteral("Name1"), Wertformat::Text, 2.5),
        spalte(QStringLiteral("Umsatz €"), QStringLiteral("Buchungsbetrag"), Wertformat::Betrag, 1.0) };
    // The rate may stand in the group footer as a plain field because the rows are grouped by
    // ProvSatz and so share it within a group. The report footer covers several rates and shows
    // only sums.
    r.gruppenfuss = { { Berichtswert::summe(QStringLiteral("Total:"), QStringLiteral("Buchungsbetrag")),
        Berichtswert::wert(QStringLiteral("Provisionssatz:"), QStringLiteral("ProvSatz"), Wertformat::Zahl),
        Berichtswert::summe(QString(), QStringLiteral("BetragProv")) } };
    r.berichtsfuss = { { Berichtswert::summe(QStringLiteral("Summe der Beiträge:"), QStringLiteral("Buchungsbetrag")),
        Berichtswert::summe(QStringLiteral("Gesamtverprovisioniert:"), QStringLiteral("BetragProv")) } };
    return true;
}

// Lists the reminders of the client in the session. The FirmenID of the request does not filter
// the rows, and no count is made, so an empty overview is ready as well.
bool mahnungUebersicht(Aufbau& b)
{
    Berichtsbeschreibung& r = b.bericht;
    r.titel = QStringLiteral("Mahnungs-Übersicht");
    r.fenstertitel = QStringLiteral("Mahnungsübersicht");
    r.abfrage = QStringLiteral("qryMahnungUebersicht");
    // Immer der aktuelle Mandant, gleich welcher übergeben wurde.
    r.parameter = { { QStringLiteral("prmFirmenID"), sitzung().FirmenID } };
    r.ausrichtung = QPageLayout::Landscape;
    r.spalten = adressspalten(QStringLiteral("Mitglieds Nr.:"));
    r.spalten.append({ spalte(QStringLiteral("Telefon:"), QStringLiteral("Telefon"), Wertformat::Text, 1.0),
        spalte(QStringLiteral("Mobil:"), QStringLiteral("Mobil"), Wertformat::Text, 1.0),
        spalte(QStringLiteral("Ausführungsdatum:"), QStringLiteral("AusfuehrungDatum"), Wertformat::Datum, 1.0),
        spalte(QStringLiteral("Betrag:"), QStringLiteral("RueckbuchungsBetrag"), Wertformat::Betrag, 0.9) });
    return true;
}

/// Provisionsabrechnung eines Laufs je Mitarbeiter; @p firma: die Fassung "für die Firma".
void provisionSpalten(Berichtsbeschreibung& r, bool firma)
{
    // A change in any of the four fields starts a new group. An employee whose rate or team leader
    // changes within the run therefore gets separate totals, and the rates in the head and footer
    // hold for all rows of the group.
    r.gruppenfelder = { QStringLiteral("NameP"), QStringLiteral("ProvSatzP"), QStringLiteral("Teamleiter"),
        QStringLiteral("TeamleiterProvSatz") };
    r.spalten = { spalte(QStringLiteral("Provision €"), QStringLiteral("BetragProvP"), Wertformat::Betrag, 1.0),
        spalte(QStringLiteral("Nr."), QStringLiteral("AuftragsNr"), Wertformat::Ganzzahl, 0.8),
        spalte(QStringLiteral("Name"), QStringLiteral("Name1"), Wertformat::Text, 2.2),
        spalte(QStringLiteral("Gebucht €"), QStringLiteral("Buchungsbetrag"), Wertformat::Betrag, 1.0) };
    if (firma) {
        r.gruppenkopf = { { Berichtswert::festtext(QStringLiteral("Provisionssatz:")),
            Berichtswert::wert(QStringLiteral("Mitarbeiter:"), QStringLiteral("NameP")),
            Berichtswert::wert(QString(), QStringLiteral("ProvSatzP"), Wertformat::Zahl) } };
        r.spalten.append(spalte(QStringLiteral("Restbetrag €"), QStringLiteral("Diff"), Wertformat::Betrag, 1.0));
        // The same row of sums serves the group and the whole report: the engine adds up the named
        // fields over the rows of the group in one case and over all rows in the other. It
        // contains no rates, so it fits both.
        const Berichtszeile summen { Berichtswert::summe(QStringLiteral("Total:"), QStringLiteral("Buchungsbetrag")),
            Berichtswert::summe(QString(), QStringLiteral("Diff")),
            Berichtswert::summe(QString(), QStringLiteral("BetragProvP")) };
        r.gruppenfuss = { summen };
        r.berichtsfuss = { summen };
        return;
    }
    r.gruppenkopf
        = { { Berichtswert::wert(QStringLiteral("Mitarbeiter:"), QStringLiteral("NameP")),
                Berichtswert::wert(QStringLiteral("Provisionssätze:"), QStringLiteral("ProvSatzP"), Wertformat::Zahl),
                Berichtswert::wert(QString(), QStringLiteral("TeamleiterProvSatz"), Wertformat::Zahl) },
              { Berichtswert::wert(QStringLiteral("Teamleiter:"), QStringLiteral("Teamleiter")) } };
    // Returns three footer rows: the booked total, the employee's commission and the team leader's
    // commission. With mitSaetzen false, empty fixed texts take the place of the rates, so each
    // row keeps the same number of entries.
    auto summen = [](bool mitSaetzen) {
        auto satz = [mitSaetzen](const QString& feld) {
            return mitSaetzen ? Berichtswert::wert(QString(), feld, Wertformat::Zahl)
                              : Berichtswert::festtext(QString());
        };
        return QList<Berichtszeile> { { Berichtswert::summe(
                                          QStringLiteral("Total:"), QStringLiteral("Buchungsbetrag")) },
            { mitSaetzen ? Berichtswert::wert(
                  QStringLiteral("Provisionssatz:"), QStringLiteral("ProvSatzP"), Wertformat::Zahl)
                         : Berichtswert::festtext(QString()),
                Berichtswert::summe(QStringLiteral("Mitarbeiter:"), QStringLiteral("BetragProvP")) },
            { satz(QStringLiteral("TeamleiterProvSatz")),
                Berichtswert::summe(QStringLiteral("Teamleiter:"), QStringLiteral("BetragProvTeam")) } };
    };
    // Within a group the rates are constant and can be printed beside the sums. Over the whole
    // report they can differ, and a field value would show only that of the first row.
    r.gruppenfuss = summen(true);
    r.berichtsfuss = summen(false);
}

// Shares its query with provUebersichtFirma, but can be narrowed to one member. An empty
// MitgliederID is replaced by "%", so it selects all members and does not search for an empty
// number.
bool provUebersicht(Aufbau& b)
{
    Berichtsbeschreibung& r = b.bericht;
    r.titel = QStringLiteral("Provisionsabrechnung für Mitarbeiter");
    r.fenstertitel = r.titel;
    r.abfrage = QStringLiteral("qryrptChefUebersichtProvPersonal");
    r.parameter = { { QStringLiteral("prmSepaIndex"), b.anfrage.SepaIndex },
        { QStringLiteral("prmFirmenID"), b.anfrage.FirmenID },
        { QStringLiteral("prmMitgliederID"),
            b.anfrage.MitgliederID.isEmpty() ? QStringLiteral("%") : b.anfrage.MitgliederID } };
    provisionSpalten(r, false);
    return true;
}

// The same rows as in provUebersicht, but laid out for the company, with the remaining amount per
// booking and no team leader's share. The client comes from the session, not from the request.
bool provUebersichtFirma(Aufbau& b)
{
    Berichtsbeschreibung& r = b.bericht;
    r.titel = QStringLiteral("Provisionsabrechnung");
    r.fenstertitel = QStringLiteral("Provisionsabrechnung (Firma)");
    r.kopfzeilen = { { QStringLiteral("für die Firma"), true } };
    r.abfrage = QStringLiteral("qryrptChefUebersichtProvPersonal");
    // Die Anfrage nennt kein Mitglied: die Firma sieht den ganzen Lauf.
    r.parameter = { { QStringLiteral("prmSepaIndex"), b.anfrage.SepaIndex },
        { QStringLiteral("prmFirmenID"), sitzung().FirmenID },
        { QStringLiteral("prmMitgliederID"), QStringLiteral("%") } };
    provisionSpalten(r, true);
    return true;
}

// Connects the report names that callers use with their builders. The names must match exactly,
// including upper and lower case. The map is created once on the first call and is not changed
// afterwards, so iterators into it stay valid; a new report needs its builder above and an entry
// here.
const std::map<QString, std::function<bool(Aufbau&)>>& katalog()
{
    static const std::map<QString, std::function<bool(Aufbau&)>> eintraege {
        { QStringLiteral("rptEinAusBuchung"), einAusBuchung },
        { QStringLiteral("rptSepaListe"), sepaListe },
        { QStringLiteral("rptBegleitzettelSEPA"), begleitzettel },
        { QStringLiteral("rptMitglieder"), mitglieder },
        { QStringLiteral("rptMitgliederPersonalAktive"), mitgliederPersonalAktive },
        { QStringLiteral("rptMitgliederAuswahl"), mitgliederAuswahl },
        { QStringLiteral("rptMitgliederStatistik"), mitgliederStatistik },
        { QStringLiteral("rptMitgliederAuswahlStornos"), mitgliederStornos },
        { QStringLiteral("rptEinzelnachweis"), einzelnachweis },
        { QStringLiteral("rptChefUebersicht"), chefUebersicht },
        { QStringLiteral("rptMahnungUebersicht"), mahnungUebersicht },
        { QStringLiteral("rptProvUebersicht"), provUebersicht },
        { QStringLiteral("rptProvUebersichtFirma"), provUebersichtFirma },
    };
    return eintraege;
}

/// Titel, Lauf und Tag als Dateiname: nur Zeichen, die jedes Dateisystem in Namen annimmt.
QString pdfDateiname(const Berichtsanfrage& a, const QString& titel)
{
    // If nothing usable is left of the title, the report name takes its place, so the file name
    // never begins with the date alone.
    QString name = dateinameAusTitel(titel);
    if (name.isEmpty())
        name = a.Bericht;
    // SepaIndex 0 means that no run was chosen, and the part is left out. With run 12, a title
    // "Lastschriftenliste" that passes unchanged gives "Lastschriftenliste Lauf 12", followed by
    // the current day in ISO form and ".pdf".
    if (a.SepaIndex > 0)
        name += QStringLiteral(" Lauf %1").arg(a.SepaIndex);
    return name + u' ' + QDate::currentDate().toString(Qt::ISODate) + QStringLiteral(".pdf");
}

} // namespace

// The names come in the sort order of the map, not in the order of the entries in katalog.
QStringList berichtsnamen()
{
    QStringList namen;
    for (const auto& [name, aufbau] : katalog())
        namen.append(name);
    return namen;
}

QSqlDatabase berichtsdatenbank()
{
    // Uses the separate report connection only while it is open and otherwise falls back to the
    // main connection. The choice is made anew on each call, so a connection opened later is
    // picked up the next time.
    const QSqlDatabase bericht = berichtsverbindung();
    return bericht.isOpen() ? bericht : hauptverbindung();
}

Berichtsvorbereitung berichtVorbereiten(const Berichtsanfrage& anfrage, QSqlDatabase db)
{
    Berichtsvorbereitung v;
    // Must run before the session's letterhead is read, both for the lines below and for builders
    // such as chefUebersicht. It happens before the name is checked, so an unknown report name
    // loads the letterhead too.
    BriefkopfLaden(anfrage.FirmenID);
    const auto eintrag = katalog().find(anfrage.Bericht);
    // For an unknown name the result goes back as it was created, with the default value of
    // ergebnis and nothing logged.
    if (eintrag == katalog().end())
        return v;
    v.bericht.name = anfrage.Bericht;
    const Briefkopf& kopf = sitzung().briefkopf;
    v.bericht.logo = kopf.Logo;
    // Empty parts are skipped, so a missing street leaves no blank line in the letterhead. The
    // line with the town is trimmed first, because it would otherwise count as filled when it
    // holds only blanks.
    for (const QString& zeile : { kopf.Name, kopf.Strasse, kopf.Ortszeile.trimmed() })
        if (!zeile.isEmpty())
            v.bericht.briefkopf.append(zeile);
    // abbruch starts out empty and is set only by a builder that stops. The description is passed
    // by reference, so v must stay alive while the builder works.
    Aufbau aufbau { anfrage, db, v.bericht, std::nullopt };
    if (eintrag->second(aufbau)) {
        // The file name can be formed only now, because the builder sets the title.
        v.bericht.dateiname = pdfDateiname(anfrage, v.bericht.titel);
        v.ergebnis = Berichtsvorbereitung::Ergebnis::Bereit;
        return v;
    }
    // A builder that returned false has either met a database error or found no rows. Only the
    // error is logged, with the report name, and handed on as text; an empty result is a normal
    // outcome and ends as Leer. In both cases v.bericht may be partly filled and is not meant for
    // printing.
    if (aufbau.abbruch && aufbau.abbruch->fehler.istFehler()) {
        fehlerProtokollieren(aufbau.abbruch->fehler, QStringLiteral("Fehler Bericht Drucken"),
            QStringLiteral("BerichtVorschauDrucken;") + anfrage.Bericht);
        v.ergebnis = Berichtsvorbereitung::Ergebnis::Fehler;
        v.fehler = aufbau.abbruch->fehler.text;
        return v;
    }
    v.ergebnis = Berichtsvorbereitung::Ergebnis::Leer;
    return v;
}
