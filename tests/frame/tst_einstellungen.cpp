/*
 * Checks the settings store and what belongs around it: the reversible encoding of single values,
 * the session values, currency and number format for a system locale, and the password hashes.
 * Tests that touch the store or the session first create a local Testumgebung, which lives until
 * the test ends. The others call plain functions and need none.
 */
#include "Einstellungen.h"
#include "Gebietsschema.h"
#include "Kennwort.h"
#include "Sitzung.h"
#include "Testumgebung.h"

#include <QTest>

/// Einstellungsspeicher, Verschlüsselung von "LastBLZUpdate", Sitzung und Kennwort-Hashes.
class tst_einstellungen : public QObject {
    Q_OBJECT
private slots:
    void schluesselOhneRuecksichtAufSchreibweise()
    {
        Testumgebung u;
        Einstellungen::schreiben(QStringLiteral("Mainleft"), QStringLiteral("120"));
        QCOMPARE(Einstellungen::lesen(QStringLiteral("MainLeft")), QStringLiteral("120"));
        QCOMPARE(Einstellungen::lesen(QStringLiteral("mainleft")), QStringLiteral("120"));
        // Eine zweite Schreibweise ersetzt den Wert, statt einen zweiten anzulegen.
        Einstellungen::schreiben(QStringLiteral("MAINLEFT"), QStringLiteral("7"));
        QCOMPARE(Einstellungen::lesen(QStringLiteral("MainLeft")), QStringLiteral("7"));
        QCOMPARE(Einstellungen::lesen(QStringLiteral("Fehlt"), QStringLiteral("Vorgabe")), QStringLiteral("Vorgabe"));
    }

    void verschluesselungHinUndZurueck_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("datum") << "14.12.2026";
        QTest::newRow("leer") << "";
        QTest::newRow("schlüsselzeichen") << "a~b";
        QTest::newRow("umlaute") << "Grüße";
    }
    void verschluesselungHinUndZurueck()
    {
        QFETCH(QString, text);
        const QString verschluesselt = einstellungVerschluesseln(text);
        // The empty text is exempt from the inequality and only has to survive the round trip.
        if (!text.isEmpty() && text != QStringLiteral("~"))
            QVERIFY(verschluesselt != text);
        // Encoding a second time restores the text, so one function serves both directions.
        QCOMPARE(einstellungVerschluesseln(verschluesselt), text);
    }

    void verschluesselterWertUeberlebtDenSpeicher()
    {
        Testumgebung u;
        // The encoded characters must pass through the store unchanged, or the second pass would
        // not give the date again. The key is also read in another spelling than it was written.
        const QString wert = einstellungVerschluesseln(QStringLiteral("01.02.2026"));
        Einstellungen::schreiben(QStringLiteral("LastBLZUpdate"), wert);
        QCOMPARE(einstellungVerschluesseln(Einstellungen::lesen(QStringLiteral("lastblzupdate"))),
            QStringLiteral("01.02.2026"));
    }

    void sitzungInitialisieren()
    {
        Testumgebung u;
        const Sitzung& s = sitzung();
        QCOMPARE(s.Version, QStringLiteral("2.1.4"));
        QVERIFY(s.AppName.startsWith(QStringLiteral("2.1.4 ")));
        QCOMPARE(s.Meldungstitel, QStringLiteral("TAV 2019 "));
        QCOMPARE(s.DatenbankPasswort, QStringLiteral(";pwd=kwd$ROB$PA"));
        QVERIFY(s.DatenbankPfad.endsWith(QStringLiteral("/DB/Daten.mdb")));
        Einstellungen::schreiben(QStringLiteral("DatenbankKennwort"), QStringLiteral("anders"));
        // The password setting is taken over when the session is initialised, so the session is
        // built again after the new entry. With or without the setting the value begins with
        // ";pwd=".
        SitzungInitialisieren(u.programmordner());
        QCOMPARE(sitzung().DatenbankPasswort, QStringLiteral(";pwd=anders"));
    }

    void gebietsschema_data()
    {
        QTest::addColumn<QLocale>("system");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("zeichen");
        QTest::newRow("deutsch") << QLocale(QLocale::German, QLocale::Germany) << "1031" << QStringLiteral(" €");
        // The C locale yields an empty id, yet the currency is still the euro.
        QTest::newRow("ohne gebietsschema") << QLocale::c() << "" << QStringLiteral(" €");
        QTest::newRow("schweiz") << QLocale(QLocale::German, QLocale::Switzerland) << "2055" << QStringLiteral(" CHF");
    }
    void gebietsschema()
    {
        QFETCH(QLocale, system);
        QFETCH(QString, id);
        QFETCH(QString, zeichen);
        const Gebietsschema g = gebietsschemaErmitteln(system);
        QCOMPARE(g.id, id);
        QCOMPARE(g.waehrungszeichen, zeichen);
        QCOMPARE(g.waehrungsstellen, QStringLiteral("2"));
        // Independent of the row: even for the C locale, numbers are shown with German separators.
        QCOMPARE(anzeigeLocale(QLocale::c()).toString(1234.5, 'f', 2), QStringLiteral("1.234,50"));
    }

    void kennwortHash()
    {
        const QString hash = kennwortHashBilden(QStringLiteral("geheim"));
        QVERIFY(kennwortPruefen(QStringLiteral("geheim"), hash));
        QVERIFY(!kennwortPruefen(QStringLiteral("Geheim"), hash));
        // A stored plain text that equals the password does not count as its hash.
        QVERIFY(!kennwortPruefen(QStringLiteral("geheim"), QStringLiteral("geheim")));
        // Since two hashes of one password differ, a login has to go through kennwortPruefen.
        // Comparing a new hash with the stored one would refuse the right password.
        QVERIFY(hash != kennwortHashBilden(QStringLiteral("geheim"))); // gesalzen
    }
};

QTEST_GUILESS_MAIN(tst_einstellungen)
#include "tst_einstellungen.moc"
