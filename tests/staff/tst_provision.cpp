#include "Auswahlliste.h"
#include "Bedienung.h"
#include "Fehlerprotokoll.h"
#include "Meldungsbox.h"
#include "Meldungsfaenger.h"
#include "Provisionsstaffel.h"
#include "Testumgebung.h"
#include "frmPersonal.h"

#include <QLineEdit>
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
        for (auto [id, name, leiter] : { std::tuple { 1, "Chef", true }, std::tuple { 2, "Alpha", false },
                 std::tuple { 3, "Beta", false }, std::tuple { 4, "Chefin", true } })
            u.sql(QStringLiteral("INSERT INTO PersonalstammExtern (FirmenID, PersonalID, AnredeID, Name, Vorname, "
                                 "Strasse, Land, plz, Ort, TeamleiterJN) "
                                 "VALUES (1, %1, 6, '%2', 'Max', 'Weg 1', 'DE', '50667', 'Köln', %3)")
                      .arg(id)
                      .arg(QLatin1String(name), leiter ? QStringLiteral("TRUE") : QStringLiteral("FALSE")));
    }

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

    static std::optional<Geld> satz(const char* text) { return Geld::ausText(QLatin1String(text)); }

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
    void init() { m_meldungen.einschalten(Antwort::Ja); }
    void cleanup() { Meldungsfaenger::ausschalten(); }

    void hinzufuegenWeistUngueltigesAb_data()
    {
        QTest::addColumn<qint64>("person");
        QTest::addColumn<QString>("aktuell");
        QTest::addColumn<QString>("vorjahr");
        QTest::addColumn<int>("meldung");
        QTest::newRow("aktueller Satz fehlt") << qint64(3) << QString() << QStringLiteral("1") << 120;
        QTest::newRow("aktueller Satz 0") << qint64(3) << QStringLiteral("0") << QString() << 120;
        QTest::newRow("aktueller Satz negativ") << qint64(3) << QStringLiteral("-2") << QString() << 120;
        QTest::newRow("schon zugeordnet") << qint64(2) << QStringLiteral("4") << QString() << 119;
    }

    void hinzufuegenWeistUngueltigesAb()
    {
        QFETCH(qint64, person);
        QFETCH(QString, aktuell);
        QFETCH(QString, vorjahr);
        QFETCH(int, meldung);
        Testumgebung u;
        personalAnlegen(u);
        QVERIFY(provisionszeileAnlegen(1, 1, 2, satz("5"), satz("4"), QStringLiteral("Test")).angelegt());
        const QVariantList vorher = tabelle(u);
        const Provisionsanlage a = provisionszeileAnlegen(1, 1, person, Geld::ausText(aktuell),
            vorjahr.isEmpty() ? std::optional<Geld>(Geld()) : Geld::ausText(vorjahr), QStringLiteral("Test"));
        QCOMPARE(a.meldung, meldung);
        QVERIFY(!a.angelegt());
        QCOMPARE(tabelle(u), vorher);
    }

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
        QCOMPARE(zeilen(4), QStringList({ "1:2:Alpha:1.00:0.00" }));
        QCOMPARE(provisionszeileAnlegen(1, 1, 2, satz("6"), Geld(), QStringLiteral("Test")).Pos, 3);
        QVERIFY(!provisionszeileLoeschen(1, 1, 2, 3).istFehler());
        QVERIFY(!provisionszeileLoeschen(1, 1, 3, 2).istFehler());
        QCOMPARE(provisionszeileAnlegen(1, 1, 3, satz("2"), Geld(), QStringLiteral("Test")).Pos, 1);
        // Eine Zeile, die es nicht gibt, ist ein Fehler, kein stiller Erfolg.
        QVERIFY(provisionszeileLoeschen(1, 1, 2, 9).istFehler());
    }

    void registerDesTeamleiters()
    {
        Testumgebung u;
        personalAnlegen(u);
        frmPersonal w;
        w.show();
        QCOMPARE(w.personalId(), 1);
        auto* personal = kind<Auswahlliste>(w, QStringLiteral("cmbProvisionPersonal"));
        auto* aktuell = kind(w, QStringLiteral("txtProvisionAktuell"));
        auto* vorjahr = kind(w, QStringLiteral("txtProvisionVorjahr"));
        auto* liste = kind<QTreeView>(w, QStringLiteral("lvProvisionen"));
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

        aktuell->setText(QStringLiteral("7,5"));
        w.provisionHinzufuegen();
        QCOMPARE(liste->model()->rowCount(), 1);
        QCOMPARE(liste->model()->index(0, 4).data().toString(), QStringLiteral("7,50"));
        QCOMPARE(liste->model()->index(0, 5).data().toString(), QStringLiteral("0,00"));
        QCOMPARE(zeilen(1), QStringList({ "1:2:Alpha:7.50:0.00" }));

        aktuell->setText(QStringLiteral("3"));
        vorjahr->setText(QStringLiteral("2"));
        m_meldungen.gezeigt.clear();
        w.provisionHinzufuegen();
        QCOMPARE(m_meldungen.gezeigt.at(0).text, MeldungLesen(119));
        QCOMPARE(liste->model()->rowCount(), 1);

        // Die Provisionsliste ist keine Eingabe der Person: die Person bleibt, wie sie war.
        QVERIFY(!w.ungespeichert());
        liste->setCurrentIndex(liste->model()->index(0, 0));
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

QTEST_MAIN(tst_provision)
#include "tst_provision.moc"
