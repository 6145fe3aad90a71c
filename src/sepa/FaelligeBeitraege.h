#pragma once

#include "DbFehler.h"
#include "Geld.h"

#include <QDate>
#include <QList>
#include <QSet>
#include <QString>

/**
 * Die Auswahl der Mitgliederbuchhaltung: welche Beiträge eines Mandanten im Zeitraum fällig
 * sind. Die Liste und der Einzugslauf lesen mit derselben Auswahl dieselben Zeilen.
 */
struct Beitragsauswahl {
    qint64 FirmenID = 0;
    /// Wahr: nur Mitglieder mit dem Kennzeichen "Abbuchung"; falsch: alle Mitglieder, mit und ohne.
    bool AbbuchungJN = true;
    QDate DatumVon;
    QDate DatumBis;
    qint64 EinzugsID = 0; ///< der Einzugsrhythmus ("Zeitraum")
    QString SepaType = QStringLiteral("*"); ///< FRST, RCUR, OOFF, FNAL oder "*" für alle
};

/**
 * Ein fälliger Beitrag: eine Zahlungszeile eines Mitglieds mit ihrem Fälligkeitstag. Mitglied,
 * Zeile und Fälligkeit bestimmen ihn eindeutig; daran erkennt der Einzugslauf die
 * angekreuzten Beiträge wieder, gleich wie die Liste sortiert ist.
 */
struct Beitragsschluessel {
    qint64 MitgliederID = 0;
    int Pos = 0; ///< Zahlungszeile des Mitglieds
    QDate Faelligkeit;

    friend bool operator==(const Beitragsschluessel&, const Beitragsschluessel&) = default;
};

size_t qHash(const Beitragsschluessel& schluessel, size_t seed = 0);

/// Eine Zeile der Mitgliederbuchhaltung mit allem, was Liste und Einzugslauf davon lesen.
struct FaelligerBeitrag {
    Beitragsschluessel schluessel;
    QDate AuftragsDatum; ///< "Mitglied seit", sonst der Tag, an dem das Mitglied angelegt wurde
    QString Anrede, Name, Vorname, plz, Ort;
    QString Strasse, Land; ///< Anschrift, die Zahler außerhalb des EWR in der Lastschrift brauchen
    QDate Austrittsdatum; ///< ungültig, solange kein Austritt eingetragen ist
    int Verarbeitungsstatus = 0;
    qint64 PersonalID = 0, TeamPersonalID = 0;
    QString Kontoinhaber, Konto, blz, Bankname, IBAN, BIC;
    qint64 ErloeskontoID = 0;
    bool ErstAbbuchungJN = false; ///< die erste Abbuchung ist schon gelaufen
    Geld Beitrag, Bearbeitungsbetrag;
    QString SepaZweck, Verwendungszweck, SepaType;
    int Intervall = 0; ///< Monate bis zur nächsten Fälligkeit
    QString MandatsID;
    QDate AusgestelltAm;
    Geld ProvisionAktuell, ProvisionVorjahr, TeamProvAktuell, TeamProvVorjahr;

    /// Was eingezogen wird: vor der ersten Abbuchung mit Bearbeitungsgebühr, danach der Beitrag.
    Geld betrag() const { return ErstAbbuchungJN ? Beitrag : Beitrag + Bearbeitungsbetrag; }
};

// Die Felder lassen sich im Speicher verschieben: die Liste von 100.000 Beiträgen wächst ohne Kopien.
Q_DECLARE_TYPEINFO(FaelligerBeitrag, Q_RELOCATABLE_TYPE);

/**
 * Was ein Lauf Zeile für Zeile einzieht, auf ganze Cent gerundet: den Beitrag, und vor der
 * ersten Abbuchung eines Mitglieds die Bearbeitungsgebühr, diese nur an seiner ersten Zeile.
 * Die Summen der Liste und der Lauf rechnen damit gleich.
 */
class Einzugsbetraege {
public:
    /// Der Betrag der Zeile; die Zeilen in der Reihenfolge, in der sie eingezogen werden.
    Geld betrag(const FaelligerBeitrag& b);

private:
    QSet<qint64> m_mitGebuehr;
};

/**
 * Die fälligen Beiträge in fester Reihenfolge (gleiche Auswahl, gleiche Reihenfolge):
 * Mitglieder des Mandanten mit Status 10 bis 30, Fälligkeit im Zeitraum und dem gewählten
 * Rhythmus, nach Mitglied und Zeile; auch Beiträge ohne IBAN oder Betrag, die der Lauf
 * ablehnt. Betrag und Bankverbindung kommen aus der Zahlungszeile (ohne eigene IBAN die ganze
 * Bankverbindung des Mitglieds, nie Feld für Feld gemischt), Gebühr und
 * Erstabbuchung aus dem Mitglied, die Provisionssätze aus dem Personal (0 ohne). Bei einem
 * Fehler ist die Liste leer und @p fehler gesetzt.
 */
QList<FaelligerBeitrag> FaelligeBeitraegeLesen(const Beitragsauswahl& auswahl, DbFehler* fehler = nullptr);
