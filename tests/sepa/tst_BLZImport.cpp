/*
 * Checks that importing a bank code file either replaces the BLZ table completely or leaves it as
 * it was. The direct tests write a file to a temporary folder, pass it to BLZImportieren and
 * compare the returned state with what the table then holds. The window tests store a local file
 * address as the download address, click the button in frmUpdate and answer its messages through
 * an intercepting handler instead of a person. Every test creates its own Testumgebung, so row and
 * log counts start afresh, and the helpers in the unnamed namespace build file contents and read
 * those counts.
 */
#include "BLZImport.h"
#include "Bankleitzahldateien.h"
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
    // Qt Test calls the slot with the suffix _data first and then runs the slot without it once
    // per row, so the two names must stay in step.
    void kaputteDateiLaesstVerzeichnisStehen_data();
    void kaputteDateiLaesstVerzeichnisStehen();
    void kleineDateiNurNachRueckfrage();
    void verkleinerungsgrenzen_data();
    void verkleinerungsgrenzen();
    void vollstaendigeDateiErsetztVerzeichnis_data();
    void vollstaendigeDateiErsetztVerzeichnis();
    void fortschrittsbalken();
    void fensterLaedtUndInstalliert();
    void fensterFragtVorKleinerDatei_data();
    void fensterFragtVorKleinerDatei();
    void fensterMeldetFehlgeschlagenenDownload();
};

namespace {

const QByteArray Kopf = "BLZ;Merkmal;Name;PLZ;Ort;Kurzbezeichnung;PAN;BIC;Pruefzifferverfahren;Datensatznummer;"
                        "Aenderungskennzeichen;Loeschung;NachfolgeBLZ\r\n";

/// Ein Satz der Bundesbank-Datei mit festen Feldbreiten, wie die Bundesbank ihn schreibt (ISO-8859-1).
QByteArray bundesbankSatz(const QString& blz, const QString& merkmal, const QString& name, const QString& plz,
    const QString& ort, const QString& bic, const QString& pruefzifferverfahren = QStringLiteral("09"))
{
    // The list argument selects the other overload, so this is not a recursion. Its order is that
    // of the columns in Kopf. The name goes in twice, the second time cut to 27 characters as the
    // short name, so replacing text in a finished record hits both places.
    return bundesbankSatz(
        QStringList { blz, merkmal, name, plz, ort, name.left(27), QStringLiteral("12345"), bic, pruefzifferverfahren,
            QStringLiteral("000001"), QStringLiteral("U"), QStringLiteral("0"), QStringLiteral("00000000") });
}

// Both forms are written under the same .csv name, so the import cannot tell them apart by the
// file name. The returned path is valid only while the caller's QTemporaryDir exists, and a second
// call with the same folder overwrites the first file.
QString dateiAnlegen(const QTemporaryDir& ordner, const QByteArray& inhalt)
{
    const QString pfad = ordner.filePath(QStringLiteral("BLZ.csv"));
    QFile f(pfad);
    // QVERIFY leaves a function with a plain return and cannot be used in one that returns a
    // value, hence qFatal. A partial write counts as a failure too, because a shortened file would
    // make the tests for truncated files meaningless.
    if (!f.open(QIODevice::WriteOnly) || f.write(inhalt) != inhalt.size())
        qFatal("Testdatei nicht geschrieben");
    // The QFile is closed when it goes out of scope here, so the content is flushed before the
    // import opens the path.
    return pfad;
}

int anzahl(const Testumgebung& umgebung) { return umgebung.wert(QStringLiteral("SELECT count(*) FROM BLZ")).toInt(); }

/// Kürzt das Verzeichnis auf seine ersten @p zeilen Banken.
void verzeichnisKuerzen(const Testumgebung& umgebung, int zeilen)
{
    // Das Verzeichnis hat keinen eindeutigen Schlüssel: die ersten Zeilen beiseitelegen und zurückschreiben.
    umgebung.sql(QStringLiteral("CREATE TEMPORARY TABLE BLZBehalten AS SELECT * FROM BLZ "
                                "ORDER BY BLZ, Datensatznummer LIMIT %1")
                     .arg(zeilen));
    // The rows to keep must already be in the temporary table at this point, since this empties
    // the whole directory.
    umgebung.sql(QStringLiteral("DELETE FROM BLZ"));
    // SELECT * fits without a column list because BLZBehalten was created from the same table and
    // has its columns in the same order.
    umgebung.sql(QStringLiteral("INSERT INTO BLZ SELECT * FROM BLZBehalten"));
    // Frees the name, so that the helper can be called again on the same connection.
    umgebung.sql(QStringLiteral("DROP TABLE BLZBehalten"));
}

// Counts the log entries written under the import's function name. A rejected file has to leave
// exactly one, while a mere request for confirmation leaves none.
int protokollierteFehler(const Testumgebung& umgebung)
{
    return umgebung.wert(QStringLiteral("SELECT count(*) FROM Logbuch WHERE Funktionsname = 'BLZImportieren'")).toInt();
}

} // namespace

// Quotation marks in this form are ordinary characters: the name must arrive as Bank "Süd", with
// its quotes. The second bank also leaves fields empty in the middle and at the end of the row.
void tst_BLZImport::semikolonDatei()
{
    Testumgebung umgebung;
    QTemporaryDir ordner;
    const QByteArray inhalt = Kopf
        + "10000000;1;Bundesbank;10591;Berlin;BBk Berlin;20100;MARKDEF1100;09;011380;U;0;00000000\r\n"
          "12345678;1;Bank \"Süd\";;München;Süd;;;09;000002;A;0;\r\n";
    // Two banks are far fewer than the supplied directory holds, so without Erlauben the import
    // would stop and ask for confirmation.
    const BLZImportergebnis ergebnis = BLZImportieren(dateiAnlegen(ordner, inhalt), BLZVerkleinerung::Erlauben);
    QVERIFY2(ergebnis.eingelesen(), qPrintable(ergebnis.fehler));
    QCOMPARE(anzahl(umgebung), 2);
    QCOMPARE(umgebung.wert(QStringLiteral("SELECT Name FROM BLZ WHERE BLZ = '12345678'")).toString(),
        QStringLiteral("Bank \"Süd\""));
    QCOMPARE(umgebung.wert(QStringLiteral("SELECT Ort FROM BLZ WHERE BLZ = '12345678'")).toString(),
        QStringLiteral("München"));
    // Zwei Trenner hintereinander: NULL in der Spalte dazwischen.
    QVERIFY(umgebung.wert(QStringLiteral("SELECT PLZ FROM BLZ WHERE BLZ = '12345678'")).isNull());
    // The last field is empty as well, with only the line end after its separator. It must still
    // count as the thirteenth field and become NULL.
    QVERIFY(umgebung.wert(QStringLiteral("SELECT NachfolgeBLZ FROM BLZ WHERE BLZ = '12345678'")).isNull());
    QCOMPARE(umgebung.wert(QStringLiteral("SELECT BIC FROM BLZ WHERE BLZ = '10000000'")).toString(),
        QStringLiteral("MARKDEF1100"));
}

// The bank code 37040044 occurs twice, with Merkmal 1 and 2, and both records must be kept. A bank
// code alone therefore does not identify a row, which is why the query for the town also names the
// Merkmal.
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
    const BLZImportergebnis ergebnis = BLZImportieren(dateiAnlegen(ordner, inhalt), BLZVerkleinerung::Erlauben);
    QVERIFY2(ergebnis.eingelesen(), qPrintable(ergebnis.fehler));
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

// Each row pairs a damaged file with a piece of the expected message, so a file rejected for the
// wrong reason fails the test as well.
void tst_BLZImport::kaputteDateiLaesstVerzeichnisStehen_data()
{
    QTest::addColumn<QByteArray>("inhalt");
    QTest::addColumn<QString>("grund");
    const QByteArray satz = bundesbankSatz(QStringLiteral("10000000"), QStringLiteral("1"),
        QStringLiteral("Bundesbank"), QStringLiteral("10591"), QStringLiteral("Berlin"), QStringLiteral("MARKDEF1100"));
    const QByteArray siebenstellig = bundesbankSatz(QStringLiteral("1001001"), QStringLiteral("1"),
        QStringLiteral("Postbank"), QStringLiteral("10559"), QStringLiteral("Berlin"), QStringLiteral("PBNKDEFFXXX"));
    const QByteArray ohnePruefverfahren
        = bundesbankSatz(QStringLiteral("10010010"), QStringLiteral("1"), QStringLiteral("Postbank"),
            QStringLiteral("10559"), QStringLiteral("Berlin"), QStringLiteral("PBNKDEFFXXX"), QString());
    QTest::newRow("leer") << QByteArray() << QStringLiteral("leer");
    QTest::newRow("nur Kopfzeile") << Kopf << QStringLiteral("keine Bank");
    // The third line stops inside its fourth field, as after an interrupted transfer.
    QTest::newRow("Semikolon-Datei bricht ab") << Kopf
            + "10000000;1;Bundesbank;10591;Berlin;BBk Berlin;20100;MARKDEF1100;09;011380;U;0;00000000\r\n"
              "10010010;1;Postbank;105" << QStringLiteral("Zeile 3");
    const QByteArray postbank = "10010010;1;Postbank;10559;Berlin;Postbank Berlin;;PBNKDEFFXXX;24;000001;U;0;00000000\r\n";
    QTest::newRow("Semikolon: siebenstellige Bankleitzahl")
        << Kopf + postbank + "1001001;1;Kurz;10559;Berlin;Kurz;;;24;000002;U;0;00000000\r\n"
        << QStringLiteral("Zeile 3 beginnt nicht mit einer achtstelligen");
    // Three fields up to the name plus the values 1 to 11 make 14.
    QTest::newRow("Semikolon: zu viele Felder")
        << Kopf + postbank + "99999999;1;Zu viele;1;2;3;4;5;6;7;8;9;10;11\r\n" << QStringLiteral("Zeile 3 hat 14 statt 13");
    // Cutting six bytes removes the line end and four of the eight zeros. The row still has 13
    // fields, so the field count does not show the damage; the missing line end does.
    QTest::newRow("Semikolon: im letzten Feld abgeschnitten")
        << Kopf + postbank + postbank.left(postbank.size() - 6) << QStringLiteral("endet mitten in Zeile 3");
    // The last record has 100 of its 168 characters.
    QTest::newRow("Bundesbank-Datei bricht ab") << satz + satz + satz.left(100) << QStringLiteral("Zeile 3");
    QByteArray verschoben = satz;
    verschoben.replace("Bundesbank", "Bündesbank"); // als UTF-8 je Vorkommen (Name, Kurzname) ein Zeichen mehr
    QTest::newRow("Bundesbank: Satz zu lang") << satz + verschoben + satz << QStringLiteral("Zeile 2 hat 170 statt 168");
    QTest::newRow("Bundesbank: siebenstellige Bankleitzahl")
        << satz + siebenstellig + satz << QStringLiteral("Zeile 2 beginnt nicht mit einer achtstelligen");
    QTest::newRow("Bundesbank: siebenstellige Bankleitzahl im ersten Satz")
        << siebenstellig + satz << QStringLiteral("Zeile 1 beginnt nicht mit einer achtstelligen");
    // 2 von 150 Sätzen sind mehr als 1 %.
    QTest::newRow("Bundesbank: Prüfzifferverfahren fehlt")
        << satz.repeated(148) + ohnePruefverfahren.repeated(2) << QStringLiteral("In 2 von 150 Sätzen fehlt");
    // This content is well formed, and only the trigger set up in the test refuses it. The valid
    // record before it shows that a failure in the database must not leave a partly replaced
    // directory.
    QTest::newRow("Datenbank lehnt eine Zeile ab") << satz
            + bundesbankSatz(QStringLiteral("66666666"), QStringLiteral("1"), QStringLiteral("Abgelehnt"), QString(),
                QString(), QString()) << QStringLiteral("66666666");
}

void tst_BLZImport::kaputteDateiLaesstVerzeichnisStehen()
{
    QFETCH(QByteArray, inhalt);
    QFETCH(QString, grund);
    Testumgebung umgebung;
    // The trigger is active for every data row, but only the bank code 66666666 sets it off.
    umgebung.abbruchAusloeser(QStringLiteral("blz_abgelehnt"), QStringLiteral("BEFORE INSERT ON BLZ"),
        QStringLiteral("NEW.BLZ = '66666666'"), QStringLiteral("abgelehnt"));
    const int vorher = anzahl(umgebung);
    // Guards the comparison below: with an empty or tiny directory, an unchanged count would prove
    // little.
    QVERIFY(vorher > 10000);
    QTemporaryDir ordner;
    // Auch bestätigt wird eine kaputte Datei nicht eingelesen.
    const BLZImportergebnis ergebnis = BLZImportieren(dateiAnlegen(ordner, inhalt), BLZVerkleinerung::Erlauben);
    QCOMPARE(ergebnis.stand, BLZImportergebnis::Stand::Fehler);
    QVERIFY2(ergebnis.fehler.contains(grund), qPrintable(ergebnis.fehler));
    QCOMPARE(anzahl(umgebung), vorher);
    // The count alone could match by chance, so a known bank is looked up too.
    QCOMPARE(umgebung.wert(QStringLiteral("SELECT Name FROM BLZ WHERE BLZ = '37040044' AND Merkmal = '1'")).toString(),
        QStringLiteral("Commerzbank"));
    QCOMPARE(protokollierteFehler(umgebung), 1);
}

void tst_BLZImport::kleineDateiNurNachRueckfrage()
{
    Testumgebung umgebung;
    const int vorher = anzahl(umgebung);
    QTemporaryDir ordner;
    // Eine an einer Zeilengrenze abgebrochene Übertragung: 50 vollständige Banken.
    const QString datei = dateiAnlegen(ordner, mitgelieferteBankleitzahlen(50));

    // Without the second argument a shrinking directory is not accepted, and the import returns
    // both counts without changing the table.
    const BLZImportergebnis abgelehnt = BLZImportieren(datei);
    QCOMPARE(abgelehnt.stand, BLZImportergebnis::Stand::RueckfrageNoetig);
    QCOMPARE(abgelehnt.bisher, qsizetype(vorher));
    QCOMPARE(abgelehnt.neu, qsizetype(50));
    QCOMPARE(anzahl(umgebung), vorher);
    // Asking for confirmation is not an error and must not appear in the log.
    QCOMPARE(protokollierteFehler(umgebung), 0);
    const QString text = blzVerkleinerungText(abgelehnt);
    // The spaces around 50 keep the check from matching digits inside a larger number.
    QVERIFY2(text.contains(QLatin1String(" 50 ")), qPrintable(text));
    QVERIFY2(text.contains(anzeigeLocale().toString(vorher)), qPrintable(text));

    // The same file passes once shrinking is allowed, so the size was the only objection.
    const BLZImportergebnis bestaetigt = BLZImportieren(datei, BLZVerkleinerung::Erlauben);
    QVERIFY2(bestaetigt.eingelesen(), qPrintable(bestaetigt.fehler));
    QCOMPARE(anzahl(umgebung), 50);
}

// The rows pin two limits. A new directory below 90 % of the old one needs confirmation, and so
// does one that shrinks to fewer than 10,000 banks: 9,999 of 10,500 is about 95 %, yet it asks. A
// directory that keeps its size or grows passes even when it is small, as with 50 to 50 or 20 to
// 50.
void tst_BLZImport::verkleinerungsgrenzen_data()
{
    QTest::addColumn<int>("bisher");
    QTest::addColumn<int>("neu");
    QTest::addColumn<bool>("rueckfrage");
    // 90 % von 15.000 sind 13.500.
    QTest::newRow("genau 90 %") << 15000 << 13500 << false;
    QTest::newRow("knapp unter 90 %") << 15000 << 13499 << true;
    QTest::newRow("95 %, genau 10.000") << 10500 << 10000 << false;
    QTest::newRow("95 %, unter 10.000") << 10500 << 9999 << true;
    QTest::newRow("klein, gleich viele") << 50 << 50 << false;
    QTest::newRow("klein, wächst") << 20 << 50 << false;
}

void tst_BLZImport::verkleinerungsgrenzen()
{
    QFETCH(int, bisher);
    QFETCH(int, neu);
    QFETCH(bool, rueckfrage);
    Testumgebung umgebung;
    verzeichnisKuerzen(umgebung, bisher);
    // Makes sure the supplied directory was large enough to be cut to the wanted size; the largest
    // case needs 15,000 rows.
    QCOMPARE(anzahl(umgebung), bisher);
    QTemporaryDir ordner;
    const BLZImportergebnis ergebnis = BLZImportieren(dateiAnlegen(ordner, mitgelieferteBankleitzahlen(neu)));
    QCOMPARE(
        ergebnis.stand, rueckfrage ? BLZImportergebnis::Stand::RueckfrageNoetig : BLZImportergebnis::Stand::Eingelesen);
    QCOMPARE(anzahl(umgebung), rueckfrage ? bisher : neu);
}

void tst_BLZImport::vollstaendigeDateiErsetztVerzeichnis_data()
{
    QTest::addColumn<QByteArray>("inhalt");
    // Eine geänderte Bank zeigt, dass das Verzeichnis wirklich ersetzt wurde.
    QByteArray neu = mitgelieferteBankleitzahlen();
    // The separators on both sides restrict the replacement to fields that consist of this name
    // alone.
    neu.replace(";Bundesbank;", ";Deutsche Bundesbank;");
    QTest::newRow("Semikolon-Datei") << neu;
    QTest::newRow("Bundesbank-Datei") << alsBundesbankDatei(neu);
}

void tst_BLZImport::vollstaendigeDateiErsetztVerzeichnis()
{
    QFETCH(QByteArray, inhalt);
    Testumgebung umgebung;
    const int vorher = anzahl(umgebung);
    QTemporaryDir ordner;
    // No permission to shrink is given here: a complete file has to pass without it.
    const BLZImportergebnis ergebnis = BLZImportieren(dateiAnlegen(ordner, inhalt));
    QVERIFY2(ergebnis.eingelesen(), qPrintable(ergebnis.fehler));
    QCOMPARE(ergebnis.neu, qsizetype(vorher));
    QCOMPARE(anzahl(umgebung), vorher);
    QCOMPARE(umgebung.wert(QStringLiteral("SELECT Name FROM BLZ WHERE BLZ = '10000000'")).toString(),
        QStringLiteral("Deutsche Bundesbank"));
}

void tst_BLZImport::fortschrittsbalken()
{
    Testumgebung umgebung;
    QTemporaryDir ordner;
    QByteArray inhalt = Kopf;
    // Both %1 receive the same number, giving the bank codes 10000000 to 10000449. The check digit
    // method is empty in all 450 rows and the import still succeeds, so the limit on missing
    // methods tested with the fixed-width form must not reject this file.
    for (int i = 0; i < 450; ++i)
        inhalt += QStringLiteral("%1;1;Bank %1;;;;;;;;;;\r\n").arg(10000000 + i).toLatin1();
    QProgressBar balken;
    // The leading :: is needed because the test method of the same name hides the free function
    // inside the class.
    QVERIFY(BLZImportieren(dateiAnlegen(ordner, inhalt), BLZVerkleinerung::Erlauben, ::fortschrittsbalken(&balken))
                .eingelesen());
    QCOMPARE(balken.maximum(), 450);
    // The bar must end at the full count, so a last report is due after the final row even if
    // progress is reported in larger steps.
    QCOMPARE(balken.value(), 450);
    QCOMPARE(anzahl(umgebung), 450);
}

void tst_BLZImport::fensterLaedtUndInstalliert()
{
    Testumgebung umgebung;
    // The file has as many banks as the table, so the count cannot show an import. This outdated
    // name can: it must be gone afterwards.
    umgebung.sql(QStringLiteral("UPDATE BLZ SET Name = 'veraltet' WHERE BLZ = '10000000'"));
    const int vorher = anzahl(umgebung);
    QTemporaryDir ordner;
    const QString datei = dateiAnlegen(ordner, mitgelieferteBankleitzahlen());
    // A file address lets the window run its normal download path without a network. It has to be
    // stored before the button is clicked.
    Einstellungen::schreiben(QStringLiteral("BLZUpdateAdresse"), QUrl::fromLocalFile(datei).toString());
    QList<MeldungsInhalt> meldungen;
    meldungenAbfangen([&](const MeldungsInhalt& m) {
        meldungen.append(m);
        return Antwort::Ja;
    });

    // The window deletes itself after a successful import, so it lives on the heap and the
    // QPointer turns null when that happens.
    QPointer<frmUpdate> fenster = new frmUpdate;
    fenster->show();
    fenster->findChild<QPushButton*>(QStringLiteral("cmdDownload"))->click();
    // The macro keeps the event loop running while it waits, which lets the download and the
    // import finish.
    QTRY_VERIFY(meldungen.size() >= 2);
    // The handler refers to the local list and has to be removed before that list goes out of
    // scope.
    meldungenAbfangen({});
    // Eine vollständige Datei wird ohne weitere Rückfrage eingelesen.
    QCOMPARE(meldungen.size(), 2);
    QCOMPARE(meldungen.at(0).text, QStringLiteral("Aktuelle Bankleitzahlen herunterladen?"));
    QCOMPARE(meldungen.at(1).text, QStringLiteral("Bankleitzahlen erfolgreich installiert!"));
    QCOMPARE(anzahl(umgebung), vorher);
    QCOMPARE(umgebung.wert(QStringLiteral("SELECT Name FROM BLZ WHERE BLZ = '10000000'")).toString(),
        QStringLiteral("Bundesbank"));
    QCOMPARE(einstellungVerschluesseln(sitzung().LastBLZUpdate),
        QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
    // Nach dem Erfolg schließt das Fenster.
    QTRY_VERIFY(fenster.isNull());
}

// Both answers lead to a closing message, and its text tells them apart.
void tst_BLZImport::fensterFragtVorKleinerDatei_data()
{
    QTest::addColumn<Antwort>("antwort");
    QTest::addColumn<QString>("schluss");
    QTest::newRow("Ja") << Antwort::Ja << QStringLiteral("Bankleitzahlen erfolgreich installiert!");
    QTest::newRow("Nein") << Antwort::Nein << QStringLiteral("Die Bankleitzahlen bleiben unverändert.");
}

void tst_BLZImport::fensterFragtVorKleinerDatei()
{
    QFETCH(Antwort, antwort);
    QFETCH(QString, schluss);
    Testumgebung umgebung;
    const int vorher = anzahl(umgebung);
    QTemporaryDir ordner;
    const QString datei = dateiAnlegen(ordner, mitgelieferteBankleitzahlen(50));
    Einstellungen::schreiben(QStringLiteral("BLZUpdateAdresse"), QUrl::fromLocalFile(datei).toString());
    QList<MeldungsInhalt> meldungen;
    meldungenAbfangen([&](const MeldungsInhalt& m) {
        meldungen.append(m);
        // Das Herunterladen bestätigt der Anwender immer; es geht um die Frage danach.
        return meldungen.size() == 1 ? Antwort::Ja : antwort;
    });

    QPointer<frmUpdate> fenster = new frmUpdate;
    fenster->show();
    fenster->findChild<QPushButton*>(QStringLiteral("cmdDownload"))->click();
    // Three messages are due: the question before the download, the question about the small file
    // and the closing message.
    QTRY_VERIFY(meldungen.size() >= 3);
    meldungenAbfangen({});
    // The reference stays valid because the handler is already removed and the list no longer
    // grows.
    const MeldungsInhalt& rueckfrage = meldungen.at(1);
    QVERIFY(rueckfrage.jaNein);
    // No is preselected, so confirming the dialog without reading it keeps the existing directory.
    QVERIFY(rueckfrage.neinVorgewaehlt);
    QVERIFY2(rueckfrage.text.contains(QLatin1String(" 50 ")), qPrintable(rueckfrage.text));
    QVERIFY2(rueckfrage.text.contains(anzeigeLocale().toString(vorher)), qPrintable(rueckfrage.text));
    QCOMPARE(meldungen.at(2).text, schluss);
    if (antwort == Antwort::Ja) {
        QCOMPARE(anzahl(umgebung), 50);
        QTRY_VERIFY(fenster.isNull());
    } else {
        QCOMPARE(anzahl(umgebung), vorher);
        // After No the window stays open with its button enabled, so the download can be started
        // again.
        QVERIFY(fenster->findChild<QPushButton*>(QStringLiteral("cmdDownload"))->isEnabled());
        // The window did not close itself in this branch, so the test has to delete it.
        delete fenster;
    }
}

void tst_BLZImport::fensterMeldetFehlgeschlagenenDownload()
{
    Testumgebung umgebung;
    QTemporaryDir ordner;
    const int vorher = anzahl(umgebung);
    // The path lies in the test's own empty folder, so the file is certain not to exist.
    Einstellungen::schreiben(QStringLiteral("BLZUpdateAdresse"),
        QUrl::fromLocalFile(ordner.filePath(QStringLiteral("fehlt.csv"))).toString());
    QList<MeldungsInhalt> meldungen;
    meldungenAbfangen([&](const MeldungsInhalt& m) {
        meldungen.append(m);
        return Antwort::Ja;
    });
    // A failed download leaves the window open, so it can live on the stack here, unlike in the
    // tests where success deletes it.
    frmUpdate fenster;
    fenster.show();
    auto* download = fenster.findChild<QPushButton*>(QStringLiteral("cmdDownload"));
    download->click();
    QTRY_VERIFY(meldungen.size() >= 2);
    meldungenAbfangen({});
    QCOMPARE(meldungen.at(1).symbol, Symbol::Fehler);
    QVERIFY2(meldungen.at(1).text.startsWith(QLatin1String("Die Bankleitzahlen konnten nicht heruntergeladen werden")),
        qPrintable(meldungen.at(1).text));
    // The button must be usable again after the failure, so that a second attempt is possible.
    QVERIFY(download->isEnabled());
    QCOMPARE(anzahl(umgebung), vorher);
}

// The tests create widgets and therefore need the main function with a full application object.
// The moc file is included below because the Q_OBJECT class is defined in this source file and not
// in a header.
QTEST_MAIN(tst_BLZImport)
#include "tst_BLZImport.moc"
