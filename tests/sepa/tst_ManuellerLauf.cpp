/*
 * Runs ManuellerLaufErstellen against a new test database and an empty temporary folder and checks
 * three things together: the returned result, the XML file and the rows in SepaKopf and
 * SepaPositionen. The tests start from the same three-payment order built by auftrag(), change one
 * aspect of it or of the database, and then read the outcome back through wert(), datei() and
 * dateien(). Runs that are refused must leave the folder and the run tables as they were, and some
 * tests also compare the number counter. Stored runs are fed on to LaufErneutErstellen, and a file
 * that missed its name goes to LaufdateienPruefen. None of these functions is handed a database
 * connection, so the environment made in init() has to exist before the first call.
 */
#include "Datenbank.h"
#include "Iban.h"
#include "Laufneuerstellung.h"
#include "ManuellerLauf.h"
#include "SepaLaufschritte.h"
#include "SepaSchemaPruefung.h"
#include "Testumgebung.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <tuple>

/**
 * Der manuelle Lauf aus der Buchungsliste: Datei und Lauftabellen für Lastschrift und
 * Überweisung, und dass Daten und Datei nur gemeinsam oder gar nicht entstehen.
 */
class tst_ManuellerLauf : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init() before and cleanup() after every data row, not just once per test
    // function. Each row therefore starts without runs, bookings or files from the row before it,
    // and counts such as "SepaKopf has 0 rows" can be exact.
    void init();
    void cleanup();

    // Qt Test pairs a slot with its data function by the suffix _data. Renaming one without the
    // other leaves the test without its rows, and QFETCH then finds no data.
    void schreibtDateiUndLauf_data();
    void schreibtDateiUndLauf();
    void fehlschlagMittendrinLaesstNichtsZurueck_data();
    void fehlschlagMittendrinLaesstNichtsZurueck();
    void zahlerOhneGueltigeIbanErreichtKeineDatei_data();
    void zahlerOhneGueltigeIbanErreichtKeineDatei();
    void vorhandeneDateiWirdDatiertGesichert();
    void testlaufSchreibtDateiOhneLaufUndNummer();
    void testlaufLaesstDieDateiFuerDieBankAnIhremPlatz_data();
    void testlaufLaesstDieDateiFuerDieBankAnIhremPlatz();
    void bruchteileEinesCentsStimmenInLaufUndDateiUeberein();
    void terminOhneGeschaeftstagHaeltDenLaufAuf_data();
    void terminOhneGeschaeftstagHaeltDenLaufAuf();
    void lastschriftOhneMandatAmMitgliedErreichtKeineDatei_data();
    void lastschriftOhneMandatAmMitgliedErreichtKeineDatei();
    void eingezogeneBuchungenTragenIhrenLauf_data();
    void eingezogeneBuchungenTragenIhrenLauf();
    void inzwischenEingezogeneOderGeloeschteBuchungHaeltDenLaufAuf_data();
    void inzwischenEingezogeneOderGeloeschteBuchungHaeltDenLaufAuf();
    void dateiOhneNamenNachDemCommitStelltDieNaechstePruefungFertig();
    void bankAusserhalbDesEwr_data();
    void bankAusserhalbDesEwr();
    void jederLaufTraegtEineEigeneSammlerkennung();

private:
    // Builds a complete order that goes through unchanged. Tests alter the returned copy, so a
    // failure can be traced to the one field they touched.
    ManuellerAuftrag auftrag(SepaArt art, const QString& version) const;
    // Reads a single value from the test database; the entries of werte are bound to the question
    // marks in their order.
    QVariant wert(const QString& sql, const QVariantList& werte = {}) const;
    // Takes a bare file name and looks for it in the target folder of the current test row.
    QString datei(const QString& name) const;
    /// Alle Dateien im Zielordner, auch die vorläufigen (versteckten).
    QStringList dateien() const;

    // Owns the test database. It is created first and released last, so it outlives the target
    // folder.
    std::unique_ptr<Testumgebung> m_umgebung;
    // Owns the target folder; QTemporaryDir deletes it with its contents when the pointer is
    // reset.
    std::unique_ptr<QTemporaryDir> m_ziel;
    // Fixed clock for the runs. Creation dates and the names of backup files derive from it, so
    // the expected values do not depend on the day the tests are run.
    QDateTime m_jetzt;
};

namespace {

// Gives each member number its own IBAN at one bank code: number 7 becomes account 1000007, number
// 12 becomes 1000012. The check digits come from the program's own calculation, so these IBANs
// pass the check that the order goes through.
QString ibanFuer(qint64 nr) { return IBANBerechnenDE(QStringLiteral("10040010"), QString::number(1000000 + nr)); }

// Collects the text of all elements with this name in document order. The comparisons rely on that
// order, because position 1 of the order must also be payment 1 in the file.
QStringList alle(const QString& text, const QString& element)
{
    QStringList werte;
    // Matches an opening tag without attributes or prefix, directly followed by text and the
    // closing tag. Elements with attributes or child elements are not found, and escaped
    // characters stay escaped. Both %1 markers are filled by the single arg() call.
    const QRegularExpression muster(QStringLiteral("<%1>([^<]*)</%1>").arg(element));
    for (auto it = muster.globalMatch(text); it.hasNext();)
        werte.append(it.next().captured(1));
    return werte;
}

// The phrase has 27 characters including its trailing space, so eight repeats make 216. That is
// well beyond the 140 characters expected in the file, while the table has to hold the full text.
const QString LangerZweck = QStringLiteral("Spende fuer das Sommerfest ").repeated(8);

} // namespace

void tst_ManuellerLauf::init()
{
    // The environment comes first because the INSERT statements below need its database. Member 7
    // carries mandate 6 on purpose of the check in schreibtDateiUndLauf: a reference built from
    // the member number would read 00007 there and not 00006.
    m_umgebung = std::make_unique<Testumgebung>();
    m_ziel = std::make_unique<QTemporaryDir>();
    m_jetzt = QDateTime(QDate(2026, 3, 2), QTime(10, 15));
    // Die Mitglieder der Buchungen mit ihren Mandaten, wie sie am Mitglied stehen: Nummern ohne
    // führende Nullen, ein Text, und jedes an seinem eigenen Tag unterschrieben.
    for (const auto& [nr, mandat, datum] : { std::tuple { 7, "6", "2026-11-12" },
             std::tuple { 12, "VEREIN-12", "2019-05-01" }, std::tuple { 1234, "1234", "2024-02-29" } })
        m_umgebung->sql(
            QStringLiteral("INSERT INTO Mitgliederstamm (FirmenID, MitgliederID, Name, "
                           "NaechsteFaelligkeit, DatumAnlage, Anwender, MandatsID, AusgestelltAm) "
                           "VALUES (1, %1, 'Mitglied', '2026-01-01', '2025-01-01 10:00:00', 'Test', '%2', '%3')")
                .arg(nr)
                .arg(QLatin1String(mandat), QLatin1String(datum)));
}

void tst_ManuellerLauf::cleanup()
{
    // Releases in the reverse order of init(). Qt Test also calls this after a failed row, so an
    // early return out of a QVERIFY leaves no folder behind.
    m_ziel.reset();
    m_umgebung.reset();
}

// The three positions cover different input: the first fills every field used here, the second has
// no BIC and an overlong purpose, the third has no purpose at all. Their amounts are 1,234.50,
// 0.10 and 0.20, which gives the total of 1,234.80 that the tests expect. Changing an amount or
// the order of positions means changing those expectations too.
ManuellerAuftrag tst_ManuellerLauf::auftrag(SepaArt art, const QString& version) const
{
    ManuellerAuftrag a;
    a.art = art;
    a.FirmenID = 1;
    a.painVersion = version;
    a.Lastschriftart = QStringLiteral("CORE");
    a.SeqTp = QStringLiteral("OOFF");
    a.Zahlungsanweisender = QStringLiteral("Mein Verein e.V.");
    a.Kontoinhaber = QStringLiteral("Mein Verein e.V.");
    // The IBAN is given in groups of four with blanks, the way people type it, so the run has to
    // cope with that form.
    a.IBAN = QStringLiteral("DE89 3704 0044 0532 0130 00");
    a.BIC = QStringLiteral("COBADEFFXXX");
    a.Bankname = QStringLiteral("Commerzbank");
    a.GlaeubigerId = QStringLiteral("DE98ZZZ09999999999");
    a.Sammlerreferenz = QStringLiteral("NOTPROVIDED");
    // A Tuesday that is a bank business day. A weekend or bank holiday here would make the runs
    // stop, as terminOhneGeschaeftstagHaeltDenLaufAuf shows.
    a.Ausfuehrungstermin = QDate(2026, 3, 10);
    a.ordner = m_ziel->path();
    a.anwender = QStringLiteral("Kassenwart");
    a.zeitpunkt = m_jetzt;
    a.Programmversion = QStringLiteral("1.0");

    ManuellePosition mitBic;
    mitBic.MitgliederID = 7;
    mitBic.Empfaenger = QStringLiteral("Jörg Übermann-Straßburger von Hohenfels");
    mitBic.IBAN = ibanFuer(7);
    mitBic.BIC = QStringLiteral("COBADEFFXXX");
    mitBic.Konto = QStringLiteral("1000007");
    mitBic.blz = QStringLiteral("10040010");
    mitBic.Bankname = QStringLiteral("Commerzbank");
    mitBic.Verwendungszweck = QStringLiteral("Beitrag 2026");
    // The amount is passed in ten-thousandths, so 12345000 stands for 1234.5000. The other two
    // positions use ausCent, where 10 means 0.10.
    mitBic.Betrag = Geld::ausZehntausendstel(12345000); // 1.234,50
    mitBic.PersonalID = 3;
    mitBic.TeamPersonalID = 4;
    mitBic.ErloeskontoID = 5;
    mitBic.ProvAktuell = Geld::ausZehntausendstel(12500);

    // Account, bank code, bank name and the staff and revenue fields are left at their defaults
    // here, so the test also pins down what is stored when they are not set.
    ManuellePosition ohneBic;
    ohneBic.MitgliederID = 12;
    ohneBic.Empfaenger = QStringLiteral("Erika Muster");
    ohneBic.IBAN = ibanFuer(12);
    ohneBic.Verwendungszweck = LangerZweck;
    ohneBic.Betrag = Geld::ausCent(10);

    ManuellePosition ohneZweck;
    ohneZweck.MitgliederID = 1234;
    ohneZweck.Empfaenger = QStringLiteral("Max Mustermann");
    ohneZweck.IBAN = ibanFuer(1234);
    ohneZweck.BIC = QStringLiteral("COBADEFFXXX");
    ohneZweck.Betrag = Geld::ausCent(20);

    a.positionen = { mitBic, ohneBic, ohneZweck };
    return a;
}

// Returns the first column of the first row. A statement that fails and one that finds no row both
// give an invalid QVariant, which toInt() turns into 0 and toString() into an empty text, so
// callers cannot tell these cases from a stored zero.
QVariant tst_ManuellerLauf::wert(const QString& sql, const QVariantList& werte) const
{
    QSqlQuery q(m_umgebung->db());
    q.prepare(sql);
    for (const QVariant& w : werte)
        q.addBindValue(w);
    if (!q.exec() || !q.next())
        return {};
    return q.value(0);
}

// A file that cannot be opened gives an empty string, the same as an empty file. Where that
// difference matters, the caller checks dateien() or isEmpty() as well.
QString tst_ManuellerLauf::datei(const QString& name) const
{
    QFile f(QDir(m_ziel->path()).filePath(name));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Sorted by name, which fixes the order in the expected lists: "-" sorts before "." and "." before
// "_". So SEPA-LST-TEST.XML stands before SEPA-LST.XML, and SEPA-UEB.XML before its backups.
// Directories are left out, which the test with a folder in the file's place depends on.
QStringList tst_ManuellerLauf::dateien() const
{
    return QDir(m_ziel->path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// Runs direct debit and transfer in a newer and an older schema version each. The file name and
// the code L or G depend on the kind of payment, not on the version.
void tst_ManuellerLauf::schreibtDateiUndLauf_data()
{
    QTest::addColumn<SepaArt>("art");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kennung");
    QTest::newRow("Lastschrift heute") << SepaArt::Lastschrift << "pain.008.001.08"
                                       << "SEPA-LST.XML"
                                       << "L";
    QTest::newRow("Lastschrift alt") << SepaArt::Lastschrift << "pain.008.003.02"
                                     << "SEPA-LST.XML"
                                     << "L";
    QTest::newRow("Überweisung heute") << SepaArt::Ueberweisung << "pain.001.001.09"
                                       << "SEPA-UEB.XML"
                                       << "G";
    QTest::newRow("Überweisung alt") << SepaArt::Ueberweisung << "pain.001.003.03"
                                     << "SEPA-UEB.XML"
                                     << "G";
}

// Follows one run the whole way: result, file, head row, position rows, and then a second file
// made from the stored rows. The later steps use the SepaIndex and the XML of the first, so the
// order of the blocks matters.
void tst_ManuellerLauf::schreibtDateiUndLauf()
{
    QFETCH(SepaArt, art);
    QFETCH(QString, version);
    QFETCH(QString, name);
    QFETCH(QString, kennung);
    const ManuellesErgebnis e = ManuellerLaufErstellen(auftrag(art, version));
    QVERIFY2(e.erfolgreich(), qPrintable(e.fehler));
    QVERIFY(e.laufGespeichert);
    QCOMPARE(e.anzahl, 3);
    QCOMPARE(e.summe, Geld::ausCent(123480));
    QCOMPARE(e.pfad, QDir(m_ziel->path()).filePath(name));
    // Hidden files are listed too, so this also shows that no draft is left next to the finished
    // file.
    QCOMPARE(dateien(), QStringList({ name }));

    const QString xml = datei(name);
    QCOMPARE(sepaSchemaFehler(xml.toUtf8(), version), QString());
    // Die Kennungen tragen die Laufnummer: über alle Läufe eindeutig, die Bank verwechselt keine Zahlung.
    const QString lauf = QString::number(e.SepaIndex) + u'-';
    // The part after the hyphen is the position in four digits. With run number 5 the three
    // payments would be 5-0001, 5-0002 and 5-0003.
    QCOMPARE(alle(xml, QStringLiteral("EndToEndId")), QStringList({ lauf + "0001", lauf + "0002", lauf + "0003" }));
    // The count and the sum can occur again further down, in the payment block. The first match is
    // the one from the group header, and value(0) gives an empty text instead of crashing if the
    // element is absent.
    QCOMPARE(alle(xml, QStringLiteral("NbOfTxs")).value(0), QStringLiteral("3"));
    QCOMPARE(alle(xml, QStringLiteral("CtrlSum")).value(0), QStringLiteral("1234.80"));
    // Die letzten drei Namen sind die der Zahlungen: nur die ersten 27 Zeichen, bereinigt.
    const QStringList namen = alle(xml, QStringLiteral("Nm"));
    // The cut comes before the replacement of special characters. The first 27 characters are
    // "Jörg Übermann-Straßburger v"; ö, Ü and ß then become two letters each and the hyphen
    // becomes a blank, which makes 30 characters. Cutting after the replacement would give a
    // shorter name.
    QCOMPARE(namen.mid(namen.size() - 3),
        QStringList({ "Joerg Uebermann Strassburger v", "Erika Muster", "Max Mustermann" }));
    const QStringList zwecke = alle(xml, QStringLiteral("Ustrd"));
    QCOMPARE(zwecke.size(), 3);
    QCOMPARE(zwecke.at(0), QStringLiteral("Beitrag 2026"));
    // Five repeats fill 135 characters, so the cut at 140 leaves "Spend" at the end.
    QCOMPARE(zwecke.at(1), LangerZweck.left(140).trimmed());
    // The third position has no purpose, and the file carries this fixed text in its place.
    QCOMPARE(zwecke.at(2), QStringLiteral("SEPAVerwendung"));
    QVERIFY(!xml.contains(QStringLiteral("fehlt")));
    if (art == SepaArt::Lastschrift) {
        // Das Mandat des Mitglieds unter der Referenz, die auch jeder Einzugslauf sendet (Nummern
        // fünfstellig, Texte unverändert), nicht nach der Mitgliedsnummer gebildet; die Unterschrift
        // an ihrem Tag, nicht am Tag des Laufs.
        QCOMPARE(alle(xml, QStringLiteral("MndtId")), QStringList({ "00006", "VEREIN-12", "01234" }));
        QCOMPARE(alle(xml, QStringLiteral("DtOfSgntr")), QStringList({ "2026-11-12", "2019-05-01", "2024-02-29" }));
    } else {
        // Die Position ohne BIC hat keinen Block der Empfängerbank.
        QCOMPARE(xml.count(QStringLiteral("<CdtrAgt>")), 2);
    }

    // One row must satisfy all conditions at once, so a deviation in any column gives 0.
    // SummeBetraege holds the sum in cents as text of 13 digits: 1,234.80 becomes 123480 and is
    // padded to 0000000123480. DateiName holds the full path, not just the name.
    QCOMPARE(wert(QStringLiteral("SELECT count(*) FROM SepaKopf WHERE SepaIndex = ? AND Art = ? AND "
                                 "AnzahlDatensaetze = 3 AND SummeBetraege = '0000000123480' AND MandantID = 1 "
                                 "AND DateiName = ?"),
                 { e.SepaIndex, kennung, e.pfad })
                 .toInt(),
        1);
    QCOMPARE(Geld::ausVariant(wert(QStringLiteral("SELECT Kontrollsumme FROM SepaKopf"))), Geld::ausCent(123480));
    // Reads the rows in the order of Pos so that they line up with the order's positions. Amounts
    // go through Geld and are compared as text with two decimals, which makes the check
    // independent of how the database returns them.
    QSqlQuery q(m_umgebung->db());
    QVERIFY(q.exec(QStringLiteral(
        "SELECT Pos, MitgliederID, TransaktionsID, Betrag, Art, FirmenID, BIC, ErloeskontoID, PersonalID, "
        "ProvAktuell, ErstellungsDatum, AusfuehrungDatum, Empfaenger, Verwendungszweck, Aktiv FROM SepaPositionen "
        "ORDER BY Pos")));
    QList<QStringList> positionen;
    while (q.next()) {
        positionen.append({ q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
            Geld::ausVariant(q.value(3)).technisch(), q.value(4).toString(), q.value(5).toString(),
            q.value(6).toString(), q.value(7).toString(), q.value(8).toString(),
            Geld::ausVariant(q.value(9)).technisch(), q.value(10).toString(),
            q.value(11).toDate().toString(Qt::ISODate), q.value(14).toBool() ? "aktiv" : "manuell" });
        // The table keeps the name and the purpose as they were entered. Cutting and replacing
        // characters happens for the file only, so a stored position can still show the original
        // text.
        if (q.value(0).toInt() == 1)
            QCOMPARE(q.value(12).toString(), QStringLiteral("Jörg Übermann-Straßburger von Hohenfels"));
        if (q.value(0).toInt() == 2)
            QCOMPARE(q.value(13).toString(), LangerZweck);
    }
    // The second and third rows show the values stored for fields the order left unset: revenue
    // account 1, staff number 0, commission 0.00, and an empty BIC for the second.
    QCOMPARE(positionen,
        QList<QStringList>({ { "1", "7", lauf + "0001", "1234.50", kennung, "1", "COBADEFFXXX", "5", "3", "1.25",
                                 "2026-03-02", "2026-03-10", "manuell" },
            { "2", "12", lauf + "0002", "0.10", kennung, "1", "", "1", "0", "0.00", "2026-03-02", "2026-03-10",
                "manuell" },
            { "3", "1234", lauf + "0003", "0.20", kennung, "1", "COBADEFFXXX", "1", "0", "0.00", "2026-03-02",
                "2026-03-10", "manuell" } }));

    // Aus dem gespeicherten Lauf entsteht wieder dieselbe Art von Datei mit denselben Zahlungen.
    QTemporaryDir neu;
    // Only the run number, the folder, the date and the time are handed over, so the payments have
    // to come from the stored rows. A folder of its own keeps the second file apart from the
    // first, as both have the same name.
    Neuerstellungsauftrag n;
    n.SepaIndex = e.SepaIndex;
    n.ordner = neu.path();
    n.Termin = QDate(2026, 3, 10);
    n.zeitpunkt = m_jetzt;
    const Neuerstellungsergebnis wieder = LaufErneutErstellen(n);
    QVERIFY2(wieder.erfolgreich(), qPrintable(wieder.fehler));
    QCOMPARE(QFileInfo(wieder.pfad).fileName(), name);
    QCOMPARE(wieder.summe, Geld::ausCent(123480));
    // Die Zahlungen tragen genau die Referenzen der ersten Datei: eine Lastschrift mit anderer
    // Mandatsreferenz lehnte die Bank des Zahlers ab ("0007" ist nicht "00007").
    QFile wiederDatei(wieder.pfad);
    QVERIFY(wiederDatei.open(QIODevice::ReadOnly));
    const QString wiederXml = QString::fromUtf8(wiederDatei.readAll());
    // Compares whole lists, so number, order and content of the values must agree. Elements that
    // may differ between two files, such as the message identifier, are left out.
    for (const char* element : { "MndtId", "EndToEndId", "DtOfSgntr", "IBAN" })
        QCOMPARE(alle(wiederXml, QLatin1String(element)), alle(xml, QLatin1String(element)));
}

// Both rows break the run at a point where rows have already been written: after the first
// position, or after all positions just before the head. Only a rollback of everything can then
// leave the tables empty.
void tst_ManuellerLauf::fehlschlagMittendrinLaesstNichtsZurueck_data()
{
    QTest::addColumn<QString>("zeitpunkt");
    QTest::addColumn<QString>("bedingung");
    QTest::newRow("zweite Position") << "BEFORE INSERT ON SepaPositionen"
                                     << "NEW.Pos = 2";
    QTest::newRow("Kopf nach allen Positionen") << "BEFORE INSERT ON SepaKopf" << QString();
}

void tst_ManuellerLauf::fehlschlagMittendrinLaesstNichtsZurueck()
{
    QFETCH(QString, zeitpunkt);
    QFETCH(QString, bedingung);
    const QString alt = QDir(m_ziel->path()).filePath(QStringLiteral("SEPA-LST.XML"));
    {
        // The inner block closes the file before the run starts, so its content is on disk by then
        // and no open handle stands in the way of a rename.
        QFile f(alt);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("<alt/>");
    }
    // Remembers the counter before the run. The number is drawn within the run, and a failed run
    // must give it back, or the numbering would have a gap.
    const qint64 nummer = wert(QStringLiteral("SELECT Wert FROM NummernKreise WHERE Schluessel = 'SEPA'")).toLongLong();
    m_umgebung->abbruchAusloeser(QStringLiteral("lauf_abgelehnt"), zeitpunkt, bedingung, QStringLiteral("abgelehnt"));

    const ManuellesErgebnis e
        = ManuellerLaufErstellen(auftrag(SepaArt::Lastschrift, QStringLiteral("pain.008.001.08")));
    QVERIFY(!e.erfolgreich());
    QVERIFY(!e.laufGespeichert);
    QVERIFY(e.pfad.isEmpty());
    QCOMPARE(wert(QStringLiteral("SELECT count(*) FROM SepaKopf")).toInt(), 0);
    QCOMPARE(wert(QStringLiteral("SELECT count(*) FROM SepaPositionen")).toInt(), 0);
    QCOMPARE(wert(QStringLiteral("SELECT Wert FROM NummernKreise WHERE Schluessel = 'SEPA'")).toLongLong(), nummer);
    // Die alte Datei bleibt, wie sie war; keine Sicherung, kein vorläufiger Rest.
    QCOMPARE(datei(QStringLiteral("SEPA-LST.XML")), QStringLiteral("<alt/>"));
    QCOMPARE(dateien(), QStringList({ "SEPA-LST.XML" }));
    // The log entry is there although the rows of the run are gone, so it must not be part of the
    // transaction that is rolled back.
    QCOMPARE(wert(QStringLiteral("SELECT count(*) FROM Logbuch WHERE Funktionsname = 'FibuUebergabeSEPA' "
                                 "AND Beschreibung = 'Fehler bei Erstellen der Fibu (SEPA-Datei)'"))
                 .toInt(),
        1);
}

// Missing and invalid IBANs lead to different messages. An IBAN made of blanks counts as missing,
// as the second row shows.
void tst_ManuellerLauf::zahlerOhneGueltigeIbanErreichtKeineDatei_data()
{
    QTest::addColumn<SepaArt>("art");
    QTest::addColumn<QString>("iban");
    QTest::addColumn<QString>("grund");
    QTest::newRow("Lastschrift ohne IBAN") << SepaArt::Lastschrift << QString() << "ohne IBAN (Mitglieder-Nr.): 12";
    QTest::newRow("Überweisung ohne IBAN") << SepaArt::Ueberweisung << "   "
                                           << "ohne IBAN (Mitglieder-Nr.): 12";
    QTest::newRow("Prüfziffer falsch") << SepaArt::Lastschrift << "DE00100400101000012"
                                       << "mit ungültiger IBAN (Mitglieder-Nr.): 12";
}

void tst_ManuellerLauf::zahlerOhneGueltigeIbanErreichtKeineDatei()
{
    QFETCH(SepaArt, art);
    QFETCH(QString, iban);
    QFETCH(QString, grund);
    ManuellerAuftrag a = auftrag(
        art, art == SepaArt::Lastschrift ? QStringLiteral("pain.008.001.08") : QStringLiteral("pain.001.001.09"));
    // Only the position of member 12 is spoiled. The two valid ones must not be sent either: one
    // bad payer stops the whole run.
    a.positionen[1].IBAN = iban;
    const ManuellesErgebnis e = ManuellerLaufErstellen(a);
    QVERIFY(!e.erfolgreich());
    QVERIFY2(e.fehler.contains(grund), qPrintable(e.fehler));
    QCOMPARE(dateien(), QStringList());
    QCOMPARE(wert(QStringLiteral("SELECT count(*) FROM SepaKopf")).toInt(), 0);
    QCOMPARE(wert(QStringLiteral("SELECT count(*) FROM SepaPositionen")).toInt(), 0);
}

// A file already under the target name is moved aside, not overwritten. The first part writes a
// foreign file there, the second adds two more runs on the same day to force name collisions
// between the backups.
void tst_ManuellerLauf::vorhandeneDateiWirdDatiertGesichert()
{
    const QString pfad = QDir(m_ziel->path()).filePath(QStringLiteral("SEPA-UEB.XML"));
    {
        QFile f(pfad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("<frueher/>");
    }
    const ManuellesErgebnis e
        = ManuellerLaufErstellen(auftrag(SepaArt::Ueberweisung, QStringLiteral("pain.001.001.09")));
    QVERIFY2(e.erfolgreich(), qPrintable(e.fehler));
    // The name carries the date as 020326 followed by the day of the year. 2 March 2026 is day 61
    // (31 + 28 + 2), so the backup is called SEPA-UEB_02032661.XML.
    const QString sicherung = QStringLiteral("SEPA-UEB_020326%1.XML").arg(m_jetzt.date().dayOfYear());
    QCOMPARE(dateien(), QStringList({ "SEPA-UEB.XML", sicherung }));
    QCOMPARE(datei(sicherung), QStringLiteral("<frueher/>"));
    QCOMPARE(
        sepaSchemaFehler(datei(QStringLiteral("SEPA-UEB.XML")).toUtf8(), QStringLiteral("pain.001.001.09")), QString());

    // Zwei weitere Läufe am selben Tag: jede frühere Datei bleibt erhalten, keine Sicherung wird überschrieben.
    const QString ersterLauf = datei(QStringLiteral("SEPA-UEB.XML"));
    QVERIFY(ManuellerLaufErstellen(auftrag(SepaArt::Ueberweisung, QStringLiteral("pain.001.001.09"))).erfolgreich());
    const QString zweiterLauf = datei(QStringLiteral("SEPA-UEB.XML"));
    QVERIFY(ManuellerLaufErstellen(auftrag(SepaArt::Ueberweisung, QStringLiteral("pain.001.001.09"))).erfolgreich());
    const QString zweiteSicherung = QStringLiteral("SEPA-UEB_020326%1_2.XML").arg(m_jetzt.date().dayOfYear());
    const QString dritteSicherung = QStringLiteral("SEPA-UEB_020326%1_3.XML").arg(m_jetzt.date().dayOfYear());
    // Each backup holds what was in place before it: the first the foreign file, _2 the first run,
    // _3 the second run. The third run is the one now under SEPA-UEB.XML.
    QCOMPARE(dateien(), QStringList({ "SEPA-UEB.XML", sicherung, zweiteSicherung, dritteSicherung }));
    QCOMPARE(datei(sicherung), QStringLiteral("<frueher/>"));
    QCOMPARE(datei(zweiteSicherung), ersterLauf);
    QCOMPARE(datei(dritteSicherung), zweiterLauf);
}

// A trial run writes a complete file with all three payments, but under a name of its own, without
// rows in the run tables and without using up a number.
void tst_ManuellerLauf::testlaufSchreibtDateiOhneLaufUndNummer()
{
    const qint64 nummer = wert(QStringLiteral("SELECT Wert FROM NummernKreise WHERE Schluessel = 'SEPA'")).toLongLong();
    ManuellerAuftrag a = auftrag(SepaArt::Lastschrift, QStringLiteral("pain.008.001.08"));
    a.testlauf = true;
    const ManuellesErgebnis e = ManuellerLaufErstellen(a);
    QVERIFY2(e.erfolgreich(), qPrintable(e.fehler));
    QVERIFY(!e.laufGespeichert);
    QCOMPARE(dateien(), QStringList({ "SEPA-LST-TEST.XML" }));
    QCOMPARE(alle(datei(QStringLiteral("SEPA-LST-TEST.XML")), QStringLiteral("EndToEndId")).size(), 3);
    QCOMPARE(wert(QStringLiteral("SELECT count(*) FROM SepaKopf")).toInt(), 0);
    QCOMPARE(wert(QStringLiteral("SELECT count(*) FROM SepaPositionen")).toInt(), 0);
    QCOMPARE(wert(QStringLiteral("SELECT Wert FROM NummernKreise WHERE Schluessel = 'SEPA'")).toLongLong(), nummer);
}

void tst_ManuellerLauf::testlaufLaesstDieDateiFuerDieBankAnIhremPlatz_data()
{
    QTest::addColumn<SepaArt>("art");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("testname");
    QTest::newRow("Lastschrift") << SepaArt::Lastschrift << "pain.008.001.08"
                                 << "SEPA-LST.XML"
                                 << "SEPA-LST-TEST.XML";
    QTest::newRow("Überweisung") << SepaArt::Ueberweisung << "pain.001.001.09"
                                 << "SEPA-UEB.XML"
                                 << "SEPA-UEB-TEST.XML";
}

void tst_ManuellerLauf::testlaufLaesstDieDateiFuerDieBankAnIhremPlatz()
{
    QFETCH(SepaArt, art);
    QFETCH(QString, version);
    QFETCH(QString, name);
    QFETCH(QString, testname);
    // Erst der echte Lauf, dann eine Probe: unter dem Namen, den das Büro der Bank gibt, bleibt die
    // Datei des Laufs, nicht eine, zu der es keinen Lauf gibt.
    const ManuellesErgebnis lauf = ManuellerLaufErstellen(auftrag(art, version));
    QVERIFY2(lauf.erfolgreich(), qPrintable(lauf.fehler));
    const QString fuerDieBank = datei(name);
    QVERIFY(!fuerDieBank.isEmpty());
    ManuellerAuftrag probe = auftrag(art, version);
    probe.testlauf = true;
    // With one payment fewer the trial differs from the real run, so the count of 2 further down
    // proves which of the two files was read.
    probe.positionen.removeLast();
    for (int i = 0; i < 2; ++i) {
        const ManuellesErgebnis e = ManuellerLaufErstellen(probe);
        QVERIFY2(e.erfolgreich(), qPrintable(e.fehler));
        QCOMPARE(QFileInfo(e.pfad).fileName(), testname);
        // Die zweite Probe ersetzt die erste, ohne eine Sicherung von ihr.
        QCOMPARE(dateien(), QStringList({ testname, name }));
        QCOMPARE(datei(name), fuerDieBank);
        QCOMPARE(alle(datei(testname), QStringLiteral("EndToEndId")).size(), 2);
        QCOMPARE(sepaSchemaFehler(datei(testname).toUtf8(), version), QString());
    }
    // The single head row belongs to the real run; the two trials added none.
    QCOMPARE(wert(QStringLiteral("SELECT count(*) FROM SepaKopf")).toInt(), 1);
}

// Rounding must happen per payment and before adding. Each 0.3333 becomes 0.33 and three of them
// make 0.99, whereas adding first gives 0.9999 and would round to 1.00. File, head row and
// position rows all have to show 0.99.
void tst_ManuellerLauf::bruchteileEinesCentsStimmenInLaufUndDateiUeberein()
{
    // Drei Buchungen zu je 0,3333 €: bezahlt werden je 0,33 €, und das steht auch im Lauf.
    ManuellerAuftrag a = auftrag(SepaArt::Lastschrift, QStringLiteral("pain.008.001.08"));
    for (ManuellePosition& p : a.positionen)
        p.Betrag = Geld::ausZehntausendstel(3333);
    const ManuellesErgebnis e = ManuellerLaufErstellen(a);
    QVERIFY2(e.erfolgreich(), qPrintable(e.fehler));
    QCOMPARE(e.summe, Geld::ausCent(99));
    QCOMPARE(alle(datei(QStringLiteral("SEPA-LST.XML")), QStringLiteral("CtrlSum")).value(0), QStringLiteral("0.99"));
    QCOMPARE(Geld::ausVariant(wert(QStringLiteral("SELECT Kontrollsumme FROM SepaKopf"))), Geld::ausCent(99));
    QCOMPARE(wert(QStringLiteral("SELECT SummeBetraege FROM SepaKopf")).toString(), QStringLiteral("0000000000099"));
    // The sum over the positions shows that the rounded amounts are stored, not the fractions from
    // the order.
    QCOMPARE(Geld::ausVariant(wert(QStringLiteral("SELECT SUM(Betrag) FROM SepaPositionen"))), Geld::ausCent(99));

    // Der gespeicherte Lauf ergibt wieder dieselbe Datei.
    QTemporaryDir neu;
    Neuerstellungsauftrag n;
    n.SepaIndex = e.SepaIndex;
    n.ordner = neu.path();
    n.Termin = a.Ausfuehrungstermin;
    n.zeitpunkt = m_jetzt;
    const Neuerstellungsergebnis wieder = LaufErneutErstellen(n);
    QVERIFY2(wieder.erfolgreich(), qPrintable(wieder.fehler));
    QCOMPARE(wieder.summe, Geld::ausCent(99));
}

// Each row expects the next business day in the message. 14 March 2026 is a Saturday, so Monday
// the 16th follows. After Easter Monday comes Tuesday, 7 April. 25 December 2026 is a Friday and
// the 26th a Saturday, so the next one is Monday the 28th.
void tst_ManuellerLauf::terminOhneGeschaeftstagHaeltDenLaufAuf_data()
{
    QTest::addColumn<SepaArt>("art");
    QTest::addColumn<QDate>("termin");
    QTest::addColumn<QString>("naechster");
    QTest::newRow("Lastschrift am Samstag") << SepaArt::Lastschrift << QDate(2026, 3, 14) << "16.03.2026";
    QTest::newRow("Überweisung am Ostermontag") << SepaArt::Ueberweisung << QDate(2026, 4, 6) << "07.04.2026";
    QTest::newRow("Lastschrift am 1. Weihnachtstag") << SepaArt::Lastschrift << QDate(2026, 12, 25) << "28.12.2026";
}

// The date is not moved silently: the run stops, names the next possible day and leaves files,
// tables and the number counter untouched.
void tst_ManuellerLauf::terminOhneGeschaeftstagHaeltDenLaufAuf()
{
    QFETCH(SepaArt, art);
    QFETCH(QDate, termin);
    QFETCH(QString, naechster);
    const qint64 nummer = wert(QStringLiteral("SELECT Wert FROM NummernKreise WHERE Schluessel = 'SEPA'")).toLongLong();
    ManuellerAuftrag a = auftrag(
        art, art == SepaArt::Lastschrift ? QStringLiteral("pain.008.001.08") : QStringLiteral("pain.001.001.09"));
    a.Ausfuehrungstermin = termin;
    const ManuellesErgebnis e = ManuellerLaufErstellen(a);
    QVERIFY(!e.erfolgreich());
    QVERIFY2(e.fehler.contains(QStringLiteral("kein Bankgeschäftstag")) && e.fehler.contains(naechster),
        qPrintable(e.fehler));
    QCOMPARE(dateien(), QStringList());
    QCOMPARE(wert(QStringLiteral("SELECT count(*) FROM SepaKopf")).toInt(), 0);
    QCOMPARE(wert(QStringLiteral("SELECT count(*) FROM SepaPositionen")).toInt(), 0);
    QCOMPARE(wert(QStringLiteral("SELECT Wert FROM NummernKreise WHERE Schluessel = 'SEPA'")).toLongLong(), nummer);
}

// Each row spoils the record of member 12 in another way. Moving it to company 2 makes it
// invisible to an order for company 1, and a mandate reference made of a blank counts as empty.
void tst_ManuellerLauf::lastschriftOhneMandatAmMitgliedErreichtKeineDatei_data()
{
    QTest::addColumn<QString>("aenderung");
    QTest::addColumn<QString>("grund");
    QTest::newRow("kein Mitglied des Mandanten") << "UPDATE Mitgliederstamm SET FirmenID = 2 WHERE MitgliederID = 12"
                                                 << "ohne Mandatsreferenz am Mitglied (Mitglieder-Nr.): 12";
    QTest::newRow("Mandatsreferenz leer") << "UPDATE Mitgliederstamm SET MandatsID = ' ' WHERE MitgliederID = 12"
                                          << "ohne Mandatsreferenz am Mitglied (Mitglieder-Nr.): 12";
    QTest::newRow("ohne Unterschriftsdatum")
        << "UPDATE Mitgliederstamm SET AusgestelltAm = NULL WHERE MitgliederID = 12"
        << "ohne Datum der Mandatsunterschrift am Mitglied (Mitglieder-Nr.): 12";
}

void tst_ManuellerLauf::lastschriftOhneMandatAmMitgliedErreichtKeineDatei()
{
    QFETCH(QString, aenderung);
    QFETCH(QString, grund);
    // The change goes into the member table and not into the order, because the order carries no
    // mandate: the run looks it up at the member.
    m_umgebung->sql(aenderung);
    const ManuellesErgebnis e
        = ManuellerLaufErstellen(auftrag(SepaArt::Lastschrift, QStringLiteral("pain.008.001.08")));
    QVERIFY(!e.erfolgreich());
    QVERIFY2(e.fehler.contains(grund), qPrintable(e.fehler));
    QCOMPARE(dateien(), QStringList());
    QCOMPARE(wert(QStringLiteral("SELECT count(*) FROM SepaKopf")).toInt(), 0);
    QCOMPARE(wert(QStringLiteral("SELECT count(*) FROM SepaPositionen")).toInt(), 0);

    // Eine Überweisung an dieselben Empfänger braucht kein Mandat.
    const ManuellesErgebnis u
        = ManuellerLaufErstellen(auftrag(SepaArt::Ueberweisung, QStringLiteral("pain.001.001.09")));
    QVERIFY2(u.erfolgreich(), qPrintable(u.fehler));
}

void tst_ManuellerLauf::eingezogeneBuchungenTragenIhrenLauf_data()
{
    QTest::addColumn<bool>("testlauf");
    QTest::newRow("Lauf") << false;
    QTest::newRow("Testlauf") << true;
}

// After a real run the bookings it collected carry its SepaIndex; after a trial run they stay
// unmarked. The third position has no BuchungID and so has no booking to mark.
void tst_ManuellerLauf::eingezogeneBuchungenTragenIhrenLauf()
{
    QFETCH(bool, testlauf);
    ManuellerAuftrag a = auftrag(SepaArt::Lastschrift, QStringLiteral("pain.008.001.08"));
    a.testlauf = testlauf;
    // Zwei der drei Zahlungen kommen aus gespeicherten Buchungen; eine dritte Buchung bleibt in der Liste.
    for (int nr : { 7, 12, 99 })
        m_umgebung->sql(QStringLiteral("INSERT INTO Buchungen (MandantID, FirmenID, MitgliederID, Betrag) "
                                       "VALUES (1, 1, %1, 1)")
                            .arg(nr));
    // The link is the booking's ID. The amount 1 in the table differs from the amounts in the
    // order and the run still goes through, so the order's amounts are the ones that count.
    a.positionen[0].BuchungID = wert(QStringLiteral("SELECT ID FROM Buchungen WHERE MitgliederID = 7")).toLongLong();
    a.positionen[1].BuchungID = wert(QStringLiteral("SELECT ID FROM Buchungen WHERE MitgliederID = 12")).toLongLong();
    const ManuellesErgebnis e = ManuellerLaufErstellen(a);
    QVERIFY2(e.erfolgreich(), qPrintable(e.fehler));
    QSqlQuery q(m_umgebung->db());
    QVERIFY(q.exec(QStringLiteral("SELECT MitgliederID, COALESCE(SepaIndex, 0) FROM Buchungen ORDER BY MitgliederID")));
    QStringList vermerkt;
    while (q.next())
        vermerkt << q.value(0).toString() + u'|' + q.value(1).toString();
    const QString lauf = QString::number(testlauf ? 0 : e.SepaIndex);
    // The booking of member 99 is in the table but not in the order and must stay at 0. In the
    // trial row all three are expected at 0.
    QCOMPARE(vermerkt, QStringList({ "7|" + lauf, "12|" + lauf, "99|0" }));
}

void tst_ManuellerLauf::inzwischenEingezogeneOderGeloeschteBuchungHaeltDenLaufAuf_data()
{
    // Was ein anderer Arbeitsplatz mit der Buchung von Mitglied 12 tat, während die Liste übergeben
    // war; "vorher" ist der Lauf, den die übergebene Liste an ihr sah.
    QTest::addColumn<QString>("inzwischen");
    QTest::addColumn<qint64>("vorher");
    QTest::addColumn<bool>("laeuft");
    QTest::newRow("inzwischen eingezogen") << "UPDATE Buchungen SET SepaIndex = 40 WHERE MitgliederID = 12"
                                           << qint64(0) << false;
    QTest::newRow("inzwischen gelöscht") << "DELETE FROM Buchungen WHERE MitgliederID = 12" << qint64(0) << false;
    QTest::newRow("noch einmal von einem anderen Lauf")
        << "UPDATE Buchungen SET SepaIndex = 41 WHERE MitgliederID = 12" << qint64(40) << false;
    // Wer die Frage nach dem früheren Lauf mit "Ja" beantwortet hat, zieht ein zweites Mal ein.
    QTest::newRow("ausdrücklich ein zweites Mal") << "UPDATE Buchungen SET SepaIndex = 40 WHERE MitgliederID = 12"
                                                  << qint64(40) << true;
}

// The run may only collect a booking whose state is still the one the list was based on. It
// compares the stored SepaIndex with eingezogenMit: 40 against 0 or 41 against 40 stops it, 40
// against 40 lets it pass, and a deleted booking stops it too.
void tst_ManuellerLauf::inzwischenEingezogeneOderGeloeschteBuchungHaeltDenLaufAuf()
{
    QFETCH(QString, inzwischen);
    QFETCH(qint64, vorher);
    QFETCH(bool, laeuft);
    ManuellerAuftrag a = auftrag(SepaArt::Lastschrift, QStringLiteral("pain.008.001.08"));
    for (int nr : { 7, 12 })
        m_umgebung->sql(QStringLiteral("INSERT INTO Buchungen (MandantID, FirmenID, MitgliederID, Betrag) "
                                       "VALUES (1, 1, %1, 1)")
                            .arg(nr));
    a.positionen[0].BuchungID = wert(QStringLiteral("SELECT ID FROM Buchungen WHERE MitgliederID = 7")).toLongLong();
    a.positionen[1].BuchungID = wert(QStringLiteral("SELECT ID FROM Buchungen WHERE MitgliederID = 12")).toLongLong();
    a.positionen[1].eingezogenMit = vorher;
    m_umgebung->sql(inzwischen);
    // Takes number and sum of the run marks as one text, after the other workstation's change and
    // before the run. With one booking marked 40 this is "2|40", after the deletion "1|0". If the
    // refused run had marked the booking of member 7, the sum would differ afterwards.
    const QString buchungenVorher = wert(QStringLiteral(
        "SELECT COUNT(*) || '|' || COALESCE(SUM(COALESCE(SepaIndex, 0)), 0) FROM Buchungen")).toString();

    const ManuellesErgebnis e = ManuellerLaufErstellen(a);
    if (laeuft) {
        QVERIFY2(e.erfolgreich(), qPrintable(e.fehler));
        // In the permitted second collection the new run number replaces the old 40.
        QCOMPARE(wert(QStringLiteral("SELECT SepaIndex FROM Buchungen WHERE MitgliederID = 12")).toLongLong(),
            e.SepaIndex);
        return;
    }
    QVERIFY(!e.erfolgreich());
    QVERIFY2(e.fehler.contains(QStringLiteral("anderer Lauf eingezogen hat oder die gelöscht wurden (Mitglieder-Nr.): 12.")),
        qPrintable(e.fehler));
    QCOMPARE(dateien(), QStringList());
    QCOMPARE(wert(QStringLiteral("SELECT count(*) FROM SepaKopf")).toInt(), 0);
    QCOMPARE(wert(QStringLiteral("SELECT count(*) FROM SepaPositionen")).toInt(), 0);
    // Auch die Buchung, die noch frei war, trägt keinen Lauf.
    QCOMPARE(wert(QStringLiteral("SELECT COUNT(*) || '|' || COALESCE(SUM(COALESCE(SepaIndex, 0)), 0) FROM Buchungen"))
                 .toString(),
        buchungenVorher);
}

// Covers the gap between commit and rename: the rows are stored, but the file has no final name
// yet. Here erfolgreich() is false while laufGespeichert is true, so callers must look at both
// before they offer to repeat the run.
void tst_ManuellerLauf::dateiOhneNamenNachDemCommitStelltDieNaechstePruefungFertig()
{
    // Ein Ordner am Platz der Datei: nach dem Commit bekommt sie ihren Namen nicht, wie nach einem
    // Abbruch zwischen Commit und Umbenennen.
    QVERIFY(QDir(m_ziel->path()).mkpath(QStringLiteral("SEPA-LST.XML/belegt")));
    const ManuellesErgebnis e
        = ManuellerLaufErstellen(auftrag(SepaArt::Lastschrift, QStringLiteral("pain.008.001.08")));
    QVERIFY(!e.erfolgreich());
    QVERIFY(e.laufGespeichert);
    QVERIFY2(e.fehler.contains(QStringLiteral("als Entwurf im Ordner")), qPrintable(e.fehler));

    // Ist der Platz wieder frei, gibt die nächste Prüfung (Start, nächster Lauf, tavctl) dem
    // geprüften Entwurf den Namen: die Datei enthält die Zahlungen dieses Laufs.
    QVERIFY(QDir(QDir(m_ziel->path()).filePath(QStringLiteral("SEPA-LST.XML"))).removeRecursively());
    const Laufdateipruefung pruefung = LaufdateienPruefen();
    QVERIFY2(pruefung.fehlend.isEmpty(), qPrintable(pruefung.fehlend.join(u'\n')));
    QCOMPARE(pruefung.fertiggestellt, QStringList({ QDir(m_ziel->path()).filePath(QStringLiteral("SEPA-LST.XML")) }));
    QCOMPARE(dateien(), QStringList({ "SEPA-LST.XML" }));
    const QString xml = datei(QStringLiteral("SEPA-LST.XML"));
    QCOMPARE(alle(xml, QStringLiteral("EndToEndId")).size(), 3);
    // The message identifier in the file must equal the one stored for this SepaIndex, which ties
    // the completed file to this run.
    QCOMPARE(alle(xml, QStringLiteral("MsgId")).value(0),
        wert(QStringLiteral("SELECT NachrichtenID FROM SepaKopf WHERE SepaIndex = ?"), { e.SepaIndex }).toString());
    // Once the file has its name, the head row must not list a draft any more; otherwise a later
    // check would look for it again.
    QCOMPARE(wert(QStringLiteral("SELECT COALESCE(Entwuerfe, '') FROM SepaKopf")).toString(), QString());
}


// An empty reason means that the run has to succeed. The German BIC is refused for the Swiss
// account with the same message as a missing one: its country letters are DE, those of UBSWCHZH80A
// are CH.
void tst_ManuellerLauf::bankAusserhalbDesEwr_data()
{
    QTest::addColumn<SepaArt>("art");
    QTest::addColumn<qint64>("mitglied"); ///< 0: eine getippte Zahlung ohne Mitglied
    QTest::addColumn<QString>("bic");
    QTest::addColumn<bool>("anschrift");
    QTest::addColumn<QString>("grund"); ///< leer: die Datei entsteht
    const QString ubs = QStringLiteral("UBSWCHZH80A");
    QTest::newRow("Lastschrift vollständig") << SepaArt::Lastschrift << qint64(12) << ubs << true << QString();
    QTest::newRow("Lastschrift ohne Anschrift")
        << SepaArt::Lastschrift << qint64(12) << ubs << false << "außerhalb des EWR ohne Anschrift (Straße und Ort): 12";
    QTest::newRow("Lastschrift ohne BIC")
        << SepaArt::Lastschrift << qint64(12) << QString() << true << "außerhalb des EWR ohne BIC ihrer Bank: 12";
    QTest::newRow("Lastschrift mit deutscher BIC") << SepaArt::Lastschrift << qint64(12) << "COBADEFFXXX" << true
                                                   << "außerhalb des EWR ohne BIC ihrer Bank: 12";
    // Bei einer Überweisung zahlt der Verein: die Anschrift des Empfängers verlangt die Bank nicht, die BIC schon.
    QTest::newRow("Überweisung ohne Anschrift") << SepaArt::Ueberweisung << qint64(12) << ubs << false << QString();
    QTest::newRow("Überweisung ohne BIC")
        << SepaArt::Ueberweisung << qint64(12) << QString() << true << "außerhalb des EWR ohne BIC ihrer Bank: 12";
    QTest::newRow("getippte Überweisung ohne BIC")
        << SepaArt::Ueberweisung << qint64(0) << QString() << false
        << "Buchungen ohne Mitglied mit einer Bank außerhalb des EWR ohne BIC ihrer Bank: Erika Muster";
}

/**
 * Eine Bank außerhalb des EWR (hier in der Schweiz) findet das Konto nur mit ihrer BIC und
 * verlangt bei einer Lastschrift die Anschrift des Zahlers; das Verzeichnis kennt nur deutsche
 * Banken. Fehlt etwas, entsteht nichts, und die Meldung nennt den Zahler.
 */
void tst_ManuellerLauf::bankAusserhalbDesEwr()
{
    QFETCH(SepaArt, art);
    QFETCH(qint64, mitglied);
    QFETCH(QString, bic);
    QFETCH(bool, anschrift);
    QFETCH(QString, grund);
    // The address is written to the member record, not to the order. In the rows without it the
    // columns stay as init() left them.
    if (anschrift)
        m_umgebung->sql(QStringLiteral("UPDATE Mitgliederstamm SET Strasse = 'Bahnhofstrasse 1', plz = '8001', "
                                       "Ort = 'Zürich', Land = 'CH' WHERE MitgliederID = 12"));
    const QString version
        = art == SepaArt::Lastschrift ? QStringLiteral("pain.008.001.08") : QStringLiteral("pain.001.001.09");
    ManuellerAuftrag a = auftrag(art, version);
    // With member number 0 there is no number to report, so the message names the payee "Erika
    // Muster" instead.
    a.positionen[1].MitgliederID = mitglied;
    a.positionen[1].IBAN = QStringLiteral("CH93 0076 2011 6238 5295 7");
    a.positionen[1].BIC = bic;
    const ManuellesErgebnis e = ManuellerLaufErstellen(a);
    if (!grund.isEmpty()) {
        QVERIFY(!e.erfolgreich());
        QVERIFY2(e.fehler.contains(grund), qPrintable(e.fehler));
        QCOMPARE(dateien(), QStringList());
        QCOMPARE(wert(QStringLiteral("SELECT count(*) FROM SepaKopf")).toInt(), 0);
        QCOMPARE(wert(QStringLiteral("SELECT count(*) FROM SepaPositionen")).toInt(), 0);
        return;
    }
    QVERIFY2(e.erfolgreich(), qPrintable(e.fehler));
    // The rows that get this far all carry the Swiss BIC, so four BICs are expected: the own one
    // and one per payment.
    const QString xml = datei(QFileInfo(e.pfad).fileName());
    QCOMPARE(sepaSchemaFehler(xml.toUtf8(), version), QString());
    // Die Schweizer BIC steht in der Zahlung, die deutschen wie bisher; das eigene Konto zuerst.
    QCOMPARE(alle(xml, QStringLiteral("BICFI")), QStringList({ "COBADEFFXXX", "COBADEFFXXX", "UBSWCHZH80A", "COBADEFFXXX" }));    // Nur der Zahler einer Lastschrift trägt seine Anschrift.
    // Member 12 is the only one with an address in this test, so a direct debit shows exactly one
    // block. The town goes through the same replacement as the names: Zürich becomes Zuerich.
    QCOMPARE(int(xml.count(QStringLiteral("<PstlAdr>"))), art == SepaArt::Lastschrift ? 1 : 0);
    if (art == SepaArt::Lastschrift)
        QCOMPARE(alle(xml, QStringLiteral("TwnNm")), QStringList { "Zuerich" });
}

/// Die Sammler zweier Läufe tragen verschiedene Kennungen: mit derselben hielte die Bank den zweiten für doppelt.
void tst_ManuellerLauf::jederLaufTraegtEineEigeneSammlerkennung()
{
    // Both orders carry the same Sammlerreferenz, so only what the run adds to it can keep the two
    // identifiers apart.
    const ManuellesErgebnis lastschrift
        = ManuellerLaufErstellen(auftrag(SepaArt::Lastschrift, QStringLiteral("pain.008.001.08")));
    QVERIFY2(lastschrift.erfolgreich(), qPrintable(lastschrift.fehler));
    const ManuellesErgebnis ueberweisung
        = ManuellerLaufErstellen(auftrag(SepaArt::Ueberweisung, QStringLiteral("pain.001.001.09")));
    QVERIFY2(ueberweisung.erfolgreich(), qPrintable(ueberweisung.fehler));
    QVERIFY(lastschrift.SepaIndex != ueberweisung.SepaIndex);
    // The identifier is the reference plus the run number, and for direct debits also the sequence
    // type. With run 5 it would be NOTPROVIDED-5-OOFF, for a transfer just NOTPROVIDED-5.
    QCOMPARE(alle(datei(QStringLiteral("SEPA-LST.XML")), QStringLiteral("PmtInfId")),
        QStringList { QStringLiteral("NOTPROVIDED-%1-OOFF").arg(lastschrift.SepaIndex) });
    QCOMPARE(alle(datei(QStringLiteral("SEPA-UEB.XML")), QStringLiteral("PmtInfId")),
        QStringList { QStringLiteral("NOTPROVIDED-%1").arg(ueberweisung.SepaIndex) });
}

// Starts the tests with a QCoreApplication, so no display is needed. The moc include below must
// stay after the class, because the class with Q_OBJECT is defined in a source file and not in a
// header.
QTEST_GUILESS_MAIN(tst_ManuellerLauf)
#include "tst_ManuellerLauf.moc"
