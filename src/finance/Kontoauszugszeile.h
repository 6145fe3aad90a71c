#pragma once

#include "Geld.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

/// Eine Buchung eines Kontoauszugs, wie sie in die Tabelle Kontoauszuege geht.
struct Kontoauszugszeile {
    QString Auftragskonto; ///< das eigene Konto, zu dem der Auszug gehört
    QDate Buchungstag;
    QDate Valutadatum;
    QString Buchungstext;
    QString Verwendungszweck;
    QString GlaeubigerID;
    QString Mandatsreferenz;
    QString EndToEndId;
    QString Sammlerreferenz;
    std::optional<Geld> Ursprungsbetrag; ///< der ursprünglich eingezogene Betrag einer Rücklastschrift
    std::optional<Geld> Auslagenersatz; ///< Gebühren einer Rücklastschrift
    QString Name; ///< die Gegenseite: Zahlungspflichtiger oder Begünstigter
    QString IBAN; ///< IBAN der Gegenseite, ohne Leerzeichen
    QString BIC;
    std::optional<Geld> Betrag; ///< mit Vorzeichen: Gutschrift positiv, Belastung negativ
    QString Waehrung;
    QString Info;
    QString Buchungscode; ///< Bank-Transaktionscode
    QString Rueckgabegrund; ///< ISO-Rückgabegrund (AC04 …) einer Rücklastschrift
    bool ruecklastschrift = false; ///< die Bank bucht eine eingezogene Lastschrift zurück

    int quelle = 0; ///< Zeile der Datei (CSV) oder laufende Buchung (camt), für Fehlermeldungen
    /// Der wievielte Auszug der Datei (camt: Stmt, im ZIP-Archiv über alle Einträge gezählt; CSV: 0).
    int auszug = 0;
    /// Der Eintrag des ZIP-Archivs, aus dem die Zeile stammt (jeder zählt seine Buchungen ab 1); sonst leer.
    QString archiveintrag;

    /// Der Betrag, den die Lastschrift ursprünglich hatte (ohne Gebühren), ohne Vorzeichen.
    std::optional<Geld> eingezogenerBetrag() const;
};

// Die Felder lassen sich im Speicher verschieben: die Liste einer großen Datei wächst ohne Kopien.
Q_DECLARE_TYPEINFO(Kontoauszugszeile, Q_RELOCATABLE_TYPE);

/// Was aus einer Auszugsdatei gelesen wurde: die Zeilen, oder warum die Datei abgelehnt wird.
struct Auszugsdatei {
    QList<Kontoauszugszeile> zeilen;
    /// Buchungen, die die Bank noch nicht gebucht hat (camt: Status PDNG, INFO, FUTR; CSV: "Umsatz
    /// vorgemerkt"); übergangen, denn gebucht kommen sie mit einem späteren Auszug noch einmal.
    int nichtGebucht = 0;
    QString fehler; ///< leer, wenn die Datei gelesen wurde

    bool gelesen() const { return fehler.isEmpty(); }
};

/**
 * Die Kennung einer Zeile, an der ein zweiter Import sie wiedererkennt: ein SHA-1 über alle
 * Felder der Zeile (auch das eigene Konto), dazu, das wievielte Mal derselbe Inhalt in ihrem
 * Auszug vorkommt (siehe Zeilenschluesselbildung). So bleiben zwei gleiche Buchungen eines Tages
 * zwei Zeilen, und derselbe Auszug liefert dieselben Kennungen, auch zweimal in einem Archiv.
 */
QList<QString> zeilenschluesselBilden(const QList<Kontoauszugszeile>& zeilen);

/// IBAN ohne Leerzeichen, in Großbuchstaben.
QString ibanNormalisiert(const QString& iban);

/// Eine deutsche Kontonummer (bis zehn Ziffern), wie ältere Auszüge das eigene Konto statt der IBAN nennen.
bool istKontonummer(const QString& konto);
