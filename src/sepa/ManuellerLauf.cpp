#include "ManuellerLauf.h"

#include "Datenbank.h"
#include "Einzugspruefung.h"
#include "Fehlerprotokoll.h"
#include "Iban.h"
#include "Mandatsreferenz.h"
#include "Nummernkreise.h"
#include "SepaDatei.h"
#include "SepaLaufschritte.h"
#include "SepaText.h"
#include "Sitzung.h"
#include "Transaktion.h"

#include <QFileInfo>
#include <QHash>
#include <QSqlQuery>

namespace {

const QString ManuellBeschreibung = QStringLiteral("Fehler bei Erstellen der Fibu (SEPA-Datei)");
const QString ManuellOperation = QStringLiteral("FibuUebergabeSEPA");
/// Die Bank liest vom Namen der Buchung nur so viele Zeichen.
constexpr qsizetype ManuellNameLaenge = 27;
constexpr qsizetype ManuellZweckLaenge = 140;
constexpr qint64 ManuellErloeskontoVorgabe = 1;
/// Eine Datei verlangt einen Verwendungszweck; ohne einen steht dieser.
const QString ManuellZweckErsatz = QStringLiteral("SEPAVerwendung");

ManuellesErgebnis manuellGescheitert(ManuellesErgebnis ergebnis, const DbFehler& fehler)
{
    fehlerProtokollieren(fehler, ManuellBeschreibung, ManuellOperation);
    ergebnis.fehler = fehler.text;
    ergebnis.anzahl = 0;
    ergebnis.summe = {};
    ergebnis.pfad.clear();
    if (!ergebnis.laufGespeichert)
        ergebnis.SepaIndex = 0;
    return ergebnis;
}

DbFehler manuellAllgemein(const QString& text) { return { Jet::AllgemeinerFehler, text }; }


QString manuellerName(const ManuellePosition& p)
{
    return SepaTextBereinigen(p.Empfaenger.left(ManuellNameLaenge)).trimmed();
}

/// Das Mandat und die Anschrift, wie sie am Mitglied gespeichert sind.
struct ManuellesMandat {
    QString MandatsID;
    QDate AusgestelltAm;
    QString Strasse, plz, Ort, Land;
};

/// Der Zahler (oder Empfänger) der Position mit der Anschrift seines Mitglieds, wie der Einzugslauf ihn prüft.
Zahlerangaben manuellerZahler(const ManuellePosition& p, const ManuellesMandat& m)
{
    return { p.IBAN, p.BIC, m.Strasse, m.plz, m.Ort, m.Land };
}

/// Die gespeicherten Mandate der Mitglieder der Positionen; Mitglieder ohne Zeile fehlen.
std::optional<QHash<qint64, ManuellesMandat>> mandateLesen(
    QSqlDatabase db, qint64 FirmenID, const QList<ManuellePosition>& positionen, DbFehler* fehler)
{
    QHash<qint64, ManuellesMandat> mandate;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral(
            "SELECT MandatsID, AusgestelltAm, Strasse, plz, Ort, Land FROM Mitgliederstamm WHERE FirmenID = ? AND MitgliederID = ?"))) {
        *fehler = abfrageFehler(q);
        return std::nullopt;
    }
    for (const ManuellePosition& p : positionen) {
        if (p.MitgliederID <= 0 || mandate.contains(p.MitgliederID))
            continue;
        if (DbFehler f = abfrageAusfuehren(q, { FirmenID, p.MitgliederID }); f.istFehler()) {
            *fehler = f;
            return std::nullopt;
        }
        if (q.next())
            mandate.insert(p.MitgliederID,
                { q.value(0).toString(), q.value(1).toDate(), q.value(2).toString(), q.value(3).toString(),
                    q.value(4).toString(), q.value(5).toString() });
        q.finish();
    }
    return mandate;
}

/// Positionen, die die Datei ungültig oder die Zahlung unmöglich machten; leer, wenn alle gehen.
QString positionenPruefen(
    const QList<ManuellePosition>& positionen, SepaArt art, const QHash<qint64, ManuellesMandat>& mandate)
{
    QList<qint64> ohneIban, falscheIban, ohneName, ohneBetrag, ohneMandat, ohneMandatsdatum, ohneAnschrift, ohneBic;
    // Eine getippte Zahlung ohne Mitglied nennt ihr Empfänger.
    QStringList ohneBicGetippt;
    const bool lastschrift = art == SepaArt::Lastschrift;
    for (const ManuellePosition& p : positionen) {
        if (ibanOhneLeerzeichen(p.IBAN).isEmpty())
            ohneIban.append(p.MitgliederID);
        else if (!IBANPruefen(p.IBAN))
            falscheIban.append(p.MitgliederID);
        else {
            // Außerhalb des EWR verlangt das Regelwerk die BIC bei Lastschrift und Überweisung, die
            // Anschrift nur vom Zahler einer Lastschrift (bei einer Überweisung ist der Verein der Zahler).
            QList<qint64> anschrift, bic;
            zahlerAusserhalbEwrPruefen(manuellerZahler(p, mandate.value(p.MitgliederID)), p.MitgliederID,
                &anschrift, &bic);
            // Eine Lastschrift ohne Mitglied hält schon das fehlende Mandat auf.
            if (lastschrift && p.MitgliederID > 0 && !anschrift.isEmpty() && !ohneAnschrift.contains(p.MitgliederID))
                ohneAnschrift.append(p.MitgliederID);
            if (!bic.isEmpty()) {
                if (p.MitgliederID > 0) {
                    if (!ohneBic.contains(p.MitgliederID))
                        ohneBic.append(p.MitgliederID);
                } else if (const QString name = manuellerName(p); !name.isEmpty() && !ohneBicGetippt.contains(name))
                    ohneBicGetippt.append(name); // ohne Namen nennt sie schon die Prüfung des Namens
            }
        }
        if (manuellerName(p).isEmpty())
            ohneName.append(p.MitgliederID);
        if (p.Betrag <= Geld() || Geld::ausCent(p.Betrag.cent()) <= Geld())
            ohneBetrag.append(p.MitgliederID);
        // Eine Lastschrift ohne das Mandat, das der Zahler unterschrieben hat, gäbe seine Bank zurück.
        if (art == SepaArt::Lastschrift) {
            const auto mandat = mandate.constFind(p.MitgliederID);
            if (mandat == mandate.constEnd() || mandat->MandatsID.trimmed().isEmpty())
                ohneMandat.append(p.MitgliederID);
            else if (!mandat->AusgestelltAm.isValid())
                ohneMandatsdatum.append(p.MitgliederID);
        }
    }
    QStringList gruende;
    if (!ohneIban.isEmpty())
        gruende.append(QStringLiteral("Buchungen ohne IBAN (Mitglieder-Nr.): ") + mitgliederNennen(ohneIban));
    if (!falscheIban.isEmpty())
        gruende.append(
            QStringLiteral("Buchungen mit ungültiger IBAN (Mitglieder-Nr.): ") + mitgliederNennen(falscheIban));
    zahlerAusserhalbEwrNennen(gruende, ohneAnschrift, ohneBic);
    if (!ohneBicGetippt.isEmpty())
        gruende.append(QStringLiteral("Buchungen ohne Mitglied mit einer Bank außerhalb des EWR ohne BIC ihrer Bank: ")
            + ohneBicGetippt.join(QStringLiteral(", ")));
    if (!ohneName.isEmpty())
        gruende.append(QStringLiteral("Buchungen ohne Namen (Mitglieder-Nr.): ") + mitgliederNennen(ohneName));
    if (!ohneBetrag.isEmpty())
        gruende.append(QStringLiteral("Buchungen ohne Betrag (Mitglieder-Nr.): ") + mitgliederNennen(ohneBetrag));
    if (!ohneMandat.isEmpty())
        gruende.append(QStringLiteral("Buchungen ohne Mandatsreferenz am Mitglied (Mitglieder-Nr.): ")
            + mitgliederNennen(ohneMandat));
    if (!ohneMandatsdatum.isEmpty())
        gruende.append(QStringLiteral("Buchungen ohne Datum der Mandatsunterschrift am Mitglied (Mitglieder-Nr.): ")
            + mitgliederNennen(ohneMandatsdatum));
    if (gruende.isEmpty())
        return {};
    return QStringLiteral("Die SEPA-Datei wurde nicht erstellt. ") + gruende.join(QStringLiteral("; ")) + u'.';
}

SepaTransaktion zahlung(const ManuellePosition& p, SepaArt art, int pos, const ManuellesMandat& mandat,
    const QSet<QString>& bekannteBICs)
{
    SepaTransaktion t;
    // Überwiesen wird in Cent: Lauf, Positionen und Kontrollsumme tragen den Betrag der Datei, sonst
    // wiche die gespeicherte Summe von der der Datei ab und der Lauf ließe sich nicht neu erstellen.
    t.Betrag = Geld::ausCent(p.Betrag.cent());
    // Das Mandat des Mitglieds unter der Referenz, unter der es jeder Einzugslauf einzieht ("00006"
    // für "6"): die Bank kennt es nur so, eine andere Schreibweise wäre ein anderes Mandat.
    // Unterschrieben an seinem Tag, nicht am Tag des Laufs. Eine Überweisung braucht keins.
    t.MndtId = mandat.MandatsID.trimmed().isEmpty() ? QString() : SepaMandatsreferenz(mandat.MandatsID, pos);
    t.DtOfSgntr = mandat.AusgestelltAm;
    t.Name = manuellerName(p);
    t.IBAN = ibanOhneLeerzeichen(p.IBAN).toUpper();
    t.BIC = sepaBicDerZahlung(p.IBAN, p.BIC, bekannteBICs);
    // Nur der Zahler einer Lastschrift trägt seine Anschrift (und nur außerhalb des EWR).
    if (art == SepaArt::Lastschrift)
        t.Anschrift = zahlerAnschrift(manuellerZahler(p, mandat));
    const QString zweck = SepaTextBereinigen(p.Verwendungszweck).trimmed().left(ManuellZweckLaenge).trimmed();
    t.Verwendungszweck = zweck.isEmpty() ? ManuellZweckErsatz : zweck;
    return t;
}

} // namespace

ManuellesErgebnis ManuellerLaufErstellen(const ManuellerAuftrag& auftrag, const Fortschritt& fortschritt)
{
    ManuellesErgebnis ergebnis;
    if (const QString grund = SepaLaufangabenPruefen(auftrag, auftrag.art); !grund.isEmpty())
        return manuellGescheitert(ergebnis, manuellAllgemein(grund));
    if (auftrag.positionen.isEmpty())
        return manuellGescheitert(ergebnis, manuellAllgemein(QStringLiteral("Die Buchungsliste ist leer.")));
    QSqlDatabase db = hauptverbindung();
    DbFehler fehler;
    const std::optional<QHash<qint64, ManuellesMandat>> mandate
        = mandateLesen(db, auftrag.FirmenID, auftrag.positionen, &fehler);
    if (!mandate)
        return manuellGescheitert(ergebnis, fehler);
    if (const QString grund = positionenPruefen(auftrag.positionen, auftrag.art, *mandate); !grund.isEmpty())
        return manuellGescheitert(ergebnis, manuellAllgemein(grund));

    const QString anwender = auftrag.anwender.isEmpty() ? sitzung().Anwender : auftrag.anwender;
    const QDateTime zeitpunkt = auftrag.zeitpunkt.isValid() ? auftrag.zeitpunkt : QDateTime::currentDateTime();
    // "A" steht in den Läufen für eine Abbuchung (eine Lastschrift): eine Überweisung trägt "G", sonst
    // entstünde bei der Neuerstellung aus dem Lauf eine Lastschrift an die Empfänger.
    const QString Art = auftrag.art == SepaArt::Lastschrift ? QStringLiteral("L") : QStringLiteral("G");

    Transaktion transaktion(db);
    if (!transaktion.begonnen())
        return manuellGescheitert(ergebnis, transaktion.fehler());
    // Erst zurückrollen, dann protokollieren: sonst verschwände der Eintrag im Logbuch mit dem Lauf.
    const auto scheitern = [&](const DbFehler& f) {
        transaktion.rollback();
        return manuellGescheitert(ergebnis, f);
    };
    // In der Transaktion gezogen: ein Testlauf oder ein gescheiterter Lauf gibt die Nummer wieder frei.
    const std::optional<qint64> nummer = NummerZiehen(QStringLiteral("SEPA"), 1, &fehler);
    if (!nummer)
        return scheitern(fehler);
    ergebnis.SepaIndex = *nummer;
    const std::optional<QSet<QString>> bekannteBICs = bekannteBICsLesen(db, &fehler);
    if (!bekannteBICs)
        return scheitern(fehler);

    QSqlQuery position(db);
    if (!position.prepare(QStringLiteral(
            "INSERT INTO SepaPositionen (Pos, MitgliederID, PersonalID, TeamPersonalID, Empfaenger, Konto, blz, bank, "
            "IBAN, BIC, ErloeskontoID, Betrag, Verwendungszweck, TransaktionsID, ProvAktuell, ProvVorjahr, "
            "SepaIndex, Art, FirmenID, NaechsteFaelligkeit, AusfuehrungDatum, Anwender, DatumAnlage, "
            "ErstellungsDatum, Computer, MandatsID, AusgestelltAm) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")))
        return scheitern(abfrageFehler(position));
    // Die eingezogene Buchung trägt ihren Lauf: ein zweiter Lauf aus derselben Liste zöge sie sonst
    // unbemerkt noch einmal ein. Nur wenn sie noch so dasteht wie bei der Übergabe: hat sie
    // inzwischen ein anderer Arbeitsplatz eingezogen oder gelöscht, zöge dieser Lauf sie doppelt
    // oder ohne Buchung ein.
    QSqlQuery vermerk(db);
    if (!vermerk.prepare(QStringLiteral(
            "UPDATE Buchungen SET SepaIndex = ? WHERE ID = ? AND FirmenID = ? AND COALESCE(SepaIndex, 0) = ?")))
        return scheitern(abfrageFehler(vermerk));
    QList<qint64> veraendert;

    const QDate heute = zeitpunkt.date();
    QList<SepaTransaktion> transaktionen;
    transaktionen.reserve(auftrag.positionen.size());
    for (qsizetype i = 0; i < auftrag.positionen.size(); ++i) {
        const ManuellePosition& p = auftrag.positionen.at(i);
        const int pos = int(i + 1);
        SepaTransaktion t = zahlung(p, auftrag.art, pos, mandate->value(p.MitgliederID), *bekannteBICs);
        t.EndToEndId = SepaEndToEndId(ergebnis.SepaIndex, pos);
        // Gespeichert wird die Buchung, wie sie ist: ganzer Zweck, Name und BIC wie erfasst. Mandat,
        // Unterschriftsdatum und ein ersetzter Zweck stehen nur in der Datei: die Position hält sie
        // fest, damit eine neu erstellte Datei dieselben Zahlungen enthält.
        const QString zweck = t.Verwendungszweck == ManuellZweckErsatz ? t.Verwendungszweck : p.Verwendungszweck;
        fehler = abfrageAusfuehren(position,
            { pos, p.MitgliederID, p.PersonalID, p.TeamPersonalID, leerStattNull(p.Empfaenger), leerStattNull(p.Konto),
                leerStattNull(p.blz), leerStattNull(p.Bankname), t.IBAN,
                leerStattNull(ibanOhneLeerzeichen(p.BIC).toUpper()),
                p.ErloeskontoID.value_or(ManuellErloeskontoVorgabe), t.Betrag.datenbankwert(), leerStattNull(zweck),
                t.EndToEndId, p.ProvAktuell.datenbankwert(), p.ProvVorjahr.datenbankwert(), *nummer, Art,
                auftrag.FirmenID, auftrag.Ausfuehrungstermin, auftrag.Ausfuehrungstermin, anwender, zeitpunkt,
                heute.toString(Qt::ISODate), leerStattNull(sitzung().Computer), leerStattNull(t.MndtId), t.DtOfSgntr });
        if (fehler.istFehler())
            return scheitern(fehler);
        if (p.BuchungID > 0) {
            if (fehler = abfrageAusfuehren(vermerk, { *nummer, p.BuchungID, auftrag.FirmenID, p.eingezogenMit });
                fehler.istFehler())
                return scheitern(fehler);
            if (vermerk.numRowsAffected() != 1)
                veraendert.append(p.MitgliederID);
        }
        ergebnis.summe += t.Betrag;
        transaktionen.append(std::move(t));
        if (fortschritt)
            fortschritt(i + 1, auftrag.positionen.size());
    }
    if (!veraendert.isEmpty())
        return scheitern(manuellAllgemein(
            QStringLiteral("Die SEPA-Datei wurde nicht erstellt. Buchungen, die seit dem Öffnen der Liste ein anderer "
                           "Lauf eingezogen hat oder die gelöscht wurden (Mitglieder-Nr.): %1.")
                .arg(mitgliederNennen(veraendert))));
    ergebnis.anzahl = int(transaktionen.size());

    const QString msgId = SepaMsgId(zeitpunkt) + u'-' + QString::number(*nummer);
    // Ein Testlauf schreibt neben die Datei für die Bank, nie an ihren Platz: sonst läge unter ihrem
    // Namen eine Datei, zu der es keinen Lauf gibt.
    const QString pfad = SepaDateiName(auftrag.ordner, auftrag.art, QString(), auftrag.testlauf);
    SepaKopfdaten kopf = SepaKopfdatenBilden(auftrag, msgId, zeitpunkt, *nummer,
        auftrag.art == SepaArt::Lastschrift ? auftrag.SeqTp : QString());
    kopf.Programmversion = auftrag.Programmversion;
    std::vector<SepaDateiEntwurf> entwuerfe;
    entwuerfe.push_back(SepaDateiVorbereiten(
        auftrag.art, SepaVariante::ManuellerLauf, kopf, transaktionen, auftrag.ordner, { pfad, auftrag.testlauf }));
    SepaDateiEntwurf& entwurf = entwuerfe.front();
    if (!entwurf.bereit())
        return scheitern(
            manuellAllgemein(QStringLiteral("Die SEPA-Datei konnte nicht erstellt werden: %1").arg(entwurf.fehler())));
    // Der Lauf vermerkt den Entwurf seiner Datei in derselben Transaktion: bricht das Programm nach
    // dem Commit ab, bevor die Datei ihren Namen hat, stellt die nächste Prüfung sie fertig. Sonst
    // stünde unter dem Namen weiter die Datei eines früheren Laufs, und der Lauf hätte keine.
    if (fehler = SepaKopfSchreiben(db, auftrag,
            { *nummer, Art, anwender, zeitpunkt, pfad, msgId, ergebnis.anzahl, ergebnis.summe, { pfad },
                { QFileInfo(entwurf.vorlaeufig()).absoluteFilePath() } });
        fehler.istFehler())
        return scheitern(fehler);

    const SepaLaufabschluss abschluss
        = SepaLaufAbschliessen(transaktion, entwuerfe, auftrag.testlauf, *nummer, true);
    ergebnis.laufGespeichert = abschluss.gespeichert;
    if (abschluss.dbFehler.istFehler())
        return manuellGescheitert(ergebnis, abschluss.dbFehler);
    if (!abschluss.fehler.isEmpty())
        return manuellGescheitert(ergebnis, manuellAllgemein(abschluss.fehler));
    if (auftrag.testlauf)
        ergebnis.SepaIndex = 0;
    ergebnis.pfad = entwurf.pfad();
    return ergebnis;
}
