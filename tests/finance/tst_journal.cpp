/*
 * Saves, reads, deletes, lists and totals journal entries against the database of a Testumgebung
 * that each test creates for itself. The two static helpers build a small entry for FirmenID 1 and
 * save it as user Tester; the tests then read the outcome back through the journal functions or
 * through plain SQL. Where an entry is saved again, the BuchungID from its first save is written
 * into it beforehand, so that the later save meets the same record. An archived record is reached
 * in steps: the first save leaves ArchivJN unset and a later one sets it, because a new entry that
 * is already archived is refused.
 */
#include "Geld.h"
#include "Journal.h"
#include "Testumgebung.h"

#include <QTest>

/// Das Ein- und Ausgabenjournal: gebucht und archiviert, leere Felder, Monatssummen.
class tst_journal : public QObject {
    Q_OBJECT

    static Journaleintrag eintrag(const QDate& datum, const QString& betrag)
    {
        // BuchungID is not set here, which marks the entry as a new one until a test fills it in.
        // Geld::ausText reads the German notation, so "12,50" means 1250 cents, and it yields an
        // optional that readers dereference.
        Journaleintrag e;
        e.FirmenID = 1;
        e.DatumBuchung = datum;
        e.Betrag = Geld::ausText(betrag);
        e.Buchungstext = QStringLiteral("Spende");
        e.Name1 = QStringLiteral("Kasse");
        return e;
    }

    static qint64 speichern(const Journaleintrag& e)
    {
        // A failed save becomes 0, so a caller can put the result straight into QVERIFY. The
        // warning is printed because the 0 alone would not tell why the entry was refused.
        const Journalergebnis r = journaleintragSpeichern(e, QStringLiteral("Tester"));
        if (r.fehler.istFehler())
            qWarning("%s", qPrintable(r.fehler.text));
        return r.fehler.istFehler() ? 0 : r.BuchungID;
    }

private slots:
    void neuerEintragNummerUndLeereFelder()
    {
        Testumgebung u;
        // The counter is read before the save, which keeps the test independent of its starting
        // value: if Wert is 41, the new entry has to get number 42.
        const qint64 vorher = u.wert(QStringLiteral("SELECT Wert FROM NummernKreise WHERE Schluessel = 'Kontobewegung'")).toLongLong();
        Journaleintrag e = eintrag(QDate(2026, 3, 5), QStringLiteral("12,50"));
        e.Name1.clear();
        const qint64 id = speichern(e);
        QCOMPARE(id, vorher + 1);
        const auto gelesen = journaleintragLesen(1, id);
        QVERIFY(gelesen);
        QCOMPARE(gelesen->Anwender, QStringLiteral("Tester"));
        QVERIFY(gelesen->DatumAnlage.isValid());
        QCOMPARE(*gelesen->Betrag, *Geld::ausText(QStringLiteral("12,50")));
        // Leere Felder stehen als NULL, nicht als leerer Text.
        QCOMPARE(u.wert(QStringLiteral("SELECT COUNT(*) FROM EinAusgabeBuchung WHERE BuchungID = %1 AND Name1 IS NULL "
                                       "AND CodeAbweichend IS NULL AND MitgliederID IS NULL").arg(id)).toInt(), 1);
        // The set of editable entries is separate for each FirmenID: the open entry of 1 must not
        // turn up for 2.
        QVERIFY(journalBearbeitbare(1).contains(id));
        QVERIFY(!journalBearbeitbare(2).contains(id));
    }

    void gebuchtUndArchiviert_data()
    {
        QTest::addColumn<bool>("vorherGebucht");
        QTest::addColumn<bool>("vorherArchiv");
        QTest::addColumn<bool>("neuGebucht");
        QTest::addColumn<bool>("neuArchiv");
        QTest::addColumn<bool>("erlaubt");
        // Each row gives the stored flags, the requested flags and whether the change may pass. An
        // archived entry refuses both changes tried on it, a booked entry cannot become open
        // again, and archiving needs GebuchtJN in the requested state, though booking and
        // archiving may come in one save.
        QTest::newRow("buchen") << false << false << true << false << true;
        QTest::newRow("offen weiter ändern") << false << false << false << false << true;
        QTest::newRow("gebucht und archivieren") << true << false << true << true << true;
        QTest::newRow("buchen und archivieren zugleich") << false << false << true << true << true;
        QTest::newRow("archivieren ohne Buchen") << false << false << false << true << false;
        QTest::newRow("Buchen zurücknehmen") << true << false << false << false << false;
        QTest::newRow("archivierten ändern") << true << true << true << true << false;
        QTest::newRow("archivierten zurückholen") << true << true << true << false << false;
    }

    void gebuchtUndArchiviert()
    {
        QFETCH(bool, vorherGebucht);
        QFETCH(bool, vorherArchiv);
        QFETCH(bool, neuGebucht);
        QFETCH(bool, neuArchiv);
        QFETCH(bool, erlaubt);
        Testumgebung u;
        Journaleintrag e = eintrag(QDate(2026, 3, 5), QStringLiteral("10"));
        // The number has to be in e before the next saves; without it they would not change this
        // entry. The copy neu takes it over as well.
        e.BuchungID = speichern(e);
        QVERIFY(e.BuchungID);
        // Der Ausgangsstand entsteht auf erlaubtem Weg: erst buchen, dann archivieren.
        if (vorherGebucht) {
            e.GebuchtJN = true;
            QVERIFY(speichern(e));
        }
        if (vorherArchiv) {
            e.ArchivJN = true;
            QVERIFY(speichern(e));
        }
        Journaleintrag neu = e;
        neu.GebuchtJN = neuGebucht;
        neu.ArchivJN = neuArchiv;
        // The changed text makes a row visible even when its flags stay the same, as in "offen
        // weiter ändern", and shows below that a refused save left the text alone too.
        neu.Buchungstext = QStringLiteral("geändert");
        const Journalergebnis r = journaleintragSpeichern(neu, QStringLiteral("Tester"));
        QCOMPARE(!r.fehler.istFehler(), erlaubt);
        const auto gelesen = journaleintragLesen(1, e.BuchungID);
        QVERIFY(gelesen);
        QCOMPARE(gelesen->Buchungstext, erlaubt ? QStringLiteral("geändert") : QStringLiteral("Spende"));
        QCOMPARE(gelesen->GebuchtJN, erlaubt ? neuGebucht : vorherGebucht);
        QCOMPARE(gelesen->ArchivJN, erlaubt ? neuArchiv : vorherArchiv);
        if (!erlaubt)
            QVERIFY(!r.fehler.text.isEmpty());
    }

    void neuerEintragNichtImArchiv()
    {
        Testumgebung u;
        Journaleintrag e = eintrag(QDate(2026, 3, 5), QStringLiteral("10"));
        e.GebuchtJN = true;
        e.ArchivJN = true;
        QVERIFY(journaleintragSpeichern(e, QStringLiteral("Tester")).fehler.istFehler());
        // The count shows that the refusal left no row behind, which the error by itself would not
        // prove.
        QCOMPARE(u.wert(QStringLiteral("SELECT COUNT(*) FROM EinAusgabeBuchung")).toInt(), 0);
    }

    void archivierterBleibtBeimLoeschen()
    {
        Testumgebung u;
        Journaleintrag offen = eintrag(QDate(2026, 3, 5), QStringLiteral("10"));
        offen.BuchungID = speichern(offen);
        Journaleintrag archiv = eintrag(QDate(2026, 3, 6), QStringLiteral("20"));
        // Booking may already happen in the first save; the archive flag then needs a second one
        // with the assigned number.
        archiv.GebuchtJN = true;
        archiv.BuchungID = speichern(archiv);
        archiv.ArchivJN = true;
        QVERIFY(speichern(archiv));

        const DbFehler f = journaleintragLoeschen(1, archiv.BuchungID);
        QVERIFY(f.istFehler());
        QVERIFY2(f.text.contains(QString::number(archiv.BuchungID)), qPrintable(f.text));
        QVERIFY(journaleintragLesen(1, archiv.BuchungID));
        // Ein anderer Mandant löscht nichts; der eigene den offenen Eintrag.
        QVERIFY(journaleintragLoeschen(2, offen.BuchungID).istFehler());
        QVERIFY(!journaleintragLoeschen(1, offen.BuchungID).istFehler());
        QVERIFY(!journaleintragLesen(1, offen.BuchungID));
    }

    void listenUndMonatssummen()
    {
        Testumgebung u;
        // Drei Beträge zu 0,3333 summieren sich exakt zu 0,9999; Ränder des Zeitraums zählen mit.
        for (const auto& [datum, betrag] : { std::pair { QDate(2026, 1, 1), "0,3333" }, { QDate(2026, 1, 15), "0,3333" },
                 { QDate(2026, 1, 31), "0,3333" }, { QDate(2026, 2, 28), "-40,00" }, { QDate(2026, 2, 1), "100,10" },
                 { QDate(2026, 4, 30), "7,00" }, { QDate(2026, 5, 1), "999,00" }, { QDate(2025, 12, 31), "999,00" } })
            QVERIFY(speichern(eintrag(datum, QString::fromLatin1(betrag))));
        // Neither this archived entry nor the one of FirmenID 2 below may enter the open totals.
        // February therefore stays at 100,10 - 40,00 = 60,10, and the 5,00 appears in the archive
        // alone.
        Journaleintrag archiviert = eintrag(QDate(2026, 2, 10), QStringLiteral("5,00"));
        archiviert.GebuchtJN = true;
        archiviert.BuchungID = speichern(archiviert);
        archiviert.ArchivJN = true;
        QVERIFY(speichern(archiviert));
        Journaleintrag fremd = eintrag(QDate(2026, 2, 10), QStringLiteral("1000,00"));
        fremd.FirmenID = 2;
        QVERIFY(speichern(fremd));

        const QDate von(2026, 1, 1), bis(2026, 4, 30);
        const QList<Journalmonat> monate = journalMonatssummen(1, false, von, bis);
        // March has no entry and gets no element, so index 2 is April. Of the eight open entries
        // six lie in the period, three in January, two in February and one in April; 31 December
        // and 1 May fall outside.
        QCOMPARE(monate.size(), 3);
        QCOMPARE(monate[0].Jahr, 2026);
        QCOMPARE(monate[0].Monat, 1);
        QCOMPARE(monate[0].Anzahl, 3);
        QCOMPARE(monate[0].Summe, *Geld::ausText(QStringLiteral("0,9999")));
        QCOMPARE(monate[1].Monat, 2);
        QCOMPARE(monate[1].Summe, *Geld::ausText(QStringLiteral("60,10")));
        QCOMPARE(monate[2].Monat, 4);
        QCOMPARE(monate[2].Summe, *Geld::ausText(QStringLiteral("7,00")));

        const QList<Journalmonat> archivMonate = journalMonatssummen(1, true, von, bis);
        QCOMPARE(archivMonate.size(), 1);
        QCOMPARE(archivMonate[0].Summe, *Geld::ausText(QStringLiteral("5,00")));

        const QList<Journalzeile> liste = journalListe(1, false, von, bis);
        QCOMPARE(liste.size(), 6);
        QCOMPARE(liste.first().DatumBuchung, von);
        QCOMPARE(liste.last().DatumBuchung, bis);
        const QList<Journalzeile> archivListe = journalListe(1, true, von, bis);
        QCOMPARE(archivListe.size(), 1);
        QCOMPARE(archivListe[0].BuchungID, archiviert.BuchungID);
        QVERIFY(archivListe[0].GebuchtJN);
    }
};

// The class has Q_OBJECT and is defined in this source file, so the generated moc file must be
// included after it, or the program would not link.
QTEST_MAIN(tst_journal)
#include "tst_journal.moc"
