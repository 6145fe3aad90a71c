#include "Datenbank.h"
#include "Einzugslauf.h"
#include "Iban.h"
#include "Testumgebung.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

/**
 * Der Einzugslauf über einen kleinen Bestand: welche Beiträge er einzieht, was er dabei an den
 * Mitgliedern ändert, und dass Daten und Datei nur gemeinsam oder gar nicht entstehen.
 */
class tst_Einzugslauf : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void ziehtGenauDieAngekreuztenZeilen();
    void endToEndIdsWiederholenSichInKeinemLauf();
    void reihenfolgeNachMitgliedNichtNachFaelligkeit();
    void ersteAbbuchungMitGebuehrDanachNurBeitrag();
    void centbruchteileWieInDerDatei();
    void austrittVorDerNeuenFaelligkeitKuendigt_data();
    void austrittVorDerNeuenFaelligkeitKuendigt();
    void testlaufSchreibtDateiUndLaesstDatenStehen();
    void inzwischenGeaenderteZeileWirdAusgelassen();
    void zweiterLaufZiehtNichtsNochEinmal();
    void weitererLaufDerVerbindungBeiOffenerAbfrage();
    void mitgliedMitZweiZahlungszeilen();
    void ungueltigeAngabenHaltenDenLaufAuf_data();
    void ungueltigeAngabenHaltenDenLaufAuf();
    void unbekannteBICWirdWeggelassen_data();
    void unbekannteBICWirdWeggelassen();
    void fehlschlagLaesstNichtsZurueck_data();
    void fehlschlagLaesstNichtsZurueck();

private:
    struct Testmitglied {
        qint64 nr = 0;
        Geld beitrag = Geld::ausCent(1000);
        Geld gebuehr;
        bool ersteAbbuchungGelaufen = true;
        QString typ = QStringLiteral("RCUR");
        QString iban;
        QString bic = QStringLiteral("COBADEFFXXX");
        QDate austritt;
        QDate faellig;
    };

    void mitgliedAnlegen(const Testmitglied& m);
    /// Fünf fällige Mitglieder 1 bis 5 am 10. des Monats.
    void fuenfMitgliederAnlegen();
    Einzugsauftrag auftrag(const QList<qint64>& angekreuzt) const;
    QVariant wert(const QString& sql, const QVariantList& werte = {}) const;
    QString datei() const;

    std::unique_ptr<Testumgebung> m_umgebung;
    std::unique_ptr<QTemporaryDir> m_ziel;
    QDate m_monat;
};

namespace {

/// Die End-to-End-Referenzen der Zahlungen @p nummern des Laufs @p lauf: Laufnummer und Zahlung.
QStringList referenzen(qint64 lauf, const QList<int>& nummern)
{
    QStringList ids;
    for (const int n : nummern)
        ids.append(QStringLiteral("%1-%2").arg(lauf).arg(n, 4, 10, QLatin1Char('0')));
    return ids;
}

QString ibanFuer(qint64 nr) { return IBANBerechnenDE(QStringLiteral("10040010"), QString::number(1000000 + nr)); }

QStringList alle(const QString& text, const QString& element)
{
    QStringList werte;
    const QRegularExpression muster(QStringLiteral("<%1>([^<]*)</%1>").arg(element));
    for (auto it = muster.globalMatch(text); it.hasNext();)
        werte.append(it.next().captured(1));
    return werte;
}

} // namespace

void tst_Einzugslauf::init()
{
    m_umgebung = std::make_unique<Testumgebung>();
    m_ziel = std::make_unique<QTemporaryDir>();
    m_monat = QDate(2026, 3, 1);
}

void tst_Einzugslauf::cleanup()
{
    m_ziel.reset();
    m_umgebung.reset();
}

void tst_Einzugslauf::mitgliedAnlegen(const Testmitglied& m)
{
    const QDate faellig = m.faellig.isValid() ? m.faellig : m_monat.addDays(9);
    const QString iban = m.iban.isNull() ? ibanFuer(m.nr) : m.iban;
    QSqlQuery q(m_umgebung->db());
    q.prepare(QStringLiteral(
        "INSERT INTO Mitgliederstamm (FirmenID, MitgliederID, Verarbeitungsstatus, Name, Vorname, "
        "NaechsteFaelligkeit, Austrittsdatum, Mitgliedsbetrag, EinzugsID, BearbeitungsgebuehrJN, Bearbeitungsbetrag, "
        "ErstAbbuchungJN, AbbuchungJN, Kontoinhaber, IBAN, BIC, MandatsID, SepaType, DatumAnlage, Anwender) "
        "VALUES (1, ?, 10, ?, 'Erika', ?, ?, ?, 1, ?, ?, ?, TRUE, ?, ?, ?, ?, ?, ?, 'Test')"));
    for (const QVariant& w : QVariantList { m.nr, QStringLiteral("Muster%1").arg(m.nr), faellig,
             m.austritt.isValid() ? QVariant(m.austritt) : QVariant(QMetaType::fromType<QDate>()),
             m.beitrag.datenbankwert(), m.gebuehr > Geld(), m.gebuehr.datenbankwert(), m.ersteAbbuchungGelaufen,
             QStringLiteral("Erika Muster%1").arg(m.nr), iban, m.bic, QString::number(m.nr), m.typ,
             QDateTime::currentDateTime() })
        q.addBindValue(w);
    QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
    QSqlQuery z(m_umgebung->db());
    z.prepare(QStringLiteral("INSERT INTO MitgliederZahlungslauf (FirmenID, MitgliederID, Pos, Beitrag, "
                             "NaechsteFaelligkeit, SepaType, EinzugsID, Intervall, IBAN, BIC, Kontoinhaber, MandatsID) "
                             "VALUES (1, ?, 1, ?, ?, ?, 1, 1, ?, ?, ?, ?)"));
    for (const QVariant& w : QVariantList { m.nr, m.beitrag.datenbankwert(), faellig, m.typ, iban, m.bic,
             QStringLiteral("Erika Muster%1").arg(m.nr), QString::number(m.nr) })
        z.addBindValue(w);
    QVERIFY2(z.exec(), qPrintable(z.lastError().text()));
}

void tst_Einzugslauf::fuenfMitgliederAnlegen()
{
    for (qint64 nr = 1; nr <= 5; ++nr)
        mitgliedAnlegen({ .nr = nr });
}

Einzugsauftrag tst_Einzugslauf::auftrag(const QList<qint64>& angekreuzt) const
{
    Einzugsauftrag a;
    a.auswahl = { 1, true, m_monat, m_monat.addMonths(1).addDays(-1), 1, QStringLiteral("*") };
    for (const FaelligerBeitrag& b : FaelligeBeitraegeLesen(a.auswahl))
        if (angekreuzt.contains(b.schluessel.MitgliederID))
            a.angekreuzt.insert(b.schluessel);
    a.painVersion = QStringLiteral("pain.008.001.08");
    a.Lastschriftart = QStringLiteral("CORE");
    a.SeqTp = QStringLiteral("RCUR");
    a.Zahlungsanweisender = QStringLiteral("Mein Verein e.V.");
    a.Kontoinhaber = QStringLiteral("Mein Verein e.V.");
    a.IBAN = QStringLiteral("DE89 3704 0044 0532 0130 00");
    a.BIC = QStringLiteral("COBADEFFXXX");
    a.Bankname = QStringLiteral("Commerzbank");
    a.GlaeubigerId = QStringLiteral("DE98ZZZ09999999999");
    a.Ausfuehrungstermin = m_monat.addDays(15);
    a.ordner = m_ziel->path();
    a.anwender = QStringLiteral("Kassenwart");
    a.zeitpunkt = QDateTime(m_monat.addDays(5), QTime(10, 0));
    return a;
}

QVariant tst_Einzugslauf::wert(const QString& sql, const QVariantList& werte) const
{
    QSqlQuery q(m_umgebung->db());
    q.prepare(sql);
    for (const QVariant& w : werte)
        q.addBindValue(w);
    if (!q.exec() || !q.next())
        return {};
    return q.value(0);
}

QString tst_Einzugslauf::datei() const
{
    QFile f(QDir(m_ziel->path()).filePath(QStringLiteral("SEPA-LST.XML")));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

void tst_Einzugslauf::ziehtGenauDieAngekreuztenZeilen()
{
    fuenfMitgliederAnlegen();
    const Einzugsergebnis e = EinzugslaufErstellen(auftrag({ 2, 4 }));
    QVERIFY2(e.erfolgreich(), qPrintable(e.fehler));
    QCOMPARE(e.anzahl, 2);
    QCOMPARE(e.summe, Geld::ausCent(2000));
    QCOMPARE(e.ausgelassen, 0);
    QCOMPARE(e.pfad, QDir(m_ziel->path()).filePath(QStringLiteral("SEPA-LST.XML")));

    const QString xml = datei();
    const QStringList ids = referenzen(e.SepaIndex, { 2, 4 });
    QCOMPARE(alle(xml, QStringLiteral("EndToEndId")), ids);
    QCOMPARE(alle(xml, QStringLiteral("NbOfTxs")).value(0), QStringLiteral("2"));
    QCOMPARE(alle(xml, QStringLiteral("MndtId")), QStringList({ "00002", "00004" }));
    QSqlQuery q(m_umgebung->db());
    QVERIFY(q.exec(QStringLiteral("SELECT SepaIndex, Pos, TransaktionsID, MitgliederID, Betrag, Art, Verwendungszweck, "
                                  "MandatsID FROM SepaPositionen ORDER BY Pos")));
    QList<QStringList> positionen;
    while (q.next())
        positionen.append({ q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
            Geld::ausVariant(q.value(4)).technisch(), q.value(5).toString(), q.value(6).toString(),
            q.value(7).toString() });
    // Jede Position hält das Mandat fest, unter dem sie in der Datei steht.
    QCOMPARE(positionen,
        QList<QStringList>({ { "0", ids.at(0), "2", "10.00", "A", "Ihr Beitrag bis 2", "00002" },
            { "1", ids.at(1), "4", "10.00", "A", "Ihr Beitrag bis 4", "00004" } }));
    QCOMPARE(alle(xml, QStringLiteral("DtOfSgntr")).value(0),
        wert(QStringLiteral("SELECT AusgestelltAm FROM SepaPositionen WHERE Pos = 0")).toDate().toString(Qt::ISODate));
    QCOMPARE(wert(QStringLiteral("SELECT count(*) FROM SepaKopf WHERE SepaIndex = ? AND AnzahlDatensaetze = 2 "
                                 "AND SummeBetraege = '0000000002000' AND MandantID = 1"),
                 { e.SepaIndex })
                 .toInt(),
        1);
    QCOMPARE(Geld::ausVariant(wert(QStringLiteral("SELECT Kontrollsumme FROM SepaKopf"))), Geld::ausCent(2000));
    // Nur die angekreuzten rücken vor.
    QSqlQuery f(m_umgebung->db());
    QVERIFY(f.exec(QStringLiteral("SELECT MitgliederID, NaechsteFaelligkeit FROM MitgliederZahlungslauf ORDER BY 1")));
    QStringList faellig;
    while (f.next())
        faellig.append(f.value(1).toDate().toString(Qt::ISODate));
    QCOMPARE(faellig, QStringList({ "2026-03-10", "2026-04-10", "2026-03-10", "2026-04-10", "2026-03-10" }));
}

void tst_Einzugslauf::ersteAbbuchungMitGebuehrDanachNurBeitrag()
{
    mitgliedAnlegen(
        { .nr = 7, .gebuehr = Geld::ausCent(900), .ersteAbbuchungGelaufen = false, .typ = QStringLiteral("FRST") });
    Einzugsergebnis e = EinzugslaufErstellen(auftrag({ 7 }));
    QVERIFY2(e.erfolgreich(), qPrintable(e.fehler));
    QCOMPARE(e.summe, Geld::ausCent(1900));
    QCOMPARE(datei().count(QStringLiteral("</InstdAmt>")), 1);
    QVERIFY(datei().contains(QStringLiteral(">19.00</InstdAmt>")));

    QSqlQuery m(m_umgebung->db());
    QVERIFY(m.exec(QStringLiteral("SELECT ErstAbbuchungJN, BearbeitungsgebuehrJN, Bearbeitungsbetrag, SepaType, "
                                  "NaechsteFaelligkeit, LetzteZahlung, AenderungsAnwender FROM Mitgliederstamm")));
    QVERIFY(m.next());
    QCOMPARE(m.value(0).toBool(), true);
    QCOMPARE(m.value(1).toBool(), false);
    QCOMPARE(Geld::ausVariant(m.value(2)), Geld());
    QCOMPARE(m.value(3).toString(), QStringLiteral("RCUR"));
    QCOMPARE(m.value(4).toDate(), QDate(2026, 4, 10));
    QCOMPARE(m.value(5).toDate(), QDate(2026, 3, 6));
    QCOMPARE(m.value(6).toString(), QStringLiteral("Kassenwart"));
    QSqlQuery z(m_umgebung->db());
    QVERIFY(z.exec(QStringLiteral("SELECT SepaType, Verwendungszweck FROM MitgliederZahlungslauf")));
    QVERIFY(z.next());
    QCOMPARE(z.value(0).toString(), QStringLiteral("RCUR"));
    QCOMPARE(z.value(1).toString(), QStringLiteral("Danke fuer Ihren Beitrag bis 10.04.2026"));

    // Der nächste Monat: nur noch der Beitrag.
    m_monat = m_monat.addMonths(1);
    e = EinzugslaufErstellen(auftrag({ 7 }));
    QVERIFY2(e.erfolgreich(), qPrintable(e.fehler));
    QCOMPARE(e.summe, Geld::ausCent(1000));
    QVERIFY(datei().contains(QStringLiteral(">10.00</InstdAmt>")));
}

/// Ein Zwölftel von 100,00 je Monat: Positionen, Kopf und Datei nennen dieselben ganzen Cent.
void tst_Einzugslauf::centbruchteileWieInDerDatei()
{
    for (qint64 nr = 1; nr <= 3; ++nr)
        mitgliedAnlegen({ .nr = nr, .beitrag = Geld::ausZehntausendstel(83333) });
    const Einzugsergebnis e = EinzugslaufErstellen(auftrag({ 1, 2, 3 }));
    QVERIFY2(e.erfolgreich(), qPrintable(e.fehler));
    QCOMPARE(e.summe, Geld::ausCent(2499));
    QCOMPARE(alle(datei(), QStringLiteral("CtrlSum")).value(0), QStringLiteral("24.99"));
    QCOMPARE(wert(QStringLiteral("SELECT SummeBetraege FROM SepaKopf")).toString(), QStringLiteral("0000000002499"));
    QCOMPARE(Geld::ausVariant(wert(QStringLiteral("SELECT Kontrollsumme FROM SepaKopf"))), Geld::ausCent(2499));
    QCOMPARE(Geld::ausVariant(wert(QStringLiteral("SELECT sum(Betrag) FROM SepaPositionen"))), Geld::ausCent(2499));
}

void tst_Einzugslauf::austrittVorDerNeuenFaelligkeitKuendigt_data()
{
    QTest::addColumn<QDate>("austritt");
    QTest::addColumn<int>("status");
    // Die neue Fälligkeit ist der 10.04.2026.
    QTest::newRow("Austritt davor") << QDate(2026, 3, 31) << 200;
    QTest::newRow("Austritt am Tag") << QDate(2026, 4, 10) << 200;
    QTest::newRow("Austritt danach") << QDate(2026, 4, 11) << 10;
    QTest::newRow("kein Austritt") << QDate() << 10;
}

void tst_Einzugslauf::austrittVorDerNeuenFaelligkeitKuendigt()
{
    QFETCH(QDate, austritt);
    QFETCH(int, status);
    mitgliedAnlegen({ .nr = 3, .austritt = austritt });
    m_umgebung->sql(QStringLiteral("UPDATE Mitgliederstamm SET Bemerkungen = 'zahlt pünktlich'"));
    const Einzugsergebnis e = EinzugslaufErstellen(auftrag({ 3 }));
    QVERIFY2(e.erfolgreich(), qPrintable(e.fehler));
    QCOMPARE(wert(QStringLiteral("SELECT Verarbeitungsstatus FROM Mitgliederstamm")).toInt(), status);
    const QString bemerkungen = wert(QStringLiteral("SELECT Bemerkungen FROM Mitgliederstamm")).toString();
    QVERIFY(bemerkungen.startsWith(QStringLiteral("zahlt pünktlich")));
    QCOMPARE(bemerkungen.contains(QStringLiteral("Mitglied wurde das durch System gekündigt, weil das nächste "
                                                 "Fälligkeitsdatum das Austrittsdatum überschreitet.")),
        status == 200);
}

void tst_Einzugslauf::testlaufSchreibtDateiUndLaesstDatenStehen()
{
    fuenfMitgliederAnlegen();
    const qint64 vorher = wert(QStringLiteral("SELECT Wert FROM NummernKreise WHERE Schluessel = 'SEPA'")).toLongLong();
    Einzugsauftrag a = auftrag({ 1, 2, 3, 4, 5 });
    a.testlauf = true;
    const Einzugsergebnis e = EinzugslaufErstellen(a);
    QVERIFY2(e.erfolgreich(), qPrintable(e.fehler));
    QCOMPARE(e.anzahl, 5);
    QCOMPARE(e.SepaIndex, vorher + 1);
    QCOMPARE(alle(datei(), QStringLiteral("EndToEndId")).size(), 5);
    QCOMPARE(wert(QStringLiteral("SELECT count(*) FROM SepaKopf")).toInt(), 0);
    QCOMPARE(wert(QStringLiteral("SELECT count(*) FROM SepaPositionen")).toInt(), 0);
    QCOMPARE(wert(QStringLiteral("SELECT count(*) FROM MitgliederZahlungslauf WHERE NaechsteFaelligkeit = ?"),
                 { QDate(2026, 3, 10) })
                 .toInt(),
        5);
    QCOMPARE(wert(QStringLiteral("SELECT count(*) FROM Mitgliederstamm WHERE LetzteZahlung IS NULL")).toInt(), 5);
    QCOMPARE(wert(QStringLiteral("SELECT Wert FROM NummernKreise WHERE Schluessel = 'SEPA'")).toLongLong(), vorher + 1);
    // Der echte Lauf danach erhält eine neue Nummer.
    const Einzugsergebnis echt = EinzugslaufErstellen(auftrag({ 1, 2, 3, 4, 5 }));
    QVERIFY2(echt.erfolgreich(), qPrintable(echt.fehler));
    QCOMPARE(echt.SepaIndex, vorher + 2);
}

void tst_Einzugslauf::endToEndIdsWiederholenSichInKeinemLauf()
{
    // Die Zeilennummer allein ("0001") stünde in jedem Lauf wieder, für ein anderes Mitglied: eine
    // Rücklastschrift, die nur ihre Referenz nennt, träfe dann einen fremden Einzug.
    fuenfMitgliederAnlegen();
    const Einzugsergebnis erster = EinzugslaufErstellen(auftrag({ 1, 2 }));
    QVERIFY2(erster.erfolgreich(), qPrintable(erster.fehler));
    const QStringList ersteIds = alle(datei(), QStringLiteral("EndToEndId"));
    const Einzugsergebnis zweiter = EinzugslaufErstellen(auftrag({ 3, 4, 5 }));
    QVERIFY2(zweiter.erfolgreich(), qPrintable(zweiter.fehler));
    const QStringList zweiteIds = alle(datei(), QStringLiteral("EndToEndId"));
    QCOMPARE(ersteIds, referenzen(erster.SepaIndex, { 1, 2 }));
    QCOMPARE(zweiteIds, referenzen(zweiter.SepaIndex, { 1, 2, 3 }));
    QVERIFY(erster.SepaIndex != zweiter.SepaIndex);
    // Die Positionen tragen die Referenz der Datei.
    QSqlQuery q(m_umgebung->db());
    QVERIFY(q.exec(QStringLiteral("SELECT TransaktionsID FROM SepaPositionen ORDER BY SepaIndex, Pos")));
    QStringList gespeichert;
    while (q.next())
        gespeichert.append(q.value(0).toString());
    QCOMPARE(gespeichert, ersteIds + zweiteIds);
}

void tst_Einzugslauf::reihenfolgeNachMitgliedNichtNachFaelligkeit()
{
    // Die Fälligkeiten folgen nicht den Nummern (nach Fälligkeit: 5, 2, 3, 1, 4): die Liste und die
    // Datei folgen trotzdem den Nummern.
    const QList<std::pair<qint64, int>> tage { { 4, 13 }, { 1, 12 }, { 3, 11 }, { 2, 10 }, { 5, 9 } };
    for (const auto& [nr, tag] : tage)
        mitgliedAnlegen({ .nr = nr, .faellig = m_monat.addDays(tag) });
    const Einzugsauftrag a = auftrag({ 1, 2, 3, 4, 5 });
    QList<qint64> gelesen;
    QList<QString> namen;
    for (const FaelligerBeitrag& b : FaelligeBeitraegeLesen(a.auswahl)) {
        gelesen.append(b.schluessel.MitgliederID);
        namen.append(b.Name);
    }
    QCOMPARE(gelesen, QList<qint64>({ 1, 2, 3, 4, 5 }));
    // Jede Zeile ist ganz mitgewandert, nicht nur ihr Schlüssel.
    QCOMPARE(namen, QList<QString>({ "Muster1", "Muster2", "Muster3", "Muster4", "Muster5" }));
    const Einzugsergebnis e = EinzugslaufErstellen(a);
    QVERIFY2(e.erfolgreich(), qPrintable(e.fehler));
    QCOMPARE(alle(datei(), QStringLiteral("MndtId")), QStringList({ "00001", "00002", "00003", "00004", "00005" }));
    QCOMPARE(alle(datei(), QStringLiteral("EndToEndId")), referenzen(e.SepaIndex, { 1, 2, 3, 4, 5 }));
}

void tst_Einzugslauf::inzwischenGeaenderteZeileWirdAusgelassen()
{
    fuenfMitgliederAnlegen();
    const Einzugsauftrag a = auftrag({ 1, 2, 3 });
    // Ein anderer Arbeitsplatz verschiebt die Fälligkeit von Mitglied 2, nachdem die Liste gelesen war.
    m_umgebung->sql(
        QStringLiteral("UPDATE MitgliederZahlungslauf SET NaechsteFaelligkeit = '2026-03-20' WHERE MitgliederID = 2"));
    const Einzugsergebnis e = EinzugslaufErstellen(a);
    QVERIFY2(e.erfolgreich(), qPrintable(e.fehler));
    QCOMPARE(e.anzahl, 2);
    QCOMPARE(e.ausgelassen, 1);
    QCOMPARE(alle(datei(), QStringLiteral("EndToEndId")), referenzen(e.SepaIndex, { 1, 3 }));
    QCOMPARE(
        wert(QStringLiteral("SELECT NaechsteFaelligkeit FROM MitgliederZahlungslauf WHERE MitgliederID = 2")).toDate(),
        QDate(2026, 3, 20));
}

void tst_Einzugslauf::zweiterLaufZiehtNichtsNochEinmal()
{
    fuenfMitgliederAnlegen();
    const Einzugsauftrag a = auftrag({ 1, 2, 3, 4, 5 });
    const Einzugsergebnis erster = EinzugslaufErstellen(a);
    QVERIFY2(erster.erfolgreich(), qPrintable(erster.fehler));
    const QString ersteDatei = datei();
    const Einzugsergebnis zweiter = EinzugslaufErstellen(a);
    QVERIFY(!zweiter.erfolgreich());
    QCOMPARE(zweiter.meldung, 114);
    QCOMPARE(zweiter.ausgelassen, 5);
    QCOMPARE(wert(QStringLiteral("SELECT count(*) FROM SepaPositionen")).toInt(), 5);
    QCOMPARE(wert(QStringLiteral("SELECT count(*) FROM SepaKopf")).toInt(), 1);
    QCOMPARE(datei(), ersteDatei);
}

void tst_Einzugslauf::weitererLaufDerVerbindungBeiOffenerAbfrage()
{
    fuenfMitgliederAnlegen();
    const Einzugsergebnis erster = EinzugslaufErstellen(auftrag({ 1, 2 }));
    QVERIFY2(erster.erfolgreich(), qPrintable(erster.fehler));
    // Eine Liste der Verbindung ist noch nicht zu Ende gelesen, während der nächste Lauf startet.
    QSqlQuery offen(m_umgebung->db());
    offen.setForwardOnly(true);
    QVERIFY(offen.exec(QStringLiteral("SELECT MitgliederID FROM Mitgliederstamm ORDER BY MitgliederID")));
    QVERIFY(offen.next());
    const Einzugsergebnis zweiter = EinzugslaufErstellen(auftrag({ 3, 4, 5 }));
    QVERIFY2(zweiter.erfolgreich(), qPrintable(zweiter.fehler));
    QCOMPARE(zweiter.anzahl, 3);
    QCOMPARE(zweiter.ausgelassen, 0);
    QCOMPARE(alle(datei(), QStringLiteral("EndToEndId")), referenzen(zweiter.SepaIndex, { 1, 2, 3 }));
    offen.finish();
    QCOMPARE(wert(QStringLiteral("SELECT count(*) FROM SepaPositionen WHERE SepaIndex = ?"), { zweiter.SepaIndex })
                 .toInt(),
        3);
    QCOMPARE(wert(QStringLiteral("SELECT count(*) FROM MitgliederZahlungslauf WHERE NaechsteFaelligkeit = ?"),
                 { QDate(2026, 4, 10) })
                 .toInt(),
        5);
}

void tst_Einzugslauf::mitgliedMitZweiZahlungszeilen()
{
    mitgliedAnlegen({ .nr = 7 });
    m_umgebung->sql(QStringLiteral(
        "INSERT INTO MitgliederZahlungslauf (FirmenID, MitgliederID, Pos, Beitrag, NaechsteFaelligkeit, SepaType, "
        "EinzugsID, Intervall, IBAN, BIC, Kontoinhaber, MandatsID) SELECT FirmenID, MitgliederID, 2, '2.5000', "
        "'2026-03-20', SepaType, EinzugsID, 3, IBAN, BIC, Kontoinhaber, MandatsID FROM MitgliederZahlungslauf"));
    const Einzugsergebnis e = EinzugslaufErstellen(auftrag({ 7 }));
    QVERIFY2(e.erfolgreich(), qPrintable(e.fehler));
    QCOMPARE(e.anzahl, 2);
    QCOMPARE(e.summe, Geld::ausCent(1250));
    QSqlQuery q(m_umgebung->db());
    QVERIFY(q.exec(QStringLiteral("SELECT Pos, NaechsteFaelligkeit FROM MitgliederZahlungslauf ORDER BY Pos")));
    QList<QDate> neu;
    while (q.next())
        neu.append(q.value(1).toDate());
    QCOMPARE(neu, QList<QDate>({ QDate(2026, 4, 10), QDate(2026, 6, 20) }));
    // Das Mitglied rückt auf die späteste seiner eingezogenen Zeilen vor.
    QCOMPARE(wert(QStringLiteral("SELECT NaechsteFaelligkeit FROM Mitgliederstamm")).toDate(), QDate(2026, 6, 20));
    QCOMPARE(wert(QStringLiteral("SELECT count(*) FROM SepaPositionen WHERE MitgliederID = 7")).toInt(), 2);
}

void tst_Einzugslauf::ungueltigeAngabenHaltenDenLaufAuf_data()
{
    QTest::addColumn<QString>("iban3");
    QTest::addColumn<QString>("feld");
    QTest::addColumn<QString>("wert");
    QTest::addColumn<QString>("meldung");
    QTest::newRow("IBAN nur Leerzeichen") << "   " << "" << "" << "Mitglieder ohne IBAN: 3";
    QTest::newRow("IBAN mit falscher Prüfziffer") << "DE00100400100001000003" << "" << ""
                                                  << "Mitglieder mit ungültiger IBAN: 3";
    QTest::newRow("eigene IBAN") << "" << "IBAN" << "DE00370400440532013000" << "eigene IBAN";
    QTest::newRow("eigene BIC") << "" << "BIC" << "COBA" << "eigene BIC";
    QTest::newRow("Gläubiger-ID") << "" << "GlaeubigerId" << "DE00ZZZ09999999999" << "Gläubiger-Identifikationsnummer";
    QTest::newRow("Termin am Tag des Laufs") << "" << "Ausfuehrungstermin" << "2026-03-06" << "frühestens 09.03.2026";
    QTest::newRow("Termin vergangen") << "" << "Ausfuehrungstermin" << "2020-01-01" << "Ausführungstermin 01.01.2020";
    QTest::newRow("Termin an einem Sonntag") << "" << "Ausfuehrungstermin" << "2026-03-15" << "kein Bankgeschäftstag";
}

void tst_Einzugslauf::ungueltigeAngabenHaltenDenLaufAuf()
{
    QFETCH(QString, iban3);
    QFETCH(QString, feld);
    QFETCH(QString, wert);
    QFETCH(QString, meldung);
    for (qint64 nr = 1; nr <= 4; ++nr)
        mitgliedAnlegen({ .nr = nr, .iban = nr == 3 && !iban3.isEmpty() ? iban3 : QString() });
    Einzugsauftrag a = auftrag({ 1, 2, 3, 4 });
    QCOMPARE(a.angekreuzt.size(), 4);
    if (feld == QLatin1String("IBAN"))
        a.IBAN = wert;
    else if (feld == QLatin1String("BIC"))
        a.BIC = wert;
    else if (feld == QLatin1String("GlaeubigerId"))
        a.GlaeubigerId = wert;
    else if (feld == QLatin1String("Ausfuehrungstermin"))
        a.Ausfuehrungstermin = QDate::fromString(wert, Qt::ISODate);
    const Einzugsergebnis e = EinzugslaufErstellen(a);
    QVERIFY(!e.erfolgreich());
    QCOMPARE(e.meldung, 123);
    QVERIFY2(e.fehler.contains(meldung), qPrintable(e.fehler));
    QVERIFY(QDir(m_ziel->path()).isEmpty());
    QCOMPARE(this->wert(QStringLiteral("SELECT count(*) FROM SepaKopf")).toInt(), 0);
    QCOMPARE(this->wert(QStringLiteral("SELECT count(*) FROM SepaPositionen")).toInt(), 0);
    QCOMPARE(this->wert(QStringLiteral("SELECT count(*) FROM MitgliederZahlungslauf WHERE NaechsteFaelligkeit = ?"),
                 { QDate(2026, 3, 10) })
                 .toInt(),
        4);
    QCOMPARE(this->wert(QStringLiteral("SELECT count(*) FROM Logbuch WHERE Funktionsname = 'FibuUebergabeSEPA' "
                                       "AND Beschreibung = 'Fehler bei Übergabe der Fibu (SEPA)'"))
                 .toInt(),
        1);
}

void tst_Einzugslauf::unbekannteBICWirdWeggelassen_data()
{
    QTest::addColumn<bool>("verzeichnisLeer");
    QTest::addColumn<QStringList>("bics");
    QTest::newRow("Verzeichnis kennt die BIC nicht") << false << QStringList({ "COBADEFFXXX" });
    QTest::newRow("ohne Verzeichnis bleibt jede BIC") << true << QStringList({ "COBADEFFXXX", "ALTBDEFFXXX" });
}

void tst_Einzugslauf::unbekannteBICWirdWeggelassen()
{
    QFETCH(bool, verzeichnisLeer);
    QFETCH(QStringList, bics);
    mitgliedAnlegen({ .nr = 1 });
    mitgliedAnlegen({ .nr = 2, .bic = QStringLiteral("ALTBDEFFXXX") });
    if (verzeichnisLeer)
        m_umgebung->sql(QStringLiteral("DELETE FROM BLZ"));
    const Einzugsergebnis e = EinzugslaufErstellen(auftrag({ 1, 2 }));
    QVERIFY2(e.erfolgreich(), qPrintable(e.fehler));
    QCOMPARE(e.anzahl, 2);
    // Die eigene BIC steht im Kopf; die der Zahler folgen.
    const QString xml = datei();
    QStringList zahlerBics = alle(xml, QStringLiteral("BICFI"));
    zahlerBics.removeFirst();
    QCOMPARE(zahlerBics, bics);
    QCOMPARE(wert(QStringLiteral("SELECT BIC FROM SepaPositionen WHERE MitgliederID = 2")).toString(),
        verzeichnisLeer ? QStringLiteral("ALTBDEFFXXX") : QString());
    // Eine weggelassene BIC fehlt in der Position (NULL), wie jeder andere nicht angegebene Wert.
    QCOMPARE(wert(QStringLiteral("SELECT count(*) FROM SepaPositionen WHERE BIC IS NULL")).toInt(),
        verzeichnisLeer ? 0 : 1);
}

void tst_Einzugslauf::fehlschlagLaesstNichtsZurueck_data()
{
    QTest::addColumn<bool>("ordnerFehlt");
    // Ein Wert, den erst die Prüfung der Datei gegen das Schema findet: nach Kopf und Positionen.
    QTest::newRow("Datei verletzt das Schema") << false;
    QTest::newRow("Zielordner fehlt") << true;
}

void tst_Einzugslauf::fehlschlagLaesstNichtsZurueck()
{
    QFETCH(bool, ordnerFehlt);
    fuenfMitgliederAnlegen();
    const QString alt = QDir(m_ziel->path()).filePath(QStringLiteral("SEPA-LST.XML"));
    {
        QFile f(alt);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("<alt/>");
    }
    Einzugsauftrag a = auftrag({ 1, 2, 3, 4, 5 });
    if (ordnerFehlt)
        a.ordner = QDir(m_ziel->path()).filePath(QStringLiteral("gibt-es-nicht"));
    else
        a.Sammlerreferenz = QString(60, u'X');
    const Einzugsergebnis e = EinzugslaufErstellen(a);
    QVERIFY(!e.erfolgreich());
    QCOMPARE(e.meldung, 123);
    QVERIFY(e.pfad.isEmpty());
    QCOMPARE(wert(QStringLiteral("SELECT count(*) FROM SepaKopf")).toInt(), 0);
    QCOMPARE(wert(QStringLiteral("SELECT count(*) FROM SepaPositionen")).toInt(), 0);
    QCOMPARE(wert(QStringLiteral("SELECT count(*) FROM MitgliederZahlungslauf WHERE NaechsteFaelligkeit = ?"),
                 { QDate(2026, 3, 10) })
                 .toInt(),
        5);
    QCOMPARE(wert(QStringLiteral("SELECT count(*) FROM Mitgliederstamm WHERE ErstAbbuchungJN AND LetzteZahlung IS NULL"))
                 .toInt(),
        5);
    QCOMPARE(datei(), QStringLiteral("<alt/>"));
    // Kein vorläufiger Rest im Zielordner.
    QCOMPARE(QDir(m_ziel->path()).entryList(QDir::Files), QStringList({ "SEPA-LST.XML" }));
    QCOMPARE(wert(QStringLiteral("SELECT count(*) FROM Logbuch WHERE Funktionsname = 'FibuUebergabeSEPA'")).toInt(), 1);
}

QTEST_GUILESS_MAIN(tst_Einzugslauf)
#include "tst_Einzugslauf.moc"
