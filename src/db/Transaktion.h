#pragma once

#include "DbFehler.h"

#include <QSqlDatabase>

/**
 * Transaktion mit ausdrücklichem commit(): der Destruktor rollt zurück, wenn commit()
 * nicht gelaufen ist. Auf SQLite beginnt die äußerste sofort schreibend (BEGIN IMMEDIATE),
 * damit zwei Arbeitsplätze nicht beide lesen und dann am Schreiben scheitern.
 *
 * Fehler: Misslingt BEGIN, COMMIT oder das Freigeben eines Sicherungspunkts, sind begonnen()
 * bzw. commit() falsch und fehler() hält den klassifizierten Fehler der Engine. Aufrufer
 * melden diesen Fehler; db.lastError() bleibt nach einem COMMIT leer und taugt dafür nicht.
 * Nach einem misslungenen commit() ist die Transaktion weiter offen (die Engine hat sie nicht
 * abgeschlossen) und wird von rollback() oder dem Destruktor zurückgerollt.
 *
 * Verschachtelung: Ist auf derselben Verbindung (gleicher Verbindungsname) schon eine
 * Transaktion offen, wird die neue ein Sicherungspunkt (SAVEPOINT) in ihr. So laufen Routinen
 * mit eigener Transaktion (Positionen anhängen oder löschen) auch in der ihres Aufrufers:
 * - commit() einer inneren gibt nur ihren Sicherungspunkt frei; gespeichert ist erst, was die
 *   äußerste mit ihrem commit() festschreibt. Rollt die äußere zurück, ist auch das Innere weg.
 * - Endet eine innere ohne commit(), verwirft sie nur ihre eigenen Änderungen (ROLLBACK TO);
 *   die äußere steht wieder wie vor der inneren und kann weiterarbeiten. Das Scheitern meldet
 *   die Routine der inneren über ihr Ergebnis; der Aufrufer prüft es wie jede Anweisung und
 *   bricht ab oder macht bewusst weiter.
 * - Lässt sich der Sicherungspunkt nicht zurückrollen (die Engine hat die ganze Transaktion
 *   verworfen, etwa bei voller Platte), ist der Stand der äußeren unbekannt: jedes commit()
 *   einer äußeren scheitert dann mit diesem Fehler.
 * - Nur die innerste offene Transaktion kann committen. Rollt eine äußere zurück, enden die
 *   inneren mit ihr.
 * Eine Transaktion, die am Wächter vorbei geöffnet wurde (db.transaction() oder BEGIN), kennt
 * er nicht: dann scheitert sein BEGIN, und begonnen() meldet das.
 */
class Transaktion {
public:
    explicit Transaktion(QSqlDatabase db);
    ~Transaktion();
    Transaktion(const Transaktion&) = delete;
    Transaktion& operator=(const Transaktion&) = delete;

    /// Die Transaktion ist offen: begonnen und weder festgeschrieben noch zurückgerollt.
    bool begonnen() const;
    bool commit();
    void rollback();

    /// Der Fehler des letzten misslungenen BEGIN oder commit(); leer, solange alles gelang.
    const DbFehler& fehler() const { return m_fehler; }

private:
    QSqlDatabase m_db;
    DbFehler m_fehler;
    /// Gesetzt, wenn eine innere Transaktion ihren Sicherungspunkt nicht zurückrollen konnte.
    DbFehler m_innenVerloren;
};
