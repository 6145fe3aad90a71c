#pragma once

#include "Buchung.h"
#include "DbFehler.h"

#include <optional>

/// Was "Buchen" speichert.
struct Buchungsauftrag {
    Buchung buchung; ///< die neue Buchung (ohne ID)
    /// Die Buchung desselben Mitglieds, die die neue ersetzt; sie weicht in derselben Transaktion.
    std::optional<qint64> ersetzt;
    /// Den getippten Zahler als neues Mitglied des Mandanten der Buchung speichern.
    bool mitgliedAnlegen = false;
    /// Die getippte Nummer ist vergeben: das neue Mitglied erhält eine Nummer aus dem Nummernkreis.
    bool neueNummer = false;
};

/// Was "Buchen" erreicht hat.
struct Buchungsergebnis {
    qint64 ID = 0; ///< die Nummer der neuen Buchung
    qint64 MitgliederID = 0; ///< die Mitglieder-Nr. der Buchung (die gezogene, wenn eine neue gezogen wurde)
    bool mitgliedAngelegt = false;
    DbFehler fehler;
};

/**
 * Speichert die Buchung: die ersetzte Buchung weicht, der Zahler wird auf Wunsch als Mitglied
 * angelegt (Status 10, Mandatsreferenz 99999, Bankverbindung der Buchung), und die Buchung trägt
 * die Nummer, unter der das Mitglied wirklich steht. Alles in einer Transaktion: gelingt ein
 * Schritt nicht, bleibt alles, wie es war. Ein Betrag ≤ 0 oder über dem SEPA-Höchstbetrag, eine
 * Nummer ≤ 0 oder eine fehlende oder ungültige IBAN ergibt 3464.
 */
Buchungsergebnis BuchungBuchen(const Buchungsauftrag& auftrag);

/// Gibt es die Mitglieder-Nr. schon (bei irgendeinem Mandanten)? Bei einem Lesefehler ebenfalls true.
bool mitgliedsnummerVergeben(qint64 MitgliederID, DbFehler* fehler = nullptr);
