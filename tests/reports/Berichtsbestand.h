/*
 * Fills a test database with a fixed stock of tenants, members, collection runs and bookings, and
 * reads a printed PDF back as lines of text. A test calls anlegen on a new Testumgebung, may add
 * one long run with grosserLauf, prints a report, then passes the file through pdfZeilen and looks
 * for the expected pieces with zeileMit. The sums expected by the tests are worked out from the
 * literal amounts, rates and dates here, so a change to one of them has to be carried over there.
 * The database helpers report trouble through QVERIFY, the PDF reader through an empty list.
 */
#pragma once

// Ein kleiner Bestand, an dem jeder Bericht des Katalogs seine Zeilen und Summen zeigt, und
// das Zurücklesen des Texts einer PDF-Datei.

#include "Testumgebung.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QStringList>
#include <QTest>

namespace berichtsbestand {

/// Mandant 1 ("Mein Verein e.V.") mit Personal, Mitgliedern, drei Läufen und Buchungen (Lauf 21
/// mit ganzem Betrag und ganzen Sätzen);
/// Mandant 2 mit einem Mitglied und einer Rücklastschrift, die in keinem Bericht von 1 steht.
inline void anlegen(const Testumgebung& u)
{
    // Tenant 2 alone is inserted here. The row of tenant 1 has to exist already, since tests
    // update it by FirmenID and expect its name and address in print.
    u.sql(QStringLiteral("INSERT INTO FirmenstammExtern (FirmenID, Name, Strasse, plz, Ort, SperreJN) "
                         "VALUES (2, 'Anderer Verein', 'Weg 2', '10115', 'Berlin', FALSE)"));
    u.sql(
        QStringLiteral("INSERT INTO PersonalstammExtern (FirmenID, PersonalID, Name, Vorname, ProvSatz, TeamleiterJN) "
                       "VALUES (1, 501, 'Berger', 'Anna', 10, FALSE), (1, 502, 'Teamchef', 'Tom', 5, TRUE)"));
    const QString mitglied = QStringLiteral(
        "INSERT INTO Mitgliederstamm (FirmenID, MitgliederID, PersonalID, Verarbeitungsstatus, AnredeID, Name, "
        "Vorname, Strasse, plz, Ort, Telefon, Mobil, MitgliedSeit, Austrittsdatum, NaechsteFaelligkeit, "
        "Mitgliedsbetrag, EinzugsID, blz, Bankname, Konto, Geburtsdatum, MandatsID, AusgestelltAm, BesitzerJN, "
        "DatumAnlage, Anwender) VALUES ");
    // Joining dates and states decide who appears where: 1001 and 1002 joined in March 2024 with
    // state 20, 1003 joined in April and left on 30 June with state 200, and 1004 joined in 2023
    // under employee 502. The two March members together pay 12.50 + 7.20 = 19.70.
    u.sql(mitglied
        + QStringLiteral(
            "(1, 1001, 501, 20, 1, 'Albers', 'Bernd', 'Hauptstr. 1', '50667', 'Köln', '0221-1', '0170-1', "
            "'2024-03-05', NULL, '2024-06-01', 12.50, 1, '12030000', 'Testbank Eins', '202051', '1980-02-01', "
            "'M-1001', '2024-03-01', TRUE, '2024-03-05 10:00:00', 'Test'), "
            "(1, 1002, 501, 20, 2, 'Cramer', 'Doris', 'Ringweg 7', '50668', 'Köln', '0221-2', '0170-2', "
            "'2024-03-20', NULL, '2024-06-01', 7.20, 1, '37040044', 'Testbank Zwei', '532013000', '1975-12-24', "
            "'M-1002', '2024-03-18', FALSE, '2024-03-20 10:00:00', 'Test'), "
            "(1, 1003, 501, 200, 1, 'Dorn', 'Emil', 'Am Bach 3', '50669', 'Köln', '0221-3', '', "
            "'2024-04-02', '2024-06-30', '2024-07-01', 30.00, 1, '', '', '', NULL, 'M-1003', NULL, FALSE, "
            "'2024-04-02 10:00:00', 'Test'), "
            "(1, 1004, 502, 20, 2, 'Ernst', 'Fiona', 'Lindenallee 9', '50670', 'Köln', '0221-4', '', "
            "'2023-11-11', NULL, '2024-06-01', 100.00, 4, '', '', '', NULL, 'M-1004', NULL, FALSE, "
            "'2023-11-11 10:00:00', 'Test'), "
            "(2, 2001, NULL, 20, 1, 'Zander', 'Xaver', 'Fremdweg 1', '10115', 'Berlin', '', '', "
            "'2024-03-10', NULL, '2024-06-01', 9.00, 1, '', '', '', NULL, 'M-2001', NULL, FALSE, "
            "'2024-03-10 10:00:00', 'Test')"));
    // The control sum of run 7 has to match its three positions below: 12.50 + 7.20 + 100.00 =
    // 119.70. Run 21 gets a position but no header row here.
    u.sql(QStringLiteral(
        "INSERT INTO SepaKopf (SepaIndex, Art, AnzahlDatensaetze, Kontrollsumme, NachrichtenID, DatumAnlage, "
        "Kontoinhaber, IBAN, BIC, MandantID) VALUES (7, 'L', 3, 119.70, 'MSG-7', '2024-05-02 10:00:00', "
        "'Mein Verein e.V.', 'DE89370400440532013000', 'COBADEFFXXX', 1), "
        "(8, 'L', 1, 7.20, 'MSG-8', '2024-06-02 10:00:00', 'Mein Verein e.V.', 'DE89370400440532013000', "
        "'COBADEFFXXX', 1), "
        "(9, 'L', 1, 9.00, 'MSG-9', '2024-06-02 10:00:00', 'Anderer Verein', 'DE02100100100006820101', "
        "'PBNKDEFFXXX', 2)"));
    const QString position = QStringLiteral(
        "INSERT INTO SepaPositionen (SepaIndex, Pos, Art, FirmenID, MitgliederID, PersonalID, TeamPersonalID, "
        "Empfaenger, bank, IBAN, BIC, Betrag, Verwendungszweck, AusfuehrungDatum, TransaktionsID, ProvAktuell, "
        "TeamProvAktuell, RueckbuchungJN, RueckbuchungsBetrag) VALUES ");
    // The rates are stored per position: 10 + 2 for employee 501 in run 7, 5 + 0 for 502, and 10 +
    // 3 in run 21. One position of each tenant is marked as returned, so a list of returns that
    // mixed tenants would show Zander.
    u.sql(position
        + QStringLiteral("(7, 0, 'L', 1, 1001, 501, 502, 'Albers, Bernd', 'Testbank Eins', 'DE02120300000000202051', "
                         "'BYLADEM1001', 12.50, 'Beitrag Mai 1001', '2024-05-06', 'E2E-7-0', 10, 2, FALSE, 0), "
                         "(7, 1, 'L', 1, 1002, 501, 502, 'Cramer, Doris', 'Testbank Zwei', 'DE89370400440532013000', "
                         "'COBADEFFXXX', 7.20, 'Beitrag Mai 1002', '2024-05-06', 'E2E-7-1', 10, 2, FALSE, 0), "
                         "(7, 2, 'L', 1, 1004, 502, NULL, 'Ernst, Fiona', 'Testbank Drei', 'DE44500105175407324931', "
                         "'INGDDEFFXXX', 100.00, 'Beitrag 2024 1004', '2024-05-06', 'E2E-7-2', 5, 0, FALSE, 0), "
                         "(8, 0, 'L', 1, 1002, 501, 502, 'Cramer, Doris', 'Testbank Zwei', 'DE89370400440532013000', "
                         "'COBADEFFXXX', 7.20, 'Beitrag Juni 1002', '2024-06-05', 'E2E-8-0', 10, 2, TRUE, 7.20), "
                         "(21, 0, 'L', 1, 1001, 501, 502, 'Albers, Bernd', 'Testbank Eins', 'DE02120300000000202051', "
                         "'BYLADEM1001', 25, 'Beitrag Quartal 1001', '2024-07-01', 'E2E-21-0', 10, 3, FALSE, 0), "
                         "(9, 0, 'L', 2, 2001, NULL, NULL, 'Zander, Xaver', 'Fremdbank', 'DE02100100100006820101', "
                         "'PBNKDEFFXXX', 9.00, 'Beitrag Juni 2001', '2024-06-05', 'E2E-9-0', 0, 0, TRUE, 9.00)"));
    u.sql(QStringLiteral(
        "INSERT INTO Bewegungsarten (BewegungsartID, Bewegungsart) VALUES (1, 'Einnahme'), (2, 'Ausgabe')"));
    u.sql(QStringLiteral("INSERT INTO Bewegungscodes (BewegungscodeID, Bewegungscode) VALUES (1, 'SP'), (2, 'PO')"));
    u.sql(QStringLiteral("INSERT INTO Erloeskonten (ErloeskontoID, Erloeskonto) VALUES (1, '8400')"));
    // For tenant 1, January 2024 adds up to 50.00 - 20.00 = 30.00 and February to 10.00. Booking 4
    // also lies in January but is archived, and booking 5 belongs to tenant 2, so either one would
    // visibly change the January sum.
    u.sql(QStringLiteral(
        "INSERT INTO EinAusgabeBuchung (BuchungID, FirmenID, BewegungsartID, BewegungscodeID, ErloeskontoID, "
        "MitgliederID, DatumBuchung, Name1, Betrag, Buchungstext, ArchivJN) VALUES "
        "(1, 1, 1, 1, 1, 1001, '2024-01-15', 'Albers, Bernd', 50.00, 'Spende Januar', FALSE), "
        "(2, 1, 2, 2, 1, NULL, '2024-01-20', 'Post AG', -20.00, 'Porto Januar', FALSE), "
        "(3, 1, 1, 1, 1, 1002, '2024-02-03', 'Cramer, Doris', 10.00, 'Spende Februar', FALSE), "
        "(4, 1, 1, 1, 1, NULL, '2024-01-05', 'Altbestand', 999.99, 'Archiviert', TRUE), "
        "(5, 2, 1, 1, 1, 2001, '2024-01-16', 'Zander, Xaver', 77.00, 'Fremde Buchung', FALSE)"));
}

/// Ein Lauf @p lauf des Mandanten 1 mit @p anzahl Lastschriften "Person i" über 1,01 bis 1,nn €.
inline void grosserLauf(const Testumgebung& u, qint64 lauf, int anzahl)
{
    QSqlQuery q(u.db());
    // A failed QVERIFY is recorded and by default leaves just this helper, which therefore returns
    // void; the calling test goes on.
    QVERIFY(q.prepare(QStringLiteral("INSERT INTO SepaPositionen (SepaIndex, Pos, FirmenID, MitgliederID, Empfaenger, "
                                     "bank, IBAN, Betrag, Verwendungszweck) VALUES (?, ?, 1, ?, ?, 'Bank', "
                                     "'DE02120300000000202051', ?, 'Beitrag')")));
    QVERIFY(u.db().transaction());
    for (int i = 1; i <= anzahl; ++i) {
        // Values are bound by position in the order of the question marks, and exec() starts the
        // count again for the next round.
        q.addBindValue(lauf);
        q.addBindValue(i);
        q.addBindValue(9000 + i);
        q.addBindValue(QStringLiteral("Person %1").arg(i, 4, 10, QLatin1Char('0')));
        // The amount is 1 + i/100, written as text with a dot: i = 7 gives 1.07, i = 100 gives
        // 2.00, i = 150 gives 2.50. A run of 150 rows sums to 150 + 113.25 = 263.25.
        q.addBindValue(QStringLiteral("%1.%2").arg(1 + i / 100).arg(i % 100, 2, 10, QLatin1Char('0')));
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
    }
    QVERIFY(u.db().commit());
}

/// Der Text einer PDF-Datei, Zeilen wie gedruckt (pdftotext -layout); Leerraum in Zeilen vereinfacht.
inline QStringList pdfZeilen(const QString& datei)
{
    QProcess p;
    // PDFTOTEXT has to expand to a string literal. The last argument "-" sends the text to
    // standard output, so no text file is left behind.
    p.start(QStringLiteral(PDFTOTEXT),
        { QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), datei, QStringLiteral("-") });
    // An empty list means that the program did not start, took longer than 30 seconds or reported
    // an error. A PDF without text still gives one empty line, because split() keeps empty parts.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    QStringList zeilen;
    // simplified() also strips the form feed that pdftotext puts between pages, which would
    // otherwise stick to the next page's first line. Column gaps shrink to one space, so a label
    // and its value can be searched as one piece.
    for (const QString& z : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n')))
        zeilen.append(z.simplified());
    return zeilen;
}

/// Eine Zeile enthält alle @p teile (in dieser Reihenfolge).
inline bool zeileMit(const QStringList& zeilen, const QStringList& teile)
{
    for (const QString& z : zeilen) {
        qsizetype ab = 0;
        bool alle = true;
        // Each piece is searched from the end of the one before, so "12,50" given twice needs two
        // separate hits in the same line. Pieces are plain substrings, not whole words, and an
        // empty list of pieces matches the first line.
        for (const QString& t : teile) {
            ab = z.indexOf(t, ab);
            if (ab < 0) {
                alle = false;
                break;
            }
            ab += t.size();
        }
        if (alle)
            return true;
    }
    return false;
}

} // namespace berichtsbestand
