/*
 * Checks the two steps that fill in missing bank data: one call determines the candidates, a
 * second writes them and reports how many rows changed. The first test mixes rows that qualify
 * with rows that must stay as they are, then reads the columns back. The second lets the write
 * fail only at commit and checks the error, the counter and the unchanged row.
 */
#include "IbanNachtrag.h"
#include "Testumgebung.h"

#include <QTest>

/// Das Nachtragen von IBAN, BIC und Bankname aus Bankleitzahl und Konto bei allen Mitgliedern.
class tst_ibannachtrag : public QObject {
    Q_OBJECT

private slots:
    void ergaenztNurFehlendeIban();
    void gescheitertesFestschreibenNenntUrsache();
};

void tst_ibannachtrag::ergaenztNurFehlendeIban()
{
    Testumgebung umgebung;
    // Values go in as finished SQL fragments, so the calls bring their own quotes and can also
    // pass a bare NULL.
    const QString einfuegen = QStringLiteral("INSERT INTO Mitgliederstamm (FirmenID, MitgliederID, Name, blz, Konto, "
                                             "IBAN, BIC, Bankname, NaechsteFaelligkeit, "
                                             "DatumAnlage, Anwender) VALUES (%1, %2, 'Test', %3, %4, %5, NULL, NULL, "
                                             "'2026-01-01', CURRENT_TIMESTAMP, 'Administrator')");
    auto mitglied = [&](int firma, int id, const char* blz, const char* konto, const char* iban) {
        // The three texts are replaced in one arg() call, so a percent sign inside one of them
        // would not be taken for a placeholder.
        umgebung.sql(einfuegen.arg(firma).arg(id).arg(QLatin1String(blz), QLatin1String(konto), QLatin1String(iban)));
    };
    mitglied(1, 1, "'37040044'", "'532013000'", "NULL");
    mitglied(1, 2, "'370400'", "'532013000'", "'alt'"); // Bankleitzahl zu kurz
    mitglied(1, 3, "'99999999'", "'1234'", "NULL"); // Bank unbekannt: IBAN ja, BIC nein
    mitglied(1, 4, "'37040044'", "'123'", "'alt'"); // Konto zu kurz
    // Bank code and account here belong to a different IBAN than the stored one, so an overwrite
    // would show up. The same holds for member 6.
    mitglied(1, 5, "'37040044'", "'532013000'", "'DE02120300000000202051'"); // gültige IBAN bleibt
    mitglied(2, 6, "'37040044'", "'1234'", "'DE02120300000000202051'"); // anderer Mandant

    DbFehler fehler;
    const QList<IbanNachtrag> nachtraege = ibanNachtraegeErmitteln(&fehler);
    QVERIFY(!fehler.istFehler());
    // Members 1 and 3 remain: 2 and 4 have too short input, 5 and 6 already hold a valid IBAN.
    QCOMPARE(nachtraege.size(), 2);
    int geaendert = 0;
    QVERIFY(!ibanNachtraegeSchreiben(nachtraege, &geaendert).istFehler());
    QCOMPARE(geaendert, 2);

    // NULL becomes an empty string here, so a comparison with QString() does not tell NULL from
    // empty text.
    auto feld = [&](int firma, int id, const char* spalte) {
        return umgebung
            .wert(QStringLiteral("SELECT %1 FROM Mitgliederstamm WHERE FirmenID = %2 AND MitgliederID = %3")
                      .arg(QLatin1String(spalte))
                      .arg(firma)
                      .arg(id))
            .toString();
    };
    QCOMPARE(feld(1, 1, "IBAN"), QStringLiteral("DE89370400440532013000"));
    QCOMPARE(feld(1, 1, "BIC"), QStringLiteral("COBADEFFXXX"));
    QCOMPARE(feld(1, 1, "Bankname"), QStringLiteral("Commerzbank"));
    QCOMPARE(feld(1, 2, "IBAN"), QStringLiteral("alt"));
    // The account is padded to ten digits: 1234 becomes 0000001234 and follows the bank code
    // 99999999.
    QCOMPARE(feld(1, 3, "IBAN"), QStringLiteral("DE73999999990000001234"));
    QCOMPARE(feld(1, 3, "BIC"), QString());
    QCOMPARE(feld(1, 3, "Bankname"), QString());
    QCOMPARE(feld(1, 4, "IBAN"), QStringLiteral("alt"));
    QCOMPARE(feld(1, 5, "IBAN"), QStringLiteral("DE02120300000000202051"));
    QCOMPARE(feld(2, 6, "IBAN"), QStringLiteral("DE02120300000000202051"));
}

void tst_ibannachtrag::gescheitertesFestschreibenNenntUrsache()
{
    Testumgebung umgebung;
    umgebung.sql(QStringLiteral("INSERT INTO Mitgliederstamm (FirmenID, MitgliederID, Name, blz, Konto, "
                                "NaechsteFaelligkeit, DatumAnlage, Anwender) VALUES (1, 1, 'Test', '37040044', "
                                "'532013000', '2026-01-01', CURRENT_TIMESTAMP, 'Administrator')"));
    // Jede Änderung hinterlässt einen Verweis ins Leere, den erst das Festschreiben prüft.
    umgebung.sql(QStringLiteral("CREATE TABLE Ziel (ID INTEGER PRIMARY KEY)"));
    // The deferred check matters: an immediate one would already reject the UPDATE, and the commit
    // would not be reached. Ziel stays empty, so the 99 written by the trigger has no target.
    umgebung.sql(
        QStringLiteral("CREATE TABLE Spur (ZielID INTEGER REFERENCES Ziel (ID) DEFERRABLE INITIALLY DEFERRED)"));
    umgebung.anweisungsAusloeser(QStringLiteral("spur"), QStringLiteral("AFTER UPDATE ON Mitgliederstamm"),
        QStringLiteral("INSERT INTO Spur VALUES (99)"));

    DbFehler fehler;
    const QList<IbanNachtrag> nachtraege = ibanNachtraegeErmitteln(&fehler);
    QCOMPARE(nachtraege.size(), 1);
    // Starts at -1 so that the 0 expected below proves the counter is set on failure too.
    int geaendert = -1;
    fehler = ibanNachtraegeSchreiben(nachtraege, &geaendert);
    QCOMPARE(fehler.nummer, Jet::VerwandteDatensaetze);
    // The text must carry the cause given by the database. SQLite and PostgreSQL write the words
    // in different case, so case is ignored.
    QVERIFY2(fehler.text.contains(QStringLiteral("FOREIGN KEY"), Qt::CaseInsensitive), qPrintable(fehler.text));
    QCOMPARE(geaendert, 0);
    // The row still lacks its IBAN, so the update was rolled back together with the trigger's
    // insert.
    QCOMPARE(umgebung.wert(QStringLiteral("SELECT COUNT(*) FROM Mitgliederstamm WHERE IBAN IS NULL")).toInt(), 1);
}

QTEST_MAIN(tst_ibannachtrag)
#include "tst_ibannachtrag.moc"
