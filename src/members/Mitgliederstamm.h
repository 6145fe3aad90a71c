#pragma once

#include "DbFehler.h"
#include "Mitglied.h"

#include <QDate>
#include <QString>

#include <optional>

/**
 * Lesen, Anlegen, Ändern und die Statuswechsel eines Mitglieds in Mitgliederstamm. Alle
 * Werte werden gebunden; jede Änderung läuft in einer Transaktion und lässt die Zeile bei
 * einem Fehler unverändert. Nichts hier zeigt etwas an: Fehler kommen als DbFehler zurück,
 * speichermeldung() sagt, was der Anwender dazu liest.
 */

/// Das Mitglied (FirmenID, MitgliederID) samt Personalname; nichts, wenn es keines gibt.
std::optional<Mitglied> mitgliedLesen(qint64 FirmenID, qint64 MitgliederID, DbFehler* fehler = nullptr);

/**
 * Legt das Mitglied an: Status 10, nächste Fälligkeit = Erstzahlung, Verwendungszweck
 * "Mitglieder-Nr " + Nummer, Anlage jetzt durch den angemeldeten Anwender; die übrigen Spalten
 * in der speicherform(). Eine Nummer ≤ 0, eine fehlende Erstzahlung oder ein negativer Betrag
 * ergibt 3464, eine vergebene Nummer 3022.
 */
DbFehler mitgliedAnlegen(const Mitglied& m);

/**
 * Ändert das Mitglied @p vorher (so, wie es gelesen wurde) zu @p neu: geschrieben werden nur
 * die änderbaren Spalten, die sich unterscheiden, in ihrer speicherform(), dazu Änderung jetzt
 * und der angemeldete Anwender. Schlüssel, Personal und Teamleiter kommen aus @p vorher und
 * werden nie geändert; die nächste Fälligkeit nur, wenn ein Datum angegeben ist.
 * @return 3021, wenn es das Mitglied nicht gibt; 3464 bei einem neuen negativen Betrag
 */
DbFehler mitgliedAendern(const Mitglied& neu, const Mitglied& vorher);

/// Status 20 ("Aktive"); das Austrittsdatum bleibt.
DbFehler mitgliedAktivieren(qint64 FirmenID, qint64 MitgliederID);
/// Status 150, Austrittsdatum heute, die Bemerkungen des Fensters.
DbFehler mitgliedStornieren(qint64 FirmenID, qint64 MitgliederID, const QString& Bemerkungen);
/**
 * Kündigung zum @p Austrittsdatum mit den Bemerkungen des Fensters; Status 200 nur, wenn das
 * Datum vor der gespeicherten nächsten Fälligkeit liegt (kuendigungBeendetSofort). Ohne
 * gültiges Datum 3464.
 */
DbFehler mitgliedKuendigen(
    qint64 FirmenID, qint64 MitgliederID, const QDate& Austrittsdatum, const QString& Bemerkungen);

/// Beendet eine Kündigung die Mitgliedschaft sofort (Austritt vor der nächsten Fälligkeit)?
bool kuendigungBeendetSofort(const QDate& Austrittsdatum, const QDate& NaechsteFaelligkeit);

/// Die Bemerkung, die der Einzugslauf bei der Kündigung durch das System schreibt.
QString systemkuendigungBemerkung();

/// Die nächste Fälligkeit nach einem Einzug: die alte plus @p IntervallMonate Monate.
QDate faelligkeitNachEinzug(const QDate& NaechsteFaelligkeit, int IntervallMonate);

/**
 * Die Regel des Einzugslaufs nach dem Vorrücken der Fälligkeit: gekündigt (Status 200 und
 * systemkuendigungBemerkung) wird, wessen Austrittsdatum auf oder vor der neuen Fälligkeit
 * liegt. Ohne Austrittsdatum nie.
 */
bool nachEinzugKuendigen(const QDate& Austrittsdatum, const QDate& neueFaelligkeit);

/**
 * Ist die Bankverbindung (Bankleitzahl ohne Leerzeichen am Rand, Kontoinhaber, Konto) schon
 * bei einem Mitglied hinterlegt, gleich bei welchem Mandanten? Bei einem Lesefehler (in
 * @p fehler) ebenfalls true, damit nichts doppelt angelegt wird.
 */
bool bankverbindungVergeben(
    const QString& blz, const QString& Kontoinhaber, const QString& Konto, DbFehler* fehler = nullptr);

/// Setzt AusweisErstelltAm des Mitglieds auf heute (Druck der Ausweisliste); false bei einem Fehler.
bool AusweisErstelltAmSetzen(qint64 MitgliederID);

/// Setzt AusweisGueltigBis des Mitglieds; ein Fehler geht ins Logbuch, das Ergebnis ist dann false.
bool MitgliedAusweisGueltigBis(qint64 MitgliederID, const QString& GueltigBis);

/// Was der Anwender zu einem misslungenen Speichern eines Mitglieds liest.
struct Speichermeldung {
    QString text;
    /// Ein unerwarteter Fehler: Er gehört ins Logbuch ("Fehler beim Speicher der Mitglieder.", "Speichern").
    bool protokollieren = false;
};

/**
 * Die Meldung zu einem misslungenen Speichern: doppelte Nummer (3022), unzulässige Eingabe
 * (3464) mit ihren festen Texten; jeder andere Fehler mit seiner Beschreibung, zum Protokollieren.
 */
Speichermeldung speichermeldung(const DbFehler& fehler);

/// Der Fehler für eine Eingabe, die der Spaltentyp nicht annimmt.
DbFehler typfehler(const QString& was);
