#include "Ruecklastschriftzuordnung.h"

#include "Geld.h"

namespace {

const QString Kandidatenspalten = QStringLiteral(
    "SELECT p.SepaIndex, p.Pos, p.MitgliederID, p.Betrag, p.TransaktionsID, p.AusfuehrungDatum, p.RueckbuchungJN, "
    "m.MandatsID FROM SepaPositionen p LEFT JOIN Mitgliederstamm m ON m.FirmenID = p.FirmenID "
    "AND m.MitgliederID = p.MitgliederID WHERE p.FirmenID = ? AND ");
const QString Kandidatenfolge = QStringLiteral(" ORDER BY p.AusfuehrungDatum DESC, p.SepaIndex DESC, p.Pos DESC");

struct Kandidat {
    Einzugsposition position;
    Geld Betrag;
    QString TransaktionsID, MandatsID;
    QDate AusfuehrungDatum;
    bool zurueckgebucht = false;
};

/// Referenzen aus Ziffern gelten ohne führende Nullen (der Lauf füllt sie auf fünf Stellen auf).
QString referenzNormalisiert(const QString& referenz)
{
    QString r = referenz.trimmed();
    bool zahl = false;
    const qulonglong wert = r.toULongLong(&zahl);
    return zahl ? QString::number(wert) : r;
}

/// Der Lauf schreibt ohne Mandats-ID des Mitglieds die laufende Nummer, die auch die End-to-End-Referenz ist.
bool mandatPasst(const QString& imAuszug, const Kandidat& k)
{
    const QString mandat = k.MandatsID.trimmed().isEmpty() ? k.TransaktionsID : k.MandatsID;
    return referenzNormalisiert(imAuszug) == referenzNormalisiert(mandat);
}

} // namespace

Ruecklastschriftzuordnung::Ruecklastschriftzuordnung(QSqlDatabase db, qint64 FirmenID)
    : m_nachIban(db)
    , m_nachReferenz(db)
    , m_FirmenID(FirmenID)
{
    m_nachIban.setForwardOnly(true);
    m_nachReferenz.setForwardOnly(true);
    m_nachIban.prepare(Kandidatenspalten + QStringLiteral("p.IBAN = ?") + Kandidatenfolge);
    m_nachReferenz.prepare(Kandidatenspalten + QStringLiteral("p.TransaktionsID = ?") + Kandidatenfolge);
}

std::optional<Einzugsposition> Ruecklastschriftzuordnung::zuordnen(const Kontoauszugszeile& z, DbFehler* fehler)
{
    if (z.IBAN.isEmpty() && z.EndToEndId.isEmpty())
        return std::nullopt;
    QSqlQuery& q = z.IBAN.isEmpty() ? m_nachReferenz : m_nachIban;
    if (DbFehler f = abfrageAusfuehren(q, { m_FirmenID, z.IBAN.isEmpty() ? z.EndToEndId : z.IBAN }); f.istFehler())
        return fehlerWeitergeben(fehler, f);
    QList<Kandidat> kandidaten;
    while (q.next()) {
        Kandidat k;
        k.position = { q.value(0).toLongLong(), q.value(1).toLongLong(), q.value(2).toLongLong() };
        k.Betrag = Geld::ausVariant(q.value(3));
        k.TransaktionsID = q.value(4).toString().trimmed();
        k.AusfuehrungDatum = q.value(5).toDate();
        k.zurueckgebucht = q.value(6).toBool();
        k.MandatsID = q.value(7).toString();
        if (z.Buchungstag.isValid() && k.AusfuehrungDatum.isValid() && k.AusfuehrungDatum > z.Buchungstag)
            continue;
        kandidaten.append(k);
    }
    q.finish();

    const std::optional<Geld> betrag = z.eingezogenerBetrag();
    // Die jüngste passende; eine noch nicht zurückgebuchte vor einer schon zurückgebuchten.
    const auto beste = [&](auto passt) -> std::optional<Einzugsposition> {
        const Kandidat* gewaehlt = nullptr;
        for (const Kandidat& k : kandidaten)
            if (passt(k) && (!gewaehlt || (gewaehlt->zurueckgebucht && !k.zurueckgebucht)))
                gewaehlt = &k;
        return gewaehlt ? std::optional(gewaehlt->position) : std::nullopt;
    };
    if (!z.EndToEndId.isEmpty()) {
        const auto genau = [&](const Kandidat& k) {
            return k.TransaktionsID == z.EndToEndId && (z.Mandatsreferenz.isEmpty() || mandatPasst(z.Mandatsreferenz, k));
        };
        if (const auto mitBetrag = beste([&](const Kandidat& k) { return genau(k) && betrag && k.Betrag == *betrag; }))
            return mitBetrag;
        if (const auto ohneBetrag = beste(genau))
            return ohneBetrag;
    }
    if (z.IBAN.isEmpty() || !betrag)
        return std::nullopt;
    return beste([&](const Kandidat& k) { return k.Betrag == *betrag; });
}
