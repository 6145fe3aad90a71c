/*
 * Creates real direct debit runs in a test database and checks what can be done with them
 * afterwards. laufErstellen inserts three members, collects 12,50, 15,00 and 17,50 and leaves a
 * run of 45,00 with its XML file; most tests start from there and change single columns by SQL to
 * set up their case. Some tests call the functions directly, others drive the windows through
 * their named widgets while a Meldungsfaenger answers the message boxes. stand() takes a text
 * image of the run tables, so a test can prove that nothing was written. init and cleanup give
 * each test row its own database and target folder.
 */
#include "../reports/Berichtsbestand.h"
#include "Berichtsdrucker.h"
#include "Datenbank.h"
#include "Einzugslauf.h"
#include "Fehlerprotokoll.h"
#include "Iban.h"
#include "Laufhistorie.h"
#include "Laufneuerstellung.h"
#include "Mahnungen.h"
#include "Meldungsbox.h"
#include "Meldungsfaenger.h"
#include "PainVersion.h"
#include "SepaEinzeldatensatz.h"
#include "SepaSchemaPruefung.h"
#include "Testumgebung.h"
#include "frmBerichtVorschau.h"
#include "frmFinanzuebersicht.h"
#include "frmSepaEinzeldatensatz.h"

#include <QApplication>
#include <QFileInfo>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

/**
 * Was nach einem Einzugslauf mit ihm geschieht: die Provisionssätze, die er in jede Position
 * schreibt, die Übersicht der Läufe, die neue Datei eines Laufs, Rückbelastungen an seinen
 * Positionen und die Mahnungen, die daraus entstehen.
 */
class tst_Laufnachbearbeitung : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init before and cleanup after each data row, not just once per slot, so no row
    // sees the run of another.
    void init();
    void cleanup();

    void provisionssaetzeInJederPosition();
    void uebersichtZeigtLaufMitSumme();
    void neueDateiHatDieselbenZahlungen_data();
    void neueDateiHatDieselbenZahlungen();
    void neueDateiNimmtDasMandatDesLaufs();
    void neuerstellungOhneLaufOderMitFalscherVersion();
    void neuerstellungZuEinemTerminDenDieBankAnnimmt_data();
    void neuerstellungBehaeltDenTypDerLastschrift_data();
    void neuerstellungBehaeltDenTypDerLastschrift();
    void neuerstellungZuEinemTerminDenDieBankAnnimmt();
    void rueckbelastungPruefen_data();
    void rueckbelastungPruefen();
    void rueckbelastungLaesstLaufUnveraendert();
    void mahnungenNachStufe();
    void einzeldatensatzfensterOeffnenUndSpeichernAendertNichts();
    void einzeldatensatzfensterErfasstRueckbelastung();
    void rueckbelastungAuchOhneZweckDerPosition();
    void einzeldatensatzfensterWeistFalscheBetraegeAb_data();
    void einzeldatensatzfensterWeistFalscheBetraegeAb();
    void einzeldatensatzfensterFragtVorDemVerwerfen_data();
    void einzeldatensatzfensterFragtVorDemVerwerfen();
    void finanzuebersichtOeffnetPositionen();
    void finanzuebersichtBerichtDesLaufs_data();
    void finanzuebersichtBerichtDesLaufs();

private:
    // A personal or team of 0 is stored as NULL, meaning that nobody is assigned.
    void mitgliedAnlegen(qint64 nr, qint64 personal, qint64 team);
    void personAnlegen(qint64 nr, bool provision, const QString& satz, const QString& vorjahr, bool teamleiter);
    /// Drei Mitglieder (1 bis 3) eingezogen; die Laufnummer.
    qint64 laufErstellen();
    // Compare two results of this to show that an action left the run untouched.
    QString stand() const;
    // First column of the first row. No row and a failed query both give an invalid QVariant,
    // which turns into 0, false or an empty text.
    QVariant wert(const QString& sql, const QVariantList& werte = {}) const;

    // Both are pointers so that they can be replaced for each row; the test object itself lives
    // through the whole program.
    std::unique_ptr<Testumgebung> m_umgebung;
    std::unique_ptr<QTemporaryDir> m_ziel;
    // A fixed month keeps weekdays and holidays the same whenever the tests run. Other dates are
    // counted from here: due on the 10th, run on the 6th, collection on Monday the 16th.
    const QDate m_monat { 2026, 3, 1 };
};

namespace {

// Returns the values in document order, so the lists of two files can be compared entry by entry.
// The pattern wants an opening tag without attributes and text without child elements; entities
// stay undecoded.
QStringList alleWerte(const QString& text, const QString& element)
{
    QStringList werte;
    const QRegularExpression muster(QStringLiteral("<%1>([^<]*)</%1>").arg(element));
    for (auto it = muster.globalMatch(text); it.hasNext();)
        werte.append(it.next().captured(1));
    return werte;
}

// An unreadable file gives an empty text, so the lists of values taken from it are empty too.
QString lesen(const QString& pfad)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Finds a widget by object name and type. A missing one ends the whole program through qFatal,
// which is why callers use the pointer without a check; renaming a widget in a form means changing
// the name here too.
template <class T> T* feld(QWidget* fenster, const char* name)
{
    T* w = fenster->findChild<T*>(QLatin1String(name));
    if (!w)
        qFatal("Feld %s fehlt", name);
    return w;
}

} // namespace

void tst_Laufnachbearbeitung::init()
{
    m_umgebung = std::make_unique<Testumgebung>();
    m_ziel = std::make_unique<QTemporaryDir>();
}

// Also runs when a check has ended the test early, so no automatic answer stays active for the
// next row. Destroying the QTemporaryDir removes the files written.
void tst_Laufnachbearbeitung::cleanup()
{
    Meldungsfaenger::ausschalten();
    m_ziel.reset();
    m_umgebung.reset();
}

QVariant tst_Laufnachbearbeitung::wert(const QString& sql, const QVariantList& werte) const
{
    QSqlQuery q(m_umgebung->db());
    q.prepare(sql);
    for (const QVariant& w : werte)
        q.addBindValue(w);
    if (!q.exec() || !q.next())
        return {};
    return q.value(0);
}

void tst_Laufnachbearbeitung::personAnlegen(
    qint64 nr, bool provision, const QString& satz, const QString& vorjahr, bool teamleiter)
{
    QSqlQuery q(m_umgebung->db());
    q.prepare(QStringLiteral("INSERT INTO PersonalstammExtern (FirmenID, PersonalID, Name, Vorname, ProvJN, ProvSatz, "
                             "ProvSatzVorjahr, TeamleiterJN) VALUES (1, ?, ?, 'Paul', ?, ?, ?, ?)"));
    for (const QVariant& w : QVariantList { nr, QStringLiteral("Werber%1").arg(nr), provision, satz, vorjahr, teamleiter })
        q.addBindValue(w);
    // In a helper QVERIFY2 leaves only the helper: the test is marked as failed, but its caller
    // carries on.
    QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
}

// Writes the member and its payment line. The amount collected comes from the payment line, 10,00
// plus 2,50 per number, so 1 gives 12,50, 2 gives 15,00 and 3 gives 17,50. The 10 in
// Mitgliedsbetrag is deliberately different from these. nr also serves as the day of the mandate
// date and so must lie between 1 and 31.
void tst_Laufnachbearbeitung::mitgliedAnlegen(qint64 nr, qint64 personal, qint64 team)
{
    // IBANBerechnenDE fills the seven-digit number up to ten digits, which gives each member a
    // different, valid IBAN.
    const QString iban = IBANBerechnenDE(QStringLiteral("10040010"), QString::number(1000000 + nr));
    QSqlQuery q(m_umgebung->db());
    q.prepare(QStringLiteral(
        "INSERT INTO Mitgliederstamm (FirmenID, MitgliederID, PersonalID, TeamPersonalID, Verarbeitungsstatus, Name, "
        "Vorname, NaechsteFaelligkeit, Mitgliedsbetrag, EinzugsID, ErstAbbuchungJN, AbbuchungJN, Kontoinhaber, IBAN, "
        "BIC, MandatsID, AusgestelltAm, SepaType, DatumAnlage, Anwender) "
        "VALUES (1, ?, ?, ?, 20, ?, 'Erika', ?, 10, 1, TRUE, TRUE, ?, ?, 'COBADEFFXXX', ?, ?, 'RCUR', ?, 'Test')"));
    // The values are bound by position, so their order must follow the question marks in the
    // statement above.
    for (const QVariant& w : QVariantList { nr, personal == 0 ? QVariant() : QVariant(personal),
             team == 0 ? QVariant() : QVariant(team), QStringLiteral("Muster%1").arg(nr), m_monat.addDays(9),
             QStringLiteral("Erika Muster%1").arg(nr), iban, QString::number(nr), QDate(2020, 1, int(nr)),
             QDateTime::currentDateTime() })
        q.addBindValue(w);
    QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
    QSqlQuery z(m_umgebung->db());
    z.prepare(QStringLiteral("INSERT INTO MitgliederZahlungslauf (FirmenID, MitgliederID, Pos, Beitrag, "
                             "NaechsteFaelligkeit, SepaType, EinzugsID, Intervall) VALUES (1, ?, 1, ?, ?, 'RCUR', 1, 1)"));
    for (const QVariant& w : QVariantList { nr, Geld::ausCent(1000 + 250 * nr).datenbankwert(), m_monat.addDays(9) })
        z.addBindValue(w);
    QVERIFY2(z.exec(), qPrintable(z.lastError().text()));
}

// Ends the program with qFatal on failure, because QVERIFY contains a plain return and does not
// compile in a function with a return value.
qint64 tst_Laufnachbearbeitung::laufErstellen()
{
    for (qint64 nr = 1; nr <= 3; ++nr)
        mitgliedAnlegen(nr, 0, 0);
    Einzugsauftrag a;
    // The period runs from the first to the last day of the month: plus one month, minus one day
    // gives 31.03.2026.
    a.auswahl = { 1, true, m_monat, m_monat.addMonths(1).addDays(-1), 1, QStringLiteral("*") };
    // Reading the due payments does not select them; each key has to be ticked, or the run would
    // have nothing to collect.
    for (const FaelligerBeitrag& b : FaelligeBeitraegeLesen(a.auswahl))
        a.angekreuzt.insert(b.schluessel);
    a.painVersion = PainListeFuellen(SepaArt::Lastschrift).value(0);
    a.Lastschriftart = QStringLiteral("CORE");
    a.SeqTp = QStringLiteral("FRST");
    a.Zahlungsanweisender = a.Kontoinhaber = QStringLiteral("Mein Verein e.V.");
    a.IBAN = QStringLiteral("DE89370400440532013000");
    a.BIC = QStringLiteral("COBADEFFXXX");
    a.Bankname = QStringLiteral("Commerzbank");
    a.GlaeubigerId = QStringLiteral("DE98ZZZ09999999999");
    a.Ausfuehrungstermin = m_monat.addDays(15);
    a.ordner = m_ziel->path();
    a.anwender = QStringLiteral("Kassenwart");
    // The run gets its own point in time, so the check of the collection date does not depend on
    // the clock of the machine.
    a.zeitpunkt = QDateTime(m_monat.addDays(5), QTime(10, 0));
    const Einzugsergebnis e = EinzugslaufErstellen(a);
    if (!e.erfolgreich())
        qFatal("Lauf gescheitert: %s", qPrintable(e.fehler));
    return e.SepaIndex;
}

/// Alles, was ein Lauf in seinen Tabellen stehen hat, als Text.
QString tst_Laufnachbearbeitung::stand() const
{
    QStringList zeilen;
    QSqlQuery q(m_umgebung->db());
    // Both queries are sorted, since the database promises no order without it and equal contents
    // could otherwise give different texts.
    for (const QString& sql : { QStringLiteral("SELECT * FROM SepaKopf ORDER BY SepaIndex"),
             QStringLiteral("SELECT * FROM SepaPositionen ORDER BY SepaIndex, Pos") }) {
        // The error text takes the place of the contents, so it cannot pass for a real image of
        // the tables.
        if (!q.exec(sql))
            return q.lastError().text();
        while (q.next()) {
            QStringList werte;
            // SELECT * and this loop take in columns added later without a change here. NULL and
            // an empty text look the same in the result.
            for (int i = 0; i < q.record().count(); ++i)
                werte.append(q.value(i).toString());
            zeilen.append(werte.join(u'|'));
        }
    }
    return zeilen.join(u'\n');
}

void tst_Laufnachbearbeitung::provisionssaetzeInJederPosition()
{
    // 10: Teamleiter mit eigener Provision; 11: in seiner Liste mit eigenen Sätzen; 12: ohne
    // Zeile in der Liste, mit eigener Provision; 13: ohne Provision.
    personAnlegen(10, true, QStringLiteral("2.5"), QStringLiteral("2"), true);
    // The 9 must not appear in the result, because the list of team leader 10 has its own rates
    // for this person.
    personAnlegen(11, true, QStringLiteral("9"), QStringLiteral("9"), false);
    personAnlegen(12, true, QStringLiteral("4"), QStringLiteral("3.5"), false);
    // The 7 has no effect while the commission flag is false.
    personAnlegen(13, false, QStringLiteral("7"), QStringLiteral("7"), false);
    m_umgebung->sql(QStringLiteral("INSERT INTO Personalstamm_Provision (FirmenID, Pos, HauptPersonalID, PersonalID, "
                                   "ProvisionAktuell, ProvisionVorjahr) VALUES (1, 1, 10, 11, 6, 5.5)"));
    // A decoy: it belongs to the list of 20, but member 2 is in the team of 10. Searching by
    // PersonalID alone would wrongly give 1 instead of 4.
    m_umgebung->sql(QStringLiteral("INSERT INTO Personalstamm_Provision (FirmenID, Pos, HauptPersonalID, PersonalID, "
                                   "ProvisionAktuell, ProvisionVorjahr) VALUES (1, 1, 20, 12, 1, 1)"));
    mitgliedAnlegen(1, 11, 10);
    mitgliedAnlegen(2, 12, 10);
    // Member 3 has no team leader, so the team rates must be 0 as well.
    mitgliedAnlegen(3, 13, 0);
    Einzugsauftrag a;
    a.auswahl = { 1, true, m_monat, m_monat.addMonths(1).addDays(-1), 1, QStringLiteral("*") };
    for (const FaelligerBeitrag& b : FaelligeBeitraegeLesen(a.auswahl))
        a.angekreuzt.insert(b.schluessel);
    a.painVersion = PainListeFuellen(SepaArt::Lastschrift).value(0);
    a.Lastschriftart = QStringLiteral("CORE");
    a.SeqTp = QStringLiteral("RCUR");
    a.Kontoinhaber = QStringLiteral("Mein Verein e.V.");
    a.IBAN = QStringLiteral("DE89370400440532013000");
    a.BIC = QStringLiteral("COBADEFFXXX");
    a.GlaeubigerId = QStringLiteral("DE98ZZZ09999999999");
    a.Ausfuehrungstermin = m_monat.addDays(15);
    a.ordner = m_ziel->path();
    a.zeitpunkt = QDateTime(m_monat.addDays(5), QTime(10, 0));
    const Einzugsergebnis e = EinzugslaufErstellen(a);
    QVERIFY2(e.erfolgreich(), qPrintable(e.fehler));

    QSqlQuery q(m_umgebung->db());
    QVERIFY(q.exec(QStringLiteral("SELECT MitgliederID, ProvAktuell, ProvVorjahr, TeamProvAktuell, TeamProvVorjahr, "
                                  "Betrag FROM SepaPositionen ORDER BY MitgliederID")));
    QList<QStringList> saetze;
    Geld provision, teamprovision;
    while (q.next()) {
        QStringList zeile { q.value(0).toString() };
        // Columns 1 to 4 are the four rates; technisch() writes them with a point and two
        // decimals, as in 5.50.
        for (int i = 1; i <= 4; ++i)
            zeile.append(Geld::ausVariant(q.value(i)).technisch());
        saetze.append(zeile);
        // Die Abrechnung eines Laufs: Betrag mal Satz durch 100, je Position, exakt.
        const Geld betrag = Geld::ausVariant(q.value(5));
        // Multiplying before dividing keeps the integer arithmetic exact. For member 1, 12,50 is
        // 125000 and 6 % is 60000 ten-thousandths; the product over 10000 and then 100 leaves
        // 7500, which is 0,75.
        provision += Geld::ausZehntausendstel(
            betrag.zehntausendstel() * Geld::ausVariant(q.value(1)).zehntausendstel() / Geld::Faktor / 100);
        teamprovision += Geld::ausZehntausendstel(
            betrag.zehntausendstel() * Geld::ausVariant(q.value(3)).zehntausendstel() / Geld::Faktor / 100);
    }
    // Member 1 takes the rates from the team leader's list, member 2 falls back to the person's
    // own, member 3 gets none. The team rates 2.50 and 2.00 are those of person 10.
    QCOMPARE(saetze,
        QList<QStringList>({ { "1", "6.00", "5.50", "2.50", "2.00" }, { "2", "4.00", "3.50", "2.50", "2.00" },
            { "3", "0.00", "0.00", "0.00", "0.00" } }));
    // 12,50 × 6 % + 15,00 × 4 % = 0,75 + 0,60; Team 2,5 % von 27,50.
    QCOMPARE(provision, Geld::ausCent(135));
    // 0,3125 from member 1 and 0,3750 from member 2 make 0,6875. Rounding each position to cents
    // would give another sum.
    QCOMPARE(teamprovision, Geld::ausZehntausendstel(6875));
}

void tst_Laufnachbearbeitung::uebersichtZeigtLaufMitSumme()
{
    const qint64 lauf = laufErstellen();
    DbFehler fehler;
    const QList<Laufzeile> laeufe = SepaLaeufeLesen(1, m_monat, monatsende(m_monat), &fehler);
    QVERIFY2(!fehler.istFehler(), qPrintable(fehler.text));
    QCOMPARE(laeufe.size(), 1);
    QCOMPARE(laeufe.at(0).SepaIndex, lauf);
    QCOMPARE(laeufe.at(0).AnzahlDatensaetze, 3);
    // The single amounts are written out to show where the 45,00 come from.
    QCOMPARE(laeufe.at(0).SummeBetraege, Geld::ausCent(1250 + 1500 + 1750));
    QCOMPARE(laeufe.at(0).AusfuehrungDatum, m_monat.addDays(15));
    // The month is a text without a leading zero.
    QCOMPARE(laeufe.at(0).Monat(), QStringLiteral("3"));
    QCOMPARE(laufsumme(laeufe), Geld::ausCent(4500));
    // The next month and another company must both come back empty, so period and company really
    // limit the list.
    QVERIFY(SepaLaeufeLesen(1, m_monat.addMonths(1), monatsende(m_monat.addMonths(1)), &fehler).isEmpty());
    QVERIFY(SepaLaeufeLesen(2, m_monat, monatsende(m_monat), &fehler).isEmpty());
    // 2024 is a leap year, which a fixed length of 28 days would miss.
    QCOMPARE(monatsende(QDate(2024, 2, 15)), QDate(2024, 2, 29));
}

// Qt Test calls the data slot before init, so m_umgebung does not exist here yet and must not be
// used.
void tst_Laufnachbearbeitung::neueDateiHatDieselbenZahlungen_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("erwartet");
    const QStringList versionen = PainListeFuellen(SepaArt::Lastschrift);
    // An empty version stands for the first entry of the list, the one laufErstellen uses too.
    QTest::newRow("heutige Version") << QString() << versionen.first();
    QTest::newRow("ältere Version gewählt") << versionen.last() << versionen.last();
}

void tst_Laufnachbearbeitung::neueDateiHatDieselbenZahlungen()
{
    QFETCH(QString, version);
    QFETCH(QString, erwartet);
    const qint64 lauf = laufErstellen();
    // Read before the new file is made; the new one goes into a folder of its own, so the original
    // is not overwritten.
    const QString original = lesen(QDir(m_ziel->path()).filePath(QStringLiteral("SEPA-LST.XML")));
    const QString vorher = stand();
    QTemporaryDir neu;

    Neuerstellungsauftrag auftrag;
    auftrag.SepaIndex = lauf;
    auftrag.ordner = neu.path();
    auftrag.painVersion = version;
    // The second pass shows that a run can be created again as often as needed, with the same
    // count and sum.
    for (int mal = 0; mal < 2; ++mal) {
        const Neuerstellungsergebnis e = LaufErneutErstellen(auftrag);
        QVERIFY2(e.erfolgreich(), qPrintable(e.fehler));
        QCOMPARE(e.anzahl, 3);
        QCOMPARE(e.summe, Geld::ausCent(4500));
        QCOMPARE(e.painVersion, erwartet);
    }
    // One file after two passes: the second replaces the first under the same name.
    QCOMPARE(QDir(neu.path()).entryList(QDir::Files), QStringList { QStringLiteral("SEPA-LST.XML") });
    const QString xml = lesen(QDir(neu.path()).filePath(QStringLiteral("SEPA-LST.XML")));
    QVERIFY(xml.contains(erwartet));
    // An empty text means that the file satisfies the schema of the expected version.
    QCOMPARE(sepaSchemaFehler(xml.toUtf8(), erwartet), QString());
    for (const char* element : { "EndToEndId", "InstdAmt", "MndtId", "DtOfSgntr", "IBAN", "Ustrd" })
        QCOMPARE(alleWerte(xml, QLatin1String(element)), alleWerte(original, QLatin1String(element)));
    // The members were inserted with the mandates 1, 2 and 3; the file carries them with five
    // digits.
    QCOMPARE(alleWerte(xml, QStringLiteral("MndtId")), QStringList({ "00001", "00002", "00003" }));
    // The order in laufErstellen says FRST, yet the file is expected to hold RCUR, and just once,
    // since the three payments share one block.
    QCOMPARE(alleWerte(xml, QStringLiteral("SeqTp")), QStringList { QStringLiteral("RCUR") });
    // Creating the file again only reads the run; neither head nor positions may change.
    QCOMPARE(stand(), vorher);
}

void tst_Laufnachbearbeitung::neueDateiNimmtDasMandatDesLaufs()
{
    const qint64 lauf = laufErstellen();
    // Das Mitglied hat inzwischen ein neues Mandat; der Lauf zog unter dem alten ein.
    m_umgebung->sql(QStringLiteral("UPDATE Mitgliederstamm SET MandatsID = 'NEU-2' WHERE MitgliederID = 2"));
    // Member and position now hold different mandates, so the value in the file shows which table
    // it was read from.
    m_umgebung->sql(QStringLiteral("UPDATE SepaPositionen SET MandatsID = 'ALT-2' WHERE MitgliederID = 2"));
    Neuerstellungsauftrag auftrag;
    auftrag.SepaIndex = lauf;
    auftrag.ordner = m_ziel->path();
    const Neuerstellungsergebnis e = LaufErneutErstellen(auftrag);
    QVERIFY2(e.erfolgreich(), qPrintable(e.fehler));
    // The mandate ALT-2 comes out unchanged, while the numeric ones have five digits.
    QCOMPARE(alleWerte(lesen(e.pfad), QStringLiteral("MndtId")), QStringList({ "00001", "ALT-2", "00003" }));
}

void tst_Laufnachbearbeitung::neuerstellungOhneLaufOderMitFalscherVersion()
{
    const qint64 lauf = laufErstellen();
    QTemporaryDir neu;
    Neuerstellungsauftrag auftrag;
    auftrag.ordner = neu.path();
    // A number that cannot exist, as the database of this test holds just one run.
    auftrag.SepaIndex = lauf + 100;
    Neuerstellungsergebnis e = LaufErneutErstellen(auftrag);
    QVERIFY(!e.erfolgreich());
    // keinLauf separates "there is no such run" from the other failures, which also return no
    // file.
    QVERIFY(e.keinLauf);

    auftrag.SepaIndex = lauf;
    // pain.001 is the format for credit transfers, while a direct debit needs pain.008. The run
    // exists, so keinLauf must stay false.
    auftrag.painVersion = QStringLiteral("pain.001.001.09");
    e = LaufErneutErstellen(auftrag);
    QVERIFY(!e.erfolgreich());
    QVERIFY(!e.keinLauf);
    // Eine Position, die nicht mehr zum Kopf passt, ergibt keine Datei statt einer falschen.
    auftrag.painVersion.clear();
    // 99 instead of 12,50 makes the sum of the positions differ from the 45,00 in the head. The
    // version was cleared before, so this is the only reason left to refuse.
    m_umgebung->sql(QStringLiteral("UPDATE SepaPositionen SET Betrag = 99 WHERE MitgliederID = 1"));
    e = LaufErneutErstellen(auftrag);
    QVERIFY(!e.erfolgreich());
    // Covers the three attempts together, since they share this folder.
    QVERIFY(QDir(neu.path()).entryList(QDir::Files).isEmpty());
}

void tst_Laufnachbearbeitung::neuerstellungZuEinemTerminDenDieBankAnnimmt_data()
{
    QTest::addColumn<QDate>("heute");
    QTest::addColumn<QDate>("termin"); ///< angegeben; ungültig: keiner
    QTest::addColumn<QDate>("erwartet"); ///< ungültig: keine Datei
    // Der Lauf wurde am 06.03.2026 zum 16.03.2026 erstellt.
    QTest::newRow("ohne Termin, der des Laufs gilt noch") << QDate(2026, 3, 10) << QDate() << QDate(2026, 3, 16);
    // The 16.03. has passed by June, so a new date is chosen: from Monday 01.06. to Monday 08.06.
    QTest::newRow("ohne Termin, der des Laufs ist vorbei") << QDate(2026, 6, 1) << QDate() << QDate(2026, 6, 8);
    QTest::newRow("vergangener Termin") << QDate(2026, 6, 1) << QDate(2026, 5, 29) << QDate();
    // The same day is already too late; the date has to lie after the day of creation.
    QTest::newRow("heute") << QDate(2026, 6, 1) << QDate(2026, 6, 1) << QDate();
    QTest::newRow("Samstag") << QDate(2026, 6, 1) << QDate(2026, 6, 6) << QDate();
    // A Friday, but a bank holiday, so checking for weekends alone would not be enough.
    QTest::newRow("Karfreitag") << QDate(2026, 3, 20) << QDate(2026, 4, 3) << QDate();
    // A Wednesday two days ahead, taken over exactly as given.
    QTest::newRow("Geschäftstag") << QDate(2026, 6, 1) << QDate(2026, 6, 3) << QDate(2026, 6, 3);
}

/// Die Neuerstellung prüft den Termin wie der Lauf; ohne Angabe nimmt sie einen, den die Bank annimmt.
void tst_Laufnachbearbeitung::neuerstellungZuEinemTerminDenDieBankAnnimmt()
{
    QFETCH(QDate, heute);
    QFETCH(QDate, termin);
    QFETCH(QDate, erwartet);
    const qint64 lauf = laufErstellen();
    QTemporaryDir neu;
    Neuerstellungsauftrag auftrag;
    auftrag.SepaIndex = lauf;
    auftrag.ordner = neu.path();
    auftrag.Termin = termin;
    // Sets "today" for the check; without it the expected dates would hold only on certain days.
    auftrag.zeitpunkt = QDateTime(heute, QTime(9, 0));
    const Neuerstellungsergebnis e = LaufErneutErstellen(auftrag);
    // An invalid expected date marks the rows that must be refused. The message has to name the
    // collection date, so that a failure for another reason does not count as a pass.
    if (!erwartet.isValid()) {
        QVERIFY(!e.erfolgreich());
        QVERIFY2(e.fehler.contains(QStringLiteral("Ausführungstermin")), qPrintable(e.fehler));
        QVERIFY(QDir(neu.path()).entryList(QDir::Files).isEmpty());
        return;
    }
    QVERIFY2(e.erfolgreich(), qPrintable(e.fehler));
    QCOMPARE(e.Termin, erwartet);
    // A list with one entry: the date stands once in the file and agrees with the one reported in
    // the result.
    QCOMPARE(alleWerte(lesen(e.pfad), QStringLiteral("ReqdColltnDt")), QStringList { erwartet.toString(Qt::ISODate) });
}

void tst_Laufnachbearbeitung::neuerstellungBehaeltDenTypDerLastschrift_data()
{
    QTest::addColumn<QString>("vermerk"); ///< SeqTp der Positionen; leer: ein Lauf einer älteren Version
    QTest::addColumn<QString>("erwartet");
    QTest::newRow("älterer Lauf ohne Vermerk") << "" << "RCUR";
    QTest::newRow("Erstlastschriften") << "FRST" << "FRST";
    QTest::newRow("letztmalige") << "FNAL" << "FNAL";
}

/// Die neue Datei schreibt jede Lastschrift unter dem Typ, den der Lauf ihr gab; nur ohne Vermerk gilt RCUR.
void tst_Laufnachbearbeitung::neuerstellungBehaeltDenTypDerLastschrift()
{
    QFETCH(QString, vermerk);
    QFETCH(QString, erwartet);
    const qint64 lauf = laufErstellen();
    // Gives the three positions the same type. NULL imitates a run that never recorded one.
    m_umgebung->sql(vermerk.isEmpty() ? QStringLiteral("UPDATE SepaPositionen SET SeqTp = NULL")
                                      : QStringLiteral("UPDATE SepaPositionen SET SeqTp = '%1'").arg(vermerk));
    QTemporaryDir neu;
    Neuerstellungsauftrag auftrag;
    auftrag.SepaIndex = lauf;
    auftrag.ordner = neu.path();
    const Neuerstellungsergebnis e = LaufErneutErstellen(auftrag);
    QVERIFY2(e.erfolgreich(), qPrintable(e.fehler));
    // With one common type a single file under the usual name is enough.
    QCOMPARE(e.dateien.size(), 1);
    QCOMPARE(QFileInfo(e.pfad).fileName(), QStringLiteral("SEPA-LST.XML"));
    QCOMPARE(alleWerte(lesen(e.pfad), QStringLiteral("SeqTp")), QStringList { erwartet });
}

void tst_Laufnachbearbeitung::rueckbelastungPruefen_data()
{
    QTest::addColumn<bool>("rueck");
    QTest::addColumn<QString>("betrag");
    QTest::addColumn<QString>("kosten");
    QTest::addColumn<bool>("mahnung");
    QTest::addColumn<QString>("stufe");
    QTest::addColumn<int>("ergebnis");
    using P = Rueckbuchungspruefung;
    QTest::newRow("Teilbetrag") << true << "9,50" << "0" << false << "" << int(P::InOrdnung);
    // The full amount is the upper limit and still allowed; the next row exceeds it by one cent.
    QTest::newRow("ganzer Betrag mit Kosten und Stufe 2")
        << true << "12,50" << "3,00" << true << "Stufe 2" << int(P::InOrdnung);
    QTest::newRow("mehr als eingezogen") << true << "12,51" << "0" << false << "" << int(P::HoeherAlsEingezogen);
    QTest::newRow("negativer Betrag") << true << "-1" << "0" << false << "" << int(P::NegativerBetrag);
    QTest::newRow("negative Kosten") << true << "5" << "-0,01" << false << "" << int(P::NegativeKosten);
    // Without the chargeback flag an amount makes no sense, and neither does a reminder as in the
    // row below.
    QTest::newRow("Betrag ohne Rückbelastung") << false << "5" << "0" << false << "" << int(P::OhneRueckbuchung);
    QTest::newRow("Mahnung ohne Rückbelastung") << false << "0" << "0" << true << "Stufe 1" << int(P::OhneRueckbuchung);
    // "0" stands for no stage chosen, which a reminder cannot work with.
    QTest::newRow("Mahnung ohne Stufe") << true << "5" << "0" << true << "0" << int(P::UnbekannteStufe);
}

void tst_Laufnachbearbeitung::rueckbelastungPruefen()
{
    QFETCH(bool, rueck);
    QFETCH(QString, betrag);
    QFETCH(QString, kosten);
    QFETCH(bool, mahnung);
    QFETCH(QString, stufe);
    QFETCH(int, ergebnis);
    SepaPosition p;
    // The rows are measured against 12,50 collected.
    p.Betrag = Geld::ausCent(1250);
    p.RueckbuchungJN = rueck;
    // ausText returns an optional that is dereferenced unchecked, so the texts in the rows must be
    // readable amounts with a German comma.
    p.RueckbuchungsBetrag = *Geld::ausText(betrag);
    p.ZusatzBetrag = *Geld::ausText(kosten);
    p.MahnungJN = mahnung;
    p.Stufe = stufe;
    // Compared as int, because the data column holds the enum values as int.
    QCOMPARE(int(RueckbuchungPruefen(p)), ergebnis);
}

void tst_Laufnachbearbeitung::rueckbelastungLaesstLaufUnveraendert()
{
    const qint64 lauf = laufErstellen();
    const QString summe = wert(QStringLiteral("SELECT SummeBetraege FROM SepaKopf")).toString();
    DbFehler fehler;
    // The second argument limits the result to member 2, whose position is over 15,00.
    const QList<SepaPosition> positionen = SepaPositionenLesen(lauf, 2, &fehler);
    QCOMPARE(positionen.size(), 1);
    // Works on a copy, because saving takes the state as read and the new state side by side.
    SepaPosition neu = positionen.at(0);
    neu.RueckbuchungJN = true;
    // 20,00 against 15,00 collected. The bank may charge back more than the amount, so this is a
    // question for the user and not a plain error.
    neu.RueckbuchungsBetrag = Geld::ausCent(2000);
    neu.ZusatzBetrag = Geld::ausCent(300);
    neu.MahnungJN = true;
    neu.Stufe = QStringLiteral("Stufe 2");
    // Mehr als eingezogen: ohne Bestätigung wird nichts geschrieben.
    Positionsspeicherung s = SepaPositionSpeichern(positionen.at(0), neu, false, QStringLiteral("Kassenwart"));
    QCOMPARE(s.pruefung, Rueckbuchungspruefung::HoeherAlsEingezogen);
    QVERIFY(!s.gespeichert);
    QCOMPARE(wert(QStringLiteral("SELECT count(*) FROM SepaPositionen WHERE RueckbuchungJN = TRUE")).toInt(), 0);

    // The same data again; only the confirmation has changed, and now it is written.
    s = SepaPositionSpeichern(positionen.at(0), neu, true, QStringLiteral("Kassenwart"));
    QVERIFY2(s.gespeichert, qPrintable(s.fehler.text));
    // Read again from the database, so the comparison does not merely look at the values passed
    // in.
    const SepaPosition gelesen = SepaPositionenLesen(lauf, 2, &fehler).at(0);
    QCOMPARE(gelesen.RueckbuchungsBetrag, Geld::ausCent(2000));
    QCOMPARE(gelesen.ZusatzBetrag, Geld::ausCent(300));
    QCOMPARE(gelesen.Stufe, QStringLiteral("Stufe 2"));
    QCOMPARE(gelesen.AenderungsAnwender, QStringLiteral("Kassenwart"));
    // Was an die Bank ging, bleibt.
    QCOMPARE(gelesen.Betrag, positionen.at(0).Betrag);
    QCOMPARE(gelesen.IBAN, positionen.at(0).IBAN);
    QCOMPARE(wert(QStringLiteral("SELECT SummeBetraege FROM SepaKopf")).toString(), summe);
    // The totals in the head describe the file sent to the bank and stay at 45,00 although 20,00
    // came back.
    QCOMPARE(Geld::ausVariant(wert(QStringLiteral("SELECT Kontrollsumme FROM SepaKopf"))), Geld::ausCent(4500));
}

void tst_Laufnachbearbeitung::mahnungenNachStufe()
{
    const qint64 lauf = laufErstellen();
    // The positions are changed in the order 3, 2, 1, so the ascending result below comes from the
    // query and not from the order of writing.
    m_umgebung->sql(QStringLiteral("UPDATE SepaPositionen SET RueckbuchungJN = TRUE, RueckbuchungsBetrag = Betrag, "
                                   "MahnungJN = TRUE, Stufe = 'Stufe 3' WHERE MitgliederID = 3"));
    // A partial chargeback: the reminder has to show 5,00 and not the 15,00 collected.
    m_umgebung->sql(QStringLiteral("UPDATE SepaPositionen SET RueckbuchungJN = TRUE, RueckbuchungsBetrag = 5, "
                                   "MahnungJN = TRUE, Stufe = 'Stufe 2' WHERE MitgliederID = 2"));
    // Zurückgebucht, aber noch ohne gewählte Stufe: das Mahnen beginnt mit Stufe 1.
    m_umgebung->sql(QStringLiteral("UPDATE SepaPositionen SET RueckbuchungJN = TRUE, RueckbuchungsBetrag = Betrag, "
                                   "Stufe = '0' WHERE MitgliederID = 1"));
    DbFehler fehler;
    QList<Mahnung> mahnungen = MahnungenLesen(1, &fehler);
    QVERIFY2(!fehler.istFehler(), qPrintable(fehler.text));
    QStringList zeilen;
    // The last figure in each line is 1 if the reminder points to the run created here.
    for (const Mahnung& m : mahnungen)
        zeilen.append(QStringLiteral("%1 %2 %3 %4 %5")
                          .arg(m.MitgliederID)
                          .arg(m.Name1, m.RueckbuchungsBetrag.deutsch(), m.Stufe)
                          .arg(m.SepaIndex == lauf));
    QCOMPARE(zeilen,
        QStringList({ "1 Muster1, Erika 12,50 Stufe 1 1", "2 Muster2, Erika 5,00 Stufe 2 1",
            "3 Muster3, Erika 17,50 Stufe 3 1" }));
    // Company 2 has no runs, so it must not see the reminders of company 1.
    QVERIFY(MahnungenLesen(2, &fehler).isEmpty());
}

void tst_Laufnachbearbeitung::einzeldatensatzfensterOeffnenUndSpeichernAendertNichts()
{
    const qint64 lauf = laufErstellen();
    // stand() writes NULL as an empty text, so a stage saved back as "0" would be noticed.
    m_umgebung->sql(QStringLiteral("UPDATE SepaPositionen SET Stufe = NULL WHERE MitgliederID = 1"));
    // Werte, die das Fenster nicht genau so zeigt oder die es so nicht annähme: ein bestätigter
    // Betrag über dem eingezogenen mit Kosten in Zehntausendsteln, eine Mahnung ohne Rückbelastung.
    m_umgebung->sql(QStringLiteral("UPDATE SepaPositionen SET RueckbuchungJN = TRUE, RueckbuchungsBetrag = 99.99, "
                                   "ZusatzBetrag = 1.2345, MahnungJN = TRUE, Stufe = 'Stufe 2' WHERE MitgliederID = 2"));
    m_umgebung->sql(QStringLiteral("UPDATE SepaPositionen SET RueckbuchungJN = FALSE, RueckbuchungsBetrag = 3, "
                                   "MahnungJN = TRUE, Stufe = 'Stufe 3' WHERE MitgliederID = 3"));
    const QString vorher = stand();
    Meldungsfaenger meldungen;
    meldungen.einschalten(Antwort::Ok);
    frmSepaEinzeldatensatz fenster;
    // Member number 0 loads the whole run; a real number loads the position of that member.
    QVERIFY(fenster.positionenLaden(lauf, 0));
    QCOMPARE(fenster.anzahl(), 3);
    auto* funktion = feld<QComboBox>(&fenster, "cmbFunktion");
    // Saves each position without input and moves on to the next. cmdNav2 is pressed on the last
    // one as well, where there is no next.
    for (int schritt = 0; schritt < 3; ++schritt) {
        funktion->setCurrentText(QStringLiteral("Bearbeiten"));
        fenster.ausfuehren();
        feld<QPushButton>(&fenster, "cmdNav2")->click();
    }
    // Had the window written its rounded display back, 1.2345 would have lost its last decimals
    // here.
    QCOMPARE(stand(), vorher);
    // Ohne Eingabe wird nichts gefragt und nichts abgewiesen: nur die Bestätigung je Speichern.
    QCOMPARE(meldungen.gezeigt.size(), 3);
    for (const auto& m : meldungen.gezeigt)
        QCOMPARE(m.text, MeldungLesen(70));
    // close() returns false if the window refuses, so this also shows that nothing counts as
    // unsaved.
    QVERIFY(fenster.close());
}

void tst_Laufnachbearbeitung::einzeldatensatzfensterErfasstRueckbelastung()
{
    const qint64 lauf = laufErstellen();
    Meldungsfaenger meldungen;
    meldungen.einschalten(Antwort::Ok);
    frmSepaEinzeldatensatz fenster;
    QVERIFY(fenster.positionenLaden(lauf, 2));
    // With one position there is nothing to page through. isVisibleTo is used because the window
    // is never shown, and isVisible would then be false in any case.
    QVERIFY(!feld<QPushButton>(&fenster, "cmdNav0")->isVisibleTo(&fenster));
    auto* rueck = feld<QCheckBox>(&fenster, "chkRueckbuchung");
    auto* betrag = feld<QLineEdit>(&fenster, "txtRueckbuchungsBetrag");
    auto* kosten = feld<QLineEdit>(&fenster, "txtZusatzBetrag");
    QVERIFY(!betrag->isEnabled());
    QVERIFY(feld<QLineEdit>(&fenster, "txtIBAN")->isReadOnly());
    rueck->setChecked(true);
    // Ticking the box suggests the full amount collected, the usual case, with no costs.
    QCOMPARE(betrag->text(), QStringLiteral("15,00"));
    QCOMPARE(kosten->text(), QStringLiteral("0,00"));
    rueck->setChecked(false);
    // Unticking resets the amount, so no value remains without its flag.
    QCOMPARE(betrag->text(), QStringLiteral("0,00"));
    QVERIFY(!feld<QComboBox>(&fenster, "cmbStufe")->isEnabled());
    rueck->setChecked(true);
    // One euro above the 15,00 collected, which leads to the question when saving.
    betrag->setText(QStringLiteral("16,00"));
    kosten->setText(QStringLiteral("2,50"));
    feld<QCheckBox>(&fenster, "chkMahnung")->setChecked(true);
    feld<QComboBox>(&fenster, "cmbStufe")->setCurrentText(QStringLiteral("Stufe 1"));
    feld<QComboBox>(&fenster, "cmbFunktion")->setCurrentText(QStringLiteral("Bearbeiten"));
    // Mehr als eingezogen: die Frage wird verneint, nichts gespeichert; dann bejaht.
    meldungen.einschalten(Antwort::Nein);
    fenster.ausfuehren();
    QCOMPARE(wert(QStringLiteral("SELECT count(*) FROM SepaPositionen WHERE RueckbuchungJN = TRUE")).toInt(), 0);
    // Calling einschalten again changes the answer for the messages that follow. The input is
    // still in the window after the refusal, so saving can simply be repeated.
    meldungen.einschalten(Antwort::Ja);
    fenster.ausfuehren();
    QSqlQuery q(m_umgebung->db());
    QVERIFY(q.exec(QStringLiteral("SELECT RueckbuchungJN, RueckbuchungsBetrag, ZusatzBetrag, MahnungJN, Stufe, Betrag "
                                  "FROM SepaPositionen WHERE MitgliederID = 2")));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toBool(), true);
    QCOMPARE(Geld::ausVariant(q.value(1)), Geld::ausCent(1600));
    QCOMPARE(Geld::ausVariant(q.value(2)), Geld::ausCent(250));
    QCOMPARE(q.value(3).toBool(), true);
    QCOMPARE(q.value(4).toString(), QStringLiteral("Stufe 1"));
    // The amount collected keeps its 15,00, although 16,00 came back.
    QCOMPARE(Geld::ausVariant(q.value(5)), Geld::ausCent(1500));
    QVERIFY(meldungen.gezeigt.last().text.contains(QStringLiteral("erfolgreich gespeichert")));
}

// The window may demand input only for fields that the user can edit.
void tst_Laufnachbearbeitung::rueckbelastungAuchOhneZweckDerPosition()
{
    // Eine alte Position ohne Verwendungszweck: das gesperrte Feld kann niemand füllen, die
    // Rückbelastung muss trotzdem zu erfassen sein.
    const qint64 lauf = laufErstellen();
    m_umgebung->sql(QStringLiteral("UPDATE SepaPositionen SET Verwendungszweck = NULL WHERE MitgliederID = 2"));
    Meldungsfaenger meldungen;
    meldungen.einschalten(Antwort::Ok);
    frmSepaEinzeldatensatz fenster;
    QVERIFY(fenster.positionenLaden(lauf, 2));
    QVERIFY(feld<QLineEdit>(&fenster, "txtVerwendungszweck")->isReadOnly());
    // The tick also fills in 15,00, which equals the amount collected, so no confirmation is
    // asked.
    feld<QCheckBox>(&fenster, "chkRueckbuchung")->setChecked(true);
    feld<QComboBox>(&fenster, "cmbFunktion")->setCurrentText(QStringLiteral("Bearbeiten"));
    fenster.ausfuehren();
    QCOMPARE(wert(QStringLiteral("SELECT count(*) FROM SepaPositionen WHERE RueckbuchungJN = TRUE AND MitgliederID = 2"))
                 .toInt(),
        1);
    QVERIFY(meldungen.gezeigt.last().text.contains(QStringLiteral("erfolgreich gespeichert")));
}

void tst_Laufnachbearbeitung::einzeldatensatzfensterWeistFalscheBetraegeAb_data()
{
    QTest::addColumn<QString>("betrag");
    QTest::addColumn<QString>("kosten");
    QTest::addColumn<QString>("meldung");
    const QString nurZahlen = QStringLiteral("Nur numerische Daten sind zugelassen!");
    QTest::newRow("Buchstaben im Betrag") << "zehn" << "0" << nurZahlen;
    // The text as a whole must be a number; the leading 3 is not picked out of "3 Euro".
    QTest::newRow("Buchstaben in den Kosten") << "5" << "3 Euro" << nurZahlen;
    // The expected text comes from RueckbuchungText itself, so a new wording needs no change here.
    QTest::newRow("negativer Betrag") << "-5" << "0" << RueckbuchungText(Rueckbuchungspruefung::NegativerBetrag);
    QTest::newRow("negative Kosten") << "5" << "-0,50" << RueckbuchungText(Rueckbuchungspruefung::NegativeKosten);
    // 9,505 lies below the amount collected, so the half cent is the only reason to refuse it.
    QTest::newRow("Bruchteil eines Cents") << "9,505" << "0" << RueckbuchungText(Rueckbuchungspruefung::BruchteilCent);
}

void tst_Laufnachbearbeitung::einzeldatensatzfensterWeistFalscheBetraegeAb()
{
    QFETCH(QString, betrag);
    QFETCH(QString, kosten);
    QFETCH(QString, meldung);
    const qint64 lauf = laufErstellen();
    const QString vorher = stand();
    Meldungsfaenger meldungen;
    // Yes is the answer that would let a mere question pass. If nothing is saved even so, the
    // input was truly refused.
    meldungen.einschalten(Antwort::Ja);
    frmSepaEinzeldatensatz fenster;
    QVERIFY(fenster.positionenLaden(lauf, 2));
    feld<QCheckBox>(&fenster, "chkRueckbuchung")->setChecked(true);
    feld<QLineEdit>(&fenster, "txtRueckbuchungsBetrag")->setText(betrag);
    feld<QLineEdit>(&fenster, "txtZusatzBetrag")->setText(kosten);
    feld<QComboBox>(&fenster, "cmbFunktion")->setCurrentText(QStringLiteral("Bearbeiten"));
    fenster.ausfuehren();
    // Exactly one message: no second question and no report of success after it.
    QCOMPARE(meldungen.gezeigt.size(), 1);
    QCOMPARE(meldungen.gezeigt.first().text, meldung);
    // Nichts gespeichert, auch nicht Kopf und Summen des Laufs.
    QCOMPARE(stand(), vorher);
    // The refused input stays in the window and still counts as unsaved, so the user can correct
    // it.
    QVERIFY(fenster.ungespeichert());
    // Has to be set before closing, because the question about unsaved input comes then and Yes
    // would try to save again.
    meldungen.einschalten(Antwort::Nein);
    QVERIFY(fenster.close());
    QCOMPARE(stand(), vorher);
}

void tst_Laufnachbearbeitung::einzeldatensatzfensterFragtVorDemVerwerfen_data()
{
    QTest::addColumn<QString>("aktion");
    QTest::addColumn<Antwort>("antwort");
    QTest::addColumn<bool>("gewechselt");
    QTest::addColumn<bool>("gespeichert");
    // Three ways to leave the position times three answers gives nine rows. Cancel keeps the
    // position, No leaves without saving, Yes saves and then leaves.
    for (const char* aktion : { "blättern", "suchen", "schließen" }) {
        QTest::addRow("%s, abbrechen bleibt", aktion) << QString::fromUtf8(aktion) << Antwort::Abbrechen << false << false;
        QTest::addRow("%s, verwerfen", aktion) << QString::fromUtf8(aktion) << Antwort::Nein << true << false;
        QTest::addRow("%s, speichern", aktion) << QString::fromUtf8(aktion) << Antwort::Ja << true << true;
    }
}

void tst_Laufnachbearbeitung::einzeldatensatzfensterFragtVorDemVerwerfen()
{
    QFETCH(QString, aktion);
    QFETCH(Antwort, antwort);
    QFETCH(bool, gewechselt);
    QFETCH(bool, gespeichert);
    const qint64 lauf = laufErstellen();
    const QString summe = wert(QStringLiteral("SELECT SummeBetraege FROM SepaKopf")).toString();
    Meldungsfaenger meldungen;
    meldungen.einschalten(antwort);
    // A QPointer becomes null by itself if closing destroys the window, so the delete at the end
    // can neither hit it twice nor leave it behind.
    QPointer<frmSepaEinzeldatensatz> fenster = new frmSepaEinzeldatensatz;
    QVERIFY(fenster->positionenLaden(lauf, 0));
    fenster->show();
    QCOMPARE(feld<QLineEdit>(fenster, "txtMitgliederID")->text(), QStringLiteral("1"));
    // The tick suggests 12,50, exactly the amount collected, so answering Yes saves without a
    // further question.
    feld<QCheckBox>(fenster, "chkRueckbuchung")->setChecked(true);
    feld<QLineEdit>(fenster, "txtZusatzBetrag")->setText(QStringLiteral("4,00"));

    bool ergebnis = false;
    if (aktion == QLatin1String("blättern")) {
        // Positions count from 0, so the next one after member 1 has the index 1.
        feld<QPushButton>(fenster, "cmdNav2")->click();
        ergebnis = fenster->position() == 1;
    } else if (aktion == QLatin1String("suchen")) {
        auto* nummer = feld<QLineEdit>(fenster, "txtMitgliederID");
        nummer->setText(QStringLiteral("3"));
        // The number field also serves as a search field: Return jumps to the member entered, here
        // 3 at index 2.
        QTest::keyClick(nummer, Qt::Key_Return);
        ergebnis = fenster->position() == 2;
    } else {
        ergebnis = fenster->close();
    }
    // value(0) gives an empty entry if no message appeared, so the comparison fails instead of the
    // program crashing.
    QCOMPARE(meldungen.gezeigt.value(0).text,
        QStringLiteral("Die Eingaben zu diesem Datensatz sind noch nicht gespeichert.\nMöchten Sie sie speichern?"));
    QCOMPARE(ergebnis, gewechselt);
    QCOMPARE(wert(QStringLiteral("SELECT RueckbuchungJN FROM SepaPositionen WHERE MitgliederID = 1")).toBool(),
        gespeichert);
    // The costs must have been saved along with the flag, not just the tick.
    if (gespeichert)
        QCOMPARE(Geld::ausVariant(wert(QStringLiteral("SELECT ZusatzBetrag FROM SepaPositionen WHERE MitgliederID = 1"))),
            Geld::ausCent(400));
    // After cancelling, the window must be as before: same position and the input still there,
    // otherwise the user would lose it despite the question.
    if (!gewechselt) {
        QCOMPARE(fenster->position(), 0);
        QVERIFY(feld<QCheckBox>(fenster, "chkRueckbuchung")->isChecked());
        QCOMPARE(feld<QLineEdit>(fenster, "txtZusatzBetrag")->text(), QStringLiteral("4,00"));
    }
    // Holds for the three answers alike; even a saved chargeback does not change the total of the
    // run.
    QCOMPARE(wert(QStringLiteral("SELECT SummeBetraege FROM SepaKopf")).toString(), summe);
    delete fenster.data();
}

void tst_Laufnachbearbeitung::finanzuebersichtOeffnetPositionen()
{
    const qint64 lauf = laufErstellen();
    Meldungsfaenger meldungen;
    meldungen.einschalten(Antwort::Ok);
    frmFinanzuebersicht fenster;
    // The period is typed as text, as a user would do it; the list is filled by DatenAnzeigen.
    feld<QLineEdit>(&fenster, "txtDatumVon")->setText(QStringLiteral("01.03.2026"));
    feld<QLineEdit>(&fenster, "txtDatumBis")->setText(QStringLiteral("31.03.2026"));
    fenster.DatenAnzeigen();
    auto* liste = feld<QTreeView>(&fenster, "lvLaeufe");
    QCOMPARE(liste->model()->rowCount(), 1);
    // Column 4 of the list shows the total of the run in German notation.
    QCOMPARE(liste->model()->index(0, 4).data().toString(), QStringLiteral("45,00"));
    QVERIFY(feld<QLabel>(&fenster, "lblGesamtsumme")->text().startsWith(QStringLiteral("Gesamtsumme: 45,00")));
    auto* funktion = feld<QComboBox>(&fenster, "cmbFunktion");
    liste->setCurrentIndex(liste->model()->index(0, 0));
    QCOMPARE(fenster.gewaehlterLauf(), lauf);
    // The enum values double as indexes of the combo box, so both must keep the same order.
    funktion->setCurrentIndex(int(frmFinanzuebersicht::Funktion::Bearbeiten));
    fenster.ausfuehren();
    // The new window is not handed back, so it is searched for among the top-level windows by its
    // object name. The cast on nullptr gives both returns of the lambda the same type, without
    // which it would not compile.
    auto* einzel = qobject_cast<frmSepaEinzeldatensatz*>(
        [] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == QLatin1String("frmSepaEinzeldatensatz"))
                    return w;
            return static_cast<QWidget*>(nullptr);
        }());
    QVERIFY(einzel);
    QCOMPARE(einzel->anzahl(), 3);
    // The window stands on its own and would otherwise stay open when the overview is gone.
    einzel->close();
}

void tst_Laufnachbearbeitung::finanzuebersichtBerichtDesLaufs_data()
{
    using F = frmFinanzuebersicht::Funktion;
    // Five reports, each as preview and as direct print; both must contain the same line.
    QTest::addColumn<F>("funktion");
    QTest::addColumn<QString>("fenstertitel");
    QTest::addColumn<QStringList>("zeile");
    const QStringList summe { QStringLiteral("Gesamtsumme:"), QStringLiteral("45,00") };
    const QStringList begleit { QStringLiteral("Summe:"), QStringLiteral("45,00") };
    const QStringList chef { QStringLiteral("Summe der Beiträge:"), QStringLiteral("45,00") };
    // The commission reports are recognised by a member's line with the amount, which also shows
    // that positions reached the report.
    const QStringList prov { QStringLiteral("Muster1, Erika"), QStringLiteral("12,50 €") };
    const QStringList firma { QStringLiteral("Muster3, Erika"), QStringLiteral("17,50 €"), QStringLiteral("17,50 €") };
    // Gedruckt wird ohne Vorschau (leerer Fenstertitel).
    QTest::newRow("Begleitzettel Vorschau")
        << F::BegleitzettelVorschau << QStringLiteral("Datenträger Begleitzettel Lastschriften (SEPA)") << begleit;
    QTest::newRow("Begleitzettel Drucken") << F::BegleitzettelDrucken << QString() << begleit;
    QTest::newRow("Liste Vorschau") << F::ListeVorschau << QStringLiteral("Sepa - Lastschriftenliste") << summe;
    QTest::newRow("Liste Drucken") << F::ListeDrucken << QString() << summe;
    QTest::newRow("Mandant Vorschau") << F::MandantVorschau << QStringLiteral("Provisionsabrechnung (Mandant)") << chef;
    QTest::newRow("Mandant Drucken") << F::MandantDrucken << QString() << chef;
    QTest::newRow("Mitarbeiter Vorschau")
        << F::MitarbeiterVorschau << QStringLiteral("Provisionsabrechnung für Mitarbeiter") << prov;
    QTest::newRow("Mitarbeiter Drucken") << F::MitarbeiterDrucken << QString() << prov;
    QTest::newRow("Verband Vorschau") << F::VerbandVorschau << QStringLiteral("Provisionsabrechnung (Firma)") << firma;
    QTest::newRow("Verband Drucken") << F::VerbandDrucken << QString() << firma;
}

void tst_Laufnachbearbeitung::finanzuebersichtBerichtDesLaufs()
{
    QFETCH(frmFinanzuebersicht::Funktion, funktion);
    QFETCH(QString, fenstertitel);
    QFETCH(QStringList, zeile);
    // Counts visible previews only, since a closed window can still be in the list of top-level
    // widgets.
    const auto vorschauen = [] {
        QList<frmBerichtVorschau*> offen;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<frmBerichtVorschau*>(w); f && f->isVisible())
                offen.append(f);
        return offen;
    };
    const qint64 lauf = laufErstellen();
    Meldungsfaenger meldungen;
    meldungen.einschalten(Antwort::Ok);
    const QString pdf = QDir(m_ziel->path()).filePath(QStringLiteral("bericht.pdf"));
    // Sends printing into a file, so the rows for direct printing need no printer and leave
    // something to read.
    berichtsdruckUmlenken(pdf);
    // Undoes the redirection even when a failed check leaves the function early; otherwise later
    // printing would still go to this path.
    auto umlenkung = qScopeGuard([] { berichtsdruckUmlenken({}); });
    frmFinanzuebersicht fenster;
    feld<QLineEdit>(&fenster, "txtDatumVon")->setText(QStringLiteral("01.03.2026"));
    feld<QLineEdit>(&fenster, "txtDatumBis")->setText(QStringLiteral("31.03.2026"));
    fenster.DatenAnzeigen();
    auto* liste = feld<QTreeView>(&fenster, "lvLaeufe");
    liste->setCurrentIndex(liste->model()->index(0, 0));
    QCOMPARE(fenster.gewaehlterLauf(), lauf);
    auto* auswahl = feld<QComboBox>(&fenster, "cmbFunktion");
    const auto* eintraege = qobject_cast<const QStandardItemModel*>(auswahl->model());
    // Checked separately, because setCurrentIndex would also select a disabled entry.
    QVERIFY(eintraege->item(int(funktion))->isEnabled());
    auswahl->setCurrentIndex(int(funktion));
    QVERIFY(feld<QPushButton>(&fenster, "cmdAusfuehren")->isEnabled());
    fenster.ausfuehren();

    const QList<frmBerichtVorschau*> offen = vorschauen();
    // Direct printing may not open a preview; the PDF then already exists through the redirection.
    if (fenstertitel.isEmpty()) {
        QVERIFY(offen.isEmpty());
    } else {
        QCOMPARE(offen.size(), 1);
        QCOMPARE(offen.first()->windowTitle(), fenstertitel);
        // Exports to the same path, so the text check below is the same for preview and print.
        QVERIFY(offen.first()->pdfExportieren(pdf));
        offen.first()->close();
    }
    // A report without data or with an error would announce itself by a message.
    QVERIFY(meldungen.gezeigt.isEmpty());
    const QStringList text = berichtsbestand::pdfZeilen(pdf);
    // On failure the whole text of the PDF is printed, which shows at once what the report
    // contained instead.
    QVERIFY2(berichtsbestand::zeileMit(text, zeile), qPrintable(text.join(u'\n')));
    QVERIFY(berichtsbestand::zeileMit(text, { QStringLiteral("Seite:") }));
}

// The windows need a QApplication, which this macro creates when Qt Widgets is in use; the moc
// include has to come after the class.
QTEST_MAIN(tst_Laufnachbearbeitung)
#include "tst_Laufnachbearbeitung.moc"
