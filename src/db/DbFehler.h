#pragma once

#include <QString>
#include <QVariant>

#include <optional>

class QSqlError;
class QSqlQuery;

/**
 * Fehlernummern, unter denen das Programm Datenbankfehler führt.
 *
 * Die Nummern sind die der früheren Dateidatenbank; Fenster und Logbuch unterscheiden
 * Fehler nach ihnen (z. B. Meldung 73 bei 3200), gleich welche Engine darunter liegt.
 */
namespace Jet {
constexpr qint64 KeinAktuellerDatensatz = 3021;
constexpr qint64 DoppelterSchluessel = 3022;
constexpr qint64 DateiNichtGefunden = 3024;
constexpr qint64 DatenbankGesperrt = 3045;
constexpr qint64 Datentypkonflikt = 3464;
constexpr qint64 VerwandteDatensaetze = 3200;
constexpr qint64 PflichtfeldLeer = 3314;
constexpr qint64 AllgemeinerFehler = 3000;
/// Der Datenbankserver ist nicht erreichbar oder die Verbindung ist abgerissen.
constexpr qint64 VerbindungFehlgeschlagen = 3151;
/// Der Datenbankserver hat Anwender oder Kennwort abgelehnt (oder ein Kennwort fehlt).
constexpr qint64 AnmeldungAbgelehnt = 3029;
}

/// Ein klassifizierter Datenbankfehler: Nummer wie oben, Text wie von der Engine gemeldet.
struct DbFehler {
    qint64 nummer = 0;
    QString text;

    bool istFehler() const { return nummer != 0; }
};

/// Ordnet einen Fehler von SQLite oder PostgreSQL (ODBC) der Nummer oben zu.
DbFehler dbFehlerKlassifizieren(const QSqlError& fehler);

/// Der letzte Fehler einer Abfrage, klassifiziert.
DbFehler abfrageFehler(const QSqlQuery& abfrage);

/// Führt eine vorbereitete Abfrage aus; ihr Fehler, klassifiziert, oder kein Fehler.
DbFehler abfrageAusfuehren(QSqlQuery& abfrage);

/// Bindet @p werte der Reihe nach an die Platzhalter und führt die vorbereitete Abfrage aus.
DbFehler abfrageAusfuehren(QSqlQuery& abfrage, const QVariantList& werte);

/// Gibt @p fehler an den Aufrufer weiter, wenn er danach fragt (@p ziel), und ergibt "nichts".
std::nullopt_t fehlerWeitergeben(DbFehler* ziel, DbFehler fehler);
