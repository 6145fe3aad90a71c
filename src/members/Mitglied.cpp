/*
 * Maps the columns of a member row to the fields of Mitglied through one constant table of names
 * and member pointers. Reading, comparing and copying go through that table: std::visit unwraps
 * the pointer type of a column, and the matching lesen overload or operator does the work. A new
 * column therefore needs a field and a table entry, while a new field type also needs an
 * alternative in Mitgliedsfeld and a lesen overload.
 */
#include "Mitglied.h"

#include <QSqlRecord>
#include <QVariant>

#include <cstring>

namespace {

// PersonalName must stay the last entry, because mitgliedspalten cuts off exactly one element at
// the end. A field left out here would be neither read nor found by name.
constexpr Mitgliedspalte Spalten[] {
    { "FirmenID", &Mitglied::FirmenID },
    { "MitgliederID", &Mitglied::MitgliederID },
    { "PersonalID", &Mitglied::PersonalID },
    { "TeamPersonalID", &Mitglied::TeamPersonalID },
    { "Verarbeitungsstatus", &Mitglied::Verarbeitungsstatus },
    { "AnredeID", &Mitglied::AnredeID },
    { "TitelID", &Mitglied::TitelID },
    { "Name", &Mitglied::Name },
    { "Vorname", &Mitglied::Vorname },
    { "PAnrede", &Mitglied::PAnrede },
    { "Geburtsdatum", &Mitglied::Geburtsdatum },
    { "Geschlecht", &Mitglied::Geschlecht },
    { "FamilienstandID", &Mitglied::FamilienstandID },
    { "AnzahlKinder", &Mitglied::AnzahlKinder },
    { "BerufID", &Mitglied::BerufID },
    { "Matchcode", &Mitglied::Matchcode },
    { "LogoDatei", &Mitglied::LogoDatei },
    { "Strasse", &Mitglied::Strasse },
    { "plz", &Mitglied::plz },
    { "Ort", &Mitglied::Ort },
    { "region", &Mitglied::region },
    { "Land", &Mitglied::Land },
    { "Telefon", &Mitglied::Telefon },
    { "Telefax", &Mitglied::Telefax },
    { "Mobil", &Mitglied::Mobil },
    { "Email", &Mitglied::Email },
    { "Internet", &Mitglied::Internet },
    { "MitgliedSeit", &Mitglied::MitgliedSeit },
    { "GueltigAb", &Mitglied::GueltigAb },
    { "NaechsteFaelligkeit", &Mitglied::NaechsteFaelligkeit },
    { "LetzteZahlung", &Mitglied::LetzteZahlung },
    { "Austrittsdatum", &Mitglied::Austrittsdatum },
    { "BeitragsID", &Mitglied::BeitragsID },
    { "Mitgliedsbetrag", &Mitglied::Mitgliedsbetrag },
    { "EinzugsID", &Mitglied::EinzugsID },
    { "ErloeskontoID", &Mitglied::ErloeskontoID },
    { "BearbeitungsgebuehrJN", &Mitglied::BearbeitungsgebuehrJN },
    { "Bearbeitungsbetrag", &Mitglied::Bearbeitungsbetrag },
    { "ErstAbbuchungJN", &Mitglied::ErstAbbuchungJN },
    { "AusweisErstelltAm", &Mitglied::AusweisErstelltAm },
    { "AusweisGueltigBis", &Mitglied::AusweisGueltigBis },
    { "BankeinzugJN", &Mitglied::BankeinzugJN },
    { "AbbuchungJN", &Mitglied::AbbuchungJN },
    { "Kontoinhaber", &Mitglied::Kontoinhaber },
    { "Konto", &Mitglied::Konto },
    { "blz", &Mitglied::blz },
    { "IBAN", &Mitglied::IBAN },
    { "BIC", &Mitglied::BIC },
    { "Bankname", &Mitglied::Bankname },
    { "MandatsID", &Mitglied::MandatsID },
    { "AusgestelltAm", &Mitglied::AusgestelltAm },
    { "SepaType", &Mitglied::SepaType },
    { "SepaZweck", &Mitglied::SepaZweck },
    { "MitgliedJN", &Mitglied::MitgliedJN },
    { "EhrenamtlichJN", &Mitglied::EhrenamtlichJN },
    { "AuMitgliederJN", &Mitglied::AuMitgliederJN },
    { "OMitgliederJN", &Mitglied::OMitgliederJN },
    { "BesitzerJN", &Mitglied::BesitzerJN },
    { "VermittlerJN", &Mitglied::VermittlerJN },
    { "PflegestelleJN", &Mitglied::PflegestelleJN },
    { "DatenschutzJN", &Mitglied::DatenschutzJN },
    { "InformationJN", &Mitglied::InformationJN },
    { "SperreJN", &Mitglied::SperreJN },
    { "DatumSperre", &Mitglied::DatumSperre },
    { "InfoDatei", &Mitglied::InfoDatei },
    { "KategorieID", &Mitglied::KategorieID },
    { "AbteilungID", &Mitglied::AbteilungID },
    { "Bemerkungen", &Mitglied::Bemerkungen },
    { "DatumAnlage", &Mitglied::DatumAnlage },
    { "Anwender", &Mitglied::Anwender },
    { "DatumAenderung", &Mitglied::DatumAenderung },
    { "AenderungsAnwender", &Mitglied::AenderungsAnwender },
    { "PersonalName", &Mitglied::PersonalName },
};

/// Ein Wert der Ergebniszeile in das Feld seines Typs; NULL lässt das Feld leer.
void lesen(const QVariant& w, qint64& feld) { feld = w.toLongLong(); }
// Plain numbers and bools have no empty state: NULL becomes 0 or false. Columns where NULL and 0
// must stay distinct use std::optional instead.
void lesen(const QVariant& w, int& feld) { feld = w.toInt(); }
void lesen(const QVariant& w, bool& feld) { feld = w.toBool(); }
void lesen(const QVariant& w, QString& feld) { feld = w.isNull() ? QString() : w.toString(); }
void lesen(const QVariant& w, QDate& feld) { feld = w.isNull() ? QDate() : w.toDate(); }
void lesen(const QVariant& w, QDateTime& feld) { feld = w.isNull() ? QDateTime() : w.toDateTime(); }
// No NULL test here: ausVariant receives the value as it is and determines the amount.
void lesen(const QVariant& w, Geld& feld) { feld = Geld::ausVariant(w); }
// NULL gives nullopt and a stored 0 gives an optional holding 0, so "no choice" and the value 0
// stay apart.
void lesen(const QVariant& w, std::optional<qint64>& feld)
{
    feld = w.isNull() ? std::nullopt : std::optional<qint64>(w.toLongLong());
}
void lesen(const QVariant& w, std::optional<int>& feld)
{
    feld = w.isNull() ? std::nullopt : std::optional<int>(w.toInt());
}

} // namespace

std::span<const Mitgliedspalte> mitgliedspalten()
{
    // PersonalName steht nicht in der Tabelle; es kommt nur aus dem Lesen mit dem Personal.
    return std::span(Spalten).first(std::size(Spalten) - 1);
}

// Compares names case-sensitively, so "PLZ" does not find "plz". The search runs over
// mitgliedspalten, hence PersonalName gives nullptr. The returned pointer refers to the static
// table and stays valid; the caller does not own it.
const Mitgliedspalte* mitgliedspalte(const char* name)
{
    for (const Mitgliedspalte& s : mitgliedspalten()) {
        if (std::strcmp(s.name, name) == 0)
            return &s;
    }
    return nullptr;
}

bool gleicherWert(const Mitgliedspalte& spalte, const Mitglied& a, const Mitglied& b)
{
    // Both sides use the same member pointer, so the types match. Two empty optionals are equal,
    // but an empty one differs from one holding 0.
    return std::visit([&](auto feld) { return a.*feld == b.*feld; }, spalte.feld);
}

void wertUebernehmen(const Mitgliedspalte& spalte, Mitglied& ziel, const Mitglied& quelle)
{
    // Copies the typed value without a detour through QVariant, so an empty optional stays empty
    // in the target.
    std::visit([&](auto feld) { ziel.*feld = quelle.*feld; }, spalte.feld);
}

Mitglied mitgliedAusDatensatz(const QSqlRecord& satz)
{
    Mitglied m;
    for (const Mitgliedspalte& s : Spalten) {
        // A missing column is treated like NULL. The field is still assigned, so the defaults of
        // the struct do not survive: without the column Land the result is an empty text instead
        // of "DE", and without Verarbeitungsstatus it is 0 instead of 10.
        const int i = satz.indexOf(QLatin1String(s.name));
        const QVariant wert = i < 0 ? QVariant() : satz.value(i);
        // The lesen overloads take non-const references, so the field type must match exactly; a
        // type without an overload fails to compile.
        std::visit([&](auto feld) { lesen(wert, m.*feld); }, s.feld);
    }
    return m;
}
