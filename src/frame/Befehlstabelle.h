#pragma once

#include <QList>
#include <QString>
#include <QStringList>

/**
 * Der Inhalt des Menübands als Daten: jede Funktion des Programms ist ein Befehl darin.
 *
 * Die Reihenfolge der Listen ist die Reihenfolge, in der das Menüband aufgebaut wird.
 * Der Befehl ist die Kennung, die ein Klick liefert und nach der verteilt wird.
 */

struct Registerkarte {
    QString schluessel;
    QString beschriftung;
};

struct Befehlskategorie {
    QString id;
    QString registerkarte; ///< Schlüssel der Registerkarte
    QString beschriftung;
};

struct Befehl {
    QString id;
    QString kategorie; ///< id der Befehlskategorie
    QString beschriftung; ///< "&&" steht für ein einzelnes "&"
    qint16 bild = 0; ///< Nummer in der Bilderliste des Hauptfensters
    bool aufklappbar = false; ///< öffnet ein Aufklappmenü
    QString tooltip; ///< leer: die Beschriftung dient als Tooltip
    bool nurAdmin = false; ///< nur für Anwender mit AdminRechte
};

struct Menueeintrag {
    QString befehl; ///< zugleich der angezeigte Text
    bool nurAdmin = false;
};

/// Das Menü, das eine aufklappbare Schaltfläche öffnet.
struct Aufklappmenue {
    QString name;
    QString schaltflaeche; ///< Befehl der Schaltfläche, unter der es erscheint
    QList<Menueeintrag> eintraege;
};

const QList<Registerkarte>& befehlsRegisterkarten();
const QList<Befehlskategorie>& befehlsKategorien();
const QList<Befehl>& befehle();
const QList<Aufklappmenue>& aufklappmenues();
/// Das Aufklappmenü eines Namens ("Report", "DB", "Ansicht"), nullptr wenn unbekannt.
const Aufklappmenue* aufklappmenueNamens(const QString& name);

/// Alle Befehle, die verteilt werden: die Schaltflächen und die Einträge der Aufklappmenüs.
QStringList befehlsIds();

/// Die Befehle, die nur Administratoren ausführen dürfen (Schaltflächen und Menüeinträge).
QStringList adminBefehle();
