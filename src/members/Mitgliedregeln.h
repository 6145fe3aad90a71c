#pragma once

#include "Geld.h"
#include "Mitglied.h"

#include <QDate>
#include <QString>

#include <optional>

/**
 * Die Regeln eines Mitglieds, die nicht von der Datenbank abhängen: Vorgaben eines neuen
 * Mitglieds, abgeleitete Texte, die Form, in der Werte gespeichert werden, und die Prüfung
 * von Beträgen. "Heute" kommt immer als Argument, damit die Regeln nicht von der Uhr abhängen.
 */

/**
 * Ein neues Mitglied mit den Vorgaben des Mitgliederfensters: Land "DE", Mitglied seit heute,
 * Erstzahlung und nächste Fälligkeit in 15 Tagen, Ausweis heute ausgestellt und gültig bis
 * zum Monat der Erstzahlung im Folgejahr, Standardmitglied, Geburtsdatum vor zehn Jahren,
 * Sequenztyp "FRST". Listen (Beruf, Einzug) wählt das Fenster selbst.
 */
Mitglied neuesMitglied(const QDate& heute);

/// "Sehr geehrter Herr Name" bzw. "Sehr geehrte Frau Name"; leer bei jeder anderen Anrede oder ohne Namen.
QString persoenlicheAnrede(const QString& anrede, const QString& name);

/// Name, Leerzeichen, Vorname; leer, solange eines von beiden fehlt.
QString kontoinhaberAusNamen(const QString& name, const QString& vorname);

/// Die Mandatsreferenz, die für eine leere Eingabe gilt.
inline const QString MandatsreferenzVorgabe = QStringLiteral("00002");

/// Die Mandatsreferenz zum Speichern und Anzeigen: die Eingabe, leer die Vorgabe "00002".
QString mandatsreferenzOderVorgabe(const QString& eingabe);

/// Der Verwendungszweck, den die Mitglieder-Nr beim Erfassen vorschlägt: "Mitglieds-Nr " + Nummer.
QString sepaZweckAusNummer(const QString& nummer);

/// Der Verwendungszweck zur nächsten Fälligkeit: "Ihr Beitrag bis TT.MM.JJJJ"; leer ohne Datum.
QString sepaZweckAusFaelligkeit(const QDate& faelligkeit);

/// Der Verwendungszweck, mit dem ein neues Mitglied gespeichert wird: "Mitglieder-Nr " + Nummer.
QString sepaZweckNeuesMitglied(qint64 MitgliederID);

/// Die längste Zeichenzahl eines Verwendungszwecks in einer SEPA-Datei.
constexpr int SepaZweckLaenge = 140;

/// Ein Verwendungszweck für die SEPA-Datei: Zeilenumbrüche werden Leerzeichen, höchstens 140 Zeichen.
QString sepaZweckBereinigt(QString zweck);

/// "MM/YYYY": der Monat von @p datum und das Jahr danach (Ausweis einer neuen Erstzahlung).
QString ausweisGueltigBisAb(const QDate& datum);

/**
 * "Verlängerung + 1 Jahr": "MM/YYYY" wird zum selben Monat des Folgejahres; ein leerer oder
 * unlesbarer Wert zum Monat von @p heute im Folgejahr.
 */
QString ausweisGueltigBisVerlaengern(const QString& GueltigBis, const QDate& heute);

/// Ist der Text ein Betrag, den ein Mitglied zahlen kann: eine Zahl, nicht negativ (leer zählt nicht)?
bool istBetrag(const QString& text);

/// Die Monate eines Einzugsintervalls; nichts, wenn der Text keine ganze Zahl ab 1 ist.
std::optional<int> intervallMonate(const QString& text);

/**
 * Ein Betrag deutsch geschrieben, mit mindestens @p mindestStellen Nachkommastellen und so
 * vielen mehr, wie der Betrag genau braucht: 12,345 bleibt "12,345", nie "12,35" (Geld::anzeige).
 */
QString betragText(Geld betrag, int mindestStellen);

/**
 * Was ein Fenster speichern soll, das ein Mitglied gezeigt hat: jedes Feld, das der Anwender
 * nicht verändert hat (@p eingabe gleich @p gezeigt), trägt den gelesenen Wert aus
 * @p geladen, genau wie er gespeichert ist; nur Getipptes kommt aus der Eingabe.
 */
Mitglied eingabeUebernehmen(const Mitglied& geladen, const Mitglied& gezeigt, const Mitglied& eingabe);

/**
 * Die Werte, die für @p neu in die Tabelle gehören. Ohne @p vorher (Anlegen) gelten alle Regeln:
 * Bankleitzahl auf 8 Zeichen, Beitrag auf drei Nachkommastellen, Gebühr 0 ohne Kennzeichen,
 * Abbuchungsauftrag nur mit Bankeinzug, Sperrdatum mit der Sperre (ohne Datum @p heute),
 * Mandatsreferenz "00002" und Sequenztyp "FRST" statt leer, Verwendungszweck bereinigt.
 * Mit @p vorher (Ändern) gelten sie nur für Spalten, die sich gegenüber @p vorher ändern;
 * eine unveränderte Spalte behält ihren Wert genau, auch wenn er den Regeln nicht folgt.
 */
Mitglied speicherform(const Mitglied& neu, const Mitglied* vorher, const QDate& heute);
