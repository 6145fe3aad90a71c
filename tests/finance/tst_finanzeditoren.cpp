/*
 * Drives three master-data editors through their own widgets and checks both what the user sees
 * and what reaches the database. A test builds a fresh Testumgebung, opens the editor, picks a
 * function, fills fields found by column name and executes; the shared message catcher answers
 * with yes and records the texts in order. The expected outcomes differ by editor: an income
 * account saved without a remark stores an empty text, while movement types and codes store NULL
 * for what was left out.
 */
#include "Bedienung.h"
#include "Fehlerprotokoll.h"
#include "Meldungsbox.h"
#include "Meldungsfaenger.h"
#include "Testumgebung.h"
#include "frmBewegungsarten.h"
#include "frmBewegungscodes.h"
#include "frmErloeskonten.h"

#include <QLineEdit>
#include <QTest>

/// Die Editoren der Erlöskonten, Bewegungsarten und -codes mit ihren Unterschieden.
class tst_finanzeditoren : public QObject {
    Q_OBJECT

    Meldungsfaenger m_meldungen;

    // The cast gives null when the field of that column is not a QLineEdit, and the callers use
    // the result unchecked, so pass only columns shown in a line edit.
    static QLineEdit* zeile(const Stammdateneditor& w, const QString& spalte)
    {
        return qobject_cast<QLineEdit*>(w.feld(spalte));
    }

    // A failing QVERIFY returns from this helper alone. The test is marked as failed, but the
    // calling method carries on with its next line.
    void ausfuehren(Stammdateneditor& w, Funktion f) { QVERIFY(funktionAusfuehren(w, f, &m_meldungen)); }

private slots:
    // Runs before every test and every data row. The tests read messages from index 0, so each run
    // has to start with a record of its own.
    void init() { m_meldungen.einschalten(Antwort::Ja); }
    // Runs even when a failed check has left the test early, so the catcher does not stay switched
    // on.
    void cleanup() { Meldungsfaenger::ausschalten(); }

    void erloeskontoSchluessel_data()
    {
        QTest::addColumn<QString>("vorher");
        QTest::addColumn<qint64>("neu");
        QTest::newRow("leere Tabelle") << "" << qint64(1);
        // The new key is the highest one plus one: 7 + 1 = 8. Filling the first gap would give 1,
        // and counting rows would give 3, so the row tells these rules apart.
        QTest::newRow("letzter Schlüssel 7")
            << "INSERT INTO Erloeskonten (ErloeskontoID, Erloeskonto) VALUES (2, 'a'), (7, 'b')" << qint64(8);
    }
    void erloeskontoSchluessel()
    {
        QFETCH(QString, vorher);
        QFETCH(qint64, neu);
        Testumgebung u;
        if (!vorher.isEmpty())
            u.sql(vorher);
        frmErloeskonten w;
        w.funktionWaehlen(Funktion::Hinzufuegen);
        zeile(w, QStringLiteral("Erloeskonto"))->setText(QStringLiteral("8400"));
        ausfuehren(w, Funktion::Hinzufuegen);
        // Die Meldung sagt, dass gespeichert wurde; der neue Satz bleibt mit seinem Schlüssel zu sehen.
        QCOMPARE(m_meldungen.gezeigt.size(), 1);
        QCOMPARE(m_meldungen.gezeigt[0].text, MeldungLesen(68));
        QCOMPARE(zeile(w, QStringLiteral("Erloeskonto"))->text(), QStringLiteral("8400"));
        QCOMPARE(zeile(w, QStringLiteral("ErloeskontoID"))->text(), QString::number(neu));
        QCOMPARE(w.aktuellerSchluessel().toLongLong(), neu);
        QCOMPARE(
            u.wert(QStringLiteral("SELECT Erloeskonto FROM Erloeskonten WHERE ErloeskontoID = %1").arg(neu)).toString(),
            QStringLiteral("8400"));
        // Stempel nur mit dem Tag, Bemerkung leerer Text statt NULL.
        QCOMPARE(u.wert(QStringLiteral("SELECT DatumAnlage FROM Erloeskonten WHERE ErloeskontoID = %1").arg(neu))
                     .toDateTime(),
            QDate::currentDate().startOfDay());
        // Asked in SQL because a NULL and an empty text both arrive as an empty QString.
        QCOMPARE(u.wert(QStringLiteral("SELECT Bemerkung IS NULL FROM Erloeskonten WHERE ErloeskontoID = %1").arg(neu))
                     .toInt(),
            0);
    }

    void erloeskontoLoeschenMeldetEs()
    {
        Testumgebung u;
        u.sql(QStringLiteral("INSERT INTO Erloeskonten (ErloeskontoID, Erloeskonto) VALUES (3, '8400')"));
        // Opened after the insert, as the editor loads on construction. It stands on the single
        // record at once, so deleting needs no selection first.
        frmErloeskonten w;
        QCOMPARE(zeile(w, QStringLiteral("Erloeskonto"))->text(), QStringLiteral("8400"));
        ausfuehren(w, Funktion::Loeschen);
        QCOMPARE(m_meldungen.gezeigt.size(), 2);
        QCOMPARE(m_meldungen.gezeigt[0].text, MeldungLesen(74));
        QCOMPARE(m_meldungen.gezeigt[1].text, MeldungLesen(69));
        QCOMPARE(u.wert(QStringLiteral("SELECT COUNT(*) FROM Erloeskonten")).toInt(), 0);
        QVERIFY(zeile(w, QStringLiteral("Erloeskonto"))->text().isEmpty());
    }

    void erloeskontoAendernOhneZeilen()
    {
        Testumgebung u;
        frmErloeskonten w;
        // There is no record to change here. The typed text must not turn the edit into an insert,
        // hence the count of 0 below.
        zeile(w, QStringLiteral("Erloeskonto"))->setText(QStringLiteral("8400"));
        ausfuehren(w, Funktion::Bearbeiten);
        // Nichts gespeichert, und der Anwender erfährt es.
        QCOMPARE(m_meldungen.gezeigt.size(), 1);
        QCOMPARE(m_meldungen.gezeigt[0].text, MeldungLesen(72));
        QCOMPARE(u.wert(QStringLiteral("SELECT COUNT(*) FROM Erloeskonten")).toInt(), 0);
    }

    void bewegungsartHinzufuegenUndLoeschen()
    {
        Testumgebung u;
        frmBewegungsarten w;
        w.funktionWaehlen(Funktion::Hinzufuegen);
        zeile(w, QStringLiteral("Bewegungsart"))->setText(QStringLiteral("Barkasse"));
        ausfuehren(w, Funktion::Hinzufuegen);
        // value() yields a default entry when too few messages came, so the comparison fails
        // normally instead of reading past the end.
        QCOMPARE(m_meldungen.gezeigt.value(0).text, MeldungLesen(68));
        // Die Felder behalten ihre Werte, der neue Schlüssel steht im Schlüsselfeld.
        QCOMPARE(zeile(w, QStringLiteral("BewegungsartID"))->text(), QStringLiteral("1"));
        QCOMPARE(zeile(w, QStringLiteral("Bewegungsart"))->text(), QStringLiteral("Barkasse"));
        // Both columns sit in the WHERE clause, so an empty text in either one would bring the
        // count down to 0.
        QCOMPARE(u.wert(QStringLiteral(
                            "SELECT COUNT(*) FROM Bewegungsarten WHERE Beschreibung IS NULL AND DokumentLink IS NULL"))
                     .toInt(),
            1);

        // Journalzeilen, die die Art nennen, verhindern das Löschen nicht.
        u.sql(QStringLiteral("INSERT INTO EinAusgabeBuchung (BuchungID, FirmenID, BewegungsartID) VALUES (1, 1, 1)"));
        // The editor still stands on the record it has just added, so this deletes type 1, the one
        // named by the journal row.
        ausfuehren(w, Funktion::Loeschen);
        QCOMPARE(m_meldungen.gezeigt.value(1).text, MeldungLesen(69));
        QCOMPARE(u.wert(QStringLiteral("SELECT COUNT(*) FROM Bewegungsarten")).toInt(), 0);
        QVERIFY(zeile(w, QStringLiteral("Bewegungsart"))->text().isEmpty());
    }

    void bewegungscodeLeereWerte()
    {
        Testumgebung u;
        // Every column is filled, otherwise the check for emptied fields below would pass without
        // proving anything.
        u.sql(QStringLiteral(
            "INSERT INTO Bewegungscodes (BewegungscodeID, Bewegungscode, Beschreibung, DatumVon, DatumBis) "
            "VALUES (5, 'X', 'alt', '2026-01-01', '2026-12-31')"));
        frmBewegungscodes w;
        QCOMPARE(zeile(w, QStringLiteral("DatumVon"))->text(), QStringLiteral("01.01.2026"));
        // Choosing to add empties the fields of the record shown. The choice must therefore come
        // before the typing, or the typed text would be lost.
        w.funktionWaehlen(Funktion::Hinzufuegen);
        for (const QString& spalte : { QStringLiteral("BewegungscodeID"), QStringLiteral("Bewegungscode"),
                 QStringLiteral("Beschreibung"), QStringLiteral("DatumVon"), QStringLiteral("DatumBis") })
            QVERIFY2(zeile(w, spalte)->text().isEmpty(), qPrintable(spalte));

        zeile(w, QStringLiteral("Bewegungscode"))->setText(QStringLiteral("A1"));
        zeile(w, QStringLiteral("DatumBis"))->setText(QStringLiteral("31.12.2026"));
        ausfuehren(w, Funktion::Hinzufuegen);
        QCOMPARE(m_meldungen.gezeigt.value(0).text, MeldungLesen(68));
        // Record 5 also ends on 2026-12-31, so the code A1 is what singles out the new row. The
        // typed 31.12.2026 has to arrive as 2026-12-31.
        QCOMPARE(u.wert(QStringLiteral(
                            "SELECT COUNT(*) FROM Bewegungscodes WHERE Bewegungscode = 'A1' AND Beschreibung IS NULL "
                            "AND DatumVon IS NULL AND DatumBis = '2026-12-31'"))
                     .toInt(),
            1);
        // Neither the old text of record 5 nor a placeholder may appear after saving.
        QVERIFY(zeile(w, QStringLiteral("Beschreibung"))->text().isEmpty());
        QCOMPARE(zeile(w, QStringLiteral("DatumBis"))->text(), QStringLiteral("31.12.2026"));
    }
};

// Supplies main() with the application object that widgets need. The moc include has to follow
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(tst_finanzeditoren)
#include "tst_finanzeditoren.moc"
