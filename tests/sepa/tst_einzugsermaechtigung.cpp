/*
 * Drives two master-data editors against the database of a Testumgebung: fields are filled through
 * the widgets, functions run through ausfuehren, and the outcome is read from the caught message
 * boxes and by SQL. m_meldungen is shared by the tests and answers boxes with its current antwort,
 * which init sets back to Ja before each test. An editor shows a record right after construction,
 * so the Testumgebung and the rows it should open with must exist before the window does.
 */
#include "Bedienung.h"
#include "Fehlerprotokoll.h"
#include "Geld.h"
#include "Meldungsbox.h"
#include "Meldungsfaenger.h"
#include "Testumgebung.h"
#include "frmBeitraege.h"
#include "frmEinzugsermaechtigung.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

/// Die Editoren der Einzugsrhythmen und Beitragsstufen, bedient wie vom Anwender.
class tst_einzugsermaechtigung : public QObject {
    Q_OBJECT

    Meldungsfaenger m_meldungen;

    static QLineEdit* zeile(const Stammdateneditor& w, const QString& spalte)
    {
        return qobject_cast<QLineEdit*>(w.feld(spalte));
    }

    // Adds one member whose given column holds wert, which turns that Intervall or Beitrag into
    // one in use. A column name cannot be bound as an SQL parameter, hence arg(): %1 takes the
    // column, %2 the value. FirmenID and MitgliederID are fixed at 1, so a second call on the same
    // Testumgebung would insert the same pair again.
    static void mitgliedMit(const Testumgebung& u, const QString& spalte, qint64 wert)
    {
        u.sql(QStringLiteral("INSERT INTO Mitgliederstamm (FirmenID, MitgliederID, NaechsteFaelligkeit, DatumAnlage, "
                             "Anwender, %1) VALUES (1, 1, '2026-01-01', '2026-01-01', 'Administrator', %2)")
                  .arg(spalte)
                  .arg(wert));
    }

    /// Wählt die Funktion und führt sie aus; die Meldungen danach stehen in m_meldungen.gezeigt.
    void ausfuehren(Stammdateneditor& w, Funktion f) { QVERIFY(funktionAusfuehren(w, f, &m_meldungen)); }

private slots:
    void init() { m_meldungen.einschalten(Antwort::Ja); }
    // Qt calls this even after a failed check, so the catcher does not stay on past its test.
    void cleanup() { Meldungsfaenger::ausschalten(); }

    void intervallNurZiffern_data()
    {
        QTest::addColumn<QString>("eingabe");
        QTest::addColumn<bool>("gueltig");
        QTest::newRow("Monate") << "3" << true;
        QTest::newRow("Ziffer und Buchstabe") << "3a" << false;
        QTest::newRow("Komma") << "1,5" << false;
        QTest::newRow("negativ") << "-1" << false;
    }
    void intervallNurZiffern()
    {
        QFETCH(QString, eingabe);
        QFETCH(bool, gueltig);
        Testumgebung u;
        frmEinzugsermaechtigung w;
        w.show();
        QLineEdit* intervall = zeile(w, QStringLiteral("Intervall"));
        intervall->setFocus();
        intervall->setText(eingabe);
        // setText() emits no editingFinished, so the signal is sent by hand. Clearing the list
        // first leaves only the messages this signal causes, which the count of 0 or 1 relies on.
        m_meldungen.gezeigt.clear();
        emit intervall->editingFinished();
        QCOMPARE(intervall->text(), gueltig ? eingabe : QString());
        QCOMPARE(m_meldungen.gezeigt.size(), gueltig ? 0 : 1);
        if (!gueltig) {
            QCOMPARE(m_meldungen.gezeigt[0].text, QStringLiteral("Es sind nur nummerische Werte erlaubt!"));
            QCOMPARE(m_meldungen.gezeigt[0].symbol, Symbol::Fehler);
        }
    }

    void intervallHinzufuegenUndAendern()
    {
        Testumgebung u;
        u.sql(QStringLiteral("UPDATE NummernKreise SET Wert = 7 WHERE Schluessel = 'Einzugsermaetigung'"));
        frmEinzugsermaechtigung w;
        QCOMPARE(zeile(w, QStringLiteral("EinzugsID"))->text(), QStringLiteral("1"));
        QVERIFY(!w.ausfuehrenKnopf()->isEnabled());

        w.funktionWaehlen(Funktion::Hinzufuegen);
        QVERIFY(zeile(w, QStringLiteral("Einzugsbezeichnung"))->text().isEmpty());
        QVERIFY(zeile(w, QStringLiteral("EinzugsID"))->text().isEmpty());
        // Ohne Intervall wird nichts gespeichert.
        zeile(w, QStringLiteral("Einzugsbezeichnung"))->setText(QStringLiteral("halbjährlich"));
        // EinzugsID is empty as well, yet the message counts 1 field: the number is assigned on
        // saving and does not count as missing input.
        ausfuehren(w, Funktion::Hinzufuegen);
        QVERIFY(m_meldungen.gezeigt.value(0).text.startsWith(QStringLiteral("Sie haben 1 Feld(er)")));
        QCOMPARE(u.wert(QStringLiteral("SELECT COUNT(*) FROM Einzugsermaechtigung WHERE EinzugsID = 8")).toInt(), 0);

        // Only the missing field is added, so the name typed before must survive the refusal and
        // choosing Hinzufuegen again. The number range stands at 7 and the record gets 8, not 9,
        // because the refused attempt used up no number.
        zeile(w, QStringLiteral("Intervall"))->setText(QStringLiteral("6"));
        ausfuehren(w, Funktion::Hinzufuegen);
        QCOMPARE(m_meldungen.gezeigt.value(0).text, MeldungLesen(68));
        QCOMPARE(zeile(w, QStringLiteral("EinzugsID"))->text(), QStringLiteral("8"));
        QCOMPARE(u.wert(QStringLiteral("SELECT Intervall FROM Einzugsermaechtigung WHERE EinzugsID = 8")).toInt(), 6);
        QCOMPARE(u.wert(QStringLiteral("SELECT Anwender FROM Einzugsermaechtigung WHERE EinzugsID = 8")).toString(),
            QStringLiteral("Administrator"));

        // After adding, the window stays on the new record, so Bearbeiten changes number 8 without
        // selecting it first.
        zeile(w, QStringLiteral("Intervall"))->setText(QStringLiteral("12"));
        ausfuehren(w, Funktion::Bearbeiten);
        QCOMPARE(m_meldungen.gezeigt.value(0).text, MeldungLesen(70));
        QCOMPARE(u.wert(QStringLiteral("SELECT Intervall FROM Einzugsermaechtigung WHERE EinzugsID = 8")).toInt(), 12);
        QCOMPARE(zeile(w, QStringLiteral("EinzugsID"))->text(), QStringLiteral("8"));
    }

    void intervallInBenutzungBleibt()
    {
        Testumgebung u;
        mitgliedMit(u, QStringLiteral("EinzugsID"), 1);
        frmEinzugsermaechtigung w;
        QCOMPARE(w.aktuellerSchluessel().toLongLong(), 1);
        // The question comes before the usage check: Ja to message 74 is followed by the refusal
        // 73, and both the row and the display stay as they were.
        ausfuehren(w, Funktion::Loeschen);
        QCOMPARE(m_meldungen.gezeigt.size(), 2);
        QCOMPARE(m_meldungen.gezeigt[0].text, MeldungLesen(74));
        QVERIFY(m_meldungen.gezeigt[0].neinVorgewaehlt);
        QCOMPARE(m_meldungen.gezeigt[1].text, MeldungLesen(73));
        QCOMPARE(m_meldungen.gezeigt[1].symbol, Symbol::Fehler);
        QCOMPARE(u.wert(QStringLiteral("SELECT COUNT(*) FROM Einzugsermaechtigung WHERE EinzugsID = 1")).toInt(), 1);
        QCOMPARE(zeile(w, QStringLiteral("EinzugsID"))->text(), QStringLiteral("1"));
    }

    void intervallLoeschen()
    {
        Testumgebung u;
        const int vorher = u.wert(QStringLiteral("SELECT COUNT(*) FROM Einzugsermaechtigung")).toInt();
        frmEinzugsermaechtigung w;
        m_meldungen.antwort = Antwort::Nein;
        ausfuehren(w, Funktion::Loeschen);
        QCOMPARE(u.wert(QStringLiteral("SELECT COUNT(*) FROM Einzugsermaechtigung")).toInt(), vorher);

        m_meldungen.antwort = Antwort::Ja;
        ausfuehren(w, Funktion::Loeschen);
        // gezeigt holds only the messages of the latest run: index 0 is the question, index 1 the
        // result. If the question answered with Nein were still in the list, index 1 would be the
        // second question.
        QCOMPARE(m_meldungen.gezeigt.value(1).text, MeldungLesen(69));
        QCOMPARE(u.wert(QStringLiteral("SELECT COUNT(*) FROM Einzugsermaechtigung")).toInt(), vorher - 1);
        QVERIFY(zeile(w, QStringLiteral("Einzugsbezeichnung"))->text().isEmpty());
    }

    void beitragHinzufuegenMitNaechsterNummer()
    {
        Testumgebung u;
        // Höhere Nummern wurden schon vergeben und gelöscht: die neue Stufe folgt dem Nummernkreis.
        u.sql(QStringLiteral("UPDATE NummernKreise SET Wert = 9 WHERE Schluessel = 'Beitraege'"));
        // The highest number in the table is 3, so a rule of highest plus one would give 4. The
        // expected 10 has to come from the range value 9.
        u.sql(QStringLiteral("INSERT INTO Beitraege (BeitragsID, Beitragsstufe, Monatsbeitrag) VALUES (3, 'A', 5)"));
        frmBeitraege w;
        w.funktionWaehlen(Funktion::Hinzufuegen);
        QCOMPARE(zeile(w, QStringLiteral("Monatsbeitrag"))->text(), QStringLiteral("0"));
        zeile(w, QStringLiteral("Beitragsstufe"))->setText(QStringLiteral("B"));
        zeile(w, QStringLiteral("Dienstbezeichnung"))->setText(QStringLiteral("Ermäßigt"));
        zeile(w, QStringLiteral("Monatsbeitrag"))->setText(QStringLiteral("12,35"));
        ausfuehren(w, Funktion::Hinzufuegen);
        QCOMPARE(m_meldungen.gezeigt.value(0).text, MeldungLesen(68));
        QCOMPARE(zeile(w, QStringLiteral("BeitragsID"))->text(), QStringLiteral("10"));
        QCOMPARE(Geld::ausVariant(u.wert(QStringLiteral("SELECT Monatsbeitrag FROM Beitraege WHERE BeitragsID = 10"))),
            Geld::ausCent(1235));

        // Ein geleerter Beitrag wird beim Ändern als 0 gespeichert.
        zeile(w, QStringLiteral("Monatsbeitrag"))->clear();
        ausfuehren(w, Funktion::Bearbeiten);
        QCOMPARE(m_meldungen.gezeigt.value(0).text, MeldungLesen(70));
        QCOMPARE(Geld::ausVariant(u.wert(QStringLiteral("SELECT Monatsbeitrag FROM Beitraege WHERE BeitragsID = 10"))),
            Geld());
    }

    void beitragUngueltigerBetrag()
    {
        Testumgebung u;
        frmBeitraege w;
        QLineEdit* beitrag = zeile(w, QStringLiteral("Monatsbeitrag"));
        beitrag->setText(QStringLiteral("zwölf"));
        emit beitrag->editingFinished();
        // Unlike Intervall, which refuses 1,5, this field takes a decimal comma (12,35 above), but
        // letters empty it in the same way. value(0) yields an empty message if none was shown, so
        // the comparison below fails without an index error.
        QVERIFY(beitrag->text().isEmpty());
        QCOMPARE(m_meldungen.gezeigt.value(0).text, QStringLiteral("Es sind nur nummerische Werte erlaubt!"));
    }

    void beitragInBenutzungBleibt()
    {
        Testumgebung u;
        // Beitraege holds no other rows here, so the editor opens on this one and the count after
        // the refused deletion must be exactly 1.
        u.sql(QStringLiteral("INSERT INTO Beitraege (BeitragsID, Beitragsstufe, Monatsbeitrag) VALUES (1, 'A', 5)"));
        mitgliedMit(u, QStringLiteral("BeitragsID"), 1);
        frmBeitraege w;
        ausfuehren(w, Funktion::Loeschen);
        QCOMPARE(m_meldungen.gezeigt.size(), 2);
        QCOMPARE(m_meldungen.gezeigt[1].text,
            QStringLiteral("Sie können diesen Beitrag nicht löschen, da er im Programm verwendet wird!"));
        QCOMPARE(m_meldungen.gezeigt[1].symbol, Symbol::Fehler);
        QCOMPARE(u.wert(QStringLiteral("SELECT COUNT(*) FROM Beitraege")).toInt(), 1);
        QCOMPARE(zeile(w, QStringLiteral("Beitragsstufe"))->text(), QStringLiteral("A"));
    }
};

// The editors are widgets and need the QApplication created here.
QTEST_MAIN(tst_einzugsermaechtigung)
#include "tst_einzugsermaechtigung.moc"
