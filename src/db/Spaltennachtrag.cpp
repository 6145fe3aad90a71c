#include "Spaltennachtrag.h"

#include "Geld.h"
#include "Tagestext.h"
#include "Transaktion.h"
#include "Zeilenschluessel.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

struct NachgetrageneSpalte {
    const char* tabelle;
    const char* spalte;
    const char* typ;
};

/// In der Reihenfolge, in der sie hinzukamen; die Typen wie in schema.sql.
constexpr NachgetrageneSpalte NachgetrageneSpalten[] = {
    // Das Mandat, unter dem eine Position eingezogen wurde (für die Neuerstellung der Datei).
    { "SepaPositionen", "MandatsID", "TEXT" },
    { "SepaPositionen", "AusgestelltAm", "DATE" },
    // Bank-Transaktionscode, Rückgabegrund und zugeordnete Einzugsposition einer Auszugszeile.
    { "Kontoauszuege", "Buchungscode", "TEXT" },
    { "Kontoauszuege", "Rueckgabegrund", "TEXT" },
    { "Kontoauszuege", "SepaIndex", "BIGINT" },
    { "Kontoauszuege", "SepaPos", "BIGINT" },
    { "Kontoauszuege", "MitgliederID", "BIGINT" },
    // Ohne NOT NULL (das verlangte einen Neuaufbau der Tabelle): die vorhandenen Zeilen bekommen
    // ihre Kennung gleich danach (kennungenNachtragen), der Import schreibt immer eine.
    { "Kontoauszuege", "Zeilenschluessel", "VARCHAR(64)" },
    { "Kontoauszuege", "Zuordnungshinweis", "TEXT" },
    // Der Lauf, der eine vorgemerkte Buchung eingezogen hat.
    { "Buchungen", "SepaIndex", "BIGINT" },
    // Woran eine neue Version die Abfragen erkennt, deren Text sie erneuern darf.
    { "MSysAbfragen", "Ausgeliefert", "TEXT" },
    // Die Dateien eines Laufs (eine je Sequenztyp) und ihre Entwürfe, bis sie ihren Namen haben.
    { "SepaKopf", "Dateien", "TEXT" },
    { "SepaKopf", "Entwuerfe", "TEXT" },
    // Der Sequenztyp einer Lastschrift in ihrer Datei.
    { "SepaPositionen", "SeqTp", "VARCHAR(4)" },
    // Der Fälligkeitstag einer Zahlungszeile, der in kurzen Monaten aufs Monatsende rückt.
    { "MitgliederZahlungslauf", "Faelligkeitstag", "INTEGER" },
};

struct NachgetrageneTabelle {
    const char* neben; ///< nur, wo es diese Tabelle gibt (nicht in der Programmdatenbank)
    const char* tabelle;
    const char* anweisung;
};

/// Tabellen, die eine spätere Version hinzugefügt hat, wie in schema.sql.
constexpr NachgetrageneTabelle NachgetrageneTabellen[] = {
    { "Kontoauszuege", "KontoauszugErledigt",
        "CREATE TABLE KontoauszugErledigt (FirmenID BIGINT NOT NULL, Zeilenschluessel VARCHAR(64) NOT NULL, "
        "PRIMARY KEY (FirmenID, Zeilenschluessel))" },
};

struct NachgetragenerIndex {
    const char* tabelle;
    const char* anweisung;
};

/**
 * Indizes über nachgetragene Spalten, angelegt, wenn ihrer Tabelle beim Öffnen Spalten
 * nachgetragen wurden (nicht bei jedem Öffnen: auf dem Server wartet auch ein CREATE INDEX, das
 * nichts anlegt, auf die Sperre der Tabelle, etwa während eines laufenden Imports).
 */
constexpr NachgetragenerIndex NachgetrageneIndizes[] = {
    { "Kontoauszuege",
        "CREATE UNIQUE INDEX IF NOT EXISTS ix_Kontoauszuege_Schluessel ON Kontoauszuege (FirmenID, Zeilenschluessel)" },
};

/**
 * Gibt den Auszugszeilen ohne Kennung die, die der Import für sie bildet: aus ihren
 * gespeicherten Feldern, gezählt je Mandant in der Reihenfolge, in der sie eingelesen wurden.
 * Ein späterer Import desselben Auszugs erkennt sie so wieder, und der eindeutige Index hält.
 */
DbFehler kennungenNachtragen(QSqlDatabase db)
{
    QSqlQuery lesen(db);
    lesen.setForwardOnly(true);
    if (!lesen.exec(QStringLiteral(
            "SELECT ID, FirmenID, Auftragskonto, Buchungstag, Valutadatum, Buchungstext, Verwendungszweck, "
            "GlaeubigerID, Mandatsreferenz, KundenreferenzEndToEnd, Sammlerreferenz, LastschriftUrsprungsbetrag, "
            "AuslagenersatzRuecklastschrift, Zahlungspflichtiger, IBAN, BIC, Betrag, Waehrung, Info, Buchungscode, "
            "Rueckgabegrund FROM Kontoauszuege WHERE Zeilenschluessel IS NULL OR Zeilenschluessel = '' ORDER BY ID")))
        return abfrageFehler(lesen);
    // Erst alle lesen: manche Treiber halten sonst die Tabelle, die geändert wird, offen.
    QList<std::pair<qint64, QString>> kennungen;
    Zeilenschluesselbildung bildung;
    const auto datum = [&lesen](int spalte) { return isoTag(lesen.value(spalte).toDate()); };
    const auto betrag = [&lesen](int spalte) {
        return lesen.value(spalte).isNull() ? QString() : Geld::ausVariant(lesen.value(spalte)).technisch();
    };
    const auto text = [&lesen](int spalte) { return lesen.value(spalte).toString(); };
    while (lesen.next()) {
        const Zeilenschluesselfelder felder { text(2), datum(3), datum(4), text(5), text(6), text(7), text(8), text(9),
            text(10), betrag(11), betrag(12), text(13), text(14), text(15), betrag(16), text(17), text(18), text(19),
            text(20) };
        kennungen.append({ lesen.value(0).toLongLong(), bildung.naechste(felder, lesen.value(1).toLongLong()) });
    }
    if (lesen.lastError().isValid())
        return abfrageFehler(lesen);
    lesen = QSqlQuery();
    QSqlQuery schreiben(db);
    if (!schreiben.prepare(QStringLiteral("UPDATE Kontoauszuege SET Zeilenschluessel = ? WHERE ID = ?")))
        return abfrageFehler(schreiben);
    for (const auto& [id, kennung] : kennungen)
        if (DbFehler f = abfrageAusfuehren(schreiben, { kennung, id }); f.istFehler())
            return f;
    return {};
}

} // namespace

DbFehler spaltenNachtragen(QSqlDatabase db)
{
    QSet<QString> erweitert;
    // Spalten und Indizes zusammen: eine halb erweiterte Tabelle bliebe ohne ihren Index.
    std::optional<Transaktion> transaktion;
    for (const NachgetrageneSpalte& n : NachgetrageneSpalten) {
        const QString tabelle = QString::fromLatin1(n.tabelle);
        const QSqlRecord spalten = db.record(tabelle);
        if (spalten.isEmpty() || spalten.contains(QString::fromLatin1(n.spalte)))
            continue;
        if (!transaktion) {
            transaktion.emplace(db);
            if (!transaktion->begonnen())
                return transaktion->fehler();
        }
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                    .arg(tabelle, QString::fromLatin1(n.spalte), QString::fromLatin1(n.typ))))
            return abfrageFehler(q);
        erweitert.insert(tabelle);
        if (qstrcmp(n.spalte, "Zeilenschluessel") == 0)
            if (DbFehler f = kennungenNachtragen(db); f.istFehler())
                return f;
    }
    for (const NachgetragenerIndex& n : NachgetrageneIndizes) {
        if (!erweitert.contains(QString::fromLatin1(n.tabelle)))
            continue;
        QSqlQuery q(db);
        if (!q.exec(QString::fromLatin1(n.anweisung)))
            return abfrageFehler(q);
    }
    for (const NachgetrageneTabelle& n : NachgetrageneTabellen) {
        if (db.record(QString::fromLatin1(n.neben)).isEmpty() || !db.record(QString::fromLatin1(n.tabelle)).isEmpty())
            continue;
        if (!transaktion) {
            transaktion.emplace(db);
            if (!transaktion->begonnen())
                return transaktion->fehler();
        }
        QSqlQuery q(db);
        if (!q.exec(QString::fromLatin1(n.anweisung)))
            return abfrageFehler(q);
    }
    if (transaktion && !transaktion->commit())
        return transaktion->fehler();
    return {};
}
