/*
 * Drives the member accounting window as a user would, through its buttons, checkboxes and list
 * model, and checks what the window and the database then show. Tests that need rows follow one
 * order: set up the environment, create five due members, open the window, load the list, set
 * checks, pick a function. A handover runs on into a modal SEPA window, which a timer queued
 * beforehand operates. Messages are caught by a shared catcher that also supplies the answer to
 * questions, so no test waits for a person.
 */
#include "Bedienung.h"
#include "Beispieldaten.h"
#include "Geld.h"
#include "Listenwerte.h"
#include "Meldungsfaenger.h"
#include "Testumgebung.h"
#include "frmMitgliederbuchhaltung.h"
#include "frmSepa.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

using Buchhaltungsfunktion = frmMitgliederbuchhaltung::Funktion;

/// Die Mitgliederbuchhaltung: Liste, Haken, Summen und die Übergabe an das SEPA-Fenster.
class tst_mitgliederbuchhaltung : public QObject {
    Q_OBJECT

    Meldungsfaenger m_meldungen;

    // Column positions in the list's model: the first is clicked in the header to sort, the second
    // is read for the sums. Both must move along when the model's columns change.
    static constexpr int SpalteName = 4;
    static constexpr int SpalteBetrag = 8;

    static QTreeView* liste(const QWidget& w) { return kind<QTreeView>(w, QStringLiteral("lvBeitraege")); }
    static QString feld(const QWidget& w, const char* name) { return kind(w, QString::fromLatin1(name))->text(); }

    static void haken(const QWidget& w, int zeile, bool an)
    {
        // Sets the check through the model, the same way a view does when its checkbox is clicked.
        // QVERIFY contains a plain return, which is why this helper returns void.
        QAbstractItemModel* m = liste(w)->model();
        QVERIFY(m->setData(m->index(zeile, 0), an ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole));
    }

    static QList<int> angehakt(const QWidget& w)
    {
        QList<int> zeilen;
        const QAbstractItemModel* m = liste(w)->model();
        // Collects view rows in ascending order, so callers can compare against a list written in
        // that order, whatever order the checks were set in.
        for (int z = 0; z < m->rowCount(); ++z) {
            if (m->index(z, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked)
                zeilen << z;
        }
        return zeilen;
    }

    /// Was die Zeile "Betrag Positionen / Anzahl" für diese Zeilen der Ansicht zeigen muss.
    static QString summenzeile(const QWidget& w, const QList<int>& zeilen)
    {
        // Adds up the raw Geld values instead of parsing displayed text, and formats just the
        // total. Rows { 1, 3 } give the sum of two amounts followed by "/2".
        Geld summe;
        for (int z : zeilen)
            summe += liste(w)->model()->index(z, SpalteBetrag).data(Rohwertrolle).value<Geld>();
        return summe.deutsch() + QStringLiteral(" € /") + QString::number(zeilen.size());
    }

    // The member number from column 0. The row is a view row, so after sorting or reloading the
    // same index can mean a different member.
    static qint64 nummer(const QWidget& w, int zeile) { return liste(w)->model()->index(zeile, 0).data().toLongLong(); }

    static void funktion(QWidget& w, Buchhaltungsfunktion f)
    {
        auto* auswahl = kind<QComboBox>(w, QStringLiteral("cmbFunktion"));
        // Finds the entry by its stored enum value, so the tests depend neither on the order nor
        // on the wording of the entries.
        auswahl->setCurrentIndex(auswahl->findData(QVariant::fromValue(f)));
        auto* ausfuehren = kind<QPushButton>(w, QStringLiteral("cmdAusfuehren"));
        // click() on a disabled button does nothing. Without this check, a test that expects no
        // message would pass although the function never ran.
        QVERIFY(ausfuehren->isEnabled());
        ausfuehren->click();
    }

    /// Fünf Mitglieder, die in diesem Monat als Erstlastschrift fällig sind (die Vorgabe der Liste).
    static void fuenfFaellige(const Testumgebung& u)
    {
        // Due dates are laid around today because the window opens with the current month as its
        // date range.
        const Beispielergebnis b = BeispieldatenAnlegen(5, QDate::currentDate());
        QVERIFY2(b.erfolgreich(), qPrintable(b.fehler));
        // The list opens with FRST as its collection type, so all rows are set to it; otherwise
        // the count of five in laden() would depend on the sample data.
        u.sql(QStringLiteral("UPDATE MitgliederZahlungslauf SET SepaType = 'FRST'"));
    }

    /// "&Aktualisieren" im gezeigten Fenster: die fünf Fälligen stehen in der Liste.
    static void laden(frmMitgliederbuchhaltung& w)
    {
        // Needs fuenfFaellige() beforehand, since exactly five rows are expected.
        w.show();
        kind<QPushButton>(w, QStringLiteral("cmdAktualisieren"))->click();
        QCOMPARE(liste(w)->model()->rowCount(), 5);
    }

    /// Übergibt die angehakten Beiträge und lässt das SEPA-Fenster den Lauf in @p ordner schreiben.
    bool uebergebenUndEinziehen(frmMitgliederbuchhaltung& w, const QString& ordner)
    {
        bool sepaGesehen = false;
        // Must be queued before the function starts: the click further down does not return while
        // the modal window is open, and the timer fires inside that window's own event loop.
        QTimer::singleShot(0, this, [&] {
            auto* sepa = qobject_cast<frmSepa*>(QApplication::activeModalWidget());
            // If some other window or none is modal, the flag stays false and the caller's QVERIFY
            // reports that the SEPA window did not appear.
            if (!sepa)
                return;
            sepaGesehen = true;
            kind(*sepa, QStringLiteral("txtOrdner"))->setText(ordner);
            kind<QPushButton>(*sepa, QStringLiteral("cmdErstellen"))->click();
            // A window still open after creating the run would keep the click in funktion() from
            // returning, so it is closed here.
            if (sepa->isVisible())
                sepa->reject();
        });
        funktion(w, Buchhaltungsfunktion::UebergabeSepa);
        return sepaGesehen;
    }

private slots:
    // Qt Test calls this before each test function and data row, so the answer Nein set in one
    // test does not carry over into the next.
    void init() { m_meldungen.einschalten(Antwort::Ja); }
    void cleanup() { Meldungsfaenger::ausschalten(); }

    /// Abgebaut, während es offen ist und ein Datum den Fokus hat (etwa mit dem Hauptfenster beim
    /// Beenden): das Verlassen des Felds erreicht das halb abgebaute Fenster nicht mehr.
    void abbauMitFokusImFeld_data()
    {
        QTest::addColumn<QString>("feld");
        QTest::newRow("Datum von") << QStringLiteral("txtDatumVon");
        QTest::newRow("Datum bis") << QStringLiteral("txtDatumBis");
    }
    void abbauMitFokusImFeld()
    {
        QFETCH(QString, feld);
        Testumgebung u;
        // Created on the heap so that the test itself decides when the window is destroyed, namely
        // while the field still has the focus.
        auto* w = new frmMitgliederbuchhaltung;
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QLineEdit* datum = kind(*w, feld);
        datum->setFocus();
        // Focus arrives asynchronously. Without waiting for it, the window could be destroyed with
        // no field focused and the case would not be exercised.
        QTRY_VERIFY(datum->hasFocus());
        QTest::keyClicks(datum, QStringLiteral("1"));
        delete w;
        QVERIFY(true); // angekommen, ohne Absturz
    }

    void nachDemOeffnen()
    {
        // Declared before the window, so it is destroyed after it; the window keeps its
        // environment until its own destructor has run. The other tests keep this order too.
        Testumgebung u;
        frmMitgliederbuchhaltung w;
        const QDate heute = QDate::currentDate();
        // Opening reads nothing yet; rows arrive with "Aktualisieren".
        QCOMPARE(liste(w)->model()->rowCount(), 0);
        QCOMPARE(feld(w, "txtGesamtanzahl"), QStringLiteral("0"));
        // Dieselbe Schreibweise wie mit fälligen Beiträgen ("2.769,00 € /12").
        QCOMPARE(feld(w, "txtBetrag"), QStringLiteral("0,00 € /0"));
        QCOMPARE(feld(w, "txtAnzahl"), QStringLiteral("0"));
        QVERIFY(!kind(w, QStringLiteral("txtAnzahl"))->isEnabled());
        // The default range is the whole current month, from the 1st to its last day, for example
        // 01.02. to 29.02. in a leap year.
        QCOMPARE(feld(w, "txtDatumVon"), QDate(heute.year(), heute.month(), 1).toString(QStringLiteral("dd.MM.yyyy")));
        QCOMPARE(feld(w, "txtDatumBis"),
            QDate(heute.year(), heute.month(), heute.daysInMonth()).toString(QStringLiteral("dd.MM.yyyy")));
        // Die Daten stehen ganz da, auch im kleinsten Fenster.
        w.resize(w.minimumSizeHint());
        w.show();
        // Whether the text fits can be judged once the window is really laid out on screen at its
        // minimum size.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(textGanzZuSehen(kind(w, QStringLiteral("txtDatumVon"))));
        QVERIFY(textGanzZuSehen(kind(w, QStringLiteral("txtDatumBis"))));
        w.hide();
        // These presets decide which rows the list loads; fuenfFaellige() relies on FRST being
        // selected here.
        QVERIFY(kind<QCheckBox>(w, QStringLiteral("chkNurAbbuchung"))->isChecked());
        QCOMPARE(kind<QComboBox>(w, QStringLiteral("cmbEinzugsTyp"))->currentData().toString(), QStringLiteral("FRST"));
        QVERIFY(!kind<QPushButton>(w, QStringLiteral("cmdAusfuehren"))->isEnabled());

        kind<QCheckBox>(w, QStringLiteral("chkAnzahl"))->setChecked(true);
        QVERIFY(kind(w, QStringLiteral("txtAnzahl"))->isEnabled());
    }

    /// "Alle Auswählen" hat nur mit Zeilen etwas zu tun.
    void alleAuswaehlenNurMitZeilen()
    {
        Testumgebung u;
        fuenfFaellige(u);
        frmMitgliederbuchhaltung w;
        auto* alle = kind<QCheckBox>(w, QStringLiteral("chkAlle"));
        QVERIFY(!alle->isEnabled());
        laden(w);
        QVERIFY(alle->isEnabled());
        // The sample rows are due around today, so January 2000 yields an empty list and the
        // checkbox must be disabled again.
        kind(w, QStringLiteral("txtDatumVon"))->setText(QStringLiteral("01.01.2000"));
        kind(w, QStringLiteral("txtDatumBis"))->setText(QStringLiteral("31.01.2000"));
        kind<QPushButton>(w, QStringLiteral("cmdAktualisieren"))->click();
        QCOMPARE(liste(w)->model()->rowCount(), 0);
        QVERIFY(!alle->isEnabled());
    }

    void datumBisFolgtDatumVon_data()
    {
        QTest::addColumn<QString>("von");
        QTest::addColumn<QString>("bis");
        QTest::newRow("Schaltjahr") << "15.02.2024"
                                    << "29.02.2024";
        // One-digit days and two-digit years are accepted: "3.12.23" is read as 3 December 2023,
        // which gives 31.12.2023 as the end.
        QTest::newRow("Jahresende kurz getippt") << "3.12.23"
                                                 << "31.12.2023";
        QTest::newRow("kein Datum") << "31.02.2024"
                                    << "";
    }
    void datumBisFolgtDatumVon()
    {
        QFETCH(QString, von);
        QFETCH(QString, bis);
        Testumgebung u;
        frmMitgliederbuchhaltung w;
        const QString vorher = feld(w, "txtDatumBis");
        QLineEdit* datumVon = kind(w, QStringLiteral("txtDatumVon"));
        datumVon->setText(von);
        // setText() does not emit editingFinished, so leaving the field is imitated by hand.
        emit datumVon->editingFinished();
        // When bis is empty, the comparison uses the earlier value: 31.02.2024 does not exist, so
        // the end date must stay as it was.
        QCOMPARE(feld(w, "txtDatumBis"), bis.isEmpty() ? vorher : bis);
    }

    void uebergabeOhneZeilenOderHaken()
    {
        Testumgebung u;
        fuenfFaellige(u);
        frmMitgliederbuchhaltung w;
        w.show();
        // Five members are due in the database, but the list has not been loaded, so the handover
        // ends with one message.
        funktion(w, Buchhaltungsfunktion::UebergabeSepa);
        QCOMPARE(m_meldungen.gezeigt.size(), 1);
        QCOMPARE(
            m_meldungen.gezeigt[0].text, QStringLiteral("Keine oder zuwenige Datensätze zur Übergabe vorhanden..."));

        laden(w);
        m_meldungen.gezeigt.clear();
        // With rows loaded but none checked, the handover ends silently, without even asking for
        // confirmation.
        funktion(w, Buchhaltungsfunktion::UebergabeSepa);
        QVERIFY(m_meldungen.gezeigt.isEmpty());

        funktion(w, Buchhaltungsfunktion::Hilfe);
        QCOMPARE(m_meldungen.gezeigt.size(), 1);
        // Five line breaks, so the help text has six lines.
        QCOMPARE(m_meldungen.gezeigt[0].text.count(QLatin1Char('\n')), 5);
    }

    void hakenZaehlenUndSummieren()
    {
        Testumgebung u;
        fuenfFaellige(u);
        frmMitgliederbuchhaltung w;
        laden(w);
        QCOMPARE(feld(w, "txtGesamtanzahl"), QStringLiteral("5"));
        // Freshly loaded and with no check set, the line totals all five rows, not zero.
        QCOMPARE(feld(w, "txtBetrag"), summenzeile(w, { 0, 1, 2, 3, 4 }));

        haken(w, 1, true);
        haken(w, 3, true);
        QCOMPARE(feld(w, "txtBetrag"), summenzeile(w, { 1, 3 }));
        // Setting a check also makes its row the current one.
        QCOMPARE(liste(w)->currentIndex().row(), 3);
        haken(w, 0, true);
        haken(w, 3, false);
        // From { 1, 3 }, adding 0 and removing 3 leaves { 0, 1 }, so the sum must follow both
        // directions.
        QCOMPARE(feld(w, "txtBetrag"), summenzeile(w, { 0, 1 }));

        auto* alle = kind<QCheckBox>(w, QStringLiteral("chkAlle"));
        // Clicked while two rows are checked: the remaining ones are added, and the label switches
        // to the opposite action.
        alle->click();
        QCOMPARE(angehakt(w), (QList<int> { 0, 1, 2, 3, 4 }));
        QCOMPARE(alle->text(), QStringLiteral("Alle abwählen"));
        QCOMPARE(feld(w, "txtBetrag"), summenzeile(w, { 0, 1, 2, 3, 4 }));
        alle->click();
        QVERIFY(angehakt(w).isEmpty());
        QCOMPARE(alle->text(), QStringLiteral("Alle auswählen"));
        // Once checks have been set and removed, the line counts zero rows, unlike the freshly
        // loaded list above, which counted five.
        QCOMPARE(feld(w, "txtBetrag"), summenzeile(w, {}));

        m_meldungen.gezeigt.clear();
        funktion(w, Buchhaltungsfunktion::UebergabeSepa);
        QVERIFY(m_meldungen.gezeigt.isEmpty());
    }

    void anzahlEingeben_data()
    {
        QTest::addColumn<QString>("anzahl");
        QTest::addColumn<QList<int>>("zeilen");
        QTest::newRow("3 von 5") << "3" << QList<int> { 0, 1, 2 };
        // A number beyond the row count is capped: 9 checks the five rows there are.
        QTest::newRow("mehr als die Liste") << "9" << QList<int> { 0, 1, 2, 3, 4 };
        QTest::newRow("0 nimmt alle Haken weg") << "0" << QList<int> {};
    }
    void anzahlEingeben()
    {
        QFETCH(QString, anzahl);
        QFETCH(QList<int>, zeilen);
        Testumgebung u;
        fuenfFaellige(u);
        frmMitgliederbuchhaltung w;
        laden(w);
        // A check set beforehand shows that the number replaces earlier checks: entering 3 must
        // give { 0, 1, 2 }, without row 4.
        haken(w, 4, true);
        kind<QCheckBox>(w, QStringLiteral("chkAnzahl"))->setChecked(true);
        QLineEdit* feldAnzahl = kind(w, QStringLiteral("txtAnzahl"));
        feldAnzahl->setText(anzahl);
        emit feldAnzahl->returnPressed();
        QCOMPARE(angehakt(w), zeilen);
        QCOMPARE(feld(w, "txtBetrag"), summenzeile(w, zeilen));
    }

    void neinLaedtNeuOhneHaken()
    {
        Testumgebung u;
        fuenfFaellige(u);
        frmMitgliederbuchhaltung w;
        laden(w);
        haken(w, 2, true);
        // Overrides the Ja from init(), so the confirmation question is declined.
        m_meldungen.antwort = Antwort::Nein;
        funktion(w, Buchhaltungsfunktion::UebergabeSepa);
        QCOMPARE(m_meldungen.gezeigt.size(), 1);
        QCOMPARE(m_meldungen.gezeigt[0].text,
            QStringLiteral("Die Mitglieder werden nun an die Schnittstelle übergeben\n"
                           "und das nächste Fälligkeitsdatum berechnet!\n"
                           "Übergabe durchführen?"));
        QCOMPARE(liste(w)->model()->rowCount(), 5);
        QVERIFY(angehakt(w).isEmpty());
        // Declining must leave the database untouched: no position may have been written.
        QCOMPARE(u.wert(QStringLiteral("SELECT count(*) FROM SepaPositionen")).toInt(), 0);
    }

    /// Vor der ersten Abbuchung zieht der Lauf die Bearbeitungsgebühr einmal je Mitglied ein,
    /// auch wenn zwei seiner Zeilen fällig sind; die Summenzeile zeigt, was der Lauf einzieht.
    void summeMitGebuehrWieDerLauf()
    {
        Testumgebung u;
        fuenfFaellige(u);
        // A subquery used as text in both statements, so that the fee and the second row go to the
        // same member.
        const QString erstes = QStringLiteral("(SELECT min(MitgliederID) FROM Mitgliederstamm)");
        u.sql(QStringLiteral("UPDATE Mitgliederstamm SET ErstAbbuchungJN = FALSE, BearbeitungsgebuehrJN = TRUE, "
                             "Bearbeitungsbetrag = 9 WHERE MitgliederID = ")
            + erstes);
        // Copies the member's row with Pos + 1 and the same due date, giving one member two due
        // rows and the list six in total.
        u.sql(QStringLiteral("INSERT INTO MitgliederZahlungslauf (FirmenID, MitgliederID, Pos, Beitrag, "
                             "NaechsteFaelligkeit, SepaType, EinzugsID, Intervall, BIC, IBAN, Kontoinhaber, MandatsID) "
                             "SELECT FirmenID, MitgliederID, Pos + 1, Beitrag, NaechsteFaelligkeit, SepaType, EinzugsID, "
                             "Intervall, BIC, IBAN, Kontoinhaber, MandatsID FROM MitgliederZahlungslauf "
                             "WHERE MitgliederID = ")
            + erstes);
        frmMitgliederbuchhaltung w;
        w.show();
        // laden() is not used here because it expects five rows.
        kind<QPushButton>(w, QStringLiteral("cmdAktualisieren"))->click();
        QCOMPARE(liste(w)->model()->rowCount(), 6);
        kind<QCheckBox>(w, QStringLiteral("chkAlle"))->click();
        // Read before the handover, because the list is loaded again afterwards.
        const QString angezeigt = feld(w, "txtBetrag");

        QTemporaryDir ziel;
        QVERIFY(uebergebenUndEinziehen(w, ziel.path()));
        // Six rows give six positions; the fee does not appear as a seventh.
        QCOMPARE(u.wert(QStringLiteral("SELECT count(*) FROM SepaPositionen")).toInt(), 6);
        const Geld eingezogen = Geld::ausVariant(u.wert(QStringLiteral("SELECT Kontrollsumme FROM SepaKopf")));
        // The fee of 9 falls due once. A line that counted it per row would add 18 for the two
        // rows and differ from the run's control sum.
        QCOMPARE(angezeigt, eingezogen.deutsch() + QStringLiteral(" € /6"));
    }

    void sortiertAngehakteWerdenEingezogen()
    {
        Testumgebung u;
        fuenfFaellige(u);
        frmMitgliederbuchhaltung w;
        laden(w);
        liste(w)->header()->sectionClicked(SpalteName);
        // The first click sorts ascending by name, the second reverses it.
        liste(w)->header()->sectionClicked(SpalteName); // absteigend: eine andere Folge als die der Abfrage
        // Guards the test itself: if the first two rows were still members 1 and 2, mixing up view
        // rows and query rows would go unnoticed.
        QVERIFY(nummer(w, 0) != 1 || nummer(w, 1) != 2);
        haken(w, 0, true);
        haken(w, 1, true);
        // The numbers are taken before the handover, as the rows shift afterwards, and sorted
        // because the query below returns them by MitgliederID.
        QList<qint64> erwartet { nummer(w, 0), nummer(w, 1) };
        std::sort(erwartet.begin(), erwartet.end());

        QTemporaryDir ziel;
        QVERIFY(uebergebenUndEinziehen(w, ziel.path()));

        QList<qint64> eingezogen;
        QSqlQuery q(u.db());
        QVERIFY(q.exec(QStringLiteral("SELECT MitgliederID FROM SepaPositionen ORDER BY MitgliederID")));
        while (q.next())
            eingezogen << q.value(0).toLongLong();
        QCOMPARE(eingezogen, erwartet);
        // The last message must name the folder the run was written to.
        QVERIFY2(m_meldungen.gezeigt.last().text.contains(ziel.path()), qPrintable(m_meldungen.gezeigt.last().text));

        // Die beiden sind für diesen Monat erledigt und fallen aus der neu gelesenen Liste.
        QCOMPARE(liste(w)->model()->rowCount(), 3);
        for (int z = 0; z < 3; ++z)
            QVERIFY(!erwartet.contains(nummer(w, z)));
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc include below belongs here
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(tst_mitgliederbuchhaltung)
#include "tst_mitgliederbuchhaltung.moc"
