#include "Spaltennachtrag.h"

#include "Transaktion.h"

#include <QSet>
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
    // Ohne NOT NULL: die schon vorhandenen Zeilen haben keine Kennung (der Index lässt mehrere leere zu).
    { "Kontoauszuege", "Zeilenschluessel", "VARCHAR(64)" },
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
    }
    for (const NachgetragenerIndex& n : NachgetrageneIndizes) {
        if (!erweitert.contains(QString::fromLatin1(n.tabelle)))
            continue;
        QSqlQuery q(db);
        if (!q.exec(QString::fromLatin1(n.anweisung)))
            return abfrageFehler(q);
    }
    if (transaktion && !transaktion->commit())
        return transaktion->fehler();
    return {};
}
