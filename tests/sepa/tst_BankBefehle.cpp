/*
 * Calls three command functions with argument lists and compares the status they return: 0 for
 * success, 1 for rejected input, 2 for missing arguments. The calculation also gets the folder of
 * a temporary test environment. The import test writes its content to a file, lets the command
 * read it and then counts the rows of the bank directory over a connection of its own, so it sees
 * what has really been stored in the database file.
 */
#include "BankBefehle.h"
#include "Bankleitzahldateien.h"
#include "Datenbank.h"
#include "Testumgebung.h"

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

/// tavctl iban-berechnen, iban-pruefen und blz-import mit ihren Rückgabewerten.
class tst_BankBefehle : public QObject {
    Q_OBJECT

private slots:
    void ibanBerechnen_data();
    void ibanBerechnen();
    void ibanPruefen_data();
    void ibanPruefen();
    void blzImport_data();
    void blzImport();
};

namespace {

const QString Pruefverbindung = QStringLiteral("tst_pruefung");

// Yields -1 when the database cannot be opened or the query fails, a value that no expected row
// count equals. The connection is closed on both paths.
int blzAnzahl(const QString& datenbank)
{
    int anzahl = -1;
    if (!datenbankOeffnen(datenbank, Pruefverbindung).istFehler()) {
        // The query lives in this inner block so that it is gone before the connection is closed;
        // Qt warns when a connection is removed while a query still uses it.
        QSqlQuery q(QSqlDatabase::database(Pruefverbindung, false));
        if (q.exec(QStringLiteral("SELECT count(*) FROM BLZ")) && q.next())
            anzahl = q.value(0).toInt();
    }
    verbindungSchliessen(Pruefverbindung);
    return anzahl;
}

} // namespace

void tst_BankBefehle::ibanBerechnen_data()
{
    QTest::addColumn<QStringList>("werte");
    QTest::addColumn<int>("status");
    QTest::newRow("Deutschland") << QStringList { QStringLiteral("DE"), QStringLiteral("37040044"),
        QStringLiteral("532013000") }
                                 << 0;
    QTest::newRow("Land ohne Format") << QStringList { QStringLiteral("XX"), QStringLiteral("37040044"),
        QStringLiteral("532013000") } << 1;
    QTest::newRow("zu wenige Argumente") << QStringList { QStringLiteral("DE"), QStringLiteral("37040044") } << 2;
}

void tst_BankBefehle::ibanBerechnen()
{
    QFETCH(QStringList, werte);
    QFETCH(int, status);
    Testumgebung umgebung;
    // The folder option goes behind the values of the row. In the short row it must not pass for
    // the missing account number, so the status stays 2.
    QCOMPARE(ibanBerechnenBefehl(werte + QStringList { QStringLiteral("--programmordner"), umgebung.programmordner() }),
        status);
}

void tst_BankBefehle::ibanPruefen_data()
{
    QTest::addColumn<QStringList>("werte");
    QTest::addColumn<int>("status");
    QTest::newRow("gültig") << QStringList { QStringLiteral("DE89370400440532013000") } << 0;
    QTest::newRow("gültig in Gruppen") << QStringList { QStringLiteral("DE89"), QStringLiteral("3704"),
        QStringLiteral("0044"), QStringLiteral("0532"), QStringLiteral("0130"), QStringLiteral("00") }
                                       << 0;
    QTest::newRow("ungültig") << QStringList { QStringLiteral("DE89370400440532013001") } << 1;
    QTest::newRow("ohne IBAN") << QStringList() << 2;
}

void tst_BankBefehle::ibanPruefen()
{
    QFETCH(QStringList, werte);
    QFETCH(int, status);
    QCOMPARE(ibanPruefenBefehl(werte), status);
}

void tst_BankBefehle::blzImport_data()
{
    QTest::addColumn<QByteArray>("inhalt");
    QTest::addColumn<bool>("erzwingen");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("zeilen");
    // One record of fixed width: the padding brings the fields to 67 + 5 + 35 + 27 + 5 + 11 + 2 +
    // 6 + 1 + 1 + 8 = 168 characters before the line end.
    const QByteArray bundesbank = QByteArray("100000001Bundesbank").leftJustified(67, ' ') + "10591"
        + QByteArray("Berlin").leftJustified(35, ' ') + QByteArray("BBk Berlin").leftJustified(27, ' ') + "20100"
        + "MARKDEF1100" + "09" + "011380" + "U" + "0" + "00000000" + "\r\n";
    const QByteArray semikolon("BLZ;Merkmal;Name;PLZ;Ort;Kurz;PAN;BIC;P;D;A;L;N\n"
                               "10000000;1;Bundesbank;;;;;;;;;;\n20000000;1;Zweite;;;;;;;;;;\n");
    // -1: das Verzeichnis behält seine Zeilen.
    QTest::newRow("vollständige Datei") << mitgelieferteBankleitzahlen() << false << 0 << -1;
    QTest::newRow("50 Zeilen ohne --erzwingen") << mitgelieferteBankleitzahlen(50) << false << 1 << -1;
    QTest::newRow("50 Zeilen mit --erzwingen") << mitgelieferteBankleitzahlen(50) << true << 0 << 50;
    QTest::newRow("Bundesbank-Datei mit --erzwingen") << bundesbank << true << 0 << 1;
    QTest::newRow("Semikolon-Datei mit --erzwingen") << semikolon << true << 0 << 2;
    // The blank keeps the record at its full width, so just the digits are wrong. The first record
    // is valid, yet one bad record rejects the whole file even with --erzwingen.
    QTest::newRow("siebenstellige Bankleitzahl mit --erzwingen")
        << bundesbank + QByteArray(bundesbank).replace("10000000", "1000000 ") << true << 1 << -1;
    QTest::newRow("leere Datei") << QByteArray() << true << 1 << -1;
}

void tst_BankBefehle::blzImport()
{
    QFETCH(QByteArray, inhalt);
    QFETCH(bool, erzwingen);
    QFETCH(int, status);
    QFETCH(int, zeilen);
    Testumgebung umgebung;
    // Counted before the import, because the rows marked -1 are compared with this number
    // afterwards.
    const int vorher = umgebung.wert(QStringLiteral("SELECT count(*) FROM BLZ")).toInt();
    QTemporaryDir ordner;
    const QString datei = ordner.filePath(QStringLiteral("blz.txt"));
    QFile f(datei);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(inhalt);
    // Closing writes the buffered content to disk before the command opens the file.
    f.close();
    // This command receives its program folder through the environment, since the argument list
    // holds no --programmordner here.
    qputenv("TAV_PROGRAMMORDNER", umgebung.programmordner().toLocal8Bit());
    QCOMPARE(blzImportBefehl(erzwingen ? QStringList { QStringLiteral("--erzwingen"), datei } : QStringList { datei }),
        status);
    qunsetenv("TAV_PROGRAMMORDNER");
    QCOMPARE(blzAnzahl(umgebung.datenbankdatei()), zeilen < 0 ? vorher : zeilen);
}

QTEST_GUILESS_MAIN(tst_BankBefehle)
#include "tst_BankBefehle.moc"
