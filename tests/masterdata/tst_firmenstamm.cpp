/*
 * Checks the data functions for companies, their assignments and bank accounts against a real
 * database, and the building of the map address. Each database test starts with its own
 * Testumgebung, which already holds the company with FirmenID 1. Functions report failure through
 * a DbFehler, either returned or filled through a pointer, and the tests then read the tables back
 * to see what was really stored.
 */
#include "Einstellungen.h"
#include "Firmenstamm.h"
#include "FirmenstammBanken.h"
#include "Kartenadresse.h"
#include "Testumgebung.h"

#include <QTest>
#include <QUrlQuery>

/// Mandanten: Speichern mit NULL-Regeln, Zuordnungen, Bankkonten und die Kartenadresse.
class tst_firmenstamm : public QObject {
    Q_OBJECT

private slots:
    // A map needs both PLZ and Ort; if one is missing the text is empty. If only the street is
    // missing, the PLZ is dropped too and "Köln" alone remains.
    void kartenadresseText_data()
    {
        QTest::addColumn<QString>("plz");
        QTest::addColumn<QString>("ort");
        QTest::addColumn<QString>("strasse");
        QTest::addColumn<QString>("text");
        QTest::newRow("vollständig") << "50667"
                                     << "Köln"
                                     << "Domplatz 1"
                                     << "50667 Köln Domplatz 1";
        QTest::newRow("ohne Straße nur der Ort") << "50667"
                                                 << "Köln"
                                                 << ""
                                                 << "Köln";
        QTest::newRow("ohne PLZ keine Karte") << ""
                                              << "Köln"
                                              << "Domplatz 1"
                                              << "";
        // An Ort made up of a blank counts as missing.
        QTest::newRow("ohne Ort keine Karte") << "50667"
                                              << " "
                                              << "Domplatz 1"
                                              << "";
    }
    void kartenadresseText()
    {
        QFETCH(QString, plz);
        QFETCH(QString, ort);
        QFETCH(QString, strasse);
        QFETCH(QString, text);
        // The :: reaches the free function, which the test slot of the same name would otherwise
        // hide.
        QCOMPARE(::kartenadresseText(plz, ort, strasse), text);
    }

    void kartenadresseKodiert()
    {
        Testumgebung u;
        const QString adresse = QStringLiteral("50667 Köln Müller & Söhne #2 a+b=c");
        const QUrl url = kartenadresse(adresse);
        QVERIFY(url.isValid());
        QCOMPARE(url.host(), QStringLiteral("maps.google.com"));
        QCOMPARE(url.path(), QStringLiteral("/maps"));
        const QByteArray roh = url.toEncoded();
        // Characters with a meaning of their own in a URL must be encoded: an open "&" would end
        // the value, "#" would start the fragment, and "+" is often read as a blank. So "a+b=c"
        // becomes "a%2Bb%3Dc".
        QVERIFY2(roh.contains("saddr=50667%20K%C3%B6ln%20M%C3%BCller%20%26%20S%C3%B6hne%20%232%20a%2Bb%3Dc"), roh);
        // Die Adresse kommt als ein einziger Abfragewert zurück, "&" trennt nichts ab.
        const QUrlQuery abfrage(url);
        QCOMPARE(abfrage.queryItemValue(QStringLiteral("saddr"), QUrl::FullyDecoded), adresse);
        QCOMPARE(abfrage.queryItemValue(QStringLiteral("f")), QStringLiteral("d"));

        // The map service comes from the settings; once an entry is written, the next address
        // already uses its host.
        Einstellungen::schreiben(QStringLiteral("Kartendienst"), QStringLiteral("https://karten.example.org/"));
        QCOMPARE(kartenadresse(QStringLiteral("Köln")).host(), QStringLiteral("karten.example.org"));
    }

    // Creates a company with few fields filled, checks how the others are stored, then changes it
    // and reads it again.
    void firmaAnlegenMitNullwerten()
    {
        Testumgebung u;
        Firma f;
        f.AnredeID = 6;
        f.Name = QStringLiteral("Zweiter Verein");
        f.plz = QStringLiteral("50667");
        DbFehler anlegen;
        // The new number follows the existing 1. If creating fails, value_or turns the missing
        // number into 0 and the comparison fails.
        QCOMPARE(firmaAnlegen(f, &anlegen).value_or(0), 2);
        // All conditions sit in one query, so the count is 1 only if every one of them holds.
        // Fields left unset become NULL, while ProvJahr becomes 0.
        QCOMPARE(
            u.wert(QStringLiteral("SELECT COUNT(*) FROM FirmenstammExtern WHERE FirmenID = 2 AND Logo IS NULL AND "
                                  "SteuerNr IS NULL AND UStNr IS NULL AND Bemerkungen IS NULL AND DatumSperre IS NULL "
                                  "AND BranchenID IS NULL AND ProvJahr = 0 AND Anwender = 'Administrator'"))
                .toInt(),
            1);
        DbFehler fehler;
        auto firmen = firmenLesen(&fehler);
        QCOMPARE(firmen.size(), 2);
        Firma zweite = firmen[1];
        QCOMPARE(zweite.AnredeID.toLongLong(), 6);
        // NULL comes back as an invalid value, so "no branch" stays distinct from a branch with a
        // number.
        QVERIFY(!zweite.BranchenID.isValid());
        zweite.Logo = QStringLiteral("/bilder/logo.png");
        zweite.SperreJN = true;
        zweite.DatumSperre = QDate(2026, 12, 14);
        QVERIFY(!firmaAendern(zweite).istFehler());
        // Reading again is what proves the change; the local copy would show the new values in any
        // case.
        firmen = firmenLesen(&fehler);
        QCOMPARE(firmen[1].Logo, zweite.Logo);
        QCOMPARE(firmen[1].DatumSperre, zweite.DatumSperre);
        // The changing user is recorded by firmaAendern, as the test does not set this field.
        QCOMPARE(firmen[1].AenderungsAnwender, QStringLiteral("Administrator"));
    }

    /// Ein Satz, den ein anderer Arbeitsplatz gelöscht hat, lässt sich nicht ändern; das ist
    /// ein Fehler, kein Erfolg.
    void aendernGeloeschterSaetzeScheitert()
    {
        Testumgebung u;
        DbFehler f;
        // The records are read or created before the deletion, just as another workplace would
        // still have them on screen.
        Firma firma = firmenLesen(&f).value(0);
        QCOMPARE(firma.FirmenID, 1);
        Firmenkonto konto { .FirmenID = 1, .blz = QStringLiteral("37040044"), .Konto = QStringLiteral("532013000") };
        konto.ID = firmenkontoAnlegen(konto, &f);
        QVERIFY(!f.istFehler());
        u.sql(QStringLiteral("DELETE FROM FirmenstammBanken"));
        // For SQL an UPDATE that matches no row is no error. The function has to notice this
        // itself and report it as a missing current record.
        QCOMPARE(firmenkontoAendern(konto).nummer, Jet::KeinAktuellerDatensatz);
        u.sql(QStringLiteral("DELETE FROM FirmenstammExtern"));
        QCOMPARE(firmaAendern(firma).nummer, Jet::KeinAktuellerDatensatz);
        // The failed change must not create the company anew.
        QCOMPARE(u.wert(QStringLiteral("SELECT COUNT(*) FROM FirmenstammExtern")).toInt(), 0);
    }

    // An assignment is a directed pair of main company and assigned company, and one company may
    // belong to several main ones.
    void zuordnungenJeHauptmandant()
    {
        Testumgebung u;
        u.sql(QStringLiteral("INSERT INTO FirmenstammExtern (FirmenID, Name, plz, Ort) VALUES (2, 'B', '1', 'X'), "
                             "(3, 'C', '2', 'Y')"));
        DbFehler f;
        QVERIFY(!mandantZugeordnet(1, 3, &f));
        // A false answer alone could also stem from a failed query, so the error is checked
        // separately.
        QVERIFY(!f.istFehler());
        QVERIFY(!mandantZuordnen(1, 3).istFehler());
        QVERIFY(!mandantZuordnen(2, 3).istFehler());
        QVERIFY(mandantZugeordnet(1, 3, &f));
        // The pair (1, 3) says nothing about (3, 1).
        QVERIFY(!mandantZugeordnet(3, 1, &f));
        const auto liste = zugeordneteMandanten(1, &f);
        QVERIFY(!f.istFehler());
        QCOMPARE(liste.size(), 1);
        QCOMPARE(liste[0].Name, QStringLiteral("C"));
        QCOMPARE(liste[0].Anwender, QStringLiteral("Administrator"));

        // Das Lösen bei Mandant 1 lässt die Zuordnung bei Mandant 2 stehen.
        QVERIFY(!mandantZuordnungLoeschen(1, 3).istFehler());
        QVERIFY(zugeordneteMandanten(1, &f).isEmpty());
        QCOMPARE(zugeordneteMandanten(2, &f).size(), 1);
    }

    void bankkontoSperreBeiVerwendung()
    {
        Testumgebung u;
        DbFehler f;
        // The Bankleitzahl ends in a blank on purpose and Konto stays unset; both are checked
        // after reading.
        Firmenkonto k { .FirmenID = 1,
            .blz = QStringLiteral("37050198 "),
            .Bankname = QStringLiteral("Sparkasse"),
            .BIC = QStringLiteral("COLSDE33"),
            .Kontoinhaber = QStringLiteral("Verein"),
            .IBAN = QStringLiteral("DE89370400440532013000") };
        const qint64 id = firmenkontoAnlegen(k, &f);
        QVERIFY(id > 0);
        auto konten = firmenkontenLesen(1, &f);
        QCOMPARE(konten.size(), 1);
        // The trailing blank is gone: "37050198 " comes back as "37050198".
        QCOMPARE(konten[0].blz, QStringLiteral("37050198"));
        QCOMPARE(konten[0].Konto, QString());
        // A missing Konto is stored as empty text, not as NULL, unlike the empty fields of a
        // company.
        QCOMPARE(u.wert(QStringLiteral("SELECT Konto IS NULL FROM FirmenstammBanken")).toInt(), 0);
        // A booking that refers to the account is what blocks its deletion.
        u.sql(QStringLiteral("INSERT INTO EinAusgabeBuchung (BuchungID, FirmenID, FirmenkontoID) VALUES (1, 1, %1)")
                  .arg(id));
        QCOMPARE(firmenkontoLoeschen(id).nummer, Jet::VerwandteDatensaetze);
        // The refused deletion leaves the account in place.
        QCOMPARE(firmenkontenLesen(1, &f).size(), 1);
    }
};

QTEST_MAIN(tst_firmenstamm)
#include "tst_firmenstamm.moc"
