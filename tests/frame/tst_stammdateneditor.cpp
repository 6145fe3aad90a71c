/*
 * Runs a Stammdateneditor on a small table of its own and checks both sides of an action: the
 * messages caught by Meldungsfaenger and the rows read back through Testumgebung. A test first
 * builds the Testumgebung, then the table and any rows, and only then the editor from termine(),
 * because the editor shows the stored row as soon as it exists. The message list is emptied where
 * messages from opening would upset a later count.
 */
#include "Bedienung.h"
#include "Dialekt.h"
#include "Fehlerprotokoll.h"
#include "Geld.h"
#include "Meldungsfaenger.h"
#include "Stammdateneditor.h"
#include "Testumgebung.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

/**
 * Das Editormuster an einer kleinen Tabelle mit Text, Datum und Betrag: getippte Daten, Werte,
 * die beim Ändern niemand angefasst hat, und Speicherfehler.
 */
class tst_stammdateneditor : public QObject {
    Q_OBJECT

    Meldungsfaenger m_meldungen;

    // The column names must match tabelleAnlegen() and the SQL in the tests. They also name the
    // input fields, which the tests look up as "txt" plus the column, such as txtDatum.
    static Stammdatenbeschreibung termine()
    {
        Stammdatenbeschreibung b;
        b.fenstername = QStringLiteral("frmTermine");
        b.titel = QStringLiteral("Termine");
        b.tabelle = QStringLiteral("Termine");
        // The database assigns the key, so datumInKurzform() adds a row without ever entering a
        // TerminID.
        b.schluessel = { QStringLiteral("TerminID"), QStringLiteral("Termin-ID:"), QString(),
            Schluesselvergabe::Datenbank, QString(), {} };
        // Only Bezeichnung names a Pflichtfall, and that for adding, so a test that adds a row has
        // to fill it first.
        b.felder = {
            { QStringLiteral("Bezeichnung"), QStringLiteral("Bezeichnung:"), QString(), Feldart::Text,
                Pflichtfall::Hinzufuegen },
            { QStringLiteral("Datum"), QStringLiteral("Datum:"), QString(), Feldart::Datum, {}, true },
            { QStringLiteral("Betrag"), QStringLiteral("Betrag:"), QString(), Feldart::Betrag, {}, true },
        };
        b.funktionen = { Funktion::BitteWaehlen, Funktion::Hinzufuegen, Funktion::Bearbeiten };
        // The table has no columns for user or time of a change, so there is nothing a stamp could
        // be written to.
        b.mitStempel = false;
        return b;
    }

    static void tabelleAnlegen(const Testumgebung& u)
    {
        // Four decimals are needed so that a stored amount can be finer than the two decimals the
        // editor shows.
        const QString anlage = QStringLiteral("CREATE TABLE Termine (TerminID INTEGER PRIMARY KEY, Bezeichnung TEXT, "
                                              "Datum DATE, Betrag NUMERIC(19,4))");
        u.sql(Testumgebung::aufServer() ? anweisungFuerServer(anlage) : anlage);
    }

    /// Der gespeicherte Betrag exakt, in Zehntausendstel.
    static qint64 betrag(const Testumgebung& u)
    {
        // Reads without a WHERE, so the table must hold a single row. Comparing whole numbers
        // avoids rounding: 12.3456 becomes 123456.
        return Geld::ausVariant(u.wert(QStringLiteral("SELECT Betrag FROM Termine"))).zehntausendstel();
    }

private slots:
    // By default Qt quits once the last window closes, which would disturb later tests that wait
    // in the event loop.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    void init() { m_meldungen.einschalten(Antwort::Ja); }
    void cleanup() { Meldungsfaenger::ausschalten(); }

    // An invalid date in the last column means that nothing may be stored and the hint must appear
    // instead.
    void datumInKurzform_data()
    {
        QTest::addColumn<QString>("eingabe");
        QTest::addColumn<bool>("bestaetigt");
        QTest::addColumn<QDate>("gespeichert");
        const QDate neujahr(2026, 1, 1);
        QTest::newRow("kurz, mit Enter") << "1.1.26" << true << neujahr;
        QTest::newRow("kurz, ohne Enter") << "1.1.26" << false << neujahr;
        QTest::newRow("volles Jahr, mit Enter") << "1.1.2026" << true << neujahr;
        QTest::newRow("lang, ohne Enter") << "01.01.2026" << false << neujahr;
        // Without separators the digits are read in pairs: 01, 01 and 26 give 1 January 2026.
        QTest::newRow("Ziffern, ohne Enter") << "010126" << false << neujahr;
        // Ein unlesbares Datum wird nicht stillschweigend zu NULL: es bleibt beim Hinweis.
        QTest::newRow("kein Datum, ohne Enter") << "31.2.26" << false << QDate();
    }
    void datumInKurzform()
    {
        QFETCH(QString, eingabe);
        QFETCH(bool, bestaetigt);
        QFETCH(QDate, gespeichert);
        Testumgebung u;
        tabelleAnlegen(u);
        Stammdateneditor editor(termine());
        // The editor opens on an empty table; whatever it may have reported about that must not
        // count below.
        m_meldungen.gezeigt.clear();
        editor.funktionWaehlen(Funktion::Hinzufuegen);
        kind(editor, QStringLiteral("txtBezeichnung"))->setText(QStringLiteral("Neujahrsempfang"));
        auto* datum = kind(editor, QStringLiteral("txtDatum"));
        // Key events are sent because typed input is being tested; setText() would bypass the key
        // handling of the field.
        QTest::keyClicks(datum, eingabe);
        // Enter must turn the short form into the full date at once. Without Enter the raw text is
        // still in the field when the function runs, so saving has to interpret it itself.
        if (bestaetigt) {
            QTest::keyClick(datum, Qt::Key_Return);
            QVERIFY(m_meldungen.gezeigt.isEmpty());
            QCOMPARE(datum->text(), QStringLiteral("01.01.2026"));
        }
        QVERIFY(funktionAusfuehren(editor, Funktion::Hinzufuegen, &m_meldungen));
        if (gespeichert.isValid()) {
            QCOMPARE(m_meldungen.gezeigt.size(), 1); // die Erfolgsmeldung
            QCOMPARE(u.wert(QStringLiteral("SELECT Datum FROM Termine")).toDate(), gespeichert);
        } else {
            // value(0) yields an empty entry if no message came, so the comparison fails instead
            // of reading beyond the list.
            QCOMPARE(m_meldungen.gezeigt.value(0).text,
                QStringLiteral("Bitte geben Sie ein gültiges Datum (TT.MM.JJJJ) ein!"));
            QCOMPARE(u.wert(QStringLiteral("SELECT COUNT(*) FROM Termine")).toInt(), 0);
        }
    }

    /// Abgebaut, während er offen ist und ein Feld mit halber Eingabe den Fokus hat: das Verlassen
    /// des Felds (mit seiner Prüfung) erreicht den halb abgebauten Editor nicht mehr.
    void abbauMitFokusImFeld()
    {
        Testumgebung u;
        tabelleAnlegen(u);
        auto* editor = new Stammdateneditor(termine());
        editor->show();
        QVERIFY(QTest::qWaitForWindowExposed(editor));
        editor->funktionWaehlen(Funktion::Hinzufuegen);
        auto* datum = kind(*editor, QStringLiteral("txtDatum"));
        datum->setFocus();
        // Focus arrives through the event loop, so this waits for it. Without focus, deleting the
        // editor would not make the field lose it, and the test would prove nothing.
        QTRY_VERIFY(datum->hasFocus());
        QTest::keyClicks(datum, QStringLiteral("31.2."));
        m_meldungen.gezeigt.clear();
        delete editor;
        QVERIFY(m_meldungen.gezeigt.isEmpty());
    }

    void bearbeitenSchreibtNurGeaenderteFelder()
    {
        Testumgebung u;
        tabelleAnlegen(u);
        // The field shows 12.3456 as "12,35". If that text were written back, betrag() would
        // return 123500 instead of 123456.
        u.sql(QStringLiteral("INSERT INTO Termine VALUES (1, 'Feier', '2026-01-01', 12.3456)"));
        Stammdateneditor editor(termine());
        QCOMPARE(kind(editor, QStringLiteral("txtBetrag"))->text(), QStringLiteral("12,35"));
        QVERIFY(funktionAusfuehren(editor, Funktion::Bearbeiten, &m_meldungen));
        QCOMPARE(m_meldungen.gezeigt.size(), 1);
        QCOMPARE(betrag(u), 123456);

        // Wer nur die Bezeichnung ändert, lässt den Betrag, wie er gespeichert ist.
        kind(editor, QStringLiteral("txtBezeichnung"))->setText(QStringLiteral("Sommerfest"));
        QVERIFY(funktionAusfuehren(editor, Funktion::Bearbeiten, &m_meldungen));
        QCOMPARE(u.wert(QStringLiteral("SELECT Bezeichnung FROM Termine")).toString(), QStringLiteral("Sommerfest"));
        QCOMPARE(betrag(u), 123456);
        // Ein getippter Betrag gilt.
        kind(editor, QStringLiteral("txtBetrag"))->setText(QStringLiteral("12,3"));
        QVERIFY(funktionAusfuehren(editor, Funktion::Bearbeiten, &m_meldungen));
        QCOMPARE(betrag(u), 123000);
    }

    void speicherfehlerWirdProtokolliertUndGezeigt()
    {
        Testumgebung u;
        tabelleAnlegen(u);
        u.sql(QStringLiteral("INSERT INTO Termine VALUES (1, 'Feier', NULL, NULL)"));
        // The trigger aborts every UPDATE on the table, so the failure comes from the database
        // while saving and not from a check in the editor.
        u.abbruchAusloeser(
            QStringLiteral("gesperrt"), QStringLiteral("BEFORE UPDATE ON Termine"), QString(), QStringLiteral("gesperrt"));
        Stammdateneditor editor(termine());
        kind(editor, QStringLiteral("txtBezeichnung"))->setText(QStringLiteral("Sommerfest"));
        QVERIFY(funktionAusfuehren(editor, Funktion::Bearbeiten, &m_meldungen));
        QCOMPARE(m_meldungen.gezeigt.size(), 1);
        QCOMPARE(m_meldungen.gezeigt[0].titel, QStringLiteral("FEHLER"));
        QVERIFY(m_meldungen.gezeigt[0].text.contains(QStringLiteral("gesperrt")));
        // The first part of the logged name is the fenstername set in termine().
        QCOMPARE(u.wert(QStringLiteral("SELECT Funktionsname FROM Logbuch")).toString(),
            QStringLiteral("frmTermine.Ausfuehren"));
        QCOMPARE(u.wert(QStringLiteral("SELECT Bezeichnung FROM Termine")).toString(), QStringLiteral("Feier"));
    }

    /// Ist der Satz inzwischen anderswo gelöscht, erfährt der Anwender, dass seine Eingabe nicht
    /// gespeichert ist; auch ein Editor ohne eigene Meldung dafür schweigt nicht.
    void speichernOhneSatzWirdGemeldet()
    {
        Testumgebung u;
        tabelleAnlegen(u);
        u.sql(QStringLiteral("INSERT INTO Termine VALUES (1, 'Feier', NULL, NULL)"));
        Stammdateneditor editor(termine());
        // Must come after the editor is built: it has loaded the row by then, and its UPDATE no
        // longer finds it.
        u.sql(QStringLiteral("DELETE FROM Termine"));
        kind(editor, QStringLiteral("txtBezeichnung"))->setText(QStringLiteral("Sommerfest"));
        QVERIFY(funktionAusfuehren(editor, Funktion::Bearbeiten, &m_meldungen));
        QCOMPARE(m_meldungen.gezeigt.size(), 1);
        QCOMPARE(m_meldungen.gezeigt[0].text, MeldungLesen(72));
        QCOMPARE(u.wert(QStringLiteral("SELECT COUNT(*) FROM Termine")).toInt(), 0);
    }
};

// Supplies main() with a QApplication. The moc file is included below because the Q_OBJECT class
// is declared in this source file and not in a header.
QTEST_MAIN(tst_stammdateneditor)
#include "tst_stammdateneditor.moc"
