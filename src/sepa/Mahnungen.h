#pragma once

#include "DbFehler.h"
#include "Geld.h"

#include <QDate>
#include <QList>
#include <QString>

/// Eine zurückgebuchte Lastschrift, die zu mahnen ist (eine Zeile der Mahnungsübersicht).
struct Mahnung {
    qint64 MitgliederID = 0;
    qint64 FirmenID = 0;
    QString Anrede, Name1, Ort, Telefon, Mobil;
    Geld RueckbuchungsBetrag;
    QString Stufe; ///< "Stufe 1", "Stufe 2" oder "Stufe 3"
    qint64 SepaIndex = 0;
    qint64 Pos = 0; ///< die Position im Lauf: ein Mitglied kann in einem Lauf mehrere Beiträge haben
    QDate AusfuehrungDatum;
};

/// Die zu mahnenden Rückbuchungen eines Mandanten (qryMahnungUebersicht), nach Ausführung.
QList<Mahnung> MahnungenLesen(qint64 FirmenID, DbFehler* fehler);
