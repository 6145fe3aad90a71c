#include "Datenbank.h"
#include "Einzugslauf.h"
#include "Iban.h"
#include "Laufneuerstellung.h"
#include "SepaLaufschritte.h"
#include "Mandatsreferenz.h"
#include "Testumgebung.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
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
    void dateiEinesEchtenLaufsGehtNieVerloren();
    void sequenztypAusDemMandat_data();
    void sequenztypAusDemMandat();
    void eineDateiJeSequenztyp();
    void jederSammlerTraegtEineEigeneKennung();
    void endetDasMandatEndenAlleSeineZeilen_data();
    void endetDasMandatEndenAlleSeineZeilen();
    void faelligkeitstagBleibt_data();
    void faelligkeitstagBleibt();
    void abgebrochenerLaufWirdFertiggestellt_data();
    void abgebrochenerLaufWirdFertiggestellt();
    void umbenennenScheitertEntwurfBleibt();
    void relativerOrdnerWirdVollVerzeichnet();
    void lastschriftHaeltDenLaufAuf_data();
    void lastschriftHaeltDenLaufAuf();
    void ohneMandatsreferenzDieVorgabeDesMitglieds();
    void bankverbindungAusEinerQuelle_data();
    void bankverbindungAusEinerQuelle();
    void nachDemAustrittFaelligesWirdNichtEingezogen_data();
    void nachDemAustrittFaelligesWirdNichtEingezogen();
    void schemaverletzungNenntDasMitglied();
    void referenzEinesMitgliedsAusserhalbDesLaufs();
    void zahlerAusserhalbDesEwrMitAnschrift_data();
    void zahlerAusserhalbDesEwrMitAnschrift();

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
        QDate unterschrieben = QDate(2025, 1, 15); ///< Unterschrift des Mandats
    };

    void mitgliedAnlegen(const Testmitglied& m);
    /// Fünf fällige Mitglieder 1 bis 5 am 10. des Monats.
    void fuenfMitgliederAnlegen();
    Einzugsauftrag auftrag(const QList<qint64>& angekreuzt) const;
    QVariant wert(const QString& sql, const QVariantList& werte = {}) const;
    QString datei(const QString& name = QStringLiteral("SEPA-LST.XML")) const;
    /// Führt die durch ";" getrennten Anweisungen aus.
    void anweisungen(const QString& sql) const;
    /// Prüft, dass ein Lauf nichts hinterlassen hat: keine Datei, kein Kopf, keine Position, keine vorgerückte Zeile.
    void nichtsGeschrieben(int mitglieder) const;

    std::unique_ptr<Testumgebung> m_umgebung;
    std::unique_ptr<QTemporaryDir> m_ziel;
    QDate m_monat;
};

namespace {

QString ibanFuer(qint64 nr) { return IBANBerechnenDE(QStringLiteral("10040010"), QString::number(1000000 + nr)); }

/// Die Kennungen der Zahlungen 1 bis @p anzahl des Laufs @p lauf, wie die Datei sie trägt.
QStringList kennungen(qint64 lauf, int anzahl)
{
    QStringList k;
    for (int i = 1; i <= anzahl; ++i)
        k.append(QStringLiteral("%1-%2").arg(lauf).arg(i, 4, 10, QLatin1Char('0')));
    return k;
}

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
        "ErstAbbuchungJN, AbbuchungJN, Kontoinhaber, IBAN, BIC, MandatsID, SepaType, DatumAnlage, Anwender, "
        "AusgestelltAm, Strasse, plz, Ort, Land) "
        "VALUES (1, ?, 10, ?, 'Erika', ?, ?, ?, 1, ?, ?, ?, TRUE, ?, ?, ?, ?, ?, ?, 'Test', ?, 'Hauptstr. 1', '10115', "
        "'Berlin', 'DE')"));
    for (const QVariant& w : QVariantList { m.nr, QStringLiteral("Muster%1").arg(m.nr), faellig,
             m.austritt.isValid() ? QVariant(m.austritt) : QVariant(QMetaType::fromType<QDate>()),
             m.beitrag.datenbankwert(), m.gebuehr > Geld(), m.gebuehr.datenbankwert(), m.ersteAbbuchungGelaufen,
             QStringLiteral("Erika Muster%1").arg(m.nr), iban, m.bic, QString::number(m.nr), m.typ,
             QDateTime::currentDateTime(),
             m.unterschrieben.isValid() ? QVariant(m.unterschrieben) : QVariant(QMetaType::fromType<QDate>()) })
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

void tst_Einzugslauf::anweisungen(const QString& sql) const
{
    for (const QString& anweisung : sql.split(u';', Qt::SkipEmptyParts))
        m_umgebung->sql(anweisung);
}

void tst_Einzugslauf::nichtsGeschrieben(int mitglieder) const
{
    QVERIFY(QDir(m_ziel->path()).isEmpty());
    QCOMPARE(wert(QStringLiteral("SELECT count(*) FROM SepaKopf")).toInt(), 0);
    QCOMPARE(wert(QStringLiteral("SELECT count(*) FROM SepaPositionen")).toInt(), 0);
    QCOMPARE(wert(QStringLiteral("SELECT count(*) FROM MitgliederZahlungslauf WHERE NaechsteFaelligkeit = ?"),
                 { QDate(2026, 3, 10) })
                 .toInt(),
        mitglieder);
    QCOMPARE(wert(QStringLiteral("SELECT count(*) FROM Mitgliederstamm WHERE Verarbeitungsstatus = 10")).toInt(),
        mitglieder);
}

QString tst_Einzugslauf::datei(const QString& name) const
{
    QFile f(QDir(m_ziel->path()).filePath(name));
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
    // Die Kennung nennt Lauf und Zahlung, nicht die Zeile der Liste: über alle Läufe eindeutig.
    const QStringList kennung = kennungen(e.SepaIndex, 2);
    QCOMPARE(alle(xml, QStringLiteral("EndToEndId")), kennung);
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
        QList<QStringList>({ { "0", kennung.at(0), "2", "10.00", "A", "Ihr Beitrag bis 2", "00002" },
            { "1", kennung.at(1), "4", "10.00", "A", "Ihr Beitrag bis 4", "00004" } }));
    QCOMPARE(alle(xml, QStringLiteral("DtOfSgntr")).value(0), QStringLiteral("2025-01-15"));
    QCOMPARE(
        wert(QStringLiteral("SELECT AusgestelltAm FROM SepaPositionen WHERE Pos = 0")).toDate(), QDate(2025, 1, 15));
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
    QVERIFY(e.testlauf);
    QCOMPARE(QFileInfo(e.pfad).fileName(), QStringLiteral("SEPA-LST-TEST.XML"));
    QCOMPARE(alle(datei(QStringLiteral("SEPA-LST-TEST.XML")), QStringLiteral("EndToEndId")).size(), 5);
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
    QCOMPARE(alle(datei(), QStringLiteral("EndToEndId")), kennungen(e.SepaIndex, 5));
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
    QCOMPARE(alle(datei(), QStringLiteral("EndToEndId")), kennungen(e.SepaIndex, 2));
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
    QCOMPARE(alle(datei(), QStringLiteral("EndToEndId")), kennungen(zweiter.SepaIndex, 3));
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

/**
 * Weder ein Testlauf noch ein zweiter Lauf ersetzt die Datei eines echten Laufs, die vielleicht
 * noch nicht bei der Bank ist: der Testlauf schreibt eine Datei, deren Name ihn nennt, der
 * zweite Lauf bewahrt die frühere unter ihrer Laufnummer.
 */
void tst_Einzugslauf::dateiEinesEchtenLaufsGehtNieVerloren()
{
    fuenfMitgliederAnlegen();
    const Einzugsergebnis erster = EinzugslaufErstellen(auftrag({ 1, 2, 3, 4, 5 }));
    QVERIFY2(erster.erfolgreich(), qPrintable(erster.fehler));
    QVERIFY(!erster.testlauf);
    const QString ersteDatei = datei();
    QCOMPARE(alle(ersteDatei, QStringLiteral("EndToEndId")).size(), 5);

    m_monat = m_monat.addMonths(1);
    Einzugsauftrag probe = auftrag({ 1, 2, 3, 4, 5 });
    probe.testlauf = true;
    const Einzugsergebnis test = EinzugslaufErstellen(probe);
    QVERIFY2(test.erfolgreich(), qPrintable(test.fehler));
    QVERIFY(test.testlauf);
    QCOMPARE(QFileInfo(test.pfad).fileName(), QStringLiteral("SEPA-LST-TEST.XML"));
    QCOMPARE(datei(), ersteDatei);

    const Einzugsergebnis zweiter = EinzugslaufErstellen(auftrag({ 1, 2, 3, 4, 5 }));
    QVERIFY2(zweiter.erfolgreich(), qPrintable(zweiter.fehler));
    const QString sicherung = QStringLiteral("SEPA-LST_%1.XML").arg(erster.SepaIndex);
    QCOMPARE(datei(sicherung), ersteDatei);
    // Der Lauf sagt, wo die Datei des früheren Laufs jetzt liegt; der erste und der Testlauf ersetzten keine.
    QVERIFY(erster.gesichert.isEmpty());
    QVERIFY(test.gesichert.isEmpty());
    QCOMPARE(zweiter.gesichert,
        QStringList({ QStringLiteral("Die Datei des Laufs %1 bleibt erhalten als %2.")
                          .arg(erster.SepaIndex)
                          .arg(QDir::toNativeSeparators(QDir(m_ziel->path()).filePath(sicherung))) }));
    // Der erste Lauf verzeichnet seine Datei unter ihrem neuen Namen: die Übersicht der Läufe zeigte
    // sonst beim ersten Lauf die Datei des zweiten.
    const QString gesichert = QDir::toNativeSeparators(QDir(m_ziel->path()).filePath(sicherung));
    QCOMPARE(
        wert(QStringLiteral("SELECT DateiName FROM SepaKopf WHERE SepaIndex = ?"), { erster.SepaIndex }).toString(),
        gesichert);
    QCOMPARE(wert(QStringLiteral("SELECT Dateien FROM SepaKopf WHERE SepaIndex = ?"), { erster.SepaIndex }).toString(),
        gesichert);
    QCOMPARE(
        wert(QStringLiteral("SELECT DateiName FROM SepaKopf WHERE SepaIndex = ?"), { zweiter.SepaIndex }).toString(),
        zweiter.pfad);
    QVERIFY(datei() != ersteDatei);
    QCOMPARE(alle(datei(), QStringLiteral("MsgId")).value(0).section(u'-', 3, 3), QString::number(zweiter.SepaIndex));
    QCOMPARE(QDir(m_ziel->path()).entryList(QDir::Files, QDir::Name),
        QStringList({ QStringLiteral("SEPA-LST-TEST.XML"), QStringLiteral("SEPA-LST.XML"), sicherung }));
}

void tst_Einzugslauf::sequenztypAusDemMandat_data()
{
    QTest::addColumn<QString>("typ"); ///< wie er an der Zahlungszeile steht
    QTest::addColumn<bool>("gelaufen"); ///< die erste Abbuchung des Mitglieds ist schon gelaufen
    QTest::addColumn<QString>("erwartet");
    QTest::addColumn<QString>("danach"); ///< Typ des nächsten Laufs; leer: kein Einzug mehr
    QTest::newRow("Erstlastschrift") << "FRST" << false << "FRST" << "RCUR";
    QTest::newRow("Folgelastschrift") << "RCUR" << true << "RCUR" << "RCUR";
    QTest::newRow("einmalig") << "OOFF" << false << "OOFF" << "";
    QTest::newRow("letztmalig") << "FNAL" << true << "FNAL" << "";
    QTest::newRow("ohne Typ, erste Abbuchung") << "" << false << "FRST" << "RCUR";
    QTest::newRow("ohne Typ, schon eingezogen") << "" << true << "RCUR" << "RCUR";
}

/// Der Typ jeder Lastschrift kommt aus ihrem Mandat, nicht aus einer Vorgabe für die Datei;
/// nach einer einmaligen oder letztmaligen Lastschrift zieht kein Lauf aus dem Mandat mehr ein.
void tst_Einzugslauf::sequenztypAusDemMandat()
{
    QFETCH(QString, typ);
    QFETCH(bool, gelaufen);
    QFETCH(QString, erwartet);
    QFETCH(QString, danach);
    mitgliedAnlegen({ .nr = 1, .ersteAbbuchungGelaufen = gelaufen, .typ = typ });
    Einzugsauftrag a = auftrag({ 1 });
    a.SeqTp = QStringLiteral("FRST"); // eine Vorgabe des Fensters ändert nichts
    const Einzugsergebnis e = EinzugslaufErstellen(a);
    QVERIFY2(e.erfolgreich(), qPrintable(e.fehler));
    QCOMPARE(alle(datei(), QStringLiteral("SeqTp")), QStringList { erwartet });
    QCOMPARE(e.dateien.size(), 1);
    QCOMPARE(e.dateien.first().first, erwartet);
    QCOMPARE(wert(QStringLiteral("SELECT SeqTp FROM SepaPositionen WHERE SepaIndex = ?"), { e.SepaIndex }).toString(),
        erwartet);
    QCOMPARE(wert(QStringLiteral("SELECT count(*) FROM MitgliederZahlungslauf WHERE NaechsteFaelligkeit IS NULL")).toInt(),
        danach.isEmpty() ? 1 : 0);

    m_monat = m_monat.addMonths(1);
    const Einzugsergebnis naechster = EinzugslaufErstellen(auftrag({ 1 }));
    if (danach.isEmpty()) {
        QVERIFY(!naechster.erfolgreich());
        QCOMPARE(naechster.meldung, 114);
        QCOMPARE(wert(QStringLiteral("SELECT count(*) FROM SepaPositionen")).toInt(), 1);
    } else {
        QVERIFY2(naechster.erfolgreich(), qPrintable(naechster.fehler));
        QCOMPARE(alle(datei(), QStringLiteral("SeqTp")), QStringList { danach });
    }
}

void tst_Einzugslauf::endetDasMandatEndenAlleSeineZeilen_data()
{
    QTest::addColumn<QString>("typ"); ///< der ersten Zeile
    QTest::addColumn<QString>("referenz"); ///< Mandatsreferenz der zweiten Zeile; leer: die des Mitglieds
    QTest::addColumn<QString>("zweiteFaellig"); ///< Fälligkeit der zweiten Zeile
    QTest::addColumn<bool>("zweiteEndet");
    QTest::newRow("letztmalig, später fällige Zeile desselben Mandats") << "FNAL"
                                                                        << ""
                                                                        << "2026-04-20" << true;
    QTest::newRow("einmalig, später fällige Zeile desselben Mandats") << "OOFF"
                                                                      << ""
                                                                      << "2026-04-20" << true;
    QTest::newRow("letztmalig, Zeile mit eigenem Mandat") << "FNAL"
                                                          << "M-7-2"
                                                          << "2026-04-20" << false;
    QTest::newRow("fortlaufend, Zeile desselben Mandats") << "RCUR"
                                                          << ""
                                                          << "2026-04-20" << false;
    QTest::newRow("letztmalig, Zeile desselben Mandats im selben Lauf") << "FNAL"
                                                                        << ""
                                                                        << "2026-03-20" << false;
}

/**
 * Ein Mandat endet mit seiner einmaligen oder letztmaligen Lastschrift, nicht nur die Zeile, die
 * sie trug: eine weitere Zeile desselben Mitglieds unter demselben Mandat zöge sonst im nächsten
 * Lauf aus einem beendeten Mandat ein. Stehen beide im selben Lauf, hält er an.
 */
void tst_Einzugslauf::endetDasMandatEndenAlleSeineZeilen()
{
    QFETCH(QString, typ);
    QFETCH(QString, referenz);
    QFETCH(QString, zweiteFaellig);
    QFETCH(bool, zweiteEndet);
    mitgliedAnlegen({ .nr = 7, .typ = typ });
    QSqlQuery z(m_umgebung->db());
    z.prepare(QStringLiteral(
        "INSERT INTO MitgliederZahlungslauf (FirmenID, MitgliederID, Pos, Beitrag, NaechsteFaelligkeit, SepaType, "
        "EinzugsID, Intervall, IBAN, BIC, Kontoinhaber, MandatsID) SELECT FirmenID, MitgliederID, 2, 5, ?, 'RCUR', "
        "EinzugsID, 1, IBAN, BIC, Kontoinhaber, ? FROM MitgliederZahlungslauf"));
    z.addBindValue(QDate::fromString(zweiteFaellig, Qt::ISODate));
    z.addBindValue(referenz.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(referenz));
    QVERIFY2(z.exec(), qPrintable(z.lastError().text()));
    const Einzugsergebnis e = EinzugslaufErstellen(auftrag({ 7 }));
    if (zweiteFaellig.startsWith(QLatin1String("2026-03"))) {
        QVERIFY(!e.erfolgreich());
        QVERIFY2(e.fehler.contains(QStringLiteral("neben einer weiteren Lastschrift desselben Mandats: 7")),
            qPrintable(e.fehler));
        nichtsGeschrieben(1);
        return;
    }
    QVERIFY2(e.erfolgreich(), qPrintable(e.fehler));
    QCOMPARE(e.anzahl, 1);
    QCOMPARE(wert(QStringLiteral("SELECT NaechsteFaelligkeit FROM MitgliederZahlungslauf WHERE Pos = 2")).toDate(),
        zweiteEndet ? QDate() : QDate(2026, 4, 20));
    m_monat = m_monat.addMonths(1);
    const Einzugsergebnis naechster = EinzugslaufErstellen(auftrag({ 7 }));
    QCOMPARE(naechster.erfolgreich(), !zweiteEndet);
    QCOMPARE(wert(QStringLiteral("SELECT count(*) FROM SepaPositionen WHERE MitgliederID = 7")).toInt(),
        zweiteEndet ? 1 : (typ == QLatin1String("RCUR") ? 3 : 2));
}

/// Ein Lauf über mehrere Typen schreibt je Typ eine Datei mit einem einzigen Zahlungsblock; der Kopf verzeichnet sie.
void tst_Einzugslauf::eineDateiJeSequenztyp()
{
    mitgliedAnlegen({ .nr = 1, .ersteAbbuchungGelaufen = false, .typ = QStringLiteral("FRST") });
    mitgliedAnlegen({ .nr = 2, .typ = QStringLiteral("RCUR") });
    mitgliedAnlegen({ .nr = 3, .typ = QStringLiteral("OOFF") });
    mitgliedAnlegen({ .nr = 4, .typ = QStringLiteral("FNAL") });
    mitgliedAnlegen({ .nr = 5, .typ = QStringLiteral("RCUR") });
    const Einzugsergebnis e = EinzugslaufErstellen(auftrag({ 1, 2, 3, 4, 5 }));
    QVERIFY2(e.erfolgreich(), qPrintable(e.fehler));
    QCOMPARE(e.anzahl, 5);
    const struct {
        const char* typ;
        QStringList ids;
    } erwartet[] = {
        { "FRST", { "0001" } },
        { "RCUR", { "0002", "0005" } },
        { "OOFF", { "0003" } },
        { "FNAL", { "0004" } },
    };
    QCOMPARE(e.dateien.size(), 4);
    QStringList pfade, nachrichten;
    for (qsizetype i = 0; i < 4; ++i) {
        const QString typ = QLatin1String(erwartet[i].typ);
        const QString name = QStringLiteral("SEPA-LST-%1.XML").arg(typ);
        QCOMPARE(e.dateien.at(i).first, typ);
        QCOMPARE(QFileInfo(e.dateien.at(i).second).fileName(), name);
        const QString xml = datei(name);
        QCOMPARE(int(xml.count(QStringLiteral("<PmtInf>"))), 1);
        QCOMPARE(alle(xml, QStringLiteral("SeqTp")), QStringList { typ });
        QStringList ids; // neue Läufe tragen ihre Laufnummer vor der Position
        for (const QString& id : erwartet[i].ids)
            ids.append(QStringLiteral("%1-%2").arg(e.SepaIndex).arg(id));
        QCOMPARE(alle(xml, QStringLiteral("EndToEndId")), ids);
        QCOMPARE(alle(xml, QStringLiteral("NbOfTxs")).value(0), QString::number(erwartet[i].ids.size()));
        nachrichten += alle(xml, QStringLiteral("MsgId"));
        pfade.append(e.dateien.at(i).second);
        QCOMPARE(wert(QStringLiteral("SELECT count(*) FROM SepaPositionen WHERE SepaIndex = ? AND SeqTp = ?"),
                     { e.SepaIndex, typ })
                     .toInt(),
            int(erwartet[i].ids.size()));
    }
    QCOMPARE(QSet<QString>(nachrichten.cbegin(), nachrichten.cend()).size(), 4);
    QVERIFY(!QFileInfo::exists(QDir(m_ziel->path()).filePath(QStringLiteral("SEPA-LST.XML"))));
    QCOMPARE(wert(QStringLiteral("SELECT Dateien FROM SepaKopf WHERE SepaIndex = ?"), { e.SepaIndex }).toString(),
        pfade.join(u'\n'));
    QCOMPARE(wert(QStringLiteral("SELECT DateiName FROM SepaKopf WHERE SepaIndex = ?"), { e.SepaIndex }).toString(),
        pfade.first());
    QVERIFY(wert(QStringLiteral("SELECT Entwuerfe FROM SepaKopf WHERE SepaIndex = ?"), { e.SepaIndex }).toString().isEmpty());

    // Die Neuerstellung schreibt dieselben Dateien, jede Lastschrift unter ihrem Typ.
    QTemporaryDir neu;
    Neuerstellungsauftrag n;
    n.SepaIndex = e.SepaIndex;
    n.ordner = neu.path();
    const Neuerstellungsergebnis wieder = LaufErneutErstellen(n);
    QVERIFY2(wieder.erfolgreich(), qPrintable(wieder.fehler));
    QCOMPARE(wieder.dateien.size(), 4);
    for (qsizetype i = 0; i < 4; ++i) {
        QFile f(wieder.dateien.at(i).second);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString xml = QString::fromUtf8(f.readAll());
        QCOMPARE(QFileInfo(f).fileName(), QStringLiteral("SEPA-LST-%1.XML").arg(QLatin1String(erwartet[i].typ)));
        QCOMPARE(alle(xml, QStringLiteral("SeqTp")), QStringList { QLatin1String(erwartet[i].typ) });
        QStringList ids; // neue Läufe tragen ihre Laufnummer vor der Position
        for (const QString& id : erwartet[i].ids)
            ids.append(QStringLiteral("%1-%2").arg(e.SepaIndex).arg(id));
        QCOMPARE(alle(xml, QStringLiteral("EndToEndId")), ids);
    }
}

/**
 * Jeder Sammler trägt eine eigene Kennung, über die Dateien eines Laufs und über die Läufe: mit
 * derselben hielte die Bank den zweiten für doppelt eingereicht. Die Neuerstellung schreibt die
 * Kennungen des Laufs wieder.
 */
void tst_Einzugslauf::jederSammlerTraegtEineEigeneKennung()
{
    mitgliedAnlegen({ .nr = 1, .ersteAbbuchungGelaufen = false, .typ = QStringLiteral("FRST") });
    mitgliedAnlegen({ .nr = 2, .typ = QStringLiteral("RCUR") });
    mitgliedAnlegen({ .nr = 3, .typ = QStringLiteral("RCUR") });
    const Einzugsergebnis erster = EinzugslaufErstellen(auftrag({ 1, 2 }));
    QVERIFY2(erster.erfolgreich(), qPrintable(erster.fehler));
    const Einzugsergebnis zweiter = EinzugslaufErstellen(auftrag({ 3 }));
    QVERIFY2(zweiter.erfolgreich(), qPrintable(zweiter.fehler));
    QCOMPARE(erster.dateien.size(), 2);
    const auto kennungen = [](const QString& pfad) {
        QFile f(pfad);
        return f.open(QIODevice::ReadOnly) ? alle(QString::fromUtf8(f.readAll()), QStringLiteral("PmtInfId"))
                                           : QStringList();
    };
    const QString a = QString::number(erster.SepaIndex), b = QString::number(zweiter.SepaIndex);
    QCOMPARE(kennungen(erster.dateien.at(0).second), QStringList { "ID-0001-" + a + "-FRST" });
    QCOMPARE(kennungen(erster.dateien.at(1).second), QStringList { "ID-0001-" + a + "-RCUR" });
    QCOMPARE(kennungen(zweiter.pfad), QStringList { "ID-0001-" + b + "-RCUR" });

    QTemporaryDir neu;
    Neuerstellungsauftrag n;
    n.SepaIndex = erster.SepaIndex;
    n.ordner = neu.path();
    const Neuerstellungsergebnis wieder = LaufErneutErstellen(n);
    QVERIFY2(wieder.erfolgreich(), qPrintable(wieder.fehler));
    QCOMPARE(wieder.dateien.size(), 2);
    for (qsizetype i = 0; i < 2; ++i)
        QCOMPARE(kennungen(wieder.dateien.at(i).second), kennungen(erster.dateien.at(i).second));
}

void tst_Einzugslauf::faelligkeitstagBleibt_data()
{
    QTest::addColumn<int>("tag");
    QTest::addColumn<QList<QDate>>("faelligkeiten"); ///< nach den Läufen im Januar, Februar, März, April
    QTest::newRow("29.") << 29 << QList<QDate> { { 2026, 2, 28 }, { 2026, 3, 29 }, { 2026, 4, 29 }, { 2026, 5, 29 } };
    QTest::newRow("30.") << 30 << QList<QDate> { { 2026, 2, 28 }, { 2026, 3, 30 }, { 2026, 4, 30 }, { 2026, 5, 30 } };
    QTest::newRow("31.") << 31 << QList<QDate> { { 2026, 2, 28 }, { 2026, 3, 31 }, { 2026, 4, 30 }, { 2026, 5, 31 } };
    QTest::newRow("15.") << 15 << QList<QDate> { { 2026, 2, 15 }, { 2026, 3, 15 }, { 2026, 4, 15 }, { 2026, 5, 15 } };
}

/// Wer am 29. bis 31. fällig ist, bleibt es: nur in kürzeren Monaten rückt die Fälligkeit ans Monatsende.
void tst_Einzugslauf::faelligkeitstagBleibt()
{
    QFETCH(int, tag);
    QFETCH(QList<QDate>, faelligkeiten);
    m_monat = QDate(2026, 1, 1);
    mitgliedAnlegen({ .nr = 1, .faellig = QDate(2026, 1, tag) });
    for (const QDate& erwartet : faelligkeiten) {
        const Einzugsergebnis e = EinzugslaufErstellen(auftrag({ 1 }));
        QVERIFY2(e.erfolgreich(), qPrintable(e.fehler));
        QCOMPARE(wert(QStringLiteral("SELECT NaechsteFaelligkeit FROM MitgliederZahlungslauf")).toDate(), erwartet);
        QCOMPARE(wert(QStringLiteral("SELECT NaechsteFaelligkeit FROM SepaPositionen WHERE SepaIndex = ?"),
                     { e.SepaIndex })
                     .toDate(),
            erwartet);
        m_monat = m_monat.addMonths(1);
    }
}

void tst_Einzugslauf::abgebrochenerLaufWirdFertiggestellt_data()
{
    QTest::addColumn<QString>("entwurf"); ///< was vom Entwurf nach dem Abbruch da ist
    QTest::newRow("Entwurf vollständig") << "ganz";
    QTest::newRow("Entwurf abgeschnitten") << "halb";
    QTest::newRow("kein Entwurf") << "";
}

/**
 * Der Stand nach einem Abbruch zwischen Commit und Umbenennen: der Lauf ist gespeichert, seine
 * Datei liegt nur als (über eine Stunde alter) Entwurf da. Der nächste Lauf stellt sie fertig,
 * statt nur "nichts fällig" zu sagen; ohne gültigen Entwurf nennt er den Lauf und die
 * Neuerstellung, bis die Datei neu erstellt ist.
 */
void tst_Einzugslauf::abgebrochenerLaufWirdFertiggestellt()
{
    QFETCH(QString, entwurf);
    fuenfMitgliederAnlegen();
    const Einzugsergebnis erster = EinzugslaufErstellen(auftrag({ 1, 2, 3, 4, 5 }));
    QVERIFY2(erster.erfolgreich(), qPrintable(erster.fehler));
    const QString inhalt = datei();
    const QString ziel = QDir(m_ziel->path()).filePath(QStringLiteral("SEPA-LST.XML"));
    const QString vorlaeufig = QDir(m_ziel->path()).filePath(QStringLiteral(".SEPA-LST.XML.Ab12Cd"));
    QVERIFY(QFile::rename(ziel, vorlaeufig));
    if (entwurf == QLatin1String("halb"))
        QVERIFY(QFile::resize(vorlaeufig, QFileInfo(vorlaeufig).size() / 2));
    else if (entwurf.isEmpty())
        QVERIFY(QFile::remove(vorlaeufig));
    if (!entwurf.isEmpty()) {
        QFile f(vorlaeufig);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(-2 * 3600), QFileDevice::FileModificationTime));
    }
    m_umgebung->sql(QStringLiteral("UPDATE SepaKopf SET Entwuerfe = '%1' WHERE SepaIndex = %2")
                        .arg(QFileInfo(vorlaeufig).absoluteFilePath())
                        .arg(erster.SepaIndex));

    m_monat = m_monat.addMonths(1);
    const Einzugsergebnis zweiter = EinzugslaufErstellen(auftrag({ 1, 2, 3, 4, 5 }));
    QVERIFY2(zweiter.erfolgreich(), qPrintable(zweiter.fehler));
    const QString ersteSicherung = QStringLiteral("SEPA-LST_%1.XML").arg(erster.SepaIndex);
    if (entwurf == QLatin1String("ganz")) {
        // Erst an ihren Platz, dann vom zweiten Lauf unter ihrer Laufnummer bewahrt.
        QVERIFY2(zweiter.fruehereLaeufe.contains(QStringLiteral("fertiggestellt")), qPrintable(zweiter.fruehereLaeufe));
        QCOMPARE(datei(ersteSicherung), inhalt);
        QVERIFY(!QFileInfo::exists(vorlaeufig));
        QCOMPARE(LaufdateienPruefen().meldung(), QString());
        return;
    }
    for (const QString& text : { zweiter.fruehereLaeufe, LaufdateienPruefen().meldung() }) {
        QVERIFY2(text.contains(QStringLiteral("Der Lauf %1 ").arg(erster.SepaIndex)), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("erneut erstellen")), qPrintable(text));
    }
    QVERIFY(!QFileInfo::exists(QDir(m_ziel->path()).filePath(ersteSicherung)));
    // Ein abgeschnittener Entwurf wird nie zur Datei des Laufs, bleibt aber für eine Untersuchung liegen.
    QCOMPARE(QFileInfo::exists(vorlaeufig), !entwurf.isEmpty());
    QTemporaryDir neu;
    Neuerstellungsauftrag n;
    n.SepaIndex = erster.SepaIndex;
    n.ordner = neu.path();
    const Neuerstellungsergebnis wieder = LaufErneutErstellen(n);
    QVERIFY2(wieder.erfolgreich(), qPrintable(wieder.fehler));
    QCOMPARE(LaufdateienPruefen().meldung(), QString());
}

/**
 * Ein Ordner, relativ zum Arbeitsordner angegeben (tavctl einzug --ordner aus), wird mit vollem
 * Pfad verzeichnet: das Programm, das nach einem Abbruch die Datei an ihren Platz bringt, oder die
 * Übersicht der Läufe arbeitet in einem anderen Ordner und fände sie sonst nicht oder legte sie
 * an einen falschen Ort.
 */
void tst_Einzugslauf::relativerOrdnerWirdVollVerzeichnet()
{
    fuenfMitgliederAnlegen();
    const QString vorher = QDir::currentPath();
    const auto zurueck = qScopeGuard([&] { QDir::setCurrent(vorher); });
    QVERIFY(QDir::setCurrent(QFileInfo(m_ziel->path()).absolutePath()));
    Einzugsauftrag a = auftrag({ 1, 2, 3, 4, 5 });
    a.ordner = QFileInfo(m_ziel->path()).fileName();
    const Einzugsergebnis e = EinzugslaufErstellen(a);
    QTemporaryDir anderswo;
    QVERIFY(QDir::setCurrent(anderswo.path()));
    QVERIFY2(e.erfolgreich(), qPrintable(e.fehler));
    const QString ziel = QDir::toNativeSeparators(QDir(m_ziel->path()).filePath(QStringLiteral("SEPA-LST.XML")));
    QCOMPARE(e.pfad, ziel);
    QCOMPARE(wert(QStringLiteral("SELECT DateiName FROM SepaKopf")).toString(), ziel);
    QCOMPARE(wert(QStringLiteral("SELECT Dateien FROM SepaKopf")).toString(), ziel);
    // Abgebrochen nach dem Commit, fertiggestellt aus einem anderen Arbeitsordner: die Datei kommt an ihren Platz.
    const QString vorlaeufig = QDir(m_ziel->path()).filePath(QStringLiteral(".SEPA-LST.XML.Ab12Cd"));
    QVERIFY(QFile::rename(ziel, vorlaeufig));
    m_umgebung->sql(QStringLiteral("UPDATE SepaKopf SET Entwuerfe = '%1'").arg(vorlaeufig));
    const Laufdateipruefung p = LaufdateienPruefen();
    QCOMPARE(p.fertiggestellt, QStringList({ ziel }));
    QVERIFY(QFileInfo::exists(ziel));
    QVERIFY(QDir(anderswo.path()).isEmpty());
}

/**
 * Scheitert nach dem Commit das Umbenennen (etwas belegt den Namen), bleibt der vermerkte
 * Entwurf liegen; ist der Name wieder frei, stellt die nächste Prüfung die Datei fertig.
 */
void tst_Einzugslauf::umbenennenScheitertEntwurfBleibt()
{
    fuenfMitgliederAnlegen();
    QDir ziel(m_ziel->path());
    QVERIFY(ziel.mkpath(QStringLiteral("SEPA-LST.XML/belegt")));
    const Einzugsergebnis e = EinzugslaufErstellen(auftrag({ 1, 2, 3, 4, 5 }));
    QVERIFY(!e.erfolgreich());
    QVERIFY(e.laufGespeichert);
    QVERIFY2(e.fehler.contains(QStringLiteral("ist gespeichert")), qPrintable(e.fehler));
    const QStringList entwuerfe = ziel.entryList({ QStringLiteral(".SEPA-LST.XML.*") }, QDir::Files | QDir::Hidden);
    QCOMPARE(entwuerfe.size(), 1);
    const Laufdateipruefung belegt = LaufdateienPruefen();
    QCOMPARE(belegt.fehlend.size(), 1);
    QVERIFY2(belegt.fehlend.first().contains(QStringLiteral("Der Lauf %1 ").arg(e.SepaIndex)),
        qPrintable(belegt.fehlend.first()));

    QVERIFY(QDir(ziel.filePath(QStringLiteral("SEPA-LST.XML"))).removeRecursively());
    const Laufdateipruefung frei = LaufdateienPruefen();
    QCOMPARE(frei.fehlend, QStringList());
    QCOMPARE(frei.fertiggestellt, QStringList { ziel.filePath(QStringLiteral("SEPA-LST.XML")) });
    QCOMPARE(alle(datei(), QStringLiteral("EndToEndId")).size(), 5);
    QVERIFY(ziel.entryList({ QStringLiteral(".SEPA-LST.XML.*") }, QDir::Files | QDir::Hidden).isEmpty());
    QCOMPARE(LaufdateienPruefen().meldung(), QString());
}

void tst_Einzugslauf::lastschriftHaeltDenLaufAuf_data()
{
    QTest::addColumn<QString>("aenderung");
    QTest::addColumn<QString>("meldung");
    // Mitglied 3 (und wo genannt 2) von vier fälligen wird so geändert, wie die Bank es ablehnte
    // oder falsch buchte.
    const QString beide = QStringLiteral("UPDATE Mitgliederstamm SET %1 WHERE MitgliederID IN (%2);"
                                         "UPDATE MitgliederZahlungslauf SET %1 WHERE MitgliederID IN (%2)");
    QTest::newRow("dieselbe Referenz bei zwei Mitgliedern")
        << beide.arg("MandatsID = 'M-1'", "2, 3") << "dieselbe Mandatsreferenz \"M-1\" bei den Mitgliedern 2, 3";
    QTest::newRow("gespeicherte Referenz gleich der Vorgabe eines anderen")
        << beide.arg("MandatsID = '2'", "3") << "dieselbe Mandatsreferenz \"00002\" bei den Mitgliedern 2, 3";
    QTest::newRow("ohne Unterschriftsdatum")
        << "UPDATE Mitgliederstamm SET AusgestelltAm = NULL WHERE MitgliederID = 3"
        << "Mitglieder ohne Unterschriftsdatum des Mandats: 3";
    QTest::newRow("Unterschrift nach dem Tag des Laufs")
        << "UPDATE Mitgliederstamm SET AusgestelltAm = '2026-03-07' WHERE MitgliederID = 3"
        << "Unterschriftsdatum des Mandats nach dem 06.03.2026: 3";
    QTest::newRow("IBAN aus Brasilien") << beide.arg("IBAN = 'BR1800360305000010009795493C1', BIC = ''", "3")
                                        << "IBAN außerhalb des SEPA-Raums: 3";
    QTest::newRow("Schweizer Bank ohne Anschrift")
        << beide.arg("IBAN = 'CH9300762011623852957', BIC = ''", "3")
               + ";UPDATE Mitgliederstamm SET Strasse = NULL WHERE MitgliederID = 3"
        << "außerhalb des EWR ohne Anschrift (Straße und Ort): 3";
    QTest::newRow("Schweizer Bank ohne BIC") << beide.arg("IBAN = 'CH9300762011623852957', BIC = ''", "3")
            + ";UPDATE Mitgliederstamm SET Land = 'CH' WHERE MitgliederID = 3"
                                             << "außerhalb des EWR ohne BIC ihrer Bank: 3";
    QTest::newRow("Schweizer Bank mit deutscher BIC")
        << beide.arg("IBAN = 'CH9300762011623852957', BIC = 'COBADEFFXXX'", "3")
            + ";UPDATE Mitgliederstamm SET Land = 'CH' WHERE MitgliederID = 3"
        << "außerhalb des EWR ohne BIC ihrer Bank: 3";
    QTest::newRow("Name wird bei der Bereinigung leer")
        << beide.arg("Kontoinhaber = '???'", "3") + ";UPDATE Mitgliederstamm SET Name = '!!', Vorname = '(-)' "
                                                    "WHERE MitgliederID = 3"
        << "Mitglieder ohne Namen des Kontoinhabers: 3";
    QTest::newRow("Betrag über dem SEPA-Höchstbetrag")
        << "UPDATE MitgliederZahlungslauf SET Beitrag = 1000000000 WHERE MitgliederID = 3"
        << "über dem SEPA-Höchstbetrag von 999.999.999,99 EUR: 3";
    QTest::newRow("Referenz mit 36 Zeichen") << beide.arg("MandatsID = '" + QString(36, u'A') + "'", "3")
                                             << "Mandatsreferenz über 35 Zeichen: 3";
    QTest::newRow("Referenz mit Unterstrich") << beide.arg("MandatsID = 'M_3'", "3") << "die die Bank nicht annimmt";
    QTest::newRow("Referenz mit Umlaut") << beide.arg("MandatsID = 'Müller3'", "3") << "die die Bank nicht annimmt";
    QTest::newRow("leere IBAN") << beide.arg("IBAN = ''", "3") << "Mitglieder ohne IBAN: 3";
    QTest::newRow("Betrag 0") << "UPDATE MitgliederZahlungslauf SET Beitrag = 0 WHERE MitgliederID = 3"
                              << "Mitglieder ohne Betrag: 3";
    QTest::newRow("Betrag negativ") << "UPDATE MitgliederZahlungslauf SET Beitrag = -5 WHERE MitgliederID = 3"
                                    << "Mitglieder ohne Betrag: 3";
}

void tst_Einzugslauf::lastschriftHaeltDenLaufAuf()
{
    QFETCH(QString, aenderung);
    QFETCH(QString, meldung);
    for (qint64 nr = 1; nr <= 4; ++nr)
        mitgliedAnlegen({ .nr = nr });
    anweisungen(aenderung);
    // Die Liste zeigt jeden fälligen Beitrag, auch den, der nicht eingezogen werden kann.
    const Einzugsauftrag a = auftrag({ 1, 2, 3, 4 });
    QCOMPARE(a.angekreuzt.size(), 4);
    const Einzugsergebnis e = EinzugslaufErstellen(a);
    QVERIFY(!e.erfolgreich());
    QCOMPARE(e.meldung, 123);
    QVERIFY2(e.fehler.startsWith(QStringLiteral("Der Einzug wurde nicht ausgeführt.")), qPrintable(e.fehler));
    QVERIFY2(e.fehler.contains(meldung), qPrintable(e.fehler));
    nichtsGeschrieben(4);
}

void tst_Einzugslauf::ohneMandatsreferenzDieVorgabeDesMitglieds()
{
    for (qint64 nr : { 3, 7, 12 })
        mitgliedAnlegen({ .nr = nr });
    anweisungen(QStringLiteral("UPDATE Mitgliederstamm SET MandatsID = '' WHERE MitgliederID IN (7, 12);"
                               "UPDATE MitgliederZahlungslauf SET MandatsID = NULL WHERE MitgliederID IN (7, 12)"));
    // Ein neues Mandat erhielte im Mitgliederfenster die Mitglieder-Nr; der Lauf zieht unter ihr ein.
    const QStringList erwartet { QStringLiteral("00003"), SepaMandatsreferenz(MandatsreferenzNeuesMandat("7"), 0),
        SepaMandatsreferenz(MandatsreferenzNeuesMandat("12"), 0) };
    QCOMPARE(erwartet, QStringList({ "00003", "00007", "00012" }));
    Einzugsergebnis e = EinzugslaufErstellen(auftrag({ 7, 12 }));
    QVERIFY2(e.erfolgreich(), qPrintable(e.fehler));
    QCOMPARE(alle(datei(), QStringLiteral("MndtId")), erwartet.mid(1));
    // Im nächsten Lauf, mit einem Mitglied mehr davor, dieselben Referenzen.
    m_monat = m_monat.addMonths(1);
    anweisungen(QStringLiteral("UPDATE MitgliederZahlungslauf SET NaechsteFaelligkeit = '2026-04-10'"));
    e = EinzugslaufErstellen(auftrag({ 3, 7, 12 }));
    QVERIFY2(e.erfolgreich(), qPrintable(e.fehler));
    QCOMPARE(alle(datei(), QStringLiteral("MndtId")), erwartet);
    QCOMPARE(wert(QStringLiteral("SELECT MandatsID FROM SepaPositionen WHERE SepaIndex = ? AND MitgliederID = 12"),
                 { e.SepaIndex })
                 .toString(),
        QStringLiteral("00012"));
    // Über beide Läufe trägt keine Zahlung die Kennung einer anderen.
    QCOMPARE(wert(QStringLiteral("SELECT count(DISTINCT TransaktionsID) FROM SepaPositionen")).toInt(), 5);
}

void tst_Einzugslauf::bankverbindungAusEinerQuelle_data()
{
    QTest::addColumn<QString>("zeilenIban");
    QTest::addColumn<QString>("zeilenBic");
    QTest::addColumn<QString>("iban");
    QTest::addColumn<QString>("bic");
    QTest::addColumn<QString>("inhaber");
    const QString oesterreich = QStringLiteral("AT611904300234573201");
    const QString mitglied = IBANBerechnenDE(QStringLiteral("10040010"), QStringLiteral("1000003"));
    // Das Mitglied hat eine deutsche Bankverbindung mit der BIC COBADEFFXXX.
    QTest::newRow("eigene IBAN der Zeile ohne BIC") << oesterreich << "" << oesterreich << "" << "Zeile Inhaber";
    QTest::newRow("BIC eines anderen Landes als die IBAN")
        << oesterreich << "COBADEFFXXX" << oesterreich << "" << "Zeile Inhaber";
    // Im EWR genügt die IBAN: eine BIC, die das Verzeichnis nicht bestätigen kann, bleibt weg.
    QTest::newRow("BIC des Landes der IBAN, nicht im Verzeichnis") << oesterreich << "BKAUATWWXXX" << oesterreich << ""
                                                                   << "Zeile Inhaber";
    QTest::newRow("Zeile ohne IBAN, mit BIC") << "" << "BYLADEMMXXX" << mitglied << "COBADEFFXXX" << "Erika Muster3";
}

void tst_Einzugslauf::bankverbindungAusEinerQuelle()
{
    QFETCH(QString, zeilenIban);
    QFETCH(QString, zeilenBic);
    QFETCH(QString, iban);
    QFETCH(QString, bic);
    QFETCH(QString, inhaber);
    QVERIFY(IBANPruefen(iban));
    mitgliedAnlegen({ .nr = 3 });
    QSqlQuery q(m_umgebung->db());
    q.prepare(QStringLiteral("UPDATE MitgliederZahlungslauf SET IBAN = ?, BIC = ?, Kontoinhaber = 'Zeile Inhaber', "
                             "Bankname = 'Zeilenbank'"));
    q.addBindValue(zeilenIban);
    q.addBindValue(zeilenBic);
    QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
    const Einzugsergebnis e = EinzugslaufErstellen(auftrag({ 3 }));
    QVERIFY2(e.erfolgreich(), qPrintable(e.fehler));
    const QString xml = datei();
    QCOMPARE(alle(xml, QStringLiteral("IBAN")).value(1), iban);
    // Die erste BIC ist die eigene.
    QCOMPARE(alle(xml, QStringLiteral("BICFI")).mid(1), bic.isEmpty() ? QStringList() : QStringList({ bic }));
    QCOMPARE(alle(xml, QStringLiteral("Nm")).value(2), inhaber);
    QSqlQuery p(m_umgebung->db());
    QVERIFY(p.exec(QStringLiteral("SELECT IBAN, BIC, Empfaenger, bank FROM SepaPositionen")));
    QVERIFY(p.next());
    QCOMPARE(p.value(0).toString(), iban);
    QCOMPARE(p.value(1).toString(), bic);
    QCOMPARE(p.value(2).toString(), inhaber);
    QCOMPARE(p.value(3).toString(), zeilenIban.isEmpty() ? QString() : QStringLiteral("Zeilenbank"));
}

void tst_Einzugslauf::nachDemAustrittFaelligesWirdNichtEingezogen_data()
{
    QTest::addColumn<bool>("mitAnderem");
    QTest::addColumn<bool>("testlauf");
    QTest::newRow("neben einem anderen Beitrag") << true << false;
    QTest::newRow("allein angekreuzt") << false << false;
    QTest::newRow("Testlauf") << true << true;
}

void tst_Einzugslauf::nachDemAustrittFaelligesWirdNichtEingezogen()
{
    QFETCH(bool, mitAnderem);
    QFETCH(bool, testlauf);
    // Fällig am 10.03., ausgetreten am 05.03.
    mitgliedAnlegen({ .nr = 1 });
    mitgliedAnlegen({ .nr = 3, .austritt = QDate(2026, 3, 5) });
    Einzugsauftrag a = auftrag(mitAnderem ? QList<qint64> { 1, 3 } : QList<qint64> { 3 });
    a.testlauf = testlauf;
    const Einzugsergebnis e = EinzugslaufErstellen(a);
    QCOMPARE(e.erfolgreich(), mitAnderem);
    if (!mitAnderem)
        QCOMPARE(e.meldung, 114);
    QCOMPARE(e.nachAustrittGekuendigt, QList<qint64>({ 3 }));
    QCOMPARE(e.austrittsHinweis(testlauf),
        testlauf ? QStringLiteral("Nicht eingezogen, weil erst nach dem Austritt fällig; würden gekündigt (Testlauf): "
                                  "Mitglieder 3.")
                 : QStringLiteral("Nicht eingezogen, weil erst nach dem Austritt fällig; gekündigt: Mitglieder 3."));
    QCOMPARE(e.anzahl, mitAnderem ? 1 : 0);
    if (mitAnderem)
        QCOMPARE(alle(datei(testlauf ? QStringLiteral("SEPA-LST-TEST.XML") : QStringLiteral("SEPA-LST.XML")),
                     QStringLiteral("MndtId")),
            QStringList({ "00001" }));
    QCOMPARE(wert(QStringLiteral("SELECT count(*) FROM SepaPositionen WHERE MitgliederID = 3")).toInt(), 0);
    QCOMPARE(wert(QStringLiteral("SELECT NaechsteFaelligkeit FROM MitgliederZahlungslauf WHERE MitgliederID = 3"))
                 .toDate(),
        QDate(2026, 3, 10));
    QCOMPARE(wert(QStringLiteral("SELECT Verarbeitungsstatus FROM Mitgliederstamm WHERE MitgliederID = 3")).toInt(),
        testlauf ? 10 : 200);
    QCOMPARE(wert(QStringLiteral("SELECT Bemerkungen FROM Mitgliederstamm WHERE MitgliederID = 3")).toString(),
        testlauf ? QString()
                 : QStringLiteral("Mitglied wurde das durch System gekündigt, weil das nächste Fälligkeitsdatum das "
                                  "Austrittsdatum überschreitet."));
    QCOMPARE(wert(QStringLiteral("SELECT Verarbeitungsstatus FROM Mitgliederstamm WHERE MitgliederID = 1")).toInt(), 10);
}

void tst_Einzugslauf::zahlerAusserhalbDesEwrMitAnschrift_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QStringList>("elemente");
    QTest::addColumn<QStringList>("werte");
    QTest::newRow("gegliedert ab 2019") << "pain.008.001.08" << QStringList({ "StrtNm", "PstCd", "TwnNm", "Ctry" })
                                        << QStringList({ "Bahnhofstrasse 1", "8001", "Zuerich", "CH" });
    QTest::newRow("Adresszeilen davor") << "pain.008.003.02" << QStringList({ "Ctry", "AdrLine" })
                                        << QStringList({ "CH", "Bahnhofstrasse 1", "8001 Zuerich" });
}

void tst_Einzugslauf::zahlerAusserhalbDesEwrMitAnschrift()
{
    QFETCH(QString, version);
    QFETCH(QStringList, elemente);
    QFETCH(QStringList, werte);
    mitgliedAnlegen({ .nr = 1 });
    // Eine Bank außerhalb des EWR braucht ihre BIC in der Lastschrift; das deutsche Verzeichnis kennt sie nicht.
    mitgliedAnlegen({ .nr = 2, .iban = QStringLiteral("CH9300762011623852957"), .bic = QStringLiteral("UBSWCHZH80A") });
    anweisungen(QStringLiteral("UPDATE Mitgliederstamm SET Strasse = 'Bahnhofstrasse 1', plz = '8001', "
                               "Ort = 'Zürich', Land = 'CH' WHERE MitgliederID = 2"));
    Einzugsauftrag a = auftrag({ 1, 2 });
    a.painVersion = version;
    // Die Datei wird gegen das Schema der Version geprüft, bevor sie entsteht.
    const Einzugsergebnis e = EinzugslaufErstellen(a);
    QVERIFY2(e.erfolgreich(), qPrintable(e.fehler));
    const QString xml = datei();
    // Nur der Zahler außerhalb des EWR trägt eine Anschrift.
    QCOMPARE(xml.count(QStringLiteral("<PstlAdr>")), 1);
    const qsizetype anfang = xml.indexOf(QStringLiteral("<PstlAdr>"));
    const QString anschrift = xml.mid(anfang, xml.indexOf(QStringLiteral("</PstlAdr>")) - anfang);
    QStringList gefunden;
    for (const QString& element : elemente)
        gefunden += alle(anschrift, element);
    QCOMPARE(gefunden, werte);
    QVERIFY(xml.indexOf(QStringLiteral("Erika Muster2")) < anfang);
    QCOMPARE(
        alle(xml, version == QLatin1String("pain.008.001.08") ? QStringLiteral("BICFI") : QStringLiteral("BIC")).mid(1),
        QStringList({ "COBADEFFXXX", "UBSWCHZH80A" }));

    // Die neu erstellte Datei braucht die Anschrift ebenso, sonst lehnte die Bank sie ab.
    QTemporaryDir neu;
    Neuerstellungsauftrag n;
    n.SepaIndex = e.SepaIndex;
    n.ordner = neu.path();
    n.painVersion = version;
    const Neuerstellungsergebnis wieder = LaufErneutErstellen(n);
    QVERIFY2(wieder.erfolgreich(), qPrintable(wieder.fehler));
    QFile f(wieder.pfad);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString neuXml = QString::fromUtf8(f.readAll());
    f.close();
    QCOMPARE(neuXml.count(QStringLiteral("<PstlAdr>")), 1);
    const qsizetype neuAnfang = neuXml.indexOf(QStringLiteral("<PstlAdr>"));
    QCOMPARE(neuXml.mid(neuAnfang, neuXml.indexOf(QStringLiteral("</PstlAdr>")) - neuAnfang), anschrift);
    // Hat das Mitglied inzwischen keine Anschrift mehr, entsteht keine Datei, und die Meldung nennt es.
    QVERIFY(QFile::remove(wieder.pfad));
    anweisungen(QStringLiteral("UPDATE Mitgliederstamm SET Strasse = '' WHERE MitgliederID = 2"));
    const Neuerstellungsergebnis ohne = LaufErneutErstellen(n);
    QVERIFY(!ohne.erfolgreich());
    QVERIFY2(ohne.fehler.contains(QStringLiteral("außerhalb des EWR ohne Anschrift (Straße und Ort): 2")),
        qPrintable(ohne.fehler));
    QVERIFY(QDir(neu.path()).isEmpty());
}

/// Was erst die Prüfung gegen das Schema findet, nennt das Mitglied, in dessen Lastschrift es steht, auf Deutsch.
void tst_Einzugslauf::schemaverletzungNenntDasMitglied()
{
    for (qint64 nr = 1; nr <= 4; ++nr)
        mitgliedAnlegen({ .nr = nr });
    // Ohne Verzeichnis bleibt jede BIC stehen, auch eine verstümmelte.
    anweisungen(QStringLiteral("DELETE FROM BLZ;UPDATE Mitgliederstamm SET BIC = 'COBADE' WHERE MitgliederID = 3;"
                               "UPDATE MitgliederZahlungslauf SET BIC = 'COBADE' WHERE MitgliederID = 3"));
    const Einzugsergebnis e = EinzugslaufErstellen(auftrag({ 1, 2, 3, 4 }));
    QVERIFY(!e.erfolgreich());
    QCOMPARE(e.meldung, 123);
    QVERIFY2(e.fehler.contains(QStringLiteral("Element BICFI: der Wert \"COBADE\" hat nicht die Form")),
        qPrintable(e.fehler));
    QVERIFY2(e.fehler.endsWith(QStringLiteral("(in der Lastschrift von Mitglied 3)")), qPrintable(e.fehler));
    nichtsGeschrieben(4);
}

/// Eine Referenz gehört zu einem Mandat des Mandanten, auch wenn das andere Mitglied erst später fällig ist.
void tst_Einzugslauf::referenzEinesMitgliedsAusserhalbDesLaufs()
{
    for (qint64 nr = 1; nr <= 3; ++nr)
        mitgliedAnlegen({ .nr = nr });
    mitgliedAnlegen({ .nr = 8, .faellig = m_monat.addMonths(1).addDays(9) });
    // Mitglied 8 trägt die Referenz, die Mitglied 2 ohne eigene erhält; ein gekündigtes zählt nicht mehr.
    mitgliedAnlegen({ .nr = 9, .faellig = m_monat.addMonths(1).addDays(9) });
    anweisungen(QStringLiteral("UPDATE Mitgliederstamm SET MandatsID = '' WHERE MitgliederID = 2;"
                               "UPDATE MitgliederZahlungslauf SET MandatsID = '' WHERE MitgliederID = 2;"
                               "UPDATE MitgliederZahlungslauf SET MandatsID = '00002' WHERE MitgliederID = 8;"
                               "UPDATE MitgliederZahlungslauf SET MandatsID = '3' WHERE MitgliederID = 9;"
                               "UPDATE Mitgliederstamm SET Verarbeitungsstatus = 200 WHERE MitgliederID = 9"));
    const Einzugsauftrag a = auftrag({ 1, 2, 3 });
    QCOMPARE(a.angekreuzt.size(), 3);
    const Einzugsergebnis e = EinzugslaufErstellen(a);
    QVERIFY(!e.erfolgreich());
    QCOMPARE(e.meldung, 123);
    QVERIFY2(e.fehler.contains(QStringLiteral("dieselbe Mandatsreferenz \"00002\" bei den Mitgliedern 2, 8")),
        qPrintable(e.fehler));
    QVERIFY2(!e.fehler.contains(QStringLiteral("00003")), qPrintable(e.fehler));
    QCOMPARE(wert(QStringLiteral("SELECT count(*) FROM SepaPositionen")).toInt(), 0);
    QVERIFY(QDir(m_ziel->path()).isEmpty());
}

QTEST_GUILESS_MAIN(tst_Einzugslauf)
#include "tst_Einzugslauf.moc"
