#pragma once

#include "DbFehler.h"

#include <QDateTime>
#include <QList>
#include <QString>

/// Eine Notiz zu einer Person des Personalstamms.
struct Personalnotiz {
    int Pos = 0;
    QString Beschreibung;
    QString Wichtigkeit;
    bool ErledigtJN = false;
    QDateTime DatumAnlage;
    QString Anwender;
};

/// Die Notizen einer Person nach Position (qryprmPersonalKorrespondenz).
QList<Personalnotiz> personalnotizenLesen(qint64 FirmenID, qint64 PersonalID, DbFehler* fehler);

/**
 * Hängt eine Notiz an: Position = höchste der Person + 1. Mehr als 255 Notizen je Person
 * gibt es nicht; die 256. wird mit einem Fehler abgewiesen.
 */
DbFehler personalnotizAnlegen(qint64 FirmenID, qint64 PersonalID, const Personalnotiz& n);

/// Kehrt das Erledigt-Kennzeichen um und stempelt DatumAenderung.
DbFehler personalnotizErledigen(qint64 FirmenID, qint64 PersonalID, int Pos);

/// Löscht eine Notiz (qryprmPersonalKorrespondenzLoeschen); die übrigen behalten ihre Position.
DbFehler personalnotizLoeschen(qint64 FirmenID, qint64 PersonalID, int Pos);
