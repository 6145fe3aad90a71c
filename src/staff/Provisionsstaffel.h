#pragma once

#include "DbFehler.h"
#include "Geld.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

/// Eine Person in der Provisionsliste eines Teamleiters mit ihren Sätzen in Prozent.
struct Provisionszeile {
    int Pos = 0;
    qint64 PersonalID = 0;
    QString Name, Vorname;
    Geld ProvisionAktuell;
    Geld ProvisionVorjahr;
    QDateTime DatumAnlage;
    QString Anwender;
};

/// Die Provisionsliste eines Teamleiters nach Position (qryprmPersonalProvision).
QList<Provisionszeile> provisionszeilenLesen(qint64 FirmenID, qint64 HauptPersonalID, DbFehler* fehler);

/// Ein Provisionssatz ist ein Anteil am Beitrag: 0 bis 100 Prozent.
bool provisionssatzMoeglich(Geld satz);

/// Warum ein Satz kein Provisionssatz sein kann, für die Meldung der Fenster.
QString provisionssatzGrund();

/// Was "Hinzufügen" erreicht hat.
struct Provisionsanlage {
    /// Katalogmeldung, warum nichts hinzugefügt wurde: 120 (Satz fehlt oder nicht über 0), 119 (schon zugeordnet); 0 sonst.
    int meldung = 0;
    /// Ein Satz liegt über 100 % oder der Vorjahressatz unter 0 (provisionssatzGrund()); nichts hinzugefügt.
    bool ausserhalb = false;
    bool vorjahrFalsch = false; ///< der abgewiesene Satz ist der des Vorjahres
    DbFehler fehler;
    int Pos = 0; ///< die Position der neuen Zeile

    bool angelegt() const { return meldung == 0 && !ausserhalb && !fehler.istFehler() && Pos > 0; }
};

/**
 * Ordnet dem Teamleiter eine Person mit ihren Sätzen zu: Position = höchste des Teamleiters + 1,
 * ein leerer Vorjahressatz gilt als 0. Ein aktueller Satz, der fehlt oder nicht über 0 liegt,
 * ein Satz über 100 %, ein negativer Vorjahressatz und eine Person, die schon in der Liste
 * steht, werden abgewiesen (ohne zu schreiben).
 */
Provisionsanlage provisionszeileAnlegen(qint64 FirmenID, qint64 HauptPersonalID, qint64 PersonalID,
    const std::optional<Geld>& aktuell, const std::optional<Geld>& vorjahr, const QString& anwender);

/// Löscht eine Zeile der Liste des Teamleiters; die übrigen behalten ihre Position.
DbFehler provisionszeileLoeschen(qint64 FirmenID, qint64 HauptPersonalID, qint64 PersonalID, int Pos);
