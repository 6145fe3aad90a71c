#include "Datenbank.h"
#include "Iban.h"
#include "Laufneuerstellung.h"
#include "ManuellerLauf.h"
#include "SepaSchemaPruefung.h"
#include "Testumgebung.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

/**
 * Der manuelle Lauf aus der Buchungsliste: Datei und Lauftabellen für Lastschrift und
 * Überweisung, und dass Daten und Datei nur gemeinsam oder gar nicht entstehen.
 */
class tst_ManuellerLauf : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void schreibtDateiUndLauf_data();
    void schreibtDateiUndLauf();
    void fehlschlagMittendrinLaesstNichtsZurueck_data();
    void fehlschlagMittendrinLaesstNichtsZurueck();
    void zahlerOhneGueltigeIbanErreichtKeineDatei_data();
    void zahlerOhneGueltigeIbanErreichtKeineDatei();
    void vorhandeneDateiWirdDatiertGesichert();
    void testlaufSchreibtDateiOhneLaufUndNummer();
    void bruchteileEinesCentsStimmenInLaufUndDateiUeberein();
    void terminOhneGeschaeftstagHaeltDenLaufAuf_data();
    void terminOhneGeschaeftstagHaeltDenLaufAuf();

private:
    ManuellerAuftrag auftrag(SepaArt art, const QString& version) const;
    QVariant wert(const QString& sql, const QVariantList& werte = {}) const;
    QString datei(const QString& name) const;
    /// Alle Dateien im Zielordner, auch die vorläufigen (versteckten).
    QStringList dateien() const;

    std::unique_ptr<Testumgebung> m_umgebung;
    std::unique_ptr<QTemporaryDir> m_ziel;
    QDateTime m_jetzt;
};

namespace {

QString ibanFuer(qint64 nr) { return IBANBerechnenDE(QStringLiteral("10040010"), QString::number(1000000 + nr)); }

QStringList alle(const QString& text, const QString& element)
{
    QStringList werte;
    const QRegularExpression muster(QStringLiteral("<%1>([^<]*)</%1>").arg(element));
    for (auto it = muster.globalMatch(text); it.hasNext();)
        werte.append(it.next().captured(1));
    return werte;
}

const QString LangerZweck = QStringLiteral("Spende fuer das Sommerfest ").repeated(8);

} // namespace

void tst_ManuellerLauf::init()
{
    m_umgebung = std::make_unique<Testumgebung>();
    m_ziel = std::make_unique<QTemporaryDir>();
    m_jetzt = QDateTime(QDate(2026, 3, 2), QTime(10, 15));
}

void tst_ManuellerLauf::cleanup()
{
    m_ziel.reset();
    m_umgebung.reset();
}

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
    a.IBAN = QStringLiteral("DE89 3704 0044 0532 0130 00");
    a.BIC = QStringLiteral("COBADEFFXXX");
    a.Bankname = QStringLiteral("Commerzbank");
    a.GlaeubigerId = QStringLiteral("DE98ZZZ09999999999");
    a.Sammlerreferenz = QStringLiteral("NOTPROVIDED");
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
    mitBic.Betrag = Geld::ausZehntausendstel(12345000); // 1.234,50
    mitBic.PersonalID = 3;
    mitBic.TeamPersonalID = 4;
    mitBic.ErloeskontoID = 5;
    mitBic.ProvAktuell = Geld::ausZehntausendstel(12500);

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

QString tst_ManuellerLauf::datei(const QString& name) const
{
    QFile f(QDir(m_ziel->path()).filePath(name));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

QStringList tst_ManuellerLauf::dateien() const
{
    return QDir(m_ziel->path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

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
    QCOMPARE(dateien(), QStringList({ name }));

    const QString xml = datei(name);
    QCOMPARE(sepaSchemaFehler(xml.toUtf8(), version), QString());
    // Laufnummer und Position: die Position allein wiederholte sich in jedem Lauf.
    const QString lauf = QString::number(e.SepaIndex);
    QCOMPARE(alle(xml, QStringLiteral("EndToEndId")), QStringList({ lauf + "-0001", lauf + "-0002", lauf + "-0003" }));
    QCOMPARE(alle(xml, QStringLiteral("NbOfTxs")).value(0), QStringLiteral("3"));
    QCOMPARE(alle(xml, QStringLiteral("CtrlSum")).value(0), QStringLiteral("1234.80"));
    // Die letzten drei Namen sind die der Zahlungen: nur die ersten 27 Zeichen, bereinigt.
    const QStringList namen = alle(xml, QStringLiteral("Nm"));
    QCOMPARE(namen.mid(namen.size() - 3),
        QStringList({ "Joerg Uebermann Strassburger v", "Erika Muster", "Max Mustermann" }));
    const QStringList zwecke = alle(xml, QStringLiteral("Ustrd"));
    QCOMPARE(zwecke.size(), 3);
    QCOMPARE(zwecke.at(0), QStringLiteral("Beitrag 2026"));
    QCOMPARE(zwecke.at(1), LangerZweck.left(140).trimmed());
    QCOMPARE(zwecke.at(2), QStringLiteral("SEPAVerwendung"));
    QVERIFY(!xml.contains(QStringLiteral("fehlt")));
    if (art == SepaArt::Lastschrift) {
        QCOMPARE(alle(xml, QStringLiteral("MndtId")), QStringList({ "0007", "0012", "1234" }));
        QCOMPARE(alle(xml, QStringLiteral("DtOfSgntr")).value(0), QStringLiteral("2026-03-02"));
    } else {
        // Die Position ohne BIC hat keinen Block der Empfängerbank.
        QCOMPARE(xml.count(QStringLiteral("<CdtrAgt>")), 2);
    }

    QCOMPARE(wert(QStringLiteral("SELECT count(*) FROM SepaKopf WHERE SepaIndex = ? AND Art = ? AND "
                                 "AnzahlDatensaetze = 3 AND SummeBetraege = '0000000123480' AND MandantID = 1 "
                                 "AND DateiName = ?"),
                 { e.SepaIndex, kennung, e.pfad })
                 .toInt(),
        1);
    QCOMPARE(Geld::ausVariant(wert(QStringLiteral("SELECT Kontrollsumme FROM SepaKopf"))), Geld::ausCent(123480));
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
        if (q.value(0).toInt() == 1)
            QCOMPARE(q.value(12).toString(), QStringLiteral("Jörg Übermann-Straßburger von Hohenfels"));
        if (q.value(0).toInt() == 2)
            QCOMPARE(q.value(13).toString(), LangerZweck);
    }
    QCOMPARE(positionen,
        QList<QStringList>({ { "1", "7", lauf + "-0001", "1234.50", kennung, "1", "COBADEFFXXX", "5", "3", "1.25", "2026-03-02",
                                 "2026-03-10", "manuell" },
            { "2", "12", lauf + "-0002", "0.10", kennung, "1", "", "1", "0", "0.00", "2026-03-02", "2026-03-10", "manuell" },
            { "3", "1234", lauf + "-0003", "0.20", kennung, "1", "COBADEFFXXX", "1", "0", "0.00", "2026-03-02", "2026-03-10",
                "manuell" } }));

    // Aus dem gespeicherten Lauf entsteht wieder dieselbe Art von Datei mit denselben Zahlungen.
    QTemporaryDir neu;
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
    for (const char* element : { "MndtId", "EndToEndId", "DtOfSgntr", "IBAN" })
        QCOMPARE(alle(wiederXml, QLatin1String(element)), alle(xml, QLatin1String(element)));
}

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
        QFile f(alt);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("<alt/>");
    }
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
    QCOMPARE(wert(QStringLiteral("SELECT count(*) FROM Logbuch WHERE Funktionsname = 'FibuUebergabeSEPA' "
                                 "AND Beschreibung = 'Fehler bei Erstellen der Fibu (SEPA-Datei)'"))
                 .toInt(),
        1);
}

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
    a.positionen[1].IBAN = iban;
    const ManuellesErgebnis e = ManuellerLaufErstellen(a);
    QVERIFY(!e.erfolgreich());
    QVERIFY2(e.fehler.contains(grund), qPrintable(e.fehler));
    QCOMPARE(dateien(), QStringList());
    QCOMPARE(wert(QStringLiteral("SELECT count(*) FROM SepaKopf")).toInt(), 0);
    QCOMPARE(wert(QStringLiteral("SELECT count(*) FROM SepaPositionen")).toInt(), 0);
}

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
    QCOMPARE(dateien(), QStringList({ "SEPA-UEB.XML", sicherung, zweiteSicherung, dritteSicherung }));
    QCOMPARE(datei(sicherung), QStringLiteral("<frueher/>"));
    QCOMPARE(datei(zweiteSicherung), ersterLauf);
    QCOMPARE(datei(dritteSicherung), zweiterLauf);
}

void tst_ManuellerLauf::testlaufSchreibtDateiOhneLaufUndNummer()
{
    const qint64 nummer = wert(QStringLiteral("SELECT Wert FROM NummernKreise WHERE Schluessel = 'SEPA'")).toLongLong();
    ManuellerAuftrag a = auftrag(SepaArt::Lastschrift, QStringLiteral("pain.008.001.08"));
    a.testlauf = true;
    const ManuellesErgebnis e = ManuellerLaufErstellen(a);
    QVERIFY2(e.erfolgreich(), qPrintable(e.fehler));
    QVERIFY(!e.laufGespeichert);
    QCOMPARE(dateien(), QStringList({ "SEPA-LST.XML" }));
    QCOMPARE(alle(datei(QStringLiteral("SEPA-LST.XML")), QStringLiteral("EndToEndId")).size(), 3);
    QCOMPARE(wert(QStringLiteral("SELECT count(*) FROM SepaKopf")).toInt(), 0);
    QCOMPARE(wert(QStringLiteral("SELECT count(*) FROM SepaPositionen")).toInt(), 0);
    QCOMPARE(wert(QStringLiteral("SELECT Wert FROM NummernKreise WHERE Schluessel = 'SEPA'")).toLongLong(), nummer);
}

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

void tst_ManuellerLauf::terminOhneGeschaeftstagHaeltDenLaufAuf_data()
{
    QTest::addColumn<SepaArt>("art");
    QTest::addColumn<QDate>("termin");
    QTest::addColumn<QString>("naechster");
    QTest::newRow("Lastschrift am Samstag") << SepaArt::Lastschrift << QDate(2026, 3, 14) << "16.03.2026";
    QTest::newRow("Überweisung am Ostermontag") << SepaArt::Ueberweisung << QDate(2026, 4, 6) << "07.04.2026";
    QTest::newRow("Lastschrift am 1. Weihnachtstag") << SepaArt::Lastschrift << QDate(2026, 12, 25) << "28.12.2026";
}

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

QTEST_GUILESS_MAIN(tst_ManuellerLauf)
#include "tst_ManuellerLauf.moc"
