#pragma once

#include "Geld.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>
#include <span>
#include <variant>

class QSqlRecord;

/// Verarbeitungsstatus eines Mitglieds.
namespace Mitgliedsstatus {
constexpr int Angelegt = 10;
constexpr int Aktiv = 20;
constexpr int Eingezogen = 30;
constexpr int Storniert = 150;
constexpr int Gekuendigt = 200;
}

/**
 * Eine Zeile von Mitgliederstamm.
 *
 * Auswahlspalten ohne Wahl (Anrede, Titel, Beruf, Stufe, Rhythmus, Konto, Kategorie, …) sind
 * leer und stehen als NULL in der Tabelle, nie als 0 oder "". Leere Datumswerte sind ungültige
 * QDate und werden NULL; leere Texte bleiben leere Texte (nur blz wird ohne Bank NULL).
 */
struct Mitglied {
    qint64 FirmenID = 0;
    qint64 MitgliederID = 0;
    qint64 PersonalID = 0;
    qint64 TeamPersonalID = 0;
    int Verarbeitungsstatus = Mitgliedsstatus::Angelegt;

    std::optional<qint64> AnredeID;
    std::optional<qint64> TitelID;
    QString Name;
    QString Vorname;
    QString PAnrede;
    QDate Geburtsdatum;
    QString Geschlecht;
    std::optional<qint64> FamilienstandID;
    std::optional<int> AnzahlKinder;
    std::optional<qint64> BerufID;
    QString Matchcode;
    QString LogoDatei;

    QString Strasse;
    QString plz;
    QString Ort;
    QString region;
    QString Land = QStringLiteral("DE");
    QString Telefon;
    QString Telefax;
    QString Mobil;
    QString Email;
    QString Internet;

    QDate MitgliedSeit;
    QDate GueltigAb;
    QDate NaechsteFaelligkeit;
    QDate LetzteZahlung;
    QDate Austrittsdatum;
    std::optional<qint64> BeitragsID;
    Geld Mitgliedsbetrag;
    std::optional<qint64> EinzugsID;
    std::optional<qint64> ErloeskontoID;
    bool BearbeitungsgebuehrJN = false;
    Geld Bearbeitungsbetrag;
    bool ErstAbbuchungJN = false;
    QDate AusweisErstelltAm;
    QString AusweisGueltigBis;

    bool BankeinzugJN = false;
    bool AbbuchungJN = false;
    QString Kontoinhaber;
    QString Konto;
    QString blz;
    QString IBAN;
    QString BIC;
    QString Bankname;
    QString MandatsID;
    QDate AusgestelltAm;
    QString SepaType;
    QString SepaZweck;

    bool MitgliedJN = false;
    bool EhrenamtlichJN = false;
    bool AuMitgliederJN = false;
    bool OMitgliederJN = false;
    bool BesitzerJN = false;
    bool VermittlerJN = false;
    bool PflegestelleJN = false;
    bool DatenschutzJN = false;
    bool InformationJN = false;
    bool SperreJN = false;

    QDate DatumSperre;
    QString InfoDatei;
    std::optional<qint64> KategorieID;
    std::optional<qint64> AbteilungID;
    QString Bemerkungen;
    QDateTime DatumAnlage;
    QString Anwender;
    QDateTime DatumAenderung;
    QString AenderungsAnwender;

    /// Nur gelesen: Anzeigename des werbenden Personals.
    QString PersonalName;
};

/// Das Feld eines Mitglieds, in dem eine Spalte von Mitgliederstamm steht.
using Mitgliedsfeld
    = std::variant<qint64 Mitglied::*, int Mitglied::*, bool Mitglied::*, QString Mitglied::*, QDate Mitglied::*,
        QDateTime Mitglied::*, Geld Mitglied::*, std::optional<qint64> Mitglied::*, std::optional<int> Mitglied::*>;

/// Eine Spalte von Mitgliederstamm und ihr Feld.
struct Mitgliedspalte {
    const char* name;
    Mitgliedsfeld feld;
};

/// Alle Spalten von Mitgliederstamm in der Reihenfolge der Tabelle.
std::span<const Mitgliedspalte> mitgliedspalten();

/// Die Spalte namens @p name; nullptr, wenn es keine gibt.
const Mitgliedspalte* mitgliedspalte(const char* name);

/// Haben beide Mitglieder in der Spalte denselben Wert?
bool gleicherWert(const Mitgliedspalte& spalte, const Mitglied& a, const Mitglied& b);

/// Schreibt den Wert der Spalte von @p quelle in @p ziel.
void wertUebernehmen(const Mitgliedspalte& spalte, Mitglied& ziel, const Mitglied& quelle);

/// Ein Mitglied aus einer Ergebniszeile; fehlende oder NULL-Spalten bleiben leer.
Mitglied mitgliedAusDatensatz(const QSqlRecord& satz);
