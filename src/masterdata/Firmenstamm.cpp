/*
 * Reads and writes the Mandanten in FirmenstammExtern and their links to other Mandanten in
 * FirmenstammMandanten. The two write paths and the read path share one column list,
 * geschriebeneSpalten(), and firmaBinden() supplies the matching values, so SQL text and bound
 * values stay in step only while both keep the same order. Creating and changing add the time and
 * the user from sitzung() after those shared values. Errors travel as DbFehler, either returned or
 * written through the fehler pointer, which must not be null. A list or flag returned beside a
 * fehler pointer counts only once that error has been checked.
 */
#include "Firmenstamm.h"

#include "Datenbank.h"
#include "GespeicherteAbfrage.h"
#include "NeueNummer.h"
#include "Sitzung.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

// The trim serves the test only, the stored text keeps its blanks: "   " becomes NULL, while " 12
// " is bound as " 12 ".
QVariant leerAlsNull(const QString& text)
{
    return text.trimmed().isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(text);
}

/// Bindet die Spalten, die Anlegen und Ändern gleichermaßen schreiben, in der Reihenfolge von spaltenText().
void firmaBinden(QSqlQuery& q, const Firma& f)
{
    // An invalid QVariant stands for "nothing chosen". It is replaced by a null of type qint64 so
    // that the driver receives a typed NULL for the key column.
    q.addBindValue(f.AnredeID.isValid() ? f.AnredeID : QVariant(QMetaType::fromType<qint64>()));
    q.addBindValue(f.BranchenID.isValid() ? f.BranchenID : QVariant(QMetaType::fromType<qint64>()));
    // These eleven texts are bound as they are, without leerAlsNull(), so an empty string stays an
    // empty string here.
    for (const QString* text : { &f.Name, &f.Strasse, &f.region, &f.plz, &f.Ort, &f.Land, &f.Postfach, &f.Telefon,
             &f.Telefax, &f.Email, &f.Internet })
        q.addBindValue(*text);
    q.addBindValue(leerAlsNull(f.SteuerNr));
    q.addBindValue(leerAlsNull(f.UStNr));
    q.addBindValue(f.ProvJahr.datenbankwert());
    q.addBindValue(f.ProvVorjahr.datenbankwert());
    q.addBindValue(f.SEPAID);
    q.addBindValue(f.SperreJN);
    // An invalid QDate is the in-memory form of "no date" and is written as NULL; firmenLesen()
    // turns that NULL back into an invalid date.
    q.addBindValue(f.DatumSperre.isValid() ? QVariant(f.DatumSperre) : QVariant(QMetaType::fromType<QDate>()));
    q.addBindValue(leerAlsNull(f.Bemerkungen));
    q.addBindValue(leerAlsNull(f.Logo));
}

// The order is a contract with three places: firmaBinden() binds by it, firmenLesen() counts its
// column index along it, and the INSERT and UPDATE texts are joined from it. A new column has to
// be added at the same position in all of them, otherwise values land in neighbouring columns.
const QStringList& geschriebeneSpalten()
{
    static const QStringList spalten = { QStringLiteral("AnredeID"), QStringLiteral("BranchenID"),
        QStringLiteral("Name"), QStringLiteral("Strasse"), QStringLiteral("region"), QStringLiteral("plz"),
        QStringLiteral("Ort"), QStringLiteral("Land"), QStringLiteral("Postfach"), QStringLiteral("Telefon"),
        QStringLiteral("Telefax"), QStringLiteral("Email"), QStringLiteral("Internet"), QStringLiteral("SteuerNr"),
        QStringLiteral("UStNr"), QStringLiteral("ProvJahr"), QStringLiteral("ProvVorjahr"), QStringLiteral("SEPAID"),
        QStringLiteral("SperreJN"), QStringLiteral("DatumSperre"), QStringLiteral("Bemerkungen"),
        QStringLiteral("Logo") };
    return spalten;
}

} // namespace

QList<Firma> firmenLesen(DbFehler* fehler)
{
    QSqlQuery q(hauptverbindung());
    // The rows are walked once from front to back, so the driver need not cache them for going
    // back.
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT FirmenID, ") + geschriebeneSpalten().join(QStringLiteral(", "))
        + QStringLiteral(", DatumAnlage, Anwender, DatumAenderung, AenderungsAnwender FROM FirmenstammExtern "
                         "ORDER BY FirmenID"));
    QList<Firma> liste;
    *fehler = abfrageAusfuehren(q);
    // The error is tested before next(), so a failed query gives an empty list and its error stays
    // in *fehler.
    while (!fehler->istFehler() && q.next()) {
        Firma f;
        // The index follows the SELECT: 0 is FirmenID, 1 to 22 are the written columns, 23 to 26
        // the four stamp columns.
        int i = 0;
        f.FirmenID = q.value(i++).toLongLong();
        // A NULL column arrives as a typed null variant, for which isValid() is still true.
        // Swapping it for an empty QVariant() gives the "no choice" form that firmaBinden() tests
        // with isValid().
        f.AnredeID = q.value(i).isNull() ? QVariant() : q.value(i);
        ++i;
        f.BranchenID = q.value(i).isNull() ? QVariant() : q.value(i);
        ++i;
        for (QString* text : { &f.Name, &f.Strasse, &f.region, &f.plz, &f.Ort, &f.Land, &f.Postfach, &f.Telefon,
                 &f.Telefax, &f.Email, &f.Internet, &f.SteuerNr, &f.UStNr })
            *text = q.value(i++).toString();
        f.ProvJahr = Geld::ausVariant(q.value(i++));
        f.ProvVorjahr = Geld::ausVariant(q.value(i++));
        f.SEPAID = q.value(i++).toString();
        f.SperreJN = q.value(i++).toBool();
        f.DatumSperre = q.value(i++).toDate();
        f.Bemerkungen = q.value(i++).toString();
        f.Logo = q.value(i++).toString();
        f.DatumAnlage = q.value(i++).toDateTime();
        f.Anwender = q.value(i++).toString();
        f.DatumAenderung = q.value(i++).toDateTime();
        f.AenderungsAnwender = q.value(i++).toString();
        liste.append(f);
    }
    return liste;
}

// The lambda runs with the number drawn by mitNeuerNummerAnlegen() and hands back the result of
// the INSERT, from which the caller learns whether it succeeded.
std::optional<qint64> firmaAnlegen(const Firma& f, DbFehler* fehler)
{
    return mitNeuerNummerAnlegen(
        QStringLiteral("FirmenstammExtern"),
        [&f](qint64 FirmenID) {
            QSqlQuery q(hauptverbindung());
            const QStringList& spalten = geschriebeneSpalten();
            // One placeholder is needed per shared column plus FirmenID, DatumAnlage and Anwender:
            // 22 + 3 = 25. The three extra values are bound after firmaBinden() because their
            // columns stand last.
            q.prepare(QStringLiteral("INSERT INTO FirmenstammExtern (") + spalten.join(QStringLiteral(", "))
                + QStringLiteral(", FirmenID, DatumAnlage, Anwender) VALUES (")
                + QStringList(spalten.size() + 3, QStringLiteral("?")).join(QStringLiteral(", ")) + QLatin1Char(')'));
            firmaBinden(q, f);
            q.addBindValue(FirmenID);
            q.addBindValue(QDateTime::currentDateTime());
            q.addBindValue(sitzung().Anwender);
            return abfrageAusfuehren(q);
        },
        fehler);
}

DbFehler firmaAendern(const Firma& f)
{
    QSqlQuery q(hauptverbindung());
    // join() puts " = ?, " only between the names, so the last column gets its own " = ?" from the
    // literal that follows. FirmenID belongs to the WHERE clause and is therefore bound last.
    q.prepare(QStringLiteral("UPDATE FirmenstammExtern SET ") + geschriebeneSpalten().join(QStringLiteral(" = ?, "))
        + QStringLiteral(" = ?, DatumAenderung = ?, AenderungsAnwender = ? WHERE FirmenID = ?"));
    firmaBinden(q, f);
    q.addBindValue(QDateTime::currentDateTime());
    q.addBindValue(sitzung().Anwender);
    q.addBindValue(f.FirmenID);
    return satzAendern(q, QStringLiteral("Mandant %1").arg(f.FirmenID));
}

QList<Mandantenzuordnung> zugeordneteMandanten(qint64 HauptFirmenID, DbFehler* fehler)
{
    GespeicherteAbfrage a(hauptverbindung(), QStringLiteral("qryprmMandantenFirmenAnzeigen"));
    a.binden(QStringLiteral("prmFirmenID"), HauptFirmenID);
    QList<Mandantenzuordnung> liste;
    if (!a.ausfuehren()) {
        *fehler = a.fehler();
        return liste;
    }
    *fehler = {};
    // The reference points into a, so it may be used only as long as a exists.
    QSqlQuery& q = a.query();
    while (q.next()) {
        // Columns are fetched by name because the stored query, not this function, decides their
        // order.
        liste.append({ q.value(QStringLiteral("FirmenID")).toLongLong(), q.value(QStringLiteral("Name")).toString(),
            q.value(QStringLiteral("plz")).toString(), q.value(QStringLiteral("Ort")).toString(),
            q.value(QStringLiteral("DatumAnlage")).toDateTime(), q.value(QStringLiteral("Anwender")).toString() });
    }
    return liste;
}

// False means "not assigned" as well as "could not be determined", so callers have to look at
// *fehler before they trust the answer.
bool mandantZugeordnet(qint64 HauptFirmenID, qint64 FirmenID, DbFehler* fehler)
{
    GespeicherteAbfrage a(hauptverbindung(), QStringLiteral("qryprmFirmenstammMandantVorhanden"));
    a.binden(QStringLiteral("prmHauptFirmenID"), HauptFirmenID).binden(QStringLiteral("prmFirmenID"), FirmenID);
    if (!a.ausfuehren()) {
        *fehler = a.fehler();
        return false;
    }
    *fehler = {};
    return a.query().next();
}

// Does not look for an existing link itself; frmFirmen::zuordnen() asks mandantZugeordnet() first.
DbFehler mandantZuordnen(qint64 HauptFirmenID, qint64 FirmenID)
{
    QSqlQuery q(hauptverbindung());
    q.prepare(QStringLiteral("INSERT INTO FirmenstammMandanten (HauptFirmenID, FirmenID, DatumAnlage, Anwender) "
                             "VALUES (?, ?, ?, ?)"));
    q.addBindValue(HauptFirmenID);
    q.addBindValue(FirmenID);
    q.addBindValue(QDateTime::currentDateTime());
    q.addBindValue(sitzung().Anwender);
    return abfrageAusfuehren(q);
}

DbFehler mandantZuordnungLoeschen(qint64 HauptFirmenID, qint64 FirmenID)
{
    GespeicherteAbfrage a(hauptverbindung(), QStringLiteral("qryprmMandantFirmaLoeschen"));
    a.binden(QStringLiteral("prmHauptFirmenID"), HauptFirmenID).binden(QStringLiteral("prmFirmenID"), FirmenID);
    // A default DbFehler is the success value that callers test with istFehler().
    return a.ausfuehren() ? DbFehler {} : a.fehler();
}
