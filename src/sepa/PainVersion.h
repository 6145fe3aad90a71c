#pragma once

#include <QString>
#include <QStringList>

#include <optional>

/// Die Art einer SEPA-Datei.
enum class SepaArt { Lastschrift, Ueberweisung };

/**
 * Was eine pain-Version für den Aufbau der Datei bedeutet. Die Versionen von 2019
 * (pain.008.001.08, pain.001.001.09) nennen die BIC "BICFI" und schachteln das
 * Ausführungsdatum einer Überweisung in "Dt".
 */
struct PainVersion {
    QString name;
    SepaArt art = SepaArt::Lastschrift;
    bool iso2019 = false;
    /// Darf der Block der Empfängerbank in einer Überweisung ohne BIC fehlen?
    bool empfaengerbankOptional = false;
    /// Qt-Ressourcen der Schemata, gegen die eine Datei dieser Version geprüft wird.
    QStringList schemata;
    /// Banken nehmen die Version nicht mehr an; sie bleibt, damit alte Läufe in ihr neu entstehen können.
    bool veraltet = false;
};

/// Die Eigenschaften einer Version, oder nichts für eine unbekannte.
std::optional<PainVersion> painVersion(const QString& name);

/**
 * Die pain-Versionen einer Dateiart für die Auswahl "Pain-Einstellung": die Version, die
 * Banken heute annehmen, zuerst (sie ist vorgewählt), danach die veralteten, die Banken nicht
 * mehr annehmen (nur noch für die Neuerstellung alter Läufe).
 */
QStringList PainListeFuellen(SepaArt art);

/// Wie die Auswahl eine Version zeigt: eine veraltete mit dem Zusatz " (veraltet)".
QString PainBezeichnung(const QString& name);
