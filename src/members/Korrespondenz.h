#pragma once

#include "DbFehler.h"

#include <QDateTime>
#include <QList>
#include <QString>

/// Eine Notiz zu einem Mitglied (MitgliederKorrespondenz).
struct Notiz {
    int Pos = 0;
    QString Beschreibung;
    QString Wichtigkeit;
    bool ErledigtJN = false;
    QDateTime DatumAnlage;
    QString Anwender;
};

/**
 * Notizen eines Mitglieds. Gelesen wird beim Mandanten des Mitgliederfensters; geschrieben,
 * erledigt und gelöscht beim aktuellen Mandanten der Sitzung.
 */

/// Die Notizen des Mitglieds beim Mandanten @p FirmenID, nach Position.
QList<Notiz> notizenLesen(qint64 FirmenID, qint64 MitgliederID, DbFehler* fehler = nullptr);

/// Neue Notiz als höchste Position plus 1 (höchstens 255); @p pos erhält die Position.
DbFehler notizHinzufuegen(
    qint64 MitgliederID, const QString& Wichtigkeit, const QString& Beschreibung, bool erledigt, int* pos = nullptr);

/**
 * Kehrt das Kennzeichen "erledigt" um und stempelt DatumAenderung; 3021 ohne die Notiz. Der
 * Mandant ist der der gezeigten Liste, nicht der angemeldete.
 */
DbFehler notizErledigen(qint64 FirmenID, qint64 MitgliederID, int Pos);

/// Löscht die Notiz und nummeriert die übrigen neu, alles oder nichts.
DbFehler notizLoeschen(qint64 FirmenID, qint64 MitgliederID, int Pos);
