#include "Spaltennachtrag.h"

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
};

} // namespace

DbFehler spaltenNachtragen(QSqlDatabase db)
{
    for (const NachgetrageneSpalte& n : NachgetrageneSpalten) {
        const QString tabelle = QString::fromLatin1(n.tabelle);
        const QSqlRecord spalten = db.record(tabelle);
        if (spalten.isEmpty() || spalten.contains(QString::fromLatin1(n.spalte)))
            continue;
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                    .arg(tabelle, QString::fromLatin1(n.spalte), QString::fromLatin1(n.typ))))
            return abfrageFehler(q);
    }
    return {};
}
