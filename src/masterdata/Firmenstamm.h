#pragma once

#include "DbFehler.h"
#include "Geld.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

/// Ein Mandant der Tabelle FirmenstammExtern.
struct Firma {
    qint64 FirmenID = 0;
    QVariant AnredeID; ///< NULL ohne Auswahl
    QVariant BranchenID; ///< NULL ohne Auswahl
    QString Name;
    QString Strasse;
    QString region;
    QString plz;
    QString Ort;
    QString Land;
    QString Postfach;
    QString Telefon;
    QString Telefax;
    QString Email;
    QString Internet;
    QString SteuerNr;
    QString UStNr;
    /// Provisionssätze in Prozent; exakt gehalten wie Beträge, damit 12,5 % nicht zu 12,4999 wird.
    Geld ProvJahr;
    Geld ProvVorjahr;
    QString SEPAID;
    bool SperreJN = false;
    QDate DatumSperre;
    QString Bemerkungen;
    QString Logo; ///< leer: kein Bild gewählt, gespeichert als NULL
    QDateTime DatumAnlage;
    QString Anwender;
    QDateTime DatumAenderung;
    QString AenderungsAnwender;
};

/// Alle Mandanten nach FirmenID.
QList<Firma> firmenLesen(DbFehler* fehler);

/**
 * Legt den Mandanten mit der nächsten Nummer des Nummernkreises FirmenstammExtern an
 * (DatumAnlage jetzt, angemeldeter Anwender); f.FirmenID zählt nicht. Ziehen und Einfügen sind
 * eine Transaktion: scheitert das Einfügen, bleibt die Nummer frei. Leere Texte von SteuerNr,
 * UStNr, Bemerkungen, Logo und ein leeres Sperrdatum werden NULL.
 * @return die neue FirmenID; nichts bei einem Fehler (@p fehler)
 */
std::optional<qint64> firmaAnlegen(const Firma& f, DbFehler* fehler);

/// Ändert den Mandanten (DatumAenderung jetzt, angemeldeter Anwender), NULL-Regeln wie beim Anlegen.
DbFehler firmaAendern(const Firma& f);

/// Ein Mandant, der einem Hauptmandanten zugeordnet ist, wie qryprmMandantenFirmenAnzeigen ihn liefert.
struct Mandantenzuordnung {
    qint64 FirmenID = 0;
    QString Name;
    QString plz;
    QString Ort;
    QDateTime DatumAnlage;
    QString Anwender;
};

QList<Mandantenzuordnung> zugeordneteMandanten(qint64 HauptFirmenID, DbFehler* fehler);

/// Gibt es die Zuordnung schon (qryprmFirmenstammMandantVorhanden)?
bool mandantZugeordnet(qint64 HauptFirmenID, qint64 FirmenID, DbFehler* fehler);

/// Ordnet @p FirmenID dem Hauptmandanten zu (jetzt, angemeldeter Anwender).
DbFehler mandantZuordnen(qint64 HauptFirmenID, qint64 FirmenID);

/**
 * Löscht die Zuordnung des Mandanten @p FirmenID zu diesem Hauptmandanten
 * (qryprmMandantFirmaLoeschen). Der Hauptmandant gehört dazu, damit dieselbe Firma bei
 * anderen Hauptmandanten zugeordnet bleibt.
 */
DbFehler mandantZuordnungLoeschen(qint64 HauptFirmenID, qint64 FirmenID);
