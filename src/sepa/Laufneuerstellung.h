#pragma once

#include "DbFehler.h"
#include "Geld.h"
#include "PainVersion.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

/// Was die Neuerstellung der Datei eines gespeicherten Laufs festlegt; leere Angaben nehmen die Vorgabe.
struct Neuerstellungsauftrag {
    qint64 SepaIndex = 0;
    QString ordner; ///< Zielordner der Datei
    QString painVersion; ///< leer: die Version, die Banken heute annehmen
    QString Lastschriftart; ///< leer: die erste der Version (CORE)
    /// Der Sequenztyp der Lastschriften, für die der Lauf keinen vermerkt hat (Läufe älterer
    /// Versionen): eine neu eingereichte Lastschrift eines schon eingezogenen Mandats ist eine
    /// Folgelastschrift. Vermerkte Typen bleiben, wie sie im Lauf stehen.
    QString SeqTp = QStringLiteral("RCUR");
    QString Zahlungsanweisender; ///< leer: der Kontoinhaber des Laufs
    QString Sammlerreferenz = QStringLiteral("ID-0001");
    /// Ungültig: die Ausführung des Laufs, wenn die Bank sie noch annimmt, sonst der früheste
    /// Termin der Lastschriftart. Ein angegebener Termin gilt nur, wenn die Bank ihn annimmt.
    QDate Termin;
    QDateTime zeitpunkt; ///< ungültig: jetzt (Nachrichten-ID, Erstellungszeit)
};

/// Was die Neuerstellung erreicht hat.
struct Neuerstellungsergebnis {
    QString pfad; ///< die (erste) geschriebene Datei
    /// Alle geschriebenen Dateien mit ihrem Sequenztyp, eine je Typ wie im Lauf.
    QList<std::pair<QString, QString>> dateien;
    /// Dateien anderer Läufe, die unter einem der Namen standen: wohin sie gesichert wurden (je ein Satz).
    QStringList gesichert;
    QDate Termin; ///< der Ausführungstermin der neuen Datei(en)
    int anzahl = 0;
    Geld summe;
    QString painVersion;
    /// Der Lauf hat keine Positionen oder keinen Kopf: es entsteht keine Datei.
    bool keinLauf = false;
    /// Leer bei Erfolg, sonst der Grund auf Deutsch.
    QString fehler;

    bool erfolgreich() const { return fehler.isEmpty(); }
};

/// Der Gläubiger eines gespeicherten Laufs und seine Ausführung, wie das SEPA-Fenster sie gesperrt zeigt.
struct Laufglaeubiger {
    QString Art;
    QString Kontoinhaber, IBAN, BIC, SEPAID, Bankname;
    QDate Ausfuehrung;
};

/// Der Kopf des Laufs; nichts, wenn es ihn nicht gibt (oder bei einem Fehler, dann in @p fehler).
std::optional<Laufglaeubiger> LaufGlaeubigerLesen(qint64 SepaIndex, DbFehler* fehler);

/// Die Art der Datei eines Laufs nach dem Kennbuchstaben seines Kopfs ("G": Überweisung).
SepaArt laufArt(const QString& Art);

/**
 * Schreibt die SEPA-Datei eines gespeicherten Laufs neu (LaufErneutErstellen): dieselben
 * Zahlungen (End-to-End-IDs, Beträge, Mandate, Sequenztypen, Zahler) und derselbe Gläubiger,
 * in der gewählten Version, eine Datei je Sequenztyp wie im Lauf, zu einem Termin, den die
 * Bank annimmt, geprüft wie jede Datei und erst vollständig unter ihrem Namen. Eine Datei
 * eines anderen Laufs im Ordner bleibt als Sicherung erhalten. Ändert keine Daten des Laufs;
 * nur sein Vermerk fehlender Dateien ist danach erledigt. Ein Fehler wird protokolliert und
 * im Ergebnis gemeldet.
 */
Neuerstellungsergebnis LaufErneutErstellen(const Neuerstellungsauftrag& auftrag);
