/*
 * Operates the member and revenue statistics windows as a user would, by filling fields, switching
 * tabs and clicking buttons found by object name, and compares labels, lists and database rows
 * with amounts worked out by hand. Each test creates its own database and inserts its rows before
 * it opens the window. The member tests share one stock of six people, while the revenue tests
 * insert debits dated relative to today. Questions asked by the windows are caught and answered
 * with yes, so deletions go through and their texts can be checked afterwards.
 */
#include "Bedienung.h"
#include "Diagrammansicht.h"
#include "Meldungsfaenger.h"
#include "Testumgebung.h"
#include "frmMitgliederStatistik.h"
#include "frmUmsatzstatistik.h"

#include <QBrush>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QGraphicsView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

/// Die Fenster der Statistik mit kleinen Beständen: Zahlen, Löschen, Ausweise, Umsatzdiagramme.
class tst_frmStatistik : public QObject {
    Q_OBJECT

    Meldungsfaenger m_meldungen;

    // Six members who joined on six successive days in March 2026, so that one period takes them
    // all in: two with status 20, two with 200, one with 65 and one with 150. The tests address
    // list rows by this order, row 0 being Albers and row 5 Fuchs.
    static void bestand(const Testumgebung& u)
    {
        // Each pays 10, but Berger has EinzugsID 2 and is therefore collected quarterly. Only
        // Albers and Berger have a card date, and Berger's card has no end date. Fuchs has no
        // leaving date although his status is 150.
        u.sql(QStringLiteral("INSERT INTO Mitgliederstamm (FirmenID, MitgliederID, Verarbeitungsstatus, Name, MitgliedSeit, "
                             "NaechsteFaelligkeit, EinzugsID, Mitgliedsbetrag, Austrittsdatum, AusweisErstelltAm, AusweisGueltigBis, "
                             "DatumAnlage, Anwender) VALUES "
                             "(1, 1, 20, 'Albers', '2026-03-01', '2026-04-01', 1, 10, NULL, '2026-03-10', '03/2027', '2026-03-01 08:00:00', 'T'), "
                             "(1, 2, 20, 'Berger', '2026-03-02', '2026-04-01', 2, 10, NULL, '2026-03-11', NULL, '2026-03-01 08:00:00', 'T'), "
                             "(1, 3, 200, 'Cramer', '2026-03-03', '2026-04-01', 1, 10, '2026-03-20', NULL, NULL, '2026-03-01 08:00:00', 'T'), "
                             "(1, 4, 200, 'Dorn', '2026-03-04', '2026-04-01', 1, 10, '2026-03-21', NULL, NULL, '2026-03-01 08:00:00', 'T'), "
                             "(1, 5, 65, 'Ernst', '2026-03-05', '2026-04-01', 1, 10, NULL, NULL, NULL, '2026-03-01 08:00:00', 'T'), "
                             "(1, 6, 150, 'Fuchs', '2026-03-06', '2026-04-01', 1, 10, NULL, NULL, NULL, '2026-03-01 08:00:00', 'T')"));
        // Cramer wurde vor einem Jahr eingezogen: er bleibt anonymisiert stehen.
        u.sql(QStringLiteral("INSERT INTO SepaPositionen (SepaIndex, Pos, Art, FirmenID, MitgliederID, Betrag, AusfuehrungDatum) "
                             "VALUES (1, 0, 'L', 1, 3, 10, '%1')")
                  .arg(QDate::currentDate().addYears(-1).toString(Qt::ISODate)));
    }

    // Sets both ends of the period before refreshing, so the window never evaluates a half-changed
    // one. The tests for deleting and for cards fill the fields themselves and then change the tab
    // instead.
    static void zeitraum(frmMitgliederStatistik& f, const QString& von, const QString& bis)
    {
        kind(f, QStringLiteral("txtVon"))->setText(von);
        kind(f, QStringLiteral("txtBis"))->setText(bis);
        kind<QPushButton>(f, QStringLiteral("cmdAktualisieren"))->click();
    }

    static QString text(const QWidget& f, const char* name) { return kind<QLabel>(f, QString::fromLatin1(name))->text(); }

private slots:
    // Yes rather than Ok, because the deletion asks first and would otherwise not be carried out.
    void init() { m_meldungen.einschalten(Antwort::Ja); }
    void cleanup() { Meldungsfaenger::ausschalten(); }

    void zahlenMitAnteilen()
    {
        Testumgebung u;
        bestand(u);
        frmMitgliederStatistik f;
        zeitraum(f, QStringLiteral("01.03.2026"), QStringLiteral("31.03.2026"));
        // Two valid, one cancelled and two terminated make five; Ernst with status 65 appears only
        // in the total of six. The shares therefore do not add up to 100%.
        QCOMPARE(text(f, "lblGesamtanzahl"), QStringLiteral("6 = 100%"));
        QCOMPARE(text(f, "lblGueltig"), QStringLiteral("2 ~ 33,33%"));
        QCOMPARE(text(f, "lblStorniert"), QStringLiteral("1 ~ 16,67%"));
        QCOMPARE(text(f, "lblGekuendigt"), QStringLiteral("2 ~ 33,33%"));
        // Only the two valid members count towards the amounts. Berger brings 3 × 10 = 30 per
        // collection and Albers 10, so the shares are 30 and 10 out of 40.
        QCOMPARE(text(f, "lblVierteljaehrlich"), QStringLiteral("30,00 € ~ 75,00%"));
        QCOMPARE(text(f, "lblMonatlich"), QStringLiteral("10,00 € ~ 25,00%"));
        auto* liste = kind<QTreeView>(f, QStringLiteral("lvGesamt"));
        QCOMPARE(liste->model()->rowCount(), 6);
        // The list shows Berger's monthly contribution of 10, not the 30 that the label above
        // counts for a whole quarter.
        QCOMPARE(liste->model()->index(1, 10).data().toString(), QStringLiteral("10,00 €"));
        // 31 days are about 0.085 of a year, shown as 0,08.
        QCOMPARE(liste->model()->index(0, 3).data().toString(), QStringLiteral("0,08")); // 31 Tage bis zur Fälligkeit
        // Die Zeilen nach Statusklasse: gültig gewöhnlich, gekündigt rot, 65 grün, storniert blau.
        const auto farbe = [liste](int zeile) {
            const QVariant v = liste->model()->index(zeile, 6).data(Qt::ForegroundRole);
            return v.isValid() ? v.value<QBrush>().color() : QColor();
        };
        QCOMPARE(farbe(0), QColor());
        QCOMPARE(farbe(2), QColor(Qt::red));
        QCOMPARE(farbe(4), QColor(Qt::darkGreen));
        QCOMPARE(farbe(5), QColor(Qt::blue));
        // Ein Zeitraum ohne Mitglieder: Nullen, keine Division.
        zeitraum(f, QStringLiteral("01.03.2030"), QStringLiteral("31.03.2030"));
        // Without members the total loses its "= 100%", while the other labels keep their form
        // with a share of zero.
        QCOMPARE(text(f, "lblGesamtanzahl"), QStringLiteral("0"));
        QCOMPARE(text(f, "lblGueltig"), QStringLiteral("0 ~ 0,00%"));
        QCOMPARE(text(f, "lblJaehrlich"), QStringLiteral("0,00 € ~ 0,00%"));
        QCOMPARE(liste->model()->rowCount(), 0);
        // Ein vertipptes "Von" (31. April) gilt nicht still als "ohne Untergrenze": die Meldung nennt es.
        m_meldungen.gezeigt.clear();
        zeitraum(f, QStringLiteral("31.04.2026"), QStringLiteral("31.03.2030"));
        QCOMPARE(m_meldungen.gezeigt.size(), 1);
        QVERIFY2(m_meldungen.gezeigt[0].text.contains(QStringLiteral("31.04.2026")), qPrintable(m_meldungen.gezeigt[0].text));
        // If the bad date were simply dropped, the period would run from the beginning up to March
        // 2030 and all six members would be listed.
        QCOMPARE(liste->model()->rowCount(), 0);
    }

    void gekuendigteLoeschenMitAnonymisierung()
    {
        Testumgebung u;
        bestand(u);
        frmMitgliederStatistik f;
        kind(f, QStringLiteral("txtVon"))->setText(QStringLiteral("01.03.2026"));
        kind(f, QStringLiteral("txtBis"))->setText(QStringLiteral("31.03.2026"));
        // Changing the tab is enough to fill its list from the period entered above; the refresh
        // button is not needed.
        kind<QTabWidget>(f, QStringLiteral("tabReiter"))->setCurrentIndex(frmMitgliederStatistik::Storno);
        auto* liste = kind<QTreeView>(f, QStringLiteral("lvStorno"));
        // Eine Stornierung ohne Austrittsdatum steht unter ihrem Eintritt in der Liste.
        QCOMPARE(liste->model()->rowCount(), 1);
        QCOMPARE(liste->model()->index(0, 0).data().toString(), QStringLiteral("6"));
        // Switching from cancelled to terminated members reloads the list, which now holds Cramer
        // and Dorn.
        kind<QRadioButton>(f, QStringLiteral("optGekuendigt"))->setChecked(true);
        QCOMPARE(liste->model()->rowCount(), 2);
        auto* loeschen = kind<QPushButton>(f, QStringLiteral("cmdLoeschen"));
        // Deleting stays locked until something is ticked, so an empty selection cannot be sent
        // off.
        QVERIFY(!loeschen->isEnabled());
        // A click toggles the box and emits clicked as a user would, where setChecked would not
        // emit that signal. The box then offers the opposite action.
        kind<QCheckBox>(f, QStringLiteral("chkAlleStorno"))->click();
        QVERIFY(loeschen->isEnabled());
        QCOMPARE(kind<QCheckBox>(f, QStringLiteral("chkAlleStorno"))->text(), QStringLiteral("Alle abwählen"));
        loeschen->click();
        // The first message is the question with the number of selected members, the second the
        // result. The order matters for the two checks that follow.
        QVERIFY(m_meldungen.gezeigt.size() >= 2);
        QVERIFY2(m_meldungen.gezeigt[0].text.contains(QStringLiteral("2 ausgewählten")), qPrintable(m_meldungen.gezeigt[0].text));
        // Dorn has no debit and is removed. Cramer was debited a year ago, so his row has to stay
        // and only loses the personal data.
        QVERIFY2(m_meldungen.gezeigt[1].text.contains(QStringLiteral("1 Mitglieder gelöscht, 1 anonymisiert")),
            qPrintable(m_meldungen.gezeigt[1].text));
        QCOMPARE(u.wert(QStringLiteral("SELECT COUNT(*) FROM Mitgliederstamm WHERE MitgliederID = 4")).toInt(), 0);
        // Asks for the row and the missing name together, so a row that was deleted or left
        // unchanged would both give 0.
        QCOMPARE(u.wert(QStringLiteral("SELECT COUNT(*) FROM Mitgliederstamm WHERE MitgliederID = 3 AND Name IS NULL")).toInt(), 1);
        QCOMPARE(liste->model()->rowCount(), 1); // der anonymisierte steht noch (ohne Namen)
    }

    void ausweiseAllerGezeigtenVerlaengern()
    {
        Testumgebung u;
        bestand(u);
        frmMitgliederStatistik f;
        kind(f, QStringLiteral("txtVon"))->setText(QStringLiteral("01.03.2026"));
        kind(f, QStringLiteral("txtBis"))->setText(QStringLiteral("31.03.2026"));
        kind<QTabWidget>(f, QStringLiteral("tabReiter"))->setCurrentIndex(frmMitgliederStatistik::Ausweise);
        auto* liste = kind<QTreeView>(f, QStringLiteral("lvAusweise"));
        // Only members with a card date are listed here, so four of the six are missing.
        QCOMPARE(liste->model()->rowCount(), 2);
        kind<QCheckBox>(f, QStringLiteral("chkAlleAusweise"))->click();
        kind<QPushButton>(f, QStringLiteral("cmdVerlaengern"))->click();
        QCOMPARE(m_meldungen.gezeigt.last().text, QStringLiteral("Ausweis wurde verlängert"));
        // An existing end date moves on by one year, from 03/2027 to 03/2028.
        QCOMPARE(u.wert(QStringLiteral("SELECT AusweisGueltigBis FROM Mitgliederstamm WHERE MitgliederID = 1")).toString(), QStringLiteral("03/2028"));
        // Berger had no end date to extend. His becomes 03/2027, one year after March 2026, the
        // month in which he joined and got his card.
        QCOMPARE(u.wert(QStringLiteral("SELECT AusweisGueltigBis FROM Mitgliederstamm WHERE MitgliederID = 2")).toString(), QStringLiteral("03/2027"));
        // The list shows the new date without a further click, so the window reloads it after
        // extending.
        QCOMPARE(liste->model()->index(0, 7).data().toString(), QStringLiteral("03/2028"));
    }

    void umsatzZweierJahreMitDiagramm()
    {
        Testumgebung u;
        const int jahr = QDate::currentDate().year();
        // Last year gets one debit per month, 101 in January up to 112 in December. Every month
        // has a different amount, so a shifted or swapped month would be noticed.
        for (int monat = 1; monat <= 12; ++monat)
            u.sql(QStringLiteral("INSERT INTO SepaPositionen (SepaIndex, Pos, Art, FirmenID, MitgliederID, Betrag, AusfuehrungDatum) "
                                 "VALUES (%1, 0, 'L', 1, 1, %2, '%3')")
                      .arg(monat)
                      .arg(100 + monat)
                      .arg(QDate(jahr - 1, monat, 5).toString(Qt::ISODate)));
        // Run number 20 lies outside the numbers 1 to 12 used above, so this debit can be deleted
        // on its own later.
        u.sql(QStringLiteral("INSERT INTO SepaPositionen (SepaIndex, Pos, Art, FirmenID, MitgliederID, Betrag, AusfuehrungDatum) "
                             "VALUES (20, 0, 'L', 1, 1, 1234.56, '%1')")
                  .arg(QDate(jahr, 3, 5).toString(Qt::ISODate)));
        // Opened after the rows are in, because the choice of years comes from the data.
        frmUmsatzstatistik f;
        auto* erstesJahr = kind<QComboBox>(f, QStringLiteral("cmbJahr"));
        QCOMPARE(erstesJahr->count(), 2);
        QCOMPARE(erstesJahr->currentText(), QString::number(jahr));
        QCOMPARE(kind(f, QStringLiteral("txtJahr3"))->text(), QStringLiteral("1.234,56 €"));
        QCOMPARE(kind(f, QStringLiteral("txtJahr4"))->text(), QStringLiteral("0,00 €"));
        // Die Vergleichsansicht beginnt mit dem Vorjahr.
        QCOMPARE(kind<QComboBox>(f, QStringLiteral("cmbVergleichsjahr"))->currentText(), QString::number(jahr - 1));
        for (int monat = 1; monat <= 12; ++monat)
            QCOMPARE(kind(f, QStringLiteral("txtVergleichsjahr%1").arg(monat))->text(), QStringLiteral("%1,00 €").arg(100 + monat));
        // The twelve amounts average 106.50, and 12 × 106.50 = 1278.
        QCOMPARE(text(f, "lblVergleichsjahrSumme"), QStringLiteral("Summe: 1.278,00 €"));

        // Tabelle und Diagramm zeigen dieselben genauen Texte; das Diagramm speichert PNG und PDF.
        auto* dia = kind<Diagrammansicht>(f, QStringLiteral("diaJahr"));
        kind<QPushButton>(f, QStringLiteral("diaJahrUmschalten"))->click();
        QVERIFY(dia->zeigtTabelle());
        // Rows count from 0, so row 2 is March. The table gives the same text as the field
        // txtJahr3.
        QCOMPARE(dia->tabelle()->item(2, 0)->text(), QStringLiteral("1.234,56 €"));
        QTemporaryDir ordner;
        QVERIFY(dia->bildSpeichern(ordner.filePath(QStringLiteral("umsatz.png"))));
        QVERIFY(dia->pdfSpeichern(ordner.filePath(QStringLiteral("umsatz.pdf"))));
        // The size check rules out files that were created but hardly contain anything.
        QVERIFY(QFileInfo(ordner.filePath(QStringLiteral("umsatz.png"))).size() > 1000);
        QVERIFY(QFileInfo(ordner.filePath(QStringLiteral("umsatz.pdf"))).size() > 1000);

        // Ein Jahr ohne Umsatz in der ersten Ansicht: alle zwölf Felder auf 0,00 €.
        u.sql(QStringLiteral("DELETE FROM SepaPositionen WHERE SepaIndex = 20"));
        erstesJahr->setCurrentIndex(erstesJahr->findText(QString::number(jahr - 1)));
        // Setting the index from code does not emit activated, which Qt sends only for a choice
        // made by the user. The test therefore sends it itself so that the window loads the year.
        emit erstesJahr->activated(erstesJahr->currentIndex());
        QCOMPARE(kind(f, QStringLiteral("txtJahr1"))->text(), QStringLiteral("101,00 €"));
        // The test goes to last year and back because the fields still showed the amount deleted
        // above; choosing the year again makes the window read the data afresh.
        erstesJahr->setCurrentIndex(erstesJahr->findText(QString::number(jahr)));
        emit erstesJahr->activated(erstesJahr->currentIndex());
        for (int monat = 1; monat <= 12; ++monat)
            QCOMPARE(kind(f, QStringLiteral("txtJahr%1").arg(monat))->text(), QStringLiteral("0,00 €"));

        // No activated is sent here: for the chart type the window reacts to the change of index
        // alone.
        kind<QComboBox>(f, QStringLiteral("cmbArt"))->setCurrentIndex(3);
        QCOMPARE(dia->art(), Diagrammansicht::Art::Linie);
    }

    /// Im Fenster in seiner Größe beim Öffnen steht jeder Monat ganz unter seinem Balken, nicht "J...".
    void monateUnterDenBalkenLesbar()
    {
        Testumgebung u;
        u.sql(QStringLiteral("INSERT INTO SepaPositionen (SepaIndex, Pos, Art, FirmenID, MitgliederID, Betrag, AusfuehrungDatum) "
                             "VALUES (1, 0, 'L', 1, 1, 3729.50, '%1')")
                  .arg(QDate(QDate::currentDate().year(), 3, 5).toString(Qt::ISODate)));
        frmUmsatzstatistik f;
        // The labels depend on the real width of the chart, so the window has to be shown, and the
        // short wait lets its layout settle before the scene is read.
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QTest::qWait(50);
        auto* dia = kind<Diagrammansicht>(f, QStringLiteral("diaJahr"));
        QStringList beschriftungen;
        for (QGraphicsItem* item : dia->findChild<QGraphicsView*>()->scene()->items())
            if (auto* text = dynamic_cast<QGraphicsTextItem*>(item))
                beschriftungen.append(text->toPlainText());
        for (const QString& monat : { QStringLiteral("Jan"), QStringLiteral("Mär"), QStringLiteral("Jul"), QStringLiteral("Dez") })
            QVERIFY2(beschriftungen.contains(monat), qPrintable(beschriftungen.join(QLatin1Char('|'))));
    }
};

QTEST_MAIN(tst_frmStatistik)
#include "tst_frmStatistik.moc"
