/*
 * Checks writing to the Logbuch table and reading message texts from the Meldungen table. Logging
 * reports failure through its return value alone, without a message box, even when the database is
 * locked or not open. Message texts come from the table first and from built-in copies when the
 * row or the whole database is missing. Tests that show messages install a handler with
 * meldungenAbfangen and must remove it again, because it refers to their local variables.
 */
#include "Datenbank.h"
#include "Fehlerprotokoll.h"
#include "Meldungsbox.h"
#include "Sitzung.h"
#include "Testumgebung.h"
#include "Transaktion.h"

#include <QSqlQuery>
#include <QTest>

/// Logbuch und Meldungskatalog.
class tst_fehlerprotokoll : public QObject {
    Q_OBJECT
private slots:
    void schreibtEineZeile()
    {
        Testumgebung u;
        const QDateTime zeit(QDate(2026, 12, 14), QTime(10, 30, 5));
        QVERIFY(FehlerProtokollieren(3200, QStringLiteral("FOREIGN KEY constraint failed"),
            QStringLiteral("Fehler beim Löschen"), QStringLiteral("AnredenLoeschen"), zeit, QStringLiteral("max")));
        QSqlQuery q(u.db());
        QVERIFY(q.exec(
            QStringLiteral("SELECT FehlerNr, Description, Beschreibung, Funktionsname, Datum, Anwender FROM Logbuch")));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toLongLong(), 3200);
        QCOMPARE(q.value(2).toString(), QStringLiteral("Fehler beim Löschen"));
        QCOMPARE(q.value(3).toString(), QStringLiteral("AnredenLoeschen"));
        QCOMPARE(q.value(4).toDateTime(), zeit);
        QCOMPARE(q.value(5).toString(), QStringLiteral("max"));
        // Exactly one row per call: a second one would mean that the same error was logged twice.
        QVERIFY(!q.next());
    }

    void nummernUeber16Bit()
    {
        Testumgebung u;
        // 2147483648 is 2^31, one more than a signed 32-bit integer can hold, so the column and
        // every step on the way there must carry 64 bits.
        QVERIFY(FehlerProtokollieren(2147483648LL, QString(), QStringLiteral("x"), QStringLiteral("y"),
            QDateTime::currentDateTime(), QString()));
        QCOMPARE(u.wert(QStringLiteral("SELECT FehlerNr FROM Logbuch")).toLongLong(), 2147483648LL);
    }

    void gesperrteDatenbankZeigtNichtsUndGibtFalse()
    {
        Testumgebung u;
        int gezeigt = 0;
        meldungenAbfangen([&](const MeldungsInhalt&) {
            ++gezeigt;
            return Antwort::Ok;
        });
        // Ein anderer Arbeitsplatz hält die Schreibsperre; unsere Verbindung wartet nur kurz.
        QVERIFY(!datenbankOeffnen(u.datenbankdatei(), QStringLiteral("anderer")).istFehler());
        QVERIFY(!datenbankOeffnen(u.datenbankdatei(), Verbindung::Haupt, 50).istFehler());
        {
            // The lock lasts as long as sperre. The inner block ends it before its connection is
            // closed and before the rows of the Logbuch are counted.
            Transaktion sperre(QSqlDatabase::database(QStringLiteral("anderer")));
            QVERIFY(sperre.begonnen());
            // Die Datei sperrt mit der Transaktion ganz; auf dem Server sperrt der andere das Logbuch.
            if (Testumgebung::aufServer())
                QVERIFY(QSqlQuery(QSqlDatabase::database(QStringLiteral("anderer")))
                            .exec(QStringLiteral("LOCK TABLE Logbuch IN EXCLUSIVE MODE")));
            QVERIFY(!fehlerProtokollieren({ 3021, QStringLiteral("x") }, QStringLiteral("y"), QStringLiteral("z")));
        }
        verbindungSchliessen(QStringLiteral("anderer"));
        QCOMPARE(gezeigt, 0);
        QCOMPARE(u.wert(QStringLiteral("SELECT count(*) FROM Logbuch")).toInt(), 0);
        // The handler refers to the local counter, so it must not outlive this function.
        meldungenAbfangen({});
    }

    void ohneDatenbankFalse()
    {
        sitzungZuruecksetzen();
        QVERIFY(!fehlerProtokollieren({ 1, QString() }, QString(), QString()));
    }

    void meldungLesen()
    {
        Testumgebung u;
        QVERIFY(!MeldungLesen(116).isEmpty());
        QCOMPARE(MeldungLesen(4711), QString());
        // Der Katalog wird bei jeder Meldung neu gelesen.
        u.sql(QStringLiteral("UPDATE Meldungen SET DE = 'Neu' WHERE ID = 116"));
        QCOMPARE(MeldungLesen(116), QStringLiteral("Neu"));
    }

    void ohneOffeneDatenbankDieMitgeliefertenTexte_data()
    {
        QTest::addColumn<qint64>("id");
        // The loop variable is qint64 because QFETCH requires exactly the type the column was
        // declared with.
        for (qint64 id : { 68, 110, 112, 113, 116 })
            QTest::newRow(qPrintable(QString::number(id))) << id;
    }

    void ohneOffeneDatenbankDieMitgeliefertenTexte()
    {
        QFETCH(qint64, id);
        QString ausDerDatenbank;
        {
            // The inner block destroys u, and with it the open database, so that the second
            // MeldungLesen below has only the built-in texts to draw on.
            Testumgebung u;
            ausDerDatenbank = MeldungLesen(id);
        }
        // Wie nach einem misslungenen Start: keine Datenbank offen.
        QVERIFY(!hauptverbindung().isOpen());
        QVERIFY(!ausDerDatenbank.isEmpty());
        // Built-in text and table must agree word for word, so whoever changes one of these
        // messages has to change it in both places.
        QCOMPARE(MeldungLesen(id), ausDerDatenbank);
        QCOMPARE(MeldungLesen(4711), QString());
    }

    void fehlendeZeileGibtDenMitgeliefertenText()
    {
        Testumgebung u;
        const QString mitgeliefert = MeldungLesen(113);
        // The database stays open here: a single missing row is enough for the built-in text to
        // step in.
        u.sql(QStringLiteral("DELETE FROM Meldungen WHERE ID = 113"));
        QCOMPARE(MeldungLesen(113), mitgeliefert);
    }

    void katalogmeldungOhneTextWirdTrotzdemGezeigt()
    {
        Testumgebung u;
        QList<MeldungsInhalt> gezeigt;
        meldungenAbfangen([&](const MeldungsInhalt& m) {
            gezeigt.append(m);
            return Antwort::Ok;
        });
        // 4711 has no text, but the box still appears, empty and with the usual title. The path
        // given with 122 must stand at the end of its text.
        katalogmeldung(4711, Symbol::Warnung);
        katalogmeldung(122, Symbol::Information, QStringLiteral("/home/verein/SEPA/"));
        // Removed before the checks, because a failing QCOMPARE leaves the function at once and
        // the handler would still refer to the destroyed list.
        meldungenAbfangen({});
        QCOMPARE(gezeigt.size(), 2);
        QCOMPARE(gezeigt[0].text, QString());
        QCOMPARE(gezeigt[0].titel, QStringLiteral("TAV 2019 "));
        QCOMPARE(gezeigt[0].symbol, Symbol::Warnung);
        QVERIFY(gezeigt[1].text.endsWith(QStringLiteral("/home/verein/SEPA/")));
    }
};

QTEST_MAIN(tst_fehlerprotokoll)
#include "tst_fehlerprotokoll.moc"
