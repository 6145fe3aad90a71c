#pragma once

#include <QString>
#include <QTime>

/// Briefkopf des aktuellen Mandanten, geladen von BriefkopfLaden.
struct Briefkopf {
    QString Name;
    QString Strasse;
    QString Ortszeile;
    QString Steuernummer;
    QString Telefon;
    QString Telefax;
    QString Internet;
    QString Logo;
};

/**
 * Der Programmzustand: eine Instanz je Prozess, von allen Teilen gelesen.
 *
 * Das Kennwort der Anmeldung wird nicht im Klartext gehalten, sondern nur als
 * gesalzener Hash, gegen den die Programmsperre prüft.
 */
struct Sitzung {
    QString Programmordner;
    QString DatenbankPfad;
    QString DatenbankPasswort;
    QString Version;
    QString AppName;
    QString Meldungstitel;
    QString Gebietsschema;
    QString Waehrungszeichen;
    QString Waehrungsstellen;

    bool Verbunden = false;
    bool ServerBetrieb = false;
    bool Angemeldet = false;

    QString Anwender;
    QString AnwenderKennwortHash;
    QString Computer;
    bool AdminRechte = false;
    qint64 FirmenID = 1;
    QTime Anmeldezeit;
    Briefkopf briefkopf;

    /// "LastBLZUpdate" in verschlüsselter Form, wie im Einstellungsspeicher.
    QString LastBLZUpdate;
};

Sitzung& sitzung();

/// Setzt den Programmzustand auf den Anfang zurück (Programmstart, Tests).
void sitzungZuruecksetzen();

/**
 * Der Programmordner: --programmordner, sonst TAV_PROGRAMMORDNER, sonst der Ordner des
 * Programms.
 */
QString programmordnerErmitteln(const QStringList& argumente);

/// Füllt Pfad, Kennwortzusatz, Version, AppName, Meldungstitel und Gebietsschema-Werte.
void SitzungInitialisieren(const QString& programmordner);
