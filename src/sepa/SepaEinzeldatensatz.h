#pragma once

#include "DbFehler.h"
#include "Geld.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

/// Eine Position eines SEPA-Laufs mit dem, was nach dem Einzug zu ihr erfasst wird.
struct SepaPosition {
    qint64 SepaIndex = 0;
    qint64 Pos = 0;
    qint64 MitgliederID = 0;
    QString Empfaenger, blz, Konto, bank, BIC, IBAN, Verwendungszweck;
    QDate AusfuehrungDatum;
    Geld Betrag; ///< der eingezogene Betrag; bleibt, wie er an die Bank ging

    bool RueckbuchungJN = false;
    Geld RueckbuchungsBetrag;
    Geld ZusatzBetrag;
    bool MahnungJN = false;
    QString Stufe; ///< "Stufe 1" bis "Stufe 3"; "0" oder leer ohne Mahnung

    QDateTime DatumAnlage, DatumAenderung;
    QString Anwender, AenderungsAnwender;
};

/// Die drei Mahnstufen in ihrer Reihenfolge.
const QStringList& Mahnstufen();

/// Die Positionen eines Laufs nach Position; mit @p MitgliederID nicht 0 nur die dieses Mitglieds.
QList<SepaPosition> SepaPositionenLesen(qint64 SepaIndex, qint64 MitgliederID, DbFehler* fehler);

/// Was an den Rückbuchungsangaben einer Position nicht stimmt.
enum class Rueckbuchungspruefung {
    InOrdnung,
    NegativerBetrag, ///< Rückbuchungsbetrag unter 0
    NegativeKosten, ///< Zusatzkosten unter 0
    BruchteilCent, ///< ein Betrag mit mehr als zwei Nachkommastellen
    HoeherAlsEingezogen, ///< Rückbuchungsbetrag über dem eingezogenen Betrag: nur mit Bestätigung
    OhneRueckbuchung, ///< Beträge oder Mahnung ohne "Rückbelastung durchgeführt"
    UnbekannteStufe, ///< Mahnung ohne eine der drei Stufen
};

/// Prüft die Angaben, die der Anwender zu einer Position macht.
Rueckbuchungspruefung RueckbuchungPruefen(const SepaPosition& p);

/// Der Text zu einem Prüfergebnis, für die Meldung des Fensters.
QString RueckbuchungText(Rueckbuchungspruefung pruefung);

/// Was das Speichern einer Position erreicht hat.
struct Positionsspeicherung {
    Rueckbuchungspruefung pruefung = Rueckbuchungspruefung::InOrdnung;
    bool gespeichert = false; ///< false auch, wenn sich nichts geändert hatte
    DbFehler fehler;
};

/**
 * Speichert Rückbuchung, Beträge, Mahnung und Stufe der Position @p neu. Betrag, Bankverbindung,
 * Zweck und die Summen des Laufs bleiben, wie sie an die Bank gingen. Hat sich gegenüber @p alt
 * nichts geändert, wird nichts geschrieben (auch kein Änderungsstempel). Ein Rückbuchungsbetrag
 * über dem eingezogenen wird nur mit @p hoeherBestaetigt gespeichert.
 */
Positionsspeicherung SepaPositionSpeichern(const SepaPosition& alt, const SepaPosition& neu, bool hoeherBestaetigt,
    const QString& anwender);
