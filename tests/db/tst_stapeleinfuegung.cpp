/*
 * Writes rows through Stapeleinfuegung and checks what arrives in the table, in part against the
 * same values written by a prepared QSqlQuery. Rows go in through zeile and may wait there for
 * their batch; abschliessen sends what is left, so reading back comes after that call. Both calls
 * can return an error, and the tests look at each result. Each test sets up its own Testumgebung
 * and a temporary table Probe.
 */
#include "Geld.h"
#include "Stapeleinfuegung.h"
#include "Testumgebung.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

/**
 * Viele Zeilen auf einmal: dieselben gespeicherten Werte wie über QSqlQuery, alle Zeilen über
 * mehrere Stapel, und ein Fehler wird gemeldet statt verschluckt.
 */
class tst_stapeleinfuegung : public QObject {
    Q_OBJECT

    static const QStringList& spalten()
    {
        // The order is binding: zeile takes its values by position, Nr first, and the six others
        // follow in the order in which zeileLesen selects them.
        static const QStringList namen { QStringLiteral("Nr"), QStringLiteral("Text"), QStringLiteral("Betrag"),
            QStringLiteral("Tag"), QStringLiteral("Zeitpunkt"), QStringLiteral("Ja"), QStringLiteral("Anteil") };
        return namen;
    }

    static void probetabelle(const Testumgebung& u)
    {
        // A temporary table belongs to the connection that created it, so writing and reading both
        // have to go through u.db().
        QSqlQuery q(u.db());
        QVERIFY2(q.exec(QStringLiteral("CREATE TEMPORARY TABLE Probe (Nr BIGINT PRIMARY KEY, Text TEXT, "
                                       "Betrag NUMERIC(19,4), Tag DATE, Zeitpunkt TIMESTAMP, Ja BOOLEAN, "
                                       "Anteil DOUBLE PRECISION)")),
            qPrintable(q.lastError().text()));
    }

    static QVariantList zeileLesen(const Testumgebung& u, qint64 nr)
    {
        QSqlQuery q(u.db());
        q.prepare(QStringLiteral("SELECT Text, Betrag, Tag, Zeitpunkt, Ja, Anteil FROM Probe WHERE Nr = ?"));
        q.addBindValue(nr);
        // Stays empty if the query fails or the number isn't there; a row that was found gives six
        // values, NULLs included.
        QVariantList werte;
        if (q.exec() && q.next())
            for (int i = 0; i < q.record().count(); ++i)
                werte.append(q.value(i));
        return werte;
    }

private slots:
    void gleicheWerteWieEinzeln_data()
    {
        QTest::addColumn<QVariantList>("werte");
        const QDateTime zeitpunkt(QDate(2026, 12, 15), QTime(2, 30, 5, 123));
        QTest::newRow("gefüllt") << QVariantList { QStringLiteral("Jürgen Müller-Łukasz"),
            Geld::ausCent(1234567).datenbankwert(), QDate(2026, 2, 28), zeitpunkt, true, 0.125 };
        // QString("") is empty but not null. The next row has the null QString() in the same
        // place, so the pair shows whether the two are kept apart.
        QTest::newRow("leer und null") << QVariantList { QString(""), QVariant(), QVariant(), QVariant(), false,
            QVariant() };
        // Ein Text, ein Datum oder ein Zeitpunkt ohne Wert wird NULL, nicht leerer Text.
        QTest::newRow("leere Typen") << QVariantList { QString(), QVariant(), QDate(), QDateTime(), false, QVariant() };
        // -0.0833 is -833 ten-thousandths and needs all four decimals of NUMERIC(19,4); rounded to
        // cents it would come back as -0.08.
        QTest::newRow("negativ, Bruchteil von Cent")
            << QVariantList { QStringLiteral("x"), Geld::ausVariant(QStringLiteral("-0.0833")).datenbankwert(),
                   QDate(1999, 12, 31), QDateTime(QDate(2000, 1, 1), QTime(0, 0)), false, -3.5 };
    }

    void gleicheWerteWieEinzeln()
    {
        QFETCH(QVariantList, werte);
        Testumgebung u;
        probetabelle(u);
        QSqlQuery einzeln(u.db());
        QVERIFY(einzeln.prepare(
            QStringLiteral("INSERT INTO Probe (Nr, Text, Betrag, Tag, Zeitpunkt, Ja, Anteil) VALUES (?, ?, ?, ?, ?, ?, ?)")));
        // The data rows hold no number, so it is put in front: 1 for the single insert,
        // grosseNummer for the batch.
        QVERIFY(!abfrageAusfuehren(einzeln, QVariantList { 1 } + werte).istFehler());

        // 2^40 + 7 = 1099511627783 needs more than 32 bits. Cut down to 32 bits it would be 7, and
        // zeileLesen would find no row under the full number.
        const qint64 grosseNummer = (qint64(1) << 40) + 7;
        Stapeleinfuegung stapel(u.db(), QStringLiteral("Probe"), spalten());
        QVERIFY(!stapel.zeile(QVariantList { grosseNummer } + werte).istFehler());
        QVERIFY(!stapel.abschliessen().istFehler());

        // The reference is what the database returns for the single insert, not werte itself,
        // because a driver may hand back another type than the one bound.
        const QVariantList erwartet = zeileLesen(u, 1);
        const QVariantList gelesen = zeileLesen(u, grosseNummer);
        QCOMPARE(gelesen.size(), erwartet.size());
        // QVariant can treat numbers of different types as equal, so null state and type are
        // compared on their own before the value.
        for (qsizetype i = 0; i < erwartet.size(); ++i) {
            QCOMPARE(gelesen.at(i).isNull(), erwartet.at(i).isNull());
            QCOMPARE(gelesen.at(i).typeId(), erwartet.at(i).typeId());
            QCOMPARE(gelesen.at(i), erwartet.at(i));
        }
    }

    /**
     * Tage und Zeitpunkte nacheinander in einem Stapel: jeder kommt so an, wie Qt ihn einzeln
     * schriebe, auch wenn der vorige gleich aussah (gleiche Uhrzeit in UTC, eine Millisekunde
     * später, Jahre am Rand des Kalenders).
     */
    void tageUndZeitpunkteNacheinander()
    {
        Testumgebung u;
        probetabelle(u);
        const QDateTime ortszeit(QDate(2026, 12, 15), QTime(6, 0, 0, 0));
        // Two equal rows come first, then one that is a millisecond later. The UTC and offset rows
        // keep the clock reading of 6:00 but fix the instant differently: with 3600 seconds of
        // offset it is 5:00 UTC. After the empty row the first value returns, so nothing may be
        // carried over from the NULLs.
        const QList<std::pair<QDate, QDateTime>> folge = {
            { QDate(2026, 12, 15), ortszeit },
            { QDate(2026, 12, 15), ortszeit },
            { QDate(2027, 1, 1), ortszeit.addMSecs(1) },
            { QDate(1, 1, 1), QDateTime(ortszeit.date(), ortszeit.time(), Qt::UTC) },
            { QDate(9999, 12, 31), QDateTime(ortszeit.date(), ortszeit.time(), Qt::OffsetFromUTC, 3600) },
            { QDate(), QDateTime() },
            { QDate(2026, 12, 15), ortszeit },
        };
        QSqlQuery einzeln(u.db());
        QVERIFY(einzeln.prepare(QStringLiteral("INSERT INTO Probe (Nr, Ja, Tag, Zeitpunkt) VALUES (?, ?, ?, ?)")));
        // Names four columns of the table, in the order of the values passed below; the others
        // stay NULL in both ways of writing.
        Stapeleinfuegung stapel(
            u.db(), QStringLiteral("Probe"), { QStringLiteral("Nr"), QStringLiteral("Ja"), QStringLiteral("Tag"), QStringLiteral("Zeitpunkt") });
        for (qsizetype i = 0; i < folge.size(); ++i) {
            const auto& [tag, zeitpunkt] = folge.at(i);
            // Partners sit 100 apart: the first step writes numbers 1 and 101, the seventh 7 and
            // 107.
            QVERIFY(!abfrageAusfuehren(einzeln, { int(i + 1), false, tag, zeitpunkt }).istFehler());
            QVERIFY(!stapel.zeile({ int(i + 101), false, tag, zeitpunkt }).istFehler());
        }
        QVERIFY(!stapel.abschliessen().istFehler());
        for (qsizetype i = 0; i < folge.size(); ++i)
            QCOMPARE(zeileLesen(u, i + 101), zeileLesen(u, i + 1));
    }

    /// Mehr Werte, als eine Anweisung auf dem Server trägt: alle Zeilen kommen an, die Summe stimmt auf den Cent.
    void vieleZeilenUeberMehrereStapel()
    {
        Testumgebung u;
        probetabelle(u);
        // 2503 rows of seven columns make 17521 values. As 2503 is prime, batches of a fixed size
        // between 2 and 2502 rows can't come out even, which leaves a remainder for abschliessen.
        constexpr int Anzahl = 2503;
        Stapeleinfuegung stapel(u.db(), QStringLiteral("Probe"), spalten());
        Geld summe;
        for (int i = 1; i <= Anzahl; ++i) {
            // Row 1 holds 1,01 and row 2503 holds 2528,03. No amount is zero, so a single lost or
            // doubled row changes the sum.
            const Geld betrag = Geld::ausCent(i * 101);
            summe += betrag;
            QVERIFY(!stapel.zeile({ i, QStringLiteral("Zeile %1").arg(i), betrag.datenbankwert(), QDate(2026, 1, 1),
                                     QVariant(), i % 2 == 0, QVariant() })
                         .istFehler());
        }
        QVERIFY(!stapel.abschliessen().istFehler());
        QSqlQuery q(u.db());
        QVERIFY(q.exec(QStringLiteral("SELECT COUNT(*), SUM(Betrag), MAX(Text) FROM Probe WHERE Nr BETWEEN 1 AND 2503")));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), Anzahl);
        QCOMPARE(Geld::ausVariant(q.value(1)), summe);
        // MAX compares as text: 9 sorts after 2, so Zeile 999 stands above Zeile 2503.
        QCOMPARE(q.value(2).toString(), QStringLiteral("Zeile 999"));
    }

    /// Ein doppelter Schlüssel ist ein Fehler mit seiner Nummer, spätestens beim Abschluss.
    void fehlerWirdGemeldet()
    {
        Testumgebung u;
        probetabelle(u);
        Stapeleinfuegung stapel(u.db(), QStringLiteral("Probe"), spalten());
        DbFehler fehler;
        // The second 5 breaks the primary key. It may come to light in zeile or when the rest is
        // sent, so the first error is kept and abschliessen is called if there was none so far.
        for (int nr : { 5, 6, 5 })
            if (!fehler.istFehler())
                fehler = stapel.zeile({ nr, QString(), QVariant(), QVariant(), QVariant(), false, QVariant() });
        if (!fehler.istFehler())
            fehler = stapel.abschliessen();
        QCOMPARE(fehler.nummer, qint64(Jet::DoppelterSchluessel));
    }
};

QTEST_GUILESS_MAIN(tst_stapeleinfuegung)
#include "tst_stapeleinfuegung.moc"
