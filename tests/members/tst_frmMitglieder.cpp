#include "Auswahlliste.h"
#include "Bedienung.h"
#include "Meldungsbox.h"
#include "Mitgliederstamm.h"
#include "Testumgebung.h"
#include "Zahlungszeilen.h"
#include "frmMitglieder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

void personalAnlegen(const Testumgebung &u)
{
    u.sql(QStringLiteral("INSERT INTO PersonalstammExtern (FirmenID, PersonalID, Name, Vorname, TeamleiterJN) "
                         "VALUES (1, 2, 'Leiter', 'Lea', 1)"));
    u.sql(QStringLiteral("INSERT INTO PersonalstammExtern (FirmenID, PersonalID, Name, Vorname) VALUES (1, 3, 'Werber', 'Wim')"));
    u.sql(QStringLiteral("INSERT INTO Personalstamm_Provision (FirmenID, Pos, HauptPersonalID, PersonalID, ProvisionAktuell) "
                         "VALUES (1, 1, 2, 3, 5)"));
}

void tippen(QWidget &f, const char *name, const QString &text)
{
    auto *e = kind<QLineEdit>(f, name);
    e->setText(text);
    emit e->editingFinished();
}

void befehl(QWidget &f, const QString &text)
{
    auto *c = kind<QComboBox>(f, "cmbFunktion");
    c->setCurrentIndex(c->findText(text));
}

Mitglied bestand(qint64 nr, qint64 kategorie)
{
    Mitglied m;
    m.FirmenID = 1;
    m.MitgliederID = nr;
    m.PersonalID = 3;
    m.TeamPersonalID = 2;
    m.Name = QStringLiteral("Alt%1").arg(nr);
    m.GueltigAb = QDate(2024, 1, 1);
    m.KategorieID = kategorie;
    m.ErloeskontoID = 1;
    m.DatenschutzJN = true;
    m.LogoDatei = QStringLiteral("/bilder/%1.png").arg(nr);
    return m;
}

} // namespace

class tst_frmMitglieder : public QObject
{
    Q_OBJECT

private slots:
    void init() { meldungenAbfangen([this](const MeldungsInhalt &m) { m_meldungen.append(m); return Antwort::Ja; }); m_meldungen.clear(); }
    void cleanup() { meldungenAbfangen({}); }
    void anlegenMitBankdaten();
    void hinzufuegenBehaeltWerte();
    void datumshilfe_data();
    void datumshilfe();
    void blaetternUndStatus();

private:
    QList<MeldungsInhalt> m_meldungen;
};

void tst_frmMitglieder::anlegenMitBankdaten()
{
    Testumgebung u;
    personalAnlegen(u);
    u.sql(QStringLiteral("INSERT INTO Erloeskonten (ErloeskontoID, Erloeskonto) VALUES (1, 'Beiträge')"));
    frmMitglieder f;
    f.Aufruf(QStringLiteral("Erstellen"), 0, 1, QStringLiteral("*"), QStringLiteral("*"));
    QVERIFY(!kind<QComboBox>(f, "cmbFunktion")->isEnabled());
    kind<Auswahlliste>(f, "cmbTeamleiter")->setWert(QStringLiteral("2"));
    kind<Auswahlliste>(f, "cmbPersonal")->setWert(QStringLiteral("3"));
    QVERIFY(kind<QComboBox>(f, "cmbFunktion")->isEnabled());

    befehl(f, QStringLiteral("Hinzufügen"));
    QVERIFY(kind<QPushButton>(f, "cmdAusfuehren")->isEnabled());
    tippen(f, "txtMitgliederID", QStringLiteral("40000"));
    QCOMPARE(kind<QLineEdit>(f, "txtMandatsID")->text(), QStringLiteral("40000"));
    kind<Auswahlliste>(f, "cmbAnrede")->setWert(1);
    tippen(f, "txtName", QStringLiteral("Muster"));
    tippen(f, "txtVorname", QStringLiteral("Max"));
    QCOMPARE(kind<QLineEdit>(f, "txtPAnrede")->text(), QStringLiteral("Sehr geehrter Herr Muster"));
    QCOMPARE(kind<QLineEdit>(f, "txtKontoinhaber")->text(), QStringLiteral("Muster Max"));
    tippen(f, "txtStrasse", QStringLiteral("Hauptstr. 1"));
    kind<Auswahlliste>(f, "cmbPLZ")->setEditText(QStringLiteral("50667"));
    tippen(f, "txtOrt", QStringLiteral("Köln"));
    tippen(f, "txtBetrag", QStringLiteral("12,50"));
    kind<QCheckBox>(f, "chkBankeinzug")->setChecked(true);
    kind<QCheckBox>(f, "chkDatenschutz")->setChecked(true);
    kind<Auswahlliste>(f, "cmbErloeskonto")->setWert(1);
    auto *blz = kind<Auswahlliste>(f, "cmbBLZ");
    QVERIFY(blz->count() > 0);
    blz->setGewaehlteZeile(0);
    emit blz->activated(0);
    tippen(f, "txtKonto", QStringLiteral("0532013000"));
    kind<QLineEdit>(f, "txtMandatsID")->clear();
    kind<QPushButton>(f, "cmdIBAN")->click();
    QVERIFY(!kind<QLineEdit>(f, "txtIBAN")->text().isEmpty());
    tippen(f, "txtSepaZweck", QStringLiteral("etwas anderes"));
    kind<QLineEdit>(f, "txtGeburtsdatum")->clear();
    kind<QPushButton>(f, "cmdAusfuehren")->click();

    const auto m = mitgliedLesen(1, 40000);
    QVERIFY(m);
    QCOMPARE(m->SepaZweck, QStringLiteral("Mitglieder-Nr 40000"));
    QCOMPARE(m->MandatsID, QStringLiteral("00002"));
    QCOMPARE(m->SepaType, QStringLiteral("FRST"));
    QCOMPARE(m->blz.size(), 8);
    QCOMPARE(m->blz, blz->wert().left(8));
    QCOMPARE(m->PersonalID, 3);
    QCOMPARE(m->TeamPersonalID, 2);
    QVERIFY(!m->Geburtsdatum.isValid());
    QVERIFY(u.wert(QStringLiteral("SELECT Geburtsdatum FROM Mitgliederstamm")).isNull());
    QVERIFY(u.wert(QStringLiteral("SELECT AusgestelltAm FROM Mitgliederstamm")).isNull());
    QCOMPARE(m->NaechsteFaelligkeit, QDate::currentDate().addDays(15));
    QCOMPARE(m->Mitgliedsbetrag, *Geld::ausText(QStringLiteral("12,5")));
    QCOMPARE(f.gezeigtesMitglied(), 40000);

    // Dieselbe Bankverbindung ein zweites Mal, auch unter anderer Nummer: Meldung 97, nichts gespeichert.
    befehl(f, QStringLiteral("Bitte wählen ..."));
    befehl(f, QStringLiteral("Hinzufügen"));
    tippen(f, "txtMitgliederID", QStringLiteral("40001"));
    kind<Auswahlliste>(f, "cmbAnrede")->setWert(1);
    tippen(f, "txtName", QStringLiteral("Muster"));
    tippen(f, "txtVorname", QStringLiteral("Max"));
    tippen(f, "txtStrasse", QStringLiteral("Hauptstr. 1"));
    kind<Auswahlliste>(f, "cmbPLZ")->setEditText(QStringLiteral("50667"));
    tippen(f, "txtOrt", QStringLiteral("Köln"));
    tippen(f, "txtBetrag", QStringLiteral("12,50"));
    blz->setGewaehlteZeile(0);
    emit blz->activated(0);
    tippen(f, "txtKonto", QStringLiteral("0532013000"));
    kind<QPushButton>(f, "cmdIBAN")->click();
    m_meldungen.clear();
    kind<QPushButton>(f, "cmdAusfuehren")->click();
    QCOMPARE(m_meldungen.size(), 1);
    QVERIFY(m_meldungen.first().text.startsWith(QStringLiteral("Diese Bankverbindung")));
    QCOMPARE(u.wert(QStringLiteral("SELECT COUNT(*) FROM Mitgliederstamm")).toInt(), 1);

    // "(alle)" beim Bearbeiten: Meldung 96, nichts gespeichert.
    {
        // Das Personal folgt dem gezeigten Mitglied; hier steht es danach auf "(alle)".
        const QSignalBlocker sperre(kind<Auswahlliste>(f, "cmbPersonal"));
        kind<Auswahlliste>(f, "cmbPersonal")->setWert(QStringLiteral("*"));
    }
    befehl(f, QStringLiteral("Bearbeiten"));
    tippen(f, "txtName", QStringLiteral("Geändert"));
    m_meldungen.clear();
    kind<QPushButton>(f, "cmdAusfuehren")->click();
    QCOMPARE(m_meldungen.size(), 1);
    QCOMPARE(m_meldungen.first().symbol, Symbol::Fehler);
    QCOMPARE(mitgliedLesen(1, 40000)->Name, QStringLiteral("Muster"));
}

void tst_frmMitglieder::hinzufuegenBehaeltWerte()
{
    Testumgebung u;
    personalAnlegen(u);
    u.sql(QStringLiteral("INSERT INTO Erloeskonten (ErloeskontoID, Erloeskonto) VALUES (1, 'Beiträge')"));
    QVERIFY(!mitgliedAnlegen(bestand(70001, 1)).istFehler());
    frmMitglieder f;
    f.Aufruf(QStringLiteral("Bearbeiten"), 70001, 1, QString(), QString());
    QCOMPARE(f.gezeigtesMitglied(), 70001);
    QCOMPARE(kind<QLineEdit>(f, "txtName")->text(), QStringLiteral("Alt70001"));
    kind<QCheckBox>(f, "chkSperre")->click();
    befehl(f, QStringLiteral("Hinzufügen"));
    QVERIFY(kind<QLineEdit>(f, "txtName")->text().isEmpty());
    QVERIFY(kind<QLineEdit>(f, "txtMitgliederID")->text().isEmpty());
    QVERIFY(!kind<QCheckBox>(f, "chkSperre")->isChecked());
    QCOMPARE(kind<Auswahlliste>(f, "cmbKategorie")->wert(), QStringLiteral("1"));
    QCOMPARE(kind<Auswahlliste>(f, "cmbErloeskonto")->wert().trimmed(), QStringLiteral("1"));
    QVERIFY(kind<QCheckBox>(f, "chkDatenschutz")->isChecked());
    QCOMPARE(kind<QLabel>(f, "imgBild")->property("LogoDatei").toString(), QStringLiteral("/bilder/70001.png"));
    QCOMPARE(kind<QLineEdit>(f, "txtLand")->text(), QStringLiteral("DE"));
    QCOMPARE(kind<QLineEdit>(f, "txtGeburtsdatum")->text(), QDate::currentDate().addYears(-10).toString(QStringLiteral("dd.MM.yyyy")));
}

void tst_frmMitglieder::datumshilfe_data()
{
    QTest::addColumn<QString>("feldname");
    QTest::addColumn<QString>("erwartet");
    QTest::newRow("Geburtsdatum") << QStringLiteral("txtGeburtsdatum") << QStringLiteral("12.05.19");
    QTest::newRow("Erstzahlung") << QStringLiteral("txtErstzahlung")
                                 << QStringLiteral("12.05.%1").arg(QDate::currentDate().year());
}

void tst_frmMitglieder::datumshilfe()
{
    QFETCH(QString, feldname);
    QFETCH(QString, erwartet);
    Testumgebung u;
    frmMitglieder f;
    f.Aufruf(QStringLiteral("Erstellen"), 0, 1, QStringLiteral("*"), QStringLiteral("*"));
    auto *e = kind<QLineEdit>(f, qPrintable(feldname));
    e->setEnabled(true);
    e->window()->setEnabled(true);
    e->clear();
    QTest::keyClicks(e, QStringLiteral("1205"));
    QCOMPARE(e->text(), erwartet);
    QCOMPARE(e->cursorPosition(), e->text().size());
    QTest::keyClick(e, Qt::Key_A);
    QCOMPARE(e->text(), erwartet);
    QTest::keyClick(e, Qt::Key_Escape);
    QVERIFY(e->text().isEmpty());
}

void tst_frmMitglieder::blaetternUndStatus()
{
    Testumgebung u;
    personalAnlegen(u);
    for (qint64 nr : { 40010, 40011, 40012 })
        QVERIFY(!mitgliedAnlegen(bestand(nr, 1)).istFehler());
    frmMitglieder f;
    f.Aufruf(QStringLiteral("Bearbeiten"), 40011, 1, QString(), QString());
    QCOMPARE(f.gezeigtesMitglied(), 40011);

    // Zahlungszeilen: erste Position 1, Löschen der zweiten von dreien nummeriert die dritte um.
    kind<QCheckBox>(f, "chkBankeinzug")->setChecked(true);
    for (int i = 0; i < 3; ++i)
        kind<QPushButton>(f, "cmdZahlungHinzufuegen")->click();
    const auto zeilen = zahlungszeilenLesen(1, 40011);
    QCOMPARE(zeilen.size(), 3);
    QCOMPARE(zeilen.first().Pos, 1);
    auto *lv = kind<QTreeWidget>(f, "lvZahlungen");
    lv->setCurrentItem(lv->topLevelItem(1));
    kind<QPushButton>(f, "cmdZahlungLoeschen")->click();
    QCOMPARE(lv->topLevelItemCount(), 2);
    QCOMPARE(lv->topLevelItem(1)->text(0), QStringLiteral("2"));

    // Stornieren setzt heute als Austritt, Aktive danach 20 und lässt den Austritt.
    kind<Auswahlliste>(f, "cmbPersonal")->setWert(QStringLiteral("3"));
    kind<QRadioButton>(f, "optFilter4")->click();
    QCOMPARE(f.anzahl(), 1);
    tippen(f, "txtAustrittsdatum", QStringLiteral("01.01.2099"));
    befehl(f, QStringLiteral("Stornieren"));
    kind<QPushButton>(f, "cmdAusfuehren")->click();
    QCOMPARE(mitgliedLesen(1, 40011)->Verarbeitungsstatus, 150);
    QCOMPARE(mitgliedLesen(1, 40011)->Austrittsdatum, QDate::currentDate());
    befehl(f, QStringLiteral("Aktive"));
    kind<QPushButton>(f, "cmdAusfuehren")->click();
    QCOMPARE(mitgliedLesen(1, 40011)->Verarbeitungsstatus, 20);
    QCOMPARE(mitgliedLesen(1, 40011)->Austrittsdatum, QDate::currentDate());

    // Kündigung auf oder nach der nächsten Fälligkeit lässt den Status.
    tippen(f, "txtAustrittsdatum", QStringLiteral("01.01.2024"));
    befehl(f, QStringLiteral("Kündigung"));
    m_meldungen.clear();
    kind<QPushButton>(f, "cmdAusfuehren")->click();
    QCOMPARE(mitgliedLesen(1, 40011)->Verarbeitungsstatus, 20);
    QCOMPARE(mitgliedLesen(1, 40011)->Austrittsdatum, QDate(2024, 1, 1));

    // Verlängerung: Dezember wird Dezember des Folgejahres.
    auto *gueltig = kind<QComboBox>(f, "cmbGueltigBis");
    gueltig->setEditText(QStringLiteral("12/2024"));
    kind<QPushButton>(f, "cmdVerlaengern")->click();
    QCOMPARE(gueltig->currentText(), QStringLiteral("12/2025"));
}

QTEST_MAIN(tst_frmMitglieder)
#include "tst_frmMitglieder.moc"
