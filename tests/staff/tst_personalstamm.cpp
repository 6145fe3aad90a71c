/*
 * Exercises creating, reading, changing and searching staff records against a real database. Each
 * test body builds its own Testumgebung, creates people through personAnlegen and then checks the
 * outcome both through the program's functions and through plain SQL, so a wrong stored value
 * cannot hide behind a matching read. Numbers such as 1 and 2 are fixed expectations because the
 * number counter starts afresh with each environment. The last test is data driven and runs a
 * stored query with search patterns.
 */
#include "GespeicherteAbfrage.h"
#include "Personalstamm.h"
#include "Testumgebung.h"

#include <QTest>

/// Personalstamm: Speichern, leere Werte, Postleitzahlprüfung.
class tst_personalstamm : public QObject {
    Q_OBJECT

    static Person person(qint64 id, const QString& plz)
    {
        // Callers that create pass id 0 and learn the assigned number from personAnlegen; a change
        // passes the number of an existing person. The postcode is a parameter because the tests
        // vary it between known and refused values.
        Person p;
        p.FirmenID = 1;
        p.PersonalID = id;
        p.Name = QStringLiteral("Muster");
        p.Vorname = QStringLiteral("Max");
        p.Land = QStringLiteral("DE");
        p.plz = plz;
        p.Ort = QStringLiteral("Köln");
        return p;
    }

private slots:
    void neueDatenbankHatGeschaeftsstelle()
    {
        // WieAngelegt keeps the rows a new database starts with. They are the subject here, and
        // they also explain why the next person gets 2 instead of 1.
        Testumgebung u(Testumgebung::Ausstattung::WieAngelegt);
        DbFehler f;
        // value_or(0) turns an empty result into 0, so a missing number shows up as a failed
        // comparison and is never dereferenced.
        QCOMPARE(geschaeftsstelle(1, &f).value_or(0), 1);
        QVERIFY(!f.istFehler());
        QCOMPARE(einzigerTeamleiter(1, 1, &f).value_or(0), 1);
        QCOMPARE(u.wert(QStringLiteral("SELECT Erloeskonto FROM Erloeskonten WHERE ErloeskontoID = 1")).toString(),
            QStringLiteral("Mitgliedsbeiträge"));
        // Der Nummernkreis kennt die Geschäftsstelle: das erste neue Personal erhält die 2.
        QCOMPARE(personAnlegen(person(0, QStringLiteral("50667")), &f).value_or(0), 2);
        // Ein anderer Mandant hat keine; eine gesperrte Geschäftsstelle zählt nicht.
        QVERIFY(!geschaeftsstelle(2, &f));
        // Blocking the row empties the result without raising an error: finding nobody and failing
        // to search must stay distinguishable.
        u.sql(QStringLiteral("UPDATE PersonalstammExtern SET SperreJN = TRUE WHERE PersonalID = 1"));
        QVERIFY(!geschaeftsstelle(1, &f));
        QVERIFY(!f.istFehler());
    }

    void speichernMitLeerenWerten()
    {
        Testumgebung u;
        DbFehler anlegen;
        QCOMPARE(personAnlegen(person(0, QStringLiteral("50667")), &anlegen).value_or(0), 1);
        // Putting all conditions into one count means that 1 is reached only if every column fits.
        // It also separates the empty text in Bankname from the NULL in blz, which a read through
        // QString could blur.
        QCOMPARE(
            u.wert(QStringLiteral("SELECT COUNT(*) FROM PersonalstammExtern WHERE ProvSatz = 0 AND ProvSatzVorjahr = 0 "
                                  "AND Bankname = '' AND blz IS NULL AND AnredeID IS NULL AND TeamPersonalNr IS NULL "
                                  "AND DatumSperre IS NULL"))
                .toInt(),
            1);
        DbFehler f;
        auto liste = personalLesen(1, &f);
        QCOMPARE(liste.size(), 1);
        QCOMPARE(liste[0].Anwender, QStringLiteral("Administrator"));
        // The text carries the bank's name behind its number. After saving, only the part before
        // the space, 37050198, may come back.
        liste[0].blz = QStringLiteral("37050198 Sparkasse KölnBonn");
        liste[0].ProvSatz = *Geld::ausText(QStringLiteral("12,5"));
        QVERIFY(!personAendern(liste[0]).istFehler());
        liste = personalLesen(1, &f);
        QCOMPARE(liste[0].blz, QStringLiteral("37050198"));
        QCOMPARE(liste[0].ProvSatz, *Geld::ausText(QStringLiteral("12,5")));
        QVERIFY(personalLesen(2, &f).isEmpty());
    }

    /// Eine Person, die ein anderer Arbeitsplatz gelöscht hat, lässt sich nicht ändern; das
    /// ist ein Fehler, kein Erfolg.
    void aendernEinerGeloeschtenPersonScheitert()
    {
        Testumgebung u;
        DbFehler f;
        QCOMPARE(personAnlegen(person(0, QStringLiteral("50667")), &f).value_or(0), 1);
        // value(0) yields a default Person if the list is empty, where an index would go out of
        // bounds. The copy must be taken before the row is deleted below.
        const Person p = personalLesen(1, &f).value(0);
        u.sql(QStringLiteral("DELETE FROM PersonalstammExtern"));
        QCOMPARE(personAendern(p).nummer, Jet::KeinAktuellerDatensatz);
        // Still 0 rows: the failed change must not have inserted the person again.
        QCOMPARE(u.wert(QStringLiteral("SELECT COUNT(*) FROM PersonalstammExtern")).toInt(), 0);
    }

    void unbekanntePostleitzahlVerweigert()
    {
        Testumgebung u;
        DbFehler f;
        QVERIFY(!personAnlegen(person(0, QStringLiteral("00000")), &f));
        QCOMPARE(f.nummer, Jet::VerwandteDatensaetze);
        // Das verweigerte Einfügen verbraucht keine Nummer.
        QCOMPARE(
            u.wert(QStringLiteral("SELECT Wert FROM NummernKreise WHERE Schluessel = 'PersonalstammExtern'")).toInt(),
            0);
        QCOMPARE(personAnlegen(person(0, QStringLiteral("50667")), &f).value_or(0), 1);
        // This addresses the person just created as number 1, so the refusal comes from the
        // postcode. The next check shows that the old 50667 survived.
        QCOMPARE(personAendern(person(1, QStringLiteral("00000"))).nummer, Jet::VerwandteDatensaetze);
        QCOMPARE(u.wert(QStringLiteral("SELECT plz FROM PersonalstammExtern")).toString(), QStringLiteral("50667"));
    }

    void sucheMitStern_data()
    {
        // Column names and types must match the QFETCH calls in sucheMitStern, otherwise the test
        // aborts at run time.
        QTest::addColumn<QString>("personal");
        QTest::addColumn<QString>("team");
        QTest::addColumn<QList<qint64>>("nummern");
        QTest::newRow("alle") << "*"
                              << "*" << QList<qint64> { 1, 2 };
        QTest::newRow("eine Person") << "2"
                                     << "*" << QList<qint64> { 2 };
        // Only person 2 has TeamPersonalNr 1, so the team search finds 2 but not the leader,
        // person 1.
        QTest::newRow("ein Team") << "*"
                                  << "1" << QList<qint64> { 2 };
        QTest::newRow("unbekannt") << "9"
                                   << "*" << QList<qint64> {};
    }
    void sucheMitStern()
    {
        QFETCH(QString, personal);
        QFETCH(QString, team);
        QFETCH(QList<qint64>, nummern);
        // Built anew for every data row, so the two people are numbered 1 and 2 each time.
        Testumgebung u;
        DbFehler f;
        QCOMPARE(personAnlegen(person(0, QStringLiteral("50667")), &f).value_or(0), 1);
        Person zwei = person(0, QStringLiteral("50667"));
        zwei.Name = QStringLiteral("Zweite");
        zwei.TeamPersonalNr = 1;
        QCOMPARE(personAnlegen(zwei, &f).value_or(0), 2);
        GespeicherteAbfrage a(u.db(), QStringLiteral("qryprmPersonalstammAnzeigen"));
        a.binden(QStringLiteral("prmFirmenID"), 1)
            .binden(QStringLiteral("prmPersonalID"), personal)
            .binden(QStringLiteral("prmTeamPersonalID"), team);
        QVERIFY2(a.ausfuehren(), qPrintable(a.fehler().text));
        QList<qint64> gefunden;
        while (a.query().next())
            gefunden.append(a.query().value(QStringLiteral("Nummer")).toLongLong());
        // The expected lists are ascending; sorting keeps the test independent of the order in
        // which the query delivers its rows.
        std::sort(gefunden.begin(), gefunden.end());
        QCOMPARE(gefunden, nummern);
    }
};

QTEST_MAIN(tst_personalstamm)
#include "tst_personalstamm.moc"
