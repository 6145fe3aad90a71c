#include "Einzugslauf.h"

#include "Datenbank.h"
#include "Fehlerprotokoll.h"
#include "Iban.h"
#include "Nummernkreise.h"
#include "SepaDatei.h"
#include "SepaLaufschritte.h"
#include "SepaText.h"
#include "Sitzung.h"
#include "Transaktion.h"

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

/// Die Mandatsreferenz: numerische Referenzen fünfstellig mit Nullen, andere unverändert, ohne die Zeilennummer.
QString mandatsreferenz(const QString& MandatsID, int zeile)
{
    const QString m = MandatsID.trimmed();
    if (m.isEmpty())
        return QString::number(zeile).rightJustified(5, u'0');
    bool zahl = false;
    m.toULongLong(&zahl);
    return zahl ? m.rightJustified(5, u'0') : m;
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

/// Bindet die Werte ab Platzhalter @p ab; gebundene Werte bleiben über exec() hinaus stehen.
void binden(QSqlQuery& q, int ab, const QVariantList& werte)
{
    for (int i = 0; i < werte.size(); ++i)
        q.bindValue(ab + i, werte.at(i));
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

/// Die vorbereiteten Anweisungen des Laufs, einmal übersetzt und für jede Zeile wiederverwendet.
struct Anweisungen {
    QSqlQuery zeileVorruecken, position;

    explicit Anweisungen(QSqlDatabase db)
        : zeileVorruecken(db)
        , position(db)
    {
    }

    DbFehler vorbereiten()
    {
        // Nur die Fälligkeit, die gelesen wurde, rückt vor: hat ein anderer Lauf sie schon
        // vorgerückt, trifft die Anweisung keine Zeile und der Beitrag fällt heraus.
        const bool ok = zeileVorruecken.prepare(QStringLiteral(
                            "UPDATE MitgliederZahlungslauf SET NaechsteFaelligkeit = ?, Verwendungszweck = ?, "
                            "SepaType = CASE WHEN SepaType IS NULL OR SepaType = '' OR SepaType = 'FRST' THEN 'RCUR' "
                            "ELSE SepaType END "
                            "WHERE MitgliederID = ? AND Pos = ? AND NaechsteFaelligkeit = ? AND FirmenID = ?"))
            && position.prepare(QStringLiteral(
                "INSERT INTO SepaPositionen (Pos, MitgliederID, PersonalID, TeamPersonalID, Empfaenger, Konto, blz, "
                "bank, IBAN, BIC, ErloeskontoID, Betrag, Verwendungszweck, NaechsteFaelligkeit, TransaktionsID, "
                "ProvAktuell, ProvVorjahr, TeamProvAktuell, TeamProvVorjahr, "
                "SepaIndex, Art, FirmenID, AusfuehrungDatum, Aktiv, Anwender, DatumAnlage, ErstellungsDatum) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        if (ok)
            return {};
        for (const QSqlQuery* q : { &zeileVorruecken, &position })
            if (q->lastError().isValid())
                return abfrageFehler(*q);
        return allgemein(QStringLiteral("Die Anweisungen des Einzugslaufs konnten nicht vorbereitet werden."));
    }

    /// Was für alle Zeilen des Laufs gleich ist, einmal gebunden (die Werte hinter den wechselnden).
    void laufBinden(const Laufdaten& lauf)
    {
        binden(zeileVorruecken, ZeilenWerte, { lauf.FirmenID });
        binden(position, PositionsWerte,
            { lauf.SepaIndex, lauf.Art, lauf.FirmenID, lauf.Ausfuehrungstermin, true, lauf.anwender, lauf.zeitpunkt,
                lauf.zeitpunkt.date().toString(QStringLiteral("dd.MM.yyyy")) });
    }

    /// So viele Werte wechseln je Zeile; die des Laufs folgen.
    static constexpr int ZeilenWerte = 5;
    static constexpr int PositionsWerte = 19;
};

/**
 * Rückt die Fälligkeit der Zeile vor. @return false, wenn die Zeile nicht mehr die gelesene
 * Fälligkeit hat (anderswo geändert oder eingezogen)
 */
std::optional<bool> zeileVorruecken(Anweisungen& a, const FaelligerBeitrag& b, DbFehler* fehler)
{
    const QDate neu = b.schluessel.Faelligkeit.addMonths(b.Intervall);
    *fehler = abfrageAusfuehren(a.zeileVorruecken,
        { neu, QStringLiteral("Danke fuer Ihren Beitrag bis ") + neu.toString(QStringLiteral("dd.MM.yyyy")),
            b.schluessel.MitgliederID, b.schluessel.Pos, b.schluessel.Faelligkeit });
    if (fehler->istFehler())
        return std::nullopt;
    return a.zeileVorruecken.numRowsAffected() == 1;
}

/**
 * Die eingezogenen Mitglieder des Laufs, in zwei Anweisungen über alle statt einer je Mitglied:
 * neue Fälligkeit (die späteste ihrer eingezogenen Zeilen), erste Abbuchung gelaufen, Gebühr
 * erledigt, Folgelastschrift; wer mit der neuen Fälligkeit sein Austrittsdatum erreicht, ist
 * gekündigt.
 */
DbFehler mitgliederVorruecken(QSqlDatabase db, const Laufdaten& lauf)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral(
        "UPDATE Mitgliederstamm SET NaechsteFaelligkeit = (SELECT max(p.NaechsteFaelligkeit) FROM SepaPositionen p "
        "WHERE p.SepaIndex = ? AND p.FirmenID = Mitgliederstamm.FirmenID "
        "AND p.MitgliederID = Mitgliederstamm.MitgliederID), "
        "ErstAbbuchungJN = ?, BearbeitungsgebuehrJN = ?, Bearbeitungsbetrag = 0, LetzteZahlung = ?, "
        "DatumAenderung = ?, AenderungsAnwender = ?, "
        "SepaType = CASE WHEN SepaType IS NULL OR SepaType = '' OR SepaType = 'FRST' THEN 'RCUR' ELSE SepaType END "
        "WHERE FirmenID = ? AND MitgliederID IN (SELECT p.MitgliederID FROM SepaPositionen p WHERE p.SepaIndex = ?)"));
    if (DbFehler f = abfrageAusfuehren(q,
            { lauf.SepaIndex, true, false, lauf.zeitpunkt.date(), lauf.zeitpunkt, lauf.anwender, lauf.FirmenID,
                lauf.SepaIndex });
        f.istFehler())
        return f;
    QSqlQuery kuendigen(db);
    kuendigen.prepare(QStringLiteral(
        "UPDATE Mitgliederstamm SET Verarbeitungsstatus = ?, "
        "Bemerkungen = CASE WHEN Bemerkungen IS NULL OR Bemerkungen = '' THEN ? ELSE Bemerkungen || ? END "
        "WHERE FirmenID = ? AND Austrittsdatum IS NOT NULL AND Austrittsdatum <= NaechsteFaelligkeit "
        "AND Verarbeitungsstatus <> ? "
        "AND MitgliederID IN (SELECT p.MitgliederID FROM SepaPositionen p WHERE p.SepaIndex = ?)"));
    return abfrageAusfuehren(kuendigen,
        { StatusGekuendigt, Kuendigungsvermerk, QStringLiteral("\n") + Kuendigungsvermerk, lauf.FirmenID,
            StatusGekuendigt, lauf.SepaIndex });
}

DbFehler positionSchreiben(Anweisungen& a, const Einzug& e, int pos, const SepaTransaktion& t)
{
    const FaelligerBeitrag& b = *e.beitrag;
    return abfrageAusfuehren(a.position,
        { pos, b.schluessel.MitgliederID, b.PersonalID, b.TeamPersonalID, t.Name, b.Konto, b.blz, sepaText(b.Bankname),
            t.IBAN, t.BIC, b.ErloeskontoID, e.betrag.datenbankwert(), t.Verwendungszweck,
            b.schluessel.Faelligkeit.addMonths(b.Intervall), t.EndToEndId, b.ProvisionAktuell.datenbankwert(),
            b.ProvisionVorjahr.datenbankwert(), b.TeamProvAktuell.datenbankwert(), b.TeamProvVorjahr.datenbankwert() });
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

    Anweisungen anweisungen(db);
    if (fehler = anweisungen.vorbereiten(); fehler.istFehler()) {
        transaktion.rollback();
        return gescheitert(ergebnis, fehler);
    }
    anweisungen.laufBinden(lauf);
    const QString msgId = SepaMsgId(lauf.zeitpunkt) + u'-' + QString::number(lauf.SepaIndex);
    QList<SepaTransaktion> transaktionen;
    transaktionen.reserve(einzuege.size());
    for (qsizetype i = 0; i < einzuege.size(); ++i) {
        const Einzug& e = einzuege.at(i);
        const FaelligerBeitrag& b = *e.beitrag;
        const std::optional<bool> vorgerueckt = zeileVorruecken(anweisungen, b, &fehler);
        if (!vorgerueckt) {
            transaktion.rollback();
            return gescheitert(ergebnis, fehler);
        }
        if (!*vorgerueckt) {
            ++ergebnis.ausgelassen;
            continue;
        }
        SepaTransaktion t;
        t.EndToEndId = QString::number(e.zeile).rightJustified(4, u'0');
        t.Betrag = e.betrag;
        t.MndtId = mandatsreferenz(b.MandatsID, e.zeile);
        t.DtOfSgntr = b.AusgestelltAm.isValid() ? b.AusgestelltAm : lauf.zeitpunkt.date();
        t.Name = kontoinhaber(b);
        t.IBAN = ohneLeerzeichen(b.IBAN);
        // Eine BIC, die das Verzeichnis nicht mehr kennt (Bankfusion), ließe die Bank die ganze
        // Datei ablehnen; ohne BIC findet sie die Bank über die IBAN.
        const QString bic = bicElfstellig(b.BIC);
        t.BIC = bekannteBICs->isEmpty() || bekannteBICs->contains(bic) ? ohneLeerzeichen(b.BIC) : QString();
        t.Verwendungszweck = verwendungszweck(b);
        if (fehler = positionSchreiben(anweisungen, e, int(transaktionen.size()), t); fehler.istFehler()) {
            transaktion.rollback();
            return gescheitert(ergebnis, fehler);
        }
        ergebnis.summe += e.betrag;
        transaktionen.append(std::move(t));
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

    if (fehler = mitgliederVorruecken(db, lauf); fehler.istFehler()) {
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
    SepaDateiEntwurf entwurf = SepaDateiVorbereiten(SepaArt::Lastschrift, SepaVariante::Einzugslauf,
        SepaKopfdatenBilden(auftrag, msgId, lauf.zeitpunkt), transaktionen, auftrag.ordner);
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
