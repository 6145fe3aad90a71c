#pragma once

#include "DbFehler.h"
#include "Geld.h"
#include "Kontoauszugszeile.h"

#include <QHash>
#include <QSet>
#include <QSqlDatabase>

/// Die Einzugsposition (SepaPositionen), die eine Rücklastschrift zurückbucht.
struct Einzugsposition {
    qint64 SepaIndex = 0;
    qint64 Pos = 0;
    qint64 MitgliederID = 0;
};

/// Was die Zuordnung einer Rücklastschrift ergab: die Position, sonst warum keine.
struct Ruecklastschriftziel {
    std::optional<Einzugsposition> position;
    QString hinweis; ///< ohne Position: warum die Rücklastschrift keiner zugeordnet ist (für die Liste)
};

/**
 * Findet zu einer Rücklastschrift die Position des Einzugslaufs: zuerst genau über
 * End-to-End-Referenz und Mandatsreferenz (soweit der Auszug sie nennt) und die IBAN; ohne
 * Treffer über IBAN und eingezogenen Betrag. Nur Positionen des Mandanten in der Währung der
 * Rücklastschrift, deren Einzugstag vor dem Buchungstag liegt und nicht länger zurück, als eine
 * Lastschrift zurückkommen kann (Erstattung auf Verlangen, MD06: 8 Wochen; sonst, etwa ohne
 * Mandat: 13 Monate). Die End-to-End-Referenzen älterer Läufe wiederholen sich ("0005" in jedem
 * Lauf): ohne IBAN gilt eine Position nur, wenn auch Mandatsreferenz oder Name übereinstimmen.
 * Passen Einzüge mehrerer Mitglieder (eine IBAN, die für die Familie zahlt), entscheiden
 * Mandatsreferenz oder Name; sonst bleibt die Rücklastschrift ohne Position, denn "Kündigen"
 * träfe womöglich das falsche Mitglied. Unter mehreren Einzügen eines Mitglieds gewinnt der
 * jüngste, ein freier vor einem schon
 * zurückgebuchten oder schon einer Auszugszeile zugeordneten (aus einem früheren Import oder
 * weiter oben im selben): zwei gleiche Rücklastschriften buchen zwei Lastschriften zurück. Die
 * Mandatsreferenz einer Position ist die, unter der eingezogen wurde.
 *
 * Die Positionen, die in Frage kommen (gleiche IBAN, ohne IBAN gleiche End-to-End-Referenz),
 * liest laden() für alle Rücklastschriften eines Auszugs auf einmal; zugeordnet wird im Speicher.
 */
class Ruecklastschriftzuordnung {
public:
    /// Die Positionen zu @p ruecklastschriften; nichts bei einem Fehler in @p fehler.
    static std::optional<Ruecklastschriftzuordnung> laden(QSqlDatabase db, qint64 FirmenID,
        const QList<const Kontoauszugszeile*>& ruecklastschriften, DbFehler* fehler);

    /// Die Position, oder warum keine; eine gefundene gilt danach als zugeordnet.
    Ruecklastschriftziel zuordnen(const Kontoauszugszeile& zeile);

private:
    struct Kandidat {
        Einzugsposition position;
        Geld Betrag;
        QString TransaktionsID, MandatsID, Name, Waehrung;
        QDate AusfuehrungDatum;
        bool zurueckgebucht = false;
    };
    /// Je IBAN bzw. End-to-End-Referenz die Positionen, die jüngste zuerst.
    using Kandidatenliste = QHash<QString, QList<Kandidat>>;

    using Positionsschluessel = std::pair<qint64, qint64>; ///< SepaIndex, Pos

    static DbFehler kandidatenLesen(QSqlDatabase db, qint64 FirmenID, const QString& spalte, Kandidatenliste& ziel);
    static DbFehler zugeordneteLesen(QSqlDatabase db, qint64 FirmenID, QSet<Positionsschluessel>& ziel);

    Kandidatenliste m_nachIban;
    Kandidatenliste m_nachReferenz;
    QSet<Positionsschluessel> m_zugeordnet; ///< Positionen, die schon eine Auszugszeile haben
};
