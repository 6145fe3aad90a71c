#include "Einzugslauf.h"

#include "Datenbank.h"
#include "Einzugspruefung.h"
#include "Fehlerprotokoll.h"
#include "Iban.h"
#include "Mandatsreferenz.h"
#include "Nummernkreise.h"
#include "PainVersion.h"
#include "SepaDatei.h"
#include "SepaLaufschritte.h"
#include "SepaText.h"
#include "Sitzung.h"
#include "Stapeleinfuegung.h"
#include "Transaktion.h"

#include <future>
#include <vector>

#include <QFileInfo>

#include <QSqlError>
#include <QSqlQuery>

namespace {

const QString Beschreibung = QStringLiteral("Fehler bei Übergabe der Fibu (SEPA)");
const QString Operation = QStringLiteral("FibuUebergabeSEPA");
// Reported when nothing is left to collect. Such a run bypasses gescheitert, so it is not logged
// as an error.
constexpr int MeldungNichtsFaellig = 114;
constexpr int MeldungGescheitert = 123;

// Stored in the member's Bemerkungen, so a changed wording affects new terminations while older
// records keep the previous text.
const QString Kuendigungsvermerk = QStringLiteral(
    "Mitglied wurde das durch System gekündigt, weil das nächste Fälligkeitsdatum das Austrittsdatum überschreitet.");
// Serves both as the status to set and as the guard that skips members who already have it.
constexpr int StatusGekuendigt = 200;

/// Ein Lauf, der scheitert: zurückgerollt (durch den Aufrufer), protokolliert, mit Meldung 123.
Einzugsergebnis gescheitert(Einzugsergebnis ergebnis, const DbFehler& fehler)
{
    fehlerProtokollieren(fehler, Beschreibung, Operation);
    ergebnis.fehler = fehler.text;
    ergebnis.meldung = MeldungGescheitert;
    ergebnis.anzahl = 0;
    ergebnis.summe = {};
    ergebnis.nachAustrittGekuendigt.clear();
    ergebnis.pfad.clear();
    return ergebnis;
}

// Wraps a plain reason as a DbFehler, so failed checks take the same path through gescheitert as
// database errors.
DbFehler allgemein(const QString& text) { return { Jet::AllgemeinerFehler, text }; }

/// Was ein Lauf für alle Zeilen gleich schreibt.
struct Laufdaten {
    qint64 SepaIndex = 0;
    QString Art;
    qint64 FirmenID = 0;
    QString anwender;
    // Taken once per run, so positions, member changes, header and message ID agree even if the
    // run passes midnight.
    QDateTime zeitpunkt;
    QDate Ausfuehrungstermin;
};

QString dankText(const QDate& faelligkeit)
{
    // For a new due date of 1 February 2025 this gives "Danke fuer Ihren Beitrag bis 01.02.2025".
    return QStringLiteral("Danke fuer Ihren Beitrag bis ") + faelligkeit.toString(QStringLiteral("dd.MM.yyyy"));
}

/// Führt Anweisungen ohne Werte nacheinander aus; der erste Fehler beendet.
DbFehler anweisungenAusfuehren(QSqlDatabase db, std::initializer_list<const char*> anweisungen)
{
    // Statements that ran before the failing one are not undone here; the caller's rollback does
    // that.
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
          "Faelligkeit DATE NOT NULL, Neu DATE, Tag INTEGER, Zweck TEXT, PRIMARY KEY (MitgliederID, Pos))",
            "DELETE FROM EinzugZeilen" });
}

/// Eine Zahlungszeile: Mitglied und Position (die Liste führt jede höchstens einmal).
using Zeilenschluessel = std::pair<qint64, int>;

/**
 * Die Fälligkeitstage, die Zahlungszeilen des Mandanten vermerkt haben: nur die vom 29. bis
 * 31. (die übrigen Tage gibt es in jedem Monat, die Fälligkeit selbst nennt sie). Aus der
 * Tabelle gelesen statt aus der Abfrage der Beiträge, damit auch eine Datenbank mit deren
 * älterer Fassung den Tag behält.
 */
std::optional<QHash<Zeilenschluessel, int>> faelligkeitstageLesen(QSqlDatabase db, qint64 FirmenID, DbFehler* fehler)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT MitgliederID, Pos, Faelligkeitstag FROM MitgliederZahlungslauf "
                             "WHERE FirmenID = ? AND Faelligkeitstag IS NOT NULL"));
    if (*fehler = abfrageAusfuehren(q, { FirmenID }); fehler->istFehler())
        return std::nullopt;
    QHash<Zeilenschluessel, int> tage;
    while (q.next())
        tage.insert({ q.value(0).toLongLong(), q.value(1).toInt() }, q.value(2).toInt());
    return tage;
}

/// Die Fälligkeit der Zeile nach diesem Einzug; ungültig, wenn ihr Mandat damit endet (OOFF, FNAL).
QDate neueFaelligkeit(const Einzug& e, int* tag = nullptr)
{
    const FaelligerBeitrag& b = *e.beitrag;
    const QDate neu = SepaNaechsteFaelligkeit(b.schluessel.Faelligkeit, b.Intervall, e.Faelligkeitstag, tag);
    return SepaMandatEndet(e.SeqTp) ? QDate() : neu;
}

std::optional<QSet<Zeilenschluessel>> zeilenVorruecken(
    QSqlDatabase db, const QList<Einzug>& einzuege, const Laufdaten& lauf, DbFehler* fehler)
{
    Stapeleinfuegung zeilen(db, QStringLiteral("EinzugZeilen"),
        { QStringLiteral("MitgliederID"), QStringLiteral("Pos"), QStringLiteral("Faelligkeit"), QStringLiteral("Neu"),
            QStringLiteral("Tag"), QStringLiteral("Zweck") });
    // Die Zeilen eines Laufs rücken auf wenige Tage vor; ihr Text wird je Tag einmal gebildet.
    QHash<QDate, QString> dankTexte;
    for (const Einzug& e : einzuege) {
        const Beitragsschluessel& k = e.beitrag->schluessel;
        int tag = 0;
        const QDate neu = neueFaelligkeit(e, &tag);
        auto text = dankTexte.constFind(neu);
        if (text == dankTexte.cend())
            text = dankTexte.insert(neu, neu.isValid() ? dankText(neu) : QStringLiteral("Danke fuer Ihren Beitrag"));
        const QVariant neuWert = neu.isValid() ? QVariant(neu) : QVariant(QMetaType::fromType<QDate>());
        // Nur ein Tag, den es nicht in jedem Monat gibt, braucht den Vermerk.
        const QVariant tagWert = tag > 28 ? QVariant(tag) : QVariant(QMetaType::fromType<int>());
        if (*fehler = zeilen.zeile({ k.MitgliederID, k.Pos, k.Faelligkeit, neuWert, tagWert, *text }); fehler->istFehler())
            return std::nullopt;
    }
    if (*fehler = zeilen.abschliessen(); fehler->istFehler())
        return std::nullopt;

    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral(
        "UPDATE MitgliederZahlungslauf SET NaechsteFaelligkeit = z.Neu, Faelligkeitstag = z.Tag, "
        "Verwendungszweck = z.Zweck, "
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
 * Kündigt, wer ausgetreten ist: die eingezogenen Mitglieder (in EinzugZeilen), deren neue
 * Fälligkeit ihr Austrittsdatum erreicht, und die Mitglieder @p ausgetreten, deren Beitrag erst
 * nach dem Austritt fällig war und deshalb nicht eingezogen wurde. Die Bemerkungen behalten,
 * was dort stand, und erhalten den Vermerk des Systems.
 */
DbFehler ausgetreteneKuendigen(QSqlDatabase db, qint64 FirmenID, const QList<qint64>& ausgetreten)
{
    QString nichtEingezogen;
    QVariantList werte { StatusGekuendigt, Kuendigungsvermerk, QStringLiteral("\n") + Kuendigungsvermerk, FirmenID,
        StatusGekuendigt };
    if (!ausgetreten.isEmpty()) {
        QStringList platzhalter;
        for (const qint64 nr : ausgetreten) {
            platzhalter.append(QStringLiteral("?"));
            werte.append(nr);
        }
        nichtEingezogen = QStringLiteral(" OR MitgliederID IN (%1)").arg(platzhalter.join(u','));
    }
    QSqlQuery kuendigen(db);
    kuendigen.prepare(QStringLiteral(
        "UPDATE Mitgliederstamm SET Verarbeitungsstatus = ?, "
        "Bemerkungen = CASE WHEN Bemerkungen IS NULL OR Bemerkungen = '' THEN ? ELSE Bemerkungen || ? END "
        "WHERE FirmenID = ? AND Austrittsdatum IS NOT NULL AND Verarbeitungsstatus <> ? "
        "AND ((Austrittsdatum <= NaechsteFaelligkeit AND MitgliederID IN (SELECT MitgliederID FROM EinzugZeilen))%1)")
                          .arg(nichtEingezogen));
    return abfrageAusfuehren(kuendigen, werte);
}

/**
 * Die eingezogenen Mitglieder des Laufs, in zwei Anweisungen über alle: neue Fälligkeit (die
 * späteste ihrer vorgerückten Zeilen in EinzugZeilen; endet jedes ihrer Mandate, bleibt die
 * Fälligkeit des Mitglieds, es wird nichts mehr fällig), erste Abbuchung gelaufen, Gebühr
 * erledigt, Folgelastschrift; wer ausgetreten ist, ist gekündigt (ausgetreteneKuendigen).
 */
DbFehler mitgliederVorruecken(QSqlDatabase db, const Laufdaten& lauf, const QList<qint64>& ausgetreten)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral(
        "UPDATE Mitgliederstamm SET NaechsteFaelligkeit = COALESCE(e.Neu, Mitgliederstamm.NaechsteFaelligkeit), "
        "ErstAbbuchungJN = ?, BearbeitungsgebuehrJN = ?, Bearbeitungsbetrag = 0, LetzteZahlung = ?, "
        "DatumAenderung = ?, AenderungsAnwender = ?, "
        "SepaType = CASE WHEN SepaType IS NULL OR SepaType = '' OR SepaType = 'FRST' THEN 'RCUR' ELSE SepaType END "
        "FROM (SELECT MitgliederID, MAX(Neu) AS Neu FROM EinzugZeilen GROUP BY MitgliederID) e "
        "WHERE Mitgliederstamm.FirmenID = ? AND Mitgliederstamm.MitgliederID = e.MitgliederID"));
    if (DbFehler f = abfrageAusfuehren(
            q, { true, false, lauf.zeitpunkt.date(), lauf.zeitpunkt, lauf.anwender, lauf.FirmenID });
        f.istFehler())
        return f;
    return ausgetreteneKuendigen(db, lauf.FirmenID, ausgetreten);
}

/**
 * Ein Mandat, das mit diesem Lauf endet (OOFF, FNAL), endet für jede Zahlungszeile des Mitglieds,
 * die unter seiner Referenz steht, nicht nur für die eingezogene (deren Fälligkeit setzt
 * zeilenVorruecken): sonst zöge der nächste Lauf aus einem beendeten Mandat ein. Eine Zeile mit
 * einer anderen Referenz (einem neuen Mandat) bleibt fällig. Die beendeten Zeilen des Laufs stehen
 * in EinzugZeilen ohne neue Fälligkeit.
 */
DbFehler beendeteMandateAbschliessen(QSqlDatabase db, qint64 FirmenID, const QList<const Einzug*>& eingezogen)
{
    QSet<std::pair<qint64, QString>> beendet;
    for (const Einzug* e : eingezogen)
        if (SepaMandatEndet(e->SeqTp))
            beendet.insert({ e->beitrag->schluessel.MitgliederID,
                SepaMandatsreferenzDesMitglieds(e->beitrag->MandatsID, e->beitrag->schluessel.MitgliederID) });
    if (beendet.isEmpty())
        return {};
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral(
        "SELECT z.MitgliederID, z.Pos, COALESCE(NULLIF(z.MandatsID, ''), m.MandatsID) FROM MitgliederZahlungslauf z "
        "INNER JOIN Mitgliederstamm m ON m.FirmenID = z.FirmenID AND m.MitgliederID = z.MitgliederID "
        "WHERE z.FirmenID = ? AND z.NaechsteFaelligkeit IS NOT NULL "
        "AND z.MitgliederID IN (SELECT MitgliederID FROM EinzugZeilen WHERE Neu IS NULL)"));
    if (DbFehler f = abfrageAusfuehren(q, { FirmenID }); f.istFehler())
        return f;
    QVariantList firmen, mitglieder, positionen;
    while (q.next()) {
        const qint64 nr = q.value(0).toLongLong();
        if (beendet.contains({ nr, SepaMandatsreferenzDesMitglieds(q.value(2).toString(), nr) })) {
            firmen.append(FirmenID);
            mitglieder.append(nr);
            positionen.append(q.value(1).toInt());
        }
    }
    if (q.lastError().isValid())
        return abfrageFehler(q);
    q = QSqlQuery();
    if (mitglieder.isEmpty())
        return {};
    QSqlQuery beenden(db);
    beenden.prepare(QStringLiteral("UPDATE MitgliederZahlungslauf SET NaechsteFaelligkeit = NULL WHERE FirmenID = ? "
                                   "AND MitgliederID = ? AND Pos = ?"));
    beenden.addBindValue(firmen);
    beenden.addBindValue(mitglieder);
    beenden.addBindValue(positionen);
    if (!beenden.execBatch())
        return abfrageFehler(beenden);
    return {};
}

/// Schreibt die Positionen des Laufs; @p einzuege und @p transaktionen gehören Zeile für Zeile zusammen.
/// Eine Position, deren Mandat mit ihr endet, hat keine nächste Fälligkeit.
DbFehler positionenSchreiben(QSqlDatabase db, const QList<const Einzug*>& einzuege,
    const QList<SepaTransaktion>& transaktionen, const Laufdaten& lauf)
{
    Stapeleinfuegung positionen(db, QStringLiteral("SepaPositionen"),
        QStringLiteral("Pos, MitgliederID, PersonalID, TeamPersonalID, Empfaenger, Konto, blz, bank, IBAN, BIC, "
                       "ErloeskontoID, Betrag, Verwendungszweck, NaechsteFaelligkeit, TransaktionsID, ProvAktuell, "
                       "ProvVorjahr, TeamProvAktuell, TeamProvVorjahr, SepaIndex, Art, FirmenID, AusfuehrungDatum, "
                       "Aktiv, Anwender, DatumAnlage, ErstellungsDatum, MandatsID, AusgestelltAm, SeqTp")
            .split(QStringLiteral(", ")));
    const QString erstellt = lauf.zeitpunkt.date().toString(QStringLiteral("dd.MM.yyyy"));
    for (qsizetype i = 0; i < einzuege.size(); ++i) {
        const Einzug& e = *einzuege.at(i);
        const FaelligerBeitrag& b = *e.beitrag;
        const SepaTransaktion& t = transaktionen.at(i);
        const QDate neu = neueFaelligkeit(e);
        if (DbFehler f = positionen.zeile({ int(i), b.schluessel.MitgliederID, b.PersonalID, b.TeamPersonalID, t.Name,
                b.Konto, b.blz, sepaLaufText(b.Bankname), t.IBAN, t.BIC, b.ErloeskontoID, e.betrag.datenbankwert(),
                t.Verwendungszweck, neu.isValid() ? QVariant(neu) : QVariant(QMetaType::fromType<QDate>()), t.EndToEndId,
                b.ProvisionAktuell.datenbankwert(), b.ProvisionVorjahr.datenbankwert(),
                b.TeamProvAktuell.datenbankwert(), b.TeamProvVorjahr.datenbankwert(), lauf.SepaIndex, lauf.Art,
                lauf.FirmenID, lauf.Ausfuehrungstermin, true, lauf.anwender, lauf.zeitpunkt, erstellt, t.MndtId,
                t.DtOfSgntr, e.SeqTp });
            f.istFehler())
            return f;
    }
    return positionen.abschliessen();
}

/// Die Lastschriften einer Datei des Laufs: ein Sequenztyp, ein Block.
struct Laufdatei {
    QString SeqTp;
    QString pfad;
    QString msgId;
    QList<SepaTransaktion> transaktionen;
    QList<const Einzug*> einzuege; ///< Zeile für Zeile zu transaktionen
};

/**
 * Teilt die Lastschriften nach ihrem Sequenztyp auf Dateien auf (in der Reihenfolge FRST, RCUR,
 * OOFF, FNAL, jede mit einem einzigen Zahlungsblock: manche Banken lehnen mehrere Blöcke in einer
 * Datei ab). Eine einzige Datei heißt wie immer, mehrere tragen ihren Typ im Namen und in der
 * Nachrichten-ID, die je Datei eindeutig sein muss.
 */
QList<Laufdatei> laufdateienBilden(const QList<SepaTransaktion>& transaktionen, const QList<const Einzug*>& einzuege,
    const QString& ordner, const QString& msgId, bool testlauf)
{
    QList<Laufdatei> dateien;
    for (const QString& typ : SepaSequenztypen()) {
        Laufdatei datei { typ, {}, {}, {}, {} };
        for (qsizetype i = 0; i < transaktionen.size(); ++i)
            if (einzuege.at(i)->SeqTp == typ) {
                datei.transaktionen.append(transaktionen.at(i));
                datei.einzuege.append(einzuege.at(i));
            }
        if (!datei.transaktionen.isEmpty())
            dateien.append(std::move(datei));
    }
    const bool mehrere = dateien.size() > 1;
    for (Laufdatei& datei : dateien) {
        datei.pfad = SepaDateiName(ordner, SepaArt::Lastschrift, mehrere ? datei.SeqTp : QString(), testlauf);
        datei.msgId = mehrere ? msgId + u'-' + datei.SeqTp : msgId;
    }
    return dateien;
}

} // namespace

QString Einzugsergebnis::austrittsHinweis(bool testlauf) const
{
    if (nachAustrittGekuendigt.isEmpty())
        return {};
    return QStringLiteral("Nicht eingezogen, weil erst nach dem Austritt fällig; %1: Mitglieder %2.")
        .arg(testlauf ? QStringLiteral("würden gekündigt (Testlauf)") : QStringLiteral("gekündigt"),
            mitgliederNennen(nachAustrittGekuendigt));
}

Einzugsergebnis EinzugslaufErstellen(const Einzugsauftrag& auftrag, const Fortschritt& fortschritt)
{
    Einzugsergebnis ergebnis;
    ergebnis.testlauf = auftrag.testlauf;
    // Ein früherer Lauf, dessen Datei ein Abbruch ohne Namen ließ, hat seine Mitglieder schon
    // vorgerückt: seine Datei kommt zuerst an ihren Platz, sonst hieße es hier nur "nichts fällig".
    ergebnis.fruehereLaeufe = LaufdateienPruefen().meldung();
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
    const std::optional<QHash<Zeilenschluessel, int>> tage = faelligkeitstageLesen(db, lauf.FirmenID, &fehler);
    if (!tage) {
        transaktion.rollback();
        return gescheitert(ergebnis, fehler);
    }
    QList<Einzug> einzuege;
    Einzugsbetraege betraege;
    for (qsizetype i = 0; i < zeilen.size(); ++i) {
        const FaelligerBeitrag& b = zeilen.at(i);
        if (auftrag.angekreuzt.contains(b.schluessel))
            einzuege.append({ &b, int(i + 1), betraege.betrag(b), SepaSequenztyp(b.SepaType, b.ErstAbbuchungJN),
                tage->value({ b.schluessel.MitgliederID, b.schluessel.Pos }, 0) });
    }
    ergebnis.ausgelassen = int(auftrag.angekreuzt.size() - einzuege.size());
    // Was erst nach dem Austritt fällig ist, wird nicht mehr eingezogen; das Mitglied wird gekündigt.
    ergebnis.nachAustrittGekuendigt = nachAustrittFaelligeAbtrennen(einzuege);
    if (einzuege.isEmpty()) {
        if (!ergebnis.nachAustrittGekuendigt.isEmpty()) {
            if (fehler = hilfstabelleLeeren(db); !fehler.istFehler())
                fehler = ausgetreteneKuendigen(db, lauf.FirmenID, ergebnis.nachAustrittGekuendigt);
            if (!fehler.istFehler() && !auftrag.testlauf && !transaktion.commit())
                fehler = transaktion.fehler();
            if (fehler.istFehler()) {
                transaktion.rollback();
                ergebnis.nachAustrittGekuendigt.clear();
                return gescheitert(ergebnis, fehler);
            }
        }
        transaktion.rollback();
        ergebnis.fehler = MeldungLesen(MeldungNichtsFaellig);
        ergebnis.meldung = MeldungNichtsFaellig;
        return ergebnis;
    }
    const bool iso2019 = painVersion(auftrag.painVersion).value_or(PainVersion {}).iso2019;
    const std::optional<Mandatsreferenzen> referenzen = mandatsreferenzenLesen(db, lauf.FirmenID, &fehler);
    if (!referenzen) {
        transaktion.rollback();
        return gescheitert(ergebnis, fehler);
    }
    if (const QString grund = einzuegePruefen(einzuege, { lauf.zeitpunkt.date(), iso2019, &*referenzen });
        !grund.isEmpty()) {
        ergebnis.nachAustrittGekuendigt.clear();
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
        SepaTransaktion t = lastschriftBilden(e, lauf.SepaIndex, int(transaktionen.size() + 1), *bekannteBICs);
        ergebnis.summe += e.betrag;
        transaktionen.append(std::move(t));
        eingezogen.append(&e);
        if (fortschritt)
            fortschritt(i + 1, einzuege.size());
    }
    ergebnis.anzahl = int(transaktionen.size());
    if (transaktionen.isEmpty()) {
        transaktion.rollback();
        ergebnis.nachAustrittGekuendigt.clear();
        ergebnis.fehler = MeldungLesen(MeldungNichtsFaellig);
        ergebnis.meldung = MeldungNichtsFaellig;
        return ergebnis;
    }

    // Die Dateien entstehen neben dem Schreiben der Daten; festgeschrieben wird erst, wenn alle stehen.
    const QList<Laufdatei> laufdateien
        = laufdateienBilden(transaktionen, eingezogen, auftrag.ordner, msgId, auftrag.testlauf);
    // Hier gelesen: die Verbindung gehört diesem Thread, die Dateien entstehen in einem anderen.
    const std::optional<QSet<QString>> vermerkt = SepaVermerkteEntwuerfe();
    std::future<std::vector<SepaDateiEntwurf>> dateien = std::async(std::launch::async, [&] {
        std::vector<SepaDateiEntwurf> entwuerfe;
        for (const Laufdatei& d : laufdateien) {
            const SepaKopfdaten kopf = SepaKopfdatenBilden(auftrag, d.msgId, lauf.zeitpunkt, lauf.SepaIndex, d.SeqTp);
            entwuerfe.push_back(SepaDateiVorbereiten(SepaArt::Lastschrift, SepaVariante::Einzugslauf, kopf,
                d.transaktionen, auftrag.ordner, { d.pfad, auftrag.testlauf, lauf.SepaIndex, vermerkt }));
            if (!entwuerfe.back().bereit())
                break;
        }
        return entwuerfe;
    });
    // Auf die Dateien wird auch gewartet, wenn das Schreiben der Daten scheitert: sie greifen auf die Liste zu.
    const auto scheitern = [&](const DbFehler& f) {
        transaktion.rollback();
        if (dateien.valid())
            dateien.wait();
        return gescheitert(ergebnis, f);
    };
    if (fehler = positionenSchreiben(db, eingezogen, transaktionen, lauf); fehler.istFehler())
        return scheitern(fehler);
    if (fehler = mitgliederVorruecken(db, lauf, ergebnis.nachAustrittGekuendigt); fehler.istFehler())
        return scheitern(fehler);
    if (fehler = beendeteMandateAbschliessen(db, lauf.FirmenID, eingezogen); fehler.istFehler())
        return scheitern(fehler);
    if (fehler = hilfstabelleLeeren(db); fehler.istFehler())
        return scheitern(fehler);
    std::vector<SepaDateiEntwurf> entwuerfe = dateien.get();
    for (size_t i = 0; i < entwuerfe.size(); ++i) {
        if (entwuerfe.at(i).bereit())
            continue;
        const Laufdatei& d = laufdateien.at(qsizetype(i));
        const SepaKopfdaten dateikopf
            = SepaKopfdatenBilden(auftrag, d.msgId, lauf.zeitpunkt, lauf.SepaIndex, d.SeqTp);
        const QString grund = schemafehlerMitMitglied(entwuerfe.at(i).fehler(), dateikopf, d.transaktionen, d.einzuege);
        return scheitern(allgemein(QStringLiteral("Die SEPA-Datei konnte nicht erstellt werden: %1").arg(grund)));
    }
    // Der Lauf vermerkt seine Dateien und ihre Entwürfe in derselben Transaktion: bricht das
    // Programm nach dem Commit ab, bevor sie ihren Namen haben, stellt die nächste Prüfung sie fertig.
    SepaLaufkopf kopf { lauf.SepaIndex, lauf.Art, lauf.anwender, lauf.zeitpunkt, laufdateien.first().pfad, msgId,
        ergebnis.anzahl, ergebnis.summe, {}, {} };
    for (qsizetype i = 0; i < laufdateien.size(); ++i) {
        kopf.dateien.append(laufdateien.at(i).pfad);
        kopf.entwuerfe.append(QFileInfo(entwuerfe.at(size_t(i)).vorlaeufig()).absoluteFilePath());
    }
    if (fehler = SepaKopfSchreiben(db, auftrag, kopf); fehler.istFehler())
        return scheitern(fehler);
    const SepaLaufabschluss abschluss = SepaLaufAbschliessen(transaktion, entwuerfe, auftrag.testlauf, lauf.SepaIndex, true);
    ergebnis.laufGespeichert = abschluss.gespeichert;
    ergebnis.gesichert = abschluss.gesichert;
    if (abschluss.dbFehler.istFehler())
        return gescheitert(ergebnis, abschluss.dbFehler);
    if (!abschluss.fehler.isEmpty())
        return gescheitert(ergebnis, allgemein(abschluss.fehler));
    ergebnis.pfad = laufdateien.first().pfad;
    for (const Laufdatei& d : laufdateien)
        ergebnis.dateien.append({ d.SeqTp, d.pfad });
    return ergebnis;
}
