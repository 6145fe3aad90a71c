/*
 * Drives the member window frmMitglieder through its real widgets against a test database and
 * compares what is displayed, what is reported and what is stored. The tests declare a
 * Testumgebung ahead of their windows, so the environment is destroyed after them. Rows are then
 * inserted, the window is opened with Aufruf, fields and commands are operated by helpers that
 * look widgets up by object name, and the outcome is read back with mitgliedLesen or as a whole
 * row. Message boxes are intercepted: init installs a handler that records them in m_meldungen and
 * answers yes/no questions with m_antwort.
 */
#include "../reports/Berichtsbestand.h"
#include "Auswahlliste.h"
#include "Bedienung.h"
#include "Beispieldaten.h"
#include "Hauptfenster.h"
#include "Kindfenster.h"
#include "Korrespondenz.h"
#include "Listenbefehle.h"
#include "Meldungsbox.h"
#include "Mitgliederstamm.h"
#include "Testumgebung.h"
#include "Zahlungszeilen.h"
#include "frmBerichtVorschau.h"
#include "frmMitglieder.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>

namespace {

// Sets up the smallest staff hierarchy the tests need: team leader 2, recruiter 3, and a
// commission row placing 3 under 2. The numbers match PersonalID 3 and TeamPersonalID 2 in
// bestand(), so members built there belong to this staff.
void personalAnlegen(const Testumgebung& u)
{
    u.sql(QStringLiteral("INSERT INTO PersonalstammExtern (FirmenID, PersonalID, Name, Vorname, TeamleiterJN) "
                         "VALUES (1, 2, 'Leiter', 'Lea', TRUE)"));
    u.sql(QStringLiteral(
        "INSERT INTO PersonalstammExtern (FirmenID, PersonalID, Name, Vorname) VALUES (1, 3, 'Werber', 'Wim')"));
    u.sql(QStringLiteral(
        "INSERT INTO Personalstamm_Provision (FirmenID, Pos, HauptPersonalID, PersonalID, ProvisionAktuell) "
        "VALUES (1, 1, 2, 3, 5)"));
}

// Stands in for typing and leaving a field. setText alone does not emit editingFinished, so the
// signal is sent by hand; it fires even if the text is unchanged. Tests that want to skip the
// handling on leaving a field call setText directly instead.
void tippen(QWidget& f, const char* name, const QString& text)
{
    auto* e = kind<QLineEdit>(f, name);
    e->setText(text);
    emit e->editingFinished();
}

// Picks a command by its visible text, which therefore has to match the list entry. A text that is
// not found gives index -1 and clears the selection. The command is carried out later, when
// cmdAusfuehren is clicked.
void befehl(QWidget& f, const QString& text)
{
    auto* c = kind<QComboBox>(f, "cmbFunktion");
    c->setCurrentIndex(c->findText(text));
}

// Builds a member with few fields set and does not store it; mitgliedAnlegen does that. Name and
// picture path contain the number, so 70001 becomes "Alt70001" and "/bilder/70001.png" and values
// carried over from another member can be recognised.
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
    m.EinzugsID = 1;
    m.DatenschutzJN = true;
    m.LogoDatei = QStringLiteral("/bilder/%1.png").arg(nr);
    return m;
}

/// Ein Mitglied, das jede Pflichtfeldliste ohne Bankeinzug erfüllt.
Mitglied vollstaendig(qint64 nr)
{
    // Starts from bestand() and overwrites the name, so members built here share the name Muster.
    // The account holder gets the number appended, which keeps the holders of two members
    // different although their IBAN is the same.
    Mitglied m = bestand(nr, 1);
    m.AnredeID = 1;
    m.Name = QStringLiteral("Muster");
    m.Vorname = QStringLiteral("Max");
    m.Strasse = QStringLiteral("Hauptstr. 1");
    m.plz = QStringLiteral("50667");
    m.Ort = QStringLiteral("Köln");
    m.MitgliedSeit = QDate(2023, 5, 1);
    m.Mitgliedsbetrag = *Geld::ausText(QStringLiteral("12,50"));
    m.Bankname = QStringLiteral("Commerzbank");
    m.IBAN = QStringLiteral("DE89370400440532013000");
    m.Kontoinhaber = QStringLiteral("Muster Max %1").arg(nr);
    return m;
}

/// Die ganze Zeile eines Mitglieds, ohne den Änderungsstempel.
QVariantMap zeile(const Testumgebung& u, qint64 nr)
{
    // Reads the row generically, column by column, so a comparison before and after also notices
    // changes in columns that no test names. If the query fails or the member does not exist, the
    // map is empty.
    QSqlQuery q(u.db());
    q.prepare(QStringLiteral("SELECT * FROM Mitgliederstamm WHERE MitgliederID = ?"));
    q.addBindValue(nr);
    QVariantMap werte;
    if (q.exec() && q.next()) {
        for (int i = 0; i < q.record().count(); ++i)
            werte.insert(q.record().fieldName(i).toLower(), q.value(i)); // der Server meldet Namen klein
    }
    // Saving renews these two columns even when nothing else changes. Left in, they would make two
    // otherwise equal rows differ.
    werte.remove(QStringLiteral("datumaenderung"));
    werte.remove(QStringLiteral("aenderungsanwender"));
    return werte;
}

// Replaces the text and presses Return, which starts the quick search in the number and name
// fields. Unlike tippen(), this goes through the key handling of the field.
void enter(QLineEdit* feld, const QString& text)
{
    feld->setText(text);
    QTest::keyClick(feld, Qt::Key_Return);
}

/// Das Fenster mit den Mitgliedern 40200 bis 40202 des Werbers 3 zum Blättern; gezeigt ist das erste.
void blaetterfenster(const Testumgebung& u, frmMitglieder& f)
{
    // The order matters: staff and members must exist before Aufruf fills the lists, and the team
    // leader is chosen before the recruiter. A failing QVERIFY in here leaves just this helper;
    // the calling test is marked as failed but runs on.
    personalAnlegen(u);
    u.sql(QStringLiteral("INSERT INTO Erloeskonten (ErloeskontoID, Erloeskonto) VALUES (1, 'Beiträge')"));
    for (qint64 nr : { 40200, 40201, 40202 })
        QVERIFY(!mitgliedAnlegen(vollstaendig(nr)).istFehler());
    f.Aufruf(QStringLiteral("Erstellen"), 0, 1, QStringLiteral("*"), QStringLiteral("*"));
    // Team leader 2 and recruiter 3 narrow the browsing list to the three members just created,
    // which the count of 3 confirms.
    kind<Auswahlliste>(f, "cmbTeamleiter")->setWert(QStringLiteral("2"));
    kind<Auswahlliste>(f, "cmbPersonal")->setWert(QStringLiteral("3"));
    QCOMPARE(f.anzahl(), 3);
    QCOMPARE(f.gezeigtesMitglied(), 40200);
}

// Reads the enabled flag from the item model, because a combo box has no query for single entries.
// The list must use a QStandardItemModel and contain the text; otherwise a null pointer would be
// dereferenced.
bool eintragGesperrt(QComboBox* liste, const QString& text)
{
    const auto* modell = qobject_cast<QStandardItemModel*>(liste->model());
    return !modell->item(liste->findText(text))->isEnabled();
}

} // namespace

// Functions ending in _data supply the rows for the test of the same name, which Qt Test then runs
// once per row. init and cleanup surround each of these runs, so answers and messages do not leak
// from one row to the next.
class tst_frmMitglieder : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // Back to yes before each run, because many tests change the answer and the object lives
        // through all of them.
        m_antwort = Antwort::Ja;
        // The handler takes the place of the real box, so no test waits for a click. Every message
        // is recorded; a yes/no question gets the current m_antwort, which a test may change
        // between two steps, and other messages get Ok.
        meldungenAbfangen([this](const MeldungsInhalt& m) {
            m_meldungen.append(m);
            return m.jaNein ? m_antwort : Antwort::Ok;
        });
        m_meldungen.clear();
    }
    // An empty function removes the handler, which holds a pointer to this object.
    void cleanup() { meldungenAbfangen({}); }
    void anlegenMitBankdaten();
    void hinzufuegenBehaeltWerte();
    void datumshilfe_data();
    void datumshilfe();
    void blaetternUndStatus();

    // Beträge, Ableitungen und der Schlüssel des gezeigten Mitglieds
    void speichernOhneTippenAendertNichts();
    void ableitungenLassenGespeichertes();
    void befehleWirkenAufGezeigtesMitglied_data();
    void befehleWirkenAufGezeigtesMitglied();
    void neuesMitgliedErstSpeichern();
    void ibanNachtragFragtZuerst();
    void datenschutzIstKeinPflichtfeld();
    void unfertigeBefehleGesperrt();
    void provisionsabrechnungDerGewaehltenLastschrift();
    void verwendungszweckHoechstens140();
    void misslungeneNotizBehaeltText();
    void intervallUndBetragNumerisch();
    void schliessenMitFokusImFeld();

    // Ungespeicherte Eingaben
    void blaetternFragt_data();
    void blaetternFragt();
    void schliessenFragt_data();
    void schliessenFragt();
    void ohneTippenKeineFrage();
    void filterwechselFragt_data();
    void filterwechselFragt();
    void kurzesDatumImFenster();
    void durchTabbenAendertNichts();
    void abgeleitetFolgtGetipptem_data();
    void abgeleitetFolgtGetipptem();
    void schnellsucheNameOhneVornameLeeren();
    void mausradVerstelltKeineGeschlosseneListe();
    void listenFolgenDenDaten();
    void betraegeDeutschMitZweiStellen_data();
    void betraegeDeutschMitZweiStellen();
    void stammdatenAuf1366x768ZuSehen();
    void oeffnetGanzImHauptfenster_data();
    void oeffnetGanzImHauptfenster();
    void escFragtVorDemSchliessen_data();
    void escFragtVorDemSchliessen();

    // Der erste Arbeitstag: neue Datenbank und Beispielbestand ohne weitere Einrichtung
    void neueDatenbankNeuesMitglied();
    void beispielmitgliedAendern();
    void blaetterlisteBleibtGewaehlt_data();
    void blaetterlisteBleibtGewaehlt();
    void teamleiterAusProvisionsliste_data();
    void teamleiterAusProvisionsliste();

private:
    // Messages in the order they appeared since init or the last clear(). Tests empty the list
    // right before the step they examine, so that size() counts the messages of that step alone.
    QList<MeldungsInhalt> m_meldungen;
    // The answer to the next yes/no question. It is read when the question comes up, so it has to
    // be set before the step that triggers it.
    Antwort m_antwort = Antwort::Ja;

    /// Wie oft nach ungespeicherten Eingaben gefragt wurde.
    qsizetype fragenNachEingaben() const
    {
        // The question about unsaved input is recognised by its Cancel choice rather than by its
        // wording. Another message that offers Cancel would be counted here as well.
        return std::count_if(
            m_meldungen.cbegin(), m_meldungen.cend(), [](const MeldungsInhalt& m) { return m.mitAbbrechen; });
    }

    bool gemeldet(const QString& anfang) const
    {
        // Compares the beginning only, so texts that go on with details still match. It searches
        // the whole record, including messages from earlier steps unless the list was cleared.
        for (const MeldungsInhalt& m : m_meldungen) {
            if (m.text.startsWith(anfang))
                return true;
        }
        return false;
    }
};

void tst_frmMitglieder::anlegenMitBankdaten()
{
    Testumgebung u;
    personalAnlegen(u);
    u.sql(QStringLiteral("INSERT INTO Erloeskonten (ErloeskontoID, Erloeskonto) VALUES (1, 'Beiträge')"));
    frmMitglieder f;
    // Number 0 with "*" for both staff arguments opens the window without a particular member and
    // without a staff restriction. The database has no member yet.
    f.Aufruf(QStringLiteral("Erstellen"), 0, 1, QStringLiteral("*"), QStringLiteral("*"));
    // Ohne Mitglieder beginnt das Fenster mit einem neuen: die Funktionsliste ist gleich offen.
    QVERIFY(kind<QComboBox>(f, "cmbFunktion")->isEnabled());
    kind<Auswahlliste>(f, "cmbTeamleiter")->setWert(QStringLiteral("2"));
    kind<Auswahlliste>(f, "cmbPersonal")->setWert(QStringLiteral("3"));
    QVERIFY(kind<QComboBox>(f, "cmbFunktion")->isEnabled());

    befehl(f, QStringLiteral("Hinzufügen"));
    QVERIFY(kind<QPushButton>(f, "cmdAusfuehren")->isEnabled());
    tippen(f, "txtMitgliederID", QStringLiteral("40000"));
    // The mandate number follows the member number as soon as that field is left. Salutation and
    // account holder below are derived in the same way from title, surname and first name.
    QCOMPARE(kind<QLineEdit>(f, "txtMandatsID")->text(), QStringLiteral("40000"));
    kind<Auswahlliste>(f, "cmbAnrede")->setWert(1);
    tippen(f, "txtName", QStringLiteral("Muster"));
    tippen(f, "txtVorname", QStringLiteral("Max"));
    QCOMPARE(kind<QLineEdit>(f, "txtPAnrede")->text(), QStringLiteral("Sehr geehrter Herr Muster"));
    QCOMPARE(kind<QLineEdit>(f, "txtKontoinhaber")->text(), QStringLiteral("Muster Max"));
    tippen(f, "txtStrasse", QStringLiteral("Hauptstr. 1"));
    // The postcode is put in as free text; setEditText needs no matching entry in the list.
    kind<Auswahlliste>(f, "cmbPLZ")->setEditText(QStringLiteral("50667"));
    tippen(f, "txtOrt", QStringLiteral("Köln"));
    tippen(f, "txtBetrag", QStringLiteral("12,50"));
    kind<QCheckBox>(f, "chkBankeinzug")->setChecked(true);
    kind<QCheckBox>(f, "chkDatenschutz")->setChecked(true);
    kind<Auswahlliste>(f, "cmbErloeskonto")->setWert(1);
    auto* blz = kind<Auswahlliste>(f, "cmbBLZ");
    QVERIFY(blz->count() > 0);
    blz->setGewaehlteZeile(0);
    // Choosing the row in code does not send activated, which stands for the user's own choice, so
    // the test emits it.
    emit blz->activated(0);
    tippen(f, "txtKonto", QStringLiteral("0532013000"));
    // Empties the derived mandate number 40000, so that the value found after saving has to come
    // from somewhere else.
    kind<QLineEdit>(f, "txtMandatsID")->clear();
    kind<QPushButton>(f, "cmdIBAN")->click();
    QVERIFY(!kind<QLineEdit>(f, "txtIBAN")->text().isEmpty());
    // This text is meant to lose: for the new member the stored purpose is expected to be the
    // derived "Mitglieder-Nr 40000".
    tippen(f, "txtSepaZweck", QStringLiteral("etwas anderes"));
    kind<QLineEdit>(f, "txtGeburtsdatum")->clear();
    kind<QPushButton>(f, "cmdAusfuehren")->click();

    const auto m = mitgliedLesen(1, 40000);
    QVERIFY(m);
    QCOMPARE(m->SepaZweck, QStringLiteral("Mitglieder-Nr 40000"));
    // The mandate left empty has been given a number of its own, "00002", instead of the member
    // number it displayed at first.
    QCOMPARE(m->MandatsID, QStringLiteral("00002"));
    QCOMPARE(m->SepaType, QStringLiteral("FRST"));
    QCOMPARE(m->blz.size(), 8);
    // The value of the bank list is longer than the bank code or equal to it; its first eight
    // characters are what the member stores.
    QCOMPARE(m->blz, blz->wert().left(8));
    QCOMPARE(m->PersonalID, 3);
    QCOMPARE(m->TeamPersonalID, 2);
    QVERIFY(!m->Geburtsdatum.isValid());
    // Asks the database itself, because an invalid QDate in the structure does not prove that the
    // column is NULL. The query needs no WHERE since there is just one member.
    QVERIFY(u.wert(QStringLiteral("SELECT Geburtsdatum FROM Mitgliederstamm")).isNull());
    QVERIFY(u.wert(QStringLiteral("SELECT AusgestelltAm FROM Mitgliederstamm")).isNull());
    QCOMPARE(m->NaechsteFaelligkeit, QDate::currentDate().addDays(15));
    // Amounts are compared as numbers: the typed "12,50" equals "12,5".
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
    // Bank, account and name repeat those of member 40000; only the number differs. That is enough
    // for the duplicate check to refuse the member.
    blz->setGewaehlteZeile(0);
    emit blz->activated(0);
    tippen(f, "txtKonto", QStringLiteral("0532013000"));
    kind<QPushButton>(f, "cmdIBAN")->click();
    m_meldungen.clear();
    kind<QPushButton>(f, "cmdAusfuehren")->click();
    QCOMPARE(m_meldungen.size(), 1);
    QVERIFY(m_meldungen.first().text.startsWith(QStringLiteral("Diese Bankverbindung")));
    QCOMPARE(u.wert(QStringLiteral("SELECT COUNT(*) FROM Mitgliederstamm")).toInt(), 1);

    // "(alle)" beim Bearbeiten: Meldung 96, nichts gespeichert. Das abgewiesene neue Mitglied ist
    // noch nicht gespeichert: das Blättern fragt, "Nein" verwirft es.
    m_antwort = Antwort::Nein;
    m_meldungen.clear();
    f.navigieren(0);
    QCOMPARE(m_meldungen.size(), 1);
    QVERIFY(m_meldungen.first().mitAbbrechen);
    QCOMPARE(u.wert(QStringLiteral("SELECT COUNT(*) FROM Mitgliederstamm")).toInt(), 1);
    QCOMPARE(f.gezeigtesMitglied(), 40000);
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
    // Read from the database, not from the field, where the typed "Geändert" may still stand.
    QCOMPARE(mitgliedLesen(1, 40000)->Name, QStringLiteral("Muster"));
}

void tst_frmMitglieder::hinzufuegenBehaeltWerte()
{
    Testumgebung u;
    personalAnlegen(u);
    u.sql(QStringLiteral("INSERT INTO Erloeskonten (ErloeskontoID, Erloeskonto) VALUES (1, 'Beiträge')"));
    // The stored member has category 1, revenue account 1, consent given and a picture, so the
    // checks below can tell which of these a new member takes over.
    QVERIFY(!mitgliedAnlegen(bestand(70001, 1)).istFehler());
    frmMitglieder f;
    f.Aufruf(QStringLiteral("Bearbeiten"), 70001, 1, QString(), QString());
    QCOMPARE(f.gezeigtesMitglied(), 70001);
    QCOMPARE(kind<QLineEdit>(f, "txtName")->text(), QStringLiteral("Alt70001"));
    // click() toggles the box and sends clicked as a mouse would; setChecked() would send just
    // toggled.
    kind<QCheckBox>(f, "chkSperre")->click();
    // Die Sperre ist nicht gespeichert: "Hinzufügen" fragt, "Nein" verwirft sie.
    m_antwort = Antwort::Nein;
    befehl(f, QStringLiteral("Hinzufügen"));
    QCOMPARE(fragenNachEingaben(), 1);
    QVERIFY(!mitgliedLesen(1, 70001)->SperreJN);
    QVERIFY(kind<QLineEdit>(f, "txtName")->text().isEmpty());
    QVERIFY(kind<QLineEdit>(f, "txtMitgliederID")->text().isEmpty());
    QVERIFY(!kind<QCheckBox>(f, "chkSperre")->isChecked());
    // Category and revenue account are kept as a convenience for entering several members in a
    // row. Name, number and the block flag, checked above, start empty.
    QCOMPARE(kind<Auswahlliste>(f, "cmbKategorie")->wert(), QStringLiteral("1"));
    QCOMPARE(kind<Auswahlliste>(f, "cmbErloeskonto")->wert().trimmed(), QStringLiteral("1"));
    // Einwilligung und Bild des bisher gezeigten Mitglieds gehen nicht auf das neue über.
    QVERIFY(!kind<QCheckBox>(f, "chkDatenschutz")->isChecked());
    QVERIFY(kind<QLabel>(f, "imgBild")->property("LogoDatei").toString().isEmpty());
    QCOMPARE(kind<QLineEdit>(f, "txtLand")->text(), QStringLiteral("DE"));
    // The birth date of a new member is preset to today ten years ago. The expected text is
    // computed from the current date, so the check does not go stale.
    QCOMPARE(kind<QLineEdit>(f, "txtGeburtsdatum")->text(),
        QDate::currentDate().addYears(-10).toString(QStringLiteral("dd.MM.yyyy")));
}

void tst_frmMitglieder::datumshilfe_data()
{
    QTest::addColumn<QString>("feldname");
    QTest::addColumn<QString>("erwartet");
    // The same four digits give two results. Typing 1205 completes a birth date to 12.05.19, where
    // the remaining digits of the year are still open, while a first payment gets the full current
    // year.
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
    auto* e = kind<QLineEdit>(f, qPrintable(feldname));
    // A disabled widget ignores key presses. Field and window are enabled here because the
    // completion is examined without choosing a command first.
    e->setEnabled(true);
    e->window()->setEnabled(true);
    e->clear();
    QTest::keyClicks(e, QStringLiteral("1205"));
    QCOMPARE(e->text(), erwartet);
    // The cursor must end up behind the completed text, so that typing goes on at the year.
    QCOMPARE(e->cursorPosition(), e->text().size());
    // A letter is refused and leaves the date as it is; Escape empties the field.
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
    // Three clicks append rows at positions 1, 2 and 3 of member 40011.
    for (int i = 0; i < 3; ++i)
        kind<QPushButton>(f, "cmdZahlungHinzufuegen")->click();
    const auto zeilen = zahlungszeilenLesen(1, 40011);
    QCOMPARE(zeilen.size(), 3);
    QCOMPARE(zeilen.first().Pos, 1);
    auto* lv = kind<QTreeView>(f, "lvZahlungen");
    // Row index 1 is the second row. Once it is deleted, the old third row moves up to index 1 and
    // must display position 2, so the positions stay free of gaps.
    lv->setCurrentIndex(lv->model()->index(1, 0));
    kind<QPushButton>(f, "cmdZahlungLoeschen")->click();
    QCOMPARE(lv->model()->rowCount(), 2);
    QCOMPARE(lv->model()->index(1, 0).data().toString(), QStringLiteral("2"));
    QMenu* menue = exportmenue(lv, lv);
    QVERIFY(menue);
    QCOMPARE(menue->actions().constLast()->text(), QStringLiteral("Export (Text)"));

    // Stornieren setzt heute als Austritt, Aktive danach 20 und lässt den Austritt.
    kind<Auswahlliste>(f, "cmbPersonal")->setWert(QStringLiteral("3"));
    kind<QRadioButton>(f, "optFilter4")->click();
    // Opened for one number, the window lists that member alone. The count stays 1 even though
    // three members belong to recruiter 3 and the status filter has just been changed.
    QCOMPARE(f.anzahl(), 1);
    // A date far ahead is typed on purpose: cancelling has to replace it with today's date instead
    // of storing 01.01.2099.
    tippen(f, "txtAustrittsdatum", QStringLiteral("01.01.2099"));
    befehl(f, QStringLiteral("Stornieren"));
    kind<QPushButton>(f, "cmdAusfuehren")->click();
    QCOMPARE(mitgliedLesen(1, 40011)->Verarbeitungsstatus, 150);
    QCOMPARE(mitgliedLesen(1, 40011)->Austrittsdatum, QDate::currentDate());
    befehl(f, QStringLiteral("Aktive"));
    kind<QPushButton>(f, "cmdAusfuehren")->click();
    QCOMPARE(mitgliedLesen(1, 40011)->Verarbeitungsstatus, 20);
    // Reactivating sets the status back and does not clear the leaving date, so an active member
    // may carry one.
    QCOMPARE(mitgliedLesen(1, 40011)->Austrittsdatum, QDate::currentDate());

    // Kündigung auf oder nach der nächsten Fälligkeit lässt den Status.
    tippen(f, "txtAustrittsdatum", QStringLiteral("01.01.2024"));
    befehl(f, QStringLiteral("Kündigung"));
    m_meldungen.clear();
    kind<QPushButton>(f, "cmdAusfuehren")->click();
    QCOMPARE(mitgliedLesen(1, 40011)->Verarbeitungsstatus, 20);
    // Here the typed date is stored as it stands, whereas cancelling replaced it with today's
    // date.
    QCOMPARE(mitgliedLesen(1, 40011)->Austrittsdatum, QDate(2024, 1, 1));

    // Verlängerung: Dezember wird Dezember des Folgejahres.
    auto* gueltig = kind<QComboBox>(f, "cmbGueltigBis");
    gueltig->setEditText(QStringLiteral("12/2024"));
    kind<QPushButton>(f, "cmdVerlaengern")->click();
    QCOMPARE(gueltig->currentText(), QStringLiteral("12/2025"));
}

void tst_frmMitglieder::speichernOhneTippenAendertNichts()
{
    Testumgebung u;
    personalAnlegen(u);
    u.sql(QStringLiteral("INSERT INTO Erloeskonten (ErloeskontoID, Erloeskonto) VALUES (1, 'Beiträge')"));
    QVERIFY(!mitgliedAnlegen(vollstaendig(50001)).istFehler());
    // Altbestand: drei und vier Nachkommastellen, leere Spalten, die das Fenster mit Vorgaben zeigt.
    u.sql(QStringLiteral("UPDATE Mitgliederstamm SET Mitgliedsbetrag = '12.345', BearbeitungsgebuehrJN = TRUE, "
                         "Bearbeitungsbetrag = '9.1255', MandatsID = NULL, Land = NULL, ErloeskontoID = NULL, "
                         "SepaType = NULL WHERE MitgliederID = 50001"));
    // Taken after the UPDATE, so the snapshot contains the unusual values. The saved row is
    // compared with exactly this state.
    const QVariantMap vorher = zeile(u, 50001);

    frmMitglieder f;
    f.Aufruf(QStringLiteral("Bearbeiten"), 50001, 1, QString(), QString());
    // More than two decimal places are displayed in full. Rounding to 12,35 in the field would
    // write the rounded amount back on saving.
    QCOMPARE(kind<QLineEdit>(f, "txtBetrag")->text(), QStringLiteral("12,345"));
    QCOMPARE(kind<QLineEdit>(f, "txtGebuehr")->text(), QStringLiteral("9,1255"));
    befehl(f, QStringLiteral("Bearbeiten"));
    kind<QPushButton>(f, "cmdAusfuehren")->click();
    QVERIFY(gemeldet(QStringLiteral("Der Datensatz wurde erfolgreich gespeichert.")));
    // Saving untouched fields must return the row unchanged: 12.345 stays unrounded, and the NULL
    // columns are not filled with the defaults the window displays for them.
    QCOMPARE(zeile(u, 50001), vorher);
    // The change stamp proves that the save really wrote the row, so the equal values above do not
    // come from a save that was skipped.
    QVERIFY(!u.wert(QStringLiteral("SELECT DatumAenderung FROM Mitgliederstamm WHERE MitgliederID = 50001")).isNull());

    // Die Zahlungszeile übernimmt den Beitrag genau.
    kind<QCheckBox>(f, "chkBankeinzug")->setChecked(true);
    kind<QPushButton>(f, "cmdZahlungHinzufuegen")->click();
    const auto zeilen = zahlungszeilenLesen(1, 50001);
    QCOMPARE(zeilen.size(), 1);
    QCOMPARE(zeilen.first().Beitrag, *Geld::ausText(QStringLiteral("12,345")));
}

void tst_frmMitglieder::ableitungenLassenGespeichertes()
{
    Testumgebung u;
    personalAnlegen(u);
    u.sql(QStringLiteral("INSERT INTO Erloeskonten (ErloeskontoID, Erloeskonto) VALUES (1, 'Beiträge')"));
    Mitglied m = vollstaendig(50002);
    // The three texts differ from what the window would derive, namely the mandate from the
    // number, the holder "Muster Max" and the formal salutation. A derivation that ran by mistake
    // would therefore be noticed.
    m.MandatsID = QStringLiteral("MANDAT-50002");
    m.Kontoinhaber = QStringLiteral("Erika Muster");
    m.PAnrede = QStringLiteral("Lieber Max");
    QVERIFY(!mitgliedAnlegen(m).istFehler());
    // Written straight to the table, so the stored purpose surely differs from the derived
    // "Mitglieder-Nr 50002".
    u.sql(QStringLiteral("UPDATE Mitgliederstamm SET SepaZweck = 'Beitrag 2024' WHERE MitgliederID = 50002"));
    const QVariantMap vorher = zeile(u, 50002);

    frmMitglieder f;
    f.Aufruf(QStringLiteral("Bearbeiten"), 50002, 1, QString(), QString());
    // Schnellsuche nach dem gezeigten Mitglied, nach einem, das es nicht gibt, und nach dem Namen.
    enter(kind<QLineEdit>(f, "txtMitgliederID"), QStringLiteral("50002"));
    enter(kind<QLineEdit>(f, "txtMitgliederID"), QStringLiteral("99999"));
    QVERIFY(gemeldet(QStringLiteral("Datensatz wurde nicht gefunden!")));
    // After a failed search the number field returns to the displayed member. If 99999 stayed
    // there, field and record would no longer belong together.
    QCOMPARE(kind<QLineEdit>(f, "txtMitgliederID")->text(), QStringLiteral("50002"));
    enter(kind<QLineEdit>(f, "txtName"), QStringLiteral("Muster"));
    // The field is left without having been changed. Derived fields may follow an actual change of
    // their source, but not the mere signal.
    emit kind<QLineEdit>(f, "txtVorname")->editingFinished();
    emit kind<QLineEdit>(f, "txtNaechsteFaelligkeit")->editingFinished();
    QCOMPARE(kind<QLineEdit>(f, "txtMandatsID")->text(), QStringLiteral("MANDAT-50002"));
    QCOMPARE(kind<QLineEdit>(f, "txtSepaZweck")->text(), QStringLiteral("Beitrag 2024"));
    QCOMPARE(kind<QLineEdit>(f, "txtKontoinhaber")->text(), QStringLiteral("Erika Muster"));
    QCOMPARE(kind<QLineEdit>(f, "txtPAnrede")->text(), QStringLiteral("Lieber Max"));

    befehl(f, QStringLiteral("Bearbeiten"));
    kind<QPushButton>(f, "cmdAusfuehren")->click();
    QCOMPARE(zeile(u, 50002), vorher);
}

void tst_frmMitglieder::befehleWirkenAufGezeigtesMitglied_data()
{
    QTest::addColumn<QString>("befehlstext");
    QTest::addColumn<bool>("mitEnter");
    // Four commands with two ways of getting a foreign number into the field make eight rows.
    for (const QString& b : { QStringLiteral("Bearbeiten"), QStringLiteral("Kündigung"), QStringLiteral("Stornieren"),
             QStringLiteral("Aktive") }) {
        QTest::newRow(qPrintable(b + QStringLiteral(" nach misslungener Suche"))) << b << true;
        QTest::newRow(qPrintable(b + QStringLiteral(" nach getippter Nummer"))) << b << false;
    }
}

void tst_frmMitglieder::befehleWirkenAufGezeigtesMitglied()
{
    QFETCH(QString, befehlstext);
    QFETCH(bool, mitEnter);
    Testumgebung u;
    personalAnlegen(u);
    u.sql(QStringLiteral("INSERT INTO Erloeskonten (ErloeskontoID, Erloeskonto) VALUES (1, 'Beiträge')"));
    QVERIFY(!mitgliedAnlegen(vollstaendig(40020)).istFehler());
    QVERIFY(!mitgliedAnlegen(vollstaendig(40021)).istFehler());
    // Cancelled, member 40021 falls outside the active members the window lists, so the search for
    // its number fails although the row exists.
    QVERIFY(!mitgliedStornieren(1, 40021, QStringLiteral("storniert")).istFehler());
    const QVariantMap verborgen = zeile(u, 40021);

    frmMitglieder f;
    f.Aufruf(QStringLiteral("Bearbeiten"), 40020, 1, QString(), QString());
    QCOMPARE(f.gezeigtesMitglied(), 40020);
    auto* nummer = kind<QLineEdit>(f, "txtMitgliederID");
    // Two ways to the same risk: with Enter the search fails and the displayed member remains;
    // without it the foreign number is left standing in the field. In both cases the command has
    // to go by the displayed member 40020.
    if (mitEnter) {
        enter(nummer, QStringLiteral("40021"));
        QVERIFY(gemeldet(QStringLiteral("Datensatz wurde nicht gefunden!")));
    } else {
        tippen(f, "txtMitgliederID", QStringLiteral("40021"));
    }
    tippen(f, "txtName", QStringLiteral("Geändert"));
    // Name and leaving date are filled for each of the commands, although "Bearbeiten" is checked
    // by the name and "Kündigung" by the date. This keeps the steps the same for the eight rows.
    tippen(f, "txtAustrittsdatum", QStringLiteral("31.12.2030"));
    befehl(f, befehlstext);
    kind<QPushButton>(f, "cmdAusfuehren")->click();

    // This is the core of the test: the member whose number was typed keeps its complete row,
    // whichever command ran.
    QCOMPARE(zeile(u, 40021), verborgen);
    const Mitglied gezeigt = *mitgliedLesen(1, 40020);
    if (befehlstext == QLatin1String("Bearbeiten"))
        QCOMPARE(gezeigt.Name, QStringLiteral("Geändert"));
    else if (befehlstext == QStringLiteral("Kündigung"))
        QCOMPARE(gezeigt.Austrittsdatum, QDate(2030, 12, 31));
    else if (befehlstext == QLatin1String("Stornieren"))
        QCOMPARE(gezeigt.Verarbeitungsstatus, 150);
    else
        QCOMPARE(gezeigt.Verarbeitungsstatus, 20);
}

void tst_frmMitglieder::neuesMitgliedErstSpeichern()
{
    Testumgebung u;
    personalAnlegen(u);
    QVERIFY(!mitgliedAnlegen(vollstaendig(40030)).istFehler());
    frmMitglieder f;
    f.Aufruf(QStringLiteral("Bearbeiten"), 40030, 1, QString(), QString());
    // A ticked box counts as unsaved input just like typed text.
    kind<QCheckBox>(f, "chkBankeinzug")->setChecked(true);
    // Der Haken beim bisherigen Mitglied ist nicht gespeichert; "Nein" verwirft ihn.
    m_antwort = Antwort::Nein;
    befehl(f, QStringLiteral("Hinzufügen"));
    QCOMPARE(fragenNachEingaben(), 1);
    QVERIFY(!mitgliedLesen(1, 40030)->BankeinzugJN);
    // The new member has an amount now, so the refusal of the payment row below is not due to an
    // empty amount.
    tippen(f, "txtBetrag", QStringLiteral("5,00"));

    m_meldungen.clear();
    kind<QPushButton>(f, "cmdZahlungHinzufuegen")->click();
    QVERIFY(gemeldet(QStringLiteral("Das neue Mitglied ist noch nicht gespeichert.")));
    // The row must not land on member 40030, which was displayed before "Hinzufügen". The same is
    // checked for the note further down.
    QVERIFY(zahlungszeilenLesen(1, 40030).isEmpty());

    auto* notiz = kind<QPlainTextEdit>(f, "txtKorrespondenz");
    notiz->setPlainText(QStringLiteral("Rückruf erbeten"));
    m_meldungen.clear();
    kind<QPushButton>(f, "cmdKorrespondenzHinzufuegen")->click();
    QVERIFY(gemeldet(QStringLiteral("Das neue Mitglied ist noch nicht gespeichert.")));
    QVERIFY(notizenLesen(1, 40030).isEmpty());
    // A note that was refused stays in its field, so the user can save the member and add it
    // without typing it again.
    QCOMPARE(notiz->toPlainText(), QStringLiteral("Rückruf erbeten"));
}

void tst_frmMitglieder::ibanNachtragFragtZuerst()
{
    Testumgebung u;
    personalAnlegen(u);
    Mitglied gueltig = vollstaendig(40040);
    // Bank code and account belong to a different IBAN than the one stored below,
    // DE02120300000000202051. That one is valid all the same, so the later run must leave it
    // alone.
    gueltig.blz = QStringLiteral("37040044");
    gueltig.Konto = QStringLiteral("0532013000");
    gueltig.IBAN = QStringLiteral("DE02120300000000202051");
    gueltig.BIC = QStringLiteral("BYLADEM1001");
    QVERIFY(!mitgliedAnlegen(gueltig).istFehler());
    // The second member has bank code and account but no IBAN or BIC. The run is expected to
    // compute them: 37040044 and 0532013000 with check digits 89 give DE89370400440532013000.
    Mitglied ohne = gueltig;
    ohne.MitgliederID = 40041;
    ohne.IBAN.clear();
    ohne.BIC.clear();
    QVERIFY(!mitgliedAnlegen(ohne).istFehler());
    // The third member belongs to company 2 and has an IBAN that is present but invalid. It tests
    // two things at once: that an invalid IBAN counts as missing, and that the run covers other
    // companies too.
    Mitglied falsch = ohne;
    falsch.MitgliederID = 40042;
    falsch.FirmenID = 2;
    falsch.IBAN = QStringLiteral("DE00123");
    QVERIFY(!mitgliedAnlegen(falsch).istFehler());
    const QVariantMap unberuehrt = zeile(u, 40040);

    {
        // The inner block destroys the read-only window before the editable one is opened.
        frmMitglieder nurLesen;
        nurLesen.Aufruf(QStringLiteral("Anzeigen"), 40040, 1, QString(), QString());
        QVERIFY(!kind<QPushButton>(nurLesen, "cmdCommand1")->isEnabled());
    }

    frmMitglieder f;
    f.Aufruf(QStringLiteral("Bearbeiten"), 40040, 1, QString(), QString());
    // Keine Schaltfläche trägt den Namen, den der Entwurf ihr gab ("Command1"): sie sagt, was sie tut.
    static const QRegularExpression entwurfsname(QStringLiteral("^(Command|Text|Label|Check|Option|Combo)\\d+$"));
    for (const QAbstractButton* k : f.findChildren<QAbstractButton*>())
        QVERIFY2(!entwurfsname.match(k->text()).hasMatch(), qPrintable(k->objectName() + u' ' + k->text()));
    m_antwort = Antwort::Nein;
    kind<QPushButton>(f, "cmdCommand1")->click();
    QCOMPARE(m_meldungen.size(), 1);
    QVERIFY(m_meldungen.first().jaNein);
    // The question names the number of members affected beforehand: 40041 and 40042, but not 40040
    // with its valid IBAN.
    QVERIFY(m_meldungen.first().text.contains(QStringLiteral("2 Mitgliedern")));
    // After "no" neither the empty nor the invalid IBAN has been touched.
    QVERIFY(mitgliedLesen(1, 40041)->IBAN.isEmpty());
    QCOMPARE(mitgliedLesen(2, 40042)->IBAN, QStringLiteral("DE00123"));

    m_antwort = Antwort::Ja;
    kind<QPushButton>(f, "cmdCommand1")->click();
    QCOMPARE(mitgliedLesen(1, 40041)->IBAN, QStringLiteral("DE89370400440532013000"));
    QCOMPARE(mitgliedLesen(1, 40041)->BIC, QStringLiteral("COBADEFFXXX"));
    QCOMPARE(mitgliedLesen(2, 40042)->IBAN, QStringLiteral("DE89370400440532013000"));
    // A comparison of the whole row also covers the BIC and the bank details of the member that
    // needed nothing.
    QCOMPARE(zeile(u, 40040), unberuehrt);
}

void tst_frmMitglieder::datenschutzIstKeinPflichtfeld()
{
    Testumgebung u;
    personalAnlegen(u);
    u.sql(QStringLiteral("INSERT INTO Erloeskonten (ErloeskontoID, Erloeskonto) VALUES (1, 'Beiträge')"));
    Mitglied ohneZustimmung = vollstaendig(40050);
    ohneZustimmung.DatenschutzJN = false;
    QVERIFY(!mitgliedAnlegen(ohneZustimmung).istFehler());
    QVERIFY(!mitgliedAnlegen(vollstaendig(40051)).istFehler());

    // A fresh window for each of the two members, one without consent and one with it. Both must
    // be saved, and the consent must come out as it was stored.
    for (const qint64 nr : { 40050, 40051 }) {
        frmMitglieder f;
        f.Aufruf(QStringLiteral("Bearbeiten"), nr, 1, QString(), QString());
        QCOMPARE(kind<QCheckBox>(f, "chkDatenschutz")->isChecked(), nr == 40051);
        tippen(f, "txtStrasse", QStringLiteral("Neue Str. 2"));
        befehl(f, QStringLiteral("Bearbeiten"));
        kind<QPushButton>(f, "cmdAusfuehren")->click();
        const Mitglied g = *mitgliedLesen(1, nr);
        QCOMPARE(g.Strasse, QStringLiteral("Neue Str. 2"));
        QCOMPARE(g.DatenschutzJN, nr == 40051);
    }
}

void tst_frmMitglieder::unfertigeBefehleGesperrt()
{
    Testumgebung u;
    personalAnlegen(u);
    QVERIFY(!mitgliedAnlegen(vollstaendig(40060)).istFehler());
    frmMitglieder f;
    f.Aufruf(QStringLiteral("Bearbeiten"), 40060, 1, QString(), QString());
    auto* funktion = kind<QComboBox>(f, "cmbFunktion");
    for (const QString& text : { QStringLiteral("Berichtsauswahl anzeigen"), QStringLiteral("Dokumentenmanagement"),
             QStringLiteral("Ausweis drucken") })
        QVERIFY2(eintragGesperrt(funktion, text), qPrintable(text));
    // The counter-check: eintragGesperrt() can also answer no, so the entries above are not
    // reported as locked merely because the whole list is.
    QVERIFY(!eintragGesperrt(funktion, QStringLiteral("Bearbeiten")));
    QVERIFY(!kind<QPushButton>(f, "cmdListensuche")->isEnabled());
    // Einzelsatz und Provisionsabrechnung der Lastschriften sind wählbar.
    const auto aktionen = kind<QTreeView>(f, "lvBuchungen")->actions();
    QCOMPARE(aktionen.size(), 2);
    for (const QAction* a : aktionen)
        QVERIFY2(a->isEnabled(), qPrintable(a->text()));
}

void tst_frmMitglieder::provisionsabrechnungDerGewaehltenLastschrift()
{
    Testumgebung u;
    berichtsbestand::anlegen(u);
    // Cramer (1002) ist in den Läufen 7 und 8 eingezogen; im Lauf 8 mit einem anderen Betrag.
    u.sql(QStringLiteral("UPDATE SepaPositionen SET Betrag = 8.40 WHERE SepaIndex = 8"));
    // Collects the visible preview windows. A closed window may exist a little longer as an
    // object, so visibility is checked as well as the type.
    const auto vorschauen = [] {
        QList<frmBerichtVorschau*> offen;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* v = qobject_cast<frmBerichtVorschau*>(w); v && v->isVisible())
                offen.append(v);
        return offen;
    };
    frmMitglieder f;
    f.Aufruf(QStringLiteral("Bearbeiten"), 1002, 1, QString(), QString());
    auto* liste = kind<QTreeView>(f, "lvBuchungen");
    QCOMPARE(liste->model()->rowCount(), 2);
    QAction* abrechnung = nullptr;
    for (QAction* a : liste->actions())
        if (a->text() == QLatin1String("Provisionsabrechnung"))
            abrechnung = a;
    QVERIFY(abrechnung);

    // Ohne gewählte Lastschrift öffnet sich nichts.
    liste->setCurrentIndex(QModelIndex());
    abrechnung->trigger();
    QVERIFY(vorschauen().isEmpty());

    // Both passes choose the first row, but the reversed sorting puts another run there: ascending
    // 7,20 €, descending 8,40 €. The action therefore has to evaluate the row as displayed, not
    // its position in the loaded data.
    for (const auto& [richtung, betrag, anderer] :
        { std::tuple { Qt::AscendingOrder, "7,20 €", "8,40 €" }, std::tuple { Qt::DescendingOrder, "8,40 €", "7,20 €" } }) {
        liste->sortByColumn(0, richtung);
        liste->setCurrentIndex(liste->model()->index(0, 0));
        abrechnung->trigger();
        const QList<frmBerichtVorschau*> offen = vorschauen();
        QCOMPARE(offen.size(), 1);
        QCOMPARE(offen.first()->windowTitle(), QStringLiteral("Provisionsabrechnung für Mitarbeiter"));
        // The preview is written to a PDF in the environment's own folder, and the text lines are
        // then read back from it. This checks the printed content instead of the window.
        const QString pdf = QDir(u.programmordner()).filePath(QStringLiteral("abrechnung.pdf"));
        QVERIFY(offen.first()->pdfExportieren(pdf));
        offen.first()->close();
        // Lets pending events run after the preview is closed, before the next pass counts the
        // visible previews again.
        QApplication::processEvents();
        const QStringList text = berichtsbestand::pdfZeilen(pdf);
        QVERIFY2(berichtsbestand::zeileMit(text,
                     { QStringLiteral("1002"), QStringLiteral("Cramer, Doris"), QString::fromUtf8(betrag) }),
            qPrintable(text.join(u'\n')));
        QVERIFY(berichtsbestand::zeileMit(text, { QStringLiteral("Mitarbeiter: Berger, Anna") }));
        // Nur dieses Mitglied und nur dieser Lauf.
        QVERIFY(!berichtsbestand::zeileMit(text, { QString::fromUtf8(anderer) }));
        QVERIFY(!berichtsbestand::zeileMit(text, { QStringLiteral("Albers") }));
    }
    // No message appeared in the whole test, not even when the action was triggered without a
    // selected row.
    QVERIFY(m_meldungen.isEmpty());
}

void tst_frmMitglieder::verwendungszweckHoechstens140()
{
    Testumgebung u;
    personalAnlegen(u);
    QVERIFY(!mitgliedAnlegen(vollstaendig(40070)).istFehler());
    frmMitglieder f;
    f.Aufruf(QStringLiteral("Bearbeiten"), 40070, 1, QString(), QString());
    kind<QCheckBox>(f, "chkBankeinzug")->setChecked(true);
    // 150 characters go in and 140 are expected in the payment row, the length SEPA allows for the
    // remittance text. The excess is cut off; the row is created nonetheless.
    kind<QLineEdit>(f, "txtSepaZweck")->setText(QString(150, QLatin1Char('z')));
    kind<QPushButton>(f, "cmdZahlungHinzufuegen")->click();
    const auto zeilen = zahlungszeilenLesen(1, 40070);
    QCOMPARE(zeilen.size(), 1);
    QCOMPARE(zeilen.first().Verwendungszweck, QString(140, QLatin1Char('z')));
}

void tst_frmMitglieder::misslungeneNotizBehaeltText()
{
    Testumgebung u;
    personalAnlegen(u);
    QVERIFY(!mitgliedAnlegen(vollstaendig(40080)).istFehler());
    // Die Positionen sind voll: die nächste Notiz kann nicht gespeichert werden.
    u.sql(QStringLiteral("WITH RECURSIVE n(pos) AS (SELECT 1 UNION ALL SELECT pos + 1 FROM n WHERE pos < 255) "
                         "INSERT INTO MitgliederKorrespondenz (FirmenID, MitgliederID, Pos, Wichtigkeit, Beschreibung, "
                         "ErledigtJN, Anwender, DatumAnlage) SELECT 1, 40080, pos, 'Normal', 'alt', FALSE, 'x', "
                         "CURRENT_TIMESTAMP FROM n"));
    frmMitglieder f;
    f.Aufruf(QStringLiteral("Bearbeiten"), 40080, 1, QString(), QString());
    kind<QTreeView>(f, "lvKorrespondenz")->setCurrentIndex(QModelIndex());
    auto* notiz = kind<QPlainTextEdit>(f, "txtKorrespondenz");
    notiz->setPlainText(QStringLiteral("Wichtige Absprache"));
    m_meldungen.clear();
    kind<QPushButton>(f, "cmdKorrespondenzHinzufuegen")->click();
    QCOMPARE(m_meldungen.size(), 1);
    QCOMPARE(m_meldungen.first().symbol, Symbol::Fehler);
    QCOMPARE(notiz->toPlainText(), QStringLiteral("Wichtige Absprache"));
    // Still 255 notes: the failed attempt has neither added one nor replaced one.
    QCOMPARE(notizenLesen(1, 40080).size(), 255);
}

void tst_frmMitglieder::intervallUndBetragNumerisch()
{
    Testumgebung u;
    personalAnlegen(u);
    u.sql(QStringLiteral("INSERT INTO Erloeskonten (ErloeskontoID, Erloeskonto) VALUES (1, 'Beiträge')"));
    // Interval 0 is the edge case: no period between two payments can be derived from it. Member
    // 40090 uses this entry and is otherwise complete.
    u.sql(QStringLiteral(
        "INSERT INTO Einzugsermaechtigung (EinzugsID, Einzugsbezeichnung, Intervall) VALUES (9, 'nie', 0)"));
    Mitglied m = vollstaendig(40090);
    m.EinzugsID = 9;
    QVERIFY(!mitgliedAnlegen(m).istFehler());
    frmMitglieder f;
    f.Aufruf(QStringLiteral("Bearbeiten"), 40090, 1, QString(), QString());
    kind<QCheckBox>(f, "chkBankeinzug")->setChecked(true);
    const QString numerisch = QStringLiteral("Nur numerische Werte zugelassen!");

    m_meldungen.clear();
    kind<QPushButton>(f, "cmdZahlungHinzufuegen")->click();
    QVERIFY(gemeldet(numerisch));
    // The refusal comes before anything is written, so no half-finished payment row remains.
    QVERIFY(zahlungszeilenLesen(1, 40090).isEmpty());

    m_meldungen.clear();
    // Leaving the field with a negative amount brings the message and empties the field, so the
    // refused value cannot be saved later by accident.
    tippen(f, "txtBetrag", QStringLiteral("-5,00"));
    QVERIFY(gemeldet(numerisch));
    QVERIFY(kind<QLineEdit>(f, "txtBetrag")->text().isEmpty());

    // Auch ohne Verlassen des Feldes speichert "Bearbeiten" keinen negativen Betrag.
    kind<QCheckBox>(f, "chkBankeinzug")->setChecked(false);
    // setText without editingFinished skips the check made on leaving the field. Saving must
    // therefore check the amount again by itself.
    kind<QLineEdit>(f, "txtBetrag")->setText(QStringLiteral("-5,00"));
    befehl(f, QStringLiteral("Bearbeiten"));
    m_meldungen.clear();
    kind<QPushButton>(f, "cmdAusfuehren")->click();
    QVERIFY(gemeldet(numerisch));
    // The stored 12,50 from vollstaendig() survives the rejected save.
    QCOMPARE(mitgliedLesen(1, 40090)->Mitgliedsbetrag, *Geld::ausText(QStringLiteral("12,50")));
}

void tst_frmMitglieder::schliessenMitFokusImFeld()
{
    Testumgebung u;
    personalAnlegen(u);
    QVERIFY(!mitgliedAnlegen(vollstaendig(40100)).istFehler());
    {
        // Das Fenster wird abgebaut, während ein geändertes Feld den Fokus hat.
        frmMitglieder f;
        f.Aufruf(QStringLiteral("Bearbeiten"), 40100, 1, QString(), QString());
        f.show();
        // Keyboard focus is given only in an active window, so the test waits for activation
        // before setting it.
        QVERIFY(QTest::qWaitForWindowActive(&f));
        auto* name = kind<QLineEdit>(f, "txtName");
        name->setFocus();
        QTRY_VERIFY(name->hasFocus());
        QTest::keyClicks(name, QStringLiteral("x"));
    }
    // Destroying the object does not go through close(), so no question is asked, and the typed
    // "x" must not reach the database. A field that loses focus during teardown can still send
    // signals, which the window has to bear.
    QCOMPARE(mitgliedLesen(1, 40100)->Name, QStringLiteral("Muster"));
}

void tst_frmMitglieder::blaetternFragt_data()
{
    QTest::addColumn<Antwort>("antwort");
    QTest::newRow("Abbrechen bleibt") << Antwort::Abbrechen;
    QTest::newRow("Nein verwirft") << Antwort::Nein;
    QTest::newRow("Ja speichert") << Antwort::Ja;
}

void tst_frmMitglieder::blaetternFragt()
{
    QFETCH(Antwort, antwort);
    Testumgebung u;
    frmMitglieder f;
    blaetterfenster(u, f);
    const QVariantMap vorher = zeile(u, 40200);
    tippen(f, "txtName", QStringLiteral("Neuer Name"));

    m_antwort = antwort;
    m_meldungen.clear();
    // Browsing steps are numbers: 0 goes to the first member, 1 to the previous, 2 to the next and
    // 3 to the last.
    f.navigieren(2);
    QCOMPARE(fragenNachEingaben(), 1);
    // Cancel means that nothing has happened: same member, typed text still in the field, row
    // unchanged. The remaining checks assume that the window moved on, so the test ends here.
    if (antwort == Antwort::Abbrechen) {
        QCOMPARE(f.gezeigtesMitglied(), 40200);
        QCOMPARE(kind<QLineEdit>(f, "txtName")->text(), QStringLiteral("Neuer Name"));
        QCOMPARE(zeile(u, 40200), vorher);
        return;
    }
    QCOMPARE(f.gezeigtesMitglied(), 40201);
    if (antwort == Antwort::Nein) {
        QCOMPARE(zeile(u, 40200), vorher);
    } else {
        // "Yes" saves although no command was chosen and cmdAusfuehren was not clicked. The street
        // shows that the other fields were saved along unharmed.
        QCOMPARE(mitgliedLesen(1, 40200)->Name, QStringLiteral("Neuer Name"));
        QCOMPARE(mitgliedLesen(1, 40200)->Strasse, QStringLiteral("Hauptstr. 1"));
    }
    // Zurück ohne neue Eingabe: keine Frage, und das Feld zeigt, was gespeichert ist.
    m_meldungen.clear();
    f.navigieren(1);
    QCOMPARE(fragenNachEingaben(), 0);
    QCOMPARE(kind<QLineEdit>(f, "txtName")->text(), mitgliedLesen(1, 40200)->Name);
}

void tst_frmMitglieder::schliessenFragt_data()
{
    QTest::addColumn<Antwort>("antwort");
    QTest::newRow("Abbrechen bleibt offen") << Antwort::Abbrechen;
    QTest::newRow("Nein verwirft") << Antwort::Nein;
    QTest::newRow("Ja speichert") << Antwort::Ja;
}

void tst_frmMitglieder::schliessenFragt()
{
    QFETCH(Antwort, antwort);
    Testumgebung u;
    personalAnlegen(u);
    u.sql(QStringLiteral("INSERT INTO Erloeskonten (ErloeskontoID, Erloeskonto) VALUES (1, 'Beiträge')"));
    QVERIFY(!mitgliedAnlegen(vollstaendig(40210)).istFehler());
    const QVariantMap vorher = zeile(u, 40210);
    // The window deletes itself once it is closed, so it must be created with new. QPointer turns
    // null at that moment and lets the test see the deletion.
    QPointer<frmMitglieder> f = new frmMitglieder;
    f->Aufruf(QStringLiteral("Bearbeiten"), 40210, 1, QString(), QString());
    f->show();
    tippen(*f, "txtStrasse", QStringLiteral("Nebenweg 7"));

    m_antwort = antwort;
    m_meldungen.clear();
    // close() returns false when the window refuses to close, which should happen for Cancel
    // alone.
    QCOMPARE(f->close(), antwort != Antwort::Abbrechen);
    QCOMPARE(fragenNachEingaben(), 1);
    if (antwort == Antwort::Abbrechen) {
        QVERIFY(f->isVisible());
        QCOMPARE(kind<QLineEdit>(*f, "txtStrasse")->text(), QStringLiteral("Nebenweg 7"));
        QCOMPARE(zeile(u, 40210), vorher);
        // Still open after Cancel, the window is deleted by the test itself. This bypasses the
        // question, which would otherwise come up again.
        delete f;
        return;
    }
    // The deletion is carried out by the event loop, so the check repeats until the pointer is
    // null or the time runs out.
    QTRY_VERIFY(f.isNull());
    if (antwort == Antwort::Nein)
        QCOMPARE(zeile(u, 40210), vorher);
    else
        QCOMPARE(mitgliedLesen(1, 40210)->Strasse, QStringLiteral("Nebenweg 7"));
}

void tst_frmMitglieder::ohneTippenKeineFrage()
{
    Testumgebung u;
    {
        frmMitglieder f;
        blaetterfenster(u, f);
        const QVariantMap vorher = zeile(u, 40200);
        m_meldungen.clear();
        // Next, next, previous, last, first: the walk ends at member 40200, where it began.
        for (int schritt : { 2, 2, 1, 3, 0 })
            f.navigieren(schritt);
        // Searching for the name that is already there changes nothing and must not look like
        // input.
        enter(kind<QLineEdit>(f, "txtName"), QStringLiteral("Muster"));
        kind<QRadioButton>(f, "optFilter4")->click();
        befehl(f, QStringLiteral("Hinzufügen"));
        QVERIFY(kind<QPushButton>(f, "cmdAusfuehren")->isEnabled());
        // A new member without any input is dropped silently when browsing on. The presets filled
        // in by "Hinzufügen" do not count as input.
        f.navigieren(3);
        QCOMPARE(f.gezeigtesMitglied(), 40202);
        QCOMPARE(fragenNachEingaben(), 0);
        QVERIFY(f.close());
        QCOMPARE(fragenNachEingaben(), 0);
        QCOMPARE(zeile(u, 40200), vorher);
    }
    // Nur lesend fragt das Fenster nie, auch wenn ein Feld anders lautet.
    frmMitglieder nurLesen;
    nurLesen.Aufruf(QStringLiteral("Anzeigen"), 40201, 1, QString(), QString());
    QCOMPARE(nurLesen.gezeigtesMitglied(), 40201);
    // In view mode a differing text is no unsaved change, since this window could not save it.
    kind<QLineEdit>(nurLesen, "txtName")->setText(QStringLiteral("anders"));
    m_meldungen.clear();
    QVERIFY(nurLesen.close());
    QCOMPARE(fragenNachEingaben(), 0);
}

void tst_frmMitglieder::filterwechselFragt_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<Antwort>("antwort");
    for (const QString& filter :
        { QStringLiteral("cmbFirma"), QStringLiteral("cmbPersonal"), QStringLiteral("optFilter4") }) {
        QTest::newRow(qPrintable(filter + QStringLiteral(" Abbrechen"))) << filter << Antwort::Abbrechen;
        QTest::newRow(qPrintable(filter + QStringLiteral(" Nein"))) << filter << Antwort::Nein;
    }
}

void tst_frmMitglieder::filterwechselFragt()
{
    QFETCH(QString, filter);
    QFETCH(Antwort, antwort);
    Testumgebung u;
    // A second company is needed so that the company list has something to switch to.
    u.sql(QStringLiteral("INSERT INTO FirmenstammExtern (FirmenID, Name) VALUES (2, 'Zweiter')"));
    frmMitglieder f;
    blaetterfenster(u, f);
    const QVariantMap vorher = zeile(u, 40200);
    auto* firma = kind<Auswahlliste>(f, "cmbFirma");
    auto* personal = kind<Auswahlliste>(f, "cmbPersonal");
    auto* status = kind<QRadioButton>(f, "optFilter4");
    const int firmaVorher = firma->currentIndex();
    tippen(f, "txtName", QStringLiteral("Neuer Name"));

    m_antwort = antwort;
    m_meldungen.clear();
    if (filter == QLatin1String("cmbFirma"))
        firma->setWert(2);
    else if (filter == QLatin1String("cmbPersonal"))
        personal->setWert(QStringLiteral("*"));
    else
        status->click();
    QCOMPARE(fragenNachEingaben(), 1);
    // Neither answer saves: Cancel keeps the input in the field and "no" throws it away.
    QCOMPARE(zeile(u, 40200), vorher);
    if (antwort == Antwort::Abbrechen) {
        QCOMPARE(kind<QLineEdit>(f, "txtName")->text(), QStringLiteral("Neuer Name"));
        // The filter had already been changed when the question came up, so Cancel has to put it
        // back: company, recruiter and status button must read as before, or the filters would not
        // fit the displayed member.
        QCOMPARE(firma->currentIndex(), firmaVorher);
        QCOMPARE(personal->wert().trimmed(), QStringLiteral("3"));
        QVERIFY(kind<QRadioButton>(f, "optFilter0")->isChecked());
        QCOMPARE(f.gezeigtesMitglied(), 40200);
        return;
    }
    // The three members share the name Muster, so this holds whichever of them is displayed after
    // the change of filter.
    QCOMPARE(kind<QLineEdit>(f, "txtName")->text(), QStringLiteral("Muster"));
    // Verworfen ist verworfen: der nächste Schritt fragt nicht noch einmal.
    m_meldungen.clear();
    f.navigieren(3);
    QCOMPARE(fragenNachEingaben(), 0);
}

void tst_frmMitglieder::kurzesDatumImFenster()
{
    Testumgebung u;
    personalAnlegen(u);
    u.sql(QStringLiteral("INSERT INTO Erloeskonten (ErloeskontoID, Erloeskonto) VALUES (1, 'Beiträge')"));
    QVERIFY(!mitgliedAnlegen(vollstaendig(40220)).istFehler());
    frmMitglieder f;
    f.Aufruf(QStringLiteral("Bearbeiten"), 40220, 1, QString(), QString());
    // The short form 1.1.26 is read as 1 January 2026, not 1926, and after saving the field
    // displays it in the long form.
    tippen(f, "txtMitgliedSeit", QStringLiteral("1.1.26"));
    befehl(f, QStringLiteral("Bearbeiten"));
    kind<QPushButton>(f, "cmdAusfuehren")->click();
    QCOMPARE(mitgliedLesen(1, 40220)->MitgliedSeit, QDate(2026, 1, 1));
    QCOMPARE(kind<QLineEdit>(f, "txtMitgliedSeit")->text(), QStringLiteral("01.01.2026"));
}

namespace {

/// Füllt die Pflichtfelder eines neuen Mitglieds ohne Bankeinzug, wie ein Anwender sie tippt.
void neuesMitgliedTippen(QWidget& f, const QString& nummer)
{
    // Fills in the fields without saving; cmdAusfuehren is left to the caller. Staff and revenue
    // account are not touched either, so the window's presets apply, which is what the callers
    // examine.
    tippen(f, "txtMitgliederID", nummer);
    kind<Auswahlliste>(f, "cmbAnrede")->setWert(2);
    tippen(f, "txtName", QStringLiteral("Neu"));
    tippen(f, "txtVorname", QStringLiteral("Nora"));
    tippen(f, "txtStrasse", QStringLiteral("Ringstraße 4"));
    kind<Auswahlliste>(f, "cmbPLZ")->setEditText(QStringLiteral("50667"));
    tippen(f, "txtOrt", QStringLiteral("Köln"));
    tippen(f, "txtBetrag", QStringLiteral("10,00"));
    // Die IBAN füllt Bankleitzahl, Konto, BIC und Bank.
    tippen(f, "txtIBAN", QStringLiteral("DE02120300000000202051"));
}

} // namespace

void tst_frmMitglieder::neueDatenbankNeuesMitglied()
{
    // WieAngelegt takes the database as the program creates it. The other tests prepare staff and
    // revenue accounts themselves; here the supplied records have to be enough to save a member.
    Testumgebung u(Testumgebung::Ausstattung::WieAngelegt);
    frmMitglieder f;
    f.Aufruf(QStringLiteral("Erstellen"), 0, 1, QStringLiteral("*"), QStringLiteral("*"));
    // Nichts gewählt, nichts eingerichtet: die Geschäftsstelle und "Mitgliedsbeiträge" stehen schon da.
    QCOMPARE(kind<Auswahlliste>(f, "cmbPersonal")->wert(), QStringLiteral("1"));
    QCOMPARE(kind<Auswahlliste>(f, "cmbPersonal")->currentText(), QStringLiteral("Geschäftsstelle, Verein"));
    QCOMPARE(kind<Auswahlliste>(f, "cmbErloeskonto")->currentText(), QStringLiteral("Mitgliedsbeiträge"));
    QVERIFY(kind<QComboBox>(f, "cmbFunktion")->isEnabled());

    befehl(f, QStringLiteral("Hinzufügen"));
    QCOMPARE(kind<QLabel>(f, "lblPosition")->text(), QStringLiteral("Neuer Datensatz"));
    neuesMitgliedTippen(f, QStringLiteral("1"));
    kind<QPushButton>(f, "cmdAusfuehren")->click();
    // The record has not been cleared since init, so the single message also shows that opening
    // the window and choosing "Hinzufügen" reported nothing.
    QCOMPARE(m_meldungen.size(), 1);
    QCOMPARE(m_meldungen.first().symbol, Symbol::Information); // "gespeichert"
    const auto m = mitgliedLesen(1, 1);
    QVERIFY(m);
    QCOMPARE(m->PersonalID, 1);
    // The office, number 1, is entered both as recruiter and as team leader, although the test
    // chose neither.
    QCOMPARE(m->TeamPersonalID, 1);
    QCOMPARE(m->ErloeskontoID, 1);
    QCOMPARE(f.gezeigtesMitglied(), 1);
    QCOMPARE(kind<QLabel>(f, "lblPosition")->text(), QStringLiteral("Datensatz 1 von 1"));

    // Ein fehlendes Feld nennt die Meldung beim Namen.
    befehl(f, QStringLiteral("Hinzufügen"));
    neuesMitgliedTippen(f, QStringLiteral("2"));
    // clear() sends no editingFinished, so the gap is first noticed on saving.
    kind<QLineEdit>(f, "txtStrasse")->clear();
    m_meldungen.clear();
    kind<QPushButton>(f, "cmdAusfuehren")->click();
    QCOMPARE(m_meldungen.size(), 1);
    QVERIFY2(m_meldungen.first().text.contains(QStringLiteral("Nicht gefüllt: „Strasse“")),
        qPrintable(m_meldungen.first().text));
    QVERIFY(!mitgliedLesen(1, 2));

    // Ganz leer: jedes fehlende Feld steht mit Namen in der Meldung, mit Bankeinzug und ohne.
    m_antwort = Antwort::Nein; // die abgewiesene Eingabe verwerfen
    for (const bool bankeinzug : { false, true }) {
        // Leaves the refused new member, answering the question with "no", so that the next
        // "Hinzufügen" begins with a fresh one.
        befehl(f, QStringLiteral("Bitte wählen ..."));
        befehl(f, QStringLiteral("Hinzufügen"));
        kind<QCheckBox>(f, "chkBankeinzug")->setChecked(bankeinzug);
        // findChildren also finds the line edits inside editable combo boxes, so the postcode is
        // emptied along with the plain fields.
        for (QLineEdit* e : f.findChildren<QLineEdit*>())
            e->clear();
        m_meldungen.clear();
        kind<QPushButton>(f, "cmdAusfuehren")->click();
        QCOMPARE(m_meldungen.size(), 1);
        const QString text = m_meldungen.first().text;
        // The third word of the message is the number of missing fields. toInt() gives 0 if the
        // wording changes, and the next check then fails with the full text.
        const int anzahl = text.section(QLatin1Char(' '), 2, 2).toInt();
        QVERIFY2(anzahl > 5, qPrintable(text));
        // Takes the part after the introduction, so quotation marks further ahead in the message
        // are not counted as field names.
        const QString namen = text.section(QStringLiteral("Nicht gefüllt: "), 1);
        // Land und PLZ teilen sich die Zeile "Land/PLZ" und stehen einmal da.
        QVERIFY2(namen.contains(QStringLiteral("„Land/PLZ“")), qPrintable(text));
        // Opening quotation marks are counted to get the number of names. Country and postcode
        // count as two missing fields but share one name, so 12 missing fields would give 11
        // names.
        QVERIFY2(namen.count(QStringLiteral("„")) == anzahl - 1, qPrintable(text));
    }
}

void tst_frmMitglieder::beispielmitgliedAendern()
{
    Testumgebung u(Testumgebung::Ausstattung::WieAngelegt);
    const Beispielergebnis bestand = BeispieldatenAnlegen(30, QDate::currentDate());
    QVERIFY2(bestand.erfolgreich(), qPrintable(bestand.fehler));
    // Wie bei einem Werbeunternehmen: jedes Mitglied hat Werber und Teamleiter aus dessen Provisionsliste.
    QCOMPARE(u.wert(QStringLiteral("SELECT count(*) FROM Mitgliederstamm m WHERE NOT EXISTS (SELECT 1 FROM "
                                   "Personalstamm_Provision z WHERE z.PersonalID = m.PersonalID AND "
                                   "z.HauptPersonalID = m.TeamPersonalID)"))
                 .toInt(),
        0);
    QVERIFY(u.wert(QStringLiteral("SELECT count(DISTINCT TeamPersonalID) FROM Mitgliederstamm")).toInt() >= 3);
    QCOMPARE(u.wert(QStringLiteral("SELECT count(*) FROM Mitgliederstamm WHERE PersonalID = 1")).toInt(), 6);

    frmMitglieder f;
    f.Aufruf(QStringLiteral("Erstellen"), 0, 1, QStringLiteral("*"), QStringLiteral("*"));
    QCOMPARE(f.windowTitle(), QStringLiteral("Mitgliederstamm"));
    QCOMPARE(f.anzahl(), 30);
    QCOMPARE(f.gezeigtesMitglied(), 1);
    QCOMPARE(kind<QLabel>(f, "lblPosition")->text(), QStringLiteral("Datensatz 1 von 30"));
    f.navigieren(2);
    f.navigieren(2);
    QCOMPARE(kind<QLabel>(f, "lblPosition")->text(), QStringLiteral("Datensatz 3 von 30"));
    f.navigieren(3);
    QCOMPARE(kind<QLabel>(f, "lblPosition")->text(), QStringLiteral("Datensatz 30 von 30"));
    // Back to the start and two steps on. The sample members are listed by number beginning with
    // 1, so this is member 3, which is read from the database next.
    f.navigieren(0);
    f.navigieren(2);
    f.navigieren(2);
    const auto vorher = mitgliedLesen(1, 3);
    QVERIFY(vorher);

    befehl(f, QStringLiteral("Bearbeiten"));
    tippen(f, "txtStrasse", QStringLiteral("Neue Straße 9"));
    m_meldungen.clear();
    kind<QPushButton>(f, "cmdAusfuehren")->click();
    QCOMPARE(m_meldungen.size(), 1);
    QVERIFY2(m_meldungen.first().symbol == Symbol::Information, qPrintable(m_meldungen.first().text));
    const auto nachher = mitgliedLesen(1, 3);
    QCOMPARE(nachher->Strasse, QStringLiteral("Neue Straße 9"));
    // Changing the street must leave the staff assignment alone, even though the staff lists of
    // the window serve as filters too.
    QCOMPARE(nachher->PersonalID, vorher->PersonalID);
    QCOMPARE(nachher->TeamPersonalID, vorher->TeamPersonalID);
    QCOMPARE(nachher->Name, vorher->Name);
}

void tst_frmMitglieder::blaetterlisteBleibtGewaehlt_data()
{
    QTest::addColumn<QString>("schritt");
    QTest::addColumn<int>("dazu"); // so viele Mitglieder mehr stehen danach in der Liste

    QTest::newRow("Mitglied geändert und gespeichert") << QStringLiteral("bearbeiten") << 0;
    QTest::newRow("neues Mitglied gespeichert") << QStringLiteral("hinzufuegen") << 1;
    QTest::newRow("Statusfilter \"Alle\"") << QStringLiteral("alle") << 0;
}

/// Die Liste "Personal" zeigt auch das Personal des gezeigten Mitglieds; die Blätterliste bleibt
/// trotzdem die, die der Anwender gewählt hat, und schrumpft nicht auf die Mitglieder dieses Werbers.
void tst_frmMitglieder::blaetterlisteBleibtGewaehlt()
{
    QFETCH(QString, schritt);
    QFETCH(int, dazu);
    Testumgebung u(Testumgebung::Ausstattung::WieAngelegt);
    const Beispielergebnis bestand = BeispieldatenAnlegen(30, QDate::currentDate());
    QVERIFY2(bestand.erfolgreich(), qPrintable(bestand.fehler));
    // Alle Beispielmitglieder sind aktiv: "Alle" zeigt dieselben wie die Vorgabe "Aktive".
    QCOMPARE(u.wert(QStringLiteral("SELECT count(*) FROM Mitgliederstamm WHERE Verarbeitungsstatus BETWEEN 10 AND 30"))
                 .toInt(),
        30);
    frmMitglieder f;
    f.Aufruf(QStringLiteral("Erstellen"), 0, 1, QStringLiteral("*"), QStringLiteral("*"));
    f.navigieren(2);
    f.navigieren(2);
    QCOMPARE(f.gezeigtesMitglied(), 3);
    // The list no longer reads "(alle)", although that is what the user opened with. If the window
    // took this value as the filter, the count below would shrink to one recruiter's members.
    QVERIFY(kind<Auswahlliste>(f, "cmbPersonal")->wert() != QLatin1String("*")); // das Personal des Mitglieds
    m_meldungen.clear();
    if (schritt == QLatin1String("bearbeiten")) {
        befehl(f, QStringLiteral("Bearbeiten"));
        tippen(f, "txtStrasse", QStringLiteral("Neue Straße 9"));
        kind<QPushButton>(f, "cmdAusfuehren")->click();
    } else if (schritt == QLatin1String("hinzufuegen")) {
        befehl(f, QStringLiteral("Hinzufügen"));
        // Numbers 1 to 30 are taken by the sample members, so 31 is free.
        neuesMitgliedTippen(f, QStringLiteral("31"));
        kind<QPushButton>(f, "cmdAusfuehren")->click();
    } else {
        kind<QRadioButton>(f, "optFilter4")->click();
    }
    // Changing the filter reports nothing; the two saving steps each bring exactly one success
    // message.
    if (schritt != QLatin1String("alle")) {
        QCOMPARE(m_meldungen.size(), 1);
        QVERIFY2(m_meldungen.first().symbol == Symbol::Information, qPrintable(m_meldungen.first().text));
    }
    QCOMPARE(f.anzahl(), 30 + dazu);
    // position() counts from 0 and the label from 1.
    QCOMPARE(kind<QLabel>(f, "lblPosition")->text(),
        QStringLiteral("Datensatz %1 von %2").arg(f.position() + 1).arg(30 + dazu));
    const qint64 gezeigt = f.gezeigtesMitglied();
    f.navigieren(2);
    // The next member has a higher number, unless the list was already at its end. A new member 31
    // stands last, for instance, and there is nothing after it.
    QVERIFY(f.gezeigtesMitglied() > gezeigt || f.position() == f.anzahl() - 1);
}

void tst_frmMitglieder::teamleiterAusProvisionsliste_data()
{
    QTest::addColumn<QString>("personal");
    QTest::addColumn<qint64>("teamleiter"); // 0: keiner eindeutig, das Speichern fragt nach ihm

    // Person 3 stands in the list of leader 2 alone, so the leader is clear. Person 4 is in no
    // list and person 5 in the lists of both 2 and 1, so no leader can be derived for them.
    QTest::newRow("unter einem Teamleiter") << QStringLiteral("3") << qint64(2);
    QTest::newRow("in keiner Liste") << QStringLiteral("4") << qint64(0);
    QTest::newRow("in zwei Listen") << QStringLiteral("5") << qint64(0);
}

void tst_frmMitglieder::teamleiterAusProvisionsliste()
{
    QFETCH(QString, personal);
    QFETCH(qint64, teamleiter);
    Testumgebung u(Testumgebung::Ausstattung::WieAngelegt);
    personalAnlegen(u);
    u.sql(QStringLiteral(
        "INSERT INTO PersonalstammExtern (FirmenID, PersonalID, Name, Vorname) VALUES (1, 4, 'Allein', 'Ali')"));
    u.sql(QStringLiteral(
        "INSERT INTO PersonalstammExtern (FirmenID, PersonalID, Name, Vorname) VALUES (1, 5, 'Doppelt', 'Dora')"));
    // The two rows put person 5 under leaders 2 and 1, which creates the ambiguous case.
    u.sql(QStringLiteral("INSERT INTO Personalstamm_Provision (FirmenID, Pos, HauptPersonalID, PersonalID, "
                         "ProvisionAktuell) VALUES (1, 2, 2, 5, 5), (1, 2, 1, 5, 5)"));
    frmMitglieder f;
    f.Aufruf(QStringLiteral("Erstellen"), 0, 1, QStringLiteral("*"), QStringLiteral("*"));
    QCOMPARE(kind<Auswahlliste>(f, "cmbTeamleiter")->wert(), QStringLiteral("*"));
    befehl(f, QStringLiteral("Hinzufügen"));
    {
        // The staff list is set without signals, so it does not act as a filter and does not fill
        // in the team leader. That list stays at "*", and the leader has to be found when saving.
        const QSignalBlocker sperre(kind<Auswahlliste>(f, "cmbPersonal"));
        QVERIFY(kind<Auswahlliste>(f, "cmbPersonal")->setWert(personal));
    }
    neuesMitgliedTippen(f, QStringLiteral("7"));
    kind<QPushButton>(f, "cmdAusfuehren")->click();
    QCOMPARE(m_meldungen.size(), 1);
    if (teamleiter > 0) {
        // For person 3 the save succeeds, and the leader comes from the commission list.
        QCOMPARE(mitgliedLesen(1, 7)->TeamPersonalID, teamleiter);
        return;
    }
    QCOMPARE(m_meldungen.first().symbol, Symbol::Fehler);
    QVERIFY2(
        m_meldungen.first().text.contains(QStringLiteral("„Teamleiter(IN)“")), qPrintable(m_meldungen.first().text));
    // The message names the person concerned as well as the missing field, so the user knows whose
    // leader has to be chosen.
    QVERIFY(m_meldungen.first().text.contains(kind<Auswahlliste>(f, "cmbPersonal")->currentText().trimmed()));
    QVERIFY(!mitgliedLesen(1, 7));
}

// Generates main() with a QApplication, which widgets require. The moc file is included because
// the class with Q_OBJECT is defined in this source file. The test functions that follow are
// declared in the class, so they may stand after it.
QTEST_MAIN(tst_frmMitglieder)
#include "tst_frmMitglieder.moc"

/// Nur durch die Felder gehen ist keine Eingabe: kein Feld ändert sich, Blättern fragt nicht.
void tst_frmMitglieder::durchTabbenAendertNichts()
{
    Testumgebung u;
    // Die Postleitzahl des Mitglieds kennt eine andere Region und einen anderen Ortsnamen als gespeichert.
    u.sql(QStringLiteral("INSERT INTO PLZ (plz, Ort, Bundesland) VALUES ('50667', 'Köln am Rhein', 'NRW')"));
    frmMitglieder f;
    blaetterfenster(u, f);
    f.resize(1366, 768);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    const QVariantMap vorher = zeile(u, 40200);
    QCOMPARE(kind<QLineEdit>(f, "txtRegion")->text(), QString());
    // Vom Namen über die Postleitzahl bis weit hinter den Ort, wie mit der Tabulatortaste.
    kind<QLineEdit>(f, "txtName")->setFocus();
    // The focus moves with each Tab, so the receiving widget is determined anew for each key
    // press.
    for (int i = 0; i < 15; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(kind<QLineEdit>(f, "txtOrt")->text(), QStringLiteral("Köln"));
    QCOMPARE(kind<QLineEdit>(f, "txtRegion")->text(), QString());
    // Asks the window directly, before browsing shows the same thing from outside by raising no
    // question.
    QVERIFY(!f.ungespeichert());
    m_meldungen.clear();
    f.navigieren(2);
    QCOMPARE(fragenNachEingaben(), 0);
    QCOMPARE(f.gezeigtesMitglied(), 40201);
    QCOMPARE(zeile(u, 40200), vorher);
}

void tst_frmMitglieder::abgeleitetFolgtGetipptem_data()
{
    QTest::addColumn<QString>("art");
    QTest::newRow("Postleitzahl getippt, mit Tab verlassen") << QStringLiteral("tab");
    QTest::newRow("Postleitzahl getippt, mit Enter bestätigt") << QStringLiteral("enter");
}

/// Eine getippte Postleitzahl bringt Ort und Region mit, gleich wie das Feld verlassen wird.
void tst_frmMitglieder::abgeleitetFolgtGetipptem()
{
    QFETCH(QString, art);
    Testumgebung u;
    u.sql(QStringLiteral("INSERT INTO PLZ (plz, Ort, Bundesland) VALUES ('00000', 'Testdorf', 'TH')"));
    frmMitglieder f;
    blaetterfenster(u, f);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    auto* plz = kind<QComboBox>(f, "cmbPLZ");
    plz->setFocus();
    QTRY_VERIFY(plz->hasFocus());
    // Selecting everything lets the typed digits replace the stored 50667 instead of being added
    // to it.
    plz->lineEdit()->selectAll();
    QTest::keyClicks(plz->lineEdit(), QStringLiteral("00000"));
    // Tab leaves the field and Return confirms it. These take different paths through the widget
    // but must lead to the same lookup.
    QTest::keyClick(QApplication::focusWidget(), art == QLatin1String("tab") ? Qt::Key_Tab : Qt::Key_Return);
    QCOMPARE(kind<QLineEdit>(f, "txtOrt")->text(), QStringLiteral("Testdorf"));
    QCOMPARE(kind<QLineEdit>(f, "txtRegion")->text(), QStringLiteral("TH"));
    // Here, unlike when merely tabbing through, something was typed, so the member counts as
    // changed.
    QVERIFY(f.ungespeichert());
}

/// Enter im Namen sucht nach dem Namen; der Vorname des gezeigten Mitglieds schränkt die Suche nicht ein.
void tst_frmMitglieder::schnellsucheNameOhneVornameLeeren()
{
    Testumgebung u;
    personalAnlegen(u);
    u.sql(QStringLiteral("INSERT INTO Erloeskonten (ErloeskontoID, Erloeskonto) VALUES (1, 'Beiträge')"));
    Mitglied erste = vollstaendig(40300);
    erste.Vorname = QStringLiteral("Max");
    Mitglied zweite = vollstaendig(40301);
    zweite.Name = QStringLiteral("Schmidt");
    zweite.Vorname = QStringLiteral("Erika");
    QVERIFY(!mitgliedAnlegen(erste).istFehler());
    QVERIFY(!mitgliedAnlegen(zweite).istFehler());
    frmMitglieder f;
    f.Aufruf(QStringLiteral("Erstellen"), 0, 1, QStringLiteral("*"), QStringLiteral("*"));
    kind<Auswahlliste>(f, "cmbTeamleiter")->setWert(QStringLiteral("2"));
    kind<Auswahlliste>(f, "cmbPersonal")->setWert(QStringLiteral("3"));
    QCOMPARE(f.gezeigtesMitglied(), 40300);
    QCOMPARE(kind<QLineEdit>(f, "txtVorname")->text(), QStringLiteral("Max"));
    m_meldungen.clear();
    // Part of the name is enough. The displayed first name Max would rule out Erika Schmidt, so
    // finding her shows that it was left out of the search.
    enter(kind<QLineEdit>(f, "txtName"), QStringLiteral("Schmi"));
    QVERIFY2(m_meldungen.isEmpty(), qPrintable(m_meldungen.value(0).text));
    QCOMPARE(f.gezeigtesMitglied(), 40301);

    // Ein getippter Vorname schränkt weiter ein.
    kind<QLineEdit>(f, "txtVorname")->setText(QStringLiteral("Ma"));
    enter(kind<QLineEdit>(f, "txtName"), QStringLiteral("u"));
    QCOMPARE(f.gezeigtesMitglied(), 40300);
}

/// Rollen über die Bankseite verstellt weder den Lastschrifttyp noch eine andere Liste des Mitglieds.
void tst_frmMitglieder::mausradVerstelltKeineGeschlosseneListe()
{
    Testumgebung u;
    // When the main window of this test goes away, Qt would otherwise ask the application to quit,
    // and further tests still need it.
    QApplication::setQuitOnLastWindowClosed(false);
    Hauptfenster h;
    h.resize(1366, 768);
    h.show();
    QVERIFY(QTest::qWaitForWindowExposed(&h));
    personalAnlegen(u);
    // Two revenue accounts, so that the wheel would have another entry to move to; with a single
    // one the check would prove nothing.
    u.sql(
        QStringLiteral("INSERT INTO Erloeskonten (ErloeskontoID, Erloeskonto) VALUES (1, 'Beiträge'), (2, 'Spenden')"));
    for (qint64 nr : { 40400, 40401 }) {
        Mitglied m = vollstaendig(nr);
        m.BankeinzugJN = true;
        m.SepaType = QStringLiteral("RCUR");
        QVERIFY(!mitgliedAnlegen(m).istFehler());
    }
    // Created with new because the subwindow that encloses it takes it over, and the main window
    // clears both away.
    auto* f = new frmMitglieder;
    f->Aufruf(QStringLiteral("Bearbeiten"), 40400, 1, QString(), QString());
    QCOMPARE(f->gezeigtesMitglied(), 40400);
    QVERIFY(kindfensterZeigen(f));
    auto* seiten = f->findChild<QTabWidget*>();
    QVERIFY(seiten);
    seiten->setCurrentIndex(1);
    auto* nummer = kind<QLineEdit>(*f, "txtMitgliederID");
    // The focus is kept away from the lists, as when the user scrolls the page with the mouse
    // resting over one of them.
    nummer->setFocus();
    m_meldungen.clear();
    for (const char* name : { "cmbSepaType", "cmbErloeskonto" }) {
        auto* liste = kind<QComboBox>(*f, name);
        QVERIFY2(liste->isEnabled() && liste->count() > 1, name);
        const int vorher = liste->currentIndex();
        // 120 is one notch of a mouse wheel. Both directions are tried because a list standing on
        // its first or last entry could not move one way anyway.
        for (int richtung : { -120, 120 }) {
            const QPointF mitte = QPointF(liste->rect().center());
            QWheelEvent drehung(mitte, liste->mapToGlobal(mitte), QPoint(), QPoint(0, richtung), Qt::NoButton,
                Qt::NoModifier, Qt::NoScrollPhase, false);
            // Sent straight to the list, so the result does not depend on where the real mouse
            // pointer is.
            QApplication::sendEvent(liste, &drehung);
            QCOMPARE(liste->currentIndex(), vorher);
        }
    }
    QCOMPARE(kind<QComboBox>(*f, "cmbSepaType")->currentText(), QStringLiteral("Folge-Lastschrift"));
    QVERIFY(!f->ungespeichert());
    f->navigieren(2);
    QCOMPARE(fragenNachEingaben(), 0);
}

/// Was andere Fenster inzwischen angelegt haben, steht beim Zurückkehren in den Listen; Wahl und Eingaben bleiben.
void tst_frmMitglieder::listenFolgenDenDaten()
{
    Testumgebung u;
    QApplication::setQuitOnLastWindowClosed(false);
    Hauptfenster h;
    h.resize(1366, 768);
    h.show();
    QVERIFY(QTest::qWaitForWindowExposed(&h));
    auto* f = new frmMitglieder;
    blaetterfenster(u, *f);
    QMdiSubWindow* rahmen = kindfensterZeigen(f);
    QVERIFY(rahmen);
    auto* erloes = kind<Auswahlliste>(*f, "cmbErloeskonto");
    auto* leiter = kind<Auswahlliste>(*f, "cmbTeamleiter");
    const QString gewaehltesKonto = erloes->wert();
    QCOMPARE(erloes->findText(QStringLiteral("Spenden")), -1);
    // Der Anwender hat schon etwas getippt, bevor er im anderen Fenster anlegt.
    kind<QLineEdit>(*f, "txtName")->setText(QStringLiteral("Neuname"));

    // Ein anderes Fenster legt ein Erlöskonto und einen Teamleiter an.
    auto* anderes = new QLineEdit;
    QMdiSubWindow* andererRahmen = kindfensterZeigen(anderes);
    QVERIFY(andererRahmen);
    u.sql(QStringLiteral("INSERT INTO Erloeskonten (ErloeskontoID, Erloeskonto) VALUES (9, 'Spenden')"));
    u.sql(QStringLiteral("INSERT INTO PersonalstammExtern (FirmenID, PersonalID, Name, Vorname, TeamleiterJN) "
                         "VALUES (1, 9, 'Neuleiter', 'Nina', TRUE)"));
    // Counted after the INSERT but before returning, so the one extra entry can be traced to the
    // activation that follows.
    const int leiterVorher = leiter->count();
    // Activating the subwindow is the trigger for refreshing the lists; the test makes no other
    // call for it.
    h.arbeitsflaeche()->setActiveSubWindow(rahmen);

    QVERIFY(erloes->findText(QStringLiteral("Spenden")) >= 0);
    QCOMPARE(leiter->count(), leiterVorher + 1);
    // Refilling a list would normally reset its selection. Account, leader and recruiter must be
    // chosen again by value, and neither the displayed member nor the typed name may be lost.
    QCOMPARE(erloes->wert(), gewaehltesKonto);
    QCOMPARE(leiter->wert(), QStringLiteral("2"));
    QCOMPARE(kind<Auswahlliste>(*f, "cmbPersonal")->wert(), QStringLiteral("3"));
    QCOMPARE(f->gezeigtesMitglied(), 40200);
    QCOMPARE(kind<QLineEdit>(*f, "txtName")->text(), QStringLiteral("Neuname"));
    // Das Auffrischen selbst ist keine Eingabe: ohne den getippten Namen wäre nichts ungespeichert.
    m_meldungen.clear();
    // Restoring the stored name makes the window count as unchanged again, so it compares contents
    // with what was loaded instead of remembering that something was typed.
    kind<QLineEdit>(*f, "txtName")->setText(QStringLiteral("Muster"));
    QVERIFY(!f->ungespeichert());
    QCOMPARE(fragenNachEingaben(), 0);
}

void tst_frmMitglieder::betraegeDeutschMitZweiStellen_data()
{
    QTest::addColumn<QString>("gespeichert");
    QTest::addColumn<QString>("gezeigt");
    QTest::newRow("ganzer Betrag") << QStringLiteral("10") << QStringLiteral("10,00");
    QTest::newRow("eine Stelle") << QStringLiteral("12.5") << QStringLiteral("12,50");
    // Stored 1234.5 gets the German thousands point, the decimal comma and a second decimal place:
    // 1.234,50. The row after it keeps its third place.
    QTest::newRow("Tausender") << QStringLiteral("1234.5") << QStringLiteral("1.234,50");
    QTest::newRow("mehr Stellen gespeichert") << QStringLiteral("12.345") << QStringLiteral("12,345");
}

/// Der Beitrag steht wie jeder Betrag: zwei Nachkommastellen, mehr nur, wenn gespeichert ("10,00", nicht "10,000").
void tst_frmMitglieder::betraegeDeutschMitZweiStellen()
{
    QFETCH(QString, gespeichert);
    QFETCH(QString, gezeigt);
    Testumgebung u;
    personalAnlegen(u);
    u.sql(QStringLiteral("INSERT INTO Erloeskonten (ErloeskontoID, Erloeskonto) VALUES (1, 'Beiträge')"));
    QVERIFY(!mitgliedAnlegen(vollstaendig(50010)).istFehler());
    // Written directly to the table, so the number of decimal places is exactly the one given in
    // the data row.
    u.sql(QStringLiteral("UPDATE Mitgliederstamm SET Mitgliedsbetrag = '%1' WHERE MitgliederID = 50010")
              .arg(gespeichert));
    frmMitglieder f;
    f.Aufruf(QStringLiteral("Bearbeiten"), 50010, 1, QString(), QString());
    QCOMPARE(kind<QLineEdit>(f, "txtBetrag")->text(), gezeigt);
    // Displaying 12.5 as "12,50" differs from the stored text but not in value, so it must not
    // count as a change.
    QVERIFY(!f.ungespeichert());
}

/// Maximiert auf 1366×768 stehen Nummer, Name, Anschrift und Ort ohne Rollen im Fenster.
void tst_frmMitglieder::stammdatenAuf1366x768ZuSehen()
{
    Testumgebung u;
    QApplication::setQuitOnLastWindowClosed(false);
    Hauptfenster h;
    h.setGeometry(0, 0, 1366, 768);
    h.show();
    QVERIFY(QTest::qWaitForWindowExposed(&h));
    auto* f = new frmMitglieder;
    blaetterfenster(u, *f);
    QMdiSubWindow* rahmen = kindfensterZeigen(f);
    QVERIFY(rahmen);
    rahmen->showMaximized();
    QTRY_VERIFY(rahmen->isMaximized());
    // Gives the layout time to settle after maximising; the positions measured below would
    // otherwise be those of the earlier size.
    QTest::qWait(50);
    // The pages of the tab widget are scroll areas. The current page is the first one to be seen
    // after opening, and the scroll bar at 0 confirms that nothing has been scrolled.
    auto* rollbereich = qobject_cast<QScrollArea*>(f->findChild<QTabWidget*>()->currentWidget());
    QVERIFY(rollbereich);
    QCOMPARE(rollbereich->verticalScrollBar()->value(), 0);
    for (const char* name : { "txtMitgliederID", "txtName", "txtVorname", "txtStrasse", "txtOrt" }) {
        QWidget* feld = kind<QWidget>(*f, name);
        // Converts the field's position into coordinates of the visible area. The whole rectangle
        // must lie inside it; a field that is cut off at an edge fails.
        const QRect lage(feld->mapTo(rollbereich->viewport(), QPoint(0, 0)), feld->size());
        QVERIFY2(rollbereich->viewport()->rect().contains(lage), name);
    }
    // Ein Datum steht ganz da, mit seiner führenden 0.
    for (const char* name : { "txtGeburtsdatum", "txtMitgliedSeit", "txtAustrittsdatum", "txtErstzahlung",
             "txtNaechsteFaelligkeit", "txtAusgestelltAm" }) {
        auto* feld = kind<QLineEdit>(*f, name);
        // A full date with leading zeros is placed in each field, so the check concerns the width
        // of the field and not the data of the member.
        feld->setText(QStringLiteral("01.01.2027"));
        QVERIFY2(textGanzZuSehen(feld), name);
    }
}

void tst_frmMitglieder::oeffnetGanzImHauptfenster_data()
{
    QTest::addColumn<QSize>("bildschirm");
    QTest::newRow("1366×768") << QSize(1366, 768);
    QTest::newRow("1280×1024") << QSize(1280, 1024);
}

/// Geöffnet steht das Fenster ganz in der Fläche des Hauptfensters: Titelleiste mit Schließen und
/// "Datensatz x von y" ragen nicht rechts hinaus.
void tst_frmMitglieder::oeffnetGanzImHauptfenster()
{
    QFETCH(QSize, bildschirm);
    Testumgebung u;
    QApplication::setQuitOnLastWindowClosed(false);
    Hauptfenster h;
    h.show();
    QVERIFY(QTest::qWaitForWindowExposed(&h));
    // The size is set after the window is shown, and the next line waits until it has really been
    // taken on, because the area for subwindows depends on it.
    h.setGeometry(QRect(QPoint(0, 0), bildschirm));
    QTRY_COMPARE(h.size(), bildschirm);
    auto* f = new frmMitglieder;
    blaetterfenster(u, *f);
    QMdiSubWindow* rahmen = kindfensterZeigen(f);
    QVERIFY(rahmen);
    QTest::qWait(20);
    // The subwindow's geometry is given in coordinates of this viewport, so the two rectangles can
    // be compared directly.
    const QRect flaeche = h.arbeitsflaeche()->viewport()->rect();
    QVERIFY2(flaeche.contains(rahmen->geometry()),
        qPrintable(QStringLiteral("%1 in %2").arg(rahmen->width()).arg(flaeche.width())));
    // Die Position steht ganz da, auch die längste ("Neuer Datensatz (500 in der Liste)").
    auto* position = kind<QLabel>(*f, "lblPosition");
    // Measures the text wrapped at the label's present width, with 10000 as a practically
    // unlimited height. If two lines need 32 pixels, for example, a label 20 pixels high is too
    // low and the check fails.
    const auto ganzZuSehen = [position] {
        const QRect noetig = position->fontMetrics().boundingRect(
            QRect(0, 0, position->width(), 10000), Qt::TextWordWrap, position->text());
        return noetig.width() <= position->width() && noetig.height() <= position->height();
    };
    QVERIFY2(ganzZuSehen(), qPrintable(position->text()));
    // So schmal, wie das Fenster sich machen lässt, und mit dem längeren Text danach.
    rahmen->resize(rahmen->minimumSizeHint().width(), rahmen->height());
    befehl(*f, QStringLiteral("Hinzufügen"));
    QTest::qWait(20);
    // The bracket with the count appears because the list has members; with an empty list the
    // label reads just "Neuer Datensatz".
    QVERIFY(position->text().startsWith(QStringLiteral("Neuer Datensatz (")));
    QVERIFY2(ganzZuSehen(), qPrintable(position->text()));
}

void tst_frmMitglieder::escFragtVorDemSchliessen_data()
{
    QTest::addColumn<bool>("getippt");
    QTest::addColumn<Antwort>("antwort");
    QTest::addColumn<bool>("schliesst");
    // The answer in this row has no effect, since no question is expected when nothing was typed.
    QTest::newRow("nichts getippt") << false << Antwort::Ja << true;
    QTest::newRow("getippt, Abbrechen") << true << Antwort::Abbrechen << false;
    QTest::newRow("getippt, Nein") << true << Antwort::Nein << true;
}

/// Esc schließt den Mitgliederstamm; mit ungespeicherten Eingaben erst nach der Frage.
void tst_frmMitglieder::escFragtVorDemSchliessen()
{
    QFETCH(bool, getippt);
    QFETCH(Antwort, antwort);
    QFETCH(bool, schliesst);
    Testumgebung u;
    QApplication::setQuitOnLastWindowClosed(false);
    Hauptfenster h;
    h.resize(1366, 768);
    h.show();
    // Key focus needs an active window, so the main window is activated explicitly and waited for
    // before the field receives the focus.
    h.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&h));
    auto* f = new frmMitglieder;
    blaetterfenster(u, *f);
    QVERIFY(kindfensterZeigen(f));
    const QVariantMap vorher = zeile(u, 40200);
    auto* name = kind<QLineEdit>(*f, "txtName");
    name->setFocus();
    QTRY_VERIFY(name->hasFocus());
    if (getippt)
        QTest::keyClicks(name, QStringLiteral("x"));
    m_antwort = antwort;
    m_meldungen.clear();
    // Esc goes to the field that has the focus, not to the window, so the test also covers that
    // the field does not swallow the key.
    QTest::keyClick(name, Qt::Key_Escape);
    QCOMPARE(fragenNachEingaben(), getippt ? 1 : 0);
    // Closing a subwindow is completed by the event loop, hence the repeated check. After Cancel
    // the window is still there, and the list can be examined at once.
    if (schliesst)
        QTRY_VERIFY(h.arbeitsflaeche()->subWindowList().isEmpty());
    else
        QCOMPARE(h.arbeitsflaeche()->subWindowList().size(), 1);
    // None of the three rows may save: nothing was typed, the closing was cancelled, or the input
    // was discarded.
    QCOMPARE(zeile(u, 40200), vorher);
}
