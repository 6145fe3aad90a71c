/*
 * Runs the same statements and expectations against whichever database Testumgebung provides, so
 * that a difference between the file and the server shows up as a failure. Each test creates its
 * own environment and therefore starts from a freshly supplied database. Rows go in through
 * einfuegen(), which returns the translated error, and are mostly read back with a plain QSqlQuery
 * so that the stored value itself is judged.
 */
#include "Datenbank.h"
#include "Geld.h"
#include "Testumgebung.h"

#include <QSqlQuery>
#include <QTest>

/**
 * Was die Datei und der Server gleich beantworten müssen, damit Fenster und Läufe auf beiden
 * dasselbe tun: Reihenfolge, NULL und leerer Text, Namen ohne Rücksicht auf Groß- und
 * Kleinschreibung, Datum, exakte Beträge, 64-Bit-Schlüssel und die Fehlernummern.
 */
class tst_beideDatenbanken : public QObject {
    Q_OBJECT

    static DbFehler einfuegen(const Testumgebung& u, const QString& sql, const QVariantList& werte)
    {
        QSqlQuery q(u.db());
        // A statement may be rejected while it is prepared or only when it runs, depending on the
        // driver. Both paths return a DbFehler, so a test can compare the number without knowing
        // which stage failed.
        if (!q.prepare(sql))
            return abfrageFehler(q);
        return abfrageAusfuehren(q, werte);
    }

private slots:
    void reihenfolgeNachCodepunkten()
    {
        Testumgebung u;
        const QStringList stufen { QStringLiteral("Zebra"), QStringLiteral("apfel"), QStringLiteral("Äpfel"),
            QStringLiteral("Apfel"), QStringLiteral("Ölpreis"), QStringLiteral("10 Euro"), QStringLiteral("9 Euro") };
        // Keys from 900 upwards mark the rows of this test; the query below uses the same limit to
        // leave out other rows of the table.
        for (qsizetype i = 0; i < stufen.size(); ++i)
            QVERIFY(!einfuegen(u, QStringLiteral("INSERT INTO Beitraege (BeitragsID, Beitragsstufe) VALUES (?, ?)"),
                { 900 + i, stufen.at(i) })
                         .istFehler());
        QSqlQuery q(u.db());
        QVERIFY(q.exec(QStringLiteral("SELECT Beitragsstufe FROM Beitraege WHERE BeitragsID >= 900 ORDER BY Beitragsstufe")));
        QStringList gelesen;
        while (q.next())
            gelesen.append(q.value(0).toString());
        // The order follows the code points: digits, then capitals, then small letters, then
        // umlauts (A is U+0041, a is U+0061, Ä is U+00C4, Ö is U+00D6). "10 Euro" precedes "9
        // Euro" because characters are compared, not numbers. A language-aware collation would put
        // "apfel" next to "Apfel" and fail here.
        QCOMPARE(gelesen,
            QStringList({ QStringLiteral("10 Euro"), QStringLiteral("9 Euro"), QStringLiteral("Apfel"),
                QStringLiteral("Zebra"), QStringLiteral("apfel"), QStringLiteral("Äpfel"), QStringLiteral("Ölpreis") }));
    }

    void nullUndLeererTextBleibenVerschieden()
    {
        Testumgebung u;
        // The first value has to arrive as an empty text, the second as NULL.
        QVERIFY(!einfuegen(u,
            QStringLiteral("INSERT INTO Beitraege (BeitragsID, Beitragsstufe, Dienstbezeichnung) VALUES (1001, ?, ?)"),
            { leerStattNull(QString()), QVariant() })
                     .istFehler());
        QSqlQuery q(u.db());
        // The two CASE columns let the database itself judge the values, so a conversion in the
        // driver cannot hide a mix-up of empty text and NULL.
        QVERIFY(q.exec(QStringLiteral("SELECT Beitragsstufe, Dienstbezeichnung, "
                                      "CASE WHEN Beitragsstufe = '' THEN 1 ELSE 0 END, "
                                      "CASE WHEN Dienstbezeichnung IS NULL THEN 1 ELSE 0 END "
                                      "FROM Beitraege WHERE BeitragsID = 1001")));
        QVERIFY(q.next());
        // toString() returns an empty string for NULL as well, so only isNull() can tell the two
        // apart.
        QVERIFY(!q.value(0).isNull());
        QCOMPARE(q.value(0).toString(), QString());
        QVERIFY(q.value(1).isNull());
        QCOMPARE(q.value(2).toInt(), 1);
        QCOMPARE(q.value(3).toInt(), 1);
    }

    void anwenderOhneRuecksichtAufGrossUndKleinschreibung()
    {
        Testumgebung u;
        QVERIFY(!einfuegen(u, QStringLiteral("INSERT INTO Anwender (Anwender, Passwort, AdminRechte) VALUES (?, 'x', FALSE)"),
            { QStringLiteral("Jürgen") })
                     .istFehler());
        // The "ü" matters: a comparison that folds only ASCII letters would find "jürgen" but miss
        // "JÜRGEN".
        for (const QString& name : { QStringLiteral("jürgen"), QStringLiteral("JÜRGEN"), QStringLiteral("Jürgen") }) {
            QSqlQuery q(u.db());
            q.prepare(QStringLiteral("SELECT count(*) FROM Anwender WHERE Anwender = ?"));
            q.addBindValue(name);
            QVERIFY(q.exec() && q.next());
            QVERIFY2(q.value(0).toInt() == 1, qPrintable(name));
        }
        // The uniqueness of the name has to ignore case in the same way as the search, otherwise
        // two accounts would match one login name.
        const DbFehler doppelt = einfuegen(u,
            QStringLiteral("INSERT INTO Anwender (Anwender, Passwort, AdminRechte) VALUES (?, 'x', FALSE)"),
            { QStringLiteral("JÜRGEN") });
        QCOMPARE(doppelt.nummer, Jet::DoppelterSchluessel);
        // Ein anderer Buchstabe bleibt ein anderer Name.
        QVERIFY(!einfuegen(u, QStringLiteral("INSERT INTO Anwender (Anwender, Passwort, AdminRechte) VALUES (?, 'x', FALSE)"),
            { QStringLiteral("Jurgen") })
                     .istFehler());
    }

    void datumBetragUndSchluesselExakt()
    {
        Testumgebung u;
        // 2^53 + 1 is 9007199254740993; a detour through double would round it to 9007199254740992
        // and the row would no longer be found under its key.
        const qint64 grosserSchluessel = (qint64(1) << 53) + 1; // nicht als double darstellbar
        // Four decimal places and ten digits before the comma, so rounding to cents or to a short
        // float would be noticed.
        const Geld betrag = *Geld::ausText(QStringLiteral("1234567890,1234"));
        // Seconds other than zero on the last day of a year reveal a lost time part as well as a
        // shift into the next day.
        const QDateTime zeitpunkt(QDate(2026, 12, 31), QTime(23, 59, 58));
        QVERIFY(!einfuegen(u,
            QStringLiteral("INSERT INTO Beitraege (BeitragsID, Beitragsstufe, Monatsbeitrag, DatumAnlage) "
                           "VALUES (?, 'groß', ?, ?)"),
            { grosserSchluessel, betrag.datenbankwert(), zeitpunkt })
                     .istFehler());
        // 0,1 + 0,2 + 0,7: als double nicht genau 1; die Summe muss es trotzdem sein.
        qint64 id = 2000;
        for (const char* cent : { "0,10", "0,20", "0,70" })
            QVERIFY(!einfuegen(u,
                QStringLiteral("INSERT INTO Beitraege (BeitragsID, Beitragsstufe, Monatsbeitrag) VALUES (?, 'klein', ?)"),
                { ++id, Geld::ausText(QString::fromLatin1(cent))->datenbankwert() })
                         .istFehler());
        QSqlQuery q(u.db());
        q.prepare(QStringLiteral("SELECT BeitragsID, Monatsbeitrag, DatumAnlage FROM Beitraege WHERE BeitragsID = ?"));
        q.addBindValue(grosserSchluessel);
        QVERIFY(q.exec() && q.next());
        QCOMPARE(q.value(0).toLongLong(), grosserSchluessel);
        QCOMPARE(Geld::ausVariant(q.value(1)), betrag);
        QCOMPARE(q.value(2).toDateTime(), zeitpunkt);
        // The filter on 'klein' keeps the large amount stored above out of the sum, leaving 0,10 +
        // 0,20 + 0,70, which has to be exactly 100 cents.
        QVERIFY(q.exec(QStringLiteral("SELECT sum(Monatsbeitrag) FROM Beitraege WHERE Beitragsstufe = 'klein'")) && q.next());
        QCOMPARE(Geld::ausVariant(q.value(0)), Geld::ausCent(100));
    }

    void fehlernummern()
    {
        Testumgebung u;
        // The insert can only collide because a row with AnredeID 1 is already part of the new
        // database.
        QCOMPARE(einfuegen(u, QStringLiteral("INSERT INTO Anreden (AnredeID, Anrede) VALUES (1, 'doppelt')"), {}).nummer,
            Jet::DoppelterSchluessel);
        // Key 777 is meant to be free, so that the NULL in Anrede is the one rule being broken.
        QCOMPARE(einfuegen(u, QStringLiteral("INSERT INTO Anreden (AnredeID, Anrede) VALUES (777, NULL)"), {}).nummer,
            Jet::PflichtfeldLeer);
        // No form of address has the key 999, so the reference leads nowhere.
        QCOMPARE(einfuegen(u,
                     QStringLiteral("INSERT INTO PersonalstammExtern (FirmenID, PersonalID, AnredeID) VALUES (1, 9901, 999)"),
                     {})
                     .nummer,
            Jet::VerwandteDatensaetze);
        // Die Postleitzahl prüft ein Trigger statt eines Fremdschlüssels; die Nummer ist dieselbe.
        QCOMPARE(einfuegen(u,
                     QStringLiteral("INSERT INTO PersonalstammExtern (FirmenID, PersonalID, plz) VALUES (1, 9902, '00000')"),
                     {})
                     .nummer,
            Jet::VerwandteDatensaetze);
        // The helper accepts a query too; what counts here is the number for an error that has no
        // class of its own.
        QCOMPARE(einfuegen(u, QStringLiteral("SELECT * FROM GibtEsNicht"), {}).nummer, Jet::AllgemeinerFehler);
    }
};

QTEST_GUILESS_MAIN(tst_beideDatenbanken)
#include "tst_beideDatenbanken.moc"
