#pragma once

#include "DbFehler.h"

#include <QList>
#include <QString>

/// Die Statusfilter des Mitgliederfensters.
enum class Statusfilter { Aktive, Stornierte, Gekuendigte, Divers, Alle };

/// Ein Bereich von Verarbeitungsstatus, beide Grenzen eingeschlossen.
struct Statusbereich {
    int von = 0;
    int bis = 0;
};

/// Der Bereich eines Filters im Mitgliederfenster ("Stornierte": nur 150).
Statusbereich statusbereich(Statusfilter filter);
/// Der Bereich eines Filters für die Listensuche ("Stornierte": 150 bis 190).
Statusbereich suchbereich(Statusfilter filter);

/// Was das Mitgliederfenster zeigt: Mandant, Personal und Teamleiter ("*": alle), Nummer (0: alle), Status.
struct Mitgliederfilter {
    qint64 FirmenID = 0;
    QString PersonalID = QStringLiteral("*");
    QString TeamPersonalID = QStringLiteral("*");
    qint64 MitgliederID = 0;
    Statusbereich status { 10, 200 };
};

/// Eine Zeile der Blätterliste: Schlüssel und die Spalten der Schnellsuche.
struct Mitgliederzeile {
    qint64 FirmenID = 0;
    qint64 MitgliederID = 0;
    QString Name;
    QString Vorname;
    QString Strasse;
};

/**
 * Die Mitglieder des Filters in Blätterreihenfolge (qryprmMitgliederstammListe); den vollen Satz
 * eines Mitglieds liest mitgliedLesen. Bei einem Fehler (in @p fehler) die bis dahin gelesenen.
 */
QList<Mitgliederzeile> mitgliederlisteLaden(const Mitgliederfilter& filter, DbFehler* fehler = nullptr);

/// Die erste Zeile mit dieser Nummer (und, wenn @p FirmenID > 0, diesem Mandanten), sonst -1.
int mitgliedSuchenNummer(const QList<Mitgliederzeile>& liste, qint64 MitgliederID, qint64 FirmenID = 0);

/**
 * Die erste Zeile, deren Name @p name enthält und, wenn @p vorname nicht leer ist, deren
 * Vorname @p vorname enthält (ohne Rücksicht auf Groß- und Kleinschreibung); sonst -1.
 */
int mitgliedSuchenName(const QList<Mitgliederzeile>& liste, const QString& name, const QString& vorname);

/// Die erste Zeile, deren Strasse @p text enthält, sonst -1.
int mitgliedSuchenStrasse(const QList<Mitgliederzeile>& liste, const QString& text);
