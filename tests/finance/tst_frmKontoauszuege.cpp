/*
 * Imports bank statements and follows them through the list, the messages and the tables.
 * Kontoauszugsdaten::anlegen fills the database, a camt or CSV file is written to a temporary
 * folder, and a callback returns its path in place of the file choice, so that funktion() can run
 * the import. Tests that start from a filled list call kontoauszugImportieren before opening the
 * window. On the imported lines the tests then terminate, delete and edit, and check that a line
 * acts only on the member, collection and client it belongs to.
 */
#include "Auswahlliste.h"
#include "Bedienung.h"
#include "KontoauszugImport.h"
#include "Kontoauszugsdaten.h"
#include "Listenmodell.h"
#include "Meldungsfaenger.h"
#include "Testumgebung.h"
#include "frmKontoauszuege.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

/**
 * Das Fenster "Kontoauszüge (Abgleich)" auf dem Hauptweg: Auszug über die Funktionsliste
 * einlesen, Rücklastschriften mit Grund in der Liste, Mitglied kündigen, Zeile ist weg.
 */
namespace {

/// Der camt-Auszug mit Rücklastschriften als Datei im Ordner; ihr Pfad, leer, wenn sie nicht geschrieben wurde.
QString camtDateiSchreiben(const QTemporaryDir& ordner)
{
    // The file is closed when the local QFile goes out of scope, so its content is complete on
    // disk before the caller hands the path to the import.
    const QString pfad = ordner.filePath(QStringLiteral("auszug.xml"));
    QFile datei(pfad);
    const QByteArray inhalt = Kontoauszugsdaten::camtMitRuecklastschriften();
    // The write is tried only after a successful open. It reports the number of bytes or -1, so a
    // partly written file also counts as a failure and yields the empty path.
    return datei.open(QIODevice::WriteOnly) && datei.write(inhalt) == inhalt.size() ? pfad : QString();
}

/// Alle Zeilen einer Tabelle als Text, nach ihren ersten Spalten geordnet.
QStringList tabelleninhalt(const Testumgebung& u, const QString& tabelle)
{
    // The table name is put into the text, since SQL cannot bind names as values; pass fixed names
    // only. The sorting makes two readings of the same table comparable line by line.
    QSqlQuery q(u.db());
    // Ends the whole program instead of one test: QVERIFY returns without a value and so cannot be
    // used in a function that returns a list.
    if (!q.exec(QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2").arg(tabelle)))
        qFatal("%s nicht gelesen", qPrintable(tabelle));
    QStringList zeilen;
    while (q.next()) {
        QStringList werte;
        // NULL gets a word of its own, so a change between NULL and an empty text shows up in the
        // comparison.
        for (int i = 0; i < q.record().count(); ++i)
            werte << (q.value(i).isNull() ? QStringLiteral("NULL") : q.value(i).toString());
        zeilen << werte.join(u'|');
    }
    return zeilen;
}

} // namespace

// There is no init() here. Tests switch the catcher on right before the step whose messages they
// count, which also starts an empty record; without a renewed call, messages of earlier steps
// would be counted too.
class tst_frmKontoauszuege : public QObject {
    Q_OBJECT

    Meldungsfaenger m_meldungen;

    // Returns false when the button is disabled for the chosen function, because click() on a
    // disabled button does nothing and would go unnoticed. True only means that the button was
    // pressed; whether the function succeeded is seen from its messages.
    static bool funktion(frmKontoauszuege& f, const QString& text)
    {
        auto* liste = kind<QComboBox>(f, QStringLiteral("cmbFunktion"));
        liste->setCurrentIndex(liste->findText(text));
        auto* ausfuehren = kind<QPushButton>(f, QStringLiteral("cmdAusfuehren"));
        if (!ausfuehren->isEnabled())
            return false;
        ausfuehren->click();
        return true;
    }

    // Looks for the member number in column 0 and returns the first matching row, or -1. The tests
    // also use -1 as proof that a member's line has left the list.
    static int zeileMit(const QTreeView& ansicht, const QString& mitglied)
    {
        for (int i = 0; i < ansicht.model()->rowCount(); ++i)
            if (ansicht.model()->index(i, 0).data().toString() == mitglied)
                return i;
        return -1;
    }

private slots:
    // Both hooks are set through static functions and would outlast the test. An empty callback
    // removes the one that still returns a path in the deleted temporary folder.
    void cleanup() { frmKontoauszuege::dateiauswahlAbfangen({}); Meldungsfaenger::ausschalten(); }

    void einlesenZeigenKuendigen()
    {
        Testumgebung u;
        Kontoauszugsdaten::anlegen(u);
        QTemporaryDir ordner;
        const QString pfad = camtDateiSchreiben(ordner);
        QVERIFY(!pfad.isEmpty());

        frmKontoauszuege f;
        auto* ansicht = kind<QTreeView>(f, QStringLiteral("lvKontodaten"));
        // Right after opening there is neither a runnable function nor a line in the list.
        QVERIFY(!kind<QPushButton>(f, QStringLiteral("cmdAusfuehren"))->isEnabled());
        QCOMPARE(ansicht->model()->rowCount(), 0);

        m_meldungen.einschalten(Antwort::Ja);
        // Stands in for the file choice. The path is captured by value and the callback stays in
        // place, so later imports in this test read the same file.
        frmKontoauszuege::dateiauswahlAbfangen([pfad] { return pfad; });
        QVERIFY(funktion(f, QStringLiteral("Kontoauszug einlesen")));
        QCOMPARE(m_meldungen.gezeigt.size(), 1);
        // Of the three lines two are return debits; the remaining one must be listed without being
        // counted as such.
        QVERIFY2(m_meldungen.gezeigt.first().text.contains(QStringLiteral("3 Zeilen eingelesen, davon 2 Rücklastschriften")),
            qPrintable(m_meldungen.gezeigt.first().text));
        // Die eingelesenen Zeilen stehen sofort in der Liste.
        QCOMPARE(ansicht->model()->rowCount(), 3);
        // Dieselbe Datei noch einmal: nichts kommt hinzu, die Meldung sagt, wie viele schon da waren.
        m_meldungen.einschalten(Antwort::Ja);
        QVERIFY(funktion(f, QStringLiteral("Kontoauszug einlesen")));
        QVERIFY2(m_meldungen.gezeigt.first().text.contains(QStringLiteral("3 Zeilen waren schon eingelesen")),
            qPrintable(m_meldungen.gezeigt.first().text));
        // Counts in the table as well, so duplicates are shown to be not stored rather than merely
        // hidden from the list.
        QCOMPARE(u.wert(QStringLiteral("SELECT COUNT(*) FROM Kontoauszuege")).toInt(), 3);
        kind<QPushButton>(f, QStringLiteral("cmdAktualisieren"))->click();
        QCOMPARE(ansicht->model()->rowCount(), 3);
        // The row is searched by member instead of assuming an order. The index stays usable as
        // long as no line is removed, so it still holds for the termination below.
        const int adler = zeileMit(*ansicht, QStringLiteral("101"));
        QVERIFY(adler >= 0);
        // The list shows the reason code together with its meaning. The amount of a return debit
        // is negative and written with a decimal comma.
        QCOMPARE(ansicht->model()->index(adler, 7).data().toString(), QStringLiteral("AC04 Konto erloschen"));
        QCOMPARE(ansicht->model()->index(adler, 4).data().toString(), QStringLiteral("-25,00"));
        // Beträge rechtsbündig, die IBAN des Kontos ganz zu sehen.
        f.show();
        // Tests the one flag by masking, since the role may combine it with a vertical alignment.
        QVERIFY(Qt::Alignment(ansicht->model()->index(adler, 4).data(Qt::TextAlignmentRole).toInt()) & Qt::AlignRight);
        auto* iban = kind(f, QStringLiteral("txtIBAN"));
        // Depends on the window having been shown: before that the field does not have its final
        // width.
        QVERIFY2(textGanzZuSehen(iban), qPrintable(iban->text()));
        QCOMPARE(ansicht->model()->index(zeileMit(*ansicht, QStringLiteral("103")), 7).data().toString(),
            QStringLiteral("MD06 Rückgabe auf Verlangen des Zahlers"));

        // Ohne gewählte Zeile ändert keine Funktion etwas, und der Anwender erfährt, warum.
        for (const QString& ohneZeile : { QStringLiteral("Kündigen"), QStringLiteral("Löschen"), QStringLiteral("Bearbeiten") }) {
            // Renewed for each function, so that every one of them has to give a message of its
            // own. The button stays enabled without a selected line; the refusal comes as a text.
            m_meldungen.einschalten(Antwort::Ja);
            QVERIFY(funktion(f, ohneZeile));
            QCOMPARE(m_meldungen.gezeigt.size(), 1);
            QVERIFY2(m_meldungen.gezeigt.first().text.contains(QStringLiteral("wählen Sie zuerst eine Zeile")),
                qPrintable(ohneZeile));
        }
        // Confirms that deleting without a selection took none of the three lines away.
        QCOMPARE(u.wert(QStringLiteral("SELECT COUNT(*) FROM Kontoauszuege")).toInt(), 3);
        m_meldungen.einschalten(Antwort::Ja);

        // Making a cell current is enough to select the line on which the function acts.
        ansicht->setCurrentIndex(ansicht->model()->index(adler, 0));
        QVERIFY(funktion(f, QStringLiteral("Kündigen")));
        QCOMPARE(m_meldungen.gezeigt.size(), 2);
        // The first message is the question, answered with yes by the catcher, and the second
        // reports the result.
        QVERIFY(m_meldungen.gezeigt.at(0).jaNein);
        QCOMPARE(m_meldungen.gezeigt.at(1).text, QStringLiteral("Mitglied wurde gekündigt!"));
        QCOMPARE(ansicht->model()->rowCount(), 2);
        QCOMPARE(zeileMit(*ansicht, QStringLiteral("101")), -1);
        // Termination sets the status to 200 and the leaving date to today. The test for the
        // shared IBAN counts the same value to show that nobody was terminated.
        QCOMPARE(u.wert(QStringLiteral("SELECT Verarbeitungsstatus FROM Mitgliederstamm WHERE MitgliederID = 101")).toInt(), 200);
        QCOMPARE(u.wert(QStringLiteral("SELECT Austrittsdatum FROM Mitgliederstamm WHERE MitgliederID = 101")).toDate(),
            QDate::currentDate());
        QCOMPARE(u.wert(QStringLiteral("SELECT Bemerkungen FROM Mitgliederstamm WHERE MitgliederID = 101")).toString(),
            QStringLiteral("Zahlt pünktlich\nBeitrag Dezember 2026"));
        // Run 2, position 1 is the collection that was returned. Terminating the member must also
        // mark this position as charged back.
        QCOMPARE(u.wert(QStringLiteral("SELECT COUNT(*) FROM SepaPositionen WHERE RueckbuchungJN = TRUE AND SepaIndex = 2 "
                                       "AND Pos = 1")).toInt(),
            1);

    }

    /**
     * Eine IBAN, die für zwei Mitglieder zahlt: die Rücklastschrift ohne Mandat und Name gehört
     * keinem gewiss. Die Liste sagt es, und "Kündigen" kündigt nicht das Mitglied, das sie über
     * die IBAN nennt, sondern sagt, warum nicht; die Zeile bleibt.
     */
    void kuendigenBeiGemeinsamerIbanKuendigtNiemanden()
    {
        Testumgebung u;
        Kontoauszugsdaten::anlegen(u);
        // Member 106 gets the IBAN of member 101, so the IBAN no longer identifies one person.
        u.sql(QStringLiteral("INSERT INTO Mitgliederstamm (FirmenID, MitgliederID, Verarbeitungsstatus, Name, Vorname, "
                             "NaechsteFaelligkeit, DatumAnlage, Anwender, IBAN, MandatsID) VALUES (1, 106, 20, 'Adler', "
                             "'Paul', '2027-01-01', '2026-01-01 10:00:00', 'test', '%1', '106')")
                  .arg(Kontoauszugsdaten::IbanMitglied101));
        // The new position lies in run 2 and carries 25.00, the amount of the return debit below.
        // Neither the IBAN nor the amount can therefore decide between the two members.
        u.sql(QStringLiteral("INSERT INTO SepaPositionen (SepaIndex, Pos, Art, FirmenID, MitgliederID, IBAN, Betrag, "
                             "TransaktionsID, AusfuehrungDatum, Aktiv) VALUES (2, 3, 'L', 1, 106, '%1', 25.00, '0004', "
                             "'2026-12-01', TRUE)")
                  .arg(Kontoauszugsdaten::IbanMitglied101));
        QTemporaryDir ordner;
        const QString pfad = ordner.filePath(QStringLiteral("familie.csv"));
        QFile datei(pfad);
        QVERIFY(datei.open(QIODevice::WriteOnly));
        // The position in the line decides the meaning. After the purpose in column 5, eight
        // semicolons lead to column 13, the IBAN. Columns 6 to 12 stay empty, among them the
        // mandate, the end-to-end reference and the name, which could otherwise settle whose
        // return it is.
        datei.write("Auftragskonto;Buchungstag;Valutadatum;Buchungstext;Verwendungszweck;Glaeubiger ID;Mandatsreferenz;"
                    "Kundenreferenz (End-to-End);Sammlerreferenz;Lastschrift Ursprungsbetrag;Auslagenersatz Ruecklastschrift;"
                    "Beguenstigter/Zahlungspflichtiger;Kontonummer/IBAN;BIC (SWIFT-Code);Betrag;Waehrung;Info\r\n"
            + Kontoauszugsdaten::EigeneIBAN.toUtf8() + ";06.12.2026;;RUECKLASTSCHRIFT;Rueckgabe AC04;;;;;;;;"
            + Kontoauszugsdaten::IbanMitglied101.toUtf8() + ";;-25,00;EUR;\r\n");
        // Writes out what is still buffered; without it the import could read an incomplete file.
        datei.close();

        frmKontoauszuege f;
        auto* ansicht = kind<QTreeView>(f, QStringLiteral("lvKontodaten"));
        m_meldungen.einschalten(Antwort::Ja);
        frmKontoauszuege::dateiauswahlAbfangen([pfad] { return pfad; });
        QVERIFY(funktion(f, QStringLiteral("Kontoauszug einlesen")));
        QCOMPARE(ansicht->model()->rowCount(), 1);
        const QString zuordnung = ansicht->model()->index(0, 8).data().toString();
        // Besides the refusal the column must name both candidates, so the user can decide between
        // them.
        QVERIFY2(zuordnung.startsWith(QStringLiteral("nicht zugeordnet:")) && zuordnung.contains(QStringLiteral("101, 106")),
            qPrintable(zuordnung));

        m_meldungen.einschalten(Antwort::Ja);
        ansicht->setCurrentIndex(ansicht->model()->index(0, 0));
        QVERIFY(funktion(f, QStringLiteral("Kündigen")));
        // The question still comes first and is answered with yes. The refusal follows as the
        // second message, so a confirmation alone does not force the termination.
        QCOMPARE(m_meldungen.gezeigt.size(), 2);
        QVERIFY(m_meldungen.gezeigt.at(0).jaNein);
        QVERIFY2(m_meldungen.gezeigt.at(1).text.contains(QStringLiteral("nicht gekündigt")), qPrintable(m_meldungen.gezeigt.at(1).text));
        QCOMPARE(ansicht->model()->rowCount(), 1);
        // No member has the terminated status, no collection is marked as returned, and the
        // statement line is still stored.
        QCOMPARE(u.wert(QStringLiteral("SELECT COUNT(*) FROM Mitgliederstamm WHERE Verarbeitungsstatus = 200")).toInt(), 0);
        QCOMPARE(u.wert(QStringLiteral("SELECT COUNT(*) FROM SepaPositionen WHERE RueckbuchungJN = TRUE")).toInt(), 0);
        QCOMPARE(u.wert(QStringLiteral("SELECT COUNT(*) FROM Kontoauszuege")).toInt(), 1);
    }

    /**
     * Die Liste sagt je Rücklastschrift, welcher Einzug zurückgebucht ist oder warum keiner: eine
     * End-to-End-Referenz ohne IBAN, die in jedem Lauf vorkommt, trifft keinen. Eine gelöschte
     * Zeile kommt mit demselben Auszug nicht wieder.
     */
    void zuordnungUndGrundInDerListe()
    {
        Testumgebung u;
        Kontoauszugsdaten::anlegen(u);
        QTemporaryDir ordner;
        const QString pfad = ordner.filePath(QStringLiteral("r.csv"));
        QFile datei(pfad);
        // The first line names Eva Adler and the IBAN of member 101, which is enough for a match.
        // The second has 0003 in column 8, the end-to-end reference, but nothing in column 13, the
        // IBAN, so it has to stay unmatched.
        const QByteArray inhalt
            = "Auftragskonto;Buchungstag;Valutadatum;Buchungstext;Verwendungszweck;Glaeubiger ID;Mandatsreferenz;"
              "Kundenreferenz (End-to-End);Sammlerreferenz;Lastschrift Ursprungsbetrag;Auslagenersatz Ruecklastschrift;"
              "Beguenstigter/Zahlungspflichtiger;Kontonummer/IBAN;BIC (SWIFT-Code);Betrag;Waehrung;Info\r\n"
            + Kontoauszugsdaten::EigeneIBAN.toUtf8() + ";06.12.2026;;RUECKLASTSCHRIFT;Adler;;;;;;;Eva Adler;"
            + Kontoauszugsdaten::IbanMitglied101.toUtf8() + ";;-25,00;EUR;\r\n"
            + Kontoauszugsdaten::EigeneIBAN.toUtf8() + ";06.12.2026;;RUECKLASTSCHRIFT;ohne IBAN;;;0003;;;;Eva;;;-30,00;EUR;\r\n";
        // Also fails on a short write, since a cut-off second line would change what the test
        // checks.
        QVERIFY(datei.open(QIODevice::WriteOnly) && datei.write(inhalt) == inhalt.size());
        datei.close();

        frmKontoauszuege f;
        auto* ansicht = kind<QTreeView>(f, QStringLiteral("lvKontodaten"));
        m_meldungen.einschalten(Antwort::Ja);
        frmKontoauszuege::dateiauswahlAbfangen([pfad] { return pfad; });
        QVERIFY(funktion(f, QStringLiteral("Kontoauszug einlesen")));
        // Two return debits were read, and one of them has found its collection.
        QVERIFY2(m_meldungen.gezeigt.first().text.contains(QStringLiteral("(1 einer Lastschrift zugeordnet).")),
            qPrintable(m_meldungen.gezeigt.first().text));
        QVERIFY2(m_meldungen.gezeigt.first().text.contains(
                     QStringLiteral("\n1 Rücklastschrift ist keinem Einzug zugeordnet; die Spalte \"Zuordnung\"")),
            qPrintable(m_meldungen.gezeigt.first().text));
        QCOMPARE(ansicht->model()->rowCount(), 2);
        // Takes the last column instead of a fixed number; the header check below makes sure that
        // it is the right one.
        const int spalte = ansicht->model()->columnCount() - 1;
        QCOMPARE(ansicht->model()->headerData(spalte, Qt::Horizontal).toString(), QStringLiteral("Zuordnung"));
        int ohneIban = -1;
        // The order of the two lines is not assumed. Column 2 is empty for the line without an
        // IBAN, which decides the text to expect.
        for (int i = 0; i < 2; ++i) {
            const QString zuordnung = ansicht->model()->index(i, spalte).data().toString();
            if (ansicht->model()->index(i, 2).data().toString().isEmpty()) {
                ohneIban = i;
                // Checks the beginning only, so the wording after the reason may go on freely.
                QVERIFY2(zuordnung.startsWith(QStringLiteral("nicht zugeordnet: Ohne IBAN ist die End-to-End-Referenz 0003 "
                                                             "nicht eindeutig")),
                    qPrintable(zuordnung));
            } else {
                // Run and position correspond to SepaIndex 2 and Pos 1 of the matched collection.
                QCOMPARE(zuordnung, QStringLiteral("Lauf 2, Position 1"));
            }
        }
        // Still -1 if neither line lacked an IBAN; the index is used right below and must be
        // valid.
        QVERIFY(ohneIban >= 0);

        ansicht->setCurrentIndex(ansicht->model()->index(ohneIban, 0));
        m_meldungen.einschalten(Antwort::Ja);
        QVERIFY(funktion(f, QStringLiteral("Löschen")));
        QCOMPARE(ansicht->model()->rowCount(), 1);
        m_meldungen.einschalten(Antwort::Ja);
        // Both lines of the file count as known although one was just deleted. The import must
        // therefore remember deleted lines too, and the table stays at one row.
        QVERIFY(funktion(f, QStringLiteral("Kontoauszug einlesen")));
        QVERIFY2(m_meldungen.gezeigt.first().text.contains(QStringLiteral("2 Zeilen waren schon eingelesen")),
            qPrintable(m_meldungen.gezeigt.first().text));
        QCOMPARE(ansicht->model()->rowCount(), 1);
        QCOMPARE(u.wert(QStringLiteral("SELECT COUNT(*) FROM Kontoauszuege")).toInt(), 1);
    }

    void meldungNachDemEinlesen_data()
    {
        QTest::addColumn<QByteArray>("inhalt");
        QTest::addColumn<QString>("erst");
        // Expected text when the same file is read a second time.
        QTest::addColumn<QString>("nochmal");
        // Opening part shared by the rows of the table. Any number of entries may follow, and ende
        // closes the elements opened here.
        const QByteArray kopf
            = "<?xml version=\"1.0\"?><Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.08\">"
              "<BkToCstmrStmt><Stmt><Acct><Id><IBAN>"
            + Kontoauszugsdaten::EigeneIBAN.toUtf8() + "</IBAN></Id></Acct>";
        // Builds one entry from its booking status, direction and sub-family code; amount, date,
        // reference 0002 and IBAN stay the same. The first literal is wrapped in QByteArray
        // because two plain character pointers cannot be joined with +.
        const auto buchung = [](const char* status, const char* art, const char* code) {
            return QByteArray("<Ntry><Amt Ccy=\"EUR\">25.00</Amt><CdtDbtInd>") + art + "</CdtDbtInd><Sts><Cd>" + status
                + "</Cd></Sts><BookgDt><Dt>2026-12-05</Dt></BookgDt><BkTxCd><Domn><Cd>PMNT</Cd><Fmly><Cd>IDDT</Cd>"
                + "<SubFmlyCd>" + code + "</SubFmlyCd></Fmly></Domn></BkTxCd><NtryDtls><TxDtls><Refs><EndToEndId>0002"
                + "</EndToEndId></Refs><RltdPties><DbtrAcct><Id><IBAN>" + Kontoauszugsdaten::IbanMitglied101.toUtf8()
                + "</IBAN></Id></DbtrAcct></RltdPties><RmtInf><Ustrd>Beitrag</Ustrd></RmtInf></TxDtls></NtryDtls></"
                  "Ntry>";
        };
        const QByteArray ende = "</Stmt></BkToCstmrStmt></Document>";
        // Begins with a line break because the text is appended to the first sentence of the
        // message.
        const QString schonDa
            = QStringLiteral("\n1 Zeile war schon eingelesen und wurde nicht noch einmal gespeichert.");
        const QString keine
            = QStringLiteral("0 Zeilen eingelesen, davon 0 Rücklastschriften (0 einer Lastschrift zugeordnet).");
        // The second reading stores nothing new: the counts fall to 0 and the line is reported as
        // already present. The wording also has to switch to the singular for one line.
        QTest::newRow("eine Rücklastschrift")
            << kopf + buchung("BOOK", "DBIT", "UPDD") + ende
            << QStringLiteral("1 Zeile eingelesen, davon 1 Rücklastschrift (1 einer Lastschrift zugeordnet).")
            << keine + schonDa;
        // A pending entry is not stored. Reading the file again therefore reports it as pending
        // once more and not as already present.
        const QString vorgemerkt = QStringLiteral("\n1 Buchung hat die Bank erst vorgemerkt; sie kommt gebucht mit "
                                                  "einem späteren Auszug und wurde nicht eingelesen.");
        // The booked credit counts as a line but not as a return debit. The pending entry is left
        // out of the first sentence and gets one of its own.
        QTest::newRow("eine Gutschrift und eine vorgemerkte Rücklastschrift")
            << kopf + buchung("BOOK", "CRDT", "ESDD") + buchung("PDNG", "DBIT", "UPDD") + ende
            << QStringLiteral("1 Zeile eingelesen, davon 0 Rücklastschriften (0 einer Lastschrift zugeordnet).")
                + vorgemerkt
            << keine + schonDa + vorgemerkt;
        // With nothing present and nothing pending the extra sentences are dropped, so both
        // readings give the same text.
        QTest::newRow("Auszug ohne Buchungen") << kopf + ende << keine << keine;
    }

    /**
     * Die Meldung nach dem Einlesen zählt eingelesene, schon vorhandene und vorgemerkte Zeilen
     * in richtigem Deutsch. Das Fenster zu schließen und wieder zu öffnen, ändert nichts Gespeichertes.
     */
    void meldungNachDemEinlesen()
    {
        QFETCH(QByteArray, inhalt);
        QFETCH(QString, erst);
        QFETCH(QString, nochmal);
        Testumgebung u;
        Kontoauszugsdaten::anlegen(u);
        QTemporaryDir ordner;
        const QString pfad = ordner.filePath(QStringLiteral("auszug.xml"));
        QFile datei(pfad);
        QVERIFY(datei.open(QIODevice::WriteOnly) && datei.write(inhalt) == inhalt.size());
        datei.close();
        // Set outside the inner blocks, as the window opened there runs both imports with it.
        frmKontoauszuege::dateiauswahlAbfangen([pfad] { return pfad; });
        QStringList vorher;
        {
            frmKontoauszuege f;
            // Reads the same file twice in one window. The whole text is compared, so a
            // superfluous sentence fails as well as a missing one.
            for (const QString& meldung : { erst, nochmal }) {
                m_meldungen.einschalten(Antwort::Ja);
                QVERIFY(funktion(f, QStringLiteral("Kontoauszug einlesen")));
                QCOMPARE(m_meldungen.gezeigt.size(), 1);
                QCOMPARE(m_meldungen.gezeigt.first().text, meldung);
            }
            // Taken while the first window is still open, so that closing it also falls between
            // the two snapshots.
            for (const char* tabelle : { "Kontoauszuege", "Mitgliederstamm", "SepaPositionen" })
                vorher << tabelleninhalt(u, QLatin1String(tabelle));
        }
        {
            // The second window selects a line, refreshes and closes. None of these steps may
            // write to the tables.
            frmKontoauszuege f;
            auto* ansicht = kind<QTreeView>(f, QStringLiteral("lvKontodaten"));
            // After the statement without bookings the list is empty, and there is no line to
            // select.
            if (ansicht->model()->rowCount() > 0)
                ansicht->setCurrentIndex(ansicht->model()->index(0, 0));
            kind<QPushButton>(f, QStringLiteral("cmdAktualisieren"))->click();
            f.close();
        }
        QStringList nachher;
        for (const char* tabelle : { "Kontoauszuege", "Mitgliederstamm", "SepaPositionen" })
            nachher << tabelleninhalt(u, QLatin1String(tabelle));
        // Both lists gather the tables in the same order, so any changed, added or missing row
        // makes them differ.
        QCOMPARE(nachher, vorher);
    }

    /// Die Liste gehört immer zu dem Mandanten, auf den die Funktionen wirken.
    void mandantenwechselLiestDieListeNeu()
    {
        Testumgebung u;
        // Returns the ID of the account to which the statement is imported below.
        const qint64 konto = Kontoauszugsdaten::anlegen(u);
        u.sql(QStringLiteral("INSERT INTO FirmenstammExtern (FirmenID, Name) VALUES (2, 'Zweiter Verein')"));
        for (const int mandant : { 1, 2 })
            u.sql(QStringLiteral("INSERT INTO FirmenstammMandanten (HauptFirmenID, FirmenID) VALUES (1, %1)").arg(mandant));
        QTemporaryDir ordner;
        const QString pfad = camtDateiSchreiben(ordner);
        QVERIFY(!pfad.isEmpty());
        // Imports without the window and for client 1 only, so client 2 must show an empty list.
        QVERIFY(kontoauszugImportieren(pfad, 1, konto).erfolgreich());

        frmKontoauszuege f;
        auto* ansicht = kind<QTreeView>(f, QStringLiteral("lvKontodaten"));
        auto* mandant = kind<Auswahlliste>(f, QStringLiteral("cmbMandant"));
        QVERIFY(mandant->setWert(1));
        QCOMPARE(ansicht->model()->rowCount(), 3);
        // Selected on purpose before the change of client: the selection must not live on and let
        // the next deletion hit a line of client 1.
        ansicht->setCurrentIndex(ansicht->model()->index(0, 0));

        QVERIFY(mandant->setWert(2));
        QCOMPARE(ansicht->model()->rowCount(), 0);
        m_meldungen.einschalten(Antwort::Ja);
        // The button can be pressed for client 2 as well, but with no line on display there is
        // nothing to delete. All three lines of client 1 must survive.
        QVERIFY(funktion(f, QStringLiteral("Löschen")));
        QCOMPARE(u.wert(QStringLiteral("SELECT COUNT(*) FROM Kontoauszuege")).toInt(), 3);

        // Going back reads the list again. The deletion now removes one line, leaving 2 of 3 in
        // both the table and the list.
        QVERIFY(mandant->setWert(1));
        QCOMPARE(ansicht->model()->rowCount(), 3);
        ansicht->setCurrentIndex(ansicht->model()->index(0, 0));
        m_meldungen.einschalten(Antwort::Ja);
        QVERIFY(funktion(f, QStringLiteral("Löschen")));
        QCOMPARE(u.wert(QStringLiteral("SELECT COUNT(*) FROM Kontoauszuege")).toInt(), 2);
        QCOMPARE(ansicht->model()->rowCount(), 2);
    }

    /// "Bearbeiten" zeigt das Mitglied der Zeile auch bei einem anderen Mandanten als 1, nicht irgendeines von Mandant 1.
    void bearbeitenZeigtDasMitgliedDesMandantenDerZeile()
    {
        Testumgebung u;
        Kontoauszugsdaten::anlegen(u);
        u.sql(QStringLiteral("INSERT INTO FirmenstammExtern (FirmenID, Name) VALUES (2, 'Zweiter Verein')"));
        for (const int mandant : { 1, 2 })
            u.sql(QStringLiteral("INSERT INTO FirmenstammMandanten (HauptFirmenID, FirmenID) VALUES (1, %1)").arg(mandant));
        u.sql(QStringLiteral("INSERT INTO FirmenstammBanken (FirmenID, Bankname, IBAN, BIC, Kontoinhaber, SperreJN) "
                             "VALUES (2, 'Zweite Bank', 'DE27100777770209299700', 'NORSDE51XXX', 'Zweiter Verein', FALSE)"));
        // The condition on the client picks the account just inserted; anlegen() has already
        // created one for client 1.
        const qint64 konto2 = u.wert(QStringLiteral("SELECT ID FROM FirmenstammBanken WHERE FirmenID = 2")).toLongLong();
        u.sql(QStringLiteral("INSERT INTO Mitgliederstamm (FirmenID, MitgliederID, Verarbeitungsstatus, Name, Vorname, "
                             "NaechsteFaelligkeit, DatumAnlage, Anwender, IBAN) VALUES (2, 201, 20, 'Zander', 'Ida', "
                             "'2027-01-01', '2026-01-01 10:00:00', 'test', 'DE91100000000123456789')"));
        QTemporaryDir ordner;
        const QString pfad = ordner.filePath(QStringLiteral("zweiter.csv"));
        QFile datei(pfad);
        QVERIFY(datei.open(QIODevice::WriteOnly));
        // The first column, the own account, is empty in this line. The account is given to the
        // import as konto2 instead, and the name and IBAN point to the member of client 2.
        datei.write("Auftragskonto;Buchungstag;Valutadatum;Buchungstext;Verwendungszweck;Glaeubiger ID;Mandatsreferenz;"
                    "Kundenreferenz (End-to-End);Sammlerreferenz;Lastschrift Ursprungsbetrag;Auslagenersatz Ruecklastschrift;"
                    "Beguenstigter/Zahlungspflichtiger;Kontonummer/IBAN;BIC (SWIFT-Code);Betrag;Waehrung;Info\r\n"
                    ";05.12.2026;;GUTSCHRIFT;Spende;;;;;;;Ida Zander;DE91100000000123456789;;20,00;EUR;\r\n");
        datei.close();
        const Kontoauszugsimport e = kontoauszugImportieren(pfad, 2, konto2);
        // The error text is passed on so that a failed import explains itself in the test output.
        QVERIFY2(e.erfolgreich(), qPrintable(e.fehler));

        frmKontoauszuege f;
        auto* ansicht = kind<QTreeView>(f, QStringLiteral("lvKontodaten"));
        QVERIFY(kind<Auswahlliste>(f, QStringLiteral("cmbMandant"))->setWert(2));
        QCOMPARE(ansicht->model()->rowCount(), 1);
        QCOMPARE(ansicht->model()->index(0, 1).data().toString(), QStringLiteral("Ida Zander"));
        ansicht->setCurrentIndex(ansicht->model()->index(0, 0));
        m_meldungen.einschalten(Antwort::Ja);
        QVERIFY(funktion(f, QStringLiteral("Bearbeiten")));
        QWidget* mitglied = nullptr;
        // Editing opens the member in a top-level window of its own, which is found by object
        // name. Hidden windows are skipped, as a closed one may still exist.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmMitglieder") && w->isVisible())
                mitglied = w;
        // Stops here if no member window came up, because the lines below dereference the pointer.
        QVERIFY(mitglied);
        // Client and member number are checked together, since the number alone would not show
        // that the window looks at client 2.
        QCOMPARE(kind<Auswahlliste>(*mitglied, QStringLiteral("cmbFirma"))->wert().toLongLong(), 2);
        QCOMPARE(kind<QLineEdit>(*mitglied, QStringLiteral("txtMitgliederID"))->text(), QStringLiteral("201"));
        QCOMPARE(kind<QLineEdit>(*mitglied, QStringLiteral("txtName"))->text(), QStringLiteral("Zander"));
        // The member window is not closed along with the local window object, so the test closes
        // it itself.
        mitglied->close();
    }
};

QTEST_MAIN(tst_frmKontoauszuege)
#include "tst_frmKontoauszuege.moc"
