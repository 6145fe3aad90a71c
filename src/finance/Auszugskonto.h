#pragma once

#include "DbFehler.h"
#include "Kontoauszugszeile.h"

#include <QSqlDatabase>

/**
 * Gehört der Auszug zum gewählten Konto des Mandanten? Das Konto muss eines des Mandanten sein,
 * und das eigene Konto jeder Zeile das gewählte: unter dem gewählten Konto gespeichert, träfen
 * die Rücklastschriften eines fremden Auszugs die Einzüge dieses Mandanten. Eine IBAN mit
 * falscher Prüfziffer wird abgelehnt; eine Kontonummer (ältere CSV-Exporte, camt <Othr><Id>)
 * gilt mit der Bankleitzahl des gewählten deutschen Kontos; was weder das eine noch das andere
 * ist, wird abgelehnt. Eine Zeile ohne eigenes Konto bleibt ungeprüft.
 *
 * Leer, wenn der Auszug passt; sonst der Grund auf Deutsch. Ein Fehler der Datenbank steht in
 * @p fehler (dann ist das Ergebnis leer).
 */
QString auszugskontoPruefen(QSqlDatabase db, const QList<Kontoauszugszeile>& zeilen, qint64 FirmenID,
    qint64 FirmenBankID, DbFehler* fehler);
