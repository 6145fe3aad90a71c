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
#include <vector>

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

/// Die Sequenztypen in der Reihenfolge, in der ein Lauf ihre Dateien schreibt.
const QStringList& SepaSequenztypen();

/**
 * Der Sequenztyp einer Lastschrift aus dem Mandat ihrer Zahlungszeile: ein einmaliges (OOFF) und
 * ein letztmaliges (FNAL) bleiben es, ein Mandat mit vermerktem Typ (FRST, RCUR) ebenso; ohne
 * Vermerk ist die erste Lastschrift eines Mitglieds eine Erstlastschrift (FRST), jede weitere eine
 * Folgelastschrift (RCUR).
 */
QString SepaSequenztyp(const QString& SepaType, bool ersteAbbuchungGelaufen);

/// Nach einer einmaligen oder letztmaligen Lastschrift endet der Einzug aus diesem Mandat.
bool SepaMandatEndet(const QString& SeqTp);

/**
 * Die nächste Fälligkeit einer Zahlungszeile: @p intervall Monate nach @p faellig, am
 * Fälligkeitstag der Zeile (in kürzeren Monaten am Monatsende). @p tag ist der vermerkte
 * Fälligkeitstag (0: keiner); er gilt nur, solange die Fälligkeit zu ihm passt (wer sie von
 * Hand auf einen anderen Tag gelegt hat, dessen Tag gilt). @p neuerTag erhält den Tag, der
 * weiter gilt.
 */
QDate SepaNaechsteFaelligkeit(const QDate& faellig, int intervall, int tag, int* neuerTag = nullptr);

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
    QStringList dateien; ///< alle Dateien des Laufs (leer: nur pfad)
    QStringList entwuerfe; ///< ihre vorläufigen Dateien, Zeile für Zeile; leer: keine vermerkt
};

/// Schreibt die Zeile des Laufs in SepaKopf (Mandant: der angemeldete).
DbFehler SepaKopfSchreiben(QSqlDatabase db, const SepaLaufangaben& angaben, const SepaLaufkopf& kopf);

/// Die Kopfwerte der Datei mit dem Sequenztyp @p SeqTp des Laufs @p laufnummer aus den Angaben des Fensters.
SepaKopfdaten SepaKopfdatenBilden(const SepaLaufangaben& angaben, const QString& msgId, const QDateTime& zeitpunkt,
    qint64 laufnummer, const QString& SeqTp);

/// Wie ein Lauf nach geschriebenem Entwurf endete.
struct SepaLaufabschluss {
    /// Kopf und Positionen sind festgeschrieben (auch wenn danach die Datei scheiterte).
    bool gespeichert = false;
    /// Leer bei Erfolg; sonst der Grund.
    QString fehler;
    /// Der Fehler kam von der Datenbank (Commit): er gehört mit seinem Fehler ins Protokoll.
    DbFehler dbFehler;
    /// Dateien anderer Läufe, die unter den Namen standen, und wohin sie gesichert wurden
    /// (SepaDateiEntwurf::gesichert).
    QStringList gesichert;
};

/**
 * Schließt einen Lauf ab: ein Testlauf rollt zurück, sonst wird festgeschrieben; erst danach
 * erhält die geprüfte Datei ihren Namen. Scheitert der Commit, bleibt keine Datei.
 */
SepaLaufabschluss SepaLaufAbschliessen(
    Transaktion& transaktion, SepaDateiEntwurf& entwurf, bool testlauf, qint64 SepaIndex);

/**
 * Wie oben für einen Lauf mit mehreren Dateien, deren Entwürfe er in SepaKopf.Entwuerfe vermerkt
 * hat (@p vermerkt). Nach dem Commit erhält jede ihren Namen; stehen alle, löscht der Lauf den
 * Vermerk. Scheitert das Umbenennen, bleibt ein vermerkter Entwurf liegen, damit die nächste
 * Prüfung der Läufe (LaufdateienPruefen) ihn noch an seinen Platz bringt.
 */
SepaLaufabschluss SepaLaufAbschliessen(Transaktion& transaktion, std::vector<SepaDateiEntwurf>& entwuerfe,
    bool testlauf, qint64 SepaIndex, bool vermerkt);

/// Was die Prüfung der festgeschriebenen Läufe auf ihre Dateien fand.
struct Laufdateipruefung {
    /// Dateien, deren Entwurf nach einem Abbruch jetzt an ihren Platz gekommen ist.
    QStringList fertiggestellt;
    /// Je Lauf ohne Datei ein Satz, der den Lauf und die Neuerstellung nennt.
    QStringList fehlend;
    /// Die Datenbank antwortete nicht; leer sonst.
    DbFehler fehler;

    /// Der Text für den Anwender; leer, wenn nichts zu sagen ist.
    QString meldung() const;
};

/**
 * Stellt die Dateien festgeschriebener Läufe fertig, die ein Abbruch zwischen Commit und
 * Umbenennen ohne Namen ließ: ist der vermerkte Entwurf da und gültig, bekommt er seinen Namen
 * (eine Datei eines anderen Laufs dort wird vorher gesichert); ist weder er noch die Datei da,
 * nennt das Ergebnis den Lauf und wie seine Datei neu entsteht. Beim Start des Programms, vor
 * jedem Lauf und in tavctl.
 */
Laufdateipruefung LaufdateienPruefen();

/// Die Neuerstellung hat die Datei(en) des Laufs geschrieben: kein Entwurf wird mehr erwartet.
DbFehler LaufentwuerfeErledigt(qint64 SepaIndex);
