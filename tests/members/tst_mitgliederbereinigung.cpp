/*
 * Tests the deletion of members who have left and the one-year extension of membership cards,
 * working against a database supplied by Testumgebung. Each database test builds its own
 * environment, inserts members through the static helpers, calls the function under test and then
 * reads the tables back with count or value queries. Deletion is expected to treat a list of ids
 * as a unit: one member that cannot go makes the whole call fail and leaves the rows as they were.
 * Slots ending in _data supply the rows for the slot of the same name, which Qt Test runs once per
 * row.
 */
#include "Mitgliederbereinigung.h"
#include "Testumgebung.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

/// Gekündigte Mitglieder löschen (mit Aufbewahrungsfrist) und Ausweise um ein Jahr verlängern.
class tst_mitgliederbereinigung : public QObject {
    Q_OBJECT

    static void mitglied(const Testumgebung& u, qint64 id, int status, qint64 firma = 1, const QVariant& gueltigBis = {},
        const QVariant& erstellt = {})
    {
        // Status, company and the two card fields vary per caller; name, address, bank data and
        // fee are fixed, so later queries can look for 'Muster' or 12.5.
        QSqlQuery q(u.db());
        q.prepare(QStringLiteral("INSERT INTO Mitgliederstamm (FirmenID, MitgliederID, Verarbeitungsstatus, Name, Vorname, "
                                 "Strasse, plz, Ort, IBAN, BIC, Kontoinhaber, Mitgliedsbetrag, MitgliedSeit, NaechsteFaelligkeit, "
                                 "AusweisGueltigBis, AusweisErstelltAm, DatumAnlage, Anwender) VALUES (?, ?, ?, 'Muster', "
                                 "'Erika', 'Weg 1', '12345', 'Ort', 'DE02120300000000202051', 'BYLADEM1001', 'Erika Muster', "
                                 "12.5, ?, ?, ?, ?, ?, 'Tester')"));
        // Values are bound by position, so this list must keep the order of the eight
        // placeholders. A card argument left out arrives as an invalid QVariant and is replaced by
        // a typed null, which stores NULL in the column.
        for (const QVariant& w : { QVariant(firma), QVariant(id), QVariant(status), QVariant(QDate(2010, 1, 1)),
                 QVariant(QDate(2026, 1, 1)),
                 gueltigBis.isValid() ? gueltigBis : QVariant(QMetaType::fromType<QString>()),
                 erstellt.isValid() ? erstellt : QVariant(QMetaType::fromType<QDate>()), QVariant(QDateTime::currentDateTime()) })
            q.addBindValue(w);
        // On failure QVERIFY2 returns from this helper only; the calling test carries on without
        // the member's note.
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
        // Every member gets exactly one note, so the note count should match the member count
        // until something is deleted.
        u.sql(QStringLiteral("INSERT INTO MitgliederKorrespondenz (FirmenID, MitgliederID, Pos, Beschreibung) VALUES (%1, %2, 1, 'Notiz')")
                  .arg(firma)
                  .arg(id));
    }

    // Records a collected amount for a member of company 1. The position number is always 0, so
    // callers pass a different run number each time.
    static void einzug(const Testumgebung& u, qint64 lauf, qint64 id, const QDate& datum)
    {
        u.sql(QStringLiteral("INSERT INTO SepaPositionen (SepaIndex, Pos, Art, FirmenID, MitgliederID, Betrag, AusfuehrungDatum) "
                             "VALUES (%1, 0, 'L', 1, %2, 12.5, '%3')")
                  .arg(lauf)
                  .arg(id)
                  .arg(datum.toString(Qt::ISODate)));
    }

    static int zahl(const Testumgebung& u, const QString& sql) { return u.wert(sql).toInt(); }

private slots:
    // The rejected calls come first and the successful one last, because all of them share the
    // same five members and each rejection must leave them intact for the next step.
    void loeschtAnonymisiertOderLehntAb()
    {
        Testumgebung u;
        // The reference day is passed in rather than taken from the clock, so the ages of the
        // bookings stay the same whenever the test runs.
        const QDate heute(2026, 6, 30);
        mitglied(u, 1, 200); // ohne Buchungen: wird gelöscht
        mitglied(u, 2, 150); // Einzug vor elf Jahren: Frist vorbei, wird mit der Position gelöscht
        einzug(u, 1, 2, QDate(2015, 6, 1));
        mitglied(u, 3, 200); // Einzug vor einem Jahr: bleibt anonymisiert
        einzug(u, 2, 3, QDate(2025, 6, 1));
        mitglied(u, 4, 200); // offene manuelle Buchung: verhindert das Ganze
        // Neither a date nor a SepaIndex is set, so the booking counts as not yet collected.
        u.sql(QStringLiteral("INSERT INTO Buchungen (MandantID, FirmenID, MitgliederID, Empfaenger, Betrag) "
                             "VALUES (1, 1, 4, 'Muster', 12.5)"));
        mitglied(u, 5, 20); // aktiv

        // Abgelehnt: nichts ist gelöscht, die Meldung nennt das Mitglied und den Verweis.
        Bereinigungsergebnis r = gekuendigteLoeschen(1, { 1, 2, 3, 4 }, heute);
        QVERIFY(r.fehler.istFehler());
        QVERIFY2(r.fehler.text.contains(QStringLiteral("Mitglied 4")) && r.fehler.text.contains(QStringLiteral("Buchungen")),
            qPrintable(r.fehler.text));
        // Member 1 could have been deleted and member 3 anonymised on their own. Five members,
        // five notes and no empty name show that neither happened.
        QCOMPARE(zahl(u, QStringLiteral("SELECT COUNT(*) FROM Mitgliederstamm")), 5);
        QCOMPARE(zahl(u, QStringLiteral("SELECT COUNT(*) FROM MitgliederKorrespondenz")), 5);
        QCOMPARE(zahl(u, QStringLiteral("SELECT COUNT(*) FROM Mitgliederstamm WHERE Name IS NULL")), 0);

        // Member 1 is deletable but 5 has status 20, so the pair is refused as a whole.
        r = gekuendigteLoeschen(1, { 1, 5 }, heute);
        QVERIFY2(r.fehler.text.contains(QStringLiteral("Mitglied 5")), qPrintable(r.fehler.text));
        QCOMPARE(zahl(u, QStringLiteral("SELECT COUNT(*) FROM Mitgliederstamm")), 5);
        // Member 1 was created under company 1. Asking for it under 2 must give an error, not a
        // silent success with nothing deleted.
        QVERIFY(gekuendigteLoeschen(2, { 1 }, heute).fehler.istFehler()); // anderer Mandant

        // Without member 4 the call goes through: 1 and 2 are deleted, 3 is anonymised, giving the
        // counts 2 and 1.
        r = gekuendigteLoeschen(1, { 1, 2, 3 }, heute);
        QVERIFY2(!r.fehler.istFehler(), qPrintable(r.fehler.text));
        QCOMPARE(r.geloescht, 2);
        QCOMPARE(r.anonymisiert, 1);
        QCOMPARE(zahl(u, QStringLiteral("SELECT COUNT(*) FROM Mitgliederstamm WHERE MitgliederID IN (1, 2)")), 0);
        // Notes also go for member 3, although its own row stays.
        QCOMPARE(zahl(u, QStringLiteral("SELECT COUNT(*) FROM MitgliederKorrespondenz WHERE MitgliederID IN (1, 2, 3)")), 0);
        QCOMPARE(zahl(u, QStringLiteral("SELECT COUNT(*) FROM SepaPositionen WHERE MitgliederID = 2")), 0);
        // Die Buchung im Aufbewahrungszeitraum bleibt mit Betrag und Datum, das Mitglied ohne Namen und Bank.
        QCOMPARE(zahl(u, QStringLiteral("SELECT COUNT(*) FROM SepaPositionen WHERE MitgliederID = 3 AND Betrag = 12.5")), 1);
        // Fee and entry date survive anonymising; only the personal and bank fields listed here
        // become NULL.
        QCOMPARE(zahl(u, QStringLiteral("SELECT COUNT(*) FROM Mitgliederstamm WHERE MitgliederID = 3 AND Name IS NULL AND "
                                        "Vorname IS NULL AND Strasse IS NULL AND Ort IS NULL AND IBAN IS NULL AND BIC IS NULL "
                                        "AND Kontoinhaber IS NULL AND Mitgliedsbetrag = 12.5 AND MitgliedSeit IS NOT NULL")),
            1);
        // Members 4 and 5 were not in the last call and must keep their names.
        QCOMPARE(zahl(u, QStringLiteral("SELECT COUNT(*) FROM Mitgliederstamm WHERE MitgliederID IN (4, 5) AND Name = 'Muster'")), 2);
    }

    /// Was außer Läufen und Notizen noch auf ein Mitglied verweist, und was das Löschen daraus macht.
    void verweiseAufDasMitglied_data()
    {
        // Each row's SQL attaches one reference to member 1, the id the test slot creates.
        QTest::addColumn<QString>("verweis");
        QTest::addColumn<QString>("ergebnis"); // geloescht, anonymisiert oder abgelehnt
        QTest::addColumn<QString>("meldung");
        // A date alone does not make the booking collected: without a SepaIndex it still blocks
        // deletion.
        QTest::newRow("vorgemerkte manuelle Buchung")
            << QStringLiteral("INSERT INTO Buchungen (MandantID, FirmenID, MitgliederID, Empfaenger, Datum, Betrag) "
                              "VALUES (1, 1, 1, 'Muster', '2026-05-01', 12.5)")
            << QStringLiteral("abgelehnt") << QStringLiteral("offene manuelle Buchungen");
        // With SepaIndex 7 the booking counts as collected. On 30 June 2026 it is about fourteen
        // months old, so it must be kept and the member is anonymised.
        QTest::newRow("eingezogene manuelle Buchung in der Frist")
            << QStringLiteral("INSERT INTO Buchungen (MandantID, FirmenID, MitgliederID, Empfaenger, Datum, Betrag, SepaIndex) "
                              "VALUES (1, 1, 1, 'Muster', '2025-05-01', 12.5, 7)")
            << QStringLiteral("anonymisiert") << QString();
        // Differs from the row before only in the year. At twelve years old, the booking no longer
        // holds the member back.
        QTest::newRow("eingezogene manuelle Buchung jenseits der Frist")
            << QStringLiteral("INSERT INTO Buchungen (MandantID, FirmenID, MitgliederID, Empfaenger, Datum, Betrag, SepaIndex) "
                              "VALUES (1, 1, 1, 'Muster', '2014-05-01', 12.5, 7)")
            << QStringLiteral("geloescht") << QString();
        // keyID holds the member's id. The expected message starts with the number of documents
        // found.
        QTest::newRow("Dokument des Mitglieds")
            << QStringLiteral("INSERT INTO MSysDokumentenmanagement (Key, keyID, FileName, FileSize) VALUES ('Vertrag', 1, 'vertrag.pdf', 3)")
            << QStringLiteral("abgelehnt") << QStringLiteral("1 Dokumente");
    }

    void verweiseAufDasMitglied()
    {
        QFETCH(QString, verweis);
        QFETCH(QString, ergebnis);
        QFETCH(QString, meldung);
        Testumgebung u;
        mitglied(u, 1, 200);
        mitglied(u, 2, 200);
        u.sql(verweis);
        // Member 2 has no reference beyond its note and is named first, so a refusal caused by
        // member 1 must also spare a member listed before it.
        const Bereinigungsergebnis r = gekuendigteLoeschen(1, { 2, 1 }, QDate(2026, 6, 30));
        if (ergebnis == QLatin1String("abgelehnt")) {
            QVERIFY(r.fehler.istFehler());
            QVERIFY2(r.fehler.text.contains(QStringLiteral("Mitglied 1")) && r.fehler.text.contains(meldung), qPrintable(r.fehler.text));
            QCOMPARE(zahl(u, QStringLiteral("SELECT COUNT(*) FROM Mitgliederstamm WHERE Name = 'Muster'")), 2);
            return;
        }
        QVERIFY2(!r.fehler.istFehler(), qPrintable(r.fehler.text));
        // Member 2 is deleted in every accepted case. Member 1 adds either a second deletion or
        // the single anonymisation.
        QCOMPARE(r.geloescht, ergebnis == QLatin1String("geloescht") ? 2 : 1);
        QCOMPARE(r.anonymisiert, ergebnis == QLatin1String("anonymisiert") ? 1 : 0);
        // Keine Zeile verweist auf ein Mitglied, das es nicht mehr gibt.
        for (const QString& tabelle : { QStringLiteral("Buchungen"), QStringLiteral("SepaPositionen"),
                 QStringLiteral("MitgliederKorrespondenz"), QStringLiteral("MitgliederZahlungslauf") })
            QCOMPARE(zahl(u, QStringLiteral("SELECT COUNT(*) FROM %1 t WHERE t.MitgliederID IS NOT NULL AND NOT EXISTS "
                                            "(SELECT 1 FROM Mitgliederstamm m WHERE m.MitgliederID = t.MitgliederID)")
                                 .arg(tabelle)),
                0);
        // The booking stays only while its member's row does; when the member is deleted, it goes
        // too.
        QCOMPARE(zahl(u, QStringLiteral("SELECT COUNT(*) FROM Buchungen WHERE MitgliederID = 1")),
            ergebnis == QLatin1String("anonymisiert") ? 1 : 0);
    }

    void fehlerMittendrinLoeschtNichts()
    {
        Testumgebung u;
        mitglied(u, 1, 200);
        mitglied(u, 2, 200);
        // The trigger lets member 1 be deleted but aborts the deletion of member 2, so the error
        // appears while the work is already under way. Both members and both notes must still be
        // there afterwards, which requires everything to run in one transaction.
        u.abbruchAusloeser(QStringLiteral("kein_loeschen_2"), QStringLiteral("BEFORE DELETE ON Mitgliederstamm"),
            QStringLiteral("OLD.MitgliederID = 2"), QStringLiteral("gesperrt"));
        const Bereinigungsergebnis r = gekuendigteLoeschen(1, { 1, 2 }, QDate(2026, 6, 30));
        QVERIFY(r.fehler.istFehler());
        QCOMPARE(zahl(u, QStringLiteral("SELECT COUNT(*) FROM Mitgliederstamm")), 2);
        QCOMPARE(zahl(u, QStringLiteral("SELECT COUNT(*) FROM MitgliederKorrespondenz")), 2);
    }

    void ausweisUmEinJahr_data()
    {
        QTest::addColumn<QString>("gueltigBis");
        QTest::addColumn<QDate>("erstellt");
        QTest::addColumn<QString>("neu");
        // The existing validity wins over the creation date: counting from 03/2024 would give
        // 03/2025 instead of 03/2027.
        QTest::newRow("ab bisheriger Gültigkeit") << QStringLiteral("03/2026") << QDate(2024, 3, 15) << QStringLiteral("03/2027");
        QTest::newRow("Dezember ins nächste Jahr") << QStringLiteral("12/2026") << QDate() << QStringLiteral("12/2027");
        // Without a validity, the month of creation plus one year applies: 30 November 2025
        // becomes 11/2026, and the day is dropped.
        QTest::newRow("ohne Gültigkeit ab Erstellung") << QString() << QDate(2025, 11, 30) << QStringLiteral("11/2026");
        // With nothing to count from, the result is empty; the batch function reports such a
        // member as an error.
        QTest::newRow("ohne beides") << QString() << QDate() << QString();
    }

    void ausweisUmEinJahr()
    {
        QFETCH(QString, gueltigBis);
        QFETCH(QDate, erstellt);
        QFETCH(QString, neu);
        QCOMPARE(ausweisVerlaengert(gueltigBis, erstellt), neu);
    }

    void ausweiseAllerGezeigtenVerlaengern()
    {
        Testumgebung u;
        // Members 1 to 3 cover both dates, creation date only and validity only, so each source of
        // the new month is written to the table once.
        mitglied(u, 1, 20, 1, QStringLiteral("05/2026"), QDate(2025, 5, 1));
        mitglied(u, 2, 20, 1, {}, QDate(2025, 8, 1));
        mitglied(u, 3, 20, 1, QStringLiteral("01/2026"));
        mitglied(u, 4, 20, 1); // ohne Ausweis
        Verlaengerungsergebnis r = ausweiseVerlaengern(1, { 1, 2, 3 });
        QVERIFY2(!r.fehler.istFehler(), qPrintable(r.fehler.text));
        QCOMPARE(r.verlaengert, 3);
        QCOMPARE(u.wert(QStringLiteral("SELECT AusweisGueltigBis FROM Mitgliederstamm WHERE MitgliederID = 1")).toString(), QStringLiteral("05/2027"));
        QCOMPARE(u.wert(QStringLiteral("SELECT AusweisGueltigBis FROM Mitgliederstamm WHERE MitgliederID = 2")).toString(), QStringLiteral("08/2026"));
        QCOMPARE(u.wert(QStringLiteral("SELECT AusweisGueltigBis FROM Mitgliederstamm WHERE MitgliederID = 3")).toString(), QStringLiteral("01/2027"));
        // Ein zweites Mal verlängert wieder um ein Jahr, nicht auf denselben Monat.
        QVERIFY(!ausweiseVerlaengern(1, { 1 }).fehler.istFehler());
        // Builds on the 05/2027 stored by the first call, so the order of these calls matters.
        QCOMPARE(u.wert(QStringLiteral("SELECT AusweisGueltigBis FROM Mitgliederstamm WHERE MitgliederID = 1")).toString(), QStringLiteral("05/2028"));
        // Ein Mitglied ohne Ausweis: keiner wird verlängert, die Meldung nennt es.
        r = ausweiseVerlaengern(1, { 3, 4 });
        QVERIFY2(r.fehler.text.contains(QStringLiteral("Mitglied 4")), qPrintable(r.fehler.text));
        // Member 3 could have been extended to 01/2028 but keeps 01/2027, because member 4 in the
        // same call has no card.
        QCOMPARE(u.wert(QStringLiteral("SELECT AusweisGueltigBis FROM Mitgliederstamm WHERE MitgliederID = 3")).toString(), QStringLiteral("01/2027"));
    }
};

// Generates main, which runs the private slots. The moc file has to be included afterwards because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(tst_mitgliederbereinigung)
#include "tst_mitgliederbereinigung.moc"
