/*
 * Exercises the guard Transaktion on a database: construction begins a transaction, commit makes
 * it permanent, and leaving the scope without a successful commit rolls it back. A guard created
 * while another is open on the same connection is nested, and its work becomes permanent with the
 * outermost commit. The tests write with zeileSchreiben and then ask gespeichert, which looks
 * through a second connection. Where a destructor has to run before that look, the guard sits in
 * an inner block. The last two tests go through positionAnhaengen instead of handling the written
 * position themselves.
 */
#include "Datenbank.h"
#include "Positionen.h"
#include "Testumgebung.h"
#include "Transaktion.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

namespace {

// andererArbeitsplatzSperrt opens the locking connection under this name and einzeln closes it by
// the same name.
const QString Sperrverbindung = QStringLiteral("sperrt");
// Table and column for positionAnhaengen. The calls below pass 1 and 7, the same FirmenID and
// MitgliederID that zeileSchreiben writes.
const Positionstabelle Zeilen { QStringLiteral("Zeile"), QStringLiteral("MitgliederID") };

/// Zeilen mit Position, deren Verweis erst beim COMMIT geprüft wird: ein Verweis ins Leere
/// lässt sich schreiben, aber nicht festschreiben.
void zeilentabelleAnlegen(const Testumgebung& u)
{
    // Ordinary tables, because a temporary one would be invisible to the second connection in
    // gespeichert.
    u.sql(QStringLiteral("CREATE TABLE Ziel (ID INTEGER PRIMARY KEY)"));
    u.sql(QStringLiteral("INSERT INTO Ziel (ID) VALUES (1)"));
    u.sql(QStringLiteral("CREATE TABLE Zeile (FirmenID INTEGER NOT NULL, MitgliederID INTEGER NOT NULL, "
                         "Pos INTEGER NOT NULL, ZielID INTEGER REFERENCES Ziel (ID) DEFERRABLE INITIALLY DEFERRED)"));
}

// Copying a QSqlDatabase copies a handle to the same connection, so the row lands in whatever
// transaction is open there.
DbFehler zeileSchreiben(QSqlDatabase db, int pos, bool verweisGueltig = true)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("INSERT INTO Zeile (FirmenID, MitgliederID, Pos, ZielID) VALUES (1, 7, ?, ?)"));
    q.addBindValue(pos);
    // Ziel holds just ID 1, so 99 points nowhere. The INSERT itself still succeeds, since the
    // constraint is deferred.
    q.addBindValue(verweisGueltig ? 1 : 99);
    return q.exec() ? DbFehler {} : abfrageFehler(q);
}

/// Die gespeicherten Positionen, gelesen über eine zweite Verbindung: sie sieht nur, was
/// festgeschrieben ist.
QList<int> gespeichert(const Testumgebung& u)
{
    const QString name = QStringLiteral("leser");
    QList<int> positionen;
    {
        // -1 is no position that the tests write, so a failed open can't pass for an empty table.
        if (datenbankOeffnen(u.datenbankdatei(), name).istFehler())
            return { -1 };
        // Query and handle live in this block so that they are gone before the connection is
        // closed; Qt expects none in use when a connection is removed.
        QSqlQuery q(QSqlDatabase::database(name));
        q.exec(QStringLiteral("SELECT Pos FROM Zeile ORDER BY Pos"));
        while (q.next())
            positionen.append(q.value(0).toInt());
    }
    verbindungSchliessen(name);
    return positionen;
}

/// Ein zweiter Arbeitsplatz hält die Schreibsperre; der eigene wartet nicht auf sie.
void andererArbeitsplatzSperrt(const Testumgebung& u)
{
    QVERIFY(!datenbankOeffnen(u.datenbankdatei(), Verbindung::Haupt, 0).istFehler());
    QVERIFY(!datenbankOeffnen(u.datenbankdatei(), Sperrverbindung).istFehler());
    // In SQLite, BEGIN IMMEDIATE takes the write lock at once, without a write. It is held until
    // einzeln closes this connection.
    QVERIFY(!ausfuehren(QSqlDatabase::database(Sperrverbindung), QStringLiteral("BEGIN IMMEDIATE")).istFehler());
}

} // namespace

/// Der Transaktionswächter: Fehler von BEGIN und COMMIT, Zurückrollen und Verschachtelung.
class tst_Transaktion : public QObject {
    Q_OBJECT

private slots:
    void einzeln_data();
    void einzeln();
    void verschachtelt_data();
    void verschachtelt();
    void aeussereWartetAufInnere();
    void verlorenerSicherungspunktVerhindertCommit();
    void routineLaeuftInTransaktionDesAufrufers_data();
    void routineLaeuftInTransaktionDesAufrufers();
    void gescheiterterCommitErreichtAufrufer();
};

void tst_Transaktion::einzeln_data()
{
    // The first three columns steer the run; the others are what einzeln expects to see.
    QTest::addColumn<bool>("gesperrt");
    QTest::addColumn<bool>("verweisGueltig");
    QTest::addColumn<bool>("festschreiben");
    QTest::addColumn<bool>("begonnen");
    QTest::addColumn<bool>("commitGelingt");
    QTest::addColumn<qint64>("fehler");
    QTest::addColumn<QList<int>>("erwartet");

    QTest::newRow("commit gelingt") << false << true << true << true << true << qint64(0) << QList<int> { 1 };
    QTest::newRow("commit scheitert am Verweis")
        << false << false << true << true << false << Jet::VerwandteDatensaetze << QList<int> {};
    QTest::newRow("begin scheitert an Sperre")
        << true << true << true << false << false << Jet::DatenbankGesperrt << QList<int> {};
    // commitGelingt is false here because commit isn't called. einzeln derives from it that the
    // transaction must still be open at the end of the block.
    QTest::newRow("ohne commit rollt der Destruktor zurück")
        << false << true << false << true << false << qint64(0) << QList<int> {};
}

void tst_Transaktion::einzeln()
{
    QFETCH(bool, gesperrt);
    QFETCH(bool, verweisGueltig);
    QFETCH(bool, festschreiben);
    QFETCH(bool, begonnen);
    QFETCH(bool, commitGelingt);
    QFETCH(qint64, fehler);
    QFETCH(QList<int>, erwartet);

    if (gesperrt && Testumgebung::aufServer())
        QSKIP("Auf dem Server sperrt erst das Schreiben einer Zeile, nie der Beginn einer Transaktion.");
    Testumgebung u;
    zeilentabelleAnlegen(u);
    if (gesperrt)
        andererArbeitsplatzSperrt(u);
    // A QVERIFY that fails inside a helper leaves just the helper, so the test has to ask for
    // itself whether the setup went wrong.
    if (QTest::currentTestFailed())
        return;
    {
        Transaktion t(u.db());
        QCOMPARE(t.begonnen(), begonnen);
        if (begonnen)
            QVERIFY(!zeileSchreiben(u.db(), 1, verweisGueltig).istFehler());
        // In the locked row this calls commit on a transaction that never began: it has to return
        // false and leave the error of BEGIN in place.
        if (festschreiben)
            QCOMPARE(t.commit(), commitGelingt);
        QCOMPARE(t.fehler().nummer, fehler);
        // Ein gescheitertes COMMIT lässt die Transaktion offen, bis der Destruktor sie zurückrollt.
        QCOMPARE(t.begonnen(), begonnen && !commitGelingt);
    }
    // Releases the lock, which would otherwise stop the BEGIN of danach as well.
    verbindungSchliessen(Sperrverbindung);
    QCOMPARE(gespeichert(u), erwartet);
    // Danach ist die Verbindung wieder frei für die nächste Transaktion.
    Transaktion danach(u.db());
    QVERIFY2(danach.begonnen(), qPrintable(danach.fehler().text));
}

void tst_Transaktion::verschachtelt_data()
{
    QTest::addColumn<bool>("innenVerweisGueltig");
    QTest::addColumn<bool>("innenFestschreiben");
    QTest::addColumn<bool>("aussenFestschreiben");
    QTest::addColumn<qint64>("aussenFehler");
    QTest::addColumn<QList<int>>("erwartet");

    // Außen schreibt 1, innen 2, danach außen 3.
    QTest::newRow("innen mit außen festgeschrieben") << true << true << true << qint64(0) << QList<int> { 1, 2, 3 };
    // The inner guard takes back row 2 and nothing else: 1 from before it and 3 from after it
    // stay.
    QTest::newRow("innen zurückgerollt, außen bleibt") << true << false << true << qint64(0) << QList<int> { 1, 3 };
    QTest::newRow("außen zurückgerollt verwirft innen") << true << true << false << qint64(0) << QList<int> {};
    // Verweise prüft erst das COMMIT der äußersten: dort scheitert alles zusammen.
    QTest::newRow("Verweis von innen scheitert außen")
        << false << true << true << Jet::VerwandteDatensaetze << QList<int> {};
}

void tst_Transaktion::verschachtelt()
{
    QFETCH(bool, innenVerweisGueltig);
    QFETCH(bool, innenFestschreiben);
    QFETCH(bool, aussenFestschreiben);
    QFETCH(qint64, aussenFehler);
    QFETCH(QList<int>, erwartet);

    Testumgebung u;
    zeilentabelleAnlegen(u);
    {
        Transaktion aussen(u.db());
        QVERIFY(aussen.begonnen());
        QVERIFY(!zeileSchreiben(u.db(), 1).istFehler());
        {
            // The connection is already in the transaction of aussen, so this guard has to begin
            // inside it, on a savepoint.
            Transaktion innen(u.db());
            QVERIFY2(innen.begonnen(), qPrintable(innen.fehler().text));
            QVERIFY(!zeileSchreiben(u.db(), 2, innenVerweisGueltig).istFehler());
            // Has to succeed with the dangling reference too, because nothing checks it before the
            // outermost COMMIT.
            if (innenFestschreiben)
                QVERIFY2(innen.commit(), qPrintable(innen.fehler().text));
        }
        // Whatever became of the inner guard, the outer one must still be open, or row 3 would be
        // committed on its own.
        QVERIFY(aussen.begonnen());
        QVERIFY(!zeileSchreiben(u.db(), 3).istFehler());
        // An aussenFehler of 0 stands for a commit that works, and also for the row in which none
        // is tried.
        if (aussenFestschreiben)
            QCOMPARE(aussen.commit(), aussenFehler == 0);
        QCOMPARE(aussen.fehler().nummer, aussenFehler);
    }
    QCOMPARE(gespeichert(u), erwartet);
}

void tst_Transaktion::aeussereWartetAufInnere()
{
    Testumgebung u;
    zeilentabelleAnlegen(u);
    Transaktion aussen(u.db());
    QVERIFY(!zeileSchreiben(u.db(), 1).istFehler());
    Transaktion innen(u.db());
    QVERIFY(!zeileSchreiben(u.db(), 2).istFehler());
    // Das COMMIT der äußeren schriebe das Unfertige der inneren mit fest.
    QVERIFY(!aussen.commit());
    // The refusal sets an error but leaves the outer transaction open, so its commit can be
    // repeated once the inner one is done.
    QVERIFY(aussen.fehler().istFehler());
    QVERIFY(aussen.begonnen());
    QVERIFY(gespeichert(u).isEmpty());
    // Inner first, then outer: in this order both go through, and the success of the outer commit
    // must clear the error of its refused attempt.
    QVERIFY(innen.commit());
    QVERIFY(aussen.commit());
    QVERIFY(!aussen.fehler().istFehler());
    QCOMPARE(gespeichert(u), QList<int>({ 1, 2 }));
}

void tst_Transaktion::verlorenerSicherungspunktVerhindertCommit()
{
    Testumgebung u;
    zeilentabelleAnlegen(u);
    Transaktion aussen(u.db());
    QVERIFY(!zeileSchreiben(u.db(), 1).istFehler());
    {
        // The ROLLBACK goes past both guards, so neither is told of it. At the end of the block
        // the destructor of innen finds its savepoint gone, and the outer guard has to learn of
        // the loss from that.
        Transaktion innen(u.db());
        // So verwirft die Engine bei voller Platte oder Speichermangel die ganze Transaktion.
        QVERIFY(!ausfuehren(u.db(), QStringLiteral("ROLLBACK")).istFehler());
    }
    // Zeile 1 ist mit der Transaktion verworfen; das COMMIT der äußeren darf nicht melden,
    // sie sei gespeichert.
    QVERIFY(!aussen.commit());
    QVERIFY(aussen.fehler().istFehler());
    aussen.rollback();
    QVERIFY(gespeichert(u).isEmpty());
}

void tst_Transaktion::routineLaeuftInTransaktionDesAufrufers_data()
{
    QTest::addColumn<bool>("festschreiben");
    QTest::addColumn<QList<int>>("erwartet");
    QTest::newRow("Aufrufer schreibt fest") << true << QList<int> { 1, 2 };
    QTest::newRow("Aufrufer rollt zurück") << false << QList<int> {};
}

void tst_Transaktion::routineLaeuftInTransaktionDesAufrufers()
{
    QFETCH(bool, festschreiben);
    QFETCH(QList<int>, erwartet);
    Testumgebung u;
    zeilentabelleAnlegen(u);
    {
        Transaktion t(u.db());
        QVERIFY(!zeileSchreiben(u.db(), 1).istFehler());
        int pos = 0;
        // The routine works out the next position, hands it to the lambda and returns it through
        // pos. Row 1 is already written in the open transaction, so the result is 2. The routine
        // may not commit on behalf of the caller: if t rolls back, both rows have to vanish.
        const DbFehler f = positionAnhaengen(
            u.db(), Zeilen, 1, 7, { Jet::Datentypkonflikt, QString() },
            [&](int neu) { return zeileSchreiben(u.db(), neu); }, &pos);
        QVERIFY2(!f.istFehler(), qPrintable(f.text));
        QCOMPARE(pos, 2);
        if (festschreiben)
            QVERIFY(t.commit());
    }
    QCOMPARE(gespeichert(u), erwartet);
}

void tst_Transaktion::gescheiterterCommitErreichtAufrufer()
{
    Testumgebung u;
    zeilentabelleAnlegen(u);
    int pos = 0;
    // No guard is open around this call. The INSERT in the lambda succeeds despite the dangling
    // reference, so the failure arises when the routine commits and has to reach f from there.
    const DbFehler f = positionAnhaengen(
        u.db(), Zeilen, 1, 7, { Jet::Datentypkonflikt, QString() },
        [&](int neu) { return zeileSchreiben(u.db(), neu, false); }, &pos);
    QCOMPARE(f.nummer, Jet::VerwandteDatensaetze);
    // pos keeps its 0 although the lambda was given a position: the caller must not receive the
    // position of a row that wasn't stored.
    QCOMPARE(pos, 0);
    QVERIFY(gespeichert(u).isEmpty());
}

QTEST_GUILESS_MAIN(tst_Transaktion)
#include "tst_transaktion.moc"
