#pragma once

#include "DbFehler.h"
#include "Geld.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

/// Ein Eintrag des Ein- und Ausgabenjournals (Zeile von EinAusgabeBuchung).
struct Journaleintrag {
    qint64 BuchungID = 0; ///< 0: noch nicht gespeichert
    qint64 FirmenID = 0;
    std::optional<qint64> FirmenkontoID;
    QString IBAN;
    std::optional<qint64> BewegungsartID, BewegungscodeID, ErloeskontoID;
    QString CodeAbweichend; ///< leer wird NULL
    std::optional<qint64> MitgliederID;
    QDate DatumBuchung;
    QString Name1;
    std::optional<Geld> Betrag;
    QString Buchungstext;
    bool GebuchtJN = false;
    bool ArchivJN = false;
    QString Anwender, AenderungsAnwender;
    QDateTime DatumAnlage, DatumAenderung;
};

/// Eine Zeile der Listen "Übersicht" und "Archiv" mit den Namen der verbundenen Sätze.
struct Journalzeile {
    qint64 BuchungID = 0;
    QString Bankname, IBAN, Bewegungsart, Bewegungscode, Erloeskonto, Name1, Buchungstext;
    std::optional<qint64> MitgliederID;
    std::optional<Geld> Betrag;
    QDate DatumBuchung;
    bool GebuchtJN = false;
};

/// Summe eines Monats im Journal (so, wie der Monatsbericht sie druckt).
struct Journalmonat {
    int Jahr = 0;
    int Monat = 0;
    qint64 Anzahl = 0;
    Geld Summe;
};

/// Ein Eintrag des Mandanten; nichts, wenn es ihn nicht gibt (oder bei einem Lesefehler).
std::optional<Journaleintrag> journaleintragLesen(qint64 FirmenID, qint64 BuchungID, DbFehler* fehler = nullptr);

/// Die Nummern der laufenden (nicht archivierten) Einträge des Mandanten, in Erfassungsfolge.
QList<qint64> journalBearbeitbare(qint64 FirmenID, DbFehler* fehler = nullptr);

/**
 * Die Einträge des Mandanten mit diesem Archivkennzeichen und einem Buchungsdatum von @p von
 * bis @p bis (beide Tage eingeschlossen), nach Datum und Nummer.
 */
QList<Journalzeile> journalListe(qint64 FirmenID, bool archiv, const QDate& von, const QDate& bis,
    DbFehler* fehler = nullptr);

/// Anzahl und Summe je Monat über dieselbe Auswahl wie journalListe, vom Datenbankserver summiert.
QList<Journalmonat> journalMonatssummen(qint64 FirmenID, bool archiv, const QDate& von, const QDate& bis,
    DbFehler* fehler = nullptr);

/**
 * Warum @p neu so nicht gespeichert werden darf; leer, wenn es darf. @p vorher ist der
 * gespeicherte Stand (nichts bei einem neuen Eintrag). Ein archivierter Eintrag bleibt, wie
 * er ist; ins Archiv kommt nur ein gebuchter Eintrag; ein gebuchter wird nicht wieder offen;
 * ein neuer Eintrag beginnt nicht im Archiv.
 */
QString journalRegelverstoss(const std::optional<Journaleintrag>& vorher, const Journaleintrag& neu);

/// Was journaleintragSpeichern erreicht hat.
struct Journalergebnis {
    qint64 BuchungID = 0;
    DbFehler fehler; ///< 3464 mit dem Grund, wenn eine Regel des Journals verletzt wäre
};

/**
 * Speichert einen neuen Eintrag (BuchungID 0: Nummer aus dem Kreis "Kontobewegung", Anwender und
 * Anlagezeit) oder ändert einen vorhandenen (Änderungsanwender und -zeit), nach den Regeln von
 * journalRegelverstoss, gegen den gespeicherten Stand geprüft, in einer Transaktion.
 */
Journalergebnis journaleintragSpeichern(const Journaleintrag& eintrag, const QString& anwender);

/// Löscht einen Eintrag des Mandanten; ein archivierter wird nicht gelöscht (3464 mit Grund).
DbFehler journaleintragLoeschen(qint64 FirmenID, qint64 BuchungID);
