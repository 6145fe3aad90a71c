/*
 * Turns a bank statement file into rows of Kontoauszuege and reports what became of them.
 * kontoauszugImportieren reads the file, checks the account and hands the rows to
 * kontoauszugZeilenSpeichern, which works inside one outer transaction: it loads the known keys,
 * drops rows that already have one, matches the remaining returned debits and then writes in
 * sections, each under its own savepoint. Matching has to precede writing because the matched
 * position is part of the stored row. A failure after the transaction has begun rolls it back and
 * yields a fresh result with an error text and zero counts.
 */
#include "KontoauszugImport.h"

#include "Auszugskonto.h"
#include "Datenbank.h"
#include "Fehlerprotokoll.h"
#include "KontoauszugDatei.h"
#include "Ruecklastschriftzuordnung.h"
#include "Stapeleinfuegung.h"
#include "Transaktion.h"

#include <QSet>
#include <QSqlQuery>

namespace {

/**
 * So viele Zeilen schreibt der Import unter einem Sicherungspunkt. Scheitert ein Abschnitt,
 * schreibt er dessen Zeilen einzeln noch einmal, um die schuldige Zeile zu nennen (auf dem
 * Server fasst eine Anweisung viele Zeilen zusammen und sagt nicht, welche scheiterte).
 */
constexpr qsizetype ZeilenJeAbschnitt = 1000;

// Empty text is stored as NULL; the null value still carries its type, so it is bound as a string.
QVariant textwert(const QString& t) { return t.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(t); }
QVariant datumswert(const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(QMetaType::fromType<QDate>()); }
QVariant betragswert(const std::optional<Geld>& g)
{
    return g ? g->datenbankwert() : QVariant(QMetaType::fromType<QString>());
}
// Zero means "not set" and becomes NULL. zugeordneteLesen treats each row whose SepaIndex is not
// NULL as matched, so a stored 0 would count as a position.
QVariant zahlwert(qint64 n) { return n != 0 ? QVariant(n) : QVariant(QMetaType::fromType<qint64>()); }

const QStringList& auszugsspalten()
{
    // Columns and values are paired by position alone: a column added or moved here needs the same
    // change in zeilenwerte.
    static const QStringList spalten { QStringLiteral("Auftragskonto"), QStringLiteral("Buchungstag"),
        QStringLiteral("Valutadatum"), QStringLiteral("Buchungstext"), QStringLiteral("Verwendungszweck"),
        QStringLiteral("GlaeubigerID"), QStringLiteral("Mandatsreferenz"), QStringLiteral("KundenreferenzEndToEnd"),
        QStringLiteral("Sammlerreferenz"), QStringLiteral("LastschriftUrsprungsbetrag"),
        QStringLiteral("AuslagenersatzRuecklastschrift"), QStringLiteral("Zahlungspflichtiger"), QStringLiteral("IBAN"),
        QStringLiteral("BIC"), QStringLiteral("Betrag"), QStringLiteral("Waehrung"), QStringLiteral("Info"),
        QStringLiteral("Buchungscode"), QStringLiteral("Rueckgabegrund"), QStringLiteral("SepaIndex"),
        QStringLiteral("SepaPos"), QStringLiteral("MitgliederID"), QStringLiteral("Zuordnungshinweis"),
        QStringLiteral("Zeilenschluessel"),
        QStringLiteral("FirmenID"), QStringLiteral("FirmenBankID"), QStringLiteral("DatumErstellt") };
    return spalten;
}

/// Eine neue Zeile des Auszugs, wie sie gespeichert wird.
struct NeueZeile {
    // Points into the list given to kontoauszugZeilenSpeichern, which must stay alive and
    // unchanged until the rows are written.
    const Kontoauszugszeile* zeile;
    QString schluessel;
    std::optional<Einzugsposition> position;
    QString hinweis; ///< eine Rücklastschrift ohne Position: warum
};

// The values shared by the rows of one import. A FirmenBankID of 0 is stored as NULL, FirmenID as
// it is.
struct Auszugskopf {
    qint64 FirmenID;
    qint64 FirmenBankID;
    QDate heute;
};

/// Die Werte einer Zeile in der Reihenfolge von auszugsspalten().
QVariantList zeilenwerte(const NeueZeile& n, const Auszugskopf& kopf)
{
    const Kontoauszugszeile& z = *n.zeile;
    const Einzugsposition p = n.position.value_or(Einzugsposition {});
    // Pos does not go through zahlwert when there is a position: a Pos of 0 is then stored as 0,
    // and NULL is left to mean "no position".
    return { textwert(z.Auftragskonto), datumswert(z.Buchungstag), datumswert(z.Valutadatum), textwert(z.Buchungstext),
        leerStattNull(z.Verwendungszweck), textwert(z.GlaeubigerID), textwert(z.Mandatsreferenz), textwert(z.EndToEndId),
        textwert(z.Sammlerreferenz), betragswert(z.Ursprungsbetrag), betragswert(z.Auslagenersatz), textwert(z.Name),
        leerStattNull(z.IBAN), textwert(z.BIC), betragswert(z.Betrag), textwert(z.Waehrung), textwert(z.Info),
        textwert(z.Buchungscode), textwert(z.Rueckgabegrund), zahlwert(p.SepaIndex),
        n.position ? QVariant(p.Pos) : zahlwert(0), zahlwert(p.MitgliederID), textwert(n.hinweis), n.schluessel,
        kopf.FirmenID,
        zahlwert(kopf.FirmenBankID), kopf.heute };
}

// Writes the half-open range from von up to, but not including, bis, and stops at the first error.
DbFehler zeilenEinfuegen(QSqlDatabase db, const NeueZeile* von, const NeueZeile* bis, const Auszugskopf& kopf)
{
    Stapeleinfuegung einfuegen(db, QStringLiteral("Kontoauszuege"), auszugsspalten());
    for (const NeueZeile* n = von; n != bis; ++n)
        if (DbFehler f = einfuegen.zeile(zeilenwerte(*n, kopf)); f.istFehler())
            return f;
    // Rows may be gathered into one statement, so an error can show up only here; this result
    // counts as much as that of each zeile call.
    return einfuegen.abschliessen();
}

/// Ein Fehler beim Schreiben und die Zeile der Datei, an der er auftrat.
struct Schreibfehler {
    DbFehler fehler;
    // 0 means that no single row is to blame, as when the savepoint itself fails.
    int quelle = 0;
};

/// Schreibt einen Abschnitt unter einem Sicherungspunkt; scheitert er, die schuldige Zeile.
std::optional<Schreibfehler> abschnittSchreiben(
    QSqlDatabase db, const NeueZeile* von, const NeueZeile* bis, const Auszugskopf& kopf)
{
    // Nested in the caller's transaction, so undoing this section leaves the earlier sections in
    // place.
    Transaktion abschnitt(db);
    if (!abschnitt.begonnen())
        return Schreibfehler { abschnitt.fehler(), 0 };
    DbFehler fehler = zeilenEinfuegen(db, von, bis, kopf);
    if (!fehler.istFehler())
        return abschnitt.commit() ? std::nullopt : std::optional(Schreibfehler { abschnitt.fehler(), 0 });
    // Removes what the section has already written, otherwise the retry below would insert those
    // rows twice. The retried rows land directly in the outer transaction, so the caller must roll
    // that back after an error from here.
    abschnitt.rollback();
    // Der Import scheitert ohnehin; die Zeilen einzeln zeigen nur, welche es war.
    for (const NeueZeile* n = von; n != bis; ++n)
        if (DbFehler einzeln = zeilenEinfuegen(db, n, n + 1, kopf); einzeln.istFehler())
            return Schreibfehler { einzeln, n->zeile->quelle };
    // Each row went in alone and only the batch failed: the first error is reported with the first
    // row of the section.
    return Schreibfehler { fehler, von->zeile->quelle };
}

// The text must not be empty, because erfolgreich() recognises a failure by it alone.
Kontoauszugsimport importGescheitert(const QString& text)
{
    Kontoauszugsimport ergebnis;
    ergebnis.fehler = text;
    return ergebnis;
}

// The message promises that nothing was imported, so call this only when nothing has been written
// or after the rollback.
Kontoauszugsimport datenbankGescheitert(const DbFehler& fehler, const QString& wo)
{
    fehlerProtokollieren(fehler, QStringLiteral("Fehler beim Schreiben der Kontoauszüge"), QStringLiteral("KontoDatenEinlesen"));
    return importGescheitert(
        QStringLiteral("%1 konnte nicht gespeichert werden: %2. Es wurde nichts eingelesen.").arg(wo, fehler.text));
}

/**
 * Die Kennungen der Zeilen, die der Mandant schon eingelesen hat: der gespeicherten und der
 * schon verarbeiteten ("Kündigen", "Löschen"), damit eine erledigte Rücklastschrift mit dem
 * nächsten Import desselben Auszugs nicht wiederkommt.
 */
std::optional<QSet<QString>> vorhandeneSchluessel(QSqlDatabase db, qint64 FirmenID, DbFehler* fehler)
{
    QSet<QString> schluessel;
    for (const char* tabelle : { "Kontoauszuege", "KontoauszugErledigt" }) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        // A table name cannot be bound as a parameter, so it is inserted from the fixed list
        // above; FirmenID is bound.
        q.prepare(QStringLiteral("SELECT Zeilenschluessel FROM %1 WHERE FirmenID = ?").arg(QLatin1String(tabelle)));
        if (DbFehler f = abfrageAusfuehren(q, { FirmenID }); f.istFehler())
            return fehlerWeitergeben(fehler, f);
        while (q.next())
            schluessel.insert(q.value(0).toString());
    }
    return schluessel;
}

} // namespace

Kontoauszugsimport kontoauszugZeilenSpeichern(
    const QList<Kontoauszugszeile>& zeilen, qint64 FirmenID, qint64 FirmenBankID, const QDate& heute)
{
    QSqlDatabase db = hauptverbindung();
    Transaktion transaktion(db);
    if (!transaktion.begonnen())
        return datenbankGescheitert(transaktion.fehler(), QStringLiteral("Der Auszug"));
    // Erst zurückrollen, dann protokollieren: sonst verschwände der Eintrag im Logbuch mit dem Auszug.
    const auto scheitern = [&transaktion](DbFehler f, const QString& wo) {
        transaktion.rollback();
        return datenbankGescheitert(f, wo);
    };
    DbFehler fehler;
    std::optional<QSet<QString>> vorhanden = vorhandeneSchluessel(db, FirmenID, &fehler);
    if (!vorhanden)
        return scheitern(fehler, QStringLiteral("Der Auszug"));

    Kontoauszugsimport ergebnis;
    // Built over the full list before any row is dropped: the key counts repeats of equal content
    // within a statement, so filtering first could give the second of two equal bookings the key
    // of the first.
    QList<QString> schluessel = zeilenschluesselBilden(zeilen);
    QList<NeueZeile> neu;
    neu.reserve(zeilen.size());
    QList<const Kontoauszugszeile*> ruecklastschriften;
    // Die Kennungen eines Auszugs sind verschieden; erst ein zweiter Auszug der Datei (ZIP-Archiv)
    // kann auf Kennungen eines früheren treffen, als stünde er in einem zweiten Import.
    const bool mehrereAuszuege = !zeilen.isEmpty() && zeilen.first().auszug != zeilen.last().auszug;
    for (qsizetype i = 0; i < zeilen.size(); ++i) {
        if (vorhanden->contains(schluessel.at(i))) {
            ++ergebnis.doppelt;
            continue;
        }
        if (mehrereAuszuege)
            vorhanden->insert(schluessel.at(i));
        // The key is moved out of the list here, so the lookup and the insert above must come
        // first.
        neu.append({ &zeilen.at(i), std::move(schluessel[i]), std::nullopt });
        if (zeilen.at(i).ruecklastschrift)
            ruecklastschriften.append(&zeilen.at(i));
    }

    // Gets only the new returns: one imported earlier must not claim a second position.
    std::optional<Ruecklastschriftzuordnung> zuordnung
        = Ruecklastschriftzuordnung::laden(db, FirmenID, ruecklastschriften, &fehler);
    if (!zuordnung)
        return scheitern(fehler, QStringLiteral("Der Auszug"));
    for (NeueZeile& n : neu)
        if (n.zeile->ruecklastschrift) {
            ++ergebnis.ruecklastschriften;
            // zuordnen remembers each position it hands out, so the order of the rows matters. If
            // two returns fit the same two debits of one member equally well, the first takes the
            // newer debit and the second the older one, which is still free.
            Ruecklastschriftziel ziel = zuordnung->zuordnen(*n.zeile);
            n.position = ziel.position;
            n.hinweis = std::move(ziel.hinweis);
            // Im ZIP-Archiv zählt jede Datei ihre Buchungen ab 1: die Datei gehört zur Angabe.
            if (!n.position)
                ergebnis.nichtZugeordnet.append(
                    (n.zeile->auszug == 0              ? QStringLiteral("Zeile %1: %2")
                            : n.zeile->archiveintrag.isEmpty() ? QStringLiteral("Buchung %1: %2")
                                                               : n.zeile->archiveintrag + QStringLiteral(", Buchung %1: %2"))
                        .arg(n.zeile->quelle)
                        .arg(n.hinweis));
            if (n.position)
                ++ergebnis.zugeordnet;
        }

    const Auszugskopf kopf { FirmenID, FirmenBankID, heute };
    // 2500 new rows give the sections 0 to 999, 1000 to 1999 and 2000 to 2499; the minimum cuts
    // the last one short. Without new rows the loop is skipped and the empty import still
    // succeeds.
    for (qsizetype von = 0; von < neu.size(); von += ZeilenJeAbschnitt) {
        const NeueZeile* anfang = neu.constData() + von;
        const NeueZeile* ende = neu.constData() + std::min(von + ZeilenJeAbschnitt, neu.size());
        if (const std::optional<Schreibfehler> f = abschnittSchreiben(db, anfang, ende, kopf))
            return scheitern(
                f->fehler, f->quelle ? QStringLiteral("Zeile %1").arg(f->quelle) : QStringLiteral("Der Auszug"));
    }
    ergebnis.eingelesen = int(neu.size());
    if (!transaktion.commit())
        return scheitern(transaktion.fehler(), QStringLiteral("Der Auszug"));
    return ergebnis;
}

Kontoauszugsimport kontoauszugImportieren(const QString& pfad, qint64 FirmenID, qint64 FirmenBankID, const QDate& heute)
{
    const Auszugsdatei datei = kontoauszugDateiLesen(pfad);
    if (!datei.gelesen())
        return importGescheitert(datei.fehler);
    DbFehler fehler;
    // The two outcomes stay apart: fehler is a failed query and gets logged, a returned text is
    // the refusal of the statement and only goes to the user.
    const QString fremdesKonto = auszugskontoPruefen(hauptverbindung(), datei.zeilen, FirmenID, FirmenBankID, &fehler);
    if (fehler.istFehler())
        return datenbankGescheitert(fehler, QStringLiteral("Der Auszug"));
    if (!fremdesKonto.isEmpty())
        return importGescheitert(fremdesKonto);
    Kontoauszugsimport ergebnis = kontoauszugZeilenSpeichern(datei.zeilen, FirmenID, FirmenBankID, heute);
    // Set only on success, so that a failed import reports no counts.
    if (ergebnis.erfolgreich())
        ergebnis.nichtGebucht = datei.nichtGebucht;
    return ergebnis;
}
