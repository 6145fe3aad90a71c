#include "ManuellerLauf.h"

#include "Datenbank.h"
#include "Fehlerprotokoll.h"
#include "Iban.h"
#include "Mandatsreferenz.h"
#include "Nummernkreise.h"
#include "SepaDatei.h"
#include "SepaLaufschritte.h"
#include "SepaText.h"
#include "Sitzung.h"
#include "Transaktion.h"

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

QString vierstellig(qint64 zahl) { return QString::number(zahl).rightJustified(4, u'0'); }

QString manuellerName(const ManuellePosition& p)
{
    return SepaTextBereinigen(p.Empfaenger.left(ManuellNameLaenge)).trimmed();
}

/// Positionen, die die Datei ungültig oder die Zahlung unmöglich machten; leer, wenn alle gehen.
QString positionenPruefen(const QList<ManuellePosition>& positionen)
{
    QList<qint64> ohneIban, falscheIban, ohneName, ohneBetrag;
    for (const ManuellePosition& p : positionen) {
        if (ibanOhneLeerzeichen(p.IBAN).isEmpty())
            ohneIban.append(p.MitgliederID);
        else if (!IBANPruefen(p.IBAN))
            falscheIban.append(p.MitgliederID);
        if (manuellerName(p).isEmpty())
            ohneName.append(p.MitgliederID);
        if (p.Betrag <= Geld() || Geld::ausCent(p.Betrag.cent()) <= Geld())
            ohneBetrag.append(p.MitgliederID);
    }
    QStringList gruende;
    if (!ohneIban.isEmpty())
        gruende.append(QStringLiteral("Buchungen ohne IBAN (Mitglieder-Nr.): ") + mitgliederNennen(ohneIban));
    if (!falscheIban.isEmpty())
        gruende.append(
            QStringLiteral("Buchungen mit ungültiger IBAN (Mitglieder-Nr.): ") + mitgliederNennen(falscheIban));
    if (!ohneName.isEmpty())
        gruende.append(QStringLiteral("Buchungen ohne Namen (Mitglieder-Nr.): ") + mitgliederNennen(ohneName));
    if (!ohneBetrag.isEmpty())
        gruende.append(QStringLiteral("Buchungen ohne Betrag (Mitglieder-Nr.): ") + mitgliederNennen(ohneBetrag));
    if (gruende.isEmpty())
        return {};
    return QStringLiteral("Die SEPA-Datei wurde nicht erstellt. ") + gruende.join(QStringLiteral("; ")) + u'.';
}

SepaTransaktion zahlung(
    const ManuellePosition& p, qint64 SepaIndex, int pos, const QDate& heute, const QSet<QString>& bekannteBICs)
{
    SepaTransaktion t;
    t.EndToEndId = SepaEndToEndId(SepaIndex, pos);
    // Überwiesen wird in Cent: Lauf, Positionen und Kontrollsumme tragen den Betrag der Datei, sonst
    // wiche die gespeicherte Summe von der der Datei ab und der Lauf ließe sich nicht neu erstellen.
    t.Betrag = Geld::ausCent(p.Betrag.cent());
    t.MndtId = vierstellig(p.MitgliederID > 0 ? p.MitgliederID : pos);
    t.DtOfSgntr = heute;
    t.Name = manuellerName(p);
    t.IBAN = ibanOhneLeerzeichen(p.IBAN).toUpper();
    // Eine BIC, die das Verzeichnis nicht kennt, ließe die Bank die ganze Datei ablehnen; ohne
    // BIC findet sie die Bank über die IBAN.
    const QString bic = ibanOhneLeerzeichen(p.BIC).toUpper();
    t.BIC = bic.isEmpty() || bekannteBICs.isEmpty() || bekannteBICs.contains(bicElfstellig(bic)) ? bic : QString();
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
    if (const QString grund = positionenPruefen(auftrag.positionen); !grund.isEmpty())
        return manuellGescheitert(ergebnis, manuellAllgemein(grund));

    const QString anwender = auftrag.anwender.isEmpty() ? sitzung().Anwender : auftrag.anwender;
    const QDateTime zeitpunkt = auftrag.zeitpunkt.isValid() ? auftrag.zeitpunkt : QDateTime::currentDateTime();
    // "A" steht in den Läufen für eine Abbuchung (eine Lastschrift): eine Überweisung trägt "G", sonst
    // entstünde bei der Neuerstellung aus dem Lauf eine Lastschrift an die Empfänger.
    const QString Art = auftrag.art == SepaArt::Lastschrift ? QStringLiteral("L") : QStringLiteral("G");

    QSqlDatabase db = hauptverbindung();
    Transaktion transaktion(db);
    if (!transaktion.begonnen())
        return manuellGescheitert(ergebnis, transaktion.fehler());
    // Erst zurückrollen, dann protokollieren: sonst verschwände der Eintrag im Logbuch mit dem Lauf.
    const auto scheitern = [&](const DbFehler& f) {
        transaktion.rollback();
        return manuellGescheitert(ergebnis, f);
    };
    DbFehler fehler;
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

    const QDate heute = zeitpunkt.date();
    QList<SepaTransaktion> transaktionen;
    transaktionen.reserve(auftrag.positionen.size());
    for (qsizetype i = 0; i < auftrag.positionen.size(); ++i) {
        const ManuellePosition& p = auftrag.positionen.at(i);
        const int pos = int(i + 1);
        SepaTransaktion t = zahlung(p, *nummer, pos, heute, *bekannteBICs);
        // Gespeichert wird die Buchung, wie sie ist: ganzer Zweck, Name und BIC wie erfasst. Mandat,
        // Unterschriftsdatum und ein ersetzter Zweck stehen nur in der Datei: die Position hält sie
        // fest, damit eine neu erstellte Datei dieselben Zahlungen enthält.
        const QString zweck = t.Verwendungszweck == ManuellZweckErsatz ? t.Verwendungszweck : p.Verwendungszweck;
        fehler = abfrageAusfuehren(position,
            { pos, p.MitgliederID, p.PersonalID, p.TeamPersonalID, leerStattNull(p.Empfaenger), leerStattNull(p.Konto),
                leerStattNull(p.blz), leerStattNull(p.Bankname), t.IBAN,
                leerStattNull(ibanOhneLeerzeichen(p.BIC).toUpper()),
                p.ErloeskontoID.value_or(ManuellErloeskontoVorgabe), t.Betrag.datenbankwert(),
                leerStattNull(zweck), t.EndToEndId, p.ProvAktuell.datenbankwert(),
                p.ProvVorjahr.datenbankwert(), *nummer, Art, auftrag.FirmenID, auftrag.Ausfuehrungstermin,
                auftrag.Ausfuehrungstermin, anwender, zeitpunkt, heute.toString(Qt::ISODate),
                leerStattNull(sitzung().Computer), t.MndtId, t.DtOfSgntr });
        if (fehler.istFehler())
            return scheitern(fehler);
        ergebnis.summe += t.Betrag;
        transaktionen.append(std::move(t));
        if (fortschritt)
            fortschritt(i + 1, auftrag.positionen.size());
    }
    ergebnis.anzahl = int(transaktionen.size());

    const QString msgId = SepaMsgId(zeitpunkt) + u'-' + QString::number(*nummer);
    const QString pfad = SepaDateiName(auftrag.ordner, auftrag.art);
    if (fehler = SepaKopfSchreiben(
            db, auftrag, { *nummer, Art, anwender, zeitpunkt, pfad, msgId, ergebnis.anzahl, ergebnis.summe });
        fehler.istFehler())
        return scheitern(fehler);

    SepaKopfdaten kopf = SepaKopfdatenBilden(auftrag, msgId, zeitpunkt);
    kopf.Programmversion = auftrag.Programmversion;
    SepaDateiEntwurf entwurf
        = SepaDateiVorbereiten(auftrag.art, SepaVariante::ManuellerLauf, kopf, transaktionen, auftrag.ordner);
    if (!entwurf.bereit())
        return scheitern(
            manuellAllgemein(QStringLiteral("Die SEPA-Datei konnte nicht erstellt werden: %1").arg(entwurf.fehler())));

    const SepaLaufabschluss abschluss = SepaLaufAbschliessen(transaktion, entwurf, auftrag.testlauf, *nummer);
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
