#pragma once

#include "DbFehler.h"

#include <QDateTime>
#include <QList>
#include <QString>

/// Ein Bankkonto eines Mandanten, von dem die Lastschriften eingezogen werden.
struct Firmenkonto {
    qint64 ID = 0; ///< 0: noch nicht gespeichert
    qint64 FirmenID = 0;
    QString blz;
    QString Bankname;
    QString BIC;
    QString Konto;
    QString Kontoinhaber;
    QString IBAN;
    bool StandardkontoJN = false;
    bool SperreJN = false;
    QDateTime DatumAnlage;
    QString Anwender;
    QDateTime DatumAenderung;
    QString AenderungsAnwender;
};

/// Die Konten eines Mandanten nach ID.
QList<Firmenkonto> firmenkontenLesen(qint64 FirmenID, DbFehler* fehler);

/// Legt das Konto an (DatumAnlage jetzt, angemeldeter Anwender); leere Kontonummer als leerer Text.
/// @return die neue ID, 0 bei einem Fehler
qint64 firmenkontoAnlegen(const Firmenkonto& k, DbFehler* fehler);

/// Ändert das Konto mit seiner ID (DatumAenderung jetzt, angemeldeter Anwender).
DbFehler firmenkontoAendern(const Firmenkonto& k);

/// Löscht das Konto; nennen Buchungen oder Kontoauszüge es, verweigert die Datenbank mit 3200.
DbFehler firmenkontoLoeschen(qint64 ID);

/**
 * Die deutsche IBAN aus Bankleitzahl (Leerzeichen am Rand zählen nicht) und Kontonummer.
 * Leer, wenn daraus keine gültige deutsche IBAN wird: nicht "DE", nicht 22 Stellen (eine zu
 * lange Kontonummer), andere Zeichen als Ziffern oder falsche Prüfziffern.
 */
QString deutscheIbanErzeugen(const QString& blz, const QString& konto);
