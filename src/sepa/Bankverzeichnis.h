#pragma once

#include "DbFehler.h"

#include <QList>
#include <QString>

/// Was IBANZerlegen in die vier Felder einer Bankverbindung schreibt.
struct IBANTeile {
    QString BLZ;
    QString Bankname;
    QString Konto;
    QString BIC;
};

/**
 * Zerlegt eine deutsche IBAN (Leerzeichen erlaubt) in Bankleitzahl und Kontonummer und
 * sucht Bankname und BIC über qryprmBankNameBICFuellen. Gibt es die Bankleitzahl nicht,
 * erhalten Bankname, Konto und BIC den Text "falsch".
 * Bei einem Datenbankfehler ist nur BLZ gefüllt und @p fehler gesetzt.
 */
IBANTeile IBANZerlegen(const QString& IBAN, DbFehler* fehler = nullptr);

/**
 * Die BIC einer Bankleitzahl; @p Bankname erhält den Namen der Bank. Ohne Treffer sind
 * beide leer.
 */
QString BICErmitteln(const QString& BLZ, QString& Bankname, DbFehler* fehler = nullptr);

/// Eine Zeile der Bankauswahl: ID ist die Bankleitzahl mit einem Leerzeichen dahinter.
struct BLZEintrag {
    QString ID;
    QString Bezeichnung;
    QString BIC;
    QString PLZ;
    QString Ort;
};

/// Eine Spalte einer Auswahlliste: Überschrift und Anzeigebreite (in Twips, wie die Listen sie angeben).
struct Listenspalte {
    QString titel;
    int breite = 0;
};

/// Die Spalten der Bankauswahl: "ID", "Bezeichnung", "BIC", "PLZ", "Ort".
QList<Listenspalte> BLZListenSpalten();

/**
 * Alle Banken für die Bankauswahl, eine Zeile je verschiedener Kombination aus Bankleitzahl,
 * Name, BIC, PLZ und Ort. Fehler werden ins Logbuch geschrieben; die Liste ist dann leer.
 */
QList<BLZEintrag> BLZListeFuellen();
