#pragma once

#include "DbFehler.h"
#include "Mitglied.h"

#include <QDate>
#include <QString>

#include <optional>


/**
 * Lesen, Anlegen, Ändern und die Statuswechsel eines Mitglieds in Mitgliederstamm. Alle
 * Werte werden gebunden; jede Änderung läuft in einer Transaktion und lässt die Zeile bei
 * einem Fehler unverändert.
 */

/// Das Mitglied (FirmenID, MitgliederID) samt Personalname; nichts, wenn es keines gibt.
std::optional<Mitglied> mitgliedLesen(qint64 FirmenID, qint64 MitgliederID, DbFehler *fehler = nullptr);

/**
 * Legt das Mitglied an: Status 10, nächste Fälligkeit = Erstzahlung, Verwendungszweck
 * "Mitglieder-Nr " + Nummer, Anlage jetzt durch den angemeldeten Anwender; die übrigen Spalten
 * nach den Regeln von mitgliedNormalisieren. Eine Nummer ≤ 0 oder eine fehlende Erstzahlung
 * ergibt 3464, eine vergebene Nummer 3022.
 */
DbFehler mitgliedAnlegen(const Mitglied &m);

/**
 * Schreibt die änderbaren Spalten (Personal und Teamleiter bleiben), Austrittsdatum (leer:
 * NULL), Änderung jetzt; die nächste Fälligkeit nur, wenn sie angegeben ist.
 * @return 3021, wenn es das Mitglied nicht gibt
 */
DbFehler mitgliedAendern(const Mitglied &m);

/// Status 20 ("Aktive"); das Austrittsdatum bleibt.
DbFehler mitgliedAktivieren(qint64 FirmenID, qint64 MitgliederID);
/// Status 150, Austrittsdatum heute, die Bemerkungen des Fensters.
DbFehler mitgliedStornieren(qint64 FirmenID, qint64 MitgliederID, const QString &Bemerkungen);
/**
 * Kündigung zum @p Austrittsdatum mit den Bemerkungen des Fensters; Status 200 nur, wenn das
 * Datum vor der gespeicherten nächsten Fälligkeit liegt (kuendigungBeendetSofort). Ohne
 * gültiges Datum 3464.
 */
DbFehler mitgliedKuendigen(qint64 FirmenID, qint64 MitgliederID, const QDate &Austrittsdatum,
                           const QString &Bemerkungen);

/// Beendet eine Kündigung die Mitgliedschaft sofort (Austritt vor der nächsten Fälligkeit)?
bool kuendigungBeendetSofort(const QDate &Austrittsdatum, const QDate &NaechsteFaelligkeit);

/// Die Bemerkung, die der Einzugslauf bei der Kündigung durch das System schreibt.
QString systemkuendigungBemerkung();

/// Die nächste Fälligkeit nach einem Einzug: die alte plus @p IntervallMonate Monate.
QDate faelligkeitNachEinzug(const QDate &NaechsteFaelligkeit, int IntervallMonate);

/**
 * Die Regel des Einzugslaufs nach dem Vorrücken der Fälligkeit: gekündigt (Status 200 und
 * systemkuendigungBemerkung) wird, wessen Austrittsdatum auf oder vor der neuen Fälligkeit
 * liegt. Ohne Austrittsdatum nie.
 */
bool nachEinzugKuendigen(const QDate &Austrittsdatum, const QDate &neueFaelligkeit);

/**
 * Ist die Bankverbindung (Bankleitzahl ohne Leerzeichen am Rand, Kontoinhaber, Konto) schon
 * bei einem Mitglied hinterlegt, gleich bei welchem Mandanten? Bei einem Lesefehler (in
 * @p fehler) ebenfalls true, damit nichts doppelt angelegt wird.
 */
bool bankverbindungVergeben(const QString &blz, const QString &Kontoinhaber, const QString &Konto,
                            DbFehler *fehler = nullptr);

/// Setzt AusweisErstelltAm des Mitglieds auf heute (Druck der Ausweisliste); false bei einem Fehler.
bool AusweisErstelltAmSetzen(qint64 MitgliederID);

/// Setzt AusweisGueltigBis des Mitglieds; ein Fehler geht ins Logbuch, das Ergebnis ist dann false.
bool MitgliedAusweisGueltigBis(qint64 MitgliederID, const QString &GueltigBis);

/// "MM/YYYY": der Monat von @p datum und das Jahr danach (Ausweis einer neuen Erstzahlung).
QString ausweisGueltigBisAb(const QDate &datum);

/**
 * "Verlängerung + 1 Jahr": "MM/YYYY" wird zum selben Monat des Folgejahres; ein leerer oder
 * unlesbarer Wert zum Monat von @p heute im Folgejahr.
 */
QString ausweisGueltigBisVerlaengern(const QString &GueltigBis, const QDate &heute);

/// Ist der Text ein Betrag (leer zählt nicht)?
bool istBetrag(const QString &text);

/// Der Fehler für eine Eingabe, die der Spaltentyp nicht annimmt.
DbFehler typfehler(const QString &was);
