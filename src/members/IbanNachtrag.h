#pragma once

#include "DbFehler.h"

#include <QList>
#include <QString>

/**
 * Das Nachtragen von IBAN, BIC und Bankname aller Mitglieder (aller Mandanten) aus
 * Bankleitzahl und Konto, in zwei Schritten: erst ermitteln, wen es ändert, damit der
 * Anwender die Zahl sieht und zustimmt; dann schreiben.
 */

/// Ein Mitglied, dessen IBAN nachgetragen wird.
struct IbanNachtrag {
    qint64 FirmenID = 0;
    qint64 MitgliederID = 0;
    QString bisherigeIBAN; ///< wie gespeichert; nur diese wird ersetzt
    QString IBAN;
    QString BIC;
    QString Bankname;
};

/**
 * Die Mitglieder ohne gültige IBAN, deren Bankleitzahl acht und deren Konto mindestens vier
 * Zeichen hat und aus denen eine deutsche IBAN entsteht; BIC und Bankname aus dem
 * Bankverzeichnis (leer ohne Eintrag). Eine gültige IBAN wird nie ersetzt.
 */
QList<IbanNachtrag> ibanNachtraegeErmitteln(DbFehler* fehler = nullptr);

/**
 * Schreibt die Nachträge in einer Transaktion, alles oder nichts. Ein Mitglied, dessen IBAN
 * sich seit dem Ermitteln geändert hat, bleibt, wie es ist.
 * @return der Fehler; @p geaendert erhält die Zahl der geänderten Mitglieder
 */
DbFehler ibanNachtraegeSchreiben(const QList<IbanNachtrag>& nachtraege, int* geaendert = nullptr);
