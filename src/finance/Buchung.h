#pragma once

#include "DbFehler.h"
#include "Geld.h"
#include "ManuellerLauf.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

/// Eine vorgemerkte Einzelzahlung eines Mandanten (Zeile von Buchungen), bis ein SEPA-Lauf sie übernimmt.
struct Buchung {
    qint64 ID = 0; ///< 0: noch nicht gespeichert
    qint64 MandantID = 0;
    qint64 FirmenID = 0;
    qint64 MitgliederID = 0;
    QString Empfaenger;
    QString Bankname, blz, Konto, IBAN, BIC;
    QDate Datum;
    QString Verwendungszweck;
    Geld Betrag;
    QString Email;
    qint64 PersonalID = 0;
    qint64 TeamPersonalID = 0;
    std::optional<qint64> AnredeID;
    std::optional<qint64> ErloeskontoID;
    Geld ProvAktuell, ProvVorjahr;
    /// Der Lauf, der die Buchung schon eingezogen hat; 0, solange sie nur vorgemerkt ist.
    qint64 SepaIndex = 0;
};

/// Die Buchungen des Mandanten in der Reihenfolge ihrer Erfassung.
QList<Buchung> BuchungenLesen(qint64 FirmenID, DbFehler* fehler = nullptr);

/**
 * Die Summe, die ein Lauf aus der Buchungsliste zahlt: jeder Betrag geht in Cent in die Datei,
 * die Summe ist die der Cent-Beträge (drei Buchungen zu 0,3333 € zahlen 0,99 €, nicht 1,00 €).
 */
Geld Buchungssumme(const QList<Buchung>& buchungen);

/// Löscht die Buchungen mit diesen Nummern, nur innerhalb des Mandanten; alle oder keine.
DbFehler BuchungenLoeschen(qint64 FirmenID, const QList<qint64>& IDs);

/// Die Buchungen als Zahlungen des manuellen SEPA-Laufs, mit ihren gespeicherten Werten.
QList<ManuellePosition> manuellePositionen(const QList<Buchung>& buchungen);

/// Die Läufe, die Buchungen der Liste schon eingezogen haben, aufsteigend; leer, wenn keine.
QList<qint64> eingezogenMitLaeufen(const QList<Buchung>& buchungen);
