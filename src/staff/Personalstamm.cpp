/*
 * Reads and writes the rows of PersonalstammExtern and answers two questions about team leaders
 * from Personalstamm_Provision. One column list, geschriebeneSpalten(), builds the SELECT, INSERT
 * and UPDATE texts, while spaltenBinden() and the read loop in personalLesen() follow its order by
 * position. A column added, removed or moved must therefore be changed in all three places
 * together. Errors travel as DbFehler, either returned or written through a pointer.
 */
#include "Personalstamm.h"

#include "Datenbank.h"
#include "NeueNummer.h"
#include "Sitzung.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

// An invalid or null variant becomes a NULL typed as a 64-bit integer, so an unset reference is
// bound with a definite type.
QVariant oderNull(const QVariant& wert)
{
    return wert.isValid() && !wert.isNull() ? wert : QVariant(QMetaType::fromType<qint64>());
}

// Trimming only decides whether the text counts as empty; a text with content is passed on with
// its surrounding blanks.
QVariant leerAlsNull(const QString& text)
{
    return text.trimmed().isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(text);
}

/// Die Spalten, die Anlegen und Ändern schreiben, in der Reihenfolge von spaltenBinden().
const QStringList& geschriebeneSpalten()
{
    // The names go into the SQL text unescaped, so they must stay fixed column names and never
    // come from input. The placeholders are positional: a wrong order would put values into the
    // wrong columns, often without a database error.
    static const QStringList spalten = { QStringLiteral("PersonalTypID"), QStringLiteral("AnredeID"),
        QStringLiteral("Name"), QStringLiteral("Vorname"), QStringLiteral("Strasse"), QStringLiteral("region"),
        QStringLiteral("Land"), QStringLiteral("plz"), QStringLiteral("Ort"), QStringLiteral("Telefon"),
        QStringLiteral("Telefax"), QStringLiteral("Mobil"), QStringLiteral("Email"), QStringLiteral("Internet"),
        QStringLiteral("Konto"), QStringLiteral("IBAN"), QStringLiteral("BIC"), QStringLiteral("LogoDatei"),
        QStringLiteral("Bemerkungen"), QStringLiteral("blz"), QStringLiteral("Bankname"), QStringLiteral("SperreJN"),
        QStringLiteral("DatumSperre"), QStringLiteral("ProvJN"), QStringLiteral("ProvSatz"),
        QStringLiteral("ProvSatzVorjahr"), QStringLiteral("TeamleiterJN"), QStringLiteral("TeamPersonalNr") };
    return spalten;
}

/// @p neu: ein neuer Satz erhält als Bankname leeren Text statt NULL; ein geänderter behält, was er hatte.
void spaltenBinden(QSqlQuery& q, const Person& p, bool neu)
{
    q.addBindValue(oderNull(p.PersonalTypID));
    q.addBindValue(oderNull(p.AnredeID));
    for (const QString* text : { &p.Name, &p.Vorname, &p.Strasse, &p.region, &p.Land })
        q.addBindValue(*text);
    // Eine leere Postleitzahl ist keine: NULL, damit die Prüfung gegen PLZ sie übergeht.
    q.addBindValue(leerAlsNull(p.plz));
    for (const QString* text : { &p.Ort, &p.Telefon, &p.Telefax, &p.Mobil, &p.Email, &p.Internet, &p.Konto, &p.IBAN,
             &p.BIC, &p.LogoDatei, &p.Bemerkungen })
        q.addBindValue(*text);
    // Cuts to eight characters before trimming: "1234567890" is stored as "12345678", and a blank
    // value as NULL.
    q.addBindValue(leerAlsNull(p.blz.left(8).trimmed()));
    // A null QString is bound as NULL and an empty one as empty text. As personalLesen() yields a
    // null string for NULL, an unchanged Bankname goes back as it was read.
    q.addBindValue(neu && p.Bankname.isNull() ? QStringLiteral("") : p.Bankname);
    q.addBindValue(p.SperreJN);
    q.addBindValue(p.DatumSperre.isValid() ? QVariant(p.DatumSperre) : QVariant(QMetaType::fromType<QDate>()));
    q.addBindValue(p.ProvJN);
    q.addBindValue(p.ProvSatz.datenbankwert());
    q.addBindValue(p.ProvSatzVorjahr.datenbankwert());
    q.addBindValue(p.TeamleiterJN);
    q.addBindValue(oderNull(p.TeamPersonalNr));
}

} // namespace

QList<Person> personalLesen(qint64 FirmenID, DbFehler* fehler)
{
    // Here fehler must point to an object, as it is written without a check, unlike in
    // geschaeftsstelle() and einzigerTeamleiter(). If the query fails, the list stays empty.
    QSqlQuery q(hauptverbindung());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT FirmenID, PersonalID, ") + geschriebeneSpalten().join(QStringLiteral(", "))
        + QStringLiteral(", DatumAnlage, Anwender, DatumAenderung, AenderungsAnwender FROM PersonalstammExtern "
                         "WHERE FirmenID = ? ORDER BY PersonalID"));
    q.addBindValue(FirmenID);
    QList<Person> liste;
    *fehler = abfrageAusfuehren(q);
    while (!fehler->istFehler() && q.next()) {
        Person p;
        // Runs through the columns in SELECT order: the two keys, the shared column list, then the
        // four stamps. Each read must advance it exactly once, or all later fields shift.
        int i = 0;
        p.FirmenID = q.value(i++).toLongLong();
        p.PersonalID = q.value(i++).toLongLong();
        // NULL is kept as an invalid variant, so "not set" stays distinct from 0 and oderNull()
        // can write it back as NULL.
        p.PersonalTypID = q.value(i).isNull() ? QVariant() : q.value(i);
        ++i;
        p.AnredeID = q.value(i).isNull() ? QVariant() : q.value(i);
        ++i;
        for (QString* text :
            { &p.Name, &p.Vorname, &p.Strasse, &p.region, &p.Land, &p.plz, &p.Ort, &p.Telefon, &p.Telefax, &p.Mobil,
                &p.Email, &p.Internet, &p.Konto, &p.IBAN, &p.BIC, &p.LogoDatei, &p.Bemerkungen, &p.blz, &p.Bankname })
            *text = q.value(i++).toString();
        p.SperreJN = q.value(i++).toBool();
        p.DatumSperre = q.value(i++).toDate();
        p.ProvJN = q.value(i++).toBool();
        p.ProvSatz = Geld::ausVariant(q.value(i++));
        p.ProvSatzVorjahr = Geld::ausVariant(q.value(i++));
        p.TeamleiterJN = q.value(i++).toBool();
        p.TeamPersonalNr = q.value(i).isNull() ? QVariant() : q.value(i);
        ++i;
        p.DatumAnlage = q.value(i++).toDateTime();
        p.Anwender = q.value(i++).toString();
        p.DatumAenderung = q.value(i++).toDateTime();
        p.AenderungsAnwender = q.value(i++).toString();
        liste.append(p);
    }
    return liste;
}

std::optional<qint64> personAnlegen(const Person& p, DbFehler* fehler)
{
    return mitNeuerNummerAnlegen(
        QStringLiteral("PersonalstammExtern"),
        [&p](qint64 PersonalID) {
            // The query is built inside the callback, so it always binds the number handed to that
            // call.
            QSqlQuery q(hauptverbindung());
            const QStringList& spalten = geschriebeneSpalten();
            // The four extra placeholders stand for FirmenID, PersonalID, DatumAnlage and
            // Anwender, which are bound after the shared columns: 28 + 4 = 32.
            q.prepare(QStringLiteral("INSERT INTO PersonalstammExtern (") + spalten.join(QStringLiteral(", "))
                + QStringLiteral(", FirmenID, PersonalID, DatumAnlage, Anwender) VALUES (")
                + QStringList(spalten.size() + 4, QStringLiteral("?")).join(QStringLiteral(", ")) + QLatin1Char(')'));
            spaltenBinden(q, p, true);
            q.addBindValue(p.FirmenID);
            q.addBindValue(PersonalID);
            q.addBindValue(QDateTime::currentDateTime());
            q.addBindValue(sitzung().Anwender);
            return abfrageAusfuehren(q);
        },
        fehler);
}

DbFehler personAendern(const Person& p)
{
    QSqlQuery q(hauptverbindung());
    // The separator adds " = ?" after every column but the last, which gets its own from the text
    // that follows. The stamps and then the two keys are bound after the shared columns;
    // DatumAnlage and Anwender are left untouched.
    q.prepare(QStringLiteral("UPDATE PersonalstammExtern SET ") + geschriebeneSpalten().join(QStringLiteral(" = ?, "))
        + QStringLiteral(" = ?, DatumAenderung = ?, AenderungsAnwender = ? WHERE FirmenID = ? AND PersonalID = ?"));
    spaltenBinden(q, p, false);
    q.addBindValue(QDateTime::currentDateTime());
    q.addBindValue(sitzung().Anwender);
    q.addBindValue(p.FirmenID);
    q.addBindValue(p.PersonalID);
    return satzAendern(q, QStringLiteral("Personal %1").arg(p.PersonalID));
}

DbFehler personLoeschen(qint64 FirmenID, qint64 PersonalID)
{
    QSqlQuery q(hauptverbindung());
    q.prepare(QStringLiteral("DELETE FROM PersonalstammExtern WHERE FirmenID = ? AND PersonalID = ?"));
    q.addBindValue(FirmenID);
    q.addBindValue(PersonalID);
    return abfrageAusfuehren(q);
}

// Finds the lowest PersonalID among the company's unblocked team leaders who have a provision row
// naming themselves as HauptPersonalID. If 7 and 12 both qualify, the result is 7. An empty result
// means either no match or a failed query; only fehler, which may be null, tells them apart.
std::optional<qint64> geschaeftsstelle(qint64 FirmenID, DbFehler* fehler)
{
    QSqlQuery q(hauptverbindung());
    q.prepare(QStringLiteral("SELECT min(p.PersonalID) FROM PersonalstammExtern p "
                             "JOIN Personalstamm_Provision z ON z.HauptPersonalID = p.PersonalID "
                             "AND z.PersonalID = p.PersonalID "
                             "WHERE p.FirmenID = ? AND p.TeamleiterJN = ? AND p.SperreJN = ?"));
    const DbFehler f = abfrageAusfuehren(q, { FirmenID, true, false });
    if (fehler)
        *fehler = f;
    // min() without grouping returns one row even when nothing matches, holding NULL, so the null
    // check is what detects "none".
    if (f.istFehler() || !q.next() || q.value(0).isNull())
        return std::nullopt;
    return q.value(0).toLongLong();
}

// Returns the team leader only if the person has exactly one. Provision rows naming 5 twice
// collapse through DISTINCT and give 5; rows naming 5 and 9 give nothing. SperreJN is not tested,
// so a blocked leader counts too.
std::optional<qint64> einzigerTeamleiter(qint64 FirmenID, qint64 PersonalID, DbFehler* fehler)
{
    QSqlQuery q(hauptverbindung());
    q.prepare(QStringLiteral("SELECT DISTINCT z.HauptPersonalID FROM Personalstamm_Provision z "
                             "JOIN PersonalstammExtern t ON t.PersonalID = z.HauptPersonalID "
                             "WHERE t.FirmenID = ? AND t.TeamleiterJN = ? AND z.PersonalID = ?"));
    const DbFehler f = abfrageAusfuehren(q, { FirmenID, true, PersonalID });
    if (fehler)
        *fehler = f;
    if (f.istFehler() || !q.next())
        return std::nullopt;
    // The value has to be taken before the next call to next(), which moves the query off this row
    // to look for a second leader.
    const qint64 teamleiter = q.value(0).toLongLong();
    return q.next() ? std::nullopt : std::optional<qint64>(teamleiter);
}
