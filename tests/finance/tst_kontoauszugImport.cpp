/*
 * Writes small CSV, camt.053 and ZIP statements, imports them into the database of a Testumgebung
 * and checks the result object, the stored rows, the matched direct debits and the log.
 * Kontoauszugsdaten::anlegen comes first in the database tests: it supplies the account and the
 * members and debit runs against which returns are matched, in which SepaIndex names the run and
 * SepaPos the position. Some tests stay below the import and call the readers directly on bytes or
 * a path. The later tests take a row from the list and cancel its member with MitgliedKuendigen,
 * then check member, position and row together. The temporary folder and the fixed date m_heute
 * are shared by the tests, the database is not.
 */
#include "Datenbank.h"
#include "Geld.h"
#include "KontoauszugCamt.h"
#include "KontoauszugDatei.h"
#include "KontoauszugImport.h"
#include "Kontoauszuege.h"
#include "Kontoauszugsdaten.h"
#include "Testumgebung.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include <zip.h>

/**
 * Einlesen von Kontoauszügen (CSV und camt.053): Zeichensätze, abgelehnte Dateien, alles oder
 * nichts, doppelte Dateien, Zuordnung der Rücklastschriften; Kündigen aus einer Auszugszeile.
 */
class tst_kontoauszugImport : public QObject {
    Q_OBJECT

    const QDate m_heute { 2026, 12, 6 };
    // Shared by all tests of the class and removed with the test object. A later file of the same
    // name replaces the earlier one, so a test may write r.csv twice with different content.
    QTemporaryDir m_ordner;

    static QByteArray csvKopf()
    {
        // There are 17 columns, and the test rows depend on their positions: 2 is the booking day,
        // 5 the purpose, 7 the mandate, 8 the end-to-end reference, 10 and 11 original amount and
        // fee, 12 the name, 13 the IBAN, 15 the amount, 16 the currency, 17 the info. In
        // "A;;;;;;;;;;1,00" ten semicolons lead from column 5 to column 15. Adding a column here
        // would shift the meaning of all rows below.
        return "Auftragskonto;Buchungstag;Valutadatum;Buchungstext;Verwendungszweck;Glaeubiger ID;Mandatsreferenz;"
               "Kundenreferenz (End-to-End);Sammlerreferenz;Lastschrift Ursprungsbetrag;Auslagenersatz Ruecklastschrift;"
               "Beguenstigter/Zahlungspflichtiger;Kontonummer/IBAN;BIC (SWIFT-Code);Betrag;Waehrung;Info\r\n";
    }

    /// Die Zeilen, die heute für Mandant 1 eingelesen wurden, so wie die Liste des Fensters sie liest.
    QList<Kontoauszugseintrag> heuteEingelesen() const
    {
        // The period filters by the day of the import, not by the booking day: a row booked on
        // 10.01.2028 is found as well if it was imported with m_heute. Rows imported with another
        // date would be missing here, while zeilen() counts them.
        DbFehler fehler;
        const QList<Kontoauszugseintrag> liste = KontoauszuegeLesen(1, m_heute, m_heute, &fehler);
        // QVERIFY contains a plain return and cannot stand in a function that returns a list, so a
        // failed read ends the whole program instead of passing as an empty list.
        if (fehler.istFehler())
            qFatal("Kontoauszüge nicht gelesen: %s", qPrintable(fehler.text));
        return liste;
    }

    QString datei(const QString& name, const QByteArray& inhalt)
    {
        // WriteOnly truncates an existing file, so nothing of an earlier test's content remains
        // behind a shorter new one. The name plays no part in recognising the format; some tests
        // deliberately pass names such as u16 or auszug.dat.
        const QString pfad = m_ordner.filePath(name);
        QFile f(pfad);
        // Comparing the written length also catches a partly written file, which would otherwise
        // look like a fault of the reader under test.
        if (!f.open(QIODevice::WriteOnly) || f.write(inhalt) != inhalt.size())
            qFatal("Testdatei %s nicht geschrieben", qPrintable(pfad));
        return pfad;
    }

    /// Ein ZIP-Archiv mit diesen Einträgen (Name, Inhalt); leer, wenn es nicht entstand.
    static QByteArray zipArchiv(const QList<std::pair<const char*, QByteArray>>& eintraege)
    {
        zip_error_t fehler;
        zip_error_init(&fehler);
        // The archive is built in memory: a null buffer of length 0 is an empty, growing target
        // that libzip fills when the archive is closed.
        zip_source_t* ziel = zip_source_buffer_create(nullptr, 0, 0, &fehler);
        // zip_open_from_source takes over the source and zip_close releases it. The extra
        // reference keeps it alive past the close so that the finished bytes can still be read;
        // zip_source_free at the end gives that reference back.
        zip_source_keep(ziel);
        zip_t* archiv = zip_open_from_source(ziel, ZIP_TRUNCATE, &fehler);
        zip_error_fini(&fehler);
        // The sources borrow the bytes without copying them (last argument 0), and libzip reads
        // them no earlier than zip_close. The entries must therefore live until then, which the
        // reference parameter ensures.
        for (const auto& [name, inhalt] : eintraege)
            if (zip_file_add(archiv, name, zip_source_buffer(archiv, inhalt.constData(), inhalt.size(), 0), ZIP_FL_ENC_UTF_8) < 0)
                qFatal("ZIP-Eintrag %s nicht angelegt", name);
        QByteArray daten;
        // The archive is complete only after a successful close, so reading starts after it. If
        // closing or opening fails, daten stays empty and the caller sees an empty archive.
        if (zip_close(archiv) == 0 && zip_source_open(ziel) == 0) {
            zip_stat_t info;
            zip_source_stat(ziel, &info);
            // The size comes from the finished source, and a read that delivers fewer bytes clears
            // the buffer. A half archive would otherwise reach the test and fail there for the
            // wrong reason.
            daten.resize(qsizetype(info.size));
            if (zip_source_read(ziel, daten.data(), info.size) != zip_int64_t(info.size))
                daten.clear();
            zip_source_close(ziel);
        }
        zip_source_free(ziel);
        return daten;
    }

    /// Ein camt.053-Dokument aus diesen Auszügen (den Inhalten der <Stmt>-Elemente).
    static QByteArray camtDokument(const QList<QByteArray>& auszuege)
    {
        // The namespace is that of version .001.08, and each element of the list becomes its own
        // Stmt with the same account. Passing one statement twice therefore gives a document that
        // contains it twice, which the duplicate tests use. Some tests replace parts of this text
        // literally, so changes to its wording must be carried over there.
        QByteArray d = "<?xml version=\"1.0\"?><Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.08\">"
                       "<BkToCstmrStmt><GrpHdr><MsgId>A</MsgId></GrpHdr>";
        for (const QByteArray& a : auszuege)
            d += "<Stmt><Acct><Id><IBAN>" + Kontoauszugsdaten::EigeneIBAN.toUtf8() + "</IBAN></Id></Acct>" + a + "</Stmt>";
        return d + "</BkToCstmrStmt></Document>";
    }

    static QByteArray camtGutschrift(const char* tag, const char* betrag, const char* zweck)
    {
        // The day is given in ISO form and the amount with a decimal point, unlike the CSV rows.
        // The name sits inside Pty and the status inside Cd, as version .08 has it; the test for
        // .02 turns the name into the older form by text replacement.
        return QByteArray("<Ntry><Amt Ccy=\"EUR\">") + betrag + "</Amt><CdtDbtInd>CRDT</CdtDbtInd><Sts><Cd>BOOK</Cd></Sts>"
            + "<BookgDt><Dt>" + tag + "</Dt></BookgDt><NtryDtls><TxDtls><RltdPties><Dbtr><Pty><Nm>Eva Adler</Nm></Pty>"
            + "</Dbtr><DbtrAcct><Id><IBAN>" + Kontoauszugsdaten::IbanMitglied101.toUtf8() + "</IBAN></Id></DbtrAcct>"
            + "</RltdPties><RmtInf><Ustrd>" + zweck + "</Ustrd></RmtInf></TxDtls></NtryDtls></Ntry>";
    }

    static int zeilen(const Testumgebung& u)
    {
        // Counts the whole table without regard to client or import date. That makes it the check
        // for "nothing was stored", which the filtered list could not give.
        return u.wert(QStringLiteral("SELECT COUNT(*) FROM Kontoauszuege")).toInt();
    }

    static int logbucheintraege(
        const Testumgebung& u, const QString& beschreibung, const QString& funktion, const QString& grund)
    {
        // The reason is looked for anywhere in Description, since the database text may be
        // surrounded by more words, while Beschreibung and Funktionsname have to match in full. A
        // failed query gives -1, so that it cannot pass for "no entry".
        QSqlQuery q(u.db());
        q.prepare(QStringLiteral("SELECT COUNT(*) FROM Logbuch WHERE Beschreibung = ? AND Funktionsname = ? "
                                 "AND Description LIKE ?"));
        q.addBindValue(beschreibung);
        q.addBindValue(funktion);
        q.addBindValue(u'%' + grund + u'%');
        return q.exec() && q.next() ? q.value(0).toInt() : -1;
    }

private slots:
    void csvDateien_data()
    {
        // An empty fehlerEnthaelt means that the import has to succeed; otherwise the message must
        // contain the text. The second column is the number of rows stored, and it is 0 in the
        // rows that expect an error, even where a correct line comes before the faulty one.
        QTest::addColumn<QByteArray>("inhalt");
        QTest::addColumn<int>("eingelesen");
        QTest::addColumn<QString>("fehlerEnthaelt");
        // An empty file and one with nothing but the header are valid statements without bookings:
        // success with 0 rows, not an error.
        QTest::newRow("leere Datei") << QByteArray() << 0 << QString();
        QTest::newRow("nur Kopfzeile") << csvKopf() << 0 << QString();
        // The semicolon at the end opens an 18th, empty field behind the 17 columns. It is
        // tolerated, while the row with y and z behind column 17 further down is refused.
        QTest::newRow("Kopf und Zeilen mit Semikolon am Ende")
            << csvKopf() + "DE02120300000000202051;01.12.26;01.12.26;GUTSCHRIFT;Beitrag;;;;;;;Eva Adler;"
                           "DE89370400440532013000;COBADEFFXXX;25,00;EUR;Umsatz gebucht;\r\n"
            << 1 << QString();
        // The length 13 is passed explicitly because the text contains two zero bytes, and the
        // constructor without a length would stop at the first of them.
        QTest::newRow("Binärdaten") << QByteArray("PK\x01\x02\x00\x00garbage", 13) << 0 << QStringLiteral("Binärdaten");
        QTest::newRow("fremde CSV") << QByteArray("Name;Vorname\r\nAdler;Eva\r\n") << 0
                                    << QStringLiteral("kein Kontoauszug");
        QTest::newRow("zu viele Felder in Zeile 3")
            << csvKopf() + "DE02120300000000202051;01.12.2026;;;A;;;;;;;;;;1,00;EUR;\r\nDE02120300000000202051;01.12.2026;;;B;;;;;;;;;;1,00;EUR;x;y;z\r\n" << 0
            << QStringLiteral("Zeile 3");
        QTest::newRow("kein Betrag in Zeile 2")
            << csvKopf() + "DE02120300000000202051;01.12.2026;;;A;;;;;;;;;;zwölf;EUR;\r\n" << 0 << QStringLiteral("Zeile 2");
        // Without the header the first booking would have to be taken for column names, so the
        // file is refused instead of losing that booking without a word.
        QTest::newRow("ohne Kopfzeile")
            << QByteArray("DE02120300000000202051;01.12.2026;;;A;;;;;;;;;;1,00;EUR;\r\nDE02120300000000202051;02.12.2026;;;B;;;;;;;;;;2,00;EUR;\r\n") << 0
            << QStringLiteral("Kopfzeile fehlt");
        // A line of blanks, an empty line and a line of nothing but semicolons are all passed
        // over, which leaves the single real booking.
        QTest::newRow("leere und Leerzeichenzeilen zählen nicht")
            << csvKopf() + " \r\n\r\nDE02120300000000202051;01.12.2026;;;A;;;;;;;;;;1,00;EUR;\r\n;;;;;;;;;;;;;;;;\r\n" << 1 << QString();
        // Die Meldung nennt die Zeile der Datei: leere Zeilen und Umbrüche im Zweck zählen mit.
        QTest::newRow("kein Betrag in Zeile 6 nach leeren Zeilen")
            << csvKopf() + "\r\nDE02120300000000202051;01.12.2026;;;\"Zweck über\r\nzwei Zeilen\";;;;;;;;;;1,00;EUR;\r\n\r\n"
                           "DE02120300000000202051;01.12.2026;;;B;;;;;;;;;;zwölf;EUR;\r\n"
            << 0 << QStringLiteral("Zeile 6:");
        QTest::newRow("zu viele Felder in Zeile 4 nach Leerzeile")
            << csvKopf() + "\nDE02120300000000202051;01.12.2026;;;A;;;;;;;;;;1,00;EUR;\nDE02120300000000202051;01.12.2026;;;B;;;;;;;;;;1,00;EUR;x;y;z\n" << 0
            << QStringLiteral("Zeile 4:");
        // The text has the right shape, but February has no 31st day; the check is for a real
        // calendar date, not for the pattern alone.
        QTest::newRow("kein Datum in Zeile 2")
            << csvKopf() + "DE02120300000000202051;31.02.2026;;;A;;;;;;;;;;1,00;EUR;\r\n" << 0 << QStringLiteral("Zeile 2");
        // Ein Anführungszeichen, das nicht schließt, machte aus zwei Buchungen eine.
        QTest::newRow("offenes Anführungszeichen verschluckt die nächste Zeile")
            << csvKopf() + "DE02120300000000202051;01.12.2026;;;\"Beitrag;;;;;;;;;;1,00;EUR;\r\n"
                           "DE02120300000000202051;02.12.2026;;;B\";;;;;;;;;;2,00;EUR;\r\n"
            << 0 << QStringLiteral("Zeile 2:");
        QTest::newRow("Anführungszeichen bis zum Ende offen")
            << csvKopf() + "DE02120300000000202051;01.12.2026;;;A;;;;;;;;;;1,00;EUR;\r\n"
                           "DE02120300000000202051;02.12.2026;;;\"B;;;;;;;;;;2,00;EUR;\r\n"
            << 0 << QStringLiteral("Zeile 3:");
        // After a closing quote a separator or the line end has to follow. "A"B is refused, as it
        // is unclear whether the purpose is A, AB or a damaged text.
        QTest::newRow("Feld geht hinter dem Anführungszeichen weiter")
            << csvKopf() + "DE02120300000000202051;01.12.2026;;;\"A\"B;;;;;;;;;;1,00;EUR;\r\n" << 0
            << QStringLiteral("Zeile 2:");
        // Eine abgebrochene Übertragung: die letzte Zeile ohne Betrag.
        QTest::newRow("letzte Zeile abgeschnitten")
            << csvKopf() + "DE02120300000000202051;01.12.2026;;;A;;;;;;;;;;1,00;EUR;\r\n"
                           "DE02120300000000202051;02.12.2026;;;B;;;;;;;Eva"
            << 0 << QStringLiteral("Zeile 3 ist unvollständig");
        // A missing line end is no fault in itself: this row reaches column 17. The row before it
        // breaks off in column 12, before the amount, and is therefore reported as incomplete.
        QTest::newRow("letzte Zeile vollständig ohne Zeilenende")
            << csvKopf() + "DE02120300000000202051;01.12.2026;;;A;;;;;;;;;;1,00;EUR;Umsatz gebucht" << 1 << QString();
        // Eine Bank bucht in Cent: drei Nachkommastellen sind ein verrutschtes Tausenderzeichen.
        QTest::newRow("Betrag mit Bruchteil eines Cents")
            << csvKopf() + "DE02120300000000202051;01.12.2026;;;A;;;;;;;;;;12,505;EUR;\r\n" << 0
            << QStringLiteral("Zeile 2: \"12,505\"");
        // Column 11 holds the fee. It goes through the same check for whole cents as the amount,
        // and the message quotes the offending field, 3,0001, not the valid -28,00.
        QTest::newRow("Gebühr mit Bruchteil eines Cents")
            << csvKopf() + "DE02120300000000202051;01.12.2026;;RUECKLASTSCHRIFT;A;;;;;25,00;3,0001;;;;-28,00;EUR;\r\n" << 0
            << QStringLiteral("Zeile 2: \"3,0001\"");
        // The point is accepted as a thousands separator when a comma with two decimals follows:
        // 1.234,50 is one amount and not an error.
        QTest::newRow("Betrag mit Tausenderpunkt")
            << csvKopf() + "DE02120300000000202051;01.12.2026;;;A;;;;;;;;;;1.234,50;EUR;\r\n" << 1 << QString();
        // Two dates are wrong in this row. The message has to name the first with its column, so
        // that a user who corrects the file works from left to right.
        QTest::newRow("Datumsfehler nennt das erste falsche Feld")
            << csvKopf() + "DE02120300000000202051;31.02.2026;99.99.2026;;A;;;;;;;;;;1,00;EUR;\r\n" << 0
            << QStringLiteral("\"31.02.2026\" ist kein Datum (Buchungstag)");
    }

    void csvDateien()
    {
        QFETCH(QByteArray, inhalt);
        QFETCH(int, eingelesen);
        QFETCH(QString, fehlerEnthaelt);
        Testumgebung u;
        const qint64 konto = Kontoauszugsdaten::anlegen(u);
        // The date is passed in instead of being taken from the clock, which keeps the stored
        // import date and the searches for it the same on any day the test runs.
        const Kontoauszugsimport e = kontoauszugImportieren(datei(QStringLiteral("a.csv"), inhalt), 1, konto, m_heute);
        QCOMPARE(e.erfolgreich(), fehlerEnthaelt.isEmpty());
        // With an empty expectation contains() is true for any text, so this line checks the
        // failing rows; for the succeeding ones the comparison above decides.
        QVERIFY2(e.fehler.contains(fehlerEnthaelt), qPrintable(e.fehler));
        QCOMPARE(e.eingelesen, eingelesen);
        // The reported number and the table are compared separately: an import that counted rows
        // and then rolled them back would otherwise go unnoticed.
        QCOMPARE(zeilen(u), eingelesen);
    }

    void kurzeZeileLaesstDenRestLeer()
    {
        Testumgebung u;
        const qint64 konto = Kontoauszugsdaten::anlegen(u);
        // The row ends after column 5 but has its line end, so it counts as a short row and not as
        // a broken transfer. The same shortness without a line end is refused in csvDateien.
        const QString pfad = datei(QStringLiteral("kurz.csv"), csvKopf() + "DE02120300000000202051;03.12.2026;;Gutschrift;Spende\r\n");
        QVERIFY(kontoauszugImportieren(pfad, 1, konto, m_heute).erfolgreich());
        QSqlQuery q(u.db());
        QVERIFY(q.exec(QStringLiteral("SELECT Buchungstag, Verwendungszweck, IBAN, Betrag, Zahlungspflichtiger, "
                                      "FirmenID, FirmenBankID, DatumErstellt FROM Kontoauszuege")));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toDate(), QDate(2026, 12, 3));
        QCOMPARE(q.value(1).toString(), QStringLiteral("Spende"));
        // Read as text, NULL and an empty string are equal here. For the amount and the payer the
        // next two checks are stricter and demand NULL: a missing amount must not turn into 0,00.
        QCOMPARE(q.value(2).toString(), QString());
        QVERIFY(q.value(3).isNull());
        QVERIFY(q.value(4).isNull());
        QCOMPARE(q.value(5).toLongLong(), 1);
        QCOMPARE(q.value(6).toLongLong(), konto);
        // DatumErstellt is the date handed to the import, not the booking day of 3 December. The
        // list used by the other tests relies on this column value.
        QCOMPARE(q.value(7).toDate(), m_heute);
    }

    void zeichensaetze_data()
    {
        QTest::addColumn<QByteArray>("zeile");
        // The text holds umlauts, ß, an en dash and the euro sign. The last two separate
        // Windows-1252 from plain Latin-1, where the bytes 0x96 and 0x80 are control characters.
        const QString text = QStringLiteral("DE02120300000000202051;01.12.2026;;Gutschrift;Spende für Hündin – 5 €;;;;;;;Jörg Müßig;;;1.234,56;EUR;\r\n");
        QTest::newRow("UTF-8") << text.toUtf8();
        QTest::newRow("UTF-8 mit BOM") << QByteArray("\xEF\xBB\xBF") + text.toUtf8();
        // Windows-1252: ü ß ö als Latin-1, der Halbgeviertstrich 0x96 und das Euro-Zeichen 0x80.
        QTest::newRow("Windows-1252") << QByteArray("DE02120300000000202051;01.12.2026;;Gutschrift;Spende f\xFCr H\xFCndin \x96 5 \x80;;;;;;;"
                                                    "J\xF6rg M\xFC\xDFig;;;1.234,56;EUR;\r\n");
    }

    void zeichensaetze()
    {
        QFETCH(QByteArray, zeile);
        Testumgebung u;
        const qint64 konto = Kontoauszugsdaten::anlegen(u);
        // The byte order mark has meaning at the very start of a file only. The data row carries
        // it in front of the booking, so it is taken off there, three bytes long, and put before
        // the header.
        QByteArray inhalt = zeile.startsWith("\xEF\xBB\xBF") ? QByteArray("\xEF\xBB\xBF") + csvKopf() + zeile.mid(3)
                                                               : csvKopf() + zeile;
        QVERIFY(kontoauszugImportieren(datei(QStringLiteral("z.csv"), inhalt), 1, konto, m_heute).erfolgreich());
        QCOMPARE(u.wert(QStringLiteral("SELECT Verwendungszweck FROM Kontoauszuege")).toString(),
            QStringLiteral("Spende für Hündin – 5 €"));
        QCOMPARE(u.wert(QStringLiteral("SELECT Zahlungspflichtiger FROM Kontoauszuege")).toString(), QStringLiteral("Jörg Müßig"));
        // The comparison in cents makes the reading of "1.234,56" exact: 123456, with the point as
        // thousands separator and the comma before the cents.
        QCOMPARE(Geld::ausVariant(u.wert(QStringLiteral("SELECT Betrag FROM Kontoauszuege"))), Geld::ausCent(123456));
    }

    /// Eine Datei in UTF-16 (mit Bytereihenfolgemarke) wird gelesen, als CSV wie als camt.053.
    void utf16Dateien_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("zeichensatz");
        // Both texts are kept as UTF-8 and converted in the test, so all four rows share the same
        // purpose and amount: 1.234,56 in the CSV and 1234.56 in the camt document.
        const QByteArray csv = csvKopf() + "DE02120300000000202051;01.12.2026;;Gutschrift;Spende für Hündin – 5 €;;;;;;;Jörg;;;1.234,56;EUR;\r\n";
        const QByteArray camt = camtDokument({ camtGutschrift("2026-12-01", "1234.56", "Spende für Hündin – 5 €") });
        QTest::newRow("CSV UTF-16LE") << csv << int(QStringConverter::Utf16LE);
        QTest::newRow("CSV UTF-16BE") << csv << int(QStringConverter::Utf16BE);
        QTest::newRow("camt UTF-16LE") << camt << int(QStringConverter::Utf16LE);
        QTest::newRow("camt UTF-16BE") << camt << int(QStringConverter::Utf16BE);
    }

    void utf16Dateien()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, zeichensatz);
        // WriteBom puts the mark at the front, from which the reader can tell the byte order. The
        // number from the data table is turned back into the encoding here.
        QStringEncoder utf16(QStringConverter::Encoding(zeichensatz), QStringConverter::Flag::WriteBom);
        const QByteArray inhalt = utf16.encode(QString::fromUtf8(text));
        Testumgebung u;
        const qint64 konto = Kontoauszugsdaten::anlegen(u);
        // The file name has no ending and is the same for CSV and camt. The reader has to tell the
        // two apart by content, after it has dealt with the encoding.
        const Kontoauszugsimport e = kontoauszugImportieren(datei(QStringLiteral("u16"), inhalt), 1, konto, m_heute);
        QVERIFY2(e.erfolgreich(), qPrintable(e.fehler));
        QCOMPARE(e.eingelesen, 1);
        QCOMPARE(u.wert(QStringLiteral("SELECT Verwendungszweck FROM Kontoauszuege")).toString(),
            QStringLiteral("Spende für Hündin – 5 €"));
        QCOMPARE(Geld::ausVariant(u.wert(QStringLiteral("SELECT Betrag FROM Kontoauszuege"))), Geld::ausCent(123456));
    }

    /**
     * Ein Auszug, der ein anderes eigenes Konto nennt als das gewählte, wird abgelehnt: unter dem
     * gewählten Konto gespeichert, träfen seine Rücklastschriften die Einzüge dieses Mandanten.
     * Eine Kontonummer statt einer IBAN (ältere CSV-Exporte) lässt sich nicht vergleichen.
     */
    void auszugEinesAnderenKontos_data()
    {
        QTest::addColumn<QByteArray>("inhalt");
        QTest::addColumn<bool>("kontoDesZweitenMandanten");
        QTest::addColumn<QString>("fehlerEnthaelt");
        const QByteArray fremdeIban = "DE27100777770209299700";
        QByteArray camt = camtDokument({ camtGutschrift("2026-12-01", "10.00", "Spende") });
        // This row has to be added before the next one: replace() changes camt itself, and from
        // then on it names the other account.
        QTest::newRow("camt des gewählten Kontos") << camt << false << QString();
        QTest::newRow("camt eines anderen Kontos")
            << camt.replace(Kontoauszugsdaten::EigeneIBAN.toUtf8(), fremdeIban) << false << QString::fromLatin1(fremdeIban);
        // The row begins with the separator, so that each case can put its own account in front.
        // Used as it is, it has an empty account column.
        const QByteArray csvZeile = ";01.12.2026;;Gutschrift;Spende;;;;;;;Eva;;;10,00;EUR;\r\n";
        QTest::newRow("CSV des gewählten Kontos") << csvKopf() + Kontoauszugsdaten::EigeneIBAN.toUtf8() + csvZeile << false
                                                  << QString();
        QTest::newRow("CSV eines anderen Kontos") << csvKopf() + fremdeIban + csvZeile << false << QString::fromLatin1(fremdeIban);
        // 202051 is the account number at the end of the IBAN in the CSV rows, there padded with
        // zeros to ten digits. Written without the zeros it must still count as the chosen
        // account.
        QTest::newRow("CSV mit Kontonummer") << csvKopf() + "202051" + csvZeile << false << QString();
        // The account column is empty here, so the statement itself gives no ground for refusal.
        // It is the selected account that belongs to client 2 while the import runs for client 1.
        QTest::newRow("Konto eines anderen Mandanten") << csvKopf() + csvZeile << true << QStringLiteral("Mandanten 1");
        // Eine Kontonummer gilt mit der Bankleitzahl des gewählten Kontos; eine falsche IBAN, ein
        // Konto nur unter <Othr><Id> oder ein Text, der kein Konto ist, gehen nicht ungeprüft durch.
        QTest::newRow("CSV mit fremder Kontonummer") << csvKopf() + "1234567" + csvZeile << false << QStringLiteral("1234567");
        // DE03 instead of DE02 differs in the check digits alone. The message has to speak of the
        // check digits, not of another account, because the user then looks for a typing or
        // transfer error.
        QTest::newRow("CSV mit falscher Prüfziffer")
            << csvKopf() + "DE03120300000000202051" + csvZeile << false << QStringLiteral("Prüfziffer");
        // This must match the text that camtDokument writes letter for letter. If the two drifted
        // apart, replace() would find nothing and the cases below would all run with the correct
        // account.
        const QByteArray eigenesKonto = "<Acct><Id><IBAN>" + Kontoauszugsdaten::EigeneIBAN.toUtf8() + "</IBAN></Id></Acct>";
        const auto camtMitKonto = [&](const QByteArray& konto) {
            return camtDokument({ camtGutschrift("2026-12-01", "10.00", "Spende") }).replace(eigenesKonto, konto);
        };
        QTest::newRow("camt mit falscher Prüfziffer")
            << camtMitKonto("<Acct><Id><IBAN>DE03120300000000202051</IBAN></Id></Acct>") << false << QStringLiteral("Prüfziffer");
        QTest::newRow("camt mit Othr des gewählten Kontos")
            << camtMitKonto("<Acct><Id><Othr><Id>202051</Id></Othr></Id></Acct>") << false << QString();
        // 0209299700 is the account part of the foreign IBAN used above, so the comparison also
        // works in the other direction: a bare number of another account is recognised as foreign.
        QTest::newRow("camt mit Othr eines fremden Kontos")
            << camtMitKonto("<Acct><Id><Othr><Id>0209299700</Id></Othr></Id></Acct>") << false << QStringLiteral("0209299700");
        QTest::newRow("camt mit Othr, das kein Konto ist")
            << camtMitKonto("<Acct><Id><Othr><Id>KTO-7</Id></Othr></Id></Acct>") << false << QStringLiteral("weder eine IBAN");
    }

    void auszugEinesAnderenKontos()
    {
        QFETCH(QByteArray, inhalt);
        QFETCH(bool, kontoDesZweitenMandanten);
        QFETCH(QString, fehlerEnthaelt);
        Testumgebung u;
        qint64 konto = Kontoauszugsdaten::anlegen(u);
        // The second client gets a bank account of its own, and konto then points to it. The
        // import below is still called for client 1, which is the mismatch under test.
        if (kontoDesZweitenMandanten) {
            u.sql(QStringLiteral("INSERT INTO FirmenstammExtern (FirmenID, Name) VALUES (2, 'Zweiter Verein')"));
            u.sql(QStringLiteral("INSERT INTO FirmenstammBanken (FirmenID, Bankname, IBAN, SperreJN) "
                                 "VALUES (2, 'Zweite Bank', 'DE27100777770209299700', FALSE)"));
            konto = u.wert(QStringLiteral("SELECT ID FROM FirmenstammBanken WHERE FirmenID = 2")).toLongLong();
        }
        const Kontoauszugsimport e = kontoauszugImportieren(datei(QStringLiteral("k"), inhalt), 1, konto, m_heute);
        QCOMPARE(e.erfolgreich(), fehlerEnthaelt.isEmpty());
        QVERIFY2(e.fehler.contains(fehlerEnthaelt), qPrintable(e.fehler));
        // An accepted statement brings its one booking, a refused one none. The same condition as
        // for the success check is used, so an error that still stored the row would fail here.
        QCOMPARE(zeilen(u), fehlerEnthaelt.isEmpty() ? 1 : 0);
    }

    void scheiternMittendrinSpeichertNichts()
    {
        Testumgebung u;
        const qint64 konto = Kontoauszugsdaten::anlegen(u);
        // The trigger lets the first two inserts pass and aborts the third, which puts the failure
        // in the middle of the import and not at its start.
        u.abbruchAusloeser(QStringLiteral("tst_dritte"), QStringLiteral("BEFORE INSERT ON Kontoauszuege"),
            QStringLiteral("NEW.Verwendungszweck = 'drei'"), QStringLiteral("Platte voll"));
        QByteArray inhalt = csvKopf();
        for (const char* zweck : { "eins", "zwei", "drei", "vier" })
            inhalt += QByteArray("DE02120300000000202051;01.12.2026;;Gutschrift;") + zweck + ";;;;;;;;;;1,00;EUR;\r\n";
        const Kontoauszugsimport e = kontoauszugImportieren(datei(QStringLiteral("m.csv"), inhalt), 1, konto, m_heute);
        QVERIFY(!e.erfolgreich());
        QVERIFY2(e.fehler.contains(QStringLiteral("Zeile 4")), qPrintable(e.fehler));
        QCOMPARE(zeilen(u), 0);
        // Two rows had already been written when the third failed. After the rollback the counter
        // must not report them any more.
        QCOMPARE(e.eingelesen, 0);
        // Der Eintrag im Logbuch bleibt, auch wenn der Auszug zurückgerollt wird.
        QCOMPARE(logbucheintraege(u, QStringLiteral("Fehler beim Schreiben der Kontoauszüge"),
                     QStringLiteral("KontoDatenEinlesen"), QStringLiteral("Platte voll")),
            1);
    }

    void dieselbeDateiZweimal()
    {
        Testumgebung u;
        const qint64 konto = Kontoauszugsdaten::anlegen(u);
        // Zwei gleiche Buchungen eines Tages sind zwei Zeilen, auch beim zweiten Einlesen.
        const QByteArray zeile = "DE02120300000000202051;01.12.2026;;Gutschrift;Spende;;;;;;;Eva Adler;DE89370400440532013000;;10,00;EUR;\r\n";
        // The file holds two equal bookings and one different one. Recognising duplicates within a
        // single statement would store two instead of three and lose 10,00.
        const QString pfad = datei(QStringLiteral("d.csv"), csvKopf() + zeile + zeile
                + "DE02120300000000202051;02.12.2026;;Gutschrift;Beitrag;;;;;;;Eva Adler;DE89370400440532013000;;25,00;EUR;\r\n");
        const Kontoauszugsimport erst = kontoauszugImportieren(pfad, 1, konto, m_heute);
        QCOMPARE(erst.eingelesen, 3);
        QCOMPARE(erst.doppelt, 0);
        // The second import runs a day later. The recognition of a booking must not depend on the
        // import date, or the same file would be stored anew each day.
        const Kontoauszugsimport noch = kontoauszugImportieren(pfad, 1, konto, m_heute.addDays(1));
        QVERIFY(noch.erfolgreich());
        QCOMPARE(noch.eingelesen, 0);
        QCOMPARE(noch.doppelt, 3);
        QCOMPARE(zeilen(u), 3);
    }

    void derselbeAuszugZweimalInEinerDatei_data()
    {
        QTest::addColumn<QByteArray>("inhalt");
        QTest::addColumn<int>("eingelesen");
        QTest::addColumn<int>("doppelt");
        // Zwei gleiche Spenden an einem Tag: sie kommen vor, beide sind Geld auf dem Konto.
        const QByteArray spende = camtGutschrift("2026-12-03", "10.00", "Spende");
        // The statement has three bookings, two of them equal. The expected numbers below are
        // counted in bookings, so a repeated statement adds 3 to the duplicates.
        const QByteArray auszug = spende + spende + camtGutschrift("2026-12-03", "25.00", "Beitrag");
        const QByteArray datei = camtDokument({ auszug });
        QTest::newRow("ein Auszug mit zwei gleichen Buchungen") << datei << 3 << 0;
        // Equal bookings are compared between statements, not within one: the second Stmt needs
        // two donations and one fee, all of which the first has already brought, hence 3 stored
        // and 3 duplicates.
        QTest::newRow("derselbe Auszug zweimal in einem Dokument") << camtDokument({ auszug, auszug }) << 3 << 3;
        // Die Ressourcen, die ein Mac zu jeder Datei ins Archiv legt, sind kein Auszug.
        QTest::newRow("ZIP-Archiv vom Mac")
            << zipArchiv({ { "auszug.xml", datei }, { "__MACOSX/._auszug.xml", QByteArray("\x00\x05\x16\x07\x00\x02", 6) },
                   { "ordner/._auszug.xml", QByteArray("\x00\x05\x16\x07", 4) } })
            << 3 << 0;
        // The path inside the archive does not matter. The copy lies in a folder, yet its three
        // bookings are recognised as those of the first file.
        QTest::newRow("dieselbe Datei zweimal im ZIP-Archiv")
            << zipArchiv({ { "auszug.xml", datei }, { "kopie/auszug.xml", datei } }) << 3 << 3;
        // Die Exporte .02 und .08 desselben Auszugs; der spätere hat eine Buchung mehr.
        QByteArray version02 = camtDokument({ auszug });
        // The older form differs in the namespace and in the missing Pty around the name. Neither
        // may influence how a booking is recognised, since both exports describe the same money.
        version02.replace("camt.053.001.08", "camt.053.001.02").replace("<Pty><Nm>Eva Adler</Nm></Pty>", "<Nm>Eva Adler</Nm>");
        QTest::newRow("zwei Versionen desselben Auszugs im ZIP-Archiv")
            << zipArchiv({ { "auszug_02.xml", version02 },
                   { "auszug_08.xml", camtDokument({ auszug + camtGutschrift("2026-12-03", "10.00", "Spende") }) } })
            << 4 << 3;
        // The first file brings one donation, the second two equal ones. One of those is already
        // there and one is new, so 2 are stored and 1 is a duplicate; the larger number in one
        // statement decides, not the sum of 3.
        QTest::newRow("zwei Auszüge mit je einer gleichen Buchung im ZIP-Archiv")
            << zipArchiv({ { "1.xml", camtDokument({ spende }) }, { "2.xml", camtDokument({ spende + spende }) } }) << 2 << 1;
    }

    /// Was ein Archiv oder Dokument zweimal enthält, zählt wie ein zweiter Import als schon eingelesen;
    /// gleiche Buchungen innerhalb eines Auszugs bleiben alle.
    void derselbeAuszugZweimalInEinerDatei()
    {
        QFETCH(QByteArray, inhalt);
        QFETCH(int, eingelesen);
        QFETCH(int, doppelt);
        Testumgebung u;
        const qint64 konto = Kontoauszugsdaten::anlegen(u);
        const QString pfad = datei(QStringLiteral("auszug.dat"), inhalt);
        const Kontoauszugsimport e = kontoauszugImportieren(pfad, 1, konto, m_heute);
        QVERIFY2(e.erfolgreich(), qPrintable(e.fehler));
        QCOMPARE(e.eingelesen, eingelesen);
        QCOMPARE(e.doppelt, doppelt);
        QCOMPARE(zeilen(u), eingelesen);
        // On the second import all bookings of the file are known. The duplicates are then the sum
        // of both earlier numbers, for the two versions of one statement 4 + 3 = 7, and the table
        // does not grow.
        const Kontoauszugsimport noch = kontoauszugImportieren(pfad, 1, konto, m_heute);
        QCOMPARE(noch.eingelesen, 0);
        QCOMPARE(noch.doppelt, eingelesen + doppelt);
        QCOMPARE(zeilen(u), eingelesen);
    }

    /// Texte aus mehreren Stücken (Entitäten, CDATA) kommen ganz an; mehrere Zwecke hintereinander.
    void camtTexteAusMehrerenStuecken()
    {
        // The purpose mixes plain text, CDATA, a reference and a comment. "&foo;" is plain text
        // inside CDATA, and the & in the comment is no reference either; outside of them the same
        // characters are refused, as abgelehntesXml shows.
        QByteArray buchung = camtGutschrift("2026-12-03", "10.00", "Beitrag <![CDATA[<2026> &foo;]]> &amp; Spende<!-- & -->");
        buchung.replace("<Nm>Eva Adler</Nm>", "<Nm>M&#252;ller &amp; S&#xF6;hne&apos;&quot;&lt;&gt;</Nm>")
            .replace("</Ustrd>", "</Ustrd><Ustrd>Dank</Ustrd>");
        // The bytes go directly into the reader without file, account or database, which leaves
        // the text handling as the only thing tested here.
        const Auszugsdatei d = kontoauszugDatenLesen(camtDokument({ buchung }));
        QVERIFY2(d.gelesen(), qPrintable(d.fehler));
        QCOMPARE(d.zeilen.size(), 1);
        QCOMPARE(d.zeilen.at(0).Name, QStringLiteral("Müller & Söhne'\"<>"));
        // The pieces are joined without additions, the CDATA part without its markers and the
        // comment dropped. The second Ustrd follows with one blank between: "... & Spende" and
        // "Dank".
        QCOMPARE(d.zeilen.at(0).Verwendungszweck, QStringLiteral("Beitrag <2026> &foo; & Spende Dank"));
        QCOMPARE(d.zeilen.at(0).IBAN, Kontoauszugsdaten::IbanMitglied101);
        QCOMPARE(d.zeilen.at(0).Betrag, std::optional(Geld::ausCent(1000)));
        QCOMPARE(d.zeilen.at(0).Waehrung, QStringLiteral("EUR"));
        QCOMPARE(d.zeilen.at(0).Info, QStringLiteral("BOOK"));
    }

    /// Andere Schreibweisen desselben Auszugs: Präfix statt Standardnamensraum, Bytereihenfolgemarke,
    /// UTF-16, ein erklärter Zeichensatz, Zeilenumbrüche zwischen den Elementen, ein Kommentar im Text.
    void camtSchreibweisen_data()
    {
        QTest::addColumn<QByteArray>("inhalt");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("zweck");
        // All cases are made from this one document by replacing text, so name, purpose, day and
        // amount stay comparable and camtSchreibweisen can check the remaining fields with fixed
        // values.
        const QByteArray dokument = camtDokument({ camtGutschrift("2026-12-03", "10.00", "Spende") });
        const QString eva = QStringLiteral("Eva Adler");
        const QString spende = QStringLiteral("Spende");

        QTest::newRow("Standardnamensraum") << dokument << eva << spende;
        // Der Buchungstag als Tag mit Zone oder als Zeitpunkt: gültige Schreibweisen, derselbe Tag.
        for (const char* tag : { "<Dt>2026-12-03+01:00</Dt>", "<Dt>2026-12-03Z</Dt>", "<DtTm>2026-12-03T23:30:00+01:00</DtTm>",
                 "<DtTm>2026-12-03T08:15:00.250</DtTm>" })
            QTest::newRow(tag) << QByteArray(dokument).replace("<Dt>2026-12-03</Dt>", tag) << eva << spende;
        // The namespace is bound to the prefix camt instead of being the default, and the next
        // line adds the prefix to opening and closing tags alike.
        QString praefix = QString::fromUtf8(dokument).replace(QStringLiteral("xmlns="), QStringLiteral("xmlns:camt="));
        // The expression wants a letter after the bracket or the slash. The XML declaration begins
        // with a question mark and stays unchanged; a prefix there would break the document.
        praefix.replace(QRegularExpression(QStringLiteral("<(/?)([A-Za-z])")), QStringLiteral("<\\1camt:\\2"));
        QTest::newRow("Präfix camt:") << praefix.toUtf8() << eva << spende;
        QTest::newRow("UTF-8 mit Bytereihenfolgemarke") << QByteArray("\xEF\xBB\xBF" + dokument) << eva << spende;
        QStringEncoder utf16(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
        QTest::newRow("UTF-16 mit Bytereihenfolgemarke")
            << QByteArray(utf16.encode(QString::fromUtf8(dokument))) << eva << spende;
        // The replacements insert single bytes of Windows-1252, 0xFC for ü and 0x80 for the euro
        // sign. Such a text is not valid UTF-8, so it can be read correctly only if the reader
        // follows the declared encoding.
        QByteArray windows = dokument;
        windows.replace("<?xml version=\"1.0\"?>", "<?xml version=\"1.0\" encoding=\"windows-1252\"?>")
            .replace("Eva Adler", "J\xFCrgen M\xFCller")
            .replace(">Spende<", ">Spende \x80 5<");
        QTest::newRow("erklärt Windows-1252") << windows << QStringLiteral("Jürgen Müller") << QStringLiteral("Spende € 5");
        QByteArray eingerueckt = dokument;
        // Line breaks and blanks go between two tags, where they carry no meaning. They must not
        // get into names or purposes or be taken for a text of their own.
        eingerueckt.replace("><", ">\r\n    <");
        QTest::newRow("Zeilenumbrüche und Einrückung") << eingerueckt << eva << spende;
        QByteArray kommentar = dokument;
        // The comment splits the text into two pieces. The blank after it belongs to the second
        // piece, so "Spende" and " fürs Fest" give exactly one blank between the words.
        kommentar.replace(">Spende<", ">Spende<!-- intern --> fürs Fest<");
        QTest::newRow("Kommentar im Text") << kommentar << eva << QStringLiteral("Spende fürs Fest");
        QByteArray cdata = dokument;
        // Here the element starts with CDATA, followed by plain text and CDATA again. A reader
        // that took the first piece alone would stop at "Spende".
        cdata.replace(">Spende<", "><![CDATA[Spende]]> fürs <![CDATA[Fest]]><");
        QTest::newRow("CDATA zuerst") << cdata << eva << QStringLiteral("Spende fürs Fest");
    }

    void camtSchreibweisen()
    {
        QFETCH(QByteArray, inhalt);
        QFETCH(QString, name);
        QFETCH(QString, zweck);
        // The camt reader is called directly, past the step that distinguishes ZIP, XML and CSV.
        // Byte order marks and encodings therefore have to be handled in this reader too.
        const Auszugsdatei d = kontoauszugCamtLesen(inhalt);
        QVERIFY2(d.gelesen(), qPrintable(d.fehler));
        QCOMPARE(d.zeilen.size(), 1);
        const Kontoauszugszeile& z = d.zeilen.at(0);
        QCOMPARE(z.Name, name);
        QCOMPARE(z.Verwendungszweck, zweck);
        QCOMPARE(z.IBAN, Kontoauszugsdaten::IbanMitglied101);
        // The account named by the statement is delivered with each row; the import compares it
        // with the chosen account before it stores anything.
        QCOMPARE(z.Auftragskonto, Kontoauszugsdaten::EigeneIBAN);
        QCOMPARE(z.Betrag, std::optional(Geld::ausCent(1000)));
        QCOMPARE(z.Waehrung, QStringLiteral("EUR"));
        QCOMPARE(z.Buchungstag, QDate(2026, 12, 3));
        QCOMPARE(z.Info, QStringLiteral("BOOK"));
    }

    void zuGrossEntpacktesArchiv_data()
    {
        QTest::addColumn<QByteArray>("archiv");
        QTest::addColumn<QString>("fehlerEnthaelt");
        constexpr qint64 MB = 1024 * 1024;
        const QByteArray gut = camtDokument({ camtGutschrift("2026-12-03", "10.00", "Spende") });
        // Nullen packen sich auf einen Bruchteil: das Archiv ist klein, entpackt wäre es groß.
        const QByteArray gross = gut + QByteArray(2 * MB, ' ');
        // Each of these files has about 0.8 MB and stays under the limit of 1 MB for one entry,
        // but three of them make about 2.4 MB and exceed the total of 2 MB. The blanks behind the
        // root element are valid XML, so the files are readable under a higher limit.
        const QByteArray halb = gut + QByteArray(MB * 8 / 10, ' ');
        // With over 2 MB the second file breaks the limit for one entry and, with the first, the
        // total as well. The message about the entry is expected, because it tells the user which
        // file is meant.
        QTest::newRow("ein Eintrag zu groß") << zipArchiv({ { "1.xml", gut }, { "2.xml", gross } })
                                            << QStringLiteral("Die Datei \"2.xml\" im ZIP-Archiv ist entpackt größer als 1 MB");
        QTest::newRow("alle zusammen zu groß") << zipArchiv({ { "1.xml", halb }, { "2.xml", halb }, { "3.xml", halb } })
                                               << QStringLiteral("Das ZIP-Archiv ist entpackt größer als 2 MB");
    }

    /// Ein Archiv, das entpackt den Speicher füllte, wird abgelehnt, ohne dass eine Zeile gelesen wird.
    void zuGrossEntpacktesArchiv()
    {
        QFETCH(QByteArray, archiv);
        QFETCH(QString, fehlerEnthaelt);
        constexpr qint64 MB = 1024 * 1024;
        // The packed size stays below half a megabyte. This makes sure that the refusal comes from
        // the unpacked size and not from the size of the archive itself.
        QVERIFY(archiv.size() < MB / 2);
        // The first number limits a single entry, the second the archive as a whole. Small limits
        // let the test do without really large data.
        const Auszugsdatei d = kontoauszugDatenLesen(archiv, Entpackgrenze { MB, 2 * MB });
        QVERIFY(!d.gelesen());
        QVERIFY2(d.fehler.contains(fehlerEnthaelt), qPrintable(d.fehler));
        // In both cases 1.xml is readable on its own. It must not be returned beside the error, as
        // a caller could take it for the whole statement.
        QVERIFY(d.zeilen.isEmpty());
        // Unter der Grenze liest derselbe Leser das Archiv.
        QVERIFY2(kontoauszugDatenLesen(archiv, Entpackgrenze { 4 * MB, 8 * MB }).gelesen(), qPrintable(d.fehler));
    }

    /// Ein Archiv, das nicht gelesen werden kann, sagt auf Deutsch, warum; ein verschlüsseltes sagt das.
    void unlesbaresArchiv_data()
    {
        QTest::addColumn<QByteArray>("archiv");
        QTest::addColumn<QString>("fehlerEnthaelt");
        // The first four bytes are those of a ZIP entry, so the data is treated as an archive and
        // fails there. The message has to say this and not call the file a wrong CSV.
        QTest::newRow("kein Archiv hinter dem Kennzeichen") << QByteArray("PK\x03\x04 kein Archiv")
                                                            << QStringLiteral("kein ZIP-Archiv");
        const QByteArray camt = camtDokument({ camtGutschrift("2026-12-01", "10.00", "Spende") });
        QByteArray verschluesselt;
        {
            zip_error_t fehler;
            zip_error_init(&fehler);
            zip_source_t* ziel = zip_source_buffer_create(nullptr, 0, 0, &fehler);
            zip_source_keep(ziel);
            zip_t* archiv = zip_open_from_source(ziel, ZIP_TRUNCATE, &fehler);
            zip_error_fini(&fehler);
            // The index is needed to set the encryption for this entry. As in zipArchiv the
            // content is borrowed, so camt must exist until zip_close has written it.
            const zip_int64_t index = zip_file_add(archiv, "auszug.xml", zip_source_buffer(archiv, camt.constData(), camt.size(), 0), 0);
            if (index < 0 || zip_file_set_encryption(archiv, zip_uint64_t(index), ZIP_EM_AES_256, "geheim") < 0)
                qFatal("verschlüsselter ZIP-Eintrag nicht angelegt");
            // Encryption takes effect while closing, and the finished bytes can be read only
            // afterwards. If a step fails, verschluesselt stays empty, which unlesbaresArchiv
            // reports first.
            if (zip_close(archiv) == 0 && zip_source_open(ziel) == 0) {
                zip_stat_t info;
                zip_source_stat(ziel, &info);
                verschluesselt.resize(qsizetype(info.size));
                if (zip_source_read(ziel, verschluesselt.data(), info.size) != zip_int64_t(info.size))
                    verschluesselt.clear();
                zip_source_close(ziel);
            }
            zip_source_free(ziel);
        }
        QTest::newRow("verschlüsselt") << verschluesselt << QStringLiteral("verschlüsselt");
    }

    void unlesbaresArchiv()
    {
        QFETCH(QByteArray, archiv);
        QFETCH(QString, fehlerEnthaelt);
        // An empty array means that the archive could not be built in the data function. Without
        // this check an empty input would be tested instead of an encrypted one.
        QVERIFY(!archiv.isEmpty());
        const Auszugsdatei d = kontoauszugDatenLesen(archiv);
        QVERIFY(!d.gelesen());
        QVERIFY2(d.fehler.contains(fehlerEnthaelt), qPrintable(d.fehler));
        // libzip spricht Englisch; die Meldung an den Anwender nicht.
        static const QRegularExpression englisch(QStringLiteral("\\b(Not|archive|zip|error|Error)\\b"));
        // The pattern distinguishes upper and lower case and looks for whole words. The German
        // "ZIP-Archiv" passes, while an appended libzip text such as "Not a zip archive" is found.
        QVERIFY2(!englisch.match(d.fehler).hasMatch(), qPrintable(d.fehler));
        QVERIFY(d.zeilen.isEmpty());
    }

    /// Eine Datei, die sich nicht öffnen lässt, nennt den Grund auf Deutsch (nicht den des Betriebssystems).
    void unlesbareDatei_data()
    {
        QTest::addColumn<QString>("pfad");
        QTest::addColumn<QString>("grund");
        // This name is never written by datei(), so the file is missing for the whole run. The
        // second case passes the folder itself, which exists but cannot be read as a file.
        QTest::newRow("fehlt") << m_ordner.filePath(QStringLiteral("fehlt.csv")) << QStringLiteral("es gibt sie nicht");
        QTest::newRow("Ordner") << m_ordner.path() << QStringLiteral("sie ist ein Ordner");
    }

    void unlesbareDatei()
    {
        QFETCH(QString, pfad);
        QFETCH(QString, grund);
        const Auszugsdatei d = kontoauszugDateiLesen(pfad);
        QVERIFY(!d.gelesen());
        QVERIFY2(d.fehler.contains(grund), qPrintable(d.fehler));
        QVERIFY2(!d.fehler.contains(QLatin1String("No such")) && !d.fehler.contains(QLatin1String("directory")),
            qPrintable(d.fehler));
    }

    /**
     * Eine Rücklastschrift trifft nur einen Einzug, der gewiss ihrer ist: die End-to-End-Referenzen
     * älterer Läufe wiederholen sich, ohne IBAN muss Mandat oder Name stimmen; der Einzug liegt
     * vor dem Buchungstag und nicht länger zurück, als eine Lastschrift zurückkommen kann, und ist
     * in derselben Währung. Sonst bleibt sie ohne Position, und die Liste sagt, warum.
     */
    void ruecklastschriftNurEindeutigZugeordnet_data()
    {
        // A run of 0 means that no position may be assigned, and the hint must then contain the
        // given text. With an assigned position the hint has to be empty.
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("zweck");
        QTest::addColumn<QString>("mandat");
        QTest::addColumn<QString>("endToEnd");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("iban");
        QTest::addColumn<QString>("waehrung");
        QTest::addColumn<qint64>("lauf");
        QTest::addColumn<qint64>("pos");
        QTest::addColumn<QString>("hinweis");
        const QString iban101 = Kontoauszugsdaten::IbanMitglied101;
        // Lauf 1 am 02.11.2026, Lauf 2 am 01.12.2026; "0003" ist in Lauf 1 Mitglied 103, in Lauf 2 Mitglied 102.
        QTest::newRow("Referenz ohne IBAN allein") << "06.12.2026" << "Rückgabe" << "" << "0003" << "Eva" << "" << "EUR"
                                                   << qint64(0) << qint64(0) << "nicht eindeutig";
        // The name is given in capitals and with the surname first, separated by a comma. It must
        // still match the member's name, and it then decides between the two runs in which "0003"
        // occurs.
        QTest::newRow("Referenz und Name") << "06.12.2026" << "Rückgabe" << "" << "0003" << "BECKER, EVA" << "" << "EUR"
                                           << qint64(2) << qint64(2) << "";
        // Die Bank des Mitglieds schreibt den Namen mit Akzenten, der Lauf schrieb ihn ohne.
        QTest::newRow("Referenz und Name mit Akzenten") << "06.12.2026" << "Rückgabe" << "" << "0003" << "Éva Bécker" << ""
                                                        << "EUR" << qint64(2) << qint64(2) << "";
        // The mandate leads to run 1 although run 2 is more recent and has the same reference.
        // Neither name nor IBAN is given, so the mandate alone decides.
        QTest::newRow("Referenz und Mandat") << "06.12.2026" << "Rückgabe" << "M-103" << "0003" << "" << "" << "EUR"
                                             << qint64(1) << qint64(2) << "";
        // The run of 02.11.2026 lies on the booking day itself. A debit must come strictly before
        // its return, so nothing remains to be matched, run 2 being even later.
        QTest::newRow("Einzug erst am Buchungstag") << "02.11.2026" << "Rückgabe" << "" << "" << "Eva Adler" << iban101
                                                    << "EUR" << qint64(0) << qint64(0) << "vor dem Buchungstag 02.11.2026";
        // On 01.12.2026 run 2 is excluded because it is of the same day, which leaves run 1 with
        // position 0. Position 0 is a real position and does not mean "none".
        QTest::newRow("vor dem jüngeren Lauf der ältere") << "01.12.2026" << "Rückgabe" << "" << "" << "Eva Adler" << iban101
                                                          << "EUR" << qint64(1) << qint64(0) << "";
        // The most recent debit is that of 01.12.2026. Thirteen months later is 01.01.2028, so a
        // return on 10.01.2028 is too late for it and all the more for run 1.
        QTest::newRow("mehr als 13 Monate danach") << "10.01.2028" << "Rückgabe" << "" << "" << "Eva Adler" << iban101
                                                   << "EUR" << qint64(0) << qint64(0) << "13 Monaten";
        // For MD01 the long period applies: from 01.12.2026 it reaches to 01.01.2028, so
        // 20.11.2027 lies within it. Run 1 would also still be possible, until 02.12.2027, and the
        // more recent run is taken.
        QTest::newRow("unautorisiert nach einem Jahr") << "20.11.2027" << "Rückgabe MD01" << "" << "" << "Eva Adler"
                                                       << iban101 << "EUR" << qint64(2) << qint64(1) << "";
        // For MD06 the short period of eight weeks applies. From 01.12.2026 it ends on 26.01.2027,
        // so 05.02.2027 is too late, although the long period would still admit it.
        QTest::newRow("Erstattung nach 9 Wochen") << "05.02.2027" << "Erstattung MD06" << "" << "" << "Eva Adler" << iban101
                                                  << "EUR" << qint64(0) << qint64(0) << "8 Wochen";
        // 50 days after run 2 the eight weeks, 56 days, are not yet over, so the refund finds
        // position 1 of that run.
        QTest::newRow("Erstattung in 8 Wochen") << "20.01.2027" << "Erstattung MD06" << "" << "" << "Eva Adler" << iban101
                                                << "EUR" << qint64(2) << qint64(1) << "";
        // IBAN, name and amount fit, but the debit was collected in euros. The hint has to name
        // the currency, so that the user sees why nothing was found.
        QTest::newRow("andere Währung") << "06.12.2026" << "Rückgabe" << "" << "" << "Eva Adler" << iban101 << "USD"
                                        << qint64(0) << qint64(0) << "USD";
    }

    void ruecklastschriftNurEindeutigZugeordnet()
    {
        QFETCH(QString, tag);
        QFETCH(QString, zweck);
        QFETCH(QString, mandat);
        QFETCH(QString, endToEnd);
        QFETCH(QString, name);
        QFETCH(QString, iban);
        QFETCH(QString, waehrung);
        QFETCH(qint64, lauf);
        QFETCH(qint64, pos);
        QFETCH(QString, hinweis);
        Testumgebung u;
        const qint64 konto = Kontoauszugsdaten::anlegen(u);
        // The arguments are inserted in one pass, so a percent sign in a value could not be
        // replaced a second time. The row ends after column 16, which the reader accepts as a
        // short row.
        const QByteArray inhalt = csvKopf()
            + QStringLiteral("%1;%2;;RUECKLASTSCHRIFT;%3;;%4;%5;;;;%6;%7;;-25,00;%8;\r\n")
                  .arg(Kontoauszugsdaten::EigeneIBAN, tag, zweck, mandat, endToEnd, name, iban, waehrung)
                  .toUtf8();
        const Kontoauszugsimport e = kontoauszugImportieren(datei(QStringLiteral("r.csv"), inhalt), 1, konto, m_heute);
        QVERIFY2(e.erfolgreich(), qPrintable(e.fehler));
        // The row counts as a return whether or not a position is found; the next line then
        // distinguishes the matched from the unmatched ones.
        QCOMPARE(e.ruecklastschriften, 1);
        QCOMPARE(e.zugeordnet, lauf != 0 ? 1 : 0);
        const QList<Kontoauszugseintrag> liste = heuteEingelesen();
        QCOMPARE(liste.size(), 1);
        QCOMPARE(liste.first().SepaIndex, lauf);
        QCOMPARE(liste.first().SepaPos, pos);
        // Hint and assignment exclude each other. An empty hint on an unmatched row would leave
        // the user without a reason, and one on a matched row would cast doubt on a certain match.
        QCOMPARE(liste.first().Zuordnungshinweis.isEmpty(), hinweis.isEmpty());
        QVERIFY2(liste.first().Zuordnungshinweis.contains(hinweis), qPrintable(liste.first().Zuordnungshinweis));
    }

    /**
     * Eine IBAN, die für zwei Mitglieder zahlt (Familienkonto), mit gleich hohen Einzügen im
     * selben Lauf: über IBAN und Betrag bleibt offen, wessen Lastschrift zurückkam. Mandat oder
     * Name der Rücklastschrift entscheiden; sonst bleibt sie ohne Position, statt dass "Kündigen"
     * das falsche Mitglied trifft.
     */
    void gemeinsameIbanNurEindeutigZugeordnet_data()
    {
        QTest::addColumn<QString>("mandat");
        QTest::addColumn<QString>("endToEnd");
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("pos");
        QTest::addColumn<qint64>("mitglied");
        // Lauf 2: Pos 1 Mitglied 101 (Eva Adler, Mandat 101, "0002"), Pos 3 Mitglied 106 (Paul Adler, Mandat 106, "0004").
        QTest::newRow("ohne Mandat und Name") << "" << "" << "" << qint64(-1) << qint64(0);
        // The mandate is compared without regard to leading zeros: "101" stands for the first
        // member here, and "00106" in the next row for the mandate stored as 106.
        QTest::newRow("Mandat des einen") << "101" << "" << "" << qint64(1) << qint64(101);
        QTest::newRow("Mandat des anderen") << "00106" << "" << "" << qint64(3) << qint64(106);
        QTest::newRow("Name des einen") << "" << "" << "Adler, Eva" << qint64(1) << qint64(101);
        QTest::newRow("Name des anderen") << "" << "" << "PAUL ADLER" << qint64(3) << qint64(106);
        // The reference 0004 belongs to position 3 alone, so it settles the match without mandate
        // or name.
        QTest::newRow("Referenz des anderen") << "" << "0004" << "" << qint64(3) << qint64(106);
        // Mandate and name are given but fit neither member. Sharing the surname Adler is not
        // enough, and the row stays without a position instead of falling back to one of the two.
        QTest::newRow("fremdes Mandat, fremder Name") << "777" << "" << "Otto Adler" << qint64(-1) << qint64(0);
    }

    void gemeinsameIbanNurEindeutigZugeordnet()
    {
        QFETCH(QString, mandat);
        QFETCH(QString, endToEnd);
        QFETCH(QString, name);
        QFETCH(qint64, pos);
        QFETCH(qint64, mitglied);
        Testumgebung u;
        const qint64 konto = Kontoauszugsdaten::anlegen(u);
        // Member 106 gets the same IBAN as member 101, and the next statement adds a debit of the
        // same amount in the same run. IBAN, amount and day then fit both positions equally.
        u.sql(QStringLiteral("INSERT INTO Mitgliederstamm (FirmenID, MitgliederID, Verarbeitungsstatus, Name, Vorname, "
                             "NaechsteFaelligkeit, DatumAnlage, Anwender, IBAN, MandatsID) VALUES (1, 106, 20, 'Adler', "
                             "'Paul', '2027-01-01', '2026-01-01 10:00:00', 'test', '%1', '106')")
                  .arg(Kontoauszugsdaten::IbanMitglied101));
        u.sql(QStringLiteral("INSERT INTO SepaPositionen (SepaIndex, Pos, Art, FirmenID, MitgliederID, IBAN, Betrag, "
                             "TransaktionsID, AusfuehrungDatum, Aktiv) VALUES (2, 3, 'L', 1, 106, '%1', 25.00, '0004', "
                             "'2026-12-01', TRUE)")
                  .arg(Kontoauszugsdaten::IbanMitglied101));
        const QByteArray inhalt = csvKopf()
            + QStringLiteral("%1;06.12.2026;;RUECKLASTSCHRIFT;Rueckgabe AC04;;%2;%3;;;;%4;%5;;-25,00;EUR;\r\n")
                  .arg(Kontoauszugsdaten::EigeneIBAN, mandat, endToEnd, name, Kontoauszugsdaten::IbanMitglied101)
                  .toUtf8();
        const Kontoauszugsimport e = kontoauszugImportieren(datei(QStringLiteral("r.csv"), inhalt), 1, konto, m_heute);
        QVERIFY2(e.erfolgreich(), qPrintable(e.fehler));
        QCOMPARE(e.ruecklastschriften, 1);
        const QList<Kontoauszugseintrag> liste = heuteEingelesen();
        QCOMPARE(liste.size(), 1);
        const Kontoauszugseintrag& zeile = liste.first();
        // -1 stands for "no position", because 0 is a valid one. The hint has to list both
        // possible members, and the result names the one unmatched return for the message after
        // the import.
        if (pos < 0) {
            QCOMPARE(e.zugeordnet, 0);
            QCOMPARE(zeile.SepaIndex, qint64(0));
            QVERIFY2(zeile.Zuordnungshinweis.contains(QStringLiteral("101, 106")), qPrintable(zeile.Zuordnungshinweis));
            QCOMPARE(e.nichtZugeordnet.size(), 1);
            return;
        }
        QCOMPARE(e.zugeordnet, 1);
        QCOMPARE(zeile.SepaIndex, qint64(2));
        QCOMPARE(zeile.SepaPos, pos);
        // The member comes from the assigned position. Looking it up by the IBAN would find two
        // and could give the wrong one.
        QCOMPARE(zeile.MitgliederID, mitglied);
        QCOMPARE(zeile.Zuordnungshinweis, QString());
    }

    /// Eine Datenbank einer früheren Version bekommt beim Öffnen die Tabelle der verarbeiteten
    /// Zeilen und die Spalte des Hinweises: Löschen und erneutes Einlesen gelingen dort ebenso.
    void fruehereDatenbankMerktVerarbeiteteZeilen()
    {
        Testumgebung u;
        const qint64 konto = Kontoauszugsdaten::anlegen(u);
        // Table and column are removed to imitate the older state. Opening the file once more,
        // under a second connection name, has to add both; that connection is then closed and the
        // test goes on with its own.
        u.sql(QStringLiteral("DROP TABLE KontoauszugErledigt"));
        u.sql(QStringLiteral("ALTER TABLE Kontoauszuege DROP COLUMN Zuordnungshinweis"));
        QVERIFY(!datenbankOeffnen(u.datenbankdatei(), QStringLiteral("spaeter")).istFehler());
        verbindungSchliessen(QStringLiteral("spaeter"));

        const QString pfad = datei(QStringLiteral("r.csv"),
            csvKopf() + "DE02120300000000202051;06.12.2026;;RUECKLASTSCHRIFT;Rückgabe;;;0003;;;;Eva;;;-30,00;EUR;\r\n");
        QVERIFY(kontoauszugImportieren(pfad, 1, konto, m_heute).erfolgreich());
        const QList<Kontoauszugseintrag> liste = heuteEingelesen();
        QCOMPARE(liste.size(), 1);
        // The hint can be stored only if the column is back, so this check covers the upgrade as
        // well as the text. "0003" with the bare first name is ambiguous, which is why there is a
        // hint at all.
        QVERIFY2(liste.first().Zuordnungshinweis.contains(QStringLiteral("nicht eindeutig")),
            qPrintable(liste.first().Zuordnungshinweis));
        // Deleting has to record the row as dealt with in the restored table. The import below
        // then counts it as a duplicate, although the table of statements is empty.
        QVERIFY(!BuchungssatzLoeschen(1, liste.first().ID, liste.first().IBAN).istFehler());
        const Kontoauszugsimport noch = kontoauszugImportieren(pfad, 1, konto, m_heute);
        QVERIFY2(noch.erfolgreich(), qPrintable(noch.fehler));
        QCOMPARE(noch.doppelt, 1);
        QCOMPARE(zeilen(u), 0);
    }

    /**
     * "Kündigen" und "Löschen" entfernen die Zeile; derselbe Auszug noch einmal eingelesen bringt
     * sie nicht zurück, und ihre Rücklastschrift trifft keinen Einzug ein zweites Mal.
     */
    void verarbeiteteZeileKommtNichtWieder_data()
    {
        QTest::addColumn<bool>("kuendigen");
        QTest::newRow("Kündigen") << true;
        QTest::newRow("Löschen") << false;
    }

    void verarbeiteteZeileKommtNichtWieder()
    {
        QFETCH(bool, kuendigen);
        Testumgebung u;
        const qint64 konto = Kontoauszugsdaten::anlegen(u);
        const QString pfad = datei(QStringLiteral("auszug.xml"), Kontoauszugsdaten::camtMitRuecklastschriften());
        QVERIFY(kontoauszugImportieren(pfad, 1, konto, m_heute).erfolgreich());
        const QList<Kontoauszugseintrag> vorher = heuteEingelesen();
        // The iterator points into vorher, which must therefore outlive its use below. Checking
        // for an assigned position as well makes sure that the row is the return and not another
        // booking of the same member.
        const auto zeile = std::find_if(vorher.cbegin(), vorher.cend(),
            [](const Kontoauszugseintrag& z) { return z.IBAN == Kontoauszugsdaten::IbanMitglied101 && z.zugeordnet(); });
        QVERIFY(zeile != vorher.cend());
        if (kuendigen)
            QVERIFY(MitgliedKuendigen(1, *zeile, QStringLiteral("test"), QDateTime(m_heute, QTime(10, 0))).erfolgreich());
        else
            QVERIFY(!BuchungssatzLoeschen(1, zeile->ID, zeile->IBAN).istFehler());
        QCOMPARE(zeilen(u), 2);

        const Kontoauszugsimport noch = kontoauszugImportieren(pfad, 1, konto, m_heute);
        QVERIFY2(noch.erfolgreich(), qPrintable(noch.fehler));
        QCOMPARE(noch.eingelesen, 0);
        // Two of the three duplicates are still stored, and the third is the row that was
        // processed and deleted. Comparing with the stored rows alone would give 2 and bring the
        // return back.
        QCOMPARE(noch.doppelt, 3);
        QCOMPARE(zeilen(u), 2);
        QCOMPARE(u.wert(QStringLiteral("SELECT COUNT(*) FROM Kontoauszuege WHERE IBAN = '%1'")
                            .arg(Kontoauszugsdaten::IbanMitglied101))
                     .toInt(),
            0);
    }

    /// Zeilen, die eine frühere Version ohne Kennung gespeichert hat, bekommen beim Öffnen die
    /// Kennung, die der Import bildet: derselbe Auszug wird danach nicht noch einmal gespeichert.
    void vorDerKennungEingeleseneZeilenBleibenErkannt()
    {
        Testumgebung u;
        const qint64 konto = Kontoauszugsdaten::anlegen(u);
        // Two equal rows are stored on purpose. When their keys are formed later they must again
        // be counted as first and second, or the new import would store one of them once more.
        const QByteArray zeile = "DE02120300000000202051;01.12.2026;;Gutschrift;Spende;;;;;;;Eva Adler;DE89370400440532013000;;10,00;EUR;\r\n";
        const QString pfad = datei(QStringLiteral("frueher.csv"), csvKopf() + zeile + zeile
                + "DE02120300000000202051;02.12.2026;02.12.2026;Gutschrift;Beitrag;;;;;;;Eva Adler;DE89370400440532013000;;25,50;EUR;x\r\n");
        QCOMPARE(kontoauszugImportieren(pfad, 1, konto, m_heute).eingelesen, 3);
        // So sah die Tabelle der früheren Version aus.
        u.sql(QStringLiteral("DROP INDEX ix_Kontoauszuege_Schluessel"));
        // With these columns goes all that the import had worked out beyond the plain statement
        // fields, including the key. What remains is enough to form the key again when the
        // database is opened.
        for (const char* spalte : { "Buchungscode", "Rueckgabegrund", "SepaIndex", "SepaPos", "MitgliederID", "Zeilenschluessel" })
            u.sql(QStringLiteral("ALTER TABLE Kontoauszuege DROP COLUMN %1").arg(QLatin1String(spalte)));
        QVERIFY(!datenbankOeffnen(u.datenbankdatei(), QStringLiteral("spaeter")).istFehler());
        verbindungSchliessen(QStringLiteral("spaeter"));

        const Kontoauszugsimport noch = kontoauszugImportieren(pfad, 1, konto, m_heute);
        QVERIFY2(noch.erfolgreich(), qPrintable(noch.fehler));
        QCOMPARE(noch.eingelesen, 0);
        // The third row differs in value date, info and a cent amount of 25,50. That it is
        // recognised too shows that these fields are read from the table in the same form as from
        // the file.
        QCOMPARE(noch.doppelt, 3);
        QCOMPARE(zeilen(u), 3);
    }

    void camtRuecklastschriftenTreffenIhrePosition()
    {
        Testumgebung u;
        const qint64 konto = Kontoauszugsdaten::anlegen(u);
        const QString pfad = datei(QStringLiteral("auszug.xml"), Kontoauszugsdaten::camtMitRuecklastschriften());
        const Kontoauszugsimport e = kontoauszugImportieren(pfad, 1, konto, m_heute);
        QVERIFY2(e.erfolgreich(), qPrintable(e.fehler));
        QCOMPARE(e.eingelesen, 3);
        QCOMPARE(e.ruecklastschriften, 2);
        QCOMPARE(e.zugeordnet, 2);

        QSqlQuery q(u.db());
        // The order by ID follows the order in the file, so the three next() calls meet the
        // credit, the return of member 101 and that of member 103. The numbers in value() refer to
        // the columns of this query.
        QVERIFY(q.exec(QStringLiteral("SELECT IBAN, Betrag, Rueckgabegrund, SepaIndex, SepaPos, MitgliederID, "
                                      "KundenreferenzEndToEnd, Mandatsreferenz, Buchungscode, Zahlungspflichtiger, "
                                      "LastschriftUrsprungsbetrag, AuslagenersatzRuecklastschrift FROM Kontoauszuege ORDER BY ID")));
        QVERIFY(q.next());
        QCOMPARE(Geld::ausVariant(q.value(1)), Geld::ausCent(8500));
        // A credit has no position at all, and this is stored as NULL. A 0 would be hard to tell
        // from a real value in the position column, where 0 occurs.
        QVERIFY(q.value(3).isNull());
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), Kontoauszugsdaten::IbanMitglied101);
        QCOMPARE(Geld::ausVariant(q.value(1)), Geld::ausCent(-2500));
        QCOMPARE(q.value(2).toString(), QStringLiteral("AC04"));
        QCOMPARE(q.value(3).toLongLong(), 2);
        QCOMPARE(q.value(4).toLongLong(), 1);
        QCOMPARE(q.value(5).toLongLong(), 101);
        QCOMPARE(q.value(6).toString(), QStringLiteral("0002"));
        // The mandate is stored as the bank wrote it, with its leading zeros, although the
        // comparison with the member's mandate ignores them.
        QCOMPARE(q.value(7).toString(), QStringLiteral("00101"));
        // The code joins the three parts of the domain with slashes and appends the bank's own
        // code after a blank, so one column keeps both.
        QCOMPARE(q.value(8).toString(), QStringLiteral("PMNT/IDDT/UPDD NRTI+109+00900+992"));
        QCOMPARE(q.value(9).toString(), QStringLiteral("Eva Adler"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), Kontoauszugsdaten::IbanMitglied103);
        QCOMPARE(Geld::ausVariant(q.value(1)), Geld::ausCent(-3300));
        QCOMPARE(q.value(2).toString(), QStringLiteral("MD06"));
        // Über IBAN und Betrag allein wäre es Lauf 2; End-to-End 0003 und Mandat M-103 sind Lauf 1.
        QCOMPARE(q.value(3).toLongLong(), 1);
        QCOMPARE(q.value(4).toLongLong(), 2);
        QCOMPARE(q.value(5).toLongLong(), 103);
        // The bank debited 33,00: 30,00 of the original direct debit and 3,00 in fees. They are
        // stored separately, because the debit is to be found by the 30,00.
        QCOMPARE(Geld::ausVariant(q.value(10)), Geld::ausCent(3000));
        QCOMPARE(Geld::ausVariant(q.value(11)), Geld::ausCent(300));

        const Kontoauszugsimport noch = kontoauszugImportieren(pfad, 1, konto, m_heute);
        QVERIFY(noch.erfolgreich());
        QCOMPARE(noch.eingelesen, 0);
        QCOMPARE(noch.doppelt, 3);
        QCOMPARE(zeilen(u), 3);
    }

    /// Nennt der Auszug sein Konto nur als Kontonummer, bleibt das Mitglied die Gegenseite seiner
    /// Rücklastschrift, nicht das eigene Konto, das als Gläubigerkonto daneben steht.
    void camtMitKontonummerFindetDieGegenseite()
    {
        Testumgebung u;
        const qint64 konto = Kontoauszugsdaten::anlegen(u);
        // Only the identification of the statement's account is exchanged for a bare number. The
        // entries below it keep the IBAN, so the reader has to see that both denote the same
        // account when it picks the other party.
        const QByteArray camt = Kontoauszugsdaten::camtMitRuecklastschriften().replace(
            "<Acct><Id><IBAN>" + Kontoauszugsdaten::EigeneIBAN.toUtf8() + "</IBAN></Id>", "<Acct><Id><Othr><Id>202051</Id></Othr></Id>");
        const Kontoauszugsimport e = kontoauszugImportieren(datei(QStringLiteral("othr.xml"), camt), 1, konto, m_heute);
        QVERIFY2(e.erfolgreich(), qPrintable(e.fehler));
        QCOMPARE(e.ruecklastschriften, 2);
        QCOMPARE(e.zugeordnet, 2);
        // No row may carry the club's own IBAN as the other side. Such a row would look for the
        // debit under the wrong account and find none.
        QCOMPARE(u.wert(QStringLiteral("SELECT COUNT(*) FROM Kontoauszuege WHERE IBAN = '%1'").arg(Kontoauszugsdaten::EigeneIBAN))
                     .toInt(),
            0);
    }

    /**
     * Eine camt-Rücklastschrift, die das Konto des Mitglieds nicht nennt: die Gegenseite ist der
     * Zahlungspflichtige (das Mitglied), nicht der Gläubiger (der Verein); sein Name ordnet sie zu.
     */
    void camtRuecklastschriftOhneIbanNenntDenZahler_data()
    {
        QTest::addColumn<QByteArray>("parteien");
        // The three cases combine both spellings, the name directly in Dbtr and inside Pty, with a
        // creditor that is absent, named or named with its account. The expected result is the
        // same each time.
        QTest::newRow("nur der Zahler") << QByteArray("<Dbtr><Nm>Eva Becker</Nm></Dbtr>");
        QTest::newRow("Zahler und Verein ohne Konten")
            << QByteArray("<Dbtr><Nm>Eva Becker</Nm></Dbtr><Cdtr><Nm>Tierschutzverein</Nm></Cdtr>");
        QTest::newRow("Verein mit eigenem Konto")
            << QByteArray("<Dbtr><Pty><Nm>Eva Becker</Nm></Pty></Dbtr><Cdtr><Pty><Nm>Tierschutzverein</Nm></Pty></Cdtr>"
                          "<CdtrAcct><Id><IBAN>" + Kontoauszugsdaten::EigeneIBAN.toUtf8() + "</IBAN></Id></CdtrAcct>");
    }

    void camtRuecklastschriftOhneIbanNenntDenZahler()
    {
        QFETCH(QByteArray, parteien);
        Testumgebung u;
        const qint64 konto = Kontoauszugsdaten::anlegen(u);
        // The entry takes money from the account and has a return reason, which makes it a return.
        // In a return the debtor is still the member who was to pay, although the club's account
        // is debited now.
        const QByteArray buchung = "<Ntry><Amt Ccy=\"EUR\">30.00</Amt><CdtDbtInd>DBIT</CdtDbtInd><Sts><Cd>BOOK</Cd></Sts>"
                                   "<BookgDt><Dt>2026-12-05</Dt></BookgDt><NtryDtls><TxDtls><Refs><EndToEndId>0003"
                                   "</EndToEndId></Refs><RltdPties>"
            + parteien + "</RltdPties><RtrInf><Rsn><Cd>AC04</Cd></Rsn></RtrInf></TxDtls></NtryDtls></Ntry>";
        const Kontoauszugsimport e
            = kontoauszugImportieren(datei(QStringLiteral("r.xml"), camtDokument({ buchung })), 1, konto, m_heute);
        QVERIFY2(e.erfolgreich(), qPrintable(e.fehler));
        QCOMPARE(e.ruecklastschriften, 1);
        const QList<Kontoauszugseintrag> liste = heuteEingelesen();
        QCOMPARE(liste.size(), 1);
        QCOMPARE(liste.first().Zahlungspflichtiger, QStringLiteral("Eva Becker"));
        // The IBAN stays empty instead of being filled with the creditor's account from the third
        // case. An IBAN of the club would exclude the match by name.
        QCOMPARE(liste.first().IBAN, QString());
        // "0003" ist in Lauf 2 Mitglied 102 (Becker), in Lauf 1 Mitglied 103.
        QCOMPARE(e.zugeordnet, 1);
        // The reference alone fits two runs; the name Becker leaves run 2, position 2. This is the
        // same decision as for the CSV row with reference and name.
        QCOMPARE(liste.first().SepaIndex, qint64(2));
        QCOMPARE(liste.first().SepaPos, qint64(2));
        QCOMPARE(liste.first().MitgliederID, qint64(102));
    }

    void ohneReferenzenZaehltIbanUndBetrag()
    {
        Testumgebung u;
        const qint64 konto = Kontoauszugsdaten::anlegen(u);
        // Eine Rücklastschrift der CSV-Bank ohne Referenzen: jüngste Position mit IBAN und Betrag.
        const QString pfad = datei(QStringLiteral("r.csv"),
            csvKopf() + "DE02120300000000202051;06.12.2026;;RUECKLASTSCHRIFT;Beitrag AM04 Deckung;;;;;30,00;3,00;Eva Conrad;"
                        "DE12500105170648489890;;-33,00;EUR;\r\n");
        // The amount is -33,00, but the debit was 30,00; the columns for original amount and fee
        // hold the two parts. The search has to use the 30,00.
        const Kontoauszugsimport e = kontoauszugImportieren(pfad, 1, konto, m_heute);
        QVERIFY2(e.erfolgreich(), qPrintable(e.fehler));
        QCOMPARE(e.zugeordnet, 1);
        // The CSV format has no column for the reason. The code is taken out of the purpose
        // "Beitrag AM04 Deckung".
        QCOMPARE(u.wert(QStringLiteral("SELECT Rueckgabegrund FROM Kontoauszuege")).toString(), QStringLiteral("AM04"));
        QCOMPARE(u.wert(QStringLiteral("SELECT SepaIndex FROM Kontoauszuege")).toLongLong(), 2);
        // toLongLong also gives 0 for NULL, so this line proves the position only together with
        // the run 2 and the one assigned return checked above.
        QCOMPARE(u.wert(QStringLiteral("SELECT SepaPos FROM Kontoauszuege")).toLongLong(), 0);
    }

    void mehrereRuecklastschriftenEinerDatei()
    {
        Testumgebung u;
        const qint64 konto = Kontoauszugsdaten::anlegen(u);
        // Eine Auszahlung (Überweisung) an dieselbe IBAN mit demselben Betrag kommt nie als
        // Rücklastschrift zurück: "anderer Betrag" bleibt ohne Position.
        u.sql(QStringLiteral("INSERT INTO SepaPositionen (SepaIndex, Pos, Art, FirmenID, MitgliederID, IBAN, Betrag, "
                             "TransaktionsID, AusfuehrungDatum, Aktiv) VALUES (3, 1, 'G', 1, 102, '%1', 99, '0001', "
                             "'2026-12-01', TRUE)")
                  .arg(Kontoauszugsdaten::IbanMitglied102));
        // Alle in einer Datei: dieselbe IBAN mit verschiedenen Buchungstagen, dieselbe Referenz
        // mit und ohne Mandat, dazu Zeilen ohne passende Position.
        const struct {
            // The purpose also serves as the key by which the row is found again after the import,
            // so it has to be different in each case.
            const char* zweck;
            const char* tag;
            const char* mandat;
            const char* endToEnd;
            QString iban;
            const char* betrag;
            qint64 lauf, pos; // 0: keine Position
        } faelle[] = {
            { "jüngste mit Betrag", "06.12.2026", "", "", Kontoauszugsdaten::IbanMitglied101, "-25,00", 2, 1 },
            { "vor dem zweiten Lauf", "20.11.2026", "", "", Kontoauszugsdaten::IbanMitglied101, "-25,00", 1, 0 },
            { "Referenz und Mandat", "06.12.2026", "M-103", "0003", QString(), "-30,00", 1, 2 },
            // "0003" steht in jedem Lauf: ohne IBAN, Mandat oder Namen ist kein Einzug gewiss.
            { "Referenz allein", "06.12.2026", "", "0003", QString(), "-30,00", 0, 0 },
            { "anderer Betrag", "06.12.2026", "", "", Kontoauszugsdaten::IbanMitglied102, "-99,00", 0, 0 },
            { "fremde IBAN", "06.12.2026", "", "", QStringLiteral("DE91100000000123456789"), "-25,00", 0, 0 },
        };
        QByteArray inhalt = csvKopf();
        // Each case becomes one line of the same file, with "Eva" as the name. A first name alone
        // must not tip the balance, which the case "Referenz allein" depends on.
        for (const auto& f : faelle)
            inhalt += QStringLiteral("DE02120300000000202051;%1;;RUECKLASTSCHRIFT;%2;;%3;%4;;;;Eva;%5;;%6;EUR;\r\n")
                          .arg(QString::fromUtf8(f.tag), QString::fromUtf8(f.zweck), QString::fromUtf8(f.mandat),
                              QString::fromUtf8(f.endToEnd), f.iban, QString::fromUtf8(f.betrag))
                          .toUtf8();
        const Kontoauszugsimport e = kontoauszugImportieren(datei(QStringLiteral("mehrere.csv"), inhalt), 1, konto, m_heute);
        QVERIFY2(e.erfolgreich(), qPrintable(e.fehler));
        QCOMPARE(e.ruecklastschriften, 6);
        // The first three cases are matched. "vor dem zweiten Lauf" is booked on 20.11.2026, after
        // run 1 of 2 November and before run 2 of 1 December, and so goes to run 1.
        QCOMPARE(e.zugeordnet, 3);
        for (const auto& f : faelle) {
            QSqlQuery q(u.db());
            QVERIFY(q.prepare(QStringLiteral("SELECT SepaIndex, SepaPos FROM Kontoauszuege WHERE Verwendungszweck = ?")));
            q.addBindValue(QString::fromUtf8(f.zweck));
            QVERIFY(q.exec() && q.next());
            QCOMPARE(q.value(0).toLongLong(), f.lauf);
            // NULL and position 0 both read as 0 in the next line. This check separates them: run
            // 1, position 0 is stored as a value, while a return without a match stores NULL.
            QCOMPARE(q.value(1).isNull(), f.lauf == 0);
            QCOMPARE(q.value(1).toLongLong(), f.pos);
        }
    }

    /**
     * Zwei Rücklastschriften derselben IBAN über denselben Betrag ohne Referenzen buchen zwei
     * Lastschriften zurück, nicht zweimal dieselbe: in einer Datei und über zwei Importe.
     */
    void gleicheRuecklastschriftenTreffenVerschiedenePositionen_data()
    {
        QTest::addColumn<bool>("zweimalImLauf"); // Mitglied 101 hat in Lauf 2 eine zweite Position über 25,00
        QTest::addColumn<bool>("zweiImporte"); // die zweite Rücklastschrift kommt in einer eigenen Datei
        QTest::addColumn<QList<qint64>>("erwartet"); // Lauf und Position je Rücklastschrift
        // The list holds pairs of run and position in the order of the rows. 2, 1, 1, 0 means that
        // the first return gets run 2, position 1, and the second, as that one is taken, run 1,
        // position 0.
        QTest::newRow("zwei Läufe, eine Datei") << false << false << QList<qint64> { 2, 1, 1, 0 };
        // With two debits in run 2 both returns stay in this run. The higher position 3 is used
        // first and then 1; the older run 1 is not touched.
        QTest::newRow("zweimal im selben Lauf, eine Datei") << true << false << QList<qint64> { 2, 3, 2, 1 };
        QTest::newRow("zwei Läufe, zwei Dateien") << false << true << QList<qint64> { 2, 1, 1, 0 };
    }

    void gleicheRuecklastschriftenTreffenVerschiedenePositionen()
    {
        QFETCH(bool, zweimalImLauf);
        QFETCH(bool, zweiImporte);
        QFETCH(QList<qint64>, erwartet);
        Testumgebung u;
        const qint64 konto = Kontoauszugsdaten::anlegen(u);
        if (zweimalImLauf)
            u.sql(QStringLiteral("INSERT INTO SepaPositionen (SepaIndex, Pos, Art, FirmenID, MitgliederID, IBAN, Betrag, "
                                 "TransaktionsID, AusfuehrungDatum, Aktiv) VALUES (2, 3, 'L', 1, 101, '%1', 25, '0004', "
                                 "'2026-12-01', TRUE)")
                      .arg(Kontoauszugsdaten::IbanMitglied101));
        // The purpose is different for the two returns. With the same text the second file would
        // be recognised as a repetition of the first and would not be imported at all.
        const auto zeile = [](const char* zweck) {
            return QStringLiteral("DE02120300000000202051;06.12.2026;;RUECKLASTSCHRIFT;%1;;;;;;;Eva Adler;%2;;-25,00;EUR;\r\n")
                .arg(QLatin1String(zweck), Kontoauszugsdaten::IbanMitglied101)
                .toUtf8();
        };
        // In the case of two files the second import has to learn from the stored rows which
        // position is taken. Within one file this must be known before the rows are all stored.
        const QList<QByteArray> dateien = zweiImporte
            ? QList<QByteArray> { csvKopf() + zeile("Rueck 1"), csvKopf() + zeile("Rueck 2") }
            : QList<QByteArray> { csvKopf() + zeile("Rueck 1") + zeile("Rueck 2") };
        // The number is added up over the files, so the same expectation of 2 holds for one import
        // and for two.
        int zugeordnet = 0;
        for (const QByteArray& inhalt : dateien) {
            const Kontoauszugsimport e = kontoauszugImportieren(datei(QStringLiteral("r.csv"), inhalt), 1, konto, m_heute);
            QVERIFY2(e.erfolgreich(), qPrintable(e.fehler));
            zugeordnet += e.zugeordnet;
        }
        QCOMPARE(zugeordnet, 2);
        QSqlQuery q(u.db());
        QVERIFY(q.exec(QStringLiteral("SELECT SepaIndex, SepaPos FROM Kontoauszuege ORDER BY ID")));
        QList<qint64> positionen;
        while (q.next())
            positionen << q.value(0).toLongLong() << q.value(1).toLongLong();
        QCOMPARE(positionen, erwartet);
    }

    /**
     * Die Mandatsreferenz einer Rücklastschrift ist die, unter der eingezogen wurde (an der
     * Position festgehalten), auch wenn das Mitglied inzwischen ein neues Mandat hat.
     */
    void mandatDerPositionGiltNachMandatswechsel()
    {
        Testumgebung u;
        const qint64 konto = Kontoauszugsdaten::anlegen(u);
        // The position keeps the mandate under which it was collected. It is set before the
        // member's mandate changes below, just as a run would have recorded it.
        u.sql(QStringLiteral("UPDATE SepaPositionen SET MandatsID = '00101' WHERE MitgliederID = 101"));
        // Ein zweiter Beitrag von 101 im selben Lauf über denselben Betrag; danach ein neues Mandat.
        u.sql(QStringLiteral("INSERT INTO SepaPositionen (SepaIndex, Pos, Art, FirmenID, MitgliederID, IBAN, Betrag, "
                             "TransaktionsID, AusfuehrungDatum, Aktiv, MandatsID) VALUES (2, 3, 'L', 1, 101, '%1', 25, "
                             "'0004', '2026-12-01', TRUE, '00101')")
                  .arg(Kontoauszugsdaten::IbanMitglied101));
        // From here on the member's own mandate no longer fits the statement. A comparison with
        // the member record alone would reject the right debit.
        u.sql(QStringLiteral("UPDATE Mitgliederstamm SET MandatsID = '101-NEU' WHERE MitgliederID = 101"));
        const Kontoauszugsimport e = kontoauszugImportieren(
            datei(QStringLiteral("m.xml"), Kontoauszugsdaten::camtMitRuecklastschriften()), 1, konto, m_heute);
        QVERIFY2(e.erfolgreich(), qPrintable(e.fehler));
        // End-to-End 0002 mit Mandat 00101 ist Lauf 2, Position 1.
        QCOMPARE(u.wert(QStringLiteral("SELECT SepaIndex FROM Kontoauszuege WHERE Rueckgabegrund = 'AC04'")).toLongLong(), 2);
        // Position 3 has the same member, amount and mandate, and by IBAN and amount it would come
        // first, as the test before shows. It is the end-to-end reference 0002 that leads to
        // position 1.
        QCOMPARE(u.wert(QStringLiteral("SELECT SepaPos FROM Kontoauszuege WHERE Rueckgabegrund = 'AC04'")).toLongLong(), 1);
    }

    void abgelehntesXml_data()
    {
        QTest::addColumn<QByteArray>("inhalt");
        QTest::addColumn<QString>("fehlerEnthaelt");
        const QByteArray camt = Kontoauszugsdaten::camtMitRuecklastschriften();
        // Two thirds of the document end somewhere in the middle of an entry. The message has to
        // speak of an incomplete file, which points to the transfer and not to the bank's format.
        QTest::newRow("abgeschnitten") << camt.left(camt.size() * 2 / 3) << QStringLiteral("unvollständig");
        QTest::newRow("fremdes Dokument")
            << QByteArray("<?xml version=\"1.0\"?><Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:pain.008.001.08\">"
                          "<CstmrDrctDbtInitn/></Document>")
            << QStringLiteral("kein camt.053");
        // The tag opened as a is closed as b. The namespace is the right one, so the document is
        // refused for its structure and not as a foreign format.
        QTest::newRow("kaputtes XML") << QByteArray("<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.08\"><a></b></Document>") << QStringLiteral("fehlerhaft");
        QTest::newRow("Zeile des Fehlers")
            << QByteArray("<?xml version=\"1.0\"?>\r\n<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.08\">\r\n"
                          "<a>&amp;&#252;<![CDATA[\r\n]]>\r\n</b></Document>")
            << QStringLiteral("(Zeile 5:");
        // The default namespace is that of camt.053, but the element carries the prefix p, which
        // is bound to pain.008. The namespace of the prefix decides, not a camt.053 found
        // somewhere in the element.
        QTest::newRow("fremder Namensraum am Präfix")
            << QByteArray("<p:Document xmlns:p=\"urn:iso:std:iso:20022:tech:xsd:pain.008.001.08\" "
                          "xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.08\"><BkToCstmrStmt/></p:Document>")
            << QStringLiteral("kein camt.053");
        // The prefix camt is never declared. Its name looks right, but without a binding it stands
        // for no namespace, so the element does not count as camt.053.
        QTest::newRow("Präfix ohne Namensraum")
            << QByteArray("<camt:Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.08\">"
                          "<camt:BkToCstmrStmt/></camt:Document>")
            << QStringLiteral("kein camt.053");
        QTest::newRow("ohne BkToCstmrStmt")
            << QByteArray("<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.08\"><GrpHdr/></Document>")
            << QStringLiteral("<BkToCstmrStmt> fehlt");
        // Der Auszug mit einer Stelle ersetzt.
        const auto mit = [&camt](const char* vorher, const char* nachher) { return QByteArray(camt).replace(vorher, nachher); };
        QTest::newRow("DOCTYPE mit Entität")
            << QByteArray(camt)
                   .replace("<Document", "<!DOCTYPE Document [<!ENTITY e \"Spende\">]>\n<Document")
                   .replace("</Ustrd>", "&e;</Ustrd>")
            << QStringLiteral("DOCTYPE");
        // Ohne DOCTYPE kennt XML nur fünf benannte Verweise; pugixml ließe diesen als Text stehen.
        QTest::newRow("unbekannter Verweis") << mit("</Ustrd>", "\n&foo;</Ustrd>")
                                             << QStringLiteral(": unbekannter Verweis \"&foo;\")");
        // A bare & is followed by a blank and has no name. The message quotes the sign alone,
        // while for the row above it quotes the whole "&foo;".
        QTest::newRow("& ohne Verweis") << mit("</Ustrd>", " Bar & Co</Ustrd>")
                                        << QStringLiteral("unbekannter Verweis \"&\"");
        // The byte 0xFC cannot occur in UTF-8, and the document declares UTF-8. Replacing it by a
        // substitute character would store a damaged purpose without notice.
        QTest::newRow("kein UTF-8") << mit("</Ustrd>", "f\xFCr</Ustrd>") << QStringLiteral("UTF-8");
        QTest::newRow("unbekannter Zeichensatz") << mit("encoding=\"UTF-8\"", "encoding=\"x-keiner\"")
                                                 << QStringLiteral("x-keiner");
        // In camt the decimal separator is a point, so 33,00 is no amount there, although the CSV
        // reader demands the comma. In the next row 999999999999999.99 would be
        // 9,999,999,999,999,999,900 ten-thousandths, more than the 9,223,372,036,854,775,807 that
        // fit into 64 bits.
        QTest::newRow("Betrag kein Dezimalwert")
            << mit("<Amt Ccy=\"EUR\">33.00</Amt>", "<Amt Ccy=\"EUR\">33,00</Amt>") << QStringLiteral("Buchung 3");
        // In Zehntausendsteln passt er nicht in 64 Bit: übergelaufen stünde er mit anderem Vorzeichen da.
        QTest::newRow("Betrag zu groß") << mit("<Amt Ccy=\"EUR\">85.00</Amt>", "<Amt Ccy=\"EUR\">999999999999999.99</Amt>")
                                        << QStringLiteral("Buchung 1");
        // Ein Datum, das keines ist, und ein Betrag ohne Währung werden abgelehnt wie im CSV-Leser,
        // mit der Zeile der Datei, statt leer gespeichert zu werden.
        QTest::newRow("Buchungstag 30. Februar")
            << mit("<BookgDt><Dt>2026-12-05</Dt></BookgDt>", "<BookgDt><Dt>2027-02-30</Dt></BookgDt>")
            << QStringLiteral("Buchung 2 des Auszugs (Zeile 26): \"2027-02-30\" ist kein Buchungstag");
        QTest::newRow("Buchungstag als Wort")
            << mit("<BookgDt><Dt>2026-12-05</Dt></BookgDt>", "<BookgDt><Dt>gestern</Dt></BookgDt>")
            << QStringLiteral("\"gestern\" ist kein Buchungstag");
        // The day itself is valid, but there is no hour 25. A point in time is checked as a whole
        // before its date is used as the booking day.
        QTest::newRow("Buchungszeitpunkt ungültig")
            << mit("<BookgDt><Dt>2026-12-05</Dt></BookgDt>", "<BookgDt><DtTm>2026-12-05T25:00:00</DtTm></BookgDt>")
            << QStringLiteral("kein Buchungstag");
        // The month 13 is refused for the value date too. The message names this field, since the
        // booking day of the same entry is correct.
        QTest::newRow("Valutadatum ungültig") << mit("<ValDt><Dt>2026-12-05</Dt></ValDt>", "<ValDt><Dt>2026-13-05</Dt></ValDt>")
                                              << QStringLiteral("kein Valutadatum");
        QTest::newRow("Betrag ohne Währung") << mit("<Amt Ccy=\"EUR\">85.00</Amt>", "<Amt>85.00</Amt>")
                                             << QStringLiteral("Buchung 1 des Auszugs (Zeile 9): Betrag 85.00 ohne Währung");
        // Ohne Konto ließe sich nicht prüfen, ob der Auszug zum gewählten gehört.
        const QByteArray konto = "<Acct><Id><IBAN>" + Kontoauszugsdaten::EigeneIBAN.toUtf8() + "</IBAN></Id><Ccy>EUR</Ccy></Acct>";
        // The whole Acct element is missing here, and the message gives the line in which the
        // statement begins. In the next row the element is there but contains nothing but a
        // currency, which helps just as little.
        QTest::newRow("ohne Konto") << QByteArray(camt).replace(konto, "")
                                    << QStringLiteral("Auszug 1 der Datei (Zeile 5) nennt sein Konto nicht");
        QTest::newRow("Konto ohne Kennung") << QByteArray(camt).replace(konto, "<Acct><Ccy>EUR</Ccy></Acct>")
                                            << QStringLiteral("nennt sein Konto nicht");
        // A currency has three letters. "Euro" would otherwise be stored and later be compared
        // with EUR without success, so the return would stay unmatched for no visible reason.
        QTest::newRow("Währung kein Code") << mit("<Amt Ccy=\"EUR\">85.00</Amt>", "<Amt Ccy=\"Euro\">85.00</Amt>")
                                           << QStringLiteral("\"Euro\" ist keine Währung");
    }

    void abgelehntesXml()
    {
        QFETCH(QByteArray, inhalt);
        QFETCH(QString, fehlerEnthaelt);
        Testumgebung u;
        const qint64 konto = Kontoauszugsdaten::anlegen(u);
        const Kontoauszugsimport e = kontoauszugImportieren(datei(QStringLiteral("x.xml"), inhalt), 1, konto, m_heute);
        QVERIFY(!e.erfolgreich());
        QVERIFY2(e.fehler.contains(fehlerEnthaelt), qPrintable(e.fehler));
        // Several of these documents have correct entries beside the faulty one. Those must not be
        // stored either: a statement is taken in whole or refused.
        QCOMPARE(zeilen(u), 0);
    }

    /// Im ZIP-Archiv zählt jede Datei ihre Buchungen ab 1: "Buchung 1" allein sagte nicht, welche gemeint ist.
    void nichtZugeordneteImArchivNennenIhreDatei()
    {
        Testumgebung u;
        const qint64 konto = Kontoauszugsdaten::anlegen(u);
        // Both documents have a single entry in US dollars for the IBAN of member 101, whose
        // debits are in euros, so neither finds a position. The different amounts keep the second
        // from counting as a repetition of the first.
        const auto dollar = [](const char* betrag) {
            return camtDokument({ QByteArray("<Ntry><Amt Ccy=\"USD\">") + betrag
                + "</Amt><CdtDbtInd>DBIT</CdtDbtInd><Sts><Cd>BOOK</Cd></Sts><BookgDt><Dt>2026-12-05</Dt></BookgDt>"
                  "<NtryDtls><TxDtls><RltdPties><DbtrAcct><Id><IBAN>"
                + Kontoauszugsdaten::IbanMitglied101.toUtf8()
                + "</IBAN></Id></DbtrAcct></RltdPties><RtrInf><Rsn><Cd>AC04</Cd></Rsn></RtrInf></TxDtls></NtryDtls></Ntry>" });
        };
        const QByteArray archiv = zipArchiv({ { "november.xml", dollar("25.00") }, { "dezember.xml", dollar("26.00") } });
        const Kontoauszugsimport e = kontoauszugImportieren(datei(QStringLiteral("usd.zip"), archiv), 1, konto, m_heute);
        QVERIFY2(e.erfolgreich(), qPrintable(e.fehler));
        // November was put into the archive first, yet December is expected first: the entries are
        // read in the order of their names. Each file counts from booking 1, and the file name in
        // front makes the number unambiguous.
        QCOMPARE(e.nichtZugeordnet,
            QStringList({ QStringLiteral("dezember.xml, Buchung 1: Kein passender Einzug in USD."),
                QStringLiteral("november.xml, Buchung 1: Kein passender Einzug in USD.") }));
    }

    void camtImZipUndVersion02()
    {
        Testumgebung u;
        const qint64 konto = Kontoauszugsdaten::anlegen(u);
        // .001.02: Namen ohne Pty, Rücklastschrift nur am Geschäftsvorfall 109, Grund im Text.
        const QByteArray alt = QStringLiteral(R"(<?xml version="1.0"?>
<Document xmlns="urn:iso:std:iso:20022:tech:xsd:camt.053.001.02"><BkToCstmrStmt><GrpHdr><MsgId>A</MsgId></GrpHdr>
<Stmt><Acct><Id><IBAN>%1</IBAN></Id></Acct>
<Ntry><Amt Ccy="EUR">30.00</Amt><CdtDbtInd>DBIT</CdtDbtInd><Sts>BOOK</Sts><BookgDt><Dt>2026-12-04</Dt></BookgDt>
<BkTxCd><Prtry><Cd>NRTI+109+00900+992</Cd></Prtry></BkTxCd>
<NtryDtls><TxDtls><Refs><EndToEndId>0003</EndToEndId></Refs>
<RltdPties><Dbtr><Nm>Becker</Nm></Dbtr><DbtrAcct><Id><IBAN>%2</IBAN></Id></DbtrAcct></RltdPties>
<RmtInf><Ustrd>RUECKLASTSCHRIFT MS03</Ustrd></RmtInf></TxDtls></NtryDtls></Ntry></Stmt></BkToCstmrStmt></Document>)")
                                   .arg(Kontoauszugsdaten::EigeneIBAN, Kontoauszugsdaten::IbanMitglied102)
                                   .toUtf8();
        const QString pfad = m_ordner.filePath(QStringLiteral("auszuege.zip"));
        // This archive is written straight to disk, so there is no source to keep and no buffer to
        // read back. The name goes through encodeName because libzip expects it as bytes.
        zip_t* archiv = zip_open(QFile::encodeName(pfad).constData(), ZIP_CREATE | ZIP_TRUNCATE, nullptr);
        QVERIFY(archiv);
        const QByteArray neu = Kontoauszugsdaten::camtMitRuecklastschriften();
        // The newer file is added first although its name sorts second. Pointers are used so that
        // the buffers belong to neu and alt, which still exist when zip_close reads them.
        for (const auto& [name, inhalt] : { std::pair { "2_neu.xml", &neu }, std::pair { "1_alt.xml", &alt } })
            QVERIFY(zip_file_add(archiv, name, zip_source_buffer(archiv, inhalt->constData(), inhalt->size(), 0),
                        ZIP_FL_ENC_UTF_8)
                >= 0);
        // Contents are read and written here and not when they are added. A failure at this point
        // means that there is no usable archive for the import.
        QVERIFY(zip_close(archiv) == 0);

        const Kontoauszugsimport e = kontoauszugImportieren(pfad, 1, konto, m_heute);
        QVERIFY2(e.erfolgreich(), qPrintable(e.fehler));
        // The old document brings one booking, the new one three, and the returns are 1 + 2. The
        // returns of both files are matched in one import without taking a position from each
        // other.
        QCOMPARE(e.eingelesen, 4);
        QCOMPARE(e.ruecklastschriften, 3);
        QCOMPARE(e.zugeordnet, 3);
        QSqlQuery q(u.db());
        QVERIFY(q.exec(QStringLiteral("SELECT Zahlungspflichtiger, Rueckgabegrund, SepaIndex, SepaPos FROM Kontoauszuege "
                                      "ORDER BY ID")));
        QVERIFY(q.next());
        // The first row comes from 1_alt.xml. Its reason MS03 stands in the purpose alone and its
        // return is known by the bank's code, and both have to work without the RtrInf element of
        // the newer document.
        QCOMPARE(q.value(0).toString(), QStringLiteral("Becker"));
        QCOMPARE(q.value(1).toString(), QStringLiteral("MS03"));
        QCOMPARE(q.value(2).toLongLong(), 2);
        QCOMPARE(q.value(3).toLongLong(), 2);
    }

    /// Eine Rücklastschrift von Mitglied 101 als Buchung mit diesem Status, Betrag und diesen Angaben.
    static QByteArray camtRueckbuchung(
        const char* status, const char* betrag, const QByteArray& buchung, const QByteArray& umsaetze)
    {
        // The third argument goes to the level of the entry, the fourth into NtryDtls. This lets a
        // test place charges or original amounts on either level with the same frame around them.
        return QByteArray("<Ntry><Amt Ccy=\"EUR\">") + betrag + "</Amt><CdtDbtInd>DBIT</CdtDbtInd><Sts><Cd>" + status
            + "</Cd></Sts><BookgDt><Dt>2026-12-05</Dt></BookgDt><BkTxCd><Domn><Cd>PMNT</Cd><Fmly><Cd>IDDT</Cd>"
            + "<SubFmlyCd>UPDD</SubFmlyCd></Fmly></Domn></BkTxCd>" + buchung + "<NtryDtls>" + umsaetze
            + "</NtryDtls></Ntry>";
    }

    static QByteArray camtUmsatz(const char* iban, const QByteArray& angaben)
    {
        // The extra details come before the parties, and the return reason is fixed as AM04.
        // Without further details the transaction has no amount of its own, so that of the entry
        // applies.
        return "<TxDtls>" + angaben + "<RltdPties><Dbtr><Pty><Nm>Eva</Nm></Pty></Dbtr><DbtrAcct><Id><IBAN>" + iban
            + "</IBAN></Id></DbtrAcct></RltdPties><RmtInf><Ustrd>Beitrag</Ustrd></RmtInf>"
            + "<RtrInf><Rsn><Cd>AM04</Cd></Rsn></RtrInf></TxDtls>";
    }

    /**
     * Betrag und Gebühren einer Rücklastschrift, wo camt.053 sie erlaubt: bei der Buchung (ohne
     * oder mit einem Einzelumsatz) oder je Einzelumsatz einer Sammelbuchung. Der eingezogene
     * Betrag (ohne Gebühren) findet die Position über IBAN und Betrag.
     */
    void camtRuecklastschriftBetraege_data()
    {
        QTest::addColumn<QByteArray>("buchung");
        QTest::addColumn<QStringList>("erwartet"); // je Zeile: IBAN, Lauf/Position, Gebühren in Cent
        const QByteArray iban101 = Kontoauszugsdaten::IbanMitglied101.toUtf8();
        const QByteArray iban102 = Kontoauszugsdaten::IbanMitglied102.toUtf8();
        // The trailing blank is part of the expected text: the fee follows it, and where no fee is
        // given the line ends with the blank, as the format "%1 %2/%3 %4" produces it.
        const QString p101 = Kontoauszugsdaten::IbanMitglied101 + QStringLiteral(" 2/1 ");
        // The entry has 28,00 with charges of 3,00. The difference of 25,00 is the amount of the
        // debit in run 2, position 1.
        QTest::newRow("Gebühren bei der Buchung") << camtRueckbuchung("BOOK", "28.00",
            "<Chrgs><Rcrd><Amt Ccy=\"EUR\">3.00</Amt></Rcrd></Chrgs>", camtUmsatz(iban101.constData(), {}))
                                                  << QStringList { p101 + QStringLiteral("300") };
        // Version .02 has the charge amount directly in Chrgs, without Rcrd. The same 3,00 must be
        // found on this shorter path.
        QTest::newRow("Gebühren bei der Buchung (Version .02)") << camtRueckbuchung(
            "BOOK", "28.00", "<Chrgs><Amt Ccy=\"EUR\">3.00</Amt></Chrgs>", camtUmsatz(iban101.constData(), {}))
                                                                << QStringList { p101 + QStringLiteral("300") };
        // The original amount of 25,00 is given and is used for the search. No fee is worked out
        // from the difference to 28,00; the fee column stays NULL.
        QTest::newRow("Ursprungsbetrag bei der Buchung") << camtRueckbuchung("BOOK", "28.00",
            "<AmtDtls><InstdAmt><Amt Ccy=\"EUR\">25.00</Amt></InstdAmt></AmtDtls>", camtUmsatz(iban101.constData(), {}))
                                                         << QStringList { p101 };
        // The collective entry of 61,00 has two transactions, and each becomes a row of its own.
        // For the first, 28,00 less 3,00 gives 25,00; the second names its original 30,00 beside
        // the 33,00. The total must not be used for either search.
        QTest::newRow("Sammelbuchung mit Beträgen und Gebühren je Umsatz")
            << camtRueckbuchung("BOOK", "61.00", {},
                   camtUmsatz(iban101.constData(),
                       "<Amt Ccy=\"EUR\">28.00</Amt><Chrgs><Rcrd><Amt Ccy=\"EUR\">3.00</Amt></Rcrd></Chrgs>")
                       + camtUmsatz(iban102.constData(),
                           "<Amt Ccy=\"EUR\">33.00</Amt><AmtDtls><InstdAmt><Amt "
                           "Ccy=\"EUR\">30.00</Amt></InstdAmt></AmtDtls>"))
            << QStringList { p101 + QStringLiteral("300"),
                   Kontoauszugsdaten::IbanMitglied102 + QStringLiteral(" 2/2 ") };
    }

    void camtRuecklastschriftBetraege()
    {
        QFETCH(QByteArray, buchung);
        QFETCH(QStringList, erwartet);
        Testumgebung u;
        const qint64 konto = Kontoauszugsdaten::anlegen(u);
        const Kontoauszugsimport e
            = kontoauszugImportieren(datei(QStringLiteral("b.xml"), camtDokument({ buchung })), 1, konto, m_heute);
        QVERIFY2(e.erfolgreich(), qPrintable(e.fehler));
        // One return is expected per transaction, so a collective entry that was stored as a
        // single row fails already here.
        QCOMPARE(e.ruecklastschriften, erwartet.size());
        QCOMPARE(e.zugeordnet, erwartet.size());
        QSqlQuery q(u.db());
        QVERIFY(
            q.exec(QStringLiteral("SELECT IBAN, SepaIndex, SepaPos, AuslagenersatzRuecklastschrift FROM Kontoauszuege "
                                  "ORDER BY ID")));
        // Within this test the list hides the helper function of the same name. The comparison of
        // whole texts checks IBAN, position and fee of all rows at once, and also that no further
        // row exists.
        QStringList zeilen;
        while (q.next())
            zeilen << QStringLiteral("%1 %2/%3 %4")
                          .arg(q.value(0).toString())
                          .arg(q.value(1).toLongLong())
                          .arg(q.value(2).toLongLong())
                          .arg(q.value(3).isNull() ? QString() : QString::number(Geld::ausVariant(q.value(3)).cent()));
        QCOMPARE(zeilen, erwartet);
    }

    /**
     * Eine Buchung, die die Bank erst vorgemerkt hat (PDNG), ist noch nicht gebucht: sie wird
     * übergangen und gezählt. Kommt sie gebucht mit dem nächsten Auszug, steht sie einmal da,
     * ihrer Position zugeordnet.
     */
    void vorgemerkteBuchungWirdErstGebuchtEingelesen()
    {
        Testumgebung u;
        const qint64 konto = Kontoauszugsdaten::anlegen(u);
        // The same transaction is used for the pending and for the booked entry. The two thus
        // differ in the status alone, which shows that a pending one leaves no trace that would
        // later make it a duplicate.
        const QByteArray umsatz = camtUmsatz(
            Kontoauszugsdaten::IbanMitglied101.toUtf8().constData(), "<Refs><EndToEndId>0002</EndToEndId></Refs>");
        const QByteArray spende = camtGutschrift("2026-12-05", "10.00", "Spende");
        // PDNG, INFO and FUTR all mean that the money has not moved yet. The donation beside it is
        // booked and is stored in the first round; in the other two it is a duplicate, so the
        // table holds one row after the loop.
        for (const char* status : { "PDNG", "INFO", "FUTR" }) {
            const Kontoauszugsimport vorgemerkt
                = kontoauszugImportieren(datei(QStringLiteral("v.xml"),
                                             camtDokument({ spende + camtRueckbuchung(status, "25.00", {}, umsatz) })),
                    1, konto, m_heute);
            QVERIFY2(vorgemerkt.erfolgreich(), qPrintable(vorgemerkt.fehler));
            QCOMPARE(vorgemerkt.nichtGebucht, 1);
            QCOMPARE(vorgemerkt.ruecklastschriften, 0);
        }
        QCOMPARE(zeilen(u), 1);

        const Kontoauszugsimport gebucht = kontoauszugImportieren(
            datei(QStringLiteral("g.xml"), camtDokument({ camtRueckbuchung("BOOK", "25.00", {}, umsatz) })), 1, konto,
            m_heute);
        QVERIFY2(gebucht.erfolgreich(), qPrintable(gebucht.fehler));
        QCOMPARE(gebucht.nichtGebucht, 0);
        // The return is counted and matched now for the first time. Had a pending entry already
        // taken position 2/1, this one would have found it occupied.
        QCOMPARE(gebucht.ruecklastschriften, 1);
        QCOMPARE(gebucht.zugeordnet, 1);
        QCOMPARE(zeilen(u), 2);
        QCOMPARE(
            u.wert(QStringLiteral("SELECT COUNT(*) FROM Kontoauszuege WHERE SepaIndex = 2 AND SepaPos = 1")).toInt(),
            1);
    }

    /// Dasselbe für den CSV-Auszug: "Umsatz vorgemerkt" in Info, gebucht dann "Umsatz gebucht".
    void vorgemerkteCsvZeileWirdErstGebuchtEingelesen()
    {
        Testumgebung u;
        const qint64 konto = Kontoauszugsdaten::anlegen(u);
        // The text ends in the middle of the info column, so that "vorgemerkt" or "gebucht" can be
        // added. All other fields are equal in both files.
        const QByteArray zeile
            = "DE02120300000000202051;06.12.2026;;RUECKLASTSCHRIFT;Beitrag;;;0002;;;;Eva Adler;DE89370400440532013000;;"
              "-25,00;EUR;Umsatz ";
        const Kontoauszugsimport vorgemerkt = kontoauszugImportieren(
            datei(QStringLiteral("v.csv"), csvKopf() + zeile + "vorgemerkt\r\n"), 1, konto, m_heute);
        QVERIFY2(vorgemerkt.erfolgreich(), qPrintable(vorgemerkt.fehler));
        QCOMPARE(vorgemerkt.nichtGebucht, 1);
        QCOMPARE(zeilen(u), 0);
        const Kontoauszugsimport gebucht = kontoauszugImportieren(
            datei(QStringLiteral("g.csv"), csvKopf() + zeile + "gebucht\r\n"), 1, konto, m_heute);
        QCOMPARE(gebucht.nichtGebucht, 0);
        // The row passed over before must not be remembered as processed, or the booked one would
        // now count as a duplicate and the return would never appear.
        QCOMPARE(gebucht.zugeordnet, 1);
        QCOMPARE(zeilen(u), 1);
    }

    void kuendigenMarkiertDiePositionUndLoeschtDieZeile()
    {
        Testumgebung u;
        const qint64 konto = Kontoauszugsdaten::anlegen(u);
        QVERIFY(kontoauszugImportieren(datei(QStringLiteral("k.xml"), Kontoauszugsdaten::camtMitRuecklastschriften()), 1,
            konto, m_heute)
                    .erfolgreich());
        const QList<Kontoauszugseintrag> liste = heuteEingelesen();
        QCOMPARE(liste.size(), 3);
        // The second row is the return of member 101 with run 2, position 1; the first is the
        // credit. The status 20 in the list is the state before the cancellation.
        const Kontoauszugseintrag& zeile = liste.at(1);
        QCOMPARE(zeile.MitgliederID, 101);
        QCOMPARE(zeile.Verarbeitungsstatus, std::optional<int>(20));

        // The point in time lies a day after the import, so the check of the leaving date below
        // shows that it comes from this argument and not from the statement or the import date.
        const QDateTime jetzt(QDate(2026, 12, 7), QTime(9, 30));
        const Kuendigungsergebnis e = MitgliedKuendigen(1, zeile, QStringLiteral("pruefer"), jetzt);
        QVERIFY2(e.erfolgreich(), qPrintable(e.fehler));
        QVERIFY(e.positionZurueckgebucht);
        QSqlQuery q(u.db());
        QVERIFY(q.exec(QStringLiteral("SELECT Verarbeitungsstatus, Austrittsdatum, Bemerkungen, AenderungsAnwender "
                                      "FROM Mitgliederstamm WHERE MitgliederID = 101")));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 200);
        QCOMPARE(q.value(1).toDate(), jetzt.date());
        // The purpose of the statement is appended to the existing remark on a new line. The
        // earlier remark must survive, as it may be the only note about the member.
        QCOMPARE(q.value(2).toString(), QStringLiteral("Zahlt pünktlich\nBeitrag Dezember 2026"));
        QCOMPARE(q.value(3).toString(), QStringLiteral("pruefer"));
        QVERIFY(q.exec(QStringLiteral("SELECT SepaIndex, Pos, RueckbuchungsBetrag, ZusatzBetrag FROM SepaPositionen "
                                      "WHERE RueckbuchungJN = TRUE")));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toLongLong(), 2);
        QCOMPARE(q.value(1).toLongLong(), 1);
        // The position keeps the returned amount, 25,00, and no extra amount, since this return
        // came without a fee. The query is limited to returned positions, and the failing next()
        // below proves that there is just this one.
        QCOMPARE(Geld::ausVariant(q.value(2)), Geld::ausCent(2500));
        QCOMPARE(Geld::ausVariant(q.value(3)), Geld());
        QVERIFY(!q.next());
        QCOMPARE(zeilen(u), 2);
    }

    /**
     * Zwei Rücklastschriften desselben Mitglieds: die zweite Kündigung markiert ihre Position,
     * lässt aber das Austrittsdatum der ersten stehen. Eine schon gelöschte Zeile ein zweites Mal
     * zu kündigen, ändert nichts.
     */
    void zweiteKuendigungBehaeltDasAustrittsdatum()
    {
        Testumgebung u;
        const qint64 konto = Kontoauszugsdaten::anlegen(u);
        // Both rows have the same day, IBAN and amount and differ in the purpose. They are matched
        // with the debits of December and November, so each cancellation has a position of its own
        // to mark.
        const QString pfad = datei(QStringLiteral("z.csv"),
            csvKopf()
                + "DE02120300000000202051;06.12.2026;;RUECKLASTSCHRIFT;Rueck Dezember;;;;;;;Eva "
                  "Adler;DE89370400440532013000;;-25,00;EUR;\r\n"
                  "DE02120300000000202051;06.12.2026;;RUECKLASTSCHRIFT;Rueck November;;;;;;;Eva "
                  "Adler;DE89370400440532013000;;-25,00;EUR;\r\n");
        QCOMPARE(kontoauszugImportieren(pfad, 1, konto, m_heute).zugeordnet, 2);
        QList<Kontoauszugseintrag> liste = heuteEingelesen();
        QCOMPARE(liste.size(), 2);
        // A copy, not a reference: liste is read anew below, while this row is needed once more at
        // the end, when it no longer exists in the table.
        const Kontoauszugseintrag erste = liste.at(0);
        const QDateTime frueher(QDate(2026, 12, 7), QTime(9, 30));
        QVERIFY(MitgliedKuendigen(1, erste, QStringLiteral("pruefer"), frueher).erfolgreich());

        // The list has to be read again because the first cancellation deleted a row and changed
        // the member. The remaining row now shows the status 200, with which the second
        // cancellation has to cope.
        liste = heuteEingelesen();
        QCOMPARE(liste.size(), 1);
        QCOMPARE(liste.at(0).Verarbeitungsstatus, std::optional<int>(200));
        // The second cancellation is dated 20 December. If it wrote its own date, the member would
        // seem to have left 13 days later than on 7 December.
        const Kuendigungsergebnis zweite
            = MitgliedKuendigen(1, liste.at(0), QStringLiteral("pruefer"), QDateTime(QDate(2026, 12, 20), QTime(8, 0)));
        QVERIFY2(zweite.erfolgreich(), qPrintable(zweite.fehler));
        QVERIFY(zweite.positionZurueckgebucht);
        QCOMPARE(u.wert(QStringLiteral("SELECT Austrittsdatum FROM Mitgliederstamm WHERE MitgliederID = 101")).toDate(),
            frueher.date());
        QCOMPARE(
            u.wert(QStringLiteral("SELECT Verarbeitungsstatus FROM Mitgliederstamm WHERE MitgliederID = 101")).toInt(),
            200);
        // Both purposes are appended in the order of the cancellations. The same text is compared
        // again after the failed third attempt, which must not add a line.
        const QString bemerkungen = QStringLiteral("Zahlt pünktlich\nRueck Dezember\nRueck November");
        QCOMPARE(u.wert(QStringLiteral("SELECT Bemerkungen FROM Mitgliederstamm WHERE MitgliederID = 101")).toString(),
            bemerkungen);
        QCOMPARE(u.wert(QStringLiteral(
                            "SELECT COUNT(*) FROM SepaPositionen WHERE RueckbuchungJN = TRUE AND MitgliederID = 101"))
                     .toInt(),
            2);
        QCOMPARE(zeilen(u), 0);

        // The row was deleted by the first cancellation, so this is what a second click in an
        // outdated list amounts to. It has to fail before the member is touched; remark and
        // leaving date are checked for this.
        QVERIFY(!MitgliedKuendigen(1, erste, QStringLiteral("pruefer")).erfolgreich());
        QCOMPARE(u.wert(QStringLiteral("SELECT Bemerkungen FROM Mitgliederstamm WHERE MitgliederID = 101")).toString(),
            bemerkungen);
        QCOMPARE(u.wert(QStringLiteral("SELECT Austrittsdatum FROM Mitgliederstamm WHERE MitgliederID = 101")).toDate(),
            frueher.date());
    }

    void kuendigenScheitertGanzUndBleibtImLogbuch_data()
    {
        QTest::addColumn<QString>("zeitpunkt");
        QTest::addColumn<QString>("bedingung");
        QTest::addColumn<QString>("beschreibung");
        QTest::addColumn<QString>("funktion");
        // Each case makes the database refuse another of the three changes: updating the member,
        // marking the position, deleting the row. The last two columns say under which text and
        // function name the log must record that step.
        QTest::newRow("Mitglied") << "BEFORE UPDATE ON Mitgliederstamm" << "NEW.Verarbeitungsstatus = 200"
                                  << "Fehler beim Kündigen des Mitglieds" << "Kuendigen";
        // The condition fits run 2, in which the return of member 101 has its position. The member
        // record is not blocked here, so any change to it has to be undone.
        QTest::newRow("Einzugsposition") << "BEFORE UPDATE ON SepaPositionen" << "NEW.SepaIndex = 2"
                                         << "Fehler Storno der letzten Buchung" << "LetzteBuchungStorno";
        QTest::newRow("Auszugszeile") << "BEFORE DELETE ON Kontoauszuege" << "OLD.ID > 0"
                                      << "Fehler BuchungssatzLoeschen" << "BuchungssatzLoeschen";
    }

    /**
     * Scheitert ein Schritt des Kündigens, bleibt alles wie vorher, und das Logbuch nennt den
     * Schritt: sein Eintrag verschwindet nicht mit dem Zurückrollen.
     */
    void kuendigenScheitertGanzUndBleibtImLogbuch()
    {
        QFETCH(QString, zeitpunkt);
        QFETCH(QString, bedingung);
        QFETCH(QString, beschreibung);
        QFETCH(QString, funktion);
        Testumgebung u;
        const qint64 konto = Kontoauszugsdaten::anlegen(u);
        QVERIFY(kontoauszugImportieren(datei(QStringLiteral("g.xml"), Kontoauszugsdaten::camtMitRuecklastschriften()), 1,
            konto, m_heute)
                    .erfolgreich());
        const QList<Kontoauszugseintrag> liste = heuteEingelesen();
        QCOMPARE(liste.size(), 3);
        QCOMPARE(liste.at(1).MitgliederID, 101);
        // The trigger is created after the import. Created earlier it could act on the
        // preparation, and the test would fail for a reason other than the cancellation.
        u.abbruchAusloeser(QStringLiteral("tst_gesperrt"), zeitpunkt, bedingung, QStringLiteral("Satz gesperrt"));

        const Kuendigungsergebnis e = MitgliedKuendigen(1, liste.at(1), QStringLiteral("pruefer"));
        QVERIFY(!e.erfolgreich());
        QVERIFY2(e.fehler.contains(QStringLiteral("Satz gesperrt")), qPrintable(e.fehler));
        // The status is 20 again, the remark has no addition, no position is marked and all three
        // rows are there. Checked together this shows that the steps share one transaction,
        // whichever of them fails.
        QCOMPARE(u.wert(QStringLiteral("SELECT Verarbeitungsstatus FROM Mitgliederstamm WHERE MitgliederID = 101")).toInt(), 20);
        QCOMPARE(u.wert(QStringLiteral("SELECT Bemerkungen FROM Mitgliederstamm WHERE MitgliederID = 101")).toString(),
            QStringLiteral("Zahlt pünktlich"));
        QCOMPARE(u.wert(QStringLiteral("SELECT COUNT(*) FROM SepaPositionen WHERE RueckbuchungJN = TRUE")).toInt(), 0);
        QCOMPARE(zeilen(u), 3);
        // Exactly one entry is expected, under the name of the failed step. It has to be written
        // so that the rollback of the other changes does not take it away.
        QCOMPARE(logbucheintraege(u, beschreibung, funktion, QStringLiteral("Satz gesperrt")), 1);
    }

    /**
     * Eine Gutschrift ist keine Rücklastschrift: wer mit einer Überweisung kündigt, wird
     * gekündigt, seine eingezogene Lastschrift bleibt bezahlt (sonst mahnte das Mahnwesen sie an).
     */
    void kuendigenAusEinerGutschriftBuchtNichtsZurueck()
    {
        Testumgebung u;
        const qint64 konto = Kontoauszugsdaten::anlegen(u);
        const QString pfad = datei(QStringLiteral("g.csv"),
            csvKopf()
                + "DE02120300000000202051;06.12.2026;;Gutschrift;Kuendigung zum Jahresende;;;;;;;Eva Adler;DE89370400440532013000;;"
                  "25,00;EUR;\r\n");
        QVERIFY(kontoauszugImportieren(pfad, 1, konto, m_heute).erfolgreich());
        const QList<Kontoauszugseintrag> liste = heuteEingelesen();
        QCOMPARE(liste.size(), 1);
        // A row that is no return also gets its member, through the IBAN. This makes a
        // cancellation possible from a transfer whose purpose announces the leaving.
        QCOMPARE(liste.at(0).MitgliederID, 101);

        const Kuendigungsergebnis e = MitgliedKuendigen(1, liste.at(0), QStringLiteral("pruefer"));
        QVERIFY2(e.erfolgreich(), qPrintable(e.fehler));
        QVERIFY(!e.positionZurueckgebucht);
        QCOMPARE(u.wert(QStringLiteral("SELECT Verarbeitungsstatus FROM Mitgliederstamm WHERE MitgliederID = 101")).toInt(), 200);
        QCOMPARE(u.wert(QStringLiteral("SELECT COUNT(*) FROM SepaPositionen WHERE RueckbuchungJN = TRUE")).toInt(), 0);
        QCOMPARE(zeilen(u), 0);
    }

    void kuendigenOhneEinzugspositionUndOhneMitglied()
    {
        Testumgebung u;
        const qint64 konto = Kontoauszugsdaten::anlegen(u);
        const QString pfad = datei(QStringLiteral("o.csv"),
            csvKopf() + "DE02120300000000202051;06.12.2026;;Gutschrift;Austritt gewünscht;;;;;;;Eva Ernst;DE44500105175407324931;;5,00;EUR;\r\n"
                        "DE02120300000000202051;06.12.2026;;Gutschrift;Unbekannt;;;;;;;Fremd;DE91100000000123456789;;7,00;EUR;\r\n");
        QVERIFY(kontoauszugImportieren(pfad, 1, konto, m_heute).erfolgreich());
        const QList<Kontoauszugseintrag> liste = heuteEingelesen();
        QCOMPARE(liste.size(), 2);
        QCOMPARE(liste.at(0).MitgliederID, 105);
        // 0 stands for "no member". The cancellation of such a row has to fail and leave both rows
        // in place, which the count after it confirms.
        QCOMPARE(liste.at(1).MitgliederID, 0);

        const Kuendigungsergebnis ohneMitglied = MitgliedKuendigen(1, liste.at(1), QStringLiteral("pruefer"));
        QVERIFY(!ohneMitglied.erfolgreich());
        QCOMPARE(zeilen(u), 2);

        const Kuendigungsergebnis e = MitgliedKuendigen(1, liste.at(0), QStringLiteral("pruefer"));
        QVERIFY2(e.erfolgreich(), qPrintable(e.fehler));
        QVERIFY(!e.positionZurueckgebucht);
        QCOMPARE(u.wert(QStringLiteral("SELECT Verarbeitungsstatus FROM Mitgliederstamm WHERE MitgliederID = 105")).toInt(), 200);
        // Member 105 had no remark before. The purpose then stands alone, without a line break in
        // front, unlike the appended remark of member 101.
        QCOMPARE(u.wert(QStringLiteral("SELECT Bemerkungen FROM Mitgliederstamm WHERE MitgliederID = 105")).toString(),
            QStringLiteral("Austritt gewünscht"));
        QCOMPARE(u.wert(QStringLiteral("SELECT COUNT(*) FROM SepaPositionen WHERE RueckbuchungJN = TRUE")).toInt(), 0);
        QCOMPARE(zeilen(u), 1);
    }

    /**
     * Eine Rücklastschrift, die der Import keinem Einzug gewiss zuordnen konnte, bucht auch beim
     * Kündigen keinen zurück: die jüngste Position der IBAN wäre geraten (hier in Euro, die
     * Rücklastschrift in US-Dollar, oder über 13 Monate zurück).
     */
    /// Zahlt eine IBAN für zwei Mitglieder und ist die Rücklastschrift keinem Einzug zugeordnet,
    /// nennt die Liste eines von beiden (das mit der kleinsten Nummer): "Kündigen" träfe geraten.
    void kuendigenBeiGemeinsamerIbanOhneZuordnungKuendigtNiemanden()
    {
        Testumgebung u;
        const qint64 konto = Kontoauszugsdaten::anlegen(u);
        // As in the test of the shared IBAN, member 106 gets the IBAN of 101 and a debit of the
        // same amount in the same run. Nothing in the row below points to one of them.
        u.sql(QStringLiteral("INSERT INTO Mitgliederstamm (FirmenID, MitgliederID, Verarbeitungsstatus, Name, Vorname, "
                             "NaechsteFaelligkeit, DatumAnlage, Anwender, IBAN, MandatsID) VALUES (1, 106, 20, 'Adler', "
                             "'Paul', '2027-01-01', '2026-01-01 10:00:00', 'test', '%1', '106')")
                  .arg(Kontoauszugsdaten::IbanMitglied101));
        u.sql(QStringLiteral("INSERT INTO SepaPositionen (SepaIndex, Pos, Art, FirmenID, MitgliederID, IBAN, Betrag, "
                             "TransaktionsID, AusfuehrungDatum, Aktiv) VALUES (2, 3, 'L', 1, 106, '%1', 25.00, '0004', "
                             "'2026-12-01', TRUE)")
                  .arg(Kontoauszugsdaten::IbanMitglied101));
        // Eight semicolons lead from the purpose in column 5 to the IBAN in column 13, so mandate,
        // reference and name are empty. Any of them could have decided the match.
        const QByteArray zeile = "DE02120300000000202051;06.12.2026;;RUECKLASTSCHRIFT;Rueckgabe AC04;;;;;;;;"
            + Kontoauszugsdaten::IbanMitglied101.toUtf8() + ";;-25,00;EUR;\r\n";
        QVERIFY(kontoauszugImportieren(datei(QStringLiteral("k.csv"), csvKopf() + zeile), 1, konto, m_heute).erfolgreich());
        const QList<Kontoauszugseintrag> liste = heuteEingelesen();
        QCOMPARE(liste.size(), 1);
        QVERIFY(!liste.first().zugeordnet());
        const Kuendigungsergebnis e = MitgliedKuendigen(1, liste.first(), QStringLiteral("pruefer"));
        // Here the cancellation itself is refused, not just the marking of a debit, because the
        // member is uncertain. The message lists both numbers, so that the user can decide.
        QVERIFY(!e.erfolgreich());
        QVERIFY2(e.fehler.contains(QStringLiteral("101, 106")), qPrintable(e.fehler));
        // Checked without a member number, so that a cancellation of either member would show. The
        // row stays as well and can be dealt with later.
        QCOMPARE(u.wert(QStringLiteral("SELECT COUNT(*) FROM Mitgliederstamm WHERE Verarbeitungsstatus = 200")).toInt(), 0);
        QCOMPARE(u.wert(QStringLiteral("SELECT COUNT(*) FROM SepaPositionen WHERE RueckbuchungJN = TRUE")).toInt(), 0);
        QCOMPARE(zeilen(u), 1);
    }

    void kuendigenOhneGewissenEinzugBuchtNichtsZurueck_data()
    {
        QTest::addColumn<QByteArray>("zeile");
        QTest::addColumn<QString>("hinweis");
        const QByteArray iban = Kontoauszugsdaten::IbanMitglied101.toUtf8();
        // IBAN, name and amount fit the debit of run 2; the currency alone differs. A search
        // without the currency would mark 25,00 euros as returned.
        QTest::newRow("andere Währung") << "DE02120300000000202051;06.12.2026;;RUECKLASTSCHRIFT;Beitrag;;;;;;;Eva Adler;" + iban
                + ";;-25,00;USD;\r\n"
                                        << QStringLiteral("USD");
        // The most recent debit is of 01.12.2026, and 13 months later is 01.01.2028. The booking
        // day of 10.01.2028 lies after that, so no debit can be the one returned.
        QTest::newRow("nach der Frist") << "DE02120300000000202051;10.01.2028;;RUECKLASTSCHRIFT;Beitrag;;;;;;;Eva Adler;" + iban
                + ";;-25,00;EUR;\r\n"
                                        << QStringLiteral("13 Monaten");
    }

    void kuendigenOhneGewissenEinzugBuchtNichtsZurueck()
    {
        QFETCH(QByteArray, zeile);
        QFETCH(QString, hinweis);
        Testumgebung u;
        const qint64 konto = Kontoauszugsdaten::anlegen(u);
        QVERIFY(kontoauszugImportieren(datei(QStringLiteral("k.csv"), csvKopf() + zeile), 1, konto, m_heute).erfolgreich());
        const QList<Kontoauszugseintrag> liste = heuteEingelesen();
        QCOMPARE(liste.size(), 1);
        // The member is certain, since the IBAN belongs to 101 alone here; only the debit is not.
        // This is why the cancellation below succeeds, in contrast to the test with the shared
        // IBAN.
        QCOMPARE(liste.first().MitgliederID, 101);
        QVERIFY2(liste.first().Zuordnungshinweis.contains(hinweis), qPrintable(liste.first().Zuordnungshinweis));
        const Kuendigungsergebnis e = MitgliedKuendigen(1, liste.first(), QStringLiteral("pruefer"));
        QVERIFY2(e.erfolgreich(), qPrintable(e.fehler));
        // Member and row are processed as usual, but no debit is marked. Cancelling must not
        // search again with weaker conditions than the import did, or it would pick the position
        // that was refused there.
        QVERIFY(!e.positionZurueckgebucht);
        QCOMPARE(u.wert(QStringLiteral("SELECT Verarbeitungsstatus FROM Mitgliederstamm WHERE MitgliederID = 101")).toInt(), 200);
        QCOMPARE(u.wert(QStringLiteral("SELECT COUNT(*) FROM SepaPositionen WHERE RueckbuchungJN = TRUE")).toInt(), 0);
        QCOMPARE(zeilen(u), 0);
    }
};

// The guiless main creates a QCoreApplication, so these tests run without a display. The generated
// moc file has to follow, since the class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(tst_kontoauszugImport)
#include "tst_kontoauszugImport.moc"
