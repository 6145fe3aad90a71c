#pragma once

#include "DbFehler.h"
#include "Geld.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

/// Eine Person des Personalstamms eines Mandanten.
struct Person {
    qint64 FirmenID = 0;
    qint64 PersonalID = 0;
    QVariant PersonalTypID; ///< NULL ohne Auswahl
    QVariant AnredeID; ///< NULL ohne Auswahl
    QString Name;
    QString Vorname;
    QString Strasse;
    QString region;
    QString Land;
    QString plz;
    QString Ort;
    QString Telefon;
    QString Telefax;
    QString Mobil;
    QString Email;
    QString Internet;
    QString blz; ///< leer: NULL
    QString Konto;
    QString IBAN;
    QString BIC;
    QString Bankname; ///< leer: leerer Text
    bool SperreJN = false;
    QDate DatumSperre;
    bool ProvJN = false;
    /// Provisionssätze in Prozent, exakt gehalten wie Beträge.
    Geld ProvSatz;
    Geld ProvSatzVorjahr;
    bool TeamleiterJN = false;
    QVariant TeamPersonalNr; ///< NULL ohne Auswahl
    QString LogoDatei;
    QString Bemerkungen;
    QDateTime DatumAnlage;
    QString Anwender;
    QDateTime DatumAenderung;
    QString AenderungsAnwender;
};

/// Das Personal eines Mandanten nach PersonalID.
QList<Person> personalLesen(qint64 FirmenID, DbFehler* fehler);

/**
 * Legt die Person mit der nächsten Nummer des Nummernkreises PersonalstammExtern an
 * (DatumAnlage jetzt, angemeldeter Anwender); p.PersonalID zählt nicht. Ziehen und Einfügen sind
 * eine Transaktion: scheitert das Einfügen, bleibt die Nummer frei. Eine Postleitzahl, die nicht
 * in PLZ steht, verweigert die Datenbank mit 3200.
 * @return die neue PersonalID; nichts bei einem Fehler (@p fehler)
 */
std::optional<qint64> personAnlegen(const Person& p, DbFehler* fehler);

/// Ändert die Person (DatumAenderung jetzt, angemeldeter Anwender); PLZ-Regel wie beim Anlegen.
DbFehler personAendern(const Person& p);

/// Löscht die Person; ihre Mitglieder behalten die Personal-Nr.
DbFehler personLoeschen(qint64 FirmenID, qint64 PersonalID);

/**
 * Die Geschäftsstelle des Mandanten: der Teamleiter, der in seiner eigenen Provisionsliste steht
 * (ein Verein ohne Werber gewinnt seine Mitglieder selbst). Gibt es mehrere, die mit der kleinsten
 * Personal-Nr; gesperrte zählen nicht. Nichts, wenn es keine gibt oder das Lesen scheitert (@p fehler).
 */
std::optional<qint64> geschaeftsstelle(qint64 FirmenID, DbFehler* fehler = nullptr);

/**
 * Der Teamleiter, in dessen Provisionsliste die Person steht, wenn es genau einer ist; bei
 * keinem oder mehreren nichts (dann muss der Anwender wählen).
 */
std::optional<qint64> einzigerTeamleiter(qint64 FirmenID, qint64 PersonalID, DbFehler* fehler = nullptr);
