#include "Einzugspruefung.h"

#include "GlaeubigerId.h"
#include "Iban.h"
#include "Mandatsreferenz.h"
#include "SepaLaufschritte.h"
#include "SepaText.h"

#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace {

/// Die längste Mandatsreferenz, die die Formate annehmen.
constexpr qsizetype ReferenzHoechstlaenge = 35;


/// Zeichen, die eine Mandatsreferenz tragen darf (der Zeichensatz der Bank für Kennungen).
bool referenzzeichen(QChar c, bool leerzeichen)
{
    const char16_t u = c.unicode();
    if ((u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9'))
        return true;
    if (u == u' ')
        return leerzeichen;
    return QStringView(u"+?/-:().,'").contains(c);
}

/// Das Land der Anschrift: das des Mitglieds, ohne gültiges Kürzel das seiner IBAN.
QString anschriftLand(const Zahlerangaben& z)
{
    const QString land = z.Land.trimmed().toUpper();
    const bool kuerzel
        = land.size() == 2 && std::all_of(land.cbegin(), land.cend(), [](QChar c) { return c >= u'A' && c <= u'Z'; });
    return kuerzel ? land : ibanLand(z.IBAN);
}

Zahlerangaben zahlerDesBeitrags(const FaelligerBeitrag& b)
{
    return { b.IBAN, b.BIC, b.Strasse, b.plz, b.Ort, b.Land };
}

/// Die Mandatsreferenz, unter der ein neuer Lauf den Beitrag einzieht.
QString einzugReferenz(const FaelligerBeitrag& b)
{
    return SepaMandatsreferenzDesMitglieds(b.MandatsID, b.schluessel.MitgliederID);
}

/// Hängt einen Grund an, wenn Mitglieder ihn haben.
void grundNennen(QStringList& gruende, const QString& text, const QList<qint64>& mitglieder)
{
    if (mitglieder.isEmpty())
        return;
    gruende.append(text + mitgliederNennen(mitglieder));
}

/// Ein Mitglied höchstens einmal je Grund, auch mit mehreren Zahlungszeilen.
void einmalAnhaengen(QList<qint64>& liste, qint64 nr)
{
    if (!liste.contains(nr))
        liste.append(nr);
}

} // namespace

QList<qint64> nachAustrittFaelligeAbtrennen(QList<Einzug>& einzuege)
{
    QList<qint64> ausgetreten;
    einzuege.removeIf([&](const Einzug& e) {
        const FaelligerBeitrag& b = *e.beitrag;
        if (!b.Austrittsdatum.isValid() || b.schluessel.Faelligkeit <= b.Austrittsdatum)
            return false;
        einmalAnhaengen(ausgetreten, b.schluessel.MitgliederID);
        return true;
    });
    std::sort(ausgetreten.begin(), ausgetreten.end());
    return ausgetreten;
}

std::optional<Mandatsreferenzen> mandatsreferenzenLesen(QSqlDatabase db, qint64 FirmenID, DbFehler* fehler)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral(
        "SELECT m.MitgliederID, COALESCE(NULLIF(z.MandatsID, ''), m.MandatsID) FROM Mitgliederstamm m "
        "LEFT JOIN MitgliederZahlungslauf z ON z.FirmenID = m.FirmenID AND z.MitgliederID = m.MitgliederID "
        "WHERE m.FirmenID = ? AND m.Verarbeitungsstatus BETWEEN 10 AND 30"));
    if (*fehler = abfrageAusfuehren(q, { FirmenID }); fehler->istFehler())
        return std::nullopt;
    Mandatsreferenzen referenzen;
    while (q.next())
        einmalAnhaengen(referenzen[SepaMandatsreferenzDesMitglieds(q.value(1).toString(), q.value(0).toLongLong())],
            q.value(0).toLongLong());
    if (q.lastError().isValid()) {
        *fehler = abfrageFehler(q);
        return std::nullopt;
    }
    return referenzen;
}

QString einzuegePruefen(const QList<Einzug>& einzuege, const Lastschriftpruefung& pruefung)
{
    QList<qint64> ohneIban, falscheIban, ausserhalbSepa, ohneBetrag, zuHoch, ohneIntervall, ohneName, ohneUnterschrift,
        kuenftigeUnterschrift, referenzZuLang, referenzZeichen, ohneAnschrift, ohneBic, endetNebenAnderen;
    // Je Mitglied und Referenz: wie viele Lastschriften der Lauf aus dem Mandat zieht, und ob eine es beendet.
    QHash<std::pair<qint64, QString>, std::pair<int, bool>> jeMandat;
    // Je Referenz die Mitglieder, die sie tragen: eine Referenz gehört zu genau einem Mandat.
    Mandatsreferenzen referenzen;
    referenzen.reserve(einzuege.size());
    for (const Einzug& e : einzuege) {
        const FaelligerBeitrag& b = *e.beitrag;
        const qint64 nr = b.schluessel.MitgliederID;
        if (ibanOhneLeerzeichen(b.IBAN).isEmpty())
            einmalAnhaengen(ohneIban, nr);
        else if (!IBANPruefen(b.IBAN))
            einmalAnhaengen(falscheIban, nr);
        else if (!ibanImSepaRaum(b.IBAN))
            einmalAnhaengen(ausserhalbSepa, nr);
        else
            zahlerAusserhalbEwrPruefen(zahlerDesBeitrags(b), nr, &ohneAnschrift, &ohneBic);
        if (e.betrag <= Geld())
            einmalAnhaengen(ohneBetrag, nr);
        else if (e.betrag > SepaHoechstbetrag)
            einmalAnhaengen(zuHoch, nr);
        // Ohne Intervall bliebe die Fälligkeit stehen, und der nächste Lauf zöge denselben Beitrag.
        if (b.Intervall < 1)
            einmalAnhaengen(ohneIntervall, nr);
        if (einzugKontoinhaber(b).isEmpty())
            einmalAnhaengen(ohneName, nr);
        if (!b.AusgestelltAm.isValid())
            einmalAnhaengen(ohneUnterschrift, nr);
        else if (b.AusgestelltAm > pruefung.heute)
            einmalAnhaengen(kuenftigeUnterschrift, nr);
        const QString referenz = einzugReferenz(b);
        if (referenz.size() > ReferenzHoechstlaenge)
            einmalAnhaengen(referenzZuLang, nr);
        else if (!std::all_of(referenz.cbegin(), referenz.cend(),
                     [&](QChar c) { return referenzzeichen(c, pruefung.leerzeichenInReferenz); }))
            einmalAnhaengen(referenzZeichen, nr);
        einmalAnhaengen(referenzen[referenz], nr);
        auto& mandat = jeMandat[{ nr, referenz }];
        ++mandat.first;
        mandat.second = mandat.second || SepaMandatEndet(e.SeqTp);
    }
    // Nach einer einmaligen oder letztmaligen Lastschrift gibt es das Mandat nicht mehr: eine
    // zweite aus ihm im selben Lauf wiese die Bank zurück (oder zöge aus einem beendeten Mandat ein).
    for (auto it = jeMandat.cbegin(); it != jeMandat.cend(); ++it)
        if (it->second && it->first > 1)
            einmalAnhaengen(endetNebenAnderen, it.key().first);
    std::sort(endetNebenAnderen.begin(), endetNebenAnderen.end());
    if (pruefung.mandant) {
        for (auto it = referenzen.begin(); it != referenzen.end(); ++it) {
            const auto andere = pruefung.mandant->constFind(it.key());
            // Meist trägt nur das eine Mitglied die Referenz, das sie auch im Lauf trägt.
            if (andere == pruefung.mandant->cend() || *andere == *it)
                continue;
            for (const qint64 nr : *andere)
                einmalAnhaengen(*it, nr);
        }
    }
    QStringList gruende;
    grundNennen(gruende, QStringLiteral("Mitglieder ohne IBAN: "), ohneIban);
    grundNennen(gruende, QStringLiteral("Mitglieder mit ungültiger IBAN: "), falscheIban);
    grundNennen(gruende, QStringLiteral("Mitglieder mit einer IBAN außerhalb des SEPA-Raums: "), ausserhalbSepa);
    zahlerAusserhalbEwrNennen(gruende, ohneAnschrift, ohneBic);
    grundNennen(gruende, QStringLiteral("Mitglieder ohne Betrag: "), ohneBetrag);
    grundNennen(gruende,
        QStringLiteral("Mitglieder mit einem Betrag über dem SEPA-Höchstbetrag von %1 EUR: ")
            .arg(SepaHoechstbetrag.deutsch()),
        zuHoch);
    grundNennen(gruende, QStringLiteral("Mitglieder ohne Einzugsintervall: "), ohneIntervall);
    grundNennen(gruende, QStringLiteral("Mitglieder ohne Namen des Kontoinhabers: "), ohneName);
    grundNennen(gruende, QStringLiteral("Mitglieder ohne Unterschriftsdatum des Mandats: "), ohneUnterschrift);
    grundNennen(gruende,
        QStringLiteral("Mitglieder mit einer einmaligen oder letztmaligen Lastschrift (OOFF, FNAL) neben einer "
                       "weiteren Lastschrift desselben Mandats: "),
        endetNebenAnderen);
    grundNennen(gruende,
        QStringLiteral("Mitglieder mit einem Unterschriftsdatum des Mandats nach dem %1: ")
            .arg(pruefung.heute.toString(QStringLiteral("dd.MM.yyyy"))),
        kuenftigeUnterschrift);
    grundNennen(gruende,
        QStringLiteral("Mitglieder mit einer Mandatsreferenz über %1 Zeichen: ").arg(ReferenzHoechstlaenge),
        referenzZuLang);
    grundNennen(gruende,
        QStringLiteral("Mitglieder mit Zeichen in der Mandatsreferenz, die die Bank nicht annimmt "
                       "(erlaubt: Buchstaben a-z, Ziffern und + ? / - : ( ) . , '%1): ")
            .arg(pruefung.leerzeichenInReferenz ? QStringLiteral(" sowie Leerzeichen") : QString()),
        referenzZeichen);
    // Nach Referenz geordnet, damit die Meldung bei jedem Lauf gleich lautet.
    QMap<QString, QList<qint64>> doppelt;
    for (auto it = referenzen.begin(); it != referenzen.end(); ++it)
        if (it->size() > 1) {
            std::sort(it->begin(), it->end());
            doppelt.insert(it.key(), *it);
        }
    for (auto it = doppelt.cbegin(); it != doppelt.cend(); ++it)
        gruende.append(QStringLiteral("dieselbe Mandatsreferenz \"%1\" bei den Mitgliedern %2")
                           .arg(it.key(), mitgliederNennen(*it)));
    if (gruende.isEmpty())
        return {};
    return QStringLiteral("Der Einzug wurde nicht ausgeführt. ") + gruende.join(QStringLiteral("; ")) + u'.';
}

SepaAnschrift zahlerAnschrift(const Zahlerangaben& z)
{
    if (!ibanAusserhalbEwr(z.IBAN))
        return {};
    return { sepaLaufText(z.Strasse), sepaLaufText(z.plz), sepaLaufText(z.Ort), anschriftLand(z) };
}

void zahlerAusserhalbEwrPruefen(const Zahlerangaben& z, qint64 nr, QList<qint64>* ohneAnschrift, QList<qint64>* ohneBic)
{
    if (!ibanAusserhalbEwr(z.IBAN))
        return;
    const SepaAnschrift anschrift = zahlerAnschrift(z);
    if (anschrift.Ort.isEmpty() || anschrift.Strasse.isEmpty())
        einmalAnhaengen(*ohneAnschrift, nr);
    // Eine BIC eines anderen Landes ließe lastschriftBilden weg; ohne BIC lehnte die Bank die Lastschrift ab.
    if (!BICFormPruefen(sepaKennung(z.BIC)) || !bicPasstZurIban(z.BIC, z.IBAN))
        einmalAnhaengen(*ohneBic, nr);
}

void zahlerAusserhalbEwrNennen(QStringList& gruende, const QList<qint64>& ohneAnschrift, const QList<qint64>& ohneBic)
{
    grundNennen(gruende,
        QStringLiteral("Mitglieder mit einer Bank außerhalb des EWR ohne Anschrift (Straße und Ort): "), ohneAnschrift);
    grundNennen(gruende, QStringLiteral("Mitglieder mit einer Bank außerhalb des EWR ohne BIC ihrer Bank: "), ohneBic);
}

QString sepaBicDerZahlung(const QString& IBAN, const QString& BIC, const QSet<QString>& bekannteBICs)
{
    // Eine BIC, die das Verzeichnis nicht mehr kennt (Bankfusion), ließe die Bank die ganze
    // Datei ablehnen; eine BIC eines anderen Landes als die IBAN gehört zu einem anderen Konto.
    // Ohne BIC findet die Bank das Konto über die IBAN.
    // Außerhalb des EWR ist die BIC Pflicht (zahlerAusserhalbEwrPruefen verlangt die ihres Landes);
    // das Verzeichnis der Bundesbank kennt dort keine Bank und kann sie weder bestätigen noch widerlegen.
    const QString bic = bicElfstellig(BIC);
    const bool bekannt = ibanAusserhalbEwr(IBAN) || bekannteBICs.isEmpty() || bekannteBICs.contains(bic);
    return bekannt && bicPasstZurIban(BIC, IBAN) ? sepaKennung(BIC) : QString();
}

QString einzugKontoinhaber(const FaelligerBeitrag& b)
{
    const QString inhaber = sepaLaufText(b.Kontoinhaber);
    return inhaber.isEmpty() ? sepaLaufText(b.Vorname + u' ' + b.Name) : inhaber;
}

QString einzugVerwendungszweck(const FaelligerBeitrag& b)
{
    const QString zweck = sepaLaufText(b.SepaZweck);
    return zweck.isEmpty() ? QStringLiteral("Ihr Beitrag bis ") + QString::number(b.schluessel.MitgliederID) : zweck;
}

SepaTransaktion lastschriftBilden(const Einzug& e, qint64 laufnummer, int nummer, const QSet<QString>& bekannteBICs)
{
    const FaelligerBeitrag& b = *e.beitrag;
    SepaTransaktion t;
    t.EndToEndId = SepaEndToEndId(laufnummer, nummer);
    t.Betrag = e.betrag;
    t.MndtId = einzugReferenz(b);
    t.DtOfSgntr = b.AusgestelltAm;
    t.Name = einzugKontoinhaber(b);
    t.IBAN = sepaKennung(b.IBAN);
    t.BIC = sepaBicDerZahlung(b.IBAN, b.BIC, bekannteBICs);
    t.Verwendungszweck = einzugVerwendungszweck(b);
    t.Anschrift = zahlerAnschrift(zahlerDesBeitrags(b));
    return t;
}

QString schemafehlerMitMitglied(const QString& fehler, const SepaKopfdaten& kopf,
    const QList<SepaTransaktion>& transaktionen, const QList<const Einzug*>& einzuege)
{
    static const QRegularExpression zeileDerMeldung(QStringLiteral("\\(Zeile (\\d+)\\)"));
    const QRegularExpressionMatch m = zeileDerMeldung.match(fehler);
    if (!m.hasMatch())
        return fehler;
    const qsizetype gesucht = m.captured(1).toLongLong();
    const QString text = SepaDokumentErstellen(SepaArt::Lastschrift, SepaVariante::Einzugslauf, kopf, transaktionen);
    qsizetype zeile = 1;
    qsizetype lastschrift = -1; // die Lastschrift, in der die Zeile steht; -1: im Kopf
    for (QStringView z : QStringView(text).split(u'\n')) {
        if (z.trimmed() == u"<DrctDbtTxInf>")
            ++lastschrift;
        if (zeile == gesucht)
            break;
        ++zeile;
    }
    if (zeile != gesucht || lastschrift < 0 || lastschrift >= einzuege.size())
        return fehler;
    return fehler
        + QStringLiteral(" (in der Lastschrift von Mitglied %1)")
              .arg(einzuege.at(lastschrift)->beitrag->schluessel.MitgliederID);
}
