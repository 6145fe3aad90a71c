#include "Einzugslauf.h"

#include "Datenbank.h"
#include "Fehlerprotokoll.h"
#include "Iban.h"
#include "Mandatsreferenz.h"
#include "Nummernkreise.h"
#include "SepaDatei.h"
#include "SepaLaufschritte.h"
#include "SepaText.h"
#include "Sitzung.h"
#include "Stapeleinfuegung.h"
#include "Transaktion.h"

#include <future>

#include <QSqlError>
#include <QSqlQuery>

namespace {

const QString Beschreibung = QStringLiteral("Fehler bei Übergabe der Fibu (SEPA)");
const QString Operation = QStringLiteral("FibuUebergabeSEPA");
constexpr int MeldungNichtsFaellig = 114;
constexpr int MeldungGescheitert = 123;

const QString Kuendigungsvermerk = QStringLiteral(
    "Mitglied wurde das durch System gekündigt, weil das nächste Fälligkeitsdatum das Austrittsdatum überschreitet.");
constexpr int StatusGekuendigt = 200;

/// Ein angekreuzter Beitrag, der eingezogen werden soll, mit seiner Zeilennummer in der Abfrage (ab 1).
struct Einzug {
    const FaelligerBeitrag* beitrag;
    int zeile;
    Geld betrag;
};

/// Ein Lauf, der scheitert: zurückgerollt (durch den Aufrufer), protokolliert, mit Meldung 123.
Einzugsergebnis gescheitert(Einzugsergebnis ergebnis, const DbFehler& fehler)
{
    fehlerProtokollieren(fehler, Beschreibung, Operation);
    ergebnis.fehler = fehler.text;
    ergebnis.meldung = MeldungGescheitert;
    ergebnis.anzahl = 0;
    ergebnis.summe = {};
    ergebnis.pfad.clear();
    return ergebnis;
}

DbFehler allgemein(const QString& text) { return { Jet::AllgemeinerFehler, text }; }

QString ohneLeerzeichen(const QString& wert) { return ibanOhneLeerzeichen(wert).toUpper(); }

/// Die Zeilen, die eine Datei ungültig machten; leer, wenn alle eingezogen werden können.
QString einzuegePruefen(const QList<Einzug>& einzuege)
{
    QList<qint64> ohneIban, falscheIban, ohneBetrag, ohneIntervall;
    for (const Einzug& e : einzuege) {
        const FaelligerBeitrag& b = *e.beitrag;
        if (ibanOhneLeerzeichen(b.IBAN).isEmpty())
            ohneIban.append(b.schluessel.MitgliederID);
        else if (!IBANPruefen(b.IBAN))
            falscheIban.append(b.schluessel.MitgliederID);
        if (e.betrag <= Geld())
            ohneBetrag.append(b.schluessel.MitgliederID);
        // Ohne Intervall bliebe die Fälligkeit stehen, und der nächste Lauf zöge denselben Beitrag.
        if (b.Intervall < 1)
            ohneIntervall.append(b.schluessel.MitgliederID);
    }
    QStringList gruende;
    if (!ohneIban.isEmpty())
        gruende.append(QStringLiteral("Mitglieder ohne IBAN: ") + mitgliederNennen(ohneIban));
    if (!falscheIban.isEmpty())
        gruende.append(QStringLiteral("Mitglieder mit ungültiger IBAN: ") + mitgliederNennen(falscheIban));
    if (!ohneBetrag.isEmpty())
        gruende.append(QStringLiteral("Mitglieder ohne Betrag: ") + mitgliederNennen(ohneBetrag));
    if (!ohneIntervall.isEmpty())
        gruende.append(QStringLiteral("Mitglieder ohne Einzugsintervall: ") + mitgliederNennen(ohneIntervall));
    if (gruende.isEmpty())
        return {};
    return QStringLiteral("Der Einzug wurde nicht ausgeführt. ") + gruende.join(QStringLiteral("; ")) + u'.';
}

/// Ein bereinigter Text ohne die Füllzeichen, die SepaTextBereinigen anhängt.
QString sepaText(const QString& wert) { return SepaTextBereinigen(wert).trimmed(); }

QString kontoinhaber(const FaelligerBeitrag& b)
{
    const QString inhaber = sepaText(b.Kontoinhaber);
    return inhaber.isEmpty() ? sepaText(b.Vorname + u' ' + b.Name) : inhaber;
}

QString verwendungszweck(const FaelligerBeitrag& b)
{
    const QString zweck = sepaText(b.SepaZweck);
    return zweck.isEmpty() ? QStringLiteral("Ihr Beitrag bis ") + QString::number(b.schluessel.MitgliederID) : zweck;
}

/// Was ein Lauf für alle Zeilen gleich schreibt.
struct Laufdaten {
    qint64 SepaIndex = 0;
    QString Art;
    qint64 FirmenID = 0;
    QString anwender;
    QDateTime zeitpunkt;
    QDate Ausfuehrungstermin;
};

QString dankText(const QDate& faelligkeit)
{
    return QStringLiteral("Danke fuer Ihren Beitrag bis ") + faelligkeit.toString(QStringLiteral("dd.MM.yyyy"));
}

/// Führt Anweisungen ohne Werte nacheinander aus; der erste Fehler beendet.
DbFehler anweisungenAusfuehren(QSqlDatabase db, std::initializer_list<const char*> anweisungen)
{
    for (const char* anweisung : anweisungen) {
        QSqlQuery q(db);
        if (!q.exec(QString::fromLatin1(anweisung)))
            return abfrageFehler(q);
    }
    return {};
}

/**
 * Die Hilfstabelle des Laufs, nur in dieser Verbindung sichtbar: die Zahlungszeilen, deren
 * Fälligkeit vorrücken soll. Über sie schreibt der Lauf mit wenigen Anweisungen über alle
 * Zeilen statt mit zwei je Mitglied (auf dem Server je ein Weg über das Netz). Sie bleibt für
 * den nächsten Lauf der Verbindung stehen, geleert: eine Tabelle zu entfernen scheitert,
 * solange irgendeine Abfrage der Verbindung offen ist.
 */
DbFehler hilfstabelleLeeren(QSqlDatabase db)
{
    return anweisungenAusfuehren(db,
        { "CREATE TEMPORARY TABLE IF NOT EXISTS EinzugZeilen (MitgliederID BIGINT NOT NULL, Pos INTEGER NOT NULL, "
          "Faelligkeit DATE NOT NULL, Neu DATE NOT NULL, Zweck TEXT, PRIMARY KEY (MitgliederID, Pos))",
            "DELETE FROM EinzugZeilen" });
}

/// Eine Zahlungszeile: Mitglied und Position (die Liste führt jede höchstens einmal).
using Zeilenschluessel = std::pair<qint64, int>;

std::optional<QSet<Zeilenschluessel>> zeilenVorruecken(
    QSqlDatabase db, const QList<Einzug>& einzuege, const Laufdaten& lauf, DbFehler* fehler)
{
    Stapeleinfuegung zeilen(db, QStringLiteral("EinzugZeilen"),
        { QStringLiteral("MitgliederID"), QStringLiteral("Pos"), QStringLiteral("Faelligkeit"), QStringLiteral("Neu"),
            QStringLiteral("Zweck") });
    // Die Zeilen eines Laufs rücken auf wenige Tage vor; ihr Text wird je Tag einmal gebildet.
    QHash<QDate, QString> dankTexte;
    for (const Einzug& e : einzuege) {
        const Beitragsschluessel& k = e.beitrag->schluessel;
        const QDate neu = k.Faelligkeit.addMonths(e.beitrag->Intervall);
        auto text = dankTexte.constFind(neu);
        if (text == dankTexte.cend())
            text = dankTexte.insert(neu, dankText(neu));
        if (*fehler = zeilen.zeile({ k.MitgliederID, k.Pos, k.Faelligkeit, neu, *text }); fehler->istFehler())
            return std::nullopt;
    }
    if (*fehler = zeilen.abschliessen(); fehler->istFehler())
        return std::nullopt;

    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral(
        "UPDATE MitgliederZahlungslauf SET NaechsteFaelligkeit = z.Neu, Verwendungszweck = z.Zweck, "
        "SepaType = CASE WHEN SepaType IS NULL OR SepaType = '' OR SepaType = 'FRST' THEN 'RCUR' ELSE SepaType END "
        "FROM EinzugZeilen z WHERE MitgliederZahlungslauf.FirmenID = ? "
        "AND MitgliederZahlungslauf.MitgliederID = z.MitgliederID AND MitgliederZahlungslauf.Pos = z.Pos "
        "AND MitgliederZahlungslauf.NaechsteFaelligkeit = z.Faelligkeit "
        "RETURNING MitgliederZahlungslauf.MitgliederID, MitgliederZahlungslauf.Pos"));
    if (*fehler = abfrageAusfuehren(q, { lauf.FirmenID }); fehler->istFehler())
        return std::nullopt;
    QSet<Zeilenschluessel> vorgerueckt;
    vorgerueckt.reserve(einzuege.size());
    while (q.next())
        vorgerueckt.insert({ q.value(0).toLongLong(), q.value(1).toInt() });
    if (q.lastError().isValid()) {
        *fehler = abfrageFehler(q);
        return std::nullopt;
    }
    // Was ein anderer Lauf schon vorgerückt hat, bleibt beim Mitglied außen vor.
    if (vorgerueckt.size() < einzuege.size()) {
        QVariantList mitglieder, positionen;
        for (const Einzug& e : einzuege) {
            const Beitragsschluessel& k = e.beitrag->schluessel;
            if (!vorgerueckt.contains({ k.MitgliederID, k.Pos })) {
                mitglieder.append(k.MitgliederID);
                positionen.append(k.Pos);
            }
        }
        QSqlQuery entfernen(db);
        entfernen.prepare(QStringLiteral("DELETE FROM EinzugZeilen WHERE MitgliederID = ? AND Pos = ?"));
        entfernen.addBindValue(mitglieder);
        entfernen.addBindValue(positionen);
        if (!entfernen.execBatch()) {
            *fehler = abfrageFehler(entfernen);
            return std::nullopt;
        }
    }
    return vorgerueckt;
}

/**
 * Die eingezogenen Mitglieder des Laufs, in zwei Anweisungen über alle: neue Fälligkeit (die
 * späteste ihrer vorgerückten Zeilen in EinzugZeilen), erste Abbuchung gelaufen, Gebühr
 * erledigt, Folgelastschrift; wer mit der neuen Fälligkeit sein Austrittsdatum erreicht, ist
 * gekündigt.
 */
DbFehler mitgliederVorruecken(QSqlDatabase db, const Laufdaten& lauf)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral(
        "UPDATE Mitgliederstamm SET NaechsteFaelligkeit = e.Neu, "
        "ErstAbbuchungJN = ?, BearbeitungsgebuehrJN = ?, Bearbeitungsbetrag = 0, LetzteZahlung = ?, "
        "DatumAenderung = ?, AenderungsAnwender = ?, "
        "SepaType = CASE WHEN SepaType IS NULL OR SepaType = '' OR SepaType = 'FRST' THEN 'RCUR' ELSE SepaType END "
        "FROM (SELECT MitgliederID, MAX(Neu) AS Neu FROM EinzugZeilen GROUP BY MitgliederID) e "
        "WHERE Mitgliederstamm.FirmenID = ? AND Mitgliederstamm.MitgliederID = e.MitgliederID"));
    if (DbFehler f = abfrageAusfuehren(
            q, { true, false, lauf.zeitpunkt.date(), lauf.zeitpunkt, lauf.anwender, lauf.FirmenID });
        f.istFehler())
        return f;
    QSqlQuery kuendigen(db);
    kuendigen.prepare(QStringLiteral(
        "UPDATE Mitgliederstamm SET Verarbeitungsstatus = ?, "
        "Bemerkungen = CASE WHEN Bemerkungen IS NULL OR Bemerkungen = '' THEN ? ELSE Bemerkungen || ? END "
        "WHERE FirmenID = ? AND Austrittsdatum IS NOT NULL AND Austrittsdatum <= NaechsteFaelligkeit "
        "AND Verarbeitungsstatus <> ? AND MitgliederID IN (SELECT MitgliederID FROM EinzugZeilen)"));
    return abfrageAusfuehren(kuendigen,
        { StatusGekuendigt, Kuendigungsvermerk, QStringLiteral("\n") + Kuendigungsvermerk, lauf.FirmenID,
            StatusGekuendigt });
}

/// Schreibt die Positionen des Laufs; @p einzuege und @p transaktionen gehören Zeile für Zeile zusammen.
DbFehler positionenSchreiben(QSqlDatabase db, const QList<const Einzug*>& einzuege,
    const QList<SepaTransaktion>& transaktionen, const Laufdaten& lauf)
{
    Stapeleinfuegung positionen(db, QStringLiteral("SepaPositionen"),
        QStringLiteral("Pos, MitgliederID, PersonalID, TeamPersonalID, Empfaenger, Konto, blz, bank, IBAN, BIC, "
                       "ErloeskontoID, Betrag, Verwendungszweck, NaechsteFaelligkeit, TransaktionsID, ProvAktuell, "
                       "ProvVorjahr, TeamProvAktuell, TeamProvVorjahr, SepaIndex, Art, FirmenID, AusfuehrungDatum, "
                       "Aktiv, Anwender, DatumAnlage, ErstellungsDatum, MandatsID, AusgestelltAm")
            .split(QStringLiteral(", ")));
    const QString erstellt = lauf.zeitpunkt.date().toString(QStringLiteral("dd.MM.yyyy"));
    for (qsizetype i = 0; i < einzuege.size(); ++i) {
        const Einzug& e = *einzuege.at(i);
        const FaelligerBeitrag& b = *e.beitrag;
        const SepaTransaktion& t = transaktionen.at(i);
        if (DbFehler f = positionen.zeile({ int(i), b.schluessel.MitgliederID, b.PersonalID, b.TeamPersonalID, t.Name,
                b.Konto, b.blz, sepaText(b.Bankname), t.IBAN, t.BIC, b.ErloeskontoID, e.betrag.datenbankwert(),
                t.Verwendungszweck, b.schluessel.Faelligkeit.addMonths(b.Intervall), t.EndToEndId,
                b.ProvisionAktuell.datenbankwert(), b.ProvisionVorjahr.datenbankwert(),
                b.TeamProvAktuell.datenbankwert(), b.TeamProvVorjahr.datenbankwert(), lauf.SepaIndex, lauf.Art,
                lauf.FirmenID, lauf.Ausfuehrungstermin, true, lauf.anwender, lauf.zeitpunkt, erstellt, t.MndtId,
                t.DtOfSgntr });
            f.istFehler())
            return f;
    }
    return positionen.abschliessen();
}

} // namespace

Einzugsergebnis EinzugslaufErstellen(const Einzugsauftrag& auftrag, const Fortschritt& fortschritt)
{
    Einzugsergebnis ergebnis;
    if (const QString grund = SepaLaufangabenPruefen(auftrag, SepaArt::Lastschrift); !grund.isEmpty())
        return gescheitert(ergebnis, allgemein(grund));
    if (auftrag.angekreuzt.isEmpty()) {
        ergebnis.fehler = MeldungLesen(MeldungNichtsFaellig);
        ergebnis.meldung = MeldungNichtsFaellig;
        return ergebnis;
    }

    Laufdaten lauf;
    lauf.Art = auftrag.auswahl.AbbuchungJN ? QStringLiteral("A") : QStringLiteral("L");
    lauf.FirmenID = auftrag.auswahl.FirmenID;
    lauf.anwender = auftrag.anwender.isEmpty() ? sitzung().Anwender : auftrag.anwender;
    lauf.zeitpunkt = auftrag.zeitpunkt.isValid() ? auftrag.zeitpunkt : QDateTime::currentDateTime();
    lauf.Ausfuehrungstermin = auftrag.Ausfuehrungstermin;

    // Die Laufnummer vor der Transaktion: auch ein Testlauf verbraucht sie.
    DbFehler fehler;
    const std::optional<qint64> nummer = NummerZiehen(QStringLiteral("SEPA"), 1, &fehler);
    if (!nummer)
        return gescheitert(ergebnis, fehler);
    lauf.SepaIndex = *nummer;
    ergebnis.SepaIndex = *nummer;

    QSqlDatabase db = hauptverbindung();
    Transaktion transaktion(db);
    if (!transaktion.begonnen())
        return gescheitert(ergebnis, transaktion.fehler());

    // In der Transaktion gelesen: ein zweiter Lauf, der auf die Sperre gewartet hat, sieht die
    // schon vorgerückten Fälligkeiten und zieht dieselben Beiträge nicht noch einmal ein.
    const QList<FaelligerBeitrag> zeilen = FaelligeBeitraegeLesen(auftrag.auswahl, &fehler);
    if (fehler.istFehler()) {
        transaktion.rollback();
        return gescheitert(ergebnis, fehler);
    }
    QList<Einzug> einzuege;
    Einzugsbetraege betraege;
    for (qsizetype i = 0; i < zeilen.size(); ++i) {
        const FaelligerBeitrag& b = zeilen.at(i);
        if (auftrag.angekreuzt.contains(b.schluessel))
            einzuege.append({ &b, int(i + 1), betraege.betrag(b) });
    }
    ergebnis.ausgelassen = int(auftrag.angekreuzt.size() - einzuege.size());
    if (einzuege.isEmpty()) {
        transaktion.rollback();
        ergebnis.fehler = MeldungLesen(MeldungNichtsFaellig);
        ergebnis.meldung = MeldungNichtsFaellig;
        return ergebnis;
    }
    if (const QString grund = einzuegePruefen(einzuege); !grund.isEmpty()) {
        transaktion.rollback();
        return gescheitert(ergebnis, allgemein(grund));
    }
    const std::optional<QSet<QString>> bekannteBICs = bekannteBICsLesen(db, &fehler);
    if (!bekannteBICs) {
        transaktion.rollback();
        return gescheitert(ergebnis, fehler);
    }

    if (fehler = hilfstabelleLeeren(db); fehler.istFehler()) {
        transaktion.rollback();
        return gescheitert(ergebnis, fehler);
    }
    const std::optional<QSet<Zeilenschluessel>> vorgerueckt = zeilenVorruecken(db, einzuege, lauf, &fehler);
    if (!vorgerueckt) {
        transaktion.rollback();
        return gescheitert(ergebnis, fehler);
    }
    const QString msgId = SepaMsgId(lauf.zeitpunkt) + u'-' + QString::number(lauf.SepaIndex);
    QList<const Einzug*> eingezogen;
    QList<SepaTransaktion> transaktionen;
    transaktionen.reserve(vorgerueckt->size());
    eingezogen.reserve(vorgerueckt->size());
    for (qsizetype i = 0; i < einzuege.size(); ++i) {
        const Einzug& e = einzuege.at(i);
        const FaelligerBeitrag& b = *e.beitrag;
        if (!vorgerueckt->contains({ b.schluessel.MitgliederID, b.schluessel.Pos })) {
            ++ergebnis.ausgelassen;
            continue;
        }
        SepaTransaktion t;
        t.EndToEndId = SepaEndToEndId(lauf.SepaIndex, e.zeile);
        t.Betrag = e.betrag;
        t.MndtId = SepaMandatsreferenz(b.MandatsID, e.zeile);
        t.DtOfSgntr = b.AusgestelltAm.isValid() ? b.AusgestelltAm : lauf.zeitpunkt.date();
        t.Name = kontoinhaber(b);
        t.IBAN = ohneLeerzeichen(b.IBAN);
        // Eine BIC, die das Verzeichnis nicht mehr kennt (Bankfusion), ließe die Bank die ganze
        // Datei ablehnen; ohne BIC findet sie die Bank über die IBAN.
        const QString bic = bicElfstellig(b.BIC);
        t.BIC = bekannteBICs->isEmpty() || bekannteBICs->contains(bic) ? ohneLeerzeichen(b.BIC) : QString();
        t.Verwendungszweck = verwendungszweck(b);
        ergebnis.summe += e.betrag;
        transaktionen.append(std::move(t));
        eingezogen.append(&e);
        if (fortschritt)
            fortschritt(i + 1, einzuege.size());
    }
    ergebnis.anzahl = int(transaktionen.size());
    if (transaktionen.isEmpty()) {
        transaktion.rollback();
        ergebnis.fehler = MeldungLesen(MeldungNichtsFaellig);
        ergebnis.meldung = MeldungNichtsFaellig;
        return ergebnis;
    }

    // Die Datei entsteht neben dem Schreiben der Daten; festgeschrieben wird erst, wenn beide stehen.
    std::future<SepaDateiEntwurf> datei = std::async(std::launch::async, [&] {
        return SepaDateiVorbereiten(SepaArt::Lastschrift, SepaVariante::Einzugslauf,
            SepaKopfdatenBilden(auftrag, msgId, lauf.zeitpunkt), transaktionen, auftrag.ordner);
    });
    if (fehler = positionenSchreiben(db, eingezogen, transaktionen, lauf); fehler.istFehler()) {
        transaktion.rollback();
        return gescheitert(ergebnis, fehler);
    }
    if (fehler = mitgliederVorruecken(db, lauf); fehler.istFehler()) {
        transaktion.rollback();
        return gescheitert(ergebnis, fehler);
    }
    if (fehler = hilfstabelleLeeren(db); fehler.istFehler()) {
        transaktion.rollback();
        return gescheitert(ergebnis, fehler);
    }
    const QString pfad = SepaDateiName(auftrag.ordner, SepaArt::Lastschrift);
    if (fehler = SepaKopfSchreiben(db, auftrag,
            { lauf.SepaIndex, lauf.Art, lauf.anwender, lauf.zeitpunkt, pfad, msgId, ergebnis.anzahl, ergebnis.summe });
        fehler.istFehler()) {
        transaktion.rollback();
        return gescheitert(ergebnis, fehler);
    }
    SepaDateiEntwurf entwurf = datei.get();
    if (!entwurf.bereit()) {
        transaktion.rollback();
        return gescheitert(ergebnis,
            allgemein(QStringLiteral("Die SEPA-Datei konnte nicht erstellt werden: %1").arg(entwurf.fehler())));
    }
    const SepaLaufabschluss abschluss = SepaLaufAbschliessen(transaktion, entwurf, auftrag.testlauf, lauf.SepaIndex);
    ergebnis.laufGespeichert = abschluss.gespeichert;
    if (abschluss.dbFehler.istFehler())
        return gescheitert(ergebnis, abschluss.dbFehler);
    if (!abschluss.fehler.isEmpty())
        return gescheitert(ergebnis, allgemein(abschluss.fehler));
    ergebnis.pfad = entwurf.pfad();
    return ergebnis;
}
