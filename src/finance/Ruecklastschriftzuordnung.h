#pragma once

#include "DbFehler.h"
#include "Kontoauszugszeile.h"

#include <QSqlDatabase>
#include <QSqlQuery>

/// Die Einzugsposition (SepaPositionen), die eine Rücklastschrift zurückbucht.
struct Einzugsposition {
    qint64 SepaIndex = 0;
    qint64 Pos = 0;
    qint64 MitgliederID = 0;
};

/**
 * Findet zu einer Rücklastschrift die Position des Einzugslaufs: zuerst genau über
 * End-to-End-Referenz und Mandatsreferenz (soweit der Auszug sie nennt) und die IBAN; ohne
 * Treffer über IBAN und eingezogenen Betrag. Nur Positionen des Mandanten, ausgeführt nicht
 * nach dem Buchungstag; unter mehreren gewinnt die jüngste, eine noch nicht zurückgebuchte vor
 * einer zurückgebuchten.
 */
class Ruecklastschriftzuordnung {
public:
    Ruecklastschriftzuordnung(QSqlDatabase db, qint64 FirmenID);

    /// Die Position, oder nichts (ohne Treffer oder bei einem Fehler in @p fehler).
    std::optional<Einzugsposition> zuordnen(const Kontoauszugszeile& zeile, DbFehler* fehler);

private:
    QSqlQuery m_nachIban;
    QSqlQuery m_nachReferenz;
    qint64 m_FirmenID;
};
