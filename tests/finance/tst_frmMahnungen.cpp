/*
 * The three test slots fill a fresh test environment with members and debit positions, set the
 * client in the shared session, open the dunning window and check what it lists and opens. Rows
 * are read through the model behind the tree view, and the window is driven through its function
 * box and then ausfuehren or the execute button. Windows that open as a result are searched for
 * among the application's top-level widgets. Data and client number are in place before the window
 * is created, because the tests read the list straight afterwards without reloading it.
 */
#include "../reports/Berichtsbestand.h"
#include "Bedienung.h"
#include "Meldungsfaenger.h"
#include "Sitzung.h"
#include "Testumgebung.h"
#include "frmBerichtVorschau.h"
#include "frmMahnungen.h"
#include "frmSepaEinzeldatensatz.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTest>
#include <QTreeView>

/**
 * Die Mahnungsübersicht über zurückgebuchte Positionen eines Laufs: welche Zeilen mit welcher
 * Stufe erscheinen und dass "Bearbeiten ..." die Position der gewählten Zeile öffnet.
 */
class tst_frmMahnungen : public QObject {
    Q_OBJECT

    Meldungsfaenger m_meldungen;

    /// Vier Positionen des Laufs 7: drei zurückgebucht (Stufe 1 ohne Wahl, 2 und 3), eine nicht.
    static void positionenAnlegen(const Testumgebung& u)
    {
        // The number carries through into the records: member nr gets Pos nr - 1 and a debit of 10
        // + nr, and a returned debit gets 10 + nr plus .5 as its returned amount. Member 2 has Pos
        // 1, debit 12 and return 12.5, so a list that showed the debit instead of the return would
        // be noticed.
        const QList<std::tuple<int, const char*, const char*, const char*, bool, const char*>> mitglieder {
            { 1, "Herr", "Albers", "Bremen", true, "0" },
            { 2, "Frau", "Becker", "Köln", true, "Stufe 2" },
            { 3, "Frau", "Cordes", "Essen", true, "Stufe 3" },
            { 4, "Herr", "Dahl", "Kiel", false, "0" },
        };
        for (const auto& [nr, anrede, name, ort, zurueck, stufe] : mitglieder) {
            // arg(nr) replaces both places of %1, then the three-argument call fills %2 to %4. The
            // salutation is looked up by its text, so the test does not depend on the numbers used
            // in Anreden.
            u.sql(QStringLiteral("INSERT INTO Mitgliederstamm (FirmenID, MitgliederID, AnredeID, Name, Vorname, Ort, "
                                 "Telefon, NaechsteFaelligkeit, DatumAnlage, Anwender) VALUES (1, %1, (SELECT MIN(AnredeID) FROM Anreden "
                                 "WHERE Anrede = '%2'), '%3', 'Eva', '%4', '0421-%1', '2026-04-10', '2026-01-02 10:00:00', 'Test')")
                      .arg(nr)
                      .arg(QString::fromUtf8(anrede), QString::fromUtf8(name), QString::fromUtf8(ort)));
            // %4 occurs twice, so RueckbuchungJN and MahnungJN get the same value. For member 4
            // both are FALSE and the returned amount is 0.
            u.sql(QStringLiteral("INSERT INTO SepaPositionen (SepaIndex, Pos, Art, FirmenID, MitgliederID, Empfaenger, "
                                 "IBAN, Betrag, AusfuehrungDatum, RueckbuchungJN, RueckbuchungsBetrag, MahnungJN, Stufe) "
                                 "VALUES (7, %1 - 1, 'L', 1, %1, 'Eva %2', 'DE02100400100001000001', %3, '2026-03-15', "
                                 "%4, %5, %4, '%6')")
                      .arg(nr)
                      .arg(QLatin1String(name))
                      .arg(10 + nr)
                      .arg(zurueck ? QStringLiteral("TRUE") : QStringLiteral("FALSE"))
                      .arg(zurueck ? QString::number(10 + nr) + QStringLiteral(".5") : QStringLiteral("0"))
                      .arg(QLatin1String(stufe)));
        }
    }

    static QList<frmSepaEinzeldatensatz*> einzelfenster()
    {
        // A closed window may still exist as a widget, so only visible ones count as open.
        QList<frmSepaEinzeldatensatz*> offen;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<frmSepaEinzeldatensatz*>(w); f && f->isVisible())
                offen.append(f);
        return offen;
    }

private slots:
    // QtTest runs init before and cleanup after each test function, so the capture of messages is
    // switched on anew for every test.
    void init() { m_meldungen.einschalten(Antwort::Ok); }
    void cleanup() { Meldungsfaenger::ausschalten(); }

    void listeUndBearbeiten()
    {
        Testumgebung u;
        positionenAnlegen(u);
        // The inserted records belong to client 1, so the session must point to it before the
        // window reads its list.
        sitzung().FirmenID = 1;
        auto* fenster = new frmMahnungen;
        fenster->resize(980, 360);
        fenster->show();
        auto* liste = kind<QTreeView>(*fenster, QStringLiteral("lvMahnungen"));
        QAbstractItemModel* m = liste->model();
        QStringList zeilen;
        for (int z = 0; z < m->rowCount(); ++z) {
            QStringList zellen;
            // Columns 1, 5 and 6 are left out of the comparison. Column 7 is the returned amount
            // and 8 the level; the sorting further down relies on these same numbers.
            for (int s : { 0, 2, 3, 4, 7, 8, 9, 10 })
                zellen.append(m->index(z, s).data().toString());
            zeilen.append(zellen.join(u'|'));
        }
        const QString euro = sitzung().Waehrungszeichen;
        // Member 4 is missing because its debit was not returned, and the stored level "0" appears
        // as Stufe 1. The amounts are the returned ones: 10 + 1 and .5 give 11,50.
        QCOMPARE(zeilen,
            QStringList({ "1|Herr|Albers, Eva|Bremen|11,50 " + euro + "|Stufe 1|7|15.03.2026",
                "2|Frau|Becker, Eva|Köln|12,50 " + euro + "|Stufe 2|7|15.03.2026",
                "3|Frau|Cordes, Eva|Essen|13,50 " + euro + "|Stufe 3|7|15.03.2026" }));

        // Jede Funktion ist wählbar; die Zeilen lassen sich für die Mahnbriefe ankreuzen.
        auto* funktion = kind<QComboBox>(*fenster, QStringLiteral("cmbFunktion"));
        const auto* eintraege = qobject_cast<const QStandardItemModel*>(funktion->model());
        QVERIFY(eintraege->item(int(frmMahnungen::Funktion::Drucken))->isEnabled());
        QCOMPARE(m->index(0, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        QVERIFY(eintraege->item(int(frmMahnungen::Funktion::Gesamtliste))->isEnabled());
        // No function has been chosen yet, so the button is disabled; the next test checks that it
        // is enabled after a choice.
        QVERIFY(!kind<QPushButton>(*fenster, QStringLiteral("cmdAusfuehren"))->isEnabled());

        // If the variable is set, a picture of the window is saved to that path, still in the
        // unsorted state; the wait gives the window time to paint. If it is empty, the step is
        // skipped.
        if (const QString bild = qEnvironmentVariable("TAV_BILDSCHIRMFOTO"); !bild.isEmpty()) {
            QTest::qWait(200);
            QVERIFY(fenster->grab().save(bild));
        }

        // Nach Stufe absteigend sortiert, zeigt die erste Zeile die Stufe 3.
        liste->sortByColumn(8, Qt::DescendingOrder);
        // The sort rearranges the model behind the view, so row 0 is looked up after it and now
        // means the highest level.
        liste->setCurrentIndex(m->index(0, 0));
        QCOMPARE(fenster->gewaehlteMahnung()->MitgliederID, 3);
        funktion->setCurrentIndex(int(frmMahnungen::Funktion::Bearbeiten));
        fenster->ausfuehren();
        QWidget* einzel = nullptr;
        // The window is recognised by its object name. If none is found, einzel stays null and the
        // check after the loop ends the test before anything is read from it.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmSepaEinzeldatensatz"))
                einzel = w;
        QVERIFY(einzel);
        QCOMPARE(kind(*einzel, QStringLiteral("txtMitgliederID"))->text(), QStringLiteral("3"));
        QCOMPARE(kind(*einzel, QStringLiteral("txtRueckbuchungsBetrag"))->text(), QStringLiteral("13,50"));
        einzel->close();
        fenster->close();
    }

    void bearbeitenOeffnetDiePositionDerGewaehltenZeile()
    {
        Testumgebung u;
        positionenAnlegen(u);
        // Ein zweiter Beitrag von Becker im selben Lauf kam ebenfalls zurück.
        u.sql(QStringLiteral("INSERT INTO SepaPositionen (SepaIndex, Pos, Art, FirmenID, MitgliederID, Empfaenger, IBAN, "
                             "Betrag, AusfuehrungDatum, RueckbuchungJN, RueckbuchungsBetrag, MahnungJN, Stufe) VALUES "
                             "(7, 9, 'L', 1, 2, 'Eva Becker', 'DE02100400100001000001', 40, '2026-03-15', TRUE, 40, "
                             "TRUE, 'Stufe 1')"));
        sitzung().FirmenID = 1;
        auto* fenster = new frmMahnungen;
        fenster->show();
        auto* liste = kind<QTreeView>(*fenster, QStringLiteral("lvMahnungen"));
        auto* funktion = kind<QComboBox>(*fenster, QStringLiteral("cmbFunktion"));
        funktion->setCurrentIndex(int(frmMahnungen::Funktion::Bearbeiten));
        QVERIFY(kind<QPushButton>(*fenster, QStringLiteral("cmdAusfuehren"))->isEnabled());

        // Ohne gewählte Zeile sagt die Funktion, was fehlt, und öffnet nichts.
        liste->setCurrentIndex(QModelIndex());
        // Earlier messages are dropped so that the count of 1 comes from this call alone.
        m_meldungen.gezeigt.clear();
        fenster->ausfuehren();
        QCOMPARE(m_meldungen.gezeigt.size(), 1);
        QCOMPARE(einzelfenster().size(), 0);

        // Nach Betrag absteigend steht Beckers zweite Rückbuchung (40,00) oben.
        liste->sortByColumn(7, Qt::DescendingOrder);
        QCOMPARE(liste->model()->index(0, 3).data().toString(), QStringLiteral("Becker, Eva"));
        liste->setCurrentIndex(liste->model()->index(0, 0));
        fenster->ausfuehren();
        QList<frmSepaEinzeldatensatz*> offen = einzelfenster();
        QCOMPARE(offen.size(), 1);
        // Member 2 has Pos 1 and Pos 9 in run 7, so the member number alone would not tell which
        // return was meant. The 9 shows that the position of the selected row is opened.
        QCOMPARE(offen.first()->gezeigtePosition(), 9);
        QCOMPARE(kind(*offen.first(), QStringLiteral("txtRueckbuchungsBetrag"))->text(), QStringLiteral("40,00"));
        // Beide Beiträge des Mitglieds in diesem Lauf sind erreichbar.
        QVERIFY(kind<QPushButton>(*offen.first(), QStringLiteral("cmdNav0"))->isVisibleTo(offen.first()));
        QCOMPARE(offen.first()->anzahl(), 2);
        offen.first()->close();
        fenster->close();
    }

    void gesamtlisteZeigtDieMahnungenDesMandanten()
    {
        Testumgebung u;
        positionenAnlegen(u);
        sitzung().FirmenID = 1;
        auto* fenster = new frmMahnungen;
        kind<QComboBox>(*fenster, QStringLiteral("cmbFunktion"))->setCurrentIndex(int(frmMahnungen::Funktion::Gesamtliste));
        // click() has no effect on a disabled button, so the function must be chosen first. The
        // window itself need not be shown for this.
        kind<QPushButton>(*fenster, QStringLiteral("cmdAusfuehren"))->click();
        QList<frmBerichtVorschau*> vorschauen;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* v = qobject_cast<frmBerichtVorschau*>(w); v && v->isVisible())
                vorschauen.append(v);
        QCOMPARE(vorschauen.size(), 1);
        QCOMPARE(vorschauen.first()->windowTitle(), QStringLiteral("Mahnungsübersicht"));
        const QString pdf = QDir(u.programmordner()).filePath(QStringLiteral("mahnungen.pdf"));
        QVERIFY(vorschauen.first()->pdfExportieren(pdf));
        const QStringList text = berichtsbestand::pdfZeilen(pdf);
        for (const char* name : { "Albers", "Becker", "Cordes" })
            QVERIFY2(berichtsbestand::zeileMit(text, { QString::fromLatin1(name) }), name);
        // Both texts must stand in the same line of the report, which ties the amount to its
        // member.
        QVERIFY(berichtsbestand::zeileMit(text, { QStringLiteral("Cordes"), QStringLiteral("13,50 €") }));
        QVERIFY(!berichtsbestand::zeileMit(text, { QStringLiteral("Dahl") }));
        QVERIFY(m_meldungen.gezeigt.isEmpty());
        vorschauen.first()->close();
        fenster->close();
    }
};

// QTEST_MAIN creates the application object that widgets need. The moc file is included below
// because the class with Q_OBJECT is defined in this .cpp file.
QTEST_MAIN(tst_frmMahnungen)
#include "tst_frmMahnungen.moc"
