#pragma once

#include "DbFehler.h"
#include "Fortschritt.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

/**
 * Austausch der Tabellen, die die Tabelle Schnittstelle anbietet, mit Semikolon-Dateien: zeigen,
 * filtern, exportieren, importieren. Ohne Fenster, damit tavctl dasselbe tut wie das Fenster.
 *
 * Die Datei: UTF-8 mit Byte-Order-Mark (oder Windows-1252, wenn eingestellt), Zeilen mit CR LF,
 * Zeile 1 die Spaltennamen. Felder mit ";", Anführungszeichen oder Zeilenumbrüchen stehen in
 * Anführungszeichen (csvFeld), damit Export und Import einander genau umkehren. Werte schreibt
 * und liest der Austausch nach dem Typ der Zielspalte: Texte bleiben Texte (eine Postleitzahl
 * "01067" behält ihre Null), Tage als TT.MM.JJJJ, Beträge mit Komma und allen Stellen, die sie
 * haben, Ja/Nein als "Wahr"/"Falsch".
 */
namespace Tabellenaustausch {

/// Ein Eintrag der Tabelle Schnittstelle.
struct Eintrag {
    qint64 id = 0;
    QString tabelle;
    QString bezeichnung;
};

/// Die angebotenen Einträge (AnzeigenJN) nach ID, nur solche, deren Tabelle es gibt.
QList<Eintrag> eintraege(QSqlDatabase db, DbFehler* fehler = nullptr);

enum class Spaltenart { Ganzzahl, Dezimal, Gleitkomma, Tag, Zeitpunkt, JaNein, Text, Binaer };

struct Spalte {
    QString name; ///< in der Schreibweise von schema.sql, auch wenn der Server klein schreibt
    Spaltenart art = Spaltenart::Text;
    /// Vorgabe einer Pflichtspalte aus dem Katalog (SQL-Ausdruck), leer ohne; ein leeres Feld erhält sie.
    QString vorgabe;
    /// Höchstzahl der Zeichen eines Textes (VARCHAR(n)), 0 ohne Grenze.
    int laenge = 0;
};

/// Die Spalten einer Tabelle in ihrer Reihenfolge; leer (mit @p fehler), wenn es sie nicht gibt.
QList<Spalte> spalten(QSqlDatabase db, const QString& tabelle, DbFehler* fehler = nullptr);

/// Die Vergleiche des Filters, in der Reihenfolge der Auswahlliste.
const QStringList& operanten();

/// Ein Filter: Spalte aus den Spalten der Tabelle, Operant aus operanten(), Wert gebunden.
struct Filter {
    QString spalte;
    QString operant;
    QString wert; ///< bei "like" steht * für beliebige Zeichen
};

struct Inhalt {
    QList<Spalte> spalten;
    QList<QVariantList> zeilen;
    QString fehler; ///< leer bei Erfolg
};

/**
 * Liest die Tabelle @p tabelle, mit @p filter eingeschränkt. Eine unbekannte Spalte, ein
 * unbekannter Operant oder ein Wert, der nicht zur Spalte passt, ergibt einen Fehler, keine
 * Abfrage: nichts davon wird in die Anweisung geschrieben.
 */
Inhalt lesen(QSqlDatabase db, const QString& tabelle, const std::optional<Filter>& filter = std::nullopt);

/// Der Text eines Werts in der Datei (und in der Liste des Fensters).
QString feldText(const QVariant& wert, Spaltenart art);

/// Der Wert eines Feldes für eine Spalte; leer mit @p grund, wenn der Text nicht passt. Leer ist NULL (Text: "").
std::optional<QVariant> feldWert(const QString& text, Spaltenart art, QString* grund = nullptr);

enum class Kodierung { Utf8, Windows1252 };

struct Exportergebnis {
    QString fehler; ///< leer bei Erfolg
    qsizetype zeilen = 0;
    /// Windows-1252: "Zeile n, Spalte: Wert" je Wert, der nicht darstellbar war (als "?" geschrieben).
    QStringList nichtDarstellbar;
    bool erfolgreich() const { return fehler.isEmpty(); }
};

/// Schreibt die Zeilen @p auswahl (Stellen in inhalt.zeilen) nach @p datei; ersetzt sie erst, wenn alles geschrieben
/// ist.
Exportergebnis schreiben(
    const Inhalt& inhalt, const QList<qsizetype>& auswahl, const QString& datei, Kodierung kodierung = Kodierung::Utf8);

/// Die ganze Tabelle in eine Datei.
Exportergebnis exportieren(
    QSqlDatabase db, const QString& tabelle, const QString& datei, Kodierung kodierung = Kodierung::Utf8);

struct Importergebnis {
    qsizetype gespeichert = 0;
    qsizetype doppelt = 0; ///< Zeilen, deren Schlüssel es schon gab: übergangen
    QString fehler; ///< leer bei Erfolg; sonst ist nichts gespeichert
    int zeile = 0; ///< Zeile der Datei, an der der Fehler liegt (0: die Datei als Ganzes)
    bool erfolgreich() const { return fehler.isEmpty(); }
};

/**
 * Liest @p datei in die Tabelle @p tabelle, in einer Transaktion. Zeilen, deren Schlüssel es schon
 * gibt, werden übergangen und gezählt. Jeder andere Fehler (eine Spalte im Kopf, die die Tabelle
 * nicht hat, eine Zeile mit mehr Feldern als der Kopf, ein Wert, der nicht in seine Spalte passt,
 * ein Fehler der Datenbank) beendet den Import mit der Zeile, und nichts aus der Datei bleibt
 * gespeichert. Fehlende Felder am Zeilenende sind leer. @p probelauf prüft alles und rollt zurück.
 */
Importergebnis importieren(QSqlDatabase db, const QString& tabelle, const QString& datei, bool probelauf = false,
    const Fortschritt& fortschritt = {});

/// Text aus den Bytes einer Datei: UTF-8 mit oder ohne Byte-Order-Mark, sonst Windows-1252.
QString dateitext(const QByteArray& daten);

}
