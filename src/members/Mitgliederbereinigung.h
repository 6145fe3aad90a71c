#pragma once

#include "DbFehler.h"

#include <QDate>
#include <QList>
#include <QString>

/// Wie lange Buchungen eines Mitglieds nach seinem letzten Einzug aufbewahrt werden (Jahre).
constexpr int AufbewahrungJahre = 10;

/// Was gekuendigteLoeschen getan hat.
struct Bereinigungsergebnis {
    qint64 geloescht = 0;
    qint64 anonymisiert = 0; ///< wegen der Aufbewahrungsfrist behalten, Name, Anschrift und Bank geleert
    /// Bei einem Fehler oder einer Ablehnung: nichts ist geändert; der Text nennt das Mitglied.
    DbFehler fehler;
};

/**
 * Löscht stornierte und gekündigte Mitglieder (Status ab 150) des Mandanten mit ihren Notizen
 * und Zahlungszeilen, alle in einer Transaktion.
 *
 * - Ein Mitglied mit einem Einzug (Position eines Laufs oder eingezogene manuelle Buchung) in den
 *   letzten AufbewahrungJahre Jahren (vor @p heute) oder mit Zeilen im Ein- und Ausgabenjournal
 *   oder in den Kontoauszügen bleibt als Satz stehen,
 *   damit seine Buchungen belegt sind: Name, Anschrift, Kontakt und Bankverbindung werden
 *   geleert, Beträge und Daten bleiben.
 * - Einzugspositionen und eingezogene manuelle Buchungen jenseits der Frist verschwinden mit dem Mitglied.
 * - Verweist noch eine offene (nicht eingezogene) manuelle Buchung, ein Projekt oder ein Dokument
 *   der Dokumentenverwaltung auf ein Mitglied, oder ist es
 *   nicht storniert oder gekündigt, wird nichts gelöscht; der Fehler nennt das Mitglied und
 *   wer auf es verweist.
 */
Bereinigungsergebnis gekuendigteLoeschen(qint64 FirmenID, const QList<qint64>& MitgliederIDs, const QDate& heute);

/// Was ausweiseVerlaengern getan hat.
struct Verlaengerungsergebnis {
    qint64 verlaengert = 0;
    DbFehler fehler; ///< bei einem Fehler ist nichts geändert
};

/**
 * Die neue Gültigkeit eines Ausweises ("MM/YYYY"): ein Jahr nach der bisherigen Gültigkeit, ohne
 * sie ein Jahr nach dem Erstellungsmonat; leer, wenn beides fehlt.
 */
QString ausweisVerlaengert(const QString& GueltigBis, const QDate& ErstelltAm);

/// Verlängert die Ausweise dieser Mitglieder des Mandanten um ein Jahr, alle oder keinen.
Verlaengerungsergebnis ausweiseVerlaengern(qint64 FirmenID, const QList<qint64>& MitgliederIDs);
