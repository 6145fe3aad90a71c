/*
 * Builds the list of required member fields from a table of six-character patterns.
 * mitgliedPflichtfelder turns the kind of list and the direct debit flag into one column index and
 * collects the rows marked with x there. The result keeps the table's row order, so moving a row
 * changes the checking order.
 */
#include "MitgliedPflichtfelder.h"

#include <array>

namespace {

// kreuze needs six characters, as the column index runs from 0 to 5.
struct Zeile {
    MitgliedFeld feld;
    // Spalten: Anlegen mit/ohne Bankeinzug, Ändern mit/ohne, Zeigen mit/ohne.
    const char* kreuze;
};

// Die Zustimmung zum Datenschutz ist kein Pflichtfeld: Eine Adresse muss sich berichtigen lassen,
// ohne dass das Büro eine nie gegebene Zustimmung ankreuzt.
constexpr std::array<Zeile, 26> Tabelle { {
    { MitgliedFeld::Firma, "xxxxxx" },
    { MitgliedFeld::Teamleiter, "xxxxxx" },
    { MitgliedFeld::Personal, "xxxxxx" },
    { MitgliedFeld::Anrede, "xxxxxx" },
    { MitgliedFeld::Name, "xxxxxx" },
    { MitgliedFeld::Strasse, "xxxxxx" },
    { MitgliedFeld::Land, "xxx.x." },
    { MitgliedFeld::Geburtsdatum, ".x..x." },
    { MitgliedFeld::MitgliedSeit, "xxxxxx" },
    { MitgliedFeld::Erstzahlung, ".x.xxx" },
    { MitgliedFeld::Mitgliedsbetrag, "xxxxxx" },
    { MitgliedFeld::Kontoinhaber, "x.x.x." },
    { MitgliedFeld::Konto, "x.x.x." },
    { MitgliedFeld::Bank, "xxxxx." },
    { MitgliedFeld::IBAN, "xxxxxx" },
    { MitgliedFeld::NaechsteFaelligkeit, "xxxxx." },
    { MitgliedFeld::PLZ, "xxxxxx" },
    { MitgliedFeld::Ort, "xxxxxx" },
    { MitgliedFeld::Bankleitzahl, "x.x.x." },
    { MitgliedFeld::Einzugsermaechtigung, "x.xxxx" },
    { MitgliedFeld::Beruf, "xxx.x." },
    { MitgliedFeld::MitgliederNr, "x.x.x." },
    { MitgliedFeld::AusweisErstelltAm, "x.x.x." },
    { MitgliedFeld::SepaZweck, "x.x.x." },
    { MitgliedFeld::Erloeskonto, "xxxxxx" },
    { MitgliedFeld::SepaType, "x.x.x." },
} };

} // namespace

QList<MitgliedFeld> mitgliedPflichtfelder(Pflichtliste liste, bool mitBankeinzug)
{
    // Relies on the enum order Anlegen, Aendern, Zeigen. Aendern without direct debit gives 1 * 2
    // + 1 = 3; there Land ("xxx.x.") is not required, but Erstzahlung (".x.xxx") is.
    const int spalte = static_cast<int>(liste) * 2 + (mitBankeinzug ? 0 : 1);
    QList<MitgliedFeld> felder;
    for (const Zeile& z : Tabelle) {
        if (z.kreuze[spalte] == 'x')
            felder.append(z.feld);
    }
    return felder;
}
