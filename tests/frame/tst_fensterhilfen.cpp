/*
 * Exercises the shared helper routines on real Qt widgets and on a test database, and checks
 * return values, colours, focus, shown messages and log entries. Before each test function or data
 * row, init switches on the message catcher, and the tests then read what was shown from its list.
 * Slots ending in _data supply the rows for the slot of the same name. The database tests create a
 * Testumgebung first, because the routines they call take no connection as an argument. They
 * insert rows through it, run the routine and read the table back.
 */
#include "Fensterhilfen.h"
#include "Meldungsbox.h"
#include "Meldungsfaenger.h"
#include "Sitzung.h"
#include "Testumgebung.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTest>
#include <QTreeView>

#include <functional>

/// Die gemeinsamen Routinen der Eingabefenster.
class tst_fensterhilfen : public QObject {
    Q_OBJECT

    Meldungsfaenger m_meldungen;

    // Reads the first column of every result row as an int, in the order the query gives. A failed
    // query yields an empty list, so the caller's comparison fails instead of the test stopping
    // here.
    static QList<int> positionen(const Testumgebung& u, const QString& abfrage)
    {
        QSqlQuery q(u.db());
        if (!q.exec(abfrage))
            return {};
        QList<int> werte;
        while (q.next())
            werte.append(q.value(0).toInt());
        return werte;
    }

private slots:
    // Qt Test calls this before every test function and every data row. Tests that expect exactly
    // one message rely on the list being empty at this point.
    void init() { m_meldungen.einschalten(Antwort::Ok); }
    // Runs after a failed test too, so the catcher does not stay switched on past the test that
    // needed it.
    void cleanup() { Meldungsfaenger::ausschalten(); }

    // PflichtfelderPruefen returns true when something is missing, not when all is well. Here
    // leer1, leer2 and leer3 count, which gives the 3 in the message: three blanks are as good as
    // empty, while a label with text counts as filled.
    void pflichtfelderZaehlenUndFokussieren()
    {
        QWidget fenster;
        auto* voll = new QLineEdit(QStringLiteral("da"), &fenster);
        auto* leer1 = new QLineEdit(&fenster);
        auto* leer2 = new QLineEdit(&fenster);
        auto* leer3 = new QLineEdit(QStringLiteral("   "), &fenster);
        auto* beschriftung = new QLabel(QStringLiteral("x"), &fenster);
        auto* knopf = new QPushButton(&fenster); // hat keinen Text als Feld: wird übergangen
        fenster.show();
        // QApplication::focusWidget() is null while no window of the application is active, so the
        // focus check below needs this wait.
        QVERIFY(QTest::qWaitForWindowActive(&fenster));

        QVERIFY(PflichtfelderPruefen({ voll, leer1, leer2, leer3, beschriftung, knopf }));
        QCOMPARE(m_meldungen.gezeigt.size(), 1);
        QCOMPARE(m_meldungen.gezeigt[0].symbol, Symbol::Fehler);
        QVERIFY(
            m_meldungen.gezeigt[0].text.startsWith(QStringLiteral("Sie haben 3 Feld(er) nicht mit Daten gefüllt.\n")));
        // The focus goes to the first empty field in list order, skipping voll, which stands
        // before it.
        QCOMPARE(QApplication::focusWidget(), leer1);
        QVERIFY(leer1->palette().color(QPalette::Base) != voll->palette().color(QPalette::Base));

        leer1->setText(QStringLiteral("a"));
        leer2->setText(QStringLiteral("b"));
        leer3->setText(QStringLiteral("c"));
        QVERIFY(!PflichtfelderPruefen({ voll, leer1, leer2, leer3 }));
        // Still 1: a check that finds nothing missing shows no further message.
        QCOMPARE(m_meldungen.gezeigt.size(), 1);
        QCOMPARE(leer1->palette().color(QPalette::Base), voll->palette().color(QPalette::Base));
    }

    void pflichtfeldmarkierung_data()
    {
        QTest::addColumn<QString>("art");
        QTest::newRow("Textfeld") << QStringLiteral("text");
        QTest::newRow("Liste mit freier Eingabe") << QStringLiteral("liste");
        QTest::newRow("mehrzeiliges Feld") << QStringLiteral("mehrzeilig");
        QTest::newRow("Kontrollkästchen") << QStringLiteral("kaestchen");
    }

    /// Ein leeres Pflichtfeld ist hell getönt, nicht grau wie ein gesperrtes, und wird beim Füllen wieder normal.
    void pflichtfeldmarkierung()
    {
        // Each row builds one kind of field plus a matching way to fill it, then runs the same
        // sequence: note the normal colour, check, compare the mark, fill, compare with normal
        // again.
        QFETCH(QString, art);
        QWidget fenster;
        QWidget* feld = nullptr;
        // Fills the field through simulated keys or a click, as a user would. The lambdas hold
        // plain pointers, which stay valid because fenster owns the widgets and outlives this
        // variable.
        std::function<void()> fuellen;
        QPalette::ColorRole rolle = QPalette::Base;
        if (art == QLatin1String("text")) {
            auto* e = new QLineEdit(&fenster);
            feld = e;
            fuellen = [e] { QTest::keyClicks(e, QStringLiteral("Muster")); };
        } else if (art == QLatin1String("liste")) {
            auto* c = new QComboBox(&fenster);
            c->setEditable(true);
            feld = c;
            fuellen = [c] { QTest::keyClicks(c->lineEdit(), QStringLiteral("50667")); };
        } else if (art == QLatin1String("mehrzeilig")) {
            auto* t = new QPlainTextEdit(&fenster);
            feld = t;
            fuellen = [t] { QTest::keyClicks(t, QStringLiteral("Notiz")); };
        } else {
            auto* k = new QCheckBox(QStringLiteral("Datenschutz zugestimmt"), &fenster);
            feld = k;
            // For the check box the mark is looked for in the Window role, while the other kinds
            // are compared through Base.
            rolle = QPalette::Window;
            fuellen = [k] { k->click(); };
        }
        fenster.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fenster));
        // Read only after the window is exposed, so that palette changes made by the style while
        // showing are already part of the normal colour.
        const QColor normal = feld->palette().color(rolle);
        // Serves only as a colour reference: its Base colour is what a locked field looks like.
        QLineEdit gesperrt;
        EingabenSperren(true, { &gesperrt });

        QVERIFY(PflichtfelderPruefen({ feld }));
        const QColor markiert = feld->palette().color(rolle);
        QVERIFY(markiert != normal);
        QVERIFY2(markiert != gesperrt.palette().color(QPalette::Base), "markiert sieht aus wie gesperrt");
        // Both values run from 0 to 255. Pure grey has saturation 0, so more than 20 demands a
        // visible tint, and a value above 200 keeps it light.
        QVERIFY2(markiert.hsvSaturation() > 20 && markiert.value() > 200, qPrintable(markiert.name()));

        fuellen();
        // There is no second PflichtfelderPruefen call before this line, so the mark has to vanish
        // through the input itself.
        QCOMPARE(feld->palette().color(rolle), normal);
        // Wieder geleert und geprüft, wird es wieder markiert, und wieder gefüllt, wieder normal.
        if (auto* e = qobject_cast<QLineEdit*>(feld)) {
            // The second round guards against the mark colour being remembered as the normal one:
            // after refilling, the field must return to normal and not to markiert. Only the plain
            // text field goes through it, as the cast gives null for the other kinds.
            e->clear();
            QVERIFY(PflichtfelderPruefen({ feld }));
            QCOMPARE(feld->palette().color(rolle), markiert);
            fuellen();
            QCOMPARE(feld->palette().color(rolle), normal);
        }
    }

    // An empty label and an unchecked box count as missing and a checked box does not, hence 2 out
    // of three.
    void pflichtfelderBeschriftungUndKontrollkaestchen()
    {
        QLabel leer;
        QCheckBox aus;
        QCheckBox an;
        an.setChecked(true);
        QVERIFY(PflichtfelderPruefen({ &leer, &aus, &an }));
        // value(0) returns a default entry if no message was caught, so the check fails cleanly
        // where an index would run past the end of the list.
        QVERIFY(m_meldungen.gezeigt.value(0).text.startsWith(QStringLiteral("Sie haben 2 Feld(er)")));
    }

    void pflichtfelderNennenDieFelder_data()
    {
        QTest::addColumn<QString>("aufbau");
        QTest::addColumn<QString>("genannt");
        QTest::newRow("Formularzeile") << "formular"
                                       << "„Name“";
        QTest::newRow("Beschriftung mit Partner und Kürzel") << "partner"
                                                             << "„Straße“";
        QTest::newRow("zugänglicher Name") << "zugaenglich"
                                           << "„Kontoinhaber“";
        QTest::newRow("leere Liste") << "liste"
                                     << "„Erlöskonto“ (die Liste ist leer)";
    }

    // The message ends with the name of the missing field, and each row offers that name from a
    // different source. Decoration is dropped on the way: "&Straße:" is quoted as „Straße“ and
    // "Erlöskonto:" as „Erlöskonto“. A combo box without entries also gets a hint that its list is
    // empty.
    void pflichtfelderNennenDieFelder()
    {
        QFETCH(QString, aufbau);
        QFETCH(QString, genannt);
        QWidget fenster;
        auto* formular = new QFormLayout(&fenster);
        QWidget* feld = nullptr;
        if (aufbau == QLatin1String("liste")) {
            feld = new QComboBox(&fenster);
            formular->addRow(QStringLiteral("Erlöskonto:"), feld);
        } else {
            feld = new QLineEdit(&fenster);
            if (aufbau == QLatin1String("formular")) {
                formular->addRow(QStringLiteral("Name"), feld);
            } else if (aufbau == QLatin1String("partner")) {
                auto* beschriftung = new QLabel(QStringLiteral("&Straße:"), &fenster);
                // The label is both buddy and row label of the field, and its text carries the
                // shortcut mark that must not show up in the message.
                beschriftung->setBuddy(feld);
                formular->addRow(beschriftung, feld);
            } else {
                feld->setAccessibleName(QStringLiteral("Kontoinhaber"));
                // Added without a label, so the accessible name is the only name this field has.
                formular->addRow(feld);
            }
        }
        // A filled field placed first in the check shows that it is neither counted nor named.
        auto* voll = new QLineEdit(QStringLiteral("da"), &fenster);
        formular->addRow(QStringLiteral("Ort"), voll);
        QVERIFY(PflichtfelderPruefen({ voll, feld }));
        QCOMPARE(m_meldungen.gezeigt.size(), 1);
        const QString text = m_meldungen.gezeigt[0].text;
        QVERIFY2(text.startsWith(QStringLiteral("Sie haben 1 Feld(er) nicht mit Daten gefüllt.\n")), qPrintable(text));
        QVERIFY2(text.endsWith(QStringLiteral("Nicht gefüllt: ") + genannt), qPrintable(text));
    }

    // The steps are 0 for first, 1 for back, 2 for forward and 3 for last. Positions start at 0,
    // and the test passes a count of 5, so 4 is the last record. Stepping past either end stays
    // put: forward from 4 gives 4, back from 0 gives 0.
    void navigieren_data()
    {
        QTest::addColumn<int>("schritt");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("neu");
        QTest::addColumn<QList<bool>>("freigaben"); // erster, vorheriger, nächster, letzter
        QTest::newRow("zum ersten") << 0 << 3 << 0 << QList<bool> { false, false, true, true };
        QTest::newRow("zum letzten") << 3 << 1 << 4 << QList<bool> { true, true, false, false };
        QTest::newRow("vor am ende") << 2 << 4 << 4 << QList<bool> { true, true, false, false };
        QTest::newRow("zurück am anfang") << 1 << 0 << 0 << QList<bool> { false, false, true, true };
        // The two false values do not mean that forward is barred at position 2. They are the
        // starting state set by the test, which a forward step from the middle leaves alone. The
        // row for going back mirrors this.
        QTest::newRow("vor in der mitte") << 2 << 1 << 2 << QList<bool> { true, true, false, false };
        QTest::newRow("zurück in der mitte") << 1 << 3 << 2 << QList<bool> { false, false, true, true };
    }
    void navigieren()
    {
        QFETCH(int, schritt);
        QFETCH(int, position);
        QFETCH(int, neu);
        QFETCH(QList<bool>, freigaben);
        QPushButton k[4];
        // Ausgangslage: die Knöpfe, die der Schritt nicht anfasst, behalten ihren Zustand.
        k[0].setEnabled(schritt != 1);
        // Back starts with first and previous disabled and the other two enabled, and every other
        // step starts the opposite way round. Changing this start changes the expected values of
        // the two middle rows.
        k[1].setEnabled(schritt != 1);
        k[2].setEnabled(schritt == 1);
        k[3].setEnabled(schritt == 1);
        QCOMPARE(DatensatzNavigieren({ &k[0], &k[1], &k[2], &k[3] }, schritt, position, 5), neu);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(k[i].isEnabled(), freigaben[i]);
    }

    // With a count of 0 there is no valid position, so the result is -1. New buttons are enabled
    // by default, so finding all four disabled shows that the call did it.
    void navigierenLeereMenge()
    {
        QPushButton k[4];
        QCOMPARE(DatensatzNavigieren({ &k[0], &k[1], &k[2], &k[3] }, 2, 0, 0), -1);
        for (auto& b : k)
            QVERIFY(!b.isEnabled());
    }

    // The first call on a column sorts ascending and brings "a" to the top, the second call on the
    // same column sorts descending and brings up "c". The check reads the model directly, so the
    // sort has to reorder the model's own rows.
    void spalteSortierenWechseltRichtung()
    {
        QStandardItemModel modell;
        for (const char* t : { "b", "c", "a" })
            modell.appendRow(new QStandardItem(QString::fromLatin1(t)));
        QTreeView liste;
        liste.setModel(&modell);
        SpalteSortieren(&liste, 0);
        QCOMPARE(modell.item(0)->text(), QStringLiteral("a"));
        SpalteSortieren(&liste, 0);
        QCOMPARE(modell.item(0)->text(), QStringLiteral("c"));
    }

    void eingabenSperren()
    {
        QLineEdit feld;
        QLineEdit nurLesen;
        nurLesen.setReadOnly(true);
        // A null pointer in the list must be tolerated.
        EingabenSperren(true, { &feld, &nurLesen, nullptr });
        QVERIFY(!feld.isEnabled());
        EingabenSperren(false, { &feld, &nurLesen });
        QVERIFY(feld.isEnabled() && nurLesen.isEnabled());
        // Unlocking does not make both fields look alike: a read-only field keeps a background of
        // its own even though it is enabled again.
        QVERIFY(feld.palette().color(QPalette::Base) != nurLesen.palette().color(QPalette::Base));
    }

    // Null and empty text both give way to the default, so the empty text with default 0 yields
    // "0". A format is applied to whichever value wins, the default included: 0 with "0.00"
    // becomes "0,00". The results use a decimal comma and a dot for thousands, so 1234.5 becomes
    // "1.234,50".
    void wertOderVorgabe_data()
    {
        QTest::addColumn<QVariant>("wert");
        QTest::addColumn<QVariant>("vorgabe");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("ergebnis");
        QTest::newRow("null") << QVariant() << QVariant(QStringLiteral("-")) << QString() << "-";
        QTest::newRow("leer") << QVariant(QString()) << QVariant(0) << QString() << "0";
        QTest::newRow("wert") << QVariant(QStringLiteral("x")) << QVariant(QStringLiteral("-")) << QString() << "x";
        QTest::newRow("datum") << QVariant(QDate(2026, 3, 4)) << QVariant() << "dd.MM.yyyy"
                               << "04.03.2026";
        QTest::newRow("betrag") << QVariant(1234.5) << QVariant() << "#,##0.00"
                                << "1.234,50";
        QTest::newRow("vorgabe formatiert") << QVariant() << QVariant(0) << "0.00"
                                            << "0,00";
    }
    void wertOderVorgabe()
    {
        QFETCH(QVariant, wert);
        QFETCH(QVariant, vorgabe);
        QFETCH(QString, format);
        QFETCH(QString, ergebnis);
        QCOMPARE(WertOderVorgabe(wert, vorgabe, format), ergebnis);
    }

    void datensatzVorhanden()
    {
        Testumgebung u;
        // The doubled quote is SQL notation, so the stored text is O'Brien with a single one, just
        // as the search below passes it.
        u.sql(QStringLiteral("INSERT INTO Meldungen (ID, DE) VALUES (9000, 'O''Brien')"));
        QVERIFY(DatensatzVorhanden(
            QStringLiteral("Meldungen"), QStringLiteral("ID"), QStringLiteral("DE"), QStringLiteral("O'Brien")));
        // Pasted into the SQL text unescaped, this value would turn the condition into one that
        // holds for every row. False shows that it is compared as plain text.
        QVERIFY(!DatensatzVorhanden(
            QStringLiteral("Meldungen"), QStringLiteral("ID"), QStringLiteral("DE"), QStringLiteral("' OR '1'='1")));
        QVERIFY(!DatensatzVorhanden(QStringLiteral("Meldungen; DROP TABLE Anwender"), QStringLiteral("ID"),
            QStringLiteral("DE"), QStringLiteral("x")));
        // Up to here nothing was shown, not even for the odd table name. The missing column name
        // in the next call is what brings up a message, under a title other than the session's
        // usual one.
        QVERIFY(m_meldungen.gezeigt.isEmpty());
        QVERIFY(!DatensatzVorhanden(QStringLiteral("Meldungen"), QString(), QStringLiteral("DE"), QStringLiteral("x")));
        QCOMPARE(m_meldungen.gezeigt.size(), 1);
        QVERIFY(m_meldungen.gezeigt[0].titel != sitzung().Meldungstitel);
    }

    void positionenNeuNummerieren()
    {
        Testumgebung u;
        // Eine Tabelle mit Position ohne eindeutigen Schlüssel auf Pos, wie die Notizen eines Mitglieds.
        u.sql(QStringLiteral(
            "CREATE TABLE Notizen (ID INTEGER PRIMARY KEY, FirmenID INTEGER, MitgliederID BIGINT, Pos INTEGER)"));
        // Has both a duplicate and a gap. Renumbering turns 1, 2, 2, 5 into 1, 2, 3, 4.
        const QList<int> vorher { 1, 2, 2, 5 };
        for (int i = 0; i < vorher.size(); ++i)
            u.sql(QStringLiteral("INSERT INTO Notizen (ID, FirmenID, MitgliederID, Pos) VALUES (%1, 1, 40000, %2)")
                      .arg(i + 1)
                      .arg(vorher[i]));
        // Same member but another FirmenID. Its 7 must survive, which shows that only rows of the
        // session's company are renumbered.
        u.sql(QStringLiteral("INSERT INTO Notizen (ID, FirmenID, MitgliederID, Pos) VALUES (10, 2, 40000, 7)"));
        sitzung().FirmenID = 1;
        QVERIFY(PositionenNeuNummerieren(40000, QStringLiteral("MitgliederID"), QStringLiteral("Notizen")));
        // The parentheses around the list keep its commas from being read as separate macro
        // arguments.
        QCOMPARE(positionen(u, QStringLiteral("SELECT Pos FROM Notizen ORDER BY ID")), (QList<int> { 1, 2, 3, 4, 7 }));
        // No row belongs to member 1, and having nothing to renumber also returns false.
        QVERIFY(!PositionenNeuNummerieren(1, QStringLiteral("MitgliederID"), QStringLiteral("Notizen")));
        // A table that does not exist makes the call fail with false, and the failure is recorded
        // in Logbuch under the routine's name.
        QVERIFY(!PositionenNeuNummerieren(40000, QStringLiteral("MitgliederID"), QStringLiteral("GibtEsNicht")));
        QCOMPARE(u.wert(QStringLiteral("SELECT Funktionsname FROM Logbuch")).toString(),
            QStringLiteral("PositionenNeuNummerieren"));
    }

    // Pos is part of the primary key here, so no two rows may share a number even for a moment.
    // Going upwards works: 2 becomes 1, then 4 becomes 2, then 9 becomes 3. Moving 4 to 2 first
    // would collide with the row still holding 2.
    void positionImPrimaerschluessel()
    {
        Testumgebung u;
        u.sql(QStringLiteral("CREATE TABLE Zeilen (FirmenID INTEGER, MitgliederID BIGINT, Pos INTEGER, "
                             "PRIMARY KEY (FirmenID, MitgliederID, Pos))"));
        for (int p : { 2, 4, 9 })
            u.sql(QStringLiteral("INSERT INTO Zeilen VALUES (1, 7, %1)").arg(p));
        QVERIFY(PositionenNeuNummerieren(7, QStringLiteral("MitgliederID"), QStringLiteral("Zeilen")));
        QCOMPARE(positionen(u, QStringLiteral("SELECT Pos FROM Zeilen ORDER BY Pos")), (QList<int> { 1, 2, 3 }));
    }

    // The row at 3 can be moved to 1, then the trigger stops the row at 5. Both must end up with
    // their old numbers, while the log entry about the failure has to outlast that undoing.
    void gescheitertesNummerierenBleibtImLogbuch()
    {
        Testumgebung u;
        u.sql(QStringLiteral(
            "CREATE TABLE Notizen (ID INTEGER PRIMARY KEY, FirmenID INTEGER, MitgliederID BIGINT, Pos INTEGER)"));
        for (int p : { 3, 5 })
            u.sql(QStringLiteral("INSERT INTO Notizen (ID, FirmenID, MitgliederID, Pos) VALUES (%1, 1, 7, %1)").arg(p));
        // Die zweite Zeile lässt sich nicht umnummerieren: die erste ist dann schon geändert.
        u.abbruchAusloeser(QStringLiteral("gesperrt"), QStringLiteral("BEFORE UPDATE OF Pos ON Notizen"),
            QStringLiteral("OLD.Pos = 5"), QStringLiteral("Zeile gesperrt"));
        sitzung().FirmenID = 1;
        QVERIFY(!PositionenNeuNummerieren(7, QStringLiteral("MitgliederID"), QStringLiteral("Notizen")));
        QCOMPARE(positionen(u, QStringLiteral("SELECT Pos FROM Notizen ORDER BY ID")), (QList<int> { 3, 5 }));
        // The description must contain the trigger's own text, so the database's error message has
        // to reach the log. Exactly one such entry is expected.
        QCOMPARE(u.wert(QStringLiteral("SELECT COUNT(*) FROM Logbuch WHERE Funktionsname = 'PositionenNeuNummerieren' "
                                       "AND Beschreibung = 'Fehler beim nummerieren der PositionenNeuNummerieren' "
                                       "AND Description LIKE '%Zeile gesperrt%'"))
                     .toInt(),
            1);
        // This failure is reported through the return value and the log only, without a message on
        // screen.
        QVERIFY(m_meldungen.gezeigt.isEmpty());
    }
};

QTEST_MAIN(tst_fensterhilfen)
#include "tst_fensterhilfen.moc"
