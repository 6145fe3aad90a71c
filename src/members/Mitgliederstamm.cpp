/*
 * Turns a Mitglied into SQL on the Mitgliederstamm table and back, and holds the date rules that
 * decide when a membership ends. Values are checked, brought into their storage form by
 * speicherform(), paired with column names and bound in the order of the placeholders. Edits and
 * status changes share one UPDATE path that adds the change stamp and the transaction, while the
 * two card setters run a bare UPDATE and log their own failure. An empty DbFehler means success,
 * so each step tests istFehler() before the next one runs.
 */
#include "Mitgliederstamm.h"

#include "Datenbank.h"
#include "Fehlerprotokoll.h"
#include "Mitgliedregeln.h"
#include "Sitzung.h"
#include "Transaktion.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

#include <array>
#include <cstring>
#include <span>
#include <utility>

namespace {

using Spaltenwerte = QList<std::pair<QString, QVariant>>;

/// Die Spalten, die Anlegen und Ändern aus dem Fenster schreiben, in ihrer festen Reihenfolge.
constexpr const char* GemeinsameSpalten[] {
    "AnredeID",
    "TitelID",
    "Name",
    "Vorname",
    "Strasse",
    "region",
    "plz",
    "Ort",
    "Land",
    "Telefon",
    "Telefax",
    "Mobil",
    "Email",
    "Internet",
    "Geburtsdatum",
    "MitgliedSeit",
    "GueltigAb",
    "Kontoinhaber",
    "LogoDatei",
    "Mitgliedsbetrag",
    "BeitragsID",
    "BearbeitungsgebuehrJN",
    "Bearbeitungsbetrag",
    "KategorieID",
    "ErloeskontoID",
    "OMitgliederJN",
    "EhrenamtlichJN",
    "AuMitgliederJN",
    "BesitzerJN",
    "ErstAbbuchungJN",
    "EinzugsID",
    "AbbuchungJN",
    "blz",
    "BankeinzugJN",
    "DatenschutzJN",
    "Konto",
    "IBAN",
    "MandatsID",
    "BIC",
    "AusgestelltAm",
    "InformationJN",
    "InfoDatei",
    "Bankname",
    "MitgliedJN",
    "VermittlerJN",
    "PflegestelleJN",
    "SperreJN",
    "DatumSperre",
    "PAnrede",
    "BerufID",
    "Bemerkungen",
    "SepaZweck",
    "SepaType",
    "AusweisGueltigBis",
    "Matchcode",
    "AusweisErstelltAm",
    "AnzahlKinder",
    "AbteilungID",
    "Geschlecht",
    "FamilienstandID",
};

/// Ein Feldwert als Bindewert: leere Daten, Schlüssel und Anzahlen werden NULL, leere Texte leerer Text.
QVariant bindewert(qint64 w) { return w; }
QVariant bindewert(int w) { return w; }
QVariant bindewert(bool w) { return w; }
QVariant bindewert(const QString& w) { return leerStattNull(w); }
// An invalid date becomes a NULL that still carries the date type, so the binding stays typed even
// without a value.
QVariant bindewert(const QDate& w) { return w.isValid() ? QVariant(w) : QVariant(QMetaType::fromType<QDate>()); }
QVariant bindewert(const QDateTime& w)
{
    return w.isValid() ? QVariant(w) : QVariant(QMetaType::fromType<QDateTime>());
}
QVariant bindewert(Geld w) { return w.datenbankwert(); }
QVariant bindewert(const std::optional<qint64>& w)
{
    return w ? QVariant(*w) : QVariant(QMetaType::fromType<qint64>());
}
QVariant bindewert(const std::optional<int>& w) { return w ? QVariant(*w) : QVariant(QMetaType::fromType<int>()); }

QVariant spaltenwert(const Mitgliedspalte& s, const Mitglied& m)
{
    // Ohne Bank steht NULL in blz, nicht leerer Text.
    if (std::strcmp(s.name, "blz") == 0 && m.blz.isEmpty())
        return QVariant(QMetaType::fromType<QString>());
    // The member pointer in s.feld selects the field and, through its type, the bindewert()
    // overload, so a new field type needs a fitting overload above.
    return std::visit([&](auto feld) { return bindewert(m.*feld); }, s.feld);
}

/// Die Spalten @p namen mit den Werten von @p m; mit @p vorher nur die, deren Wert sich unterscheidet.
Spaltenwerte werteVon(std::span<const char* const> namen, const Mitglied& m, const Mitglied* vorher = nullptr)
{
    Spaltenwerte werte;
    for (const char* name : namen) {
        // Each name has to be known to mitgliedspalte(), because the result is dereferenced
        // directly. A new entry in GemeinsameSpalten therefore needs its counterpart there.
        const Mitgliedspalte* s = mitgliedspalte(name);
        if (!vorher || !gleicherWert(*s, m, *vorher))
            werte.append({ QLatin1String(name), spaltenwert(*s, m) });
    }
    return werte;
}

DbFehler ausfuehren(QSqlQuery& q, const QString& sql, const QVariantList& werte)
{
    if (!q.prepare(sql))
        return abfrageFehler(q);
    // addBindValue() fills the ? marks from left to right, so werte must follow their order in
    // sql; a shifted entry would land in the neighbouring column.
    for (const QVariant& w : werte)
        q.addBindValue(w);
    if (!q.exec())
        return abfrageFehler(q);
    return {};
}

DbFehler keinMitglied(qint64 MitgliederID)
{
    return { Jet::KeinAktuellerDatensatz, QStringLiteral("Das Mitglied %1 gibt es nicht.").arg(MitgliederID) };
}

/// Ändert die Zeile samt Änderungsstempel, in einer Transaktion.
DbFehler zeileAendern(qint64 FirmenID, qint64 MitgliederID, Spaltenwerte werte)
{
    // The stamp joins the by-value copy before the loop, so the SET list has at least two columns
    // and the statement stays valid when no field has changed. Saving an unchanged member thus
    // still updates date and user.
    werte.append({ QStringLiteral("DatumAenderung"), QDateTime::currentDateTime() });
    werte.append({ QStringLiteral("AenderungsAnwender"), leerStattNull(sitzung().Anwender) });
    QStringList zuweisungen;
    QVariantList bindungen;
    // Column names become part of the SQL text and cannot be bound, so they must be names fixed in
    // the code. A pair for Ort adds "Ort = ?" here and its value to the bindings.
    for (const auto& [spalte, wert] : std::as_const(werte)) {
        zuweisungen.append(spalte + QStringLiteral(" = ?"));
        bindungen.append(wert);
    }
    // The two keys go last because the WHERE marks follow all the SET marks.
    bindungen << FirmenID << MitgliederID;
    QSqlDatabase db = hauptverbindung();
    Transaktion t(db);
    if (!t.begonnen())
        return t.fehler();
    QSqlQuery q(db);
    if (auto f = ausfuehren(q,
            QStringLiteral("UPDATE Mitgliederstamm SET %1 WHERE FirmenID = ? AND MitgliederID = ?")
                .arg(zuweisungen.join(QStringLiteral(", "))),
            bindungen);
        f.istFehler())
        return f;
    // An UPDATE that matches no row is not an SQL error, so a missing member shows only in the row
    // count.
    if (q.numRowsAffected() == 0)
        return keinMitglied(MitgliederID);
    if (!t.commit())
        return t.fehler();
    return {};
}

/// Ein neuer Betrag darf nicht negativ sein; ein unveränderter bleibt, wie er ist.
DbFehler betraegePruefen(const Mitglied& m, const Mitglied* vorher)
{
    // With a stored -5, keeping -5 passes, so such a record can still be edited, while changing it
    // to -6 is refused. Without vorher a negative amount is refused in either field.
    for (Geld Mitglied::*betrag : { &Mitglied::Mitgliedsbetrag, &Mitglied::Bearbeitungsbetrag }) {
        if (m.*betrag < Geld() && (!vorher || m.*betrag != vorher->*betrag))
            return typfehler(QStringLiteral("Ein Betrag darf nicht negativ sein."));
    }
    return {};
}

} // namespace

std::optional<Mitglied> mitgliedLesen(qint64 FirmenID, qint64 MitgliederID, DbFehler* fehler)
{
    QSqlQuery q(hauptverbindung());
    q.setForwardOnly(true);
    // The LEFT JOIN keeps a member whose PersonalID has no match, with an empty PersonalName. Name
    // A and Vorname B give "A, B"; without a Vorname the comma is dropped too. COALESCE is needed
    // because || with NULL would make the whole text NULL.
    const DbFehler f = ausfuehren(q,
        QStringLiteral("SELECT m.*, COALESCE(p.Name, '') || CASE WHEN COALESCE(p.Vorname, '') = '' THEN '' "
                       "ELSE ', ' || p.Vorname END AS PersonalName "
                       "FROM Mitgliederstamm m LEFT JOIN PersonalstammExtern p "
                       "ON p.FirmenID = m.FirmenID AND p.PersonalID = m.PersonalID "
                       "WHERE m.FirmenID = ? AND m.MitgliederID = ?"),
        { FirmenID, MitgliederID });
    // fehler is written on success as well, which clears an older error in the caller's variable.
    // nullopt alone does not tell a failed read from an absent row; fehler does.
    if (fehler)
        *fehler = f;
    if (f.istFehler() || !q.next())
        return std::nullopt;
    return mitgliedAusDatensatz(q.record());
}

DbFehler mitgliedAnlegen(const Mitglied& m)
{
    if (m.MitgliederID <= 0)
        return typfehler(QStringLiteral("Die Mitglieder-Nr fehlt."));
    if (!m.GueltigAb.isValid())
        return typfehler(QStringLiteral("Das Datum der Erstzahlung fehlt."));
    // Checks the amounts as entered, before the storage rules: a negative fee is refused even
    // without BearbeitungsgebuehrJN, although speicherform() would turn it into 0.
    if (auto f = betraegePruefen(m, nullptr); f.istFehler())
        return f;
    Mitglied neu = speicherform(m, nullptr, QDate::currentDate());
    // Replaces the purpose that speicherform() took over from m, so it has to come after that
    // call. Number 4711 gives "Mitglieder-Nr 4711".
    neu.SepaZweck = sepaZweckNeuesMitglied(m.MitgliederID);
    // These columns must stay out of GemeinsameSpalten, since an INSERT may not name a column
    // twice. The first due date comes from GueltigAb; m.NaechsteFaelligkeit is ignored, and
    // Austrittsdatum is not written.
    Spaltenwerte werte {
        { QStringLiteral("FirmenID"), m.FirmenID },
        { QStringLiteral("MitgliederID"), m.MitgliederID },
        { QStringLiteral("PersonalID"), m.PersonalID },
        { QStringLiteral("TeamPersonalID"), m.TeamPersonalID },
        { QStringLiteral("Verarbeitungsstatus"), Mitgliedsstatus::Angelegt },
        { QStringLiteral("NaechsteFaelligkeit"), m.GueltigAb },
        { QStringLiteral("DatumAnlage"), QDateTime::currentDateTime() },
        { QStringLiteral("Anwender"), leerStattNull(sitzung().Anwender) },
    };
    werte.append(werteVon(GemeinsameSpalten, neu));
    QStringList spalten;
    QStringList platzhalter;
    QVariantList bindungen;
    // The three lists grow in step, which keeps the n-th column, the n-th ? and the n-th value
    // together.
    for (const auto& [spalte, wert] : std::as_const(werte)) {
        spalten.append(spalte);
        platzhalter.append(QStringLiteral("?"));
        bindungen.append(wert);
    }
    QSqlDatabase db = hauptverbindung();
    Transaktion t(db);
    if (!t.begonnen())
        return t.fehler();
    QSqlQuery q(db);
    // No query looks for the number beforehand: a taken one surfaces as the error of this INSERT,
    // which speichermeldung() puts into words.
    if (auto f = ausfuehren(q,
            QStringLiteral("INSERT INTO Mitgliederstamm (%1) VALUES (%2)")
                .arg(spalten.join(QStringLiteral(", ")), platzhalter.join(QStringLiteral(", "))),
            bindungen);
        f.istFehler())
        return f;
    if (!t.commit())
        return t.fehler();
    return {};
}

DbFehler mitgliedAendern(const Mitglied& neu, const Mitglied& vorher)
{
    if (auto f = betraegePruefen(neu, &vorher); f.istFehler())
        return f;
    // Untouched fields keep the exact value of vorher here, so the comparisons below drop them
    // from the UPDATE.
    const Mitglied m = speicherform(neu, &vorher, QDate::currentDate());
    // Clearing the exit date counts as a change and is written as NULL, unlike an empty due date
    // below.
    Spaltenwerte werte = werteVon(std::array { "Austrittsdatum" }, m, &vorher);
    // Die Fälligkeit rückt der Einzugslauf vor; ohne Eingabe bleibt sie, wie sie ist.
    if (m.NaechsteFaelligkeit.isValid())
        werte.append(werteVon(std::array { "NaechsteFaelligkeit" }, m, &vorher));
    werte.append(werteVon(GemeinsameSpalten, m, &vorher));
    // The key comes from vorher, so a different number in neu cannot steer the change to another
    // row.
    return zeileAendern(vorher.FirmenID, vorher.MitgliederID, werte);
}

DbFehler mitgliedAktivieren(qint64 FirmenID, qint64 MitgliederID)
{
    return zeileAendern(FirmenID, MitgliederID, { { QStringLiteral("Verarbeitungsstatus"), Mitgliedsstatus::Aktiv } });
}

DbFehler mitgliedStornieren(qint64 FirmenID, qint64 MitgliederID, const QString& Bemerkungen)
{
    // Bemerkungen replaces the stored text instead of adding to it, so the caller has to pass the
    // complete text.
    return zeileAendern(FirmenID, MitgliederID,
        { { QStringLiteral("Verarbeitungsstatus"), Mitgliedsstatus::Storniert },
            { QStringLiteral("Austrittsdatum"), QDate::currentDate() },
            { QStringLiteral("Bemerkungen"), leerStattNull(Bemerkungen) } });
}

DbFehler mitgliedKuendigen(
    qint64 FirmenID, qint64 MitgliederID, const QDate& Austrittsdatum, const QString& Bemerkungen)
{
    if (!Austrittsdatum.isValid())
        return typfehler(QStringLiteral("Das Datum \"Beendet am\" fehlt."));
    DbFehler f;
    // Supplies the due date and the status that decide the new status. A database error is passed
    // on as it is, while an absent row becomes keinMitglied().
    const auto m = mitgliedLesen(FirmenID, MitgliederID, &f);
    if (f.istFehler())
        return f;
    if (!m)
        return keinMitglied(MitgliederID);
    // With a stored due date of 1 April, leaving on 31 March sets Gekuendigt at once. Leaving on 1
    // April or later writes the present status back unchanged.
    const int status = kuendigungBeendetSofort(Austrittsdatum, m->NaechsteFaelligkeit) ? Mitgliedsstatus::Gekuendigt
                                                                                       : m->Verarbeitungsstatus;
    return zeileAendern(FirmenID, MitgliederID,
        { { QStringLiteral("Austrittsdatum"), Austrittsdatum },
            { QStringLiteral("Bemerkungen"), leerStattNull(Bemerkungen) },
            { QStringLiteral("Verarbeitungsstatus"), status } });
}

bool kuendigungBeendetSofort(const QDate& Austrittsdatum, const QDate& NaechsteFaelligkeit)
{
    // The comparison is strict, so leaving on the due date itself does not end the membership at
    // once. Without a valid due date the result is false and mitgliedKuendigen() keeps the status.
    return Austrittsdatum.isValid() && NaechsteFaelligkeit.isValid() && Austrittsdatum < NaechsteFaelligkeit;
}

QString systemkuendigungBemerkung()
{
    return QStringLiteral("Mitglied wurde das durch System gekündigt, weil das nächste Fälligkeitsdatum das "
                          "Austrittsdatum überschreitet.");
}

QDate faelligkeitNachEinzug(const QDate& NaechsteFaelligkeit, int IntervallMonate)
{
    // addMonths() falls back to the last day of a shorter month: 31 January plus 1 gives 28 or 29
    // February. The next call starts from that date, so the day does not return to 31.
    return NaechsteFaelligkeit.addMonths(IntervallMonate);
}

bool nachEinzugKuendigen(const QDate& Austrittsdatum, const QDate& neueFaelligkeit)
{
    // Equality counts here, unlike in kuendigungBeendetSofort(). Due on 1 March with an interval
    // of 1 month becomes 1 April, and an exit on 1 April then ends the membership.
    return Austrittsdatum.isValid() && neueFaelligkeit.isValid() && Austrittsdatum <= neueFaelligkeit;
}

bool bankverbindungVergeben(const QString& blz, const QString& Kontoinhaber, const QString& Konto, DbFehler* fehler)
{
    QSqlQuery q(hauptverbindung());
    q.setForwardOnly(true);
    // blz is cut and trimmed in the same order as in speicherform(), so the search uses the stored
    // form. Members without a bank hold NULL in blz, which = does not match, so an empty blz does
    // not find them.
    const DbFehler f = ausfuehren(q,
        QStringLiteral("SELECT 1 FROM Mitgliederstamm WHERE blz = ? AND Kontoinhaber = ? "
                       "AND Konto = ? LIMIT 1"),
        { blz.left(8).trimmed(), leerStattNull(Kontoinhaber), leerStattNull(Konto) });
    if (fehler)
        *fehler = f;
    // After a failed query the || stops, and q.next() is not called.
    return f.istFehler() || q.next();
}

bool AusweisErstelltAmSetzen(qint64 MitgliederID)
{
    QSqlQuery q(hauptverbindung());
    // Selects by MitgliederID without FirmenID and leaves the change stamp alone. A number without
    // a row is not an error, so the result is true then as well.
    const DbFehler f
        = ausfuehren(q, QStringLiteral("UPDATE Mitgliederstamm SET AusweisErstelltAm = ? WHERE MitgliederID = ?"),
            { QDate::currentDate(), MitgliederID });
    if (f.istFehler()) {
        fehlerProtokollieren(
            f, QStringLiteral("Fehler beim Setzen des Ausstellungsdatums"), QStringLiteral("AusweisErstelltAmSetzen"));
        return false;
    }
    return true;
}

bool MitgliedAusweisGueltigBis(qint64 MitgliederID, const QString& GueltigBis)
{
    QSqlQuery q(hauptverbindung());
    // 7 characters are the length of "MM/YYYY" and the same cut as in speicherform(); the rest of
    // a longer text is dropped.
    const DbFehler f
        = ausfuehren(q, QStringLiteral("UPDATE Mitgliederstamm SET AusweisGueltigBis = ? WHERE MitgliederID = ?"),
            { leerStattNull(GueltigBis.left(7)), MitgliederID });
    if (f.istFehler()) {
        fehlerProtokollieren(f, QStringLiteral("Fehler beim ändern des Ausweises"),
            QStringLiteral("modFunktion.MitgliedAusweisGueltigBis"));
        return false;
    }
    return true;
}

Speichermeldung speichermeldung(const DbFehler& fehler)
{
    // The first two cases leave out fehler.text, so the reason given to typfehler(), such as a
    // negative amount, does not appear in the message. A missing member has no case of its own and
    // ends in default, with its text and marked for the log.
    switch (fehler.nummer) {
    case Jet::DoppelterSchluessel:
        return { QStringLiteral("Ein Mitglied mit dieser Nummer befindet sich bereits in der Datenbank.\n"
                                "Bitte verwenden Sie eine andere Nummer oder überprüfen Sie, ob dieses Mitglied "
                                "bereits gespeichert wurde!!") };
    case Jet::Datentypkonflikt:
        return { QStringLiteral("Sie haben Daten in ein Feld eingetragen, die nicht zulässig sind.\n"
                                "Wiederholen Sie Ihre Eingabe!!") };
    default:
        return { QStringLiteral("Fehler beim Speicher der Mitglieder.\n") + fehler.text, true };
    }
}

DbFehler typfehler(const QString& was) { return { Jet::Datentypkonflikt, was }; }
