#pragma once

#include "DbFehler.h"
#include "Geld.h"
#include "PainVersion.h"
#include "SepaDatei.h"
#include "SepaLaufangaben.h"

#include <QList>
#include <QSet>
#include <QSqlDatabase>
#include <QString>

#include <optional>

class Transaktion;

/**
 * Die Schritte, die Einzugslauf und manueller Lauf gleich gehen: Angaben prüfen, den Kopf des
 * Laufs schreiben, die Kopfwerte der Datei bilden und den Lauf mit seiner Datei abschließen.
 */

/**
 * Die eigene Bankverbindung und die übrigen Angaben, bevor irgend etwas geschieht; die
 * Gläubiger-ID nur für eine Lastschrift.
 * @return leer, wenn alles stimmt, sonst der Grund
 */
QString SepaLaufangabenPruefen(const SepaLaufangaben& angaben, SepaArt art);

/// "12, 15, 17" oder "12, 15, 17, 20, 21 … (insgesamt 9)".
QString mitgliederNennen(const QList<qint64>& nummern);

/// Eine BIC in der Form des Bankleitzahlenverzeichnisses (11 Stellen).
QString bicElfstellig(const QString& bic);

/// Alle BICs des Bankleitzahlenverzeichnisses; leer, wenn es kein Verzeichnis gibt.
std::optional<QSet<QString>> bekannteBICsLesen(QSqlDatabase db, DbFehler* fehler);

/// Was der Kopf eines Laufs (SepaKopf) außer den Angaben des Fensters festhält.
struct SepaLaufkopf {
    qint64 SepaIndex = 0;
    QString Art; ///< "L" Lastschrift, "A" Abbuchung bzw. Überweisung
    QString anwender;
    QDateTime zeitpunkt;
    QString pfad;
    QString msgId;
    int anzahl = 0;
    Geld summe;
};

/// Schreibt die Zeile des Laufs in SepaKopf (Mandant: der angemeldete).
DbFehler SepaKopfSchreiben(QSqlDatabase db, const SepaLaufangaben& angaben, const SepaLaufkopf& kopf);

/// Die Kopfwerte der Datei aus den Angaben des Fensters.
SepaKopfdaten SepaKopfdatenBilden(const SepaLaufangaben& angaben, const QString& msgId, const QDateTime& zeitpunkt);

/// Wie ein Lauf nach geschriebenem Entwurf endete.
struct SepaLaufabschluss {
    /// Kopf und Positionen sind festgeschrieben (auch wenn danach die Datei scheiterte).
    bool gespeichert = false;
    /// Leer bei Erfolg; sonst der Grund.
    QString fehler;
    /// Der Fehler kam von der Datenbank (Commit): er gehört mit seinem Fehler ins Protokoll.
    DbFehler dbFehler;
};

/**
 * Schließt einen Lauf ab: ein Testlauf rollt zurück, sonst wird festgeschrieben; erst danach
 * erhält die geprüfte Datei ihren Namen. Scheitert der Commit, bleibt keine Datei.
 */
SepaLaufabschluss SepaLaufAbschliessen(
    Transaktion& transaktion, SepaDateiEntwurf& entwurf, bool testlauf, qint64 SepaIndex);
