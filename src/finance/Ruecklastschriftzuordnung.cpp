#include "Ruecklastschriftzuordnung.h"

#include "SepaText.h"
#include "Stapeleinfuegung.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace {

/// Referenzen aus Ziffern gelten ohne führende Nullen (der Lauf füllt sie auf fünf Stellen auf).
QString referenzNormalisiert(const QString& referenz)
{
    QString r = referenz.trimmed();
    bool zahl = false;
    const qulonglong wert = r.toULongLong(&zahl);
    // "00042" and "42" both become "42". Text with letters, or a number too large for 64 bits,
    // fails the conversion and is compared as trimmed text.
    return zahl ? QString::number(wert) : r;
}

/// Ein Name zum Vergleichen: umschrieben wie im Zahlungsverkehr (der Lauf schrieb ihn so, die
/// Bank des Mitglieds schreibt ihn womöglich mit Umlauten und Akzenten), in Großbuchstaben, die
/// Wörter sortiert ("Adler, Eva" ist "Eva Adler", "René Müller" ist "Rene Mueller").
QStringList nameZumVergleich(const QString& name)
{
    const QString t = SepaTextBereinigen(name).toUpper();
    QStringList woerter;
    QString wort;
    for (const QChar c : std::as_const(t)) {
        if (c.isLetterOrNumber()) {
            wort.append(c);
        } else if (!wort.isEmpty()) {
            woerter.append(wort);
            wort.clear();
        }
    }
    if (!wort.isEmpty())
        woerter.append(wort);
    woerter.sort();
    return woerter;
}

/// Die Währung einer Zeile; ein CSV-Auszug ohne Angabe meint Euro, wie die Läufe.
QString waehrungDerZeile(const QString& w) { return w.isEmpty() ? QStringLiteral("EUR") : w.toUpper(); }

/**
 * Die gesuchten IBANs und Referenzen, nur in dieser Verbindung sichtbar. Sie bleibt für den
 * nächsten Import der Verbindung stehen, geleert: eine Tabelle zu entfernen scheitert, solange
 * irgendeine Abfrage der Verbindung offen ist.
 */
DbFehler suchtabelleFuellen(QSqlDatabase db, const QSet<QString>& ibans, const QSet<QString>& referenzen)
{
    // The order matters: the table may still hold the keys of an earlier call on this connection,
    // and without the DELETE those would bring in positions for returns of another statement.
    for (const char* anweisung : { "CREATE TEMPORARY TABLE IF NOT EXISTS RuecklastschriftSuche (IBAN TEXT, Referenz TEXT)",
             "DELETE FROM RuecklastschriftSuche" }) {
        QSqlQuery q(db);
        if (!q.exec(QString::fromLatin1(anweisung)))
            return abfrageFehler(q);
    }
    Stapeleinfuegung suche(db, QStringLiteral("RuecklastschriftSuche"), { QStringLiteral("IBAN"), QStringLiteral("Referenz") });
    // A typed null, so that the unused column is stored as NULL and the query's IS NOT NULL can
    // tell the two kinds of row apart.
    const QVariant leer(QMetaType::fromType<QString>());
    for (const QString& iban : ibans)
        if (DbFehler f = suche.zeile({ iban, leer }); f.istFehler())
            return f;
    for (const QString& referenz : referenzen)
        if (DbFehler f = suche.zeile({ leer, referenz }); f.istFehler())
            return f;
    return suche.abschliessen();
}

} // namespace

std::optional<Ruecklastschriftzuordnung> Ruecklastschriftzuordnung::laden(
    QSqlDatabase db, qint64 FirmenID, const QList<const Kontoauszugszeile*>& ruecklastschriften, DbFehler* fehler)
{
    // Wie eine einzelne Rücklastschrift gesucht wird: über ihre IBAN, ohne IBAN über die Referenz.
    QSet<QString> ibans, referenzen;
    for (const Kontoauszugszeile* z : ruecklastschriften) {
        if (!z->IBAN.isEmpty())
            ibans.insert(z->IBAN);
        else if (!z->EndToEndId.isEmpty())
            referenzen.insert(z->EndToEndId);
    }
    Ruecklastschriftzuordnung zuordnung;
    if (ibans.isEmpty() && referenzen.isEmpty())
        return zuordnung;
    DbFehler f = suchtabelleFuellen(db, ibans, referenzen);
    if (!f.istFehler())
        f = zugeordneteLesen(db, FirmenID, zuordnung.m_zugeordnet);
    if (!f.istFehler() && !ibans.isEmpty())
        f = kandidatenLesen(db, FirmenID, QStringLiteral("IBAN"), zuordnung.m_nachIban);
    if (!f.istFehler() && !referenzen.isEmpty())
        f = kandidatenLesen(db, FirmenID, QStringLiteral("Referenz"), zuordnung.m_nachReferenz);
    if (f.istFehler())
        return fehlerWeitergeben(fehler, f);
    return zuordnung;
}

DbFehler Ruecklastschriftzuordnung::kandidatenLesen(
    QSqlDatabase db, qint64 FirmenID, const QString& spalte, Kandidatenliste& ziel)
{
    const QString positionsspalte = spalte == QLatin1String("IBAN") ? QStringLiteral("p.IBAN") : QStringLiteral("p.TransaktionsID");
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral(
            "SELECT %1, p.SepaIndex, p.Pos, p.MitgliederID, p.Betrag, p.TransaktionsID, p.AusfuehrungDatum, "
            "p.RueckbuchungJN, p.MandatsID, m.MandatsID, p.Empfaenger, m.Vorname, m.Name, k.Waehrung "
            "FROM SepaPositionen p LEFT JOIN Mitgliederstamm m ON m.FirmenID = p.FirmenID "
            "AND m.MitgliederID = p.MitgliederID LEFT JOIN SepaKopf k ON k.SepaIndex = p.SepaIndex "
            "WHERE p.FirmenID = ? AND COALESCE(p.Art, '') <> 'G' "
            "AND %1 IN (SELECT %2 FROM RuecklastschriftSuche WHERE %2 IS NOT NULL) "
            "ORDER BY p.AusfuehrungDatum DESC, p.SepaIndex DESC, p.Pos DESC")
                       .arg(positionsspalte, spalte)))
        return abfrageFehler(q);
    if (DbFehler f = abfrageAusfuehren(q, { FirmenID }); f.istFehler())
        return f;
    while (q.next()) {
        Kandidat k;
        k.position = { q.value(1).toLongLong(), q.value(2).toLongLong(), q.value(3).toLongLong() };
        k.Betrag = Geld::ausVariant(q.value(4));
        k.TransaktionsID = q.value(5).toString().trimmed();
        k.AusfuehrungDatum = q.value(6).toDate();
        k.zurueckgebucht = q.value(7).toBool();
        // Das Mandat des Einzugs; Positionen früherer Versionen haben keines, dann das des Mitglieds.
        k.MandatsID = q.value(8).toString().trimmed();
        if (k.MandatsID.isEmpty())
            k.MandatsID = q.value(9).toString();
        // Der Name, unter dem eingezogen wurde; fehlt er, der des Mitglieds.
        k.Name = q.value(10).toString().trimmed();
        if (k.Name.isEmpty())
            k.Name = (q.value(11).toString() + u' ' + q.value(12).toString()).trimmed();
        // Ein Lauf ohne Kopf (oder ohne Angabe) zieht Euro ein.
        k.Waehrung = waehrungDerZeile(q.value(13).toString().trimmed());
        ziel[q.value(0).toString()].append(std::move(k));
    }
    return q.lastError().isValid() ? abfrageFehler(q) : DbFehler {};
}

DbFehler Ruecklastschriftzuordnung::zugeordneteLesen(QSqlDatabase db, qint64 FirmenID, QSet<Positionsschluessel>& ziel)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral("SELECT SepaIndex, SepaPos FROM Kontoauszuege WHERE FirmenID = ? AND SepaIndex IS NOT NULL")))
        return abfrageFehler(q);
    if (DbFehler f = abfrageAusfuehren(q, { FirmenID }); f.istFehler())
        return f;
    while (q.next())
        ziel.insert({ q.value(0).toLongLong(), q.value(1).toLongLong() });
    return q.lastError().isValid() ? abfrageFehler(q) : DbFehler {};
}

Ruecklastschriftziel Ruecklastschriftzuordnung::zuordnen(const Kontoauszugszeile& z)
{
    const auto ohne = [](const QString& hinweis) { return Ruecklastschriftziel { std::nullopt, hinweis }; };
    if (z.IBAN.isEmpty() && z.EndToEndId.isEmpty())
        return ohne(QStringLiteral("Die Rücklastschrift nennt weder IBAN noch End-to-End-Referenz."));
    QList<Kandidat> gefunden = z.IBAN.isEmpty() ? m_nachReferenz.value(z.EndToEndId) : m_nachIban.value(z.IBAN);
    if (gefunden.isEmpty())
        return ohne(z.IBAN.isEmpty()
                ? QStringLiteral("Kein Einzug mit der End-to-End-Referenz %1 (die Rücklastschrift nennt keine IBAN).")
                      .arg(z.EndToEndId)
                : QStringLiteral("Kein Einzug von der IBAN %1.").arg(z.IBAN));

    // Der Lauf schreibt ohne Mandats-ID des Mitglieds die laufende Nummer, die auch die End-to-End-Referenz ist.
    const auto mandatPasst = [&z](const Kandidat& k) {
        const QString mandat = k.MandatsID.trimmed().isEmpty() ? k.TransaktionsID : k.MandatsID;
        return referenzNormalisiert(z.Mandatsreferenz) == referenzNormalisiert(mandat);
    };
    // Jede Bedingung siebt die Positionen; bleibt keine, sagt ihr Hinweis, woran es lag.
    const auto sieben = [&gefunden](auto passt) {
        gefunden.removeIf([&passt](const Kandidat& k) { return !passt(k); });
        return !gefunden.isEmpty();
    };
    // Dieselbe Referenz allein kann jeden Lauf meinen: ohne IBAN muss das Mandat oder der Name stimmen.
    const QStringList name = nameZumVergleich(z.Name);
    if (z.IBAN.isEmpty()) {
        if (!sieben([&](const Kandidat& k) {
                return (!z.Mandatsreferenz.isEmpty() && mandatPasst(k))
                    || (!name.isEmpty() && nameZumVergleich(k.Name) == name);
            }))
            return ohne(QStringLiteral("Ohne IBAN ist die End-to-End-Referenz %1 nicht eindeutig: weder Mandatsreferenz "
                                       "noch Name stimmen mit einem Einzug überein.")
                            .arg(z.EndToEndId));
    }
    const QString waehrung = waehrungDerZeile(z.Waehrung);
    if (!sieben([&waehrung](const Kandidat& k) { return k.Waehrung == waehrung; }))
        return ohne(QStringLiteral("Kein passender Einzug in %1.").arg(waehrung));
    if (!z.Buchungstag.isValid())
        return ohne(QStringLiteral("Ohne Buchungstag lässt sich der Einzug nicht bestimmen."));
    // Eine Erstattung auf Verlangen (MD06) kommt bis 8 Wochen nach dem Einzug, eine nicht
    // autorisierte Lastschrift bis 13 Monate danach; andere Rückgaben früher.
    const bool erstattung = z.Rueckgabegrund.compare(QLatin1String("MD06"), Qt::CaseInsensitive) == 0;
    const QDate fruehester = erstattung ? z.Buchungstag.addDays(-8 * 7) : z.Buchungstag.addMonths(-13);
    if (!sieben([&](const Kandidat& k) {
            return k.AusfuehrungDatum.isValid() && k.AusfuehrungDatum < z.Buchungstag && k.AusfuehrungDatum >= fruehester;
        }))
        return ohne(QStringLiteral("Kein passender Einzug in den %1 vor dem Buchungstag %2.")
                        .arg(erstattung ? QStringLiteral("8 Wochen (Erstattung, MD06)") : QStringLiteral("13 Monaten"),
                            z.Buchungstag.toString(QStringLiteral("dd.MM.yyyy"))));

    // Zahlt eine IBAN für mehrere Mitglieder (ein Familienkonto), sagen Mandat oder Name der
    // Rücklastschrift, wessen Einzug zurückkam; stimmen sie bei keinem, bleibt es offen.
    const auto mitgliederVon = [](const QList<Kandidat>& liste, auto passt) {
        QList<qint64> mitglieder;
        for (const Kandidat& k : liste)
            if (passt(k) && !mitglieder.contains(k.position.MitgliederID))
                mitglieder.append(k.position.MitgliederID);
        return mitglieder;
    };
    const auto alle = [](const Kandidat&) { return true; };
    if (mitgliederVon(gefunden, alle).size() > 1 && !z.Mandatsreferenz.isEmpty()
        && !mitgliederVon(gefunden, mandatPasst).isEmpty())
        gefunden.removeIf([&mandatPasst](const Kandidat& k) { return !mandatPasst(k); });
    const auto namePasst = [&name](const Kandidat& k) { return nameZumVergleich(k.Name) == name; };
    if (mitgliederVon(gefunden, alle).size() > 1 && !name.isEmpty() && !mitgliederVon(gefunden, namePasst).isEmpty())
        gefunden.removeIf([&namePasst](const Kandidat& k) { return !namePasst(k); });

    const std::optional<Geld> betrag = z.eingezogenerBetrag();
    const auto belegt = [this](const Kandidat& k) {
        return k.zurueckgebucht || m_zugeordnet.contains({ k.position.SepaIndex, k.position.Pos });
    };
    QList<qint64> mehrdeutig; // die Mitglieder, zwischen denen eine Stufe nicht entscheidet
    // Die jüngste passende; eine freie vor einer schon zurückgebuchten oder zugeordneten. Passen
    // Einzüge verschiedener Mitglieder, wäre jede Wahl geraten.
    const auto beste = [&](auto passt) -> std::optional<Einzugsposition> {
        if (const QList<qint64> mitglieder = mitgliederVon(gefunden, passt); mitglieder.size() > 1) {
            mehrdeutig = mitglieder;
            return std::nullopt;
        }
        const Kandidat* gewaehlt = nullptr;
        for (const Kandidat& k : std::as_const(gefunden))
            if (passt(k) && (!gewaehlt || (belegt(*gewaehlt) && !belegt(k))))
                gewaehlt = &k;
        if (!gewaehlt)
            return std::nullopt;
        m_zugeordnet.insert({ gewaehlt->position.SepaIndex, gewaehlt->position.Pos });
        return gewaehlt->position;
    };
    const auto mehrdeutigText = [&]() {
        std::sort(mehrdeutig.begin(), mehrdeutig.end());
        QStringList nummern;
        for (const qint64 m : std::as_const(mehrdeutig))
            nummern.append(QString::number(m));
        return ohne(QStringLiteral("Einzüge mehrerer Mitglieder (Nr. %1) passen zu der Rücklastschrift %2; weder "
                                   "Mandatsreferenz noch Name zeigen, wessen Lastschrift zurückkam.")
                        .arg(nummern.join(QStringLiteral(", ")),
                            z.IBAN.isEmpty() ? QStringLiteral("mit der End-to-End-Referenz ") + z.EndToEndId
                                             : QStringLiteral("von der IBAN ") + z.IBAN));
    };
    if (!z.EndToEndId.isEmpty()) {
        const auto genau = [&](const Kandidat& k) {
            return k.TransaktionsID == z.EndToEndId && (z.Mandatsreferenz.isEmpty() || mandatPasst(k));
        };
        if (const auto mitBetrag = beste([&](const Kandidat& k) { return genau(k) && betrag && k.Betrag == *betrag; }))
            return { mitBetrag, {} };
        if (!mehrdeutig.isEmpty())
            return mehrdeutigText();
        if (const auto ohneBetrag = beste(genau))
            return { ohneBetrag, {} };
        if (!mehrdeutig.isEmpty())
            return mehrdeutigText();
    }
    if (z.IBAN.isEmpty())
        return ohne(QStringLiteral("Kein Einzug mit der End-to-End-Referenz %1 und der Mandatsreferenz %2.")
                        .arg(z.EndToEndId, z.Mandatsreferenz));
    if (!betrag)
        return ohne(QStringLiteral("Die Rücklastschrift nennt keinen Betrag, über den sich der Einzug bestimmen ließe."));
    if (const auto mitBetrag = beste([&](const Kandidat& k) { return k.Betrag == *betrag; }))
        return { mitBetrag, {} };
    if (!mehrdeutig.isEmpty())
        return mehrdeutigText();
    return ohne(QStringLiteral("Kein Einzug über %1 %2 von der IBAN %3.").arg(betrag->deutsch(), waehrung, z.IBAN));
}
