#pragma once

#include "DbFehler.h"
#include "Kontoauszugszeile.h"

#include <QSqlDatabase>

/**
 * Gehört der Auszug zum gewählten Konto des Mandanten? Das Konto muss eines des Mandanten sein,
 * und nennt eine Zeile als eigenes Konto eine IBAN, muss es die des Kontos sein: unter dem
 * gewählten Konto gespeichert, träfen die Rücklastschriften eines fremden Auszugs die Einzüge
 * dieses Mandanten. Eine Kontonummer statt einer IBAN (ältere CSV-Exporte) bleibt ungeprüft.
 *
 * Leer, wenn der Auszug passt; sonst der Grund auf Deutsch. Ein Fehler der Datenbank steht in
 * @p fehler (dann ist das Ergebnis leer).
 */
QString auszugskontoPruefen(QSqlDatabase db, const QList<Kontoauszugszeile>& zeilen, qint64 FirmenID,
    qint64 FirmenBankID, DbFehler* fehler);
