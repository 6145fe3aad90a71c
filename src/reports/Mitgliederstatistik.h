#pragma once

#include "Berichtsanfrage.h"
#include "DbFehler.h"
#include "Geld.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

/// Die Auswahl der Mitgliederstatistik: Mandant, Teamleiter, Personal, Zeitraum, Verträge.
struct Statistikauswahl {
    enum class Vertraege { Ja, Nein, Beides };
    qint64 FirmenID = 0;
    std::optional<qint64> TeamPersonalID; ///< nichts: "(alle)"
    std::optional<qint64> PersonalID; ///< nichts: "(alle)"
    QDate von; ///< ungültig: ohne Untergrenze
    QDate bis; ///< ungültig: ohne Obergrenze
    Vertraege vertraege = Vertraege::Beides;
};

/// Worüber gezählt wird: die Mitglieder nach Eintritt oder die Einzüge nach Ausführungsdatum.
enum class Statistikansicht { Gesamtuebersicht, Zahlungslauf };

/// Ein Anteil in Hundertsteln Prozent (1234 = 12,34 %), kaufmännisch gerundet.
struct Anteil {
    qint64 hundertstelProzent = 0;
    /// "12,34"
    QString deutsch() const;
};

/// Ein Anteil von @p teil an @p ganzes; 0, wenn das Ganze 0 ist (keine Division durch null).
Anteil anteilVon(qint64 teil, qint64 ganzes);
Anteil anteilVon(Geld teil, Geld ganzes);

/// Die Zahlen der Mitgliederstatistik, vom Datenbankserver über die ganze Auswahl summiert.
struct Mitgliederzahlen {
    qint64 gesamt = 0; ///< alle Zeilen, auch Status 40 und 65
    qint64 gueltig = 0; ///< Status 10 bis 30
    qint64 storniert = 0; ///< Status 150 bis 190
    qint64 gekuendigt = 0; ///< Status 200
    /// Summen eines Einzugs je Intervall (nur Status bis 30).
    Geld monatlich, vierteljaehrlich, halbjaehrlich, jaehrlich;

    Geld intervallsumme() const { return monatlich + vierteljaehrlich + halbjaehrlich + jaehrlich; }
};

/**
 * Zählt die Mitglieder (Gesamtübersicht: eingetreten im Zeitraum, Status 10 bis 200) oder die
 * Einzüge (Zahlungslauf: ausgeführt im Zeitraum) nach Statusklasse und summiert die Beiträge je
 * Zahlungsintervall: in der Gesamtübersicht Intervall × Monatsbeitrag, im Zahlungslauf den
 * eingezogenen Betrag.
 */
Mitgliederzahlen mitgliederzahlen(const Statistikauswahl& auswahl, Statistikansicht ansicht, DbFehler* fehler = nullptr);

/// "2 ~ 66,67%": eine Anzahl mit ihrem Anteil an @p ganzes.
QString anzahlMitAnteil(qint64 teil, qint64 ganzes);

/// "19,70 € ~ 100,00%": ein Betrag mit seinem Anteil an @p ganzes.
QString betragMitAnteil(Geld teil, Geld ganzes);

/// Die Zahlen als Texte, wie das Statistikfenster sie zeigt und die Mitglieder-Statistik sie druckt.
Statistiktexte statistiktexte(const Mitgliederzahlen& zahlen);

/// Die Zahlen als CSV (Semikolon, deutsche Beträge), eine Zeile je Kennzahl mit Anzahl/Betrag und Anteil.
QString mitgliederzahlenCsv(const Mitgliederzahlen& zahlen);

/// Zugänge, Abgänge und Bestand am Monatsende.
struct Mitgliedermonat {
    int Jahr = 0;
    int Monat = 0;
    qint64 zugaenge = 0; ///< Eintritt (MitgliedSeit) im Monat
    qint64 abgaenge = 0; ///< Austritt im Monat
    qint64 bestand = 0; ///< eingetreten bis Monatsende und nicht vorher ausgetreten
};

/// Die Entwicklung des Mitgliederbestands eines Mandanten Monat für Monat von @p von bis @p bis.
QList<Mitgliedermonat> mitgliederentwicklung(qint64 FirmenID, const QDate& von, const QDate& bis,
    DbFehler* fehler = nullptr);

/// Eine Altersgruppe am Stichtag, nach Geschlecht.
struct Altersgruppe {
    QString bezeichnung; ///< "0–17", "18–26", …, "unbekannt"
    qint64 maennlich = 0, weiblich = 0, divers = 0, ohneAngabe = 0;
    qint64 gesamt() const { return maennlich + weiblich + divers + ohneAngabe; }
};

/**
 * Die Altersstruktur der am @p stichtag gültigen Mitglieder (Status bis 30, eingetreten bis zum
 * Stichtag, nicht vorher ausgetreten): Gruppen 0–6, 7–14, 15–18, 19–26, 27–40, 41–60, ab 61 (die
 * Gruppen der Bestandserhebungen der Sportbünde) und "unbekannt" für Mitglieder ohne Geburtsdatum.
 */
QList<Altersgruppe> altersstruktur(qint64 FirmenID, const QDate& stichtag, DbFehler* fehler = nullptr);

/// Eine Zeile der Listen "Gefiltert (Storno / Kündigung)" und "Gefiltert (Ausweise-Ablauf)".
struct Statistikmitglied {
    qint64 MitgliederID = 0;
    QString Anrede, Name, Vorname, plz, Ort, Einzugsbezeichnung;
    QDate AuftragsDatum, Austrittsdatum;
    Geld Beitrag; ///< Betrag eines Einzugs (Monatsbeitrag × Intervall)
    int Verarbeitungsstatus = 0;
    QDate AusweisErstelltAm;
    QString AusweisGueltigBis;
    QDate MitgliedSeit, NaechsteFaelligkeit;
    Geld Mitgliedsbetrag; ///< je Monat
    QDate AusfuehrungDatum; ///< nur in der Liste nach Zahlungslauf: Ausführung des Einzugs
};

/// Stornierte (150) oder gekündigte (200) Mitglieder mit Austritt im Zeitraum (ohne Austrittsdatum: Eintritt), nach Nummer.
QList<Statistikmitglied> stornomitglieder(const Statistikauswahl& auswahl, bool gekuendigt, DbFehler* fehler = nullptr);

/// Mitglieder (Status 10 bis 200), deren Ausweis in einem Monat des Zeitraums erstellt wurde.
QList<Statistikmitglied> ausweismitglieder(const Statistikauswahl& auswahl, DbFehler* fehler = nullptr);

/// Die Mitglieder der Gesamtübersicht: eingetreten im Zeitraum, Status 10 bis 200, nach Nummer.
QList<Statistikmitglied> uebersichtsmitglieder(const Statistikauswahl& auswahl, DbFehler* fehler = nullptr);

/// Die Einzüge mit Ausführung im Zeitraum, eine Zeile je Einzug mit ihrem Betrag (Beitrag).
QList<Statistikmitglied> zahlungsmitglieder(const Statistikauswahl& auswahl, DbFehler* fehler = nullptr);

/// "Dauer (Jahre)": Tage vom Eintritt bis zur nächsten Fälligkeit ÷ 365, zwei Stellen ("1,50"); leer ohne beide Daten.
QString dauerInJahren(const QDate& seit, const QDate& faellig);
