/*
 * Checks the routines that fill selection lists from the database or from fixed texts, and the
 * lookups between place and postal code. Each test gets a fresh environment, inserts the rows it
 * needs, calls one or more routines and compares whole columns, so order counts as well as
 * content. Where a read fails, the log table is the evidence.
 */
#include "Auswahlliste.h"
#include "Auswahllisten.h"
#include "Ortssuche.h"
#include "Sitzung.h"
#include "Testumgebung.h"

#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include <memory>

/// Die Füllroutinen der Auswahllisten und die Suche nach Ort und Postleitzahl.
class tst_auswahllisten : public QObject {
    Q_OBJECT

    std::unique_ptr<Testumgebung> m_umgebung;

    // Takes the column number counted from 1, as the widget does, and subtracts 1 for the model.
    // The cells come back in list order, so comparing them also checks the sorting.
    static QStringList spalte(const Auswahlliste& liste, int nr)
    {
        QStringList werte;
        for (int i = 0; i < liste.count(); ++i)
            werte.append(liste.modell()->zelle(i, nr - 1));
        return werte;
    }

    // Adds only 2 and 3; number 1 is already present in a fresh environment, as the expected "1",
    // "2", "3" of the first form shows.
    void mandantenAnlegen()
    {
        m_umgebung->sql(
            QStringLiteral("INSERT INTO FirmenstammExtern (FirmenID, Name) VALUES (2, 'Zweiter'), (3, 'Dritter')"));
    }

    // Counts the log entries written under one routine's name, so a test can tell a logged failure
    // (1) from a quiet run (0).
    int logbuchzeilen(const QString& funktionsname) const
    {
        return m_umgebung
            ->wert(QStringLiteral("SELECT count(*) FROM Logbuch WHERE Funktionsname = '%1'").arg(funktionsname))
            .toInt();
    }

private slots:
    // Qt Test runs init and cleanup around each test function and each data row, so inserted rows
    // or a dropped table do not reach the next run.
    void init() { m_umgebung = std::make_unique<Testumgebung>(); }
    void cleanup() { m_umgebung.reset(); }

    void anredenNachDemGemeinsamenSchema()
    {
        Auswahlliste liste;
        AnredenAnzeigen(liste);
        QCOMPARE(liste.modell()->columnCount(), 2);
        QCOMPARE(liste.modell()->spalten().at(0).breite, 350);
        QCOMPARE(liste.gebundeneSpalte(), 1);
        QCOMPARE(liste.anzeigespalte(), 2);
        QVERIFY(liste.autoErgaenzen());
        QCOMPARE(spalte(liste, 2).first(), QStringLiteral("Herr"));
        // This routine leaves the list without a choice, unlike the one for EinzugsErmaechtigung
        // below, which selects the first row.
        QCOMPARE(liste.gewaehlteZeile(), -1);
        QVERIFY(liste.setWert(6));
        QCOMPARE(liste.currentText(), QStringLiteral("Verein"));
    }

    void lesefehlerWirdProtokolliert()
    {
        Auswahlliste liste;
        // The old row shows that the list is emptied even when reading fails; otherwise the count
        // would still be 1.
        liste.zeileHinzufuegen(QStringLiteral("alt"));
        // Without its table the query must fail, which is the error expected in the log.
        m_umgebung->sql(QStringLiteral("DROP TABLE Titel"));
        TitelAnzeigen(liste);
        QCOMPARE(liste.count(), 0);
        QCOMPARE(logbuchzeilen(QStringLiteral("TitelAnzeigen")), 1);
        // Reads the first log row without a condition, which works because the environment is new
        // and this failure is the entry being looked for.
        QCOMPARE(m_umgebung->wert(QStringLiteral("SELECT Beschreibung FROM Logbuch")).toString(),
            QStringLiteral("Fehler beim ermitteln der TitelAnzeigen."));
    }

    void beitraegeMitBetragUndEinzugMitErsterZeile()
    {
        // The amount 12.5 must appear in column 4 as "12,50", with a decimal comma and two places.
        m_umgebung->sql(
            QStringLiteral("INSERT INTO Beitraege (BeitragsID, Beitragsstufe, Dienstbezeichnung, Monatsbeitrag) "
                           "VALUES (1, 'Voll', 'Vollbeitrag', 12.5)"));
        Auswahlliste beitraege;
        BeitraegeAnzeigen(beitraege);
        // The view counts from 0, so these are columns 1 and 3 of the list. The hidden first
        // column still finds the row through setWert.
        QVERIFY(beitraege.tabelle()->isColumnHidden(0));
        QVERIFY(beitraege.tabelle()->isColumnHidden(2));
        QVERIFY(beitraege.setWert(1));
        QCOMPARE(beitraege.spaltenwert(4), QStringLiteral("12,50"));

        Auswahlliste einzug;
        EinzugsErmaechtigungAnzeigen(einzug);
        QCOMPARE(einzug.gewaehlteZeile(), 0);
        QVERIFY(einzug.tabelle()->isColumnHidden(2));
        QVERIFY(!einzug.spaltenwert(3).isEmpty());
    }

    void mandantenlisteInVierFormen_data()
    {
        QTest::addColumn<int>("form");
        QTest::addColumn<bool>("zuordnung");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QString>("gewaehlt");
        // An empty last value means that no row is chosen. With 2 as the current number, form 1
        // lists 1, 2 and 3 and chooses 2, while form 2 leaves 2 out and so has nothing to choose.
        QTest::newRow("1 alle, aktueller gewählt") << 1 << false << QStringList { "1", "2", "3" } << "2";
        QTest::newRow("2 alle außer") << 2 << false << QStringList { "1", "3" } << "";
        QTest::newRow("3 ohne Zuordnung nur der aktuelle") << 3 << false << QStringList { "2" } << "2";
        // The assignment of 3 to 2 replaces the fallback to the current one: only 3 is listed, and
        // since 2 is not in the list, nothing is chosen.
        QTest::newRow("3 mit Zuordnung die zugeordneten") << 3 << true << QStringList { "3" } << "";
        QTest::newRow("4 nur der aktuelle") << 4 << false << QStringList { "2" } << "2";
    }
    void mandantenlisteInVierFormen()
    {
        QFETCH(int, form);
        QFETCH(bool, zuordnung);
        QFETCH(QStringList, ids);
        QFETCH(QString, gewaehlt);
        mandantenAnlegen();
        if (zuordnung)
            m_umgebung->sql(QStringLiteral("INSERT INTO FirmenstammMandanten (HauptFirmenID, FirmenID) VALUES (2, 3)"));
        sitzung().FirmenID = 2;
        Auswahlliste liste;
        // The flag passed here is false, so the list ends up disabled in forms 1 and 3 and stays
        // enabled in forms 2 and 4.
        MandantenAnzeigen(liste, Mandantenform(form), false, 2);
        QCOMPARE(spalte(liste, 1), ids);
        QCOMPARE(liste.wert(), gewaehlt);
        QVERIFY(liste.tabelle()->isColumnHidden(2));
        // Die Formen 1 und 3 übernehmen das Aktiv-Kennzeichen.
        QCOMPARE(liste.isEnabled(), form == 2 || form == 4);
    }

    void personalNamenMitAlleUndSperre()
    {
        // Each person differs in one respect: 1 is a plain team leader, 2 a blocked one, 3 is no
        // leader and has no first name, 4 belongs to another FirmenID and must never appear.
        m_umgebung->sql(QStringLiteral(
            "INSERT INTO PersonalstammExtern (FirmenID, PersonalID, Name, Vorname, TeamleiterJN, SperreJN) VALUES "
            "(1, 1, 'Leiter', 'Lena', TRUE, FALSE), (1, 2, 'Gesperrt', 'Gerd', TRUE, TRUE), "
            "(1, 3, 'Mitarbeiter', '', FALSE, FALSE), (2, 4, 'Fremd', 'Fritz', TRUE, FALSE)"));
        // Places person 3 under person 1, which the last call below relies on.
        m_umgebung->sql(
            QStringLiteral("INSERT INTO Personalstamm_Provision (FirmenID, Pos, HauptPersonalID, PersonalID, "
                           "ProvisionAktuell) VALUES (1, 1, 1, 3, 5)"));
        Auswahlliste liste;
        PersonalNamenAnzeigen(liste, 1, true, QStringLiteral("*"));
        // With true, only team leaders follow the "*" row. They are sorted by name, so 2
        // ("Gesperrt") comes before 1 ("Leiter").
        QCOMPARE(spalte(liste, 1), (QStringList { "*", "2", "1" }));
        // A blocked person stays in the list but is marked; the trailing space belongs to the
        // expected text.
        QCOMPARE(spalte(liste, 2), (QStringList { "(alle)", "Gesperrt, Gerd ( * ) ", "Leiter, Lena" }));

        PersonalNamenAnzeigen(liste, 1, false, QStringLiteral("*"));
        QCOMPARE(spalte(liste, 1), (QStringList { "*", "2", "1", "3" }));
        // A person's number in place of "*" narrows the list to those placed under that person,
        // here only 3. The "*" row stays on top, and the rows of the previous call are gone.
        PersonalNamenAnzeigen(liste, 1, false, QStringLiteral("1"));
        QCOMPARE(spalte(liste, 1), (QStringList { "*", "3" }));
        // Without a first name, no comma is appended.
        QCOMPARE(spalte(liste, 2).last(), QStringLiteral("Mitarbeiter"));
    }

    void festeListen_data()
    {
        QTest::addColumn<QString>("sprache");
        QTest::addColumn<QStringList>("geschlechter");
        QTest::addColumn<QStringList>("wichtigkeiten");
        QTest::newRow("DE") << "DE" << QStringList { "Weiblich", "Männlich", "Diverses" }
                            << QStringList { "Niedrig", "Normal", "Hoch" };
        QTest::newRow("GB") << "GB" << QStringList { "Women", "Man", "Diverse" }
                            << QStringList { "Low", "Middle", "High" };
        // A language other than the two above gives empty lists, not a fallback to one of them.
        QTest::newRow("andere leer") << "FR" << QStringList() << QStringList();
    }
    void festeListen()
    {
        QFETCH(QString, sprache);
        QFETCH(QStringList, geschlechter);
        QFETCH(QStringList, wichtigkeiten);
        Auswahlliste geschlecht;
        GeschlechtAnzeigen(geschlecht, sprache);
        QCOMPARE(spalte(geschlecht, 2), geschlechter);
        QCOMPARE(geschlecht.gewaehlteZeile(), -1);
        // The guard is needed because at(1) would be out of range for the empty list. The keys
        // "w", "m", "d" are the same in both languages; only the displayed texts change.
        if (!geschlechter.isEmpty()) {
            QCOMPARE(spalte(geschlecht, 1), (QStringList { "w", "m", "d" }));
            QVERIFY(geschlecht.setWert(QStringLiteral("m")));
            QCOMPARE(geschlecht.currentText(), geschlechter.at(1));
        }
        Auswahlliste wichtigkeit;
        PrioritaetAnzeigen(wichtigkeit, sprache);
        QCOMPARE(spalte(wichtigkeit, 1), wichtigkeiten);
        QCOMPARE(wichtigkeit.anzeigespalte(), 1);
    }

    void kontenDesMandanten()
    {
        m_umgebung->sql(
            QStringLiteral("UPDATE FirmenstammExtern SET SEPAID = 'DE98ZZZ09999999999' WHERE FirmenID = 1"));
        // Both accounts share the same blz and differ in SperreJN; only the one that is not
        // blocked may be listed, and it is selected at once.
        m_umgebung->sql(QStringLiteral(
            "INSERT INTO FirmenstammBanken (FirmenID, blz, Bankname, BIC, Konto, Kontoinhaber, IBAN, SperreJN) VALUES "
            "(1, '37050198', 'Sparkasse KölnBonn', 'COLSDE33XXX', '123', 'Verein', 'DE1', FALSE), "
            "(1, '37050198', 'Alte Bank', 'X', '456', 'Verein', 'DE2', TRUE)"));
        Auswahlliste liste;
        FirmenstammBLZundKontoAnzeigen(liste, 1, false);
        QCOMPARE(liste.count(), 1);
        QCOMPARE(liste.gewaehlteZeile(), 0);
        QCOMPARE(liste.currentText(), QStringLiteral("Sparkasse KölnBonn"));
        // Column 8 comes from the FirmenstammExtern row updated above, not from the bank table.
        QCOMPARE(liste.spaltenwert(8), QStringLiteral("DE98ZZZ09999999999"));
    }

    void postleitzahlenJedeEinmal()
    {
        Auswahlliste liste;
        PLZAnzeigen(liste);
        const QStringList plz = spalte(liste, 1);
        // A set drops duplicates, so equal sizes prove that each postal code occurs once.
        QCOMPARE(plz.size(), int(QSet<QString>(plz.begin(), plz.end()).size()));
        QVERIFY(plz.contains(QStringLiteral("01067")));
        QCOMPARE(liste.anzeigespalte(), 1);
    }

    void ortZurPostleitzahl()
    {
        // Two places share one code; the first one inserted is expected, together with its own
        // region.
        m_umgebung->sql(QStringLiteral("INSERT INTO PLZ (plz, Ort, Bundesland) VALUES "
                                       "('00011', 'Erstort', 'Thüringen'), ('00011', 'Zweitort', 'Sachsen')"));
        // The preset text shows whether the lookup really writes to both fields.
        QLineEdit ort(QStringLiteral("alt"));
        QLineEdit region(QStringLiteral("alt"));
        // The blanks around the code must not prevent the match.
        FindeOrt(QStringLiteral(" 00011 "), &ort, &region);
        QCOMPARE(ort.text(), QStringLiteral("Erstort"));
        QCOMPARE(region.text(), QStringLiteral("Thüringen"));
        // An unknown code empties both fields, so no place from an earlier lookup remains.
        FindeOrt(QStringLiteral("00000"), &ort, &region);
        QCOMPARE(ort.text(), QString());
        QCOMPARE(region.text(), QString());
    }

    void postleitzahlZumOrt_data()
    {
        QTest::addColumn<QString>("ort");
        QTest::addColumn<QString>("plz");
        QTest::newRow("Anführungszeichen") << "Klein' Dorf"
                                           << "99997";
        // Read as part of an SQL statement, this text would make a condition true for every row.
        // The empty result shows that it is compared as a place name.
        QTest::newRow("Einbruchsversuch") << "x' OR '1'='1"
                                          << "";
        QTest::newRow("unbekannt") << "Nirgendwo"
                                   << "";
    }
    void postleitzahlZumOrt()
    {
        QFETCH(QString, ort);
        QFETCH(QString, plz);
        m_umgebung->sql(QStringLiteral("INSERT INTO PLZ (plz, Ort) VALUES ('99997', 'Klein'' Dorf')"));
        QCOMPARE(FindePLZ(ort), plz);
        // No log entry means that an empty result stands for "not found" and not for a logged
        // error, and that the apostrophe did not break the query.
        QCOMPARE(logbuchzeilen(QStringLiteral("FindePLZ")), 0);
    }
};

QTEST_MAIN(tst_auswahllisten)
#include "tst_auswahllisten.moc"
