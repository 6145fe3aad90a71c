#include "BLZImport.h"
#include "Einstellungen.h"
#include "Fortschrittsbalken.h"
#include "Gebietsschema.h"
#include "Meldungsbox.h"
#include "Sitzung.h"
#include "Testumgebung.h"
#include "frmUpdate.h"

#include <QFile>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

/// Einlesen einer Bankleitzahlendatei in beiden Formen, auch über das Fenster "Update".
class tst_BLZImport : public QObject {
    Q_OBJECT

private slots:
    void semikolonDatei();
    void bundesbankDatei();
    void kaputteDateiLaesstVerzeichnisStehen_data();
    void kaputteDateiLaesstVerzeichnisStehen();
    void fortschrittsbalken();
    void fensterLaedtUndInstalliert();
    void fensterMeldetFehlgeschlagenenDownload();
};

namespace {

const QByteArray Kopf = "BLZ;Merkmal;Name;PLZ;Ort;Kurzbezeichnung;PAN;BIC;Pruefzifferverfahren;Datensatznummer;"
                        "Aenderungskennzeichen;Loeschung;NachfolgeBLZ\r\n";

/// Ein Satz der Bundesbank-Datei mit festen Feldbreiten, wie die Bundesbank ihn schreibt (ISO-8859-1).
QByteArray bundesbankSatz(const QString& blz, const QString& merkmal, const QString& name, const QString& plz,
    const QString& ort, const QString& bic)
{
    const QString satz = blz.leftJustified(8) + merkmal + name.leftJustified(58) + plz.leftJustified(5)
        + ort.leftJustified(35) + name.left(27).leftJustified(27) + QStringLiteral("12345") + bic.leftJustified(11)
        + QStringLiteral("09") + QStringLiteral("000001") + QStringLiteral("U") + QStringLiteral("0")
        + QStringLiteral("00000000");
    return satz.toLatin1() + "\r\n";
}

QString dateiAnlegen(const QTemporaryDir& ordner, const QByteArray& inhalt)
{
    const QString pfad = ordner.filePath(QStringLiteral("BLZ.csv"));
    QFile f(pfad);
    if (!f.open(QIODevice::WriteOnly) || f.write(inhalt) != inhalt.size())
        qFatal("Testdatei nicht geschrieben");
    return pfad;
}

int anzahl(const Testumgebung& umgebung) { return umgebung.wert(QStringLiteral("SELECT count(*) FROM BLZ")).toInt(); }

} // namespace

void tst_BLZImport::semikolonDatei()
{
    Testumgebung umgebung;
    QTemporaryDir ordner;
    const QByteArray inhalt = Kopf
        + "10000000;1;Bundesbank;10591;Berlin;BBk Berlin;20100;MARKDEF1100;09;011380;U;0;00000000\r\n"
          "12345678;1;Bank \"Süd\";;München;Süd;;;09;000002;A;0;\r\n"
          "99999999;1;Zu viele;1;2;3;4;5;6;7;8;9;10;11\r\n"
          "ABCDEFGH;1;Keine BLZ;;;;;;;;;;\r\n";
    QString fehler;
    QVERIFY2(BLZImportieren(dateiAnlegen(ordner, inhalt), {}, &fehler), qPrintable(fehler));
    // Zeilen mit zu vielen Feldern oder ohne Bankleitzahl werden übergangen.
    QCOMPARE(anzahl(umgebung), 2);
    QCOMPARE(umgebung.wert(QStringLiteral("SELECT Name FROM BLZ WHERE BLZ = '12345678'")).toString(),
        QStringLiteral("Bank \"Süd\""));
    QCOMPARE(umgebung.wert(QStringLiteral("SELECT Ort FROM BLZ WHERE BLZ = '12345678'")).toString(),
        QStringLiteral("München"));
    // Zwei Trenner hintereinander: NULL in der Spalte dazwischen.
    QVERIFY(umgebung.wert(QStringLiteral("SELECT PLZ FROM BLZ WHERE BLZ = '12345678'")).isNull());
    QVERIFY(umgebung.wert(QStringLiteral("SELECT NachfolgeBLZ FROM BLZ WHERE BLZ = '12345678'")).isNull());
    QCOMPARE(umgebung.wert(QStringLiteral("SELECT BIC FROM BLZ WHERE BLZ = '10000000'")).toString(),
        QStringLiteral("MARKDEF1100"));
}

void tst_BLZImport::bundesbankDatei()
{
    Testumgebung umgebung;
    QTemporaryDir ordner;
    const QByteArray inhalt
        = bundesbankSatz(QStringLiteral("37040044"), QStringLiteral("1"), QStringLiteral("Commerzbank"),
              QStringLiteral("50447"), QStringLiteral("Köln"), QStringLiteral("COBADEFFXXX"))
        + bundesbankSatz(QStringLiteral("37040044"), QStringLiteral("2"), QStringLiteral("Commerzbank"),
            QStringLiteral("51432"), QStringLiteral("Bergisch Gladbach"), QString())
        + bundesbankSatz(QStringLiteral("50010517"), QStringLiteral("1"), QStringLiteral("ING-DiBa"),
            QStringLiteral("60628"), QStringLiteral("Frankfurt am Main"), QStringLiteral("INGDDEFFXXX"));
    QString fehler;
    QVERIFY2(BLZImportieren(dateiAnlegen(ordner, inhalt), {}, &fehler), qPrintable(fehler));
    QCOMPARE(anzahl(umgebung), 3);
    QCOMPARE(umgebung.wert(QStringLiteral("SELECT Ort FROM BLZ WHERE BLZ = '37040044' AND Merkmal = '1'")).toString(),
        QStringLiteral("Köln"));
    QCOMPARE(umgebung.wert(QStringLiteral("SELECT Name FROM BLZ WHERE BLZ = '50010517'")).toString(),
        QStringLiteral("ING-DiBa"));
    QCOMPARE(umgebung.wert(QStringLiteral("SELECT BIC FROM BLZ WHERE BLZ = '50010517'")).toString(),
        QStringLiteral("INGDDEFFXXX"));
    QCOMPARE(umgebung.wert(QStringLiteral("SELECT Pruefzifferverfahren FROM BLZ WHERE BLZ = '50010517'")).toString(),
        QStringLiteral("09"));
    QCOMPARE(umgebung.wert(QStringLiteral("SELECT NachfolgeBLZ FROM BLZ WHERE BLZ = '50010517'")).toString(),
        QStringLiteral("00000000"));
    // Leere Felder fester Breite werden NULL.
    QVERIFY(umgebung.wert(QStringLiteral("SELECT BIC FROM BLZ WHERE Merkmal = '2'")).isNull());
}

void tst_BLZImport::kaputteDateiLaesstVerzeichnisStehen_data()
{
    QTest::addColumn<QByteArray>("inhalt");
    QTest::addColumn<QString>("grund");
    const QByteArray satz = bundesbankSatz(QStringLiteral("10000000"), QStringLiteral("1"),
        QStringLiteral("Bundesbank"), QStringLiteral("10591"), QStringLiteral("Berlin"), QStringLiteral("MARKDEF1100"));
    QTest::newRow("leer") << QByteArray() << QStringLiteral("leer");
    QTest::newRow("nur Kopfzeile") << Kopf << QStringLiteral("keine Bank");
    QTest::newRow("Semikolon-Datei bricht ab") << Kopf
            + "10000000;1;Bundesbank;10591;Berlin;BBk Berlin;20100;MARKDEF1100;09;011380;U;0;00000000\r\n"
              "10010010;1;Postbank;105" << QStringLiteral("Zeile 3");
    QTest::newRow("Bundesbank-Datei bricht ab") << satz + satz + satz.left(100) << QStringLiteral("Zeile 3");
    QTest::newRow("Datenbank lehnt eine Zeile ab") << satz
            + bundesbankSatz(QStringLiteral("66666666"), QStringLiteral("1"), QStringLiteral("Abgelehnt"), QString(),
                QString(), QString()) << QStringLiteral("66666666");
}

void tst_BLZImport::kaputteDateiLaesstVerzeichnisStehen()
{
    QFETCH(QByteArray, inhalt);
    QFETCH(QString, grund);
    Testumgebung umgebung;
    umgebung.abbruchAusloeser(QStringLiteral("blz_abgelehnt"), QStringLiteral("BEFORE INSERT ON BLZ"),
        QStringLiteral("NEW.BLZ = '66666666'"), QStringLiteral("abgelehnt"));
    const int vorher = anzahl(umgebung);
    QVERIFY(vorher > 10000);
    QTemporaryDir ordner;
    QString fehler;
    QVERIFY(!BLZImportieren(dateiAnlegen(ordner, inhalt), {}, &fehler));
    QVERIFY2(fehler.contains(grund), qPrintable(fehler));
    QCOMPARE(anzahl(umgebung), vorher);
    QCOMPARE(umgebung.wert(QStringLiteral("SELECT Name FROM BLZ WHERE BLZ = '37040044' AND Merkmal = '1'")).toString(),
        QStringLiteral("Commerzbank"));
    QCOMPARE(
        umgebung.wert(QStringLiteral("SELECT count(*) FROM Logbuch WHERE Funktionsname = 'BLZImportieren'")).toInt(),
        1);
}

void tst_BLZImport::fortschrittsbalken()
{
    Testumgebung umgebung;
    QTemporaryDir ordner;
    QByteArray inhalt = Kopf;
    for (int i = 0; i < 450; ++i)
        inhalt += QStringLiteral("%1;1;Bank %1;;;;;;;;;;\r\n").arg(10000000 + i).toLatin1();
    QProgressBar balken;
    QVERIFY(BLZImportieren(dateiAnlegen(ordner, inhalt), ::fortschrittsbalken(&balken)));
    QCOMPARE(balken.maximum(), 450);
    QCOMPARE(balken.value(), 450);
    QCOMPARE(anzahl(umgebung), 450);
}

void tst_BLZImport::fensterLaedtUndInstalliert()
{
    Testumgebung umgebung;
    QTemporaryDir ordner;
    const QString datei = dateiAnlegen(
        ordner, Kopf + "10000000;1;Bundesbank;10591;Berlin;BBk Berlin;20100;MARKDEF1100;09;011380;U;0;00000000\r\n");
    Einstellungen::schreiben(QStringLiteral("BLZUpdateAdresse"), QUrl::fromLocalFile(datei).toString());
    QList<MeldungsInhalt> meldungen;
    meldungenAbfangen([&](const MeldungsInhalt& m) {
        meldungen.append(m);
        return Antwort::Ja;
    });

    QPointer<frmUpdate> fenster = new frmUpdate;
    fenster->show();
    fenster->findChild<QPushButton*>(QStringLiteral("cmdDownload"))->click();
    QTRY_VERIFY(meldungen.size() >= 2);
    meldungenAbfangen({});
    QCOMPARE(meldungen.at(0).text, QStringLiteral("Aktuelle Bankleitzahlen herunterladen?"));
    QCOMPARE(meldungen.at(1).text, QStringLiteral("Bankleitzahlen erfolgreich installiert!"));
    QCOMPARE(anzahl(umgebung), 1);
    QCOMPARE(einstellungVerschluesseln(sitzung().LastBLZUpdate),
        anzeigeLocale().toString(QDate::currentDate(), QLocale::ShortFormat));
    // Nach dem Erfolg schließt das Fenster.
    QTRY_VERIFY(fenster.isNull());
}

void tst_BLZImport::fensterMeldetFehlgeschlagenenDownload()
{
    Testumgebung umgebung;
    QTemporaryDir ordner;
    const int vorher = anzahl(umgebung);
    Einstellungen::schreiben(QStringLiteral("BLZUpdateAdresse"),
        QUrl::fromLocalFile(ordner.filePath(QStringLiteral("fehlt.csv"))).toString());
    QList<MeldungsInhalt> meldungen;
    meldungenAbfangen([&](const MeldungsInhalt& m) {
        meldungen.append(m);
        return Antwort::Ja;
    });
    frmUpdate fenster;
    fenster.show();
    auto* download = fenster.findChild<QPushButton*>(QStringLiteral("cmdDownload"));
    download->click();
    QTRY_VERIFY(meldungen.size() >= 2);
    meldungenAbfangen({});
    QCOMPARE(meldungen.at(1).symbol, Symbol::Fehler);
    QVERIFY2(meldungen.at(1).text.startsWith(QLatin1String("Die Bankleitzahlen konnten nicht heruntergeladen werden")),
        qPrintable(meldungen.at(1).text));
    QVERIFY(download->isEnabled());
    QCOMPARE(anzahl(umgebung), vorher);
}

QTEST_MAIN(tst_BLZImport)
#include "tst_BLZImport.moc"
