#pragma once

#include <QList>

/// Die Felder des Mitgliederfensters, die eine Pflichtfeldliste nennen kann.
enum class MitgliedFeld {
    Firma,
    Teamleiter,
    Personal,
    Anrede,
    Name,
    Strasse,
    Land,
    Geburtsdatum,
    MitgliedSeit,
    Erstzahlung,
    Mitgliedsbetrag,
    Kontoinhaber,
    Konto,
    Bank,
    IBAN,
    NaechsteFaelligkeit,
    PLZ,
    Ort,
    Bankleitzahl,
    Einzugsermaechtigung,
    Beruf,
    MitgliederNr,
    AusweisErstelltAm,
    SepaZweck,
    Erloeskonto,
    SepaType,
};

/// Wofür eine Liste gilt: Prüfung vor dem Anlegen, vor dem Ändern, oder "Zeige Pflichtfelder".
enum class Pflichtliste { Anlegen, Aendern, Zeigen };

/// Die Pflichtfelder in Prüfreihenfolge, je nach Befehl und Kennzeichen "Bankeinzug"; jedes Feld einmal.
QList<MitgliedFeld> mitgliedPflichtfelder(Pflichtliste liste, bool mitBankeinzug);
