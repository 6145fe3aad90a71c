#pragma once

#include "DbFehler.h"
#include "Geld.h"

#include <QDate>
#include <QList>
#include <QString>

/// Ein SEPA-Lauf, wie ihn die Finanzübersicht zeigt.
struct Laufzeile {
    QString DateiName;
    QDate AusfuehrungDatum;
    QString DiskDatum;
    qint64 AnzahlDatensaetze = 0;
    Geld SummeBetraege;
    qint64 SepaIndex = 0;
    QString Bankname;

    /// Der Monat der Ausführung als Text ("3"), leer ohne Datum.
    QString Monat() const { return AusfuehrungDatum.isValid() ? QString::number(AusfuehrungDatum.month()) : QString(); }
};

/// Die Läufe eines Mandanten, deren Ausführung im Zeitraum liegt (qryprmSEPAUebersicht), nach Ausführung.
QList<Laufzeile> SepaLaeufeLesen(qint64 FirmenID, const QDate& von, const QDate& bis, DbFehler* fehler);

/// Die Summe der Läufe für die Zeile "Gesamtsumme".
Geld laufsumme(const QList<Laufzeile>& laeufe);

/// Der letzte Tag des Monats von @p datum ("Datum bis" aus "Datum von"); ungültig bleibt ungültig.
QDate monatsende(const QDate& datum);
