#pragma once

#include "DbFehler.h"
#include "Geld.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

/// Eine Zahlungszeile eines Mitglieds (MitgliederZahlungslauf).
struct Zahlungszeile {
    qint64 FirmenID = 0;
    qint64 MitgliederID = 0;
    int Pos = 0;
    Geld Beitrag;
    QDate NaechsteFaelligkeit;
    QString SepaType;
    QString Verwendungszweck;
    std::optional<qint64> EinzugsID;
    QString Einzugsbezeichnung; ///< nur gelesen
    QString Intervall;
    QString BIC;
    QString IBAN;
    QString Kontoinhaber;
    QString MandatsID;
    QString Bankname;
    QString blz;
    std::optional<qint64> ErloeskontoID;
};

/**
 * Hängt die Zeile als höchste Position plus 1 an (angemeldeter Anwender, jetzt); ohne
 * Kontoinhaber steht die Mitglieds-Nr dort, der Verwendungszweck wird für SEPA bereinigt
 * (höchstens 140 Zeichen). Ohne gültige Fälligkeit, mit negativem Beitrag oder einem
 * Intervall unter einem Monat 3464; mehr als 255 Zeilen je Mitglied gibt es nicht.
 * @return der Fehler; @p pos erhält die neue Position
 */
DbFehler zahlungszeileHinzufuegen(const Zahlungszeile& zeile, int* pos = nullptr);

/// Löscht die Zeile und nummeriert die übrigen des Mitglieds neu, alles oder nichts.
DbFehler zahlungszeileLoeschen(qint64 FirmenID, qint64 MitgliederID, int Pos);

/// Die Zeilen des Mitglieds nach Position (qryprmMitgliederSepaZahlung).
QList<Zahlungszeile> zahlungszeilenLesen(qint64 FirmenID, qint64 MitgliederID, DbFehler* fehler = nullptr);

/// Eine Lastschrift eines Mitglieds aus einem SEPA-Lauf.
struct Lastschrift {
    qint64 SepaIndex = 0;
    Geld Betrag;
    QDate AusfuehrungDatum;
    bool RueckbuchungJN = false;
    Geld RueckbuchungsBetrag;
    Geld TeamProvAktuell;
    Geld ProvAktuell;
};

/// Die Lastschriften des Mitglieds (qryprmMitgliederBuchung); @p MandantID ist der aktuelle Mandant.
QList<Lastschrift> lastschriftenLesen(
    qint64 MandantID, qint64 FirmenID, qint64 MitgliederID, DbFehler* fehler = nullptr);

/// Der Text zu "FRST", "RCUR", "OOFF" oder "FNAL" ("Erst-Lastschrift" …, SeqTypListeFuellen); leer für alles andere.
QString sepaTypText(const QString& SepaType);
