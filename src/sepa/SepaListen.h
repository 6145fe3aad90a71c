#pragma once

#include <QList>
#include <QString>

/// Ein Eintrag einer Auswahlliste der SEPA-Einstellungen: angezeigter Text und Code.
struct SepaCode {
    QString text;
    QString code;
};

/**
 * Die Lastschriftarten, die eine pain-Version annimmt: "Basis-Lastschrift" (CORE) und
 * "Firmen-Lastschrift" (B2B); "Eil-Lastschrift" (COR1) nur bei den alten Versionen, seit 2016
 * ist COR1 in CORE aufgegangen und das heutige Schema kennt es nicht.
 */
QList<SepaCode> LastschriftartListeFuellen(const QString& painVersion);

/// "Erst-Lastschrift" FRST, "Folge-Lastschrift" RCUR, "Einmal-Lastschrift" OOFF, "letztmalige Lastschrift" FNAL.
QList<SepaCode> SeqTypListeFuellen();
