/*
 * Operates the SEPA window through its named child widgets and compares the outcome with the
 * window state, the messages collected in m_meldungen, the target folder and the database. Data
 * enters through einzugVorbereiten, buchungVorbereiten or neuerstellungVorbereiten; a run then
 * needs a folder in txtOrdner before cmdErstellen reacts. uebergabe supplies a fixed request for
 * the form checks, while real runs first create sample data and take their keys from
 * FaelligeBeitraegeLesen. The Testumgebung is created before the window, and init and cleanup
 * switch message catching on and off around each test. Tests with several phases empty gezeigt
 * themselves, so that a count covers one phase.
 */
#include "Bedienung.h"
#include "Beispieldaten.h"
#include "Datumseingabe.h"
#include "FaelligeBeitraege.h"
#include "Meldungsfaenger.h"
#include "SepaTermin.h"
#include "Testumgebung.h"
#include "Hauptfenster.h"
#include "SepaBefehle.h"
#include "Sitzung.h"
#include "frmSepa.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

/// Das Fenster "SEPA-Datei erstellen" für den Einzugslauf, bedient wie vom Anwender.
class tst_frmSepa : public QObject {
    Q_OBJECT

    Meldungsfaenger m_meldungen;

    // Returns the stored codes in list order, not the visible labels, so a check for CORE or B2B
    // does not depend on how the entries are worded.
    static QStringList codes(const QComboBox* liste)
    {
        QStringList c;
        for (int i = 0; i < liste->count(); ++i)
            c << liste->itemData(i).toString();
        return c;
    }

    // A complete request for January 2020 that leaves angekreuzt untouched. Tests that start a
    // real run replace auswahl and add the keys of the contributions to collect; typ goes
    // unchanged into SepaType, where "*" stands for all types.
    static Einzugsuebergabe uebergabe(const QString& typ)
    {
        Einzugsuebergabe u;
        u.auswahl.FirmenID = 1;
        u.auswahl.DatumVon = QDate(2020, 1, 1);
        u.auswahl.DatumBis = QDate(2020, 1, 31);
        u.auswahl.EinzugsID = 1;
        u.auswahl.SepaType = typ;
        // The blanks around this name and the next are test data: einzugVorbereiten expects "Mein
        // Verein e.V." and "Mein Verein" in the fields, so the window has to trim what it is
        // handed.
        u.Name = QStringLiteral("  Mein Verein e.V. ");
        u.Kontoinhaber = QStringLiteral(" Mein Verein ");
        u.IBAN = QStringLiteral("DE89370400440532013000");
        u.BIC = QStringLiteral("COBADEFFXXX");
        u.SEPAID = QStringLiteral("DE98ZZZ09999999999");
        u.Bankname = QStringLiteral("Commerzbank");
        return u;
    }

private slots:
    // QtTest calls this before each test function and again before each data row. Questions are
    // answered with Ja unless a test sets another answer, so no message box waits for a user.
    void init() { m_meldungen.einschalten(Antwort::Ja); }
    void cleanup() { Meldungsfaenger::ausschalten(); }

    // The preselected version and the first entry are checked separately: a window could select
    // the right version and still list it further down.
    void painHeuteZuerst()
    {
        Testumgebung u;
        frmSepa w;
        auto* pain = kind<QComboBox>(w, QStringLiteral("cmbPain"));
        QCOMPARE(pain->currentText(), QStringLiteral("pain.008.001.08"));
        QCOMPARE(pain->itemText(0), QStringLiteral("pain.008.001.08"));
        // Without a second entry the loop below would run zero times and pass without having
        // checked a label.
        QVERIFY(pain->count() > 1);
        // Versionen, die Banken nicht mehr annehmen, sagen es und sind nie vorgewählt.
        for (int i = 1; i < pain->count(); ++i)
            QCOMPARE(pain->itemText(i), pain->itemData(i).toString() + QStringLiteral(" (veraltet)"));
        QCOMPARE(w.windowTitle(), QStringLiteral("SEPA-Datei erstellen"));
    }

    // The two rows differ in COR1 alone: the newer version must not offer it, the older one must.
    // CORE and B2B are expected in both.
    void lastschriftartenJeVersion_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("mitCOR1");
        QTest::newRow("heutige Version") << "pain.008.001.08" << false;
        QTest::newRow("alte Version") << "pain.008.003.02" << true;
    }
    void lastschriftartenJeVersion()
    {
        QFETCH(QString, version);
        QFETCH(bool, mitCOR1);
        Testumgebung u;
        frmSepa w;
        auto* pain = kind<QComboBox>(w, QStringLiteral("cmbPain"));
        auto* art = kind<QComboBox>(w, QStringLiteral("cmbLastschriftart"));
        // Erst auf eine andere Version und zurück: die Liste folgt jedem Wechsel.
        pain->setCurrentIndex(pain->findData(version) == 0 ? 1 : 0);
        // For a version at index 0 the selection has just gone to 1 and now returns to 0; for any
        // other it comes from 0. Either way the index really changes, and QComboBox signals only a
        // changed index.
        pain->setCurrentIndex(pain->findData(version));
        // findData returns -1 for a version the list lacks, which clears the selection. This check
        // then fails here, before the list of debit types is judged.
        QCOMPARE(pain->currentData().toString(), version);
        QCOMPARE(codes(art).contains(QStringLiteral("COR1")), mitCOR1);
        QVERIFY(codes(art).contains(QStringLiteral("CORE")));
        QVERIFY(codes(art).contains(QStringLiteral("B2B")));
        // Refilling a combo box can leave it without a selection (-1); after a version change the
        // first debit type has to be selected.
        QCOMPARE(art->currentIndex(), 0);
    }

    // The proposed date must follow the debit type. The expected value is calculated from the
    // selected code and today's date, so the test holds on any weekday.
    void ausfuehrungsterminJeLastschriftart()
    {
        Testumgebung u;
        frmSepa w;
        w.einzugVorbereiten(uebergabe(QStringLiteral("*")));
        auto* art = kind<QComboBox>(w, QStringLiteral("cmbLastschriftart"));
        auto* termin = kind(w, QStringLiteral("txtAusfuehrungstermin"));
        const QDate heute = QDate::currentDate();
        // The proposal has to be right before anybody touches the list; the loop below then covers
        // the changes.
        QCOMPARE(termin->text(), datumAlsText(Ausfuehrungstermin(art->currentData().toString(), heute)));
        // Filled from the last list entry to the first: gesehen.first() belongs to the last entry,
        // gesehen.last() to entry 0.
        QStringList gesehen;
        // Counting down makes the first step a real change when the list starts on entry 0.
        // Counting up would begin by setting the index it already has, and QComboBox would signal
        // nothing.
        for (int i = art->count() - 1; i >= 0; --i) {
            art->setCurrentIndex(i);
            const QString code = art->currentData().toString();
            QCOMPARE(termin->text(), datumAlsText(Ausfuehrungstermin(code, heute)));
            gesehen << termin->text();
        }
        // CORE braucht mehr Vorlauf als B2B: die Wahl ändert den Termin wirklich.
        QVERIFY(gesehen.first() != gesehen.last());
    }

    void einzugVorbereiten_data()
    {
        QTest::addColumn<QString>("typ");
        // The code expected in cmbSeqTyp: a request for "*" ends on an entry with an empty code, a
        // request for "RCUR" on the entry with that same code.
        QTest::addColumn<QString>("vorschlag");
        QTest::addColumn<bool>("typAenderbar");
        // Der Typ jeder Lastschrift kommt aus ihrem Mandat: die Auswahl sagt es und ist nicht zu ändern.
        QTest::newRow("alle Typen") << "*" << "" << false;
        QTest::newRow("Folgelastschriften") << "RCUR"
                                            << "RCUR" << false;
    }
    // Checks what the window shows after taking over a collection request: trimmed names, locked
    // account data, an editable date and direct debit as the only possible kind.
    void einzugVorbereiten()
    {
        QFETCH(QString, typ);
        QFETCH(QString, vorschlag);
        QFETCH(bool, typAenderbar);
        Testumgebung u;
        frmSepa w;
        w.einzugVorbereiten(uebergabe(typ));
        QCOMPARE(kind<QComboBox>(w, QStringLiteral("cmbSeqTyp"))->currentData().toString(), vorschlag);
        QCOMPARE(kind<QComboBox>(w, QStringLiteral("cmbSeqTyp"))->isEnabled(), typAenderbar);
        QCOMPARE(kind(w, QStringLiteral("txtZahlungsanweisender"))->text(), QStringLiteral("Mein Verein e.V."));
        QCOMPARE(kind(w, QStringLiteral("txtKontoinhaber"))->text(), QStringLiteral("Mein Verein"));
        QCOMPARE(kind(w, QStringLiteral("txtSammlerreferenz"))->text(), QStringLiteral("ID-0001"));
        // The names are plain C strings because QVERIFY2 prints one as its failure message;
        // otherwise a failure in the loop would not tell which field was still enabled.
        for (const char* gesperrt :
            { "txtZahlungsanweisender", "txtKontoinhaber", "txtIBAN", "txtBIC", "txtGlaeubigerId", "txtBankname" })
            QVERIFY2(!kind(w, QString::fromLatin1(gesperrt))->isEnabled(), gesperrt);
        // The date is only a proposal and stays editable, unlike the account fields above, which
        // come from the request.
        QVERIFY(kind(w, QStringLiteral("txtAusfuehrungstermin"))->isEnabled());
        QVERIFY(kind<QRadioButton>(w, QStringLiteral("optLastschrift"))->isChecked());
        // A collection cannot be turned into a transfer. buchungVorbereiten expects the opposite:
        // there the same radio button is enabled.
        QVERIFY(!kind<QRadioButton>(w, QStringLiteral("optUeberweisung"))->isEnabled());
    }

    // Art decides if it is filled, otherwise sArt does: with an empty Art, 0 gives a direct debit
    // and 1 a transfer; "DD" with sArt 1 stays a debit, and "TRF" with sArt 0 stays a transfer. An
    // empty ReferenzID becomes "NOTPROVIDED", a filled one such as "REF-7" is shown as it is.
    void buchungVorbereiten_data()
    {
        QTest::addColumn<QString>("art");
        QTest::addColumn<int>("sArt");
        QTest::addColumn<QString>("referenz");
        QTest::addColumn<bool>("ueberweisung");
        QTest::addColumn<QString>("pain");
        QTest::addColumn<QString>("sammler");
        QTest::newRow("Lastschrift") << QString() << 0 << QString() << false << "pain.008.001.08"
                                     << "NOTPROVIDED";
        QTest::newRow("Überweisung") << QString() << 1 << "REF-7" << true << "pain.001.001.09"
                                     << "REF-7";
        QTest::newRow("Art vor sArt") << "DD" << 1 << QString() << false << "pain.008.001.08"
                                      << "NOTPROVIDED";
        QTest::newRow("TRF vor sArt") << "TRF" << 0 << QString() << true << "pain.001.001.09"
                                      << "NOTPROVIDED";
    }
    // The kind of payment steers the rest of the window: the versions on offer, whether the two
    // debit lists are enabled, and which radio button is checked.
    void buchungVorbereiten()
    {
        QFETCH(QString, art);
        QFETCH(int, sArt);
        QFETCH(QString, referenz);
        QFETCH(bool, ueberweisung);
        QFETCH(QString, pain);
        QFETCH(QString, sammler);
        Testumgebung u;
        frmSepa w;
        Buchungsuebergabe b;
        // This is the only name the test hands over. Trimmed, it has to appear as the account
        // holder too.
        b.Name = QStringLiteral(" Mein Verein e.V. ");
        b.IBAN = QStringLiteral("DE89370400440532013000");
        b.BIC = QStringLiteral("COBADEFFXXX");
        b.Bankname = QStringLiteral("Commerzbank");
        b.SEPAID = QStringLiteral("DE98ZZZ09999999999");
        b.ReferenzID = referenz;
        b.Art = art;
        b.sArt = sArt;
        w.buchungVorbereiten(b);
        QCOMPARE(kind<QRadioButton>(w, QStringLiteral("optUeberweisung"))->isChecked(), ueberweisung);
        QVERIFY(kind<QRadioButton>(w, QStringLiteral("optUeberweisung"))->isEnabled());
        QCOMPARE(kind<QComboBox>(w, QStringLiteral("cmbPain"))->currentText(), pain);
        // Die heutige Version vorn, keine der anderen Art in der Liste.
        QCOMPARE(kind<QComboBox>(w, QStringLiteral("cmbPain"))->itemText(0), pain);
        // The current version of the other kind serves as the probe: findText returns -1 if the
        // list has no such entry, so a list that mixes both kinds is caught.
        const QString andereArt = QString::fromLatin1(ueberweisung ? "pain.008.001.08" : "pain.001.001.09");
        QCOMPARE(kind<QComboBox>(w, QStringLiteral("cmbPain"))->findText(andereArt), -1);
        // Debit type and sequence type mean something for direct debits only, so both lists are
        // locked for a transfer.
        QCOMPARE(kind<QComboBox>(w, QStringLiteral("cmbLastschriftart"))->isEnabled(), !ueberweisung);
        QCOMPARE(kind<QComboBox>(w, QStringLiteral("cmbSeqTyp"))->isEnabled(), !ueberweisung);
        QCOMPARE(kind(w, QStringLiteral("txtSammlerreferenz"))->text(), sammler);
        QCOMPARE(kind(w, QStringLiteral("txtKontoinhaber"))->text(), QStringLiteral("Mein Verein e.V."));
        // Six days from today, moved off a weekend. On a Monday six days lead to a Sunday, so the
        // date has to move; on a Tuesday they lead to the next Monday, which needs no move.
        QCOMPARE(kind(w, QStringLiteral("txtAusfuehrungstermin"))->text(),
            datumAlsText(WochenendeUeberspringen(QDate::currentDate().addDays(6))));
        for (const char* gesperrt : { "txtZahlungsanweisender", "txtKontoinhaber", "txtIBAN", "txtBIC", "txtBankname" })
            QVERIFY2(!kind(w, QString::fromLatin1(gesperrt))->isEnabled(), gesperrt);
        // No folder has been entered yet, so a fully prepared booking still cannot be started.
        QVERIFY(!kind<QPushButton>(w, QStringLiteral("cmdErstellen"))->isEnabled());
    }

    // The folder is the last condition for cmdErstellen. Emptying the field again has to lock the
    // button, so it must follow each change of the text and not just the first one.
    void erstellenErstMitOrdner()
    {
        Testumgebung u;
        frmSepa w;
        w.einzugVorbereiten(uebergabe(QStringLiteral("*")));
        auto* erstellen = kind<QPushButton>(w, QStringLiteral("cmdErstellen"));
        auto* ordner = kind(w, QStringLiteral("txtOrdner"));
        QVERIFY(!erstellen->isEnabled());
        // setText is no typing: the button has to react to a change made by the program too, as
        // happens when a chosen folder is written into the field.
        ordner->setText(QStringLiteral("/tmp/"));
        QVERIFY(erstellen->isEnabled());
        ordner->clear();
        QVERIFY(!erstellen->isEnabled());
    }

    void pflichtfelderVorDemLauf()
    {
        Testumgebung u;
        QTemporaryDir ziel;
        frmSepa w;
        Einzugsuebergabe ohneGlaeubiger = uebergabe(QStringLiteral("*"));
        // The only gap in the request, hence the "1 Feld(er)" in the expected message. A further
        // required field left empty would change that number.
        ohneGlaeubiger.SEPAID.clear();
        w.einzugVorbereiten(ohneGlaeubiger);
        // The folder has to be set first: click() does nothing on a disabled button, and the check
        // for missing fields would never be reached.
        kind(w, QStringLiteral("txtOrdner"))->setText(ziel.path());
        kind<QPushButton>(w, QStringLiteral("cmdErstellen"))->click();
        QCOMPARE(m_meldungen.gezeigt.size(), 1);
        QVERIFY(
            m_meldungen.gezeigt[0].text.startsWith(QStringLiteral("Sie haben 1 Feld(er) nicht mit Daten gefüllt.")));
        QVERIFY(!w.SepaDateiErstellt());
        // The required fields are checked before anything is written, so not even an unfinished
        // file may lie in the folder.
        QVERIFY(QDir(ziel.path()).isEmpty());
    }

    /// Enter in einem Feld öffnet weder die Ordnerwahl noch startet es den Lauf: das tut nur der Knopf.
    void enterStartetNichts()
    {
        Testumgebung u;
        QTemporaryDir ziel;
        frmSepa w;
        w.einzugVorbereiten(uebergabe(QStringLiteral("*")));
        // A hidden widget cannot take the keyboard focus, so the window has to be shown before the
        // fields are focused and receive keys.
        w.show();
        kind(w, QStringLiteral("txtOrdner"))->setText(ziel.path());
        bool ordnerwahl = false;
        // A modal file dialog would run its own event loop and hold up the test. The timer fires
        // inside that loop, notes the dialog and rejects it. If no dialog opens, it fires in
        // processEvents below, finds no active dialog and leaves the flag false.
        QTimer::singleShot(0, this, [&ordnerwahl] {
            if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                ordnerwahl = true;
                dialog->reject();
            }
        });
        for (const char* feld : { "txtSammlerreferenz", "txtAusfuehrungstermin", "txtOrdner" }) {
            auto* f = kind(w, QLatin1String(feld));
            f->setFocus();
            // Return is the key that triggers a default button in Qt dialogs, so it is the one
            // that could start something unasked.
            QTest::keyClick(f, Qt::Key_Return);
        }
        // Lets the timer fire before the flag is read. It also keeps the lambda from running
        // later, when the local variable it holds by reference no longer exists.
        QCoreApplication::processEvents();
        QVERIFY(!ordnerwahl);
        QVERIFY(m_meldungen.gezeigt.isEmpty());
        QVERIFY(QDir(ziel.path()).isEmpty());
        // Files alone would not show everything: a run that stored its header and then wrote
        // nothing would be noticed only here.
        QCOMPARE(u.wert(QStringLiteral("SELECT count(*) FROM SepaKopf")).toInt(), 0);
        QVERIFY(w.isVisible());
    }

    // A run that finds nothing to collect must leave the window open, so that the user can change
    // the request and try again.
    void nichtsFaelligBleibtOffen()
    {
        Testumgebung u;
        QTemporaryDir ziel;
        frmSepa w;
        Einzugsuebergabe nichts = uebergabe(QStringLiteral("*"));
        // The key lies in the requested period, but the test has created no contribution for it.
        // Something is ticked, yet nothing matches it.
        nichts.angekreuzt.insert({ 4711, 1, QDate(2020, 1, 15) });
        w.einzugVorbereiten(nichts);
        w.show();
        kind(w, QStringLiteral("txtOrdner"))->setText(ziel.path());
        kind<QPushButton>(w, QStringLiteral("cmdErstellen"))->click();
        QVERIFY(!w.SepaDateiErstellt());
        QVERIFY(w.isVisible());
        // Two messages in a fixed order: first the reason, marked as an error, then the statement
        // that no file was created.
        QCOMPARE(m_meldungen.gezeigt.size(), 2);
        QCOMPARE(m_meldungen.gezeigt[0].symbol, Symbol::Fehler);
        QVERIFY(m_meldungen.gezeigt[0].text.startsWith(QStringLiteral("Für die gewählten Auswahlkriterien")));
        QVERIFY(m_meldungen.gezeigt[1].text.startsWith(QStringLiteral("Es wurde keine SEPA-Datei erstellt.")));
        QVERIFY(QDir(ziel.path()).isEmpty());
    }

    /// Mitglieder des Beispielbestands, alle fällig und angekreuzt.
    static Einzugsuebergabe alleFaelligen(Testumgebung& u, const Beispielergebnis& b)
    {
        // Names and account data come from the fixed request; its selection for January 2020 is
        // replaced below, because the sample data is due in the current month.
        Einzugsuebergabe alle = uebergabe(QStringLiteral("*"));
        const QDate heute = QDate::currentDate();
        // The period runs from the first to the last day of the current month; daysInMonth gives
        // 29 for February 2024, for example. The values are assigned by position, so their order
        // must match the members of auswahl.
        alle.auswahl = { b.FirmenID, true, QDate(heute.year(), heute.month(), 1),
            QDate(heute.year(), heute.month(), heute.daysInMonth()),
            u.wert(QStringLiteral("SELECT min(EinzugsID) FROM Einzugsermaechtigung")).toLongLong(),
            QStringLiteral("*") };
        for (const FaelligerBeitrag& f : FaelligeBeitraegeLesen(alle.auswahl))
            alle.angekreuzt.insert(f.schluessel);
        return alle;
    }

    /// Ein Testlauf sagt im Fenster, dass er einer ist, und seine Dateien sagen es im Namen.
    void testlaufSagtEsImFenster()
    {
        Testumgebung u;
        // Has to come before alleFaelligen, which takes the FirmenID from this result and reads
        // the contributions created here.
        const Beispielergebnis b = BeispieldatenAnlegen(6, QDate::currentDate());
        QVERIFY2(b.erfolgreich(), qPrintable(b.fehler));
        QTemporaryDir ziel;
        frmSepa w;
        w.einzugVorbereiten(alleFaelligen(u, b));
        w.show();
        kind(w, QStringLiteral("txtOrdner"))->setText(ziel.path());
        kind<QCheckBox>(w, QStringLiteral("chkTestlauf"))->setChecked(true);
        kind<QPushButton>(w, QStringLiteral("cmdErstellen"))->click();
        QVERIFY(w.SepaDateiErstellt());
        QCOMPARE(m_meldungen.gezeigt.size(), 1);
        const QString text = m_meldungen.gezeigt[0].text;
        QVERIFY2(text.contains(QStringLiteral("Testlauf")) && text.contains(QStringLiteral("nicht für die Bank")),
            qPrintable(text));
        const QStringList dateien = QDir(ziel.path()).entryList(QDir::Files);
        // An empty folder would let the loop below pass without checking a single name.
        QVERIFY(!dateien.isEmpty());
        for (const QString& name : dateien) {
            QVERIFY2(name.endsWith(QLatin1String("-TEST.XML")), qPrintable(name));
            // The message has to name each file written, not just say that there are some.
            QVERIFY2(text.contains(name), qPrintable(text));
        }
        // A test run writes files but stores no run: the count stays 0 although SepaDateiErstellt
        // is true.
        QCOMPARE(u.wert(QStringLiteral("SELECT count(*) FROM SepaKopf")).toInt(), 0);
    }

    /// Ein zweiter Lauf in denselben Ordner sagt, unter welchem Namen die Datei des ersten (vielleicht
    /// noch nicht hochgeladen) erhalten bleibt; der erste ersetzte keine und sagt nichts dazu.
    void zweiterLaufNenntDieGesicherteDatei()
    {
        Testumgebung u;
        const Beispielergebnis b = BeispieldatenAnlegen(3, QDate::currentDate());
        QVERIFY2(b.erfolgreich(), qPrintable(b.fehler));
        // Alle mit derselben Art der Lastschrift: jeder Lauf schreibt dieselbe eine Datei.
        u.sql(QStringLiteral("UPDATE MitgliederZahlungslauf SET SepaType = 'RCUR'"));
        QTemporaryDir ziel;
        QList<qint64> laeufe;
        QStringList texte;
        for (int i = 0; i < 2; ++i) {
            // The first run has moved the contributions on to their next due date. Setting it back
            // to the first of this month makes the same ones due again; without that the second
            // run would find nothing.
            if (i == 1)
                u.sql(
                    QStringLiteral("UPDATE MitgliederZahlungslauf SET NaechsteFaelligkeit = '%1'")
                        .arg(
                            QDate(QDate::currentDate().year(), QDate::currentDate().month(), 1).toString(Qt::ISODate)));
            // Each run has to show exactly one message; without clearing, the second would count
            // that of the first as well.
            m_meldungen.gezeigt.clear();
            frmSepa w;
            w.einzugVorbereiten(alleFaelligen(u, b));
            w.show();
            kind(w, QStringLiteral("txtOrdner"))->setText(ziel.path());
            kind<QPushButton>(w, QStringLiteral("cmdErstellen"))->click();
            QVERIFY(w.SepaDateiErstellt());
            QCOMPARE(m_meldungen.gezeigt.size(), 1);
            texte.append(m_meldungen.gezeigt[0].text);
            // Read directly after the run, so the highest SepaIndex is the number of the run just
            // stored.
            laeufe.append(u.wert(QStringLiteral("SELECT max(SepaIndex) FROM SepaKopf")).toLongLong());
        }
        // The kept file carries the number of the run that wrote it, not of the run that replaced
        // it: if the first run has number 5, SEPA-LST_5.XML is expected.
        const QString sicherung = QDir(ziel.path()).filePath(QStringLiteral("SEPA-LST_%1.XML").arg(laeufe[0]));
        QVERIFY(QFileInfo::exists(sicherung));
        QVERIFY2(!texte[0].contains(QStringLiteral("bleibt erhalten")), qPrintable(texte[0]));
        // The message shows the path as the platform writes it, so the expected path needs
        // toNativeSeparators too; with forward slashes the comparison would fail on Windows.
        QVERIFY2(texte[1].contains(QStringLiteral("Die Datei des Laufs %1 bleibt erhalten als %2.")
                                       .arg(laeufe[0])
                                       .arg(QDir::toNativeSeparators(sicherung))),
            qPrintable(texte[1]));
    }

    /// "Sepa-Datei erneut erstellen" schlägt für einen alten Lauf einen Termin vor, den die Bank
    /// annimmt, und schreibt keinen vergangenen oder einen am Wochenende.
    void neuerstellungMitGueltigemTermin()
    {
        Testumgebung u;
        const Beispielergebnis b = BeispieldatenAnlegen(3, QDate::currentDate());
        QVERIFY2(b.erfolgreich(), qPrintable(b.fehler));
        QTemporaryDir ziel;
        {
            // The first run has its own window in its own block, so it is gone before the
            // re-creation starts and the two cannot influence each other.
            frmSepa lauf;
            lauf.einzugVorbereiten(alleFaelligen(u, b));
            kind(lauf, QStringLiteral("txtOrdner"))->setText(ziel.path());
            kind<QPushButton>(lauf, QStringLiteral("cmdErstellen"))->click();
            QVERIFY(lauf.SepaDateiErstellt());
        }
        const qint64 nummer = u.wert(QStringLiteral("SELECT max(SepaIndex) FROM SepaKopf")).toLongLong();
        // Der Lauf ist alt: sein Termin liegt lange zurück.
        u.sql(QStringLiteral("UPDATE SepaPositionen SET AusfuehrungDatum = '2020-01-15'"));
        // Drops the message of the first run; the checks below expect exactly one message for each
        // attempt.
        m_meldungen.gezeigt.clear();

        // A second folder: the file of the first run lies in the other one, so whatever is found
        // here was written by the re-creation.
        QTemporaryDir neu;
        frmSepa w;
        QVERIFY(w.neuerstellungVorbereiten(nummer));
        w.show();
        const QDate heute = QDate::currentDate();
        auto* termin = kind(w, QStringLiteral("txtAusfuehrungstermin"));
        // The proposal counts from today, as for a new CORE collection, and does not repeat the
        // date in 2020 stored with the run.
        QCOMPARE(termin->text(), datumAlsText(Ausfuehrungstermin(QStringLiteral("CORE"), heute)));
        kind(w, QStringLiteral("txtOrdner"))->setText(neu.path());
        // Starts a week ahead and goes on to the next Saturday (day 6), 7 to 13 days from today.
        // From a Wednesday this gives 7 + 3 = 10 days. The date is thus in the future, and the
        // weekend is what rules it out.
        QDate samstag = heute.addDays(7);
        while (samstag.dayOfWeek() != 6)
            samstag = samstag.addDays(1);
        // One date for each rule: 15 January 2020 was a Wednesday, so it fails for being past; the
        // Saturday fails for its weekday.
        for (const QDate& falsch : { QDate(2020, 1, 15), samstag }) {
            termin->setText(datumAlsText(falsch));
            kind<QPushButton>(w, QStringLiteral("cmdErstellen"))->click();
            QVERIFY(!w.SepaDateiErstellt());
            QCOMPARE(m_meldungen.gezeigt.size(), 1);
            QCOMPARE(m_meldungen.gezeigt[0].symbol, Symbol::Fehler);
            QVERIFY2(m_meldungen.gezeigt[0].text.contains(QStringLiteral("Ausführungstermin")),
                qPrintable(m_meldungen.gezeigt[0].text));
            QVERIFY(QDir(neu.path()).entryList(QDir::Files).isEmpty());
            // The same window goes into the next attempt, so the message count has to start at
            // zero again.
            m_meldungen.gezeigt.clear();
        }
        // Two days after the Saturday, so at least nine days ahead and on a weekday. It is entered
        // in the window that has refused two dates before, which must still be usable.
        const QDate montag = WochenendeUeberspringen(samstag);
        termin->setText(datumAlsText(montag));
        kind<QPushButton>(w, QStringLiteral("cmdErstellen"))->click();
        QVERIFY(w.SepaDateiErstellt());
        const QStringList dateien = QDir(neu.path()).entryList(QDir::Files);
        QVERIFY(!dateien.isEmpty());
        for (const QString& name : dateien) {
            QFile f(QDir(neu.path()).filePath(name));
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QByteArray xml = f.readAll();
            // The entered date has to reach the file itself, in the collection date element and in
            // ISO form such as 2026-03-09, not just the form field.
            QVERIFY2(xml.contains("<ReqdColltnDt>" + montag.toString(Qt::ISODate).toLatin1() + "</ReqdColltnDt>"),
                qPrintable(name));
        }
    }

    /**
     * Beim Start des Programms kommt die Datei eines Laufs, die ein Abbruch nach dem Commit als
     * Entwurf ließ, an ihren Platz, und der Angemeldete erfährt es; fehlt sie ganz, nennt die
     * Meldung den Lauf und wie die Datei neu entsteht.
     */
    void startStelltAbgebrocheneLaufdateiFertig_data()
    {
        QTest::addColumn<bool>("entwurfDa");
        QTest::newRow("Entwurf da") << true;
        QTest::newRow("nichts da") << false;
    }
    void startStelltAbgebrocheneLaufdateiFertig()
    {
        QFETCH(bool, entwurfDa);
        Testumgebung u;
        const Beispielergebnis b = BeispieldatenAnlegen(4, QDate::currentDate());
        QVERIFY2(b.erfolgreich(), qPrintable(b.fehler));
        QTemporaryDir ziel;
        {
            // A complete ordinary run provides the stored header and real files; the state after
            // an abort is then made from them.
            frmSepa lauf;
            lauf.einzugVorbereiten(alleFaelligen(u, b));
            kind(lauf, QStringLiteral("txtOrdner"))->setText(ziel.path());
            kind<QPushButton>(lauf, QStringLiteral("cmdErstellen"))->click();
            QVERIFY(lauf.SepaDateiErstellt());
        }
        const qint64 nummer = u.wert(QStringLiteral("SELECT max(SepaIndex) FROM SepaKopf")).toLongLong();
        // Der Stand nach dem Abbruch: jede Datei des Laufs liegt nur als Entwurf da (oder gar nicht).
        const QStringList dateien
            = u.wert(QStringLiteral("SELECT Dateien FROM SepaKopf")).toString().split(u'\n', Qt::SkipEmptyParts);
        // Without a stored path no file would be moved or deleted, and the test would not
        // reproduce an abort.
        QVERIFY(!dateien.isEmpty());
        QStringList entwuerfe;
        for (const QString& pfad : dateien) {
            // The draft lies in the same folder, with a dot in front and a suffix behind:
            // SEPA-LST.XML becomes .SEPA-LST.XML.Zz99Yy.
            const QString entwurf = QDir(ziel.path()).filePath(QStringLiteral(".") + QFileInfo(pfad).fileName() + QStringLiteral(".Zz99Yy"));
            // Both cases free the final path. With no draft the file is deleted, yet the draft's
            // name is still recorded below, so the database points to a file that does not exist.
            QVERIFY(entwurfDa ? QFile::rename(pfad, entwurf) : QFile::remove(pfad));
            entwuerfe.append(entwurf);
        }
        // The drafts are stored as Dateien stores its paths, one per line and in the same order.
        u.sql(QStringLiteral("UPDATE SepaKopf SET Entwuerfe = '%1'").arg(entwuerfe.join(u'\n')));
        m_meldungen.gezeigt.clear();

        // The session is shared by the whole program, so it has to be logged out before the main
        // window exists; otherwise the message could appear at once.
        sitzung().Angemeldet = false;
        Hauptfenster fenster;
        sepaBefehleRegistrieren(fenster);
        // No event loop runs between registering and this check: the files must be back in place
        // when sepaBefehleRegistrieren returns, even though nobody is logged in.
        for (const QString& pfad : dateien)
            QCOMPARE(QFileInfo::exists(pfad), entwurfDa);
        // Gezeigt wird erst dem Angemeldeten.
        QTest::qWait(400);
        QVERIFY(m_meldungen.gezeigt.isEmpty());
        sitzung().Angemeldet = true;
        // Setting the flag does not show the message at once. QTRY_COMPARE keeps processing events
        // and compares again until the message is there or its time runs out.
        QTRY_COMPARE(m_meldungen.gezeigt.size(), 1);
        const QString text = m_meldungen.gezeigt[0].text;
        if (entwurfDa) {
            QVERIFY2(text.contains(QStringLiteral("fertiggestellt")), qPrintable(text));
        } else {
            // The blank after the number belongs to the check: without it, "Der Lauf 1" would also
            // be found in a message about run 12.
            QVERIFY2(text.contains(QStringLiteral("Der Lauf %1 ").arg(nummer)), qPrintable(text));
            QVERIFY2(text.contains(QStringLiteral("erneut erstellen")), qPrintable(text));
        }
        // Puts the shared session back, so the tests that follow do not start with somebody logged
        // in.
        sitzung().Angemeldet = false;
    }

    /// Scheitert nach dem Commit nur die Datei, sagt das Fenster, dass der Lauf gespeichert ist,
    /// und schließt: ein zweiter Versuch fände nichts mehr fällig.
    void dateiScheitertNachDemCommit()
    {
        Testumgebung u;
        const Beispielergebnis b = BeispieldatenAnlegen(3, QDate::currentDate());
        QVERIFY2(b.erfolgreich(), qPrintable(b.fehler));
        // Below, three file names are blocked in this folder: the name depends on the sequence
        // types in the run, and the failure has to occur whichever of them it writes.
        QTemporaryDir ziel;
        // Ein Ordner an der Stelle der Datei: das Umbenennen nach dem Commit scheitert.
        for (const char* name : { "SEPA-LST.XML", "SEPA-LST-FRST.XML", "SEPA-LST-RCUR.XML" })
            QVERIFY(QDir(ziel.path()).mkpath(QLatin1String(name) + QStringLiteral("/belegt")));
        Einzugsuebergabe alle = uebergabe(QStringLiteral("*"));
        const QDate heute = QDate::currentDate();
        alle.auswahl = { b.FirmenID, true, QDate(heute.year(), heute.month(), 1),
            QDate(heute.year(), heute.month(), heute.daysInMonth()),
            u.wert(QStringLiteral("SELECT min(EinzugsID) FROM Einzugsermaechtigung")).toLongLong(),
            QStringLiteral("*") };
        for (const FaelligerBeitrag& f : FaelligeBeitraegeLesen(alle.auswahl))
            alle.angekreuzt.insert(f.schluessel);
        // Makes sure that all three sample members take part; with nothing ticked the run could
        // end before the commit this test depends on.
        QCOMPARE(alle.angekreuzt.size(), 3);

        frmSepa w;
        w.einzugVorbereiten(alle);
        w.show();
        kind(w, QStringLiteral("txtOrdner"))->setText(ziel.path());
        kind<QPushButton>(w, QStringLiteral("cmdErstellen"))->click();
        // The header is there although the file is missing: the failure happened after the commit.
        QCOMPARE(u.wert(QStringLiteral("SELECT count(*) FROM SepaKopf")).toInt(), 1);
        QVERIFY(!w.SepaDateiErstellt());
        // Here the window closes without a file, unlike after a run that found nothing due, where
        // it stays open for another try.
        QVERIFY(!w.isVisible());
        QCOMPARE(m_meldungen.gezeigt.size(), 1);
        const QString text = m_meldungen.gezeigt[0].text;
        QVERIFY2(text.contains(QStringLiteral("ist gespeichert")), qPrintable(text));
        // A message that nothing was changed would be false here, since the run is stored.
        QVERIFY2(!text.contains(QStringLiteral("nicht verändert")), qPrintable(text));
    }

    /// Was der Lauf nicht einzieht, nennt das Fenster mit dem Mitglied, statt es still auszulassen.
    void einzugNenntWasErNichtEinzieht_data()
    {
        QTest::addColumn<QString>("aenderung");
        // Separates the two outcomes: a missing IBAN or amount stops the whole run, while a member
        // who has left is skipped and the others are collected.
        QTest::addColumn<bool>("erstellt");
        QTest::addColumn<QString>("text");
        // The IBAN is stored in two tables and is emptied in both. The two statements are
        // separated by a semicolon, and the test executes them one by one.
        QTest::newRow("ohne IBAN") << "UPDATE Mitgliederstamm SET IBAN = '' WHERE MitgliederID = %1;"
                                      "UPDATE MitgliederZahlungslauf SET IBAN = '' WHERE MitgliederID = %1"
                                   << false << "Mitglieder ohne IBAN: %1";
        QTest::newRow("Betrag 0") << "UPDATE MitgliederZahlungslauf SET Beitrag = 0 WHERE MitgliederID = %1" << false
                                  << "Mitglieder ohne Betrag: %1";
        QTest::newRow("ausgetreten vor der Fälligkeit")
            << "UPDATE Mitgliederstamm SET Austrittsdatum = '2000-01-01' WHERE MitgliederID = %1" << true
            << "Nicht eingezogen, weil erst nach dem Austritt fällig; gekündigt: Mitglieder %1.";
    }

    void einzugNenntWasErNichtEinzieht()
    {
        QFETCH(QString, aenderung);
        QFETCH(bool, erstellt);
        QFETCH(QString, text);
        Testumgebung u;
        const Beispielergebnis b = BeispieldatenAnlegen(3, QDate::currentDate());
        QVERIFY2(b.erfolgreich(), qPrintable(b.fehler));
        const qint64 nr = u.wert(QStringLiteral("SELECT min(MitgliederID) FROM Mitgliederstamm")).toLongLong();
        // arg replaces each %1 in the text, so both statements of the IBAN row receive the number
        // before the text is split.
        for (const QString& anweisung : aenderung.arg(nr).split(u';'))
            u.sql(anweisung);
        Einzugsuebergabe alle = uebergabe(QStringLiteral("*"));
        const QDate heute = QDate::currentDate();
        alle.auswahl = { b.FirmenID, true, QDate(heute.year(), heute.month(), 1),
            QDate(heute.year(), heute.month(), heute.daysInMonth()),
            u.wert(QStringLiteral("SELECT min(EinzugsID) FROM Einzugsermaechtigung")).toLongLong(),
            QStringLiteral("*") };
        // Die Liste zeigt alle drei fälligen Beiträge, auch den, der nicht eingezogen werden kann.
        for (const FaelligerBeitrag& f : FaelligeBeitraegeLesen(alle.auswahl))
            alle.angekreuzt.insert(f.schluessel);
        QCOMPARE(alle.angekreuzt.size(), 3);

        QTemporaryDir ziel;
        frmSepa w;
        w.einzugVorbereiten(alle);
        w.show();
        kind(w, QStringLiteral("txtOrdner"))->setText(ziel.path());
        kind<QPushButton>(w, QStringLiteral("cmdErstellen"))->click();
        QCOMPARE(w.SepaDateiErstellt(), erstellt);
        // The window closes after a successful run and stays open after a refused one.
        QCOMPARE(w.isVisible(), !erstellt);
        QVERIFY(!m_meldungen.gezeigt.isEmpty());
        const QString gezeigt = m_meldungen.gezeigt[0].text;
        QVERIFY2(gezeigt.contains(text.arg(nr)), qPrintable(gezeigt));
        // With one of three members skipped, two positions are stored. A refused run stores none,
        // not even those of the two members who could have been collected.
        QCOMPARE(u.wert(QStringLiteral("SELECT count(*) FROM SepaPositionen")).toInt(), erstellt ? 2 : 0);
        QCOMPARE(QDir(ziel.path()).isEmpty(), !erstellt);
    }
};

// Provides main with a QApplication, which the widgets need. The moc file is included afterwards
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(tst_frmSepa)
#include "tst_frmSepa.moc"
