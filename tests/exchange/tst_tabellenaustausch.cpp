/*
 * Tests the functions of Tabellenaustausch directly, without a window. Most tests insert members
 * by SQL or write a file by hand, send it through exportieren, importieren or lesen, and compare
 * the resulting bytes, rows, counts and error texts. feldWert and feldText, which turn a field's
 * text into a value and back, are also tested on their own, without a database. Tests with a _data
 * partner run once per row of its table, and those that touch the database build a new
 * Testumgebung for each run.
 */
#include "Tabellenaustausch.h"
#include "Testumgebung.h"

#include <QFile>
#include <QSet>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace Tabellenaustausch;

/**
 * Export und Import der Tabellen der Schnittstelle auf der Datei und auf dem Server: die
 * Mitglieder kehren Wert für Wert zurück, eine kaputte Datei speichert nichts und nennt ihre
 * Zeile, der Filter gelangt nie als Text in die Anweisung.
 */
class tst_Tabellenaustausch : public QObject {
    Q_OBJECT

    static QString pfad(const QTemporaryDir& ordner, const QString& name) { return ordner.filePath(name); }

    // The file is closed when f goes out of scope, so the content is complete on disk before the
    // caller imports it. A failing check leaves only this helper.
    static void dateiSchreiben(const QString& datei, const QByteArray& inhalt)
    {
        QFile f(datei);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(inhalt), inhalt.size());
    }

    static QByteArray dateiLesen(const QString& datei)
    {
        QFile f(datei);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    /// Jede Zeile der Tabelle als Texte, wie die Datei sie schreibt, nach dem Schlüssel geordnet.
    static QList<QStringList> alsTexte(const Inhalt& inhalt)
    {
        QList<QStringList> zeilen;
        for (const QVariantList& z : inhalt.zeilen) {
            QStringList texte;
            // Values and columns are matched by position, so each row must hold one value per
            // column, in the order of inhalt.spalten.
            for (qsizetype s = 0; s < inhalt.spalten.size(); ++s)
                texte.append(feldText(z.at(s), inhalt.spalten.at(s).art));
            zeilen.append(texte);
        }
        // The comparison runs over the texts, so "10" sorts before "2". That does no harm, because
        // both sides of a comparison are sorted the same way.
        std::sort(zeilen.begin(), zeilen.end());
        return zeilen;
    }

    // The name is bound, but werte is pasted into the UPDATE as SQL: callers write the quotes
    // themselves, as in plz = '01067'. It must not contain place markers such as %1, because the
    // second arg() would fill them with the number.
    static void mitgliedAnlegen(const Testumgebung& u, int nummer, const QString& name, const QString& werte = {})
    {
        QSqlQuery q(u.db());
        q.prepare(QStringLiteral(
            "INSERT INTO Mitgliederstamm (FirmenID, MitgliederID, Name, NaechsteFaelligkeit, "
            "DatumAnlage, Anwender) VALUES (1, ?, ?, '2026-02-01', '2025-12-24 10:11:12', 'Administrator')"));
        q.addBindValue(nummer);
        q.addBindValue(name);
        QVERIFY2(q.exec(), qPrintable(abfrageFehler(q).text));
        if (!werte.isEmpty())
            u.sql(QStringLiteral("UPDATE Mitgliederstamm SET %1 WHERE MitgliederID = %2").arg(werte).arg(nummer));
    }

    // Counts the whole table without regard to FirmenID. The tests rely on a new Testumgebung
    // starting with no members.
    static qint64 mitglieder(const Testumgebung& u)
    {
        return u.wert(QStringLiteral("SELECT COUNT(*) FROM Mitgliederstamm")).toLongLong();
    }

private slots:
    void mitgliederKehrenGenauZurueck()
    {
        Testumgebung u;
        QTemporaryDir ordner;
        // The three members collect values that easily suffer in a CSV file: separator, quotes and
        // line breaks inside a field, a leading zero, four decimals, and texts that look like a
        // number or a date ("2013", "Straße 1.2").
        mitgliedAnlegen(u, 1, QStringLiteral("Müller; Söhne"),
            QStringLiteral("Vorname = 'Łukasz', plz = '01067', Konto = '0532013000', Mitgliedsbetrag = 12.3456, "
                           "Geburtsdatum = '1970-03-04', BankeinzugJN = TRUE, AnredeID = 2"));
        mitgliedAnlegen(u, 2, QStringLiteral("Der \"Eiserne\"\nzweite Zeile"),
            QStringLiteral("Bemerkungen = 'a\r\nb', Ort = 'Straße 1.2', Mitgliedsbetrag = 1234"));
        mitgliedAnlegen(u, 3, QStringLiteral("2013"));
        // This snapshot must be taken before the DELETE below, as it is the reference for the rows
        // read after the import.
        const Inhalt vorher = lesen(u.db(), QStringLiteral("Mitgliederstamm"));
        QVERIFY2(vorher.fehler.isEmpty(), qPrintable(vorher.fehler));
        QCOMPARE(vorher.zeilen.size(), 3);

        const QString datei = pfad(ordner, QStringLiteral("mitglieder.csv"));
        const Exportergebnis export1 = exportieren(u.db(), QStringLiteral("Mitgliederstamm"), datei);
        QVERIFY2(export1.erfolgreich(), qPrintable(export1.fehler));
        QCOMPARE(export1.zeilen, 3);
        const QByteArray erste = dateiLesen(datei);
        // The literal is split on purpose: a hex escape takes in all hex digits that follow, so
        // \xBF directly before the F of FirmenID would be read as one longer escape.
        QVERIFY(erste.startsWith("\xEF\xBB\xBF"
                                 "FirmenID;MitgliederID;"));
        QVERIFY(erste.contains("\"Müller; Söhne\""));
        QVERIFY(erste.contains(";01067;"));
        QVERIFY(erste.contains(";12,3456;"));

        // Without emptying the table the import would find all three keys present and count them
        // as doppelt instead of saving them.
        u.sql(QStringLiteral("DELETE FROM Mitgliederstamm"));
        const Importergebnis ergebnis = importieren(u.db(), QStringLiteral("Mitgliederstamm"), datei);
        QVERIFY2(ergebnis.erfolgreich(), qPrintable(ergebnis.fehler));
        QCOMPARE(ergebnis.gespeichert, 3);
        QCOMPARE(ergebnis.doppelt, 0);

        const Inhalt nachher = lesen(u.db(), QStringLiteral("Mitgliederstamm"));
        // Both sides are compared as sorted texts, so the order in which lesen returns the rows
        // plays no part.
        QCOMPARE(alsTexte(nachher), alsTexte(vorher));
        QCOMPARE(u.wert(QStringLiteral("SELECT Name FROM Mitgliederstamm WHERE MitgliederID = 2")).toString(),
            QStringLiteral("Der \"Eiserne\"\nzweite Zeile"));
        QCOMPARE(u.wert(QStringLiteral("SELECT plz FROM Mitgliederstamm WHERE MitgliederID = 1")).toString(),
            QStringLiteral("01067"));
        // Ein zweiter Export derselben Zeilen ist Byte für Byte die erste Datei.
        const QString zweite = pfad(ordner, QStringLiteral("zweite.csv"));
        QVERIFY(exportieren(u.db(), QStringLiteral("Mitgliederstamm"), zweite).erfolgreich());
        // The rows may come back in another order, so size and pieces are compared instead of the
        // whole array. A set drops repeated pieces, and the equal size makes up for that.
        // Splitting at '\n' also cuts the quoted name with its line break, but in both files at
        // the same place.
        QCOMPARE(dateiLesen(zweite).size(), erste.size());
        const QList<QByteArray> ersteZeilen = erste.split('\n');
        const QList<QByteArray> zweiteZeilen = dateiLesen(zweite).split('\n');
        QCOMPARE(QSet<QByteArray>(zweiteZeilen.cbegin(), zweiteZeilen.cend()),
            QSet<QByteArray>(ersteZeilen.cbegin(), ersteZeilen.cend()));
    }

    void jedeAngeboteneTabelleKehrtByteFuerByteZurueck()
    {
        Testumgebung u;
        QTemporaryDir ordner;
        mitgliedAnlegen(u, 1, QStringLiteral("Müller"),
            QStringLiteral("Vorname = 'Łukasz', plz = '01067', Mitgliedsbetrag = 0.0001, BankeinzugJN = TRUE"));
        const QList<Eintrag> tabellen = eintraege(u.db());
        // With an empty list all the loops below would pass without having checked a table.
        QVERIFY(!tabellen.isEmpty());
        QHash<QString, QByteArray> vorher;
        for (const Eintrag& e : tabellen) {
            const QString datei = pfad(ordner, e.tabelle + QStringLiteral(".csv"));
            const Exportergebnis ergebnis = exportieren(u.db(), e.tabelle, datei);
            QVERIFY2(ergebnis.erfolgreich(), qPrintable(e.tabelle + QStringLiteral(": ") + ergebnis.fehler));
            // Keeps the bytes of the first export per table, because the table is emptied and
            // filled again before the second one.
            vorher.insert(e.tabelle, dateiLesen(datei));
        }
        // Die Mitglieder zuerst leeren: andere Tabellen verweisen nicht auf sie, sie auf andere schon.
        for (auto e = tabellen.crbegin(); e != tabellen.crend(); ++e)
            u.sql(QStringLiteral("DELETE FROM %1").arg(e->tabelle));
        // The import follows the list forwards, the reverse of the deletion, so the table emptied
        // last is filled first. Rows that others refer to are then present again in time.
        for (const Eintrag& e : tabellen) {
            const Importergebnis ergebnis
                = importieren(u.db(), e.tabelle, pfad(ordner, e.tabelle + QStringLiteral(".csv")));
            QVERIFY2(ergebnis.erfolgreich(), qPrintable(e.tabelle + QStringLiteral(": ") + ergebnis.fehler));
            // A count above 0 would mean that the DELETE had left rows behind.
            QCOMPARE(ergebnis.doppelt, 0);
        }
        for (const Eintrag& e : tabellen) {
            const QString datei = pfad(ordner, e.tabelle + QStringLiteral("-2.csv"));
            QVERIFY(exportieren(u.db(), e.tabelle, datei).erfolgreich());
            // The lines are sorted before comparing because their order may differ. Unlike a set,
            // the sorted lists also reveal a line that occurs a different number of times.
            QList<QByteArray> a = vorher.value(e.tabelle).split('\n'), b = dateiLesen(datei).split('\n');
            std::sort(a.begin(), a.end());
            std::sort(b.begin(), b.end());
            QVERIFY2(a == b, qPrintable(e.tabelle));
        }
    }

    void kaputteDateiSpeichertNichts_data()
    {
        QTest::addColumn<QByteArray>("kopf");
        QTest::addColumn<QByteArray>("zeile5000");
        QTest::addColumn<int>("zeile");
        QTest::addColumn<QString>("grund");
        const QByteArray kopf = "FirmenID;MitgliederID;Name;NaechsteFaelligkeit;DatumAnlage;Anwender";
        // Seven fields stand against six columns. Only a surplus is an error:
        // vorhandeneSchluesselWerdenGezaehlt accepts a row with fewer fields than the header.
        QTest::newRow("Feld zu viel") << kopf << QByteArray("1;5999;X;01.02.2026;01.01.2026;A;zuviel") << 5000
                                      << QStringLiteral("7 Felder");
        // The date has the right form, but the day does not exist. The message must name the
        // column, not just the line.
        QTest::newRow("falsches Datum") << kopf << QByteArray("1;5999;X;31.02.2026;01.01.2026;A") << 5000
                                        << QStringLiteral("NaechsteFaelligkeit");
        QTest::newRow("Text in Zahl") << kopf << QByteArray("1;59x9;X;01.02.2026;01.01.2026;A") << 5000
                                      << QStringLiteral("MitgliederID");
        // The date is missing between two semicolons. No particular wording is expected here, only
        // the right line number.
        QTest::newRow("Pflichtfeld leer") << kopf << QByteArray("1;5999;X;;01.01.2026;A") << 5000 << QString();
        QTest::newRow("unbekannte Spalte")
            << QByteArray("FirmenID;MitgliederID;Nachname;NaechsteFaelligkeit;DatumAnlage;Anwender")
            << QByteArray("1;5999;X;01.02.2026;01.01.2026;A") << 1 << QStringLiteral("Nachname");
        // Eine mitten im Feld abgeschnittene Datei: der Rest des Feldes darf nicht als Wert gelten.
        QTest::newRow("Anführungszeichen offen") << kopf << QByteArray("1;5999;X;01.02.2026;01.01.2026;\"Adminis")
                                                 << 5000 << QStringLiteral("Anführungszeichen");
        // Land ist VARCHAR(2): der Server lehnt mehr ab, die Datei muss es ebenso tun.
        QTest::newRow("Text länger als die Spalte")
            << kopf + ";Land" << QByteArray("1;5999;X;01.02.2026;01.01.2026;A;Deutschland") << 5000
            << QStringLiteral("Land");
    }

    void kaputteDateiSpeichertNichts()
    {
        QFETCH(QByteArray, kopf);
        QFETCH(QByteArray, zeile5000);
        QFETCH(int, zeile);
        QFETCH(QString, grund);
        Testumgebung u;
        QTemporaryDir ordner;
        QByteArray inhalt = kopf + "\r\n";
        for (int i = 2; i < 5000; ++i)
            inhalt += QByteArray("1;%1;Name %1;01.02.2026;2026-01-01 08:00:00;Administrator\r\n")
                          .replace("%1", QByteArray::number(i));
        inhalt += zeile5000 + "\r\n";
        const QString datei = pfad(ordner, QStringLiteral("kaputt.csv"));
        dateiSchreiben(datei, inhalt);

        // The dry run and the real import must report the same error. The table has to be empty
        // after each, so the second pass starts from the same state as the first.
        for (const bool probelauf : { true, false }) {
            const Importergebnis ergebnis = importieren(u.db(), QStringLiteral("Mitgliederstamm"), datei, probelauf);
            QVERIFY(!ergebnis.erfolgreich());
            QCOMPARE(ergebnis.zeile, zeile);
            // The line number is expected twice: in the field zeile and at the start of the
            // message, for example "Zeile 5000:".
            QVERIFY2(ergebnis.fehler.startsWith(QStringLiteral("Zeile %1:").arg(zeile)), qPrintable(ergebnis.fehler));
            QVERIFY2(ergebnis.fehler.contains(grund), qPrintable(ergebnis.fehler));
            QCOMPARE(ergebnis.gespeichert, 0);
            QCOMPARE(mitglieder(u), 0);
        }
    }

    void vorhandeneSchluesselWerdenGezaehlt()
    {
        Testumgebung u;
        QTemporaryDir ordner;
        mitgliedAnlegen(u, 7, QStringLiteral("Vorhanden"));
        const QString datei = pfad(ordner, QStringLiteral("doppelt.csv"));
        // The file mixes cases: key 7 is already taken, key 8 uses an ISO date and a time without
        // seconds, and key 9 has five fields for seven columns, so Anwender and MitgliedJN are
        // missing.
        dateiSchreiben(datei,
            "FirmenID;MitgliederID;Name;NaechsteFaelligkeit;DatumAnlage;Anwender;MitgliedJN\r\n"
            "1;7;Neu;01.02.2026;01.01.2026;A;FALSCH\r\n"
            "1;8;Acht;2026-02-01;01.01.2026 10:00;A;Wahr\r\n"
            "1;9;Neun;01.02.2026;01.01.2026\r\n");

        // The dry run must announce the same numbers as the real import, 2 saved and 1 doppelt,
        // yet leave the table at its single member.
        const Importergebnis probe = importieren(u.db(), QStringLiteral("Mitgliederstamm"), datei, true);
        QVERIFY2(probe.erfolgreich(), qPrintable(probe.fehler));
        QCOMPARE(probe.gespeichert, 2);
        QCOMPARE(probe.doppelt, 1);
        QCOMPARE(mitglieder(u), 1);

        const Importergebnis ergebnis = importieren(u.db(), QStringLiteral("Mitgliederstamm"), datei);
        QVERIFY2(ergebnis.erfolgreich(), qPrintable(ergebnis.fehler));
        QCOMPARE(ergebnis.gespeichert, 2);
        QCOMPARE(ergebnis.doppelt, 1);
        // One existing member plus two new ones make 3.
        QCOMPARE(mitglieder(u), 3);
        // An existing key is skipped, not updated: the name "Neu" from the file must not replace
        // "Vorhanden".
        QCOMPARE(u.wert(QStringLiteral("SELECT Name FROM Mitgliederstamm WHERE MitgliederID = 7")).toString(),
            QStringLiteral("Vorhanden"));
        // Only member 8 has "Wahr" in the file. A count of 2 would mean that member 7 or 9 had
        // received TRUE as well.
        QCOMPARE(u.wert(QStringLiteral("SELECT COUNT(*) FROM Mitgliederstamm WHERE MitgliedJN = TRUE")).toInt(), 1);
        // Die fehlenden Felder am Ende der letzten Zeile sind leer; Pflichtspalten erhalten ihre Vorgabe.
        QCOMPARE(u.wert(QStringLiteral("SELECT Anwender FROM Mitgliederstamm WHERE MitgliederID = 9")).toString(),
            QString());
        QCOMPARE(
            u.wert(QStringLiteral("SELECT MitgliedJN FROM Mitgliederstamm WHERE MitgliederID = 9")).toBool(), false);
    }

    // The column type travels as int and is cast back to Spaltenart in the test. zurueck is
    // compared only where passt is true; for a rejected text it stays empty.
    void werteNachSpaltentyp_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("art");
        QTest::addColumn<bool>("passt");
        QTest::addColumn<QString>("zurueck"); // feldText des gelesenen Werts
        const int text = int(Spaltenart::Text), tag = int(Spaltenart::Tag), zahl = int(Spaltenart::Ganzzahl),
                  betrag = int(Spaltenart::Dezimal), ja = int(Spaltenart::JaNein), zeit = int(Spaltenart::Zeitpunkt);
        QTest::newRow("Postleitzahl bleibt Text") << QStringLiteral("01067") << text << true << QStringLiteral("01067");
        QTest::newRow("1.2 bleibt Text") << QStringLiteral("1.2") << text << true << QStringLiteral("1.2");
        // The same text passes as Text in the row above. As a Tag it lacks the year and must be
        // refused, not completed.
        QTest::newRow("1.2 ist kein Tag") << QStringLiteral("1.2") << tag << false << QString();
        QTest::newRow("31.02. ist kein Tag") << QStringLiteral("31.02.2026") << tag << false << QString();
        // ISO and German input give the same output, with day and month padded to two digits.
        QTest::newRow("ISO-Tag") << QStringLiteral("2026-03-04") << tag << true << QStringLiteral("04.03.2026");
        QTest::newRow("deutscher Tag") << QStringLiteral("4.3.2026") << tag << true << QStringLiteral("04.03.2026");
        QTest::newRow("Zeitpunkt") << QStringLiteral("04.03.2026 09:08:07") << zeit << true
                                   << QStringLiteral("04.03.2026 09:08:07");
        // With a comma present the point groups thousands, and the output drops the grouping. In
        // the next row the point stands alone and is the decimal point: 12.5 becomes "12,50", with
        // at least two decimals.
        QTest::newRow("Betrag mit Komma")
            << QStringLiteral("1.234,5678") << betrag << true << QStringLiteral("1234,5678");
        QTest::newRow("Betrag ISO") << QStringLiteral("12.5") << betrag << true << QStringLiteral("12,50");
        QTest::newRow("negativer Betrag") << QStringLiteral("-0,5") << betrag << true << QStringLiteral("-0,50");
        QTest::newRow("großer negativer Betrag")
            << QStringLiteral("-1234567,8901") << betrag << true << QStringLiteral("-1234567,8901");
        // Milliseconds are written back when the value has them; the time stamp above, which has
        // none, ends at the seconds.
        QTest::newRow("Zeitpunkt mit Millisekunden")
            << QStringLiteral("04.03.2026 09:08:07.123") << zeit << true << QStringLiteral("04.03.2026 09:08:07.123");
        // Spaces around a number are ignored, while in a text column they belong to the value and
        // must survive.
        QTest::newRow("Zahl mit Leerzeichen") << QStringLiteral(" 42 ") << zahl << true << QStringLiteral("42");
        QTest::newRow("Text behält Leerzeichen") << QStringLiteral(" a ") << text << true << QStringLiteral(" a ");
        QTest::newRow("kein Betrag") << QStringLiteral("zwölf") << betrag << false << QString();
        // A fraction in an integer column is refused, not rounded or cut to 12.
        QTest::newRow("Zahl mit Komma") << QStringLiteral("12,5") << zahl << false << QString();
        QTest::newRow("Wahr") << QStringLiteral("Wahr") << ja << true << QStringLiteral("Wahr");
        QTest::newRow("FALSCH") << QStringLiteral("FALSCH") << ja << true << QStringLiteral("Falsch");
        QTest::newRow("vielleicht") << QStringLiteral("vielleicht") << ja << false << QString();
        // An empty field counts as accepted even for a date: feldWert returns a value that
        // feldText writes as an empty text, as opposed to an empty optional, which means rejected.
        QTest::newRow("leer ist NULL") << QString() << tag << true << QString();
    }

    void werteNachSpaltentyp()
    {
        QFETCH(QString, text);
        QFETCH(int, art);
        QFETCH(bool, passt);
        QFETCH(QString, zurueck);
        QString grund;
        // An empty optional means that the text does not fit the type. In that case grund must
        // quote the offending text, so that a user can find it in the file.
        const std::optional<QVariant> wert = feldWert(text, Spaltenart(art), &grund);
        QCOMPARE(wert.has_value(), passt);
        if (passt)
            QCOMPARE(feldText(*wert, Spaltenart(art)), zurueck);
        else
            QVERIFY(grund.contains(text));
    }

    void filterIstGebunden()
    {
        Testumgebung u;
        mitgliedAnlegen(u, 1, QStringLiteral("Müller"), QStringLiteral("Geburtsdatum = '1950-01-01'"));
        mitgliedAnlegen(u, 2, QStringLiteral("O'Brien"), QStringLiteral("Geburtsdatum = '1990-01-01'"));
        // Returns the number of rows found, or -1 if lesen reports an error. This keeps "nothing
        // matches" (0) apart from "filter refused" (-1), which the checks below depend on.
        const auto treffer = [&](const QString& spalte, const QString& operant, const QString& wert) {
            const Inhalt i = lesen(u.db(), QStringLiteral("Mitgliederstamm"), Filter { spalte, operant, wert });
            return i.fehler.isEmpty() ? int(i.zeilen.size()) : -1;
        };
        QCOMPARE(treffer(QStringLiteral("Name"), QStringLiteral("="), QStringLiteral("O'Brien")), 1);
        // Built into the statement as text, this value would match both members. Bound, it is
        // compared with the names and matches none.
        QCOMPARE(treffer(QStringLiteral("Name"), QStringLiteral("="), QStringLiteral("x' OR '1'='1")), 0);
        QCOMPARE(treffer(QStringLiteral("Name"), QStringLiteral("like"), QStringLiteral("*üLL*")), 1);
        QCOMPARE(treffer(QStringLiteral("Name"), QStringLiteral("like"), QStringLiteral("*")), 2);
        // The German date is converted for the comparison: of 1950-01-01 and 1990-01-01 only the
        // second lies after 01.01.1980.
        QCOMPARE(treffer(QStringLiteral("Geburtsdatum"), QStringLiteral(">"), QStringLiteral("01.01.1980")), 1);
        QCOMPARE(treffer(QStringLiteral("MitgliederID"), QStringLiteral("<>"), QStringLiteral("1")), 1);
        // Was nicht aus der Tabelle oder der Liste der Vergleiche stammt, wird abgelehnt, nicht ausgeführt.
        QCOMPARE(
            treffer(QStringLiteral("1=1; DROP TABLE Mitgliederstamm; --"), QStringLiteral("="), QStringLiteral("1")),
            -1);
        QCOMPARE(treffer(QStringLiteral("Name"), QStringLiteral("= '' OR 1=1 OR Name ="), QStringLiteral("x")), -1);
        // "1.2" is no date, so the filter is refused with -1 and does not just find nothing.
        QCOMPARE(treffer(QStringLiteral("Geburtsdatum"), QStringLiteral(">"), QStringLiteral("1.2")), -1);
        // Both members are still there, so the DROP TABLE passed as a column name was not
        // executed.
        QCOMPARE(mitglieder(u), 2);
        // Nur die Tabellen der Schnittstelle werden gezeigt.
        QVERIFY(!lesen(u.db(), QStringLiteral("Anwender")).fehler.isEmpty());
        QVERIFY(!exportieren(u.db(), QStringLiteral("Anwender"), QStringLiteral("/dev/null")).erfolgreich());
    }

    // In SQL LIKE, % and _ are wildcards, but in this filter only the star is. Each expected list
    // must be in sorted order, because the test sorts what it finds.
    void filterNimmtProzentUndUnterstrichWoertlich_data()
    {
        QTest::addColumn<QString>("muster");
        QTest::addColumn<QStringList>("namen");
        // If the percent sign acted as a wildcard, "1000 Sport" would be found too. In the same
        // way, "A_B" would also find "AxB".
        QTest::newRow("Prozent") << QStringLiteral("100%*") << QStringList { QStringLiteral("100% Sport") };
        QTest::newRow("Unterstrich") << QStringLiteral("A_B") << QStringList { QStringLiteral("A_B") };
        QTest::newRow("Ausrufezeichen") << QStringLiteral("*!") << QStringList { QStringLiteral("Ja!") };
        QTest::newRow("Stern bleibt Platzhalter")
            << QStringLiteral("A*B") << QStringList { QStringLiteral("A_B"), QStringLiteral("AxB") };
    }

    void filterNimmtProzentUndUnterstrichWoertlich()
    {
        QFETCH(QString, muster);
        QFETCH(QStringList, namen);
        Testumgebung u;
        int nummer = 0;
        // The names come in pairs: each one that is searched for stands beside a near twin that a
        // wrongly read pattern would return or confuse with it.
        for (const QString& name : { QStringLiteral("100% Sport"), QStringLiteral("1000 Sport"), QStringLiteral("A_B"),
                 QStringLiteral("AxB"), QStringLiteral("Ja!"), QStringLiteral("Jan") })
            mitgliedAnlegen(u, ++nummer, name);
        const Inhalt i = lesen(u.db(), QStringLiteral("Mitgliederstamm"),
            Filter { QStringLiteral("Name"), QStringLiteral("like"), muster });
        QVERIFY2(i.fehler.isEmpty(), qPrintable(i.fehler));
        // The distance from cbegin() is the index of the column, and it is valid for each row
        // because values and columns share their order. The column must exist, otherwise the index
        // would lie behind the last value.
        const qsizetype spalte = std::find_if(i.spalten.cbegin(), i.spalten.cend(), [](const Spalte& s) {
            return s.name == QLatin1String("Name");
        }) - i.spalten.cbegin();
        QStringList gefunden;
        for (const QVariantList& z : i.zeilen)
            gefunden.append(z.at(spalte).toString());
        gefunden.sort();
        QCOMPARE(gefunden, namen);
    }

    // The same header and row in four forms, all of which must give the same single member.
    void importLiestUeblicheDateien_data()
    {
        QTest::addColumn<QByteArray>("inhalt");
        const QString text = QStringLiteral("FirmenID;MitgliederID;Name;NaechsteFaelligkeit;DatumAnlage;Anwender\r\n"
                                            "1;1;Jürgens Łukasz;01.02.2026;01.01.2026;A\r\n");
        QTest::newRow("UTF-8 ohne BOM") << text.toUtf8();
        // These are the byte order marks, FF FE for little endian and FE FF for big endian. The
        // loop then splits each UTF-16 unit into two bytes: Ł is U+0141 and becomes 41 01 in le
        // and 01 41 in be.
        QByteArray le("\xFF\xFE", 2), be("\xFE\xFF", 2);
        for (const QChar c : text) {
            le.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
            be.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
        }
        QTest::newRow("UTF-16LE mit BOM") << le;
        QTest::newRow("UTF-16BE mit BOM") << be;
        // Here the header ends with a semicolon as well, so header and row have seven fields each.
        // That sets it apart from "Feld zu viel", where only the data row is longer and the file
        // is refused.
        QString mitTrenner = text;
        mitTrenner.replace(QLatin1String("\r\n"), QLatin1String(";\r\n"));
        QTest::newRow("jede Zeile mit ; am Ende") << mitTrenner.toUtf8();
    }

    void importLiestUeblicheDateien()
    {
        QFETCH(QByteArray, inhalt);
        Testumgebung u;
        QTemporaryDir ordner;
        const QString datei = pfad(ordner, QStringLiteral("ueblich.csv"));
        dateiSchreiben(datei, inhalt);
        const Importergebnis ergebnis = importieren(u.db(), QStringLiteral("Mitgliederstamm"), datei);
        QVERIFY2(ergebnis.erfolgreich(), qPrintable(ergebnis.fehler));
        QCOMPARE(ergebnis.gespeichert, 1);
        QCOMPARE(
            u.wert(QStringLiteral("SELECT Name FROM Mitgliederstamm")).toString(), QStringLiteral("Jürgens Łukasz"));
        // Anwender is the last named column, so this shows that neither the trailing semicolon nor
        // the line end has stuck to its value.
        QCOMPARE(u.wert(QStringLiteral("SELECT Anwender FROM Mitgliederstamm")).toString(), QStringLiteral("A"));
    }

    void exportUeberschreibtDieDatenbankNicht()
    {
        Testumgebung u;
        mitgliedAnlegen(u, 1, QStringLiteral("Bleibt"));
        // Die Datei der Programmdatenbank (auf dem Server die Verbindung der Anwenderdaten).
        QString datenbank;
        // The argument false keeps database() from opening a closed connection. A connection
        // counts only if its database name is an existing file, which leaves out databases held in
        // memory.
        for (const QString& name : QSqlDatabase::connectionNames()) {
            const QSqlDatabase db = QSqlDatabase::database(name, false);
            if (db.driverName() == QLatin1String("QSQLITE") && QFile::exists(db.databaseName()))
                datenbank = db.databaseName();
        }
        // Without a database file there is nothing that could be overwritten, so the test is
        // skipped instead of passing unchecked.
        if (datenbank.isEmpty())
            QSKIP("keine offene Datenbankdatei");
        const QByteArray vorher = dateiLesen(datenbank);
        // The target is the open database file itself. The export must fail with a message that
        // mentions the database, and the bytes must be the same as before.
        const Exportergebnis ergebnis = exportieren(u.db(), QStringLiteral("Mitgliederstamm"), datenbank);
        QVERIFY(!ergebnis.erfolgreich());
        QVERIFY2(ergebnis.fehler.contains(QStringLiteral("Datenbank")), qPrintable(ergebnis.fehler));
        QCOMPARE(dateiLesen(datenbank), vorher);
        const Inhalt inhalt = lesen(u.db(), QStringLiteral("Mitgliederstamm"));
        QVERIFY(inhalt.fehler.isEmpty());
        // schreiben can be called with an Inhalt already read, without going through exportieren,
        // so it must refuse the file on its own.
        QVERIFY(!schreiben(inhalt, { 0 }, datenbank).erfolgreich());
        QCOMPARE(dateiLesen(datenbank), vorher);
        QCOMPARE(mitglieder(u), 1);
    }

    // The pattern is matched against the text that feldText produces, not against the stored form:
    // 1970-03-04 is searched as 04.03.1970 and 12.3456 as 12,3456. For that reason "1970-*" finds
    // nobody.
    void likeVergleichtDenAngezeigtenText_data()
    {
        QTest::addColumn<QString>("spalte");
        QTest::addColumn<QString>("muster");
        QTest::addColumn<int>("treffer"); // MitgliederID, 0 für keinen
        QTest::newRow("Jahr eines Tages") << QStringLiteral("Geburtsdatum") << QStringLiteral("*.1970") << 1;
        QTest::newRow("Tag und Monat") << QStringLiteral("Geburtsdatum") << QStringLiteral("04.03.*") << 1;
        QTest::newRow("Betrag mit Komma") << QStringLiteral("Mitgliedsbetrag") << QStringLiteral("12,34*") << 1;
        QTest::newRow("Zeitpunkt") << QStringLiteral("DatumAnlage") << QStringLiteral("24.12.2025 10:11*") << 1;
        QTest::newRow("ISO-Form zeigt die Liste nicht")
            << QStringLiteral("Geburtsdatum") << QStringLiteral("1970-*") << 0;
    }

    void likeVergleichtDenAngezeigtenText()
    {
        QFETCH(QString, spalte);
        QFETCH(QString, muster);
        QFETCH(int, treffer);
        Testumgebung u;
        mitgliedAnlegen(
            u, 1, QStringLiteral("Eins"), QStringLiteral("Geburtsdatum = '1970-03-04', Mitgliedsbetrag = 12.3456"));
        mitgliedAnlegen(
            u, 2, QStringLiteral("Zwei"), QStringLiteral("Geburtsdatum = '1971-05-06', Mitgliedsbetrag = 2"));
        // mitgliedAnlegen gives both members the same DatumAnlage. Moving the second to the 25th
        // leaves only member 1 for the pattern "24.12.2025 10:11*".
        u.sql(QStringLiteral("UPDATE Mitgliederstamm SET DatumAnlage = '2025-12-25 10:11:12' WHERE MitgliederID = 2"));
        const Inhalt i
            = lesen(u.db(), QStringLiteral("Mitgliederstamm"), Filter { spalte, QStringLiteral("like"), muster });
        QVERIFY2(i.fehler.isEmpty(), qPrintable(i.fehler));
        const qsizetype id = std::find_if(i.spalten.cbegin(), i.spalten.cend(), [](const Spalte& s) {
            return s.name == QLatin1String("MitgliederID");
        }) - i.spalten.cbegin();
        QList<int> gefunden;
        for (const QVariantList& z : i.zeilen)
            gefunden.append(z.at(id).toInt());
        // A treffer of 0 stands for an empty result. At most one member is expected, so the order
        // of the rows does not matter.
        QCOMPARE(gefunden, treffer ? QList<int> { treffer } : QList<int> {});
    }

    void windows1252NenntNichtDarstellbares()
    {
        Testumgebung u;
        QTemporaryDir ordner;
        // Windows-1252 has the ü of "Jürgens" but no Ł, so exactly one field of this member cannot
        // be written faithfully.
        mitgliedAnlegen(u, 1, QStringLiteral("Jürgens"), QStringLiteral("Vorname = 'Łukasz'"));
        const QString datei = pfad(ordner, QStringLiteral("alt.csv"));
        const Exportergebnis ergebnis
            = exportieren(u.db(), QStringLiteral("Mitgliederstamm"), datei, Kodierung::Windows1252);
        QVERIFY2(ergebnis.erfolgreich(), qPrintable(ergebnis.fehler));
        QCOMPARE(ergebnis.nichtDarstellbar.size(), 1);
        QVERIFY(ergebnis.nichtDarstellbar.first().contains(QStringLiteral("Zeile 2, Vorname: Łukasz")));
        const QByteArray inhalt = dateiLesen(datei);
        QVERIFY(!inhalt.startsWith("\xEF\xBB\xBF"));
        // In Windows-1252 ü is the single byte FC. The escape ends there by itself, since r is not
        // a hex digit.
        QVERIFY(inhalt.contains("J\xFCrgens"));

        // Eine Windows-1252-Datei wird als solche gelesen.
        u.sql(QStringLiteral("DELETE FROM Mitgliederstamm"));
        // No encoding is passed. The file has no byte order mark, and a byte FC followed by r is
        // not valid UTF-8, so the content itself rules that out. Only Name is compared, because
        // Vorname held the character the file could not carry.
        const Importergebnis gelesen = importieren(u.db(), QStringLiteral("Mitgliederstamm"), datei);
        QVERIFY2(gelesen.erfolgreich(), qPrintable(gelesen.fehler));
        QCOMPARE(u.wert(QStringLiteral("SELECT Name FROM Mitgliederstamm")).toString(), QStringLiteral("Jürgens"));
    }
};

// No widgets are used here, so an application object without a GUI is enough and the test needs no
// display.
QTEST_GUILESS_MAIN(tst_Tabellenaustausch)
#include "tst_tabellenaustausch.moc"
