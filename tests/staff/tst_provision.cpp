/*
 * Checks a team leader's commission list on two levels: through direct calls of
 * provisionszeileAnlegen and provisionszeileLoeschen, and through the widgets and slots of
 * frmPersonal. Test functions build their own Testumgebung, fill it with personalAnlegen and then
 * read the stored rows back with zeilen or tabelle. The rejection tests take a copy of the table
 * before the attempt and demand the same content afterwards. Messages go to m_meldungen instead of
 * the screen, so a test can compare their text and choose the answer to a question.
 */
#include "Auswahlliste.h"
#include "Bedienung.h"
#include "Fehlerprotokoll.h"
#include "Meldungsbox.h"
#include "Meldungsfaenger.h"
#include "Provisionsstaffel.h"
#include "Testumgebung.h"
#include "frmPersonal.h"

#include <QApplication>
#include <QLineEdit>
#include <QTabWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QTreeView>

/// Die Provisionsliste eines Teamleiters: Regeln beim Hinzufügen und Löschen, und das Register im Personalstamm.
class tst_provision : public QObject {
    Q_OBJECT

    Meldungsfaenger m_meldungen;

    /// Teamleiter 1 und 4, Personen 2 und 3 des Mandanten 1.
    static void personalAnlegen(const Testumgebung& u)
    {
        // The number is filled in first as %1, then both texts in one call as %2 and %3. u.sql
        // aborts the run on an error, so later code can rely on all four persons being there.
        for (auto [id, name, leiter] : { std::tuple { 1, "Chef", true }, std::tuple { 2, "Alpha", false },
                 std::tuple { 3, "Beta", false }, std::tuple { 4, "Chefin", true } })
            u.sql(QStringLiteral("INSERT INTO PersonalstammExtern (FirmenID, PersonalID, AnredeID, Name, Vorname, "
                                 "Strasse, Land, plz, Ort, TeamleiterJN) "
                                 "VALUES (1, %1, 6, '%2', 'Max', 'Weg 1', 'DE', '50667', 'Köln', %3)")
                      .arg(id)
                      .arg(QLatin1String(name), leiter ? QStringLiteral("TRUE") : QStringLiteral("FALSE")));
    }

    // Turns each row into Pos:PersonalID:Name:current rate:previous year's rate, so a whole list
    // can be compared in one QCOMPARE. The rates come from technisch() with a point and two
    // decimals: 5,5 and nothing for the previous year give "1:2:Alpha:5.50:0.00".
    static QStringList zeilen(qint64 leiter)
    {
        DbFehler fehler;
        QStringList text;
        for (const Provisionszeile& z : provisionszeilenLesen(1, leiter, &fehler))
            text.append(QStringLiteral("%1:%2:%3:%4:%5")
                            .arg(z.Pos)
                            .arg(z.PersonalID)
                            .arg(z.Name, z.ProvisionAktuell.technisch(), z.ProvisionVorjahr.technisch()));
        return text;
    }

    // Takes the rate in German notation, with a comma as decimal sign: "2,25" comes back from the
    // database as 2.25.
    static std::optional<Geld> satz(const char* text) { return Geld::ausText(QLatin1String(text)); }

    // Flattens every column of every row into one list, so an added, missing or altered row shows
    // up as a difference. The sort order is needed because SQL promises no row order without it,
    // and two snapshots could otherwise differ without a change.
    static QVariantList tabelle(const Testumgebung& u)
    {
        QSqlQuery q(u.db());
        q.exec(QStringLiteral("SELECT * FROM Personalstamm_Provision ORDER BY HauptPersonalID, Pos"));
        QVariantList werte;
        while (q.next())
            for (int i = 0; i < q.record().count(); ++i)
                werte.append(q.value(i));
        return werte;
    }

private slots:
    // Runs before each test function and each data row. With Ja as the default, the question
    // before a deletion is confirmed unless the test switches the answer itself.
    void init() { m_meldungen.einschalten(Antwort::Ja); }
    // Also runs after a failed comparison has left the test early, so the handler does not stay
    // installed for what follows.
    void cleanup() { Meldungsfaenger::ausschalten(); }

    // The last two columns tell the two kinds of refusal apart: either a message number (119 or
    // 120) with ausserhalb false, or number 0 with ausserhalb true.
    void hinzufuegenWeistUngueltigesAb_data()
    {
        QTest::addColumn<qint64>("person");
        QTest::addColumn<QString>("aktuell");
        QTest::addColumn<QString>("vorjahr");
        QTest::addColumn<int>("meldung");
        QTest::addColumn<bool>("ausserhalb");
        // The previous year's rate is valid here, so only the empty current rate can cause message
        // 120. Zero and negative current rates must lead to the same message.
        QTest::newRow("aktueller Satz fehlt") << qint64(3) << QString() << QStringLiteral("1") << 120 << false;
        QTest::newRow("aktueller Satz 0") << qint64(3) << QStringLiteral("0") << QString() << 120 << false;
        QTest::newRow("aktueller Satz negativ") << qint64(3) << QStringLiteral("-2") << QString() << 120 << false;
        // Person 2 is put on the list by the test before the attempt; the rate of 4 is valid,
        // which leaves the duplicate as the only reason.
        QTest::newRow("schon zugeordnet") << qint64(2) << QStringLiteral("4") << QString() << 119 << false;
        // The closest value in hundredths above the limit. Exactly 100 is accepted, which
        // positionenUndZweiTeamleiter checks.
        QTest::newRow("aktueller Satz über 100") << qint64(3) << QStringLiteral("100,01") << QString() << 0 << true;
        // "5.125" ist als Betrag 5125: ein Tausenderpunkt, kein Dezimalzeichen.
        QTest::newRow("Tausenderpunkt") << qint64(3) << QStringLiteral("5.125") << QString() << 0 << true;
        // A negative previous year's rate counts as out of range, whereas a negative current rate
        // counts as missing (120).
        QTest::newRow("Vorjahr negativ") << qint64(3) << QStringLiteral("5") << QStringLiteral("-1") << 0 << true;
        QTest::newRow("Vorjahr über 100") << qint64(3) << QStringLiteral("5") << QStringLiteral("101") << 0 << true;
    }

    void hinzufuegenWeistUngueltigesAb()
    {
        QFETCH(qint64, person);
        QFETCH(QString, aktuell);
        QFETCH(QString, vorjahr);
        QFETCH(int, meldung);
        QFETCH(bool, ausserhalb);
        Testumgebung u;
        personalAnlegen(u);
        // Gives leader 1 a first row with person 2. It serves as the duplicate for one data row
        // and ensures that the later comparison does not run on an empty table.
        QVERIFY(provisionszeileAnlegen(1, 1, 2, satz("5"), satz("4"), QStringLiteral("Test")).angelegt());
        const QVariantList vorher = tabelle(u);
        // An empty previous year's rate is passed as the amount zero, because it is optional. The
        // current rate goes through ausText even when empty, so that the called function has to
        // refuse it.
        const Provisionsanlage a = provisionszeileAnlegen(1, 1, person, Geld::ausText(aktuell),
            vorjahr.isEmpty() ? std::optional<Geld>(Geld()) : Geld::ausText(vorjahr), QStringLiteral("Test"));
        QCOMPARE(a.meldung, meldung);
        QCOMPARE(a.ausserhalb, ausserhalb);
        QVERIFY(!a.angelegt());
        // The result object alone proves little; the table must hold the same values cell by cell
        // as before the call.
        QCOMPARE(tabelle(u), vorher);
    }

    // Follows the position numbers of leader 1 through adding and deleting, while leader 4 holds
    // the same person to show that the lists are independent.
    void positionenUndZweiTeamleiter()
    {
        Testumgebung u;
        personalAnlegen(u);
        Provisionsanlage a = provisionszeileAnlegen(1, 1, 2, satz("5,5"), Geld(), QStringLiteral("Test"));
        QCOMPARE(a.Pos, 1);
        QCOMPARE(provisionszeileAnlegen(1, 1, 3, satz("3"), satz("2,25"), QStringLiteral("Test")).Pos, 2);
        // Dieselbe Person unter einem zweiten Teamleiter: eigene Liste, eigene Positionen.
        QCOMPARE(provisionszeileAnlegen(1, 4, 2, satz("1"), Geld(), QStringLiteral("Test")).Pos, 1);
        QCOMPARE(zeilen(1), QStringList({ "1:2:Alpha:5.50:0.00", "2:3:Beta:3.00:2.25" }));

        // Positionen werden nicht neu nummeriert; die nächste ist die höchste plus 1.
        QVERIFY(!provisionszeileLoeschen(1, 1, 2, 1).istFehler());
        // Leader 4 also has person 2 at position 1. The row survives only if the deletion takes
        // the leader into account.
        QCOMPARE(zeilen(4), QStringList({ "1:2:Alpha:1.00:0.00" }));
        // Leader 1 now has only position 2 left, so the next one is 2 + 1 = 3, and the freed
        // position 1 stays unused.
        QCOMPARE(provisionszeileAnlegen(1, 1, 2, satz("6"), Geld(), QStringLiteral("Test")).Pos, 3);
        QVERIFY(!provisionszeileLoeschen(1, 1, 2, 3).istFehler());
        QVERIFY(!provisionszeileLoeschen(1, 1, 3, 2).istFehler());
        // Positions 3 and 2 are gone and the list is empty, so counting starts again at 1.
        QCOMPARE(provisionszeileAnlegen(1, 1, 3, satz("2"), Geld(), QStringLiteral("Test")).Pos, 1);
        // Die Grenze selbst ist ein Satz: 100 % des Beitrags.
        QVERIFY(provisionszeileAnlegen(1, 4, 3, satz("100"), satz("100"), QStringLiteral("Test")).angelegt());
        // Eine Zeile, die es nicht gibt, ist ein Fehler, kein stiller Erfolg.
        QVERIFY(provisionszeileLoeschen(1, 1, 2, 9).istFehler());
    }

    // The column fokus names the field that must have the focus after the message; an empty name
    // skips that check.
    void fensterWeistFalscheEingabenAb_data()
    {
        QTest::addColumn<qint64>("person");
        QTest::addColumn<QString>("aktuell");
        QTest::addColumn<QString>("vorjahr");
        QTest::addColumn<QString>("meldung");
        QTest::addColumn<QString>("fokus");
        // Data functions run before the test body creates its Testumgebung, so the message texts
        // are looked up without one.
        const QString satzFehlt = MeldungLesen(120);
        const QString ausserhalb = provisionssatzGrund();
        const QString aktuell = QStringLiteral("txtProvisionAktuell");
        const QString vorjahr = QStringLiteral("txtProvisionVorjahr");
        // Letters in the current rate are treated like a missing rate, while letters in the
        // previous year's rate have a message of their own.
        QTest::newRow("Buchstaben") << qint64(3) << "fünf" << "" << satzFehlt << aktuell;
        QTest::newRow("Buchstaben im Vorjahr")
            << qint64(3) << "5" << "vier" << QStringLiteral("Es sind nur nummerische Werte erlaubt!") << vorjahr;
        QTest::newRow("0") << qint64(3) << "0" << "" << satzFehlt << aktuell;
        QTest::newRow("negativ") << qint64(3) << "-3" << "" << satzFehlt << aktuell;
        QTest::newRow("über 100") << qint64(3) << "250" << "" << ausserhalb << aktuell;
        QTest::newRow("Vorjahr negativ") << qint64(3) << "5" << "-1" << ausserhalb << vorjahr;
        QTest::newRow("doppelt") << qint64(2) << "3" << "2" << MeldungLesen(119) << QString();
    }

    void fensterWeistFalscheEingabenAb()
    {
        QFETCH(qint64, person);
        QFETCH(QString, aktuell);
        QFETCH(QString, vorjahr);
        QFETCH(QString, meldung);
        QFETCH(QString, fokus);
        Testumgebung u;
        personalAnlegen(u);
        QVERIFY(provisionszeileAnlegen(1, 1, 2, satz("5"), satz("4"), QStringLiteral("Test")).angelegt());
        const QVariantList vorher = tabelle(u);
        frmPersonal w;
        w.show();
        // QApplication::focusWidget() returns null while no window of the program is active, so
        // the focus check further down needs this wait.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // The page with the commission fields must be the current one, since a field on a hidden
        // page cannot take the focus.
        w.findChild<QTabWidget*>()->setCurrentIndex(3);
        kind<Auswahlliste>(w, QStringLiteral("cmbProvisionPersonal"))->setWert(person);
        kind(w, QStringLiteral("txtProvisionAktuell"))->setText(aktuell);
        kind(w, QStringLiteral("txtProvisionVorjahr"))->setText(vorjahr);
        // Drops whatever was caught while the window opened, so that the count of one below refers
        // to the click alone.
        m_meldungen.gezeigt.clear();
        // click() does nothing on a disabled button; in that case the expected message would be
        // absent and the next comparison would fail.
        kind<QPushButton>(w, QStringLiteral("cmdProvisionHinzufuegen"))->click();
        QCOMPARE(m_meldungen.gezeigt.size(), 1);
        QCOMPARE(m_meldungen.gezeigt.at(0).text, meldung);
        if (!fokus.isEmpty())
            QCOMPARE(QApplication::focusWidget(), kind(w, fokus));
        QCOMPARE(tabelle(u), vorher);
        QCOMPARE(kind<QTreeView>(w, QStringLiteral("lvProvisionen"))->model()->rowCount(), 1);
    }

    // Sorts the view so that its row order differs from the position order, then deletes the top
    // row. Code that used the view's row number as an index into the unsorted data would remove
    // Alpha instead of Beta.
    void loeschenTrifftDieGewaehlteZeileAuchSortiert()
    {
        Testumgebung u;
        personalAnlegen(u);
        QVERIFY(provisionszeileAnlegen(1, 1, 2, satz("5"), Geld(), QStringLiteral("Test")).angelegt());
        QVERIFY(provisionszeileAnlegen(1, 1, 3, satz("3"), Geld(), QStringLiteral("Test")).angelegt());
        // Dieselbe Person mit derselben Position beim anderen Teamleiter bleibt unberührt.
        QVERIFY(provisionszeileAnlegen(1, 4, 2, satz("1"), Geld(), QStringLiteral("Test")).angelegt());
        frmPersonal w;
        w.show();
        auto* liste = kind<QTreeView>(w, QStringLiteral("lvProvisionen"));
        QCOMPARE(liste->model()->rowCount(), 2);
        // Nach Name absteigend steht Beta (Position 2) oben.
        liste->sortByColumn(2, Qt::DescendingOrder);
        QCOMPARE(liste->model()->index(0, 2).data().toString(), QStringLiteral("Beta"));
        liste->setCurrentIndex(liste->model()->index(0, 0));
        // First the refusal: with Nein both rows must remain. The current row stays selected, so
        // the second click concerns Beta again.
        m_meldungen.einschalten(Antwort::Nein);
        kind<QPushButton>(w, QStringLiteral("cmdProvisionLoeschen"))->click();
        QCOMPARE(zeilen(1), QStringList({ "1:2:Alpha:5.00:0.00", "2:3:Beta:3.00:0.00" }));
        m_meldungen.einschalten(Antwort::Ja);
        kind<QPushButton>(w, QStringLiteral("cmdProvisionLoeschen"))->click();
        QCOMPARE(zeilen(1), QStringList({ "1:2:Alpha:5.00:0.00" }));
        QCOMPARE(zeilen(4), QStringList({ "1:2:Alpha:1.00:0.00" }));
        QCOMPARE(liste->model()->rowCount(), 1);
    }

    // Plays through one session in a single window: refused entry, valid entry, duplicate,
    // deletion. It calls the slots directly instead of clicking the buttons.
    void registerDesTeamleiters()
    {
        Testumgebung u;
        personalAnlegen(u);
        frmPersonal w;
        w.show();
        // The window opens on person 1, a team leader, so the following entries belong to that
        // person's list.
        QCOMPARE(w.personalId(), 1);
        auto* personal = kind<Auswahlliste>(w, QStringLiteral("cmbProvisionPersonal"));
        auto* aktuell = kind(w, QStringLiteral("txtProvisionAktuell"));
        auto* vorjahr = kind(w, QStringLiteral("txtProvisionVorjahr"));
        auto* liste = kind<QTreeView>(w, QStringLiteral("lvProvisionen"));
        // Keeps the complete record of person 1, to be compared with the same query at the end.
        const QVariantList person = [&] {
            QSqlQuery q(u.db());
            q.exec(QStringLiteral("SELECT * FROM PersonalstammExtern WHERE PersonalID = 1"));
            q.next();
            QVariantList werte;
            for (int i = 0; i < q.record().count(); ++i)
                werte.append(q.value(i));
            return werte;
        }();

        personal->setWert(2);
        aktuell->setText(QStringLiteral("0"));
        m_meldungen.gezeigt.clear();
        w.provisionHinzufuegen();
        QCOMPARE(m_meldungen.gezeigt.size(), 1);
        QCOMPARE(m_meldungen.gezeigt.at(0).text, MeldungLesen(120));

        // Only the rate is corrected. The person chosen before must still be selected after the
        // refusal, otherwise no row for Alpha would appear.
        aktuell->setText(QStringLiteral("7,5"));
        w.provisionHinzufuegen();
        QCOMPARE(liste->model()->rowCount(), 1);
        // The view shows the rate with a comma, while zeilen gives the same value with a point.
        // The previous year's field was not filled in and appears as 0,00.
        QCOMPARE(liste->model()->index(0, 4).data().toString(), QStringLiteral("7,50"));
        QCOMPARE(liste->model()->index(0, 5).data().toString(), QStringLiteral("0,00"));
        QCOMPARE(zeilen(1), QStringList({ "1:2:Alpha:7.50:0.00" }));

        // Both rates are valid now, so the refusal can only come from person 2 being on the list
        // already.
        aktuell->setText(QStringLiteral("3"));
        vorjahr->setText(QStringLiteral("2"));
        m_meldungen.gezeigt.clear();
        w.provisionHinzufuegen();
        QCOMPARE(m_meldungen.gezeigt.at(0).text, MeldungLesen(119));
        QCOMPARE(liste->model()->rowCount(), 1);

        // Die Provisionsliste ist keine Eingabe der Person: die Person bleibt, wie sie war.
        QVERIFY(!w.ungespeichert());
        liste->setCurrentIndex(liste->model()->index(0, 0));
        // The question before the deletion is answered with Ja, as set in init().
        w.provisionLoeschen();
        QCOMPARE(liste->model()->rowCount(), 0);
        QVERIFY(zeilen(1).isEmpty());
        QSqlQuery q(u.db());
        q.exec(QStringLiteral("SELECT * FROM PersonalstammExtern WHERE PersonalID = 1"));
        q.next();
        QVariantList nachher;
        for (int i = 0; i < q.record().count(); ++i)
            nachher.append(q.value(i));
        QCOMPARE(nachher, person);
    }
};

// Creates a QApplication, which the widgets need. The moc file has to be included after it because
// the class with Q_OBJECT is defined in a .cpp file.
QTEST_MAIN(tst_provision)
#include "tst_provision.moc"
