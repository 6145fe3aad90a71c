/*
 * Drives the manual booking window through its real widgets and checks what it shows and what it
 * writes to the database. Apart from the command test, a test creates a Testumgebung, fills it
 * through bestand and usually buchungEinfuegen, and only then builds the frmBuchungen, because the
 * window is expected to show the rows already stored. Input goes to widgets looked up by object
 * name; results come back as SQL values or as rows flattened to text. Message boxes are answered
 * by the shared m_meldungen, set to "Ja" before a test and armed again where another answer is
 * needed. The SEPA tests go through sepaLauf, which operates the modal window from a timer while
 * the click that opened it is still running.
 */
#include "Auswahlliste.h"
#include "Bedienung.h"
#include "Beispieldaten.h"
#include "Buchen.h"
#include "FinanzBefehle.h"
#include "Geld.h"
#include "Hauptfenster.h"
#include "Kindfenster.h"
#include "Listenbefehle.h"
#include "Listenwerte.h"
#include "Meldungsfaenger.h"
#include "SepaSchemaPruefung.h"
#include "Sitzung.h"
#include "Testumgebung.h"
#include "frmBuchungen.h"
#include "frmSepa.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

/// "Manuelle Buchungen erstellen": Liste, Buchen, neuer Zahler und die Übergabe an das SEPA-Fenster.
class tst_buchungen : public QObject {
    Q_OBJECT

    Meldungsfaenger m_meldungen;

    // Reads through kind with its default widget type, so it suits single-line fields; txtZweck is
    // a QPlainTextEdit and has to be named explicitly.
    static QString feld(const QWidget& w, const char* name) { return kind(w, QString::fromLatin1(name))->text(); }
    static QTreeView* liste(const QWidget& w) { return kind<QTreeView>(w, QStringLiteral("lvBuchungen")); }
    // The box has to be editable: nummerEingeben and the retyping case reach through its
    // lineEdit() to send key presses.
    static Auswahlliste* mitglied(const QWidget& w) { return kind<Auswahlliste>(w, QStringLiteral("cmbMitglied")); }

    /// Drei aktive Mitglieder mit echten Bankverbindungen, Konto und Gläubiger-ID des Mandanten 1, ein Erlöskonto.
    static void bestand(const Testumgebung& u)
    {
        // The helper returns void because the QtTest check macros leave a function with a plain
        // return when they fail. sepaLauf, which has to hand back a bool, leaves the checking to
        // its caller.
        const Beispielergebnis b = BeispieldatenAnlegen(3, QDate::currentDate());
        QVERIFY2(b.erfolgreich(), qPrintable(b.fehler));
        // The SQL and the bookings in the tests use FirmenID 1 as a literal, so a different number
        // has to show up here and not as a puzzling empty list later.
        QCOMPARE(b.FirmenID, 1);
        // Number 4 is used again as a literal in buchungEinfuegen and in the setWert(4) calls, so
        // the account has to exist under exactly this number.
        u.sql(QStringLiteral("INSERT INTO Erloeskonten (ErloeskontoID, Erloeskonto) VALUES (4, 'Spenden')"));
    }

    // Writes a booking straight into the table, past the window and its checks. That allows values
    // the form refuses, such as 0.3333, and member numbers without a member, such as 100 or 200.
    // bestand must have run before, since the bank details are read from member 1.
    static void buchungEinfuegen(const Testumgebung& u, qint64 FirmenID, qint64 MitgliederID, const QString& betrag)
    {
        QSqlQuery q(u.db());
        // Eight placeholders stand between the two fixed values, MandantID 1 and ErloeskontoID 4;
        // a new column needs its value at the same position in the list below.
        q.prepare(
            QStringLiteral("INSERT INTO Buchungen (MandantID, FirmenID, MitgliederID, Empfaenger, IBAN, BIC, "
                           "Datum, Verwendungszweck, Betrag, ErloeskontoID) VALUES (1, ?, ?, ?, ?, ?, ?, ?, ?, 4)"));
        // Values are bound by position, so the order here is the order of the columns from
        // FirmenID to Betrag. IBAN and BIC come from member 1 whichever member is booked, and the
        // amount travels as text with a decimal point.
        for (const QVariant& w : QVariantList { FirmenID, MitgliederID, QStringLiteral("Zahler %1").arg(MitgliederID),
                 u.wert(QStringLiteral("SELECT IBAN FROM Mitgliederstamm WHERE MitgliederID = 1")),
                 u.wert(QStringLiteral("SELECT BIC FROM Mitgliederstamm WHERE MitgliederID = 1")), QDate(2026, 1, 1),
                 QStringLiteral("Spende"), betrag })
            q.addBindValue(w);
        QVERIFY(q.exec());
    }

    /// Alle Spalten der Zeilen als Text: was sich an einer Tabelle ändert, fällt auf.
    static QStringList zeilen(const Testumgebung& u, const QString& sql)
    {
        // Rows keep the order of the query, so callers that compare several rows sort in SQL.
        // Fields are joined with a bar and NULL reads like an empty text: 1, NULL, x becomes
        // "1||x".
        QStringList ergebnis;
        QSqlQuery q(u.db());
        // A failed query gives one row "Fehler" instead of an empty list, so a typing error in the
        // SQL cannot pass for an empty table.
        if (!q.exec(sql))
            return { QStringLiteral("Fehler") };
        while (q.next()) {
            QStringList werte;
            // The column count comes from the result itself, so the same helper serves SELECT *
            // and a short column list.
            for (int i = 0; i < q.record().count(); ++i)
                werte << q.value(i).toString();
            ergebnis << werte.join(u'|');
        }
        return ergebnis;
    }

    /// Tippt eine Mitglieder-Nr. und drückt Enter.
    static void nummerEingeben(const QWidget& w, const QString& nummer)
    {
        // Setting the text alone only fills the box; the Return key sent to the inner line edit is
        // what confirms the number. Afterwards the number of a listed member locks the name field,
        // while an unlisted one leaves the fields open for typing.
        mitglied(w)->setEditText(nummer);
        QTest::keyClick(mitglied(w)->lineEdit(), Qt::Key_Return);
    }

    /// Ein neuer Zahler bis vor "Buchen": Name, IBAN (Verlassen leitet die Bank ab), Anrede, Betrag, Zweck, Erlöskonto.
    static void zahlerTippen(QWidget& w, const QString& iban)
    {
        // Fills the form for a payer who is not a listed member. The number has to be entered
        // first, because choosing a member locks the name, and cmdBuchen is left to the caller,
        // who may want to arm another answer before it.
        kind(w, QStringLiteral("txtName"))->setText(QStringLiteral("Neuer Zahler"));
        auto* ibanFeld = kind(w, QStringLiteral("txtIBAN"));
        // The IBAN is typed key by key, as a user would, and Return then makes the line edit
        // report that editing is finished; setText would not send that signal.
        QTest::keyClicks(ibanFeld, iban);
        QTest::keyClick(ibanFeld, Qt::Key_Return);
        // BIC and BLZ were not typed, so text in them shows that they were derived from the IBAN
        // before the remaining fields are filled.
        QVERIFY(!feld(w, "txtBIC").isEmpty());
        QVERIFY(!feld(w, "txtBLZ").isEmpty());
        kind<Auswahlliste>(w, QStringLiteral("cmbAnrede"))->setWert(2);
        // German notation with a decimal comma; the booking is later expected to hold 2550 cents.
        kind(w, QStringLiteral("txtBetrag"))->setText(QStringLiteral("25,50"));
        kind<QPlainTextEdit>(w, QStringLiteral("txtZweck"))->setPlainText(QStringLiteral("Spende"));
        kind<Auswahlliste>(w, QStringLiteral("cmbErloeskonto"))->setWert(4);
    }

    /// Öffnet aus dem Fenster das SEPA-Fenster und lässt es die Datei in @p ordner schreiben.
    bool sepaLauf(frmBuchungen& w, const QString& ordner, bool ueberweisung, bool testlauf = false)
    {
        // Returned to the caller, so a test can tell a SEPA window that opened and was operated
        // from a click that opened none, as after "Nein" to a repeated run.
        bool gesehen = false;
        // Ein eigener Zeitgeber: öffnet der Klick kein SEPA-Fenster, vergeht er mit dieser Funktion,
        // statt später mit verwaisten Verweisen in einem anderen Fenster zu feuern.
        QTimer zeitgeber;
        // A single shot with interval 0 fires as soon as an event loop runs, here the one of the
        // modal window. It has to be started before the click, because the click does not return
        // while that window is open.
        zeitgeber.setSingleShot(true);
        zeitgeber.start(0);
        // Captures by reference, which holds because the timer and the captured locals live in the
        // same function and the click below is still on the stack when the lambda runs.
        connect(&zeitgeber, &QTimer::timeout, this, [&] {
            auto* sepa = qobject_cast<frmSepa*>(QApplication::activeModalWidget());
            if (!sepa)
                return;
            gesehen = true;
            // Without ueberweisung the preselected option stays as it is; the callers then expect
            // the direct debit file SEPA-LST.XML.
            if (ueberweisung)
                kind<QRadioButton>(*sepa, QStringLiteral("optUeberweisung"))->setChecked(true);
            // Set in both directions, so the run does not depend on how the box was preset.
            kind<QCheckBox>(*sepa, QStringLiteral("chkTestlauf"))->setChecked(testlauf);
            kind(*sepa, QStringLiteral("txtOrdner"))->setText(ordner);
            kind<QPushButton>(*sepa, QStringLiteral("cmdErstellen"))->click();
            // If the window is still open after the attempt, it has to be closed here; otherwise
            // its modal loop would go on and the click below would not return.
            if (sepa->isVisible())
                sepa->reject();
        });
        // Blocks until the SEPA window is closed and whatever follows it in the handler is done,
        // so gesehen is final in the next line and callers can check the database at once.
        kind<QPushButton>(w, QStringLiteral("cmdSepa"))->click();
        return gesehen;
    }

private slots:
    // QtTest calls this before each data row as well, so a row that armed "Nein" does not
    // influence the next one.
    void init() { m_meldungen.einschalten(Antwort::Ja); }
    // Also runs after a failed check, so the interception does not outlast the test that needed
    // it.
    void cleanup() { Meldungsfaenger::ausschalten(); }

    void befehlOeffnetDasFenster()
    {
        // The environment is created before the main window, and the commands must be registered
        // before "ManuellSepa" can be run by name.
        Testumgebung u;
        Hauptfenster hauptfenster;
        finanzBefehleRegistrieren(hauptfenster);
        hauptfenster.befehlAusfuehren(QStringLiteral("ManuellSepa"));
        const QList<QMdiSubWindow*> offen = kindfensterListe();
        // Exactly one child window may be open, which also guards the access to offen[0] below.
        QCOMPARE(offen.size(), 1);
        QCOMPARE(offen[0]->widget()->objectName(), QStringLiteral("frmBuchungen"));
        QCOMPARE(hauptfenster.statustext(), QStringLiteral("Manuelle Buchungen erstellen geladen..."));
        // Closing the child window must take its text out of the status bar again; the resting
        // text is a single blank, not an empty string.
        offen[0]->close();
        QCOMPARE(hauptfenster.statustext(), QStringLiteral(" "));
    }

    // Amounts are given as the table stores them, with a decimal point; the total is given as the
    // window shows it, without the currency sign, which the test appends from the session.
    void listeZeigtAnzahlUndSumme_data()
    {
        QTest::addColumn<QStringList>("betraege");
        QTest::addColumn<QString>("gesamt");
        QTest::newRow("keine Buchung") << QStringList() << "0,00";
        // 1234.50 + 0.10 + 0.20 gives 1234.80, which covers the thousands separator and the
        // carrying of cents.
        QTest::newRow("Tausender und Cent") << QStringList({ "1234.50", "0.10", "0.20" }) << "1.234,80";
        // Gezahlt wird je Buchung in Cent: die Summe ist, was der Lauf wirklich zahlt.
        QTest::newRow("Bruchteile von Cent") << QStringList({ "0.3333", "0.3333", "0.3334" }) << "0,99";
    }
    // Checks list, count, total and the enabled state of the actions against the same data, first
    // with the given rows and then again after deleting them. The row without bookings stops
    // halfway, since there is nothing to delete.
    void listeZeigtAnzahlUndSumme()
    {
        QFETCH(QStringList, betraege);
        QFETCH(QString, gesamt);
        Testumgebung u;
        bestand(u);
        for (qsizetype i = 0; i < betraege.size(); ++i)
            buchungEinfuegen(u, 1, 100 + i, betraege.at(i));
        // Die Buchungen eines anderen Mandanten zählen nicht.
        buchungEinfuegen(u, 2, 200, QStringLiteral("99.00"));

        // Built after the inserts; the test does not trigger a reload, so rows added later would
        // not have to appear.
        frmBuchungen w;
        w.show();
        // QCOMPARE wants the same type on both sides: rowCount() is an int, while size() is a
        // qsizetype.
        const int anzahl = int(betraege.size());
        QCOMPARE(liste(w)->model()->rowCount(), anzahl);
        QCOMPARE(feld(w, "txtAnzahl"), QString::number(anzahl));
        QCOMPARE(feld(w, "txtGesamtbetrag"), gesamt + sitzung().Waehrungszeichen);
        QCOMPARE(kind<QPushButton>(w, QStringLiteral("cmdSepa"))->isEnabled(), anzahl > 0);
        // The delete action is looked up as a child of the list, not of the window.
        auto* loeschen = liste(w)->findChild<QAction*>(QStringLiteral("aktLoeschen"));
        QVERIFY(loeschen);
        QCOMPARE(loeschen->isEnabled(), anzahl > 0);
        // The export menu follows the same rule as the buttons: with an empty list, none is
        // offered.
        QCOMPARE(exportmenue(liste(w), &w) != nullptr, anzahl > 0);
        if (anzahl == 0)
            return;
        // Die Beträge der Liste sind die gespeicherten, exakt; die Summe die ihrer Cent-Beträge.
        Geld summe;
        // Compares by position, so the list has to show the bookings in the order in which they
        // were inserted, with member numbers 100, 101 and so on.
        for (int z = 0; z < anzahl; ++z) {
            // Column 10 holds the amount. The raw value role returns the Geld itself, because the
            // display text is formatted and carries the currency sign.
            const Geld betrag = liste(w)->model()->index(z, 10).data(Rohwertrolle).value<Geld>();
            QCOMPARE(betrag, *Geld::ausText(betraege.at(z)));
            // Going through cent() drops the fractions per booking before adding: 0.3333, 0.3333
            // and 0.3334 count as 33 cents each and give 0,99, whereas adding the exact values
            // first would give 1,00.
            summe += Geld::ausCent(betrag.cent());
        }
        QCOMPARE(summe.deutsch(), gesamt);

        // Alle markieren und löschen: dieselbe leere Liste wie ohne Buchungen.
        liste(w)->selectAll();
        // Any question on the way is answered with "Ja", the default from init.
        loeschen->trigger();
        QCOMPARE(u.wert(QStringLiteral("SELECT count(*) FROM Buchungen WHERE FirmenID = 1")).toInt(), 0);
        // The booking of FirmenID 2 was not in the list and has to survive the deletion of
        // everything selected.
        QCOMPARE(u.wert(QStringLiteral("SELECT count(*) FROM Buchungen WHERE FirmenID = 2")).toInt(), 1);
        QCOMPARE(liste(w)->model()->rowCount(), 0);
        QCOMPARE(feld(w, "txtAnzahl"), QStringLiteral("0"));
        QCOMPARE(feld(w, "txtGesamtbetrag"), QStringLiteral("0,00") + sitzung().Waehrungszeichen);
        QVERIFY(!loeschen->isEnabled());
        QVERIFY(!kind<QPushButton>(w, QStringLiteral("cmdSepa"))->isEnabled());
    }

    /**
     * Das Fenster, wie der Anwender es sieht: Tab geht die Felder in der Reihenfolge des Formulars,
     * die IBAN des Mandanten ist ganz zu sehen, gesperrte Felder bleiben nach der Pflichtfeldprüfung
     * grau, Beträge der Liste stehen rechtsbündig.
     */
    void ansichtUndBedienung()
    {
        Testumgebung u;
        bestand(u);
        buchungEinfuegen(u, 1, 100, QStringLiteral("1234.50"));
        frmBuchungen w;
        w.show();

        // The order of this list is the expected tab order, compared element by element.
        const QStringList felder { QStringLiteral("cmbAnrede"), QStringLiteral("txtName"), QStringLiteral("txtIBAN"),
            QStringLiteral("txtBetrag"), QStringLiteral("txtZweck"), QStringLiteral("cmbErloeskonto"),
            QStringLiteral("chkSpeichern") };
        QStringList tabfolge;
        // The focus chain is a ring, so the walk starts behind the member box and ends on
        // returning to it. Only the expected names are collected, which keeps inner helper widgets
        // out; a field that is disabled or does not accept Tab is left out and makes the
        // comparison fail.
        for (QWidget* f = mitglied(w)->nextInFocusChain(); f != mitglied(w); f = f->nextInFocusChain())
            if (felder.contains(f->objectName()) && f->isEnabled() && (f->focusPolicy() & Qt::TabFocus))
                tabfolge << f->objectName();
        QCOMPARE(tabfolge, felder);

        QVERIFY2(textGanzZuSehen(kind(w, QStringLiteral("txtMandantIBAN"))), qPrintable(feld(w, "txtMandantIBAN")));

        nummerEingeben(w, QStringLiteral("1"));
        // The lock has to be in place before the colours are recorded, or the enabled colour would
        // be taken for the grey one.
        QVERIFY(!kind(w, QStringLiteral("txtName"))->isEnabled());
        // Colours are kept by object name, so a later mismatch can name the field that changed.
        QMap<QString, QColor> gesperrt;
        for (const char* name : { "txtName", "txtKonto", "txtBLZ", "txtBIC", "txtBankname" })
            gesperrt.insert(
                QString::fromLatin1(name), kind(w, QString::fromLatin1(name))->palette().color(QPalette::Base));
        // Ohne Zweck und Erlöskonto hält die Pflichtfeldprüfung an.
        kind<QPushButton>(w, QStringLiteral("cmdBuchen"))->click();
        QVERIFY(m_meldungen.gezeigt.first().text.contains(QStringLiteral("nicht mit Daten gefüllt")));
        // The check for mandatory fields has run by now; the base colour of the locked fields must
        // be the one recorded before the click.
        for (auto it = gesperrt.cbegin(); it != gesperrt.cend(); ++it)
            QVERIFY2(kind(w, it.key())->palette().color(QPalette::Base) == it.value(), qPrintable(it.key()));

        const QModelIndex betrag = liste(w)->model()->index(0, 10);
        // The display text is checked here, with thousands separator and currency sign, in
        // contrast to the raw value that the totals test reads.
        QCOMPARE(betrag.data().toString(), QStringLiteral("1.234,50") + sitzung().Waehrungszeichen);
        // The role delivers an integer, so it is turned back into flags; testing only the right
        // bit leaves the vertical alignment free.
        QVERIFY(Qt::Alignment(betrag.data(Qt::TextAlignmentRole).toInt()) & Qt::AlignRight);
    }

    // gebucht is the member number expected in the booking, which may differ from the typed
    // nummer. With members 1 to 3 from bestand and 900 added by the test, the next number is
    // expected to be 4, the first gap, and not 901. The answer travels as an int and is converted
    // back just before booking.
    void getippterZahlerWirdMitglied_data()
    {
        QTest::addColumn<QString>("nummer");
        QTest::addColumn<int>("antwort");
        QTest::addColumn<qint64>("gebucht");
        QTest::addColumn<bool>("neuesMitglied");
        QTest::addColumn<bool>("ibanInGruppen");
        QTest::addColumn<bool>("ueberGewaehltes");
        QTest::newRow("freie Nummer") << "500" << int(Antwort::Ja) << qint64(500) << true << false << false;
        // 900 ist gekündigt und steht deshalb nicht in der Auswahl, die Nummer ist aber vergeben.
        QTest::newRow("vergeben, neue Nummer") << "900" << int(Antwort::Ja) << qint64(4) << true << false << false;
        // With "Nein" the booking goes out under the typed number 900, and no member is added.
        QTest::newRow("vergeben, ohne Mitglied")
            << "900" << int(Antwort::Nein) << qint64(900) << false << false << false;
        // Klein und in Vierergruppen, wie auf einem Beleg: gespeichert wird sie, wie die Bank sie schreibt.
        QTest::newRow("IBAN klein in Gruppen") << "500" << int(Antwort::Ja) << qint64(500) << true << true << false;
        // Mitglied 1 gewählt, dann über die Nummer getippt, bis sie wieder 1 heißt: die Felder halten
        // einen getippten Zahler, der nicht unter Mitglied 1 gebucht wird.
        QTest::newRow("über ein gewähltes Mitglied getippt")
            << "1" << int(Antwort::Ja) << qint64(4) << true << false << true;
    }
    // Types a payer, books it and compares the booking, the member table and the selection with
    // the row. The number 900 has to be inserted before members are counted, so that it belongs to
    // the starting count of four.
    void getippterZahlerWirdMitglied()
    {
        QFETCH(QString, nummer);
        QFETCH(int, antwort);
        QFETCH(qint64, gebucht);
        QFETCH(bool, neuesMitglied);
        QFETCH(bool, ibanInGruppen);
        QFETCH(bool, ueberGewaehltes);
        Testumgebung u;
        bestand(u);
        u.sql(QStringLiteral("INSERT INTO Mitgliederstamm (FirmenID, MitgliederID, Verarbeitungsstatus, Name, "
                             "NaechsteFaelligkeit, DatumAnlage, Anwender) "
                             "VALUES (1, 900, 200, 'Ausgetreten', '2026-01-01', '2025-01-01 10:00:00', 'Test')"));
        // A stored IBAN is borrowed as a valid one; the name and number typed with it belong to
        // somebody else.
        const QString iban
            = u.wert(QStringLiteral("SELECT IBAN FROM Mitgliederstamm WHERE MitgliederID = 2")).toString();
        const int mitgliederVorher = u.wert(QStringLiteral("SELECT count(*) FROM Mitgliederstamm")).toInt();

        frmBuchungen w;
        w.show();
        nummerEingeben(w, nummer);
        if (ueberGewaehltes) {
            // First confirms that member 1 really was chosen and its fields locked; only then does
            // unlocking by typing mean anything.
            QVERIFY(!kind(w, QStringLiteral("txtName"))->isEnabled());
            QLineEdit* zeile = mitglied(w)->lineEdit();
            // Moves the cursor to the end without selecting, so the 5 is appended and not typed
            // over the number: "1" becomes "15" and, after Backspace, "1" again.
            zeile->end(false);
            QTest::keyClick(zeile, Qt::Key_5);
            QTest::keyClick(zeile, Qt::Key_Backspace);
            QCOMPARE(mitglied(w)->currentText(), nummer);
        }
        // From here the path is the same for a free number, a taken one and a chosen one that was
        // typed over: fields open, saving preset and no name left over from member 1.
        QVERIFY(kind(w, QStringLiteral("txtName"))->isEnabled());
        QVERIFY(kind(w, QStringLiteral("txtIBAN"))->isEnabled());
        QVERIFY(kind<QCheckBox>(w, QStringLiteral("chkSpeichern"))->isChecked());
        QVERIFY(feld(w, "txtName").isEmpty());
        QString getippt = iban;
        if (ibanInGruppen) {
            getippt = iban.toLower();
            // Blanks go in at 4, 9, 14 and so on; the step is 5 because the blank just inserted
            // shifts the rest. An IBAN of 22 characters gets five blanks and ends in a group of
            // two.
            for (qsizetype stelle = 4; stelle < getippt.size(); stelle += 5)
                getippt.insert(stelle, u' ');
        }
        zahlerTippen(w, getippt);
        // Armed after typing and right before the click, so the count below covers the messages of
        // the booking alone.
        m_meldungen.einschalten(Antwort(antwort));
        kind<QPushButton>(w, QStringLiteral("cmdBuchen"))->click();

        // Nur eine vergebene Nummer fragt nach.
        QCOMPARE(m_meldungen.gezeigt.size(), nummer == QLatin1String("500") ? 0 : 1);
        // The expected list has a single row, so this also proves that exactly one booking was
        // made. The IBAN is compared with the stored form, without blanks and in capitals,
        // whatever way it was typed.
        QCOMPARE(zeilen(u,
                     QStringLiteral("SELECT MitgliederID, Empfaenger, IBAN, AnredeID, ErloeskontoID, PersonalID "
                                    "FROM Buchungen")),
            QStringList({ QStringLiteral("%1|Neuer Zahler|%2|2|4|0").arg(gebucht).arg(iban) }));
        // Both sides are compared as Geld, so the text form in which the database returns the
        // amount does not matter.
        QCOMPARE(Geld::ausVariant(u.wert(QStringLiteral("SELECT Betrag FROM Buchungen"))), Geld::ausCent(2550));
        QCOMPARE(u.wert(QStringLiteral("SELECT count(*) FROM Mitgliederstamm")).toInt(),
            mitgliederVorher + (neuesMitglied ? 1 : 0));
        if (!neuesMitglied)
            return;
        // The new member gets its own number as mandate, the typed name also as account holder,
        // and FRST, the SEPA code for a first collection.
        QCOMPARE(zeilen(u,
                     QStringLiteral("SELECT FirmenID, Verarbeitungsstatus, MandatsID, Name, Kontoinhaber, IBAN, "
                                    "SepaType FROM Mitgliederstamm WHERE MitgliederID = %1")
                         .arg(gebucht)),
            QStringList({ QStringLiteral("1|10|%1|Neuer Zahler|Neuer Zahler|%2|FRST").arg(gebucht).arg(iban) }));
        // Der neue Zahler steht danach in der Auswahl.
        QVERIFY(mitglied(w)->setWert(gebucht));
        QCOMPARE(liste(w)->model()->rowCount(), 1);
    }

    void falscheEingabenBuchenNichts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("ibanFalsch");
        QTest::addColumn<QString>("betrag");
        QTest::addColumn<QString>("meldung");
        QTest::newRow("Buchstaben im Betrag") << "Neuer Zahler" << false << "12abc"
                                              << "\"12abc\" ist kein Betrag";
        QTest::newRow("negativer Betrag") << "Neuer Zahler" << false << "-5,00"
                                          << "größer als 0,00";
        QTest::newRow("weniger als ein Cent") << "Neuer Zahler" << false << "0,004"
                                              << "größer als 0,00";
        QTest::newRow("vier Nachkommastellen") << "Neuer Zahler" << false << "12,3456"
                                               << "mehr als zwei Nachkommastellen";
        QTest::newRow("über dem SEPA-Höchstbetrag") << "Neuer Zahler" << false << "1.000.000.000,00"
                                                    << "höchste SEPA-Betrag 999.999.999,99";
        QTest::newRow("leerer Name") << "" << false << "12,34"
                                     << "nicht mit Daten gefüllt";
        QTest::newRow("falsche IBAN") << "Neuer Zahler" << true << "12,34"
                                      << "ungültig";
    }
    // Runs in two halves on the same window: the spoiled input must leave the database untouched,
    // then the corrected one must be booked, which shows that the refusal did not leave the form
    // stuck.
    void falscheEingabenBuchenNichts()
    {
        QFETCH(QString, name);
        QFETCH(bool, ibanFalsch);
        QFETCH(QString, betrag);
        QFETCH(QString, meldung);
        Testumgebung u;
        bestand(u);
        // The valid IBAN is kept for the second half. For the spoiled one only the last digit
        // changes, 0 to 1 or any other to 0, so the length stays right and just the check digits
        // disagree.
        const QString gut
            = u.wert(QStringLiteral("SELECT IBAN FROM Mitgliederstamm WHERE MitgliederID = 2")).toString();
        // Eine andere letzte Ziffer: die Prüfziffer stimmt nicht mehr.
        const QString iban = ibanFalsch ? gut.left(gut.size() - 1) + (gut.endsWith(u'0') ? u'1' : u'0') : gut;
        const int mitgliederVorher = u.wert(QStringLiteral("SELECT count(*) FROM Mitgliederstamm")).toInt();
        frmBuchungen w;
        w.show();
        nummerEingeben(w, QStringLiteral("500"));
        // The fields are filled one by one here, because zahlerTippen insists on a derived BIC and
        // BLZ, which a wrong IBAN does not give, and it sets name and amount itself.
        kind(w, QStringLiteral("txtName"))->setText(name);
        auto* ibanFeld = kind(w, QStringLiteral("txtIBAN"));
        QTest::keyClicks(ibanFeld, iban);
        QTest::keyClick(ibanFeld, Qt::Key_Return);
        kind<Auswahlliste>(w, QStringLiteral("cmbAnrede"))->setWert(2);
        kind(w, QStringLiteral("txtBetrag"))->setText(betrag);
        kind<QPlainTextEdit>(w, QStringLiteral("txtZweck"))->setPlainText(QStringLiteral("Spende"));
        kind<Auswahlliste>(w, QStringLiteral("cmbErloeskonto"))->setWert(4);
        kind<QPushButton>(w, QStringLiteral("cmdBuchen"))->click();

        // Collects every message shown so far, as the complaint may come on leaving the IBAN field
        // or only on booking.
        QStringList texte;
        for (const auto& m : std::as_const(m_meldungen.gezeigt))
            texte << m.text;
        QVERIFY2(texte.join(u'|').contains(meldung), qPrintable(texte.join(u'|')));
        QCOMPARE(u.wert(QStringLiteral("SELECT count(*) FROM Buchungen")).toInt(), 0);
        // The payer was to be saved as a member, so a refused booking must not leave a new member
        // behind either.
        QCOMPARE(u.wert(QStringLiteral("SELECT count(*) FROM Mitgliederstamm")).toInt(), mitgliederVorher);
        QCOMPARE(liste(w)->model()->rowCount(), 0);

        // Berichtigt geht dieselbe Eingabe durch, mit F3 direkt aus der IBAN: die Bank kommt aus ihr.
        kind(w, QStringLiteral("txtName"))->setText(QStringLiteral("Neuer Zahler"));
        kind(w, QStringLiteral("txtBetrag"))->setText(QStringLiteral("12,34"));
        // Key focus needs an active window, so activation is requested and awaited before the IBAN
        // field gets the focus.
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        ibanFeld->setFocus();
        // Typing adds to what is there, so the spoiled IBAN has to go first.
        ibanFeld->clear();
        QTest::keyClicks(ibanFeld, gut);
        QTest::keyClick(ibanFeld, Qt::Key_F3);
        // The same IBAN belongs to member 2, so that member's BIC and bank code are the expected
        // result. Equal lists also mean that there is exactly one booking.
        QCOMPARE(zeilen(u, QStringLiteral("SELECT IBAN, BIC, blz FROM Buchungen")),
            zeilen(u, QStringLiteral("SELECT IBAN, BIC, blz FROM Mitgliederstamm WHERE MitgliederID = 2")));
        QCOMPARE(Geld::ausVariant(u.wert(QStringLiteral("SELECT Betrag FROM Buchungen"))), Geld::ausCent(1234));
    }

    void oeffnenUndBuchenOhneTippenAendertNichts()
    {
        Testumgebung u;
        bestand(u);
        // Four decimal places are the point of this amount: the field shows 12,35, but the booking
        // must keep 12.3456.
        u.sql(QStringLiteral("UPDATE Mitgliederstamm SET Mitgliedsbetrag = 12.3456 WHERE MitgliederID = 1"));
        buchungEinfuegen(u, 1, 3, QStringLiteral("7.00"));
        const QString alleBuchungen = QStringLiteral("SELECT * FROM Buchungen ORDER BY ID");
        const QString alleMitglieder = QStringLiteral("SELECT * FROM Mitgliederstamm ORDER BY MitgliederID");
        // Both snapshots are taken before the window exists, so a write during opening would be
        // noticed as well.
        const QStringList buchungenVorher = zeilen(u, alleBuchungen);
        const QStringList mitgliederVorher = zeilen(u, alleMitglieder);

        frmBuchungen w;
        w.show();
        kind<QPushButton>(w, QStringLiteral("cmdBuchen"))->click();
        // Booking the empty form gives one message and no row.
        QCOMPARE(m_meldungen.gezeigt.size(), 1);
        QVERIFY(m_meldungen.gezeigt[0].text.startsWith(QStringLiteral("Sie haben")));
        QCOMPARE(zeilen(u, alleBuchungen), buchungenVorher);

        // Ein gewähltes Mitglied: nur der Zweck wird getippt, alles andere kommt exakt aus dem Bestand.
        nummerEingeben(w, QStringLiteral("1"));
        QCOMPARE(feld(w, "txtBetrag"), QStringLiteral("12,35"));
        QVERIFY(!kind(w, QStringLiteral("txtName"))->isEnabled());
        // For a chosen member saving is not preset, in contrast to a typed payer; the unchanged
        // member table at the end depends on it.
        QVERIFY(!kind<QCheckBox>(w, QStringLiteral("chkSpeichern"))->isChecked());
        kind<QPlainTextEdit>(w, QStringLiteral("txtZweck"))->setPlainText(QStringLiteral("Sonderbeitrag"));
        // The account is set only if choosing the member did not bring one, so a value taken from
        // the member is kept.
        if (kind<Auswahlliste>(w, QStringLiteral("cmbErloeskonto"))->wert().isEmpty())
            kind<Auswahlliste>(w, QStringLiteral("cmbErloeskonto"))->setWert(4);
        kind<QPushButton>(w, QStringLiteral("cmdBuchen"))->click();
        // 123456 ten-thousandths are 12.3456: the booking carries the stored amount, not the 12,35
        // read from the field.
        QCOMPARE(Geld::ausVariant(u.wert(QStringLiteral("SELECT Betrag FROM Buchungen WHERE MitgliederID = 1"))),
            Geld::ausZehntausendstel(123456));
        // The date of the booking is compared with AusgestelltAm, so it too has to come from the
        // member record and not from today.
        QCOMPARE(zeilen(u,
                     QStringLiteral("SELECT b.IBAN, b.BIC, b.Konto, b.blz, b.Datum FROM Buchungen b WHERE "
                                    "b.MitgliederID = 1")),
            zeilen(u,
                QStringLiteral(
                    "SELECT IBAN, BIC, Konto, blz, AusgestelltAm FROM Mitgliederstamm WHERE MitgliederID = 1")));
        QCOMPARE(zeilen(u, alleMitglieder), mitgliederVorher);
        // One booking was there for member 3 and one has been added for member 1.
        QCOMPARE(feld(w, "txtAnzahl"), QStringLiteral("2"));
    }

    /// Ein Mitglied mit lückenhafter Bankverbindung im Bestand: ohne IBAN wird nicht gebucht (der
    /// Lauf scheiterte an der Buchung), mit IBAN allein kommen Konto, BLZ und BIC aus ihr.
    void mitgliedMitLueckenhafterBankverbindung_data()
    {
        // leeren is a piece of SQL that is put into the SET part of an UPDATE, so a row can change
        // one column or several.
        QTest::addColumn<QString>("leeren");
        QTest::addColumn<bool>("gebucht");
        QTest::newRow("ohne IBAN") << "IBAN = NULL" << false;
        // The length is right for a German IBAN, but the check digits 00 do not occur in a valid
        // one.
        QTest::newRow("ungültige IBAN") << "IBAN = 'DE00123456780000000000'" << false;
        // Mixes NULL and an empty text on purpose of coverage: both have to count as missing.
        QTest::newRow("nur die IBAN") << "Konto = NULL, blz = '', BIC = NULL, Bankname = NULL" << true;
    }
    void mitgliedMitLueckenhafterBankverbindung()
    {
        QFETCH(QString, leeren);
        QFETCH(bool, gebucht);
        Testumgebung u;
        bestand(u);
        // Read before the columns are emptied, since these values are what the booking is expected
        // to regain from the IBAN.
        const QStringList bankVorher
            = zeilen(u, QStringLiteral("SELECT IBAN, BIC, blz, Konto FROM Mitgliederstamm WHERE MitgliederID = 2"));
        u.sql(QStringLiteral("UPDATE Mitgliederstamm SET %1 WHERE MitgliederID = 2").arg(leeren));
        const QString alleMitglieder = QStringLiteral("SELECT * FROM Mitgliederstamm ORDER BY MitgliederID");
        // Read after the UPDATE, so the gaps are part of the comparison: booking must not fill
        // them in the member record.
        const QStringList mitgliederVorher = zeilen(u, alleMitglieder);

        frmBuchungen w;
        w.show();
        nummerEingeben(w, QStringLiteral("2"));
        QVERIFY(!kind(w, QStringLiteral("txtName"))->isEnabled());
        kind<QPlainTextEdit>(w, QStringLiteral("txtZweck"))->setPlainText(QStringLiteral("Sonderbeitrag"));
        kind<Auswahlliste>(w, QStringLiteral("cmbErloeskonto"))->setWert(4);
        kind<QPushButton>(w, QStringLiteral("cmdBuchen"))->click();

        QCOMPARE(zeilen(u, alleMitglieder), mitgliederVorher);
        if (!gebucht) {
            QCOMPARE(m_meldungen.gezeigt.size(), 1);
            QVERIFY2(
                m_meldungen.gezeigt[0].text.contains(QStringLiteral("IBAN")), qPrintable(m_meldungen.gezeigt[0].text));
            QCOMPARE(u.wert(QStringLiteral("SELECT count(*) FROM Buchungen")).toInt(), 0);
            QCOMPARE(feld(w, "txtAnzahl"), QStringLiteral("0"));
            // Auch ohne Fenster: "Buchen" selbst nimmt eine solche Buchung nicht an.
            Buchungsauftrag auftrag;
            // The other details are filled in, so that the missing or wrong IBAN is what the
            // refusal is about.
            auftrag.buchung.FirmenID = 1;
            auftrag.buchung.MitgliederID = 2;
            auftrag.buchung.Empfaenger = QStringLiteral("Zahler");
            auftrag.buchung.IBAN
                = u.wert(QStringLiteral("SELECT IBAN FROM Mitgliederstamm WHERE MitgliederID = 2")).toString();
            auftrag.buchung.Betrag = Geld::ausCent(500);
            // Called directly, the function reports the refusal in its result, so there is no
            // message box to look at.
            const Buchungsergebnis ergebnis = BuchungBuchen(auftrag);
            QVERIFY2(ergebnis.fehler.text.contains(QStringLiteral("IBAN")), qPrintable(ergebnis.fehler.text));
            QCOMPARE(u.wert(QStringLiteral("SELECT count(*) FROM Buchungen")).toInt(), 0);
            return;
        }
        // value(0) gives a default entry if no message was shown, where an index would be out of
        // range.
        QVERIFY2(m_meldungen.gezeigt.isEmpty(), qPrintable(m_meldungen.gezeigt.value(0).text));
        QCOMPARE(zeilen(u, QStringLiteral("SELECT IBAN, BIC, blz, Konto FROM Buchungen WHERE MitgliederID = 2")),
            bankVorher);
        // The bank name is not part of the comparison above and is only required to be present.
        QVERIFY(!u.wert(QStringLiteral("SELECT Bankname FROM Buchungen")).toString().isEmpty());
        QCOMPARE(feld(w, "txtAnzahl"), QStringLiteral("1"));
    }

    // betrag is what remains after the answer: 5,00 from the form if the booking is replaced, 7,00
    // from the table if it is kept.
    void gleichesMitgliedZweimal_data()
    {
        QTest::addColumn<int>("antwort");
        QTest::addColumn<QString>("betrag");
        QTest::newRow("ersetzen") << int(Antwort::Ja) << "5,00";
        QTest::newRow("behalten") << int(Antwort::Nein) << "7,00";
    }
    void gleichesMitgliedZweimal()
    {
        QFETCH(int, antwort);
        QFETCH(QString, betrag);
        Testumgebung u;
        bestand(u);
        buchungEinfuegen(u, 1, 2, QStringLiteral("7.00"));
        frmBuchungen w;
        w.show();
        // Member 2 already has a booking of 7.00, so the click below meets a second one for the
        // same member.
        nummerEingeben(w, QStringLiteral("2"));
        kind(w, QStringLiteral("txtBetrag"))->setText(QStringLiteral("5,00"));
        kind<QPlainTextEdit>(w, QStringLiteral("txtZweck"))->setPlainText(QStringLiteral("Nachzahlung"));
        kind<Auswahlliste>(w, QStringLiteral("cmbErloeskonto"))->setWert(4);
        m_meldungen.einschalten(Antwort(antwort));
        kind<QPushButton>(w, QStringLiteral("cmdBuchen"))->click();
        QCOMPARE(m_meldungen.gezeigt.size(), 1);
        QCOMPARE(m_meldungen.gezeigt[0].symbol, Symbol::Warnung);
        // One booking remains with either answer; only the amount tells which of the two it is.
        QCOMPARE(u.wert(QStringLiteral("SELECT count(*) FROM Buchungen WHERE MitgliederID = 2")).toInt(), 1);
        QCOMPARE(Geld::ausVariant(u.wert(QStringLiteral("SELECT Betrag FROM Buchungen"))).deutsch(), betrag);
    }

    // An empty stoerung stands for a run that succeeds. Otherwise the text has two uses: it
    // selects how the run is disturbed and it must appear in the last message.
    void sepaLaufAusDemFenster_data()
    {
        QTest::addColumn<bool>("ueberweisung");
        QTest::addColumn<QString>("stoerung");
        QTest::newRow("Lastschrift") << false << QString();
        QTest::newRow("Überweisung") << true << QString();
        QTest::newRow("Lauf scheitert am Kopf") << false << "abgelehnt";
        QTest::newRow("Zahler ohne IBAN") << true << "ohne IBAN";
    }
    // Follows two bookings from the window into file, run header and positions. The disturbance is
    // set up after the inserts, because the missing IBAN is made by changing a booking already
    // stored.
    void sepaLaufAusDemFenster()
    {
        QFETCH(bool, ueberweisung);
        QFETCH(QString, stoerung);
        Testumgebung u;
        bestand(u);
        QTemporaryDir ziel;
        buchungEinfuegen(u, 1, 1, QStringLiteral("10.00"));
        buchungEinfuegen(u, 1, 2, QStringLiteral("0.5"));
        if (stoerung == QLatin1String("abgelehnt"))
            u.abbruchAusloeser(QStringLiteral("kopf_abgelehnt"), QStringLiteral("BEFORE INSERT ON SepaKopf"), QString(),
                QStringLiteral("abgelehnt"));
        else if (!stoerung.isEmpty())
            u.sql(QStringLiteral("UPDATE Buchungen SET IBAN = '' WHERE MitgliederID = 2"));
        frmBuchungen w;
        w.show();
        // The SEPA window has to open in the disturbed rows too; the failure is expected inside
        // it, not on the way there.
        QVERIFY(sepaLauf(w, ziel.path(), ueberweisung));

        const QString name = ueberweisung ? QStringLiteral("SEPA-UEB.XML") : QStringLiteral("SEPA-LST.XML");
        if (!stoerung.isEmpty()) {
            // Das SEPA-Fenster sagt, warum keine Datei entstand; die Buchungen bleiben.
            QVERIFY(!m_meldungen.gezeigt.isEmpty());
            QVERIFY2(m_meldungen.gezeigt.last().text.contains(stoerung), qPrintable(m_meldungen.gezeigt.last().text));
            // Hidden files are listed as well, so a half-written file with a leading dot would
            // also be found.
            QVERIFY(QDir(ziel.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
            QCOMPARE(u.wert(QStringLiteral("SELECT count(*) FROM SepaPositionen")).toInt(), 0);
            QCOMPARE(u.wert(QStringLiteral("SELECT count(*) FROM Buchungen")).toInt(), 2);
            QCOMPARE(feld(w, "txtAnzahl"), QStringLiteral("2"));
            return;
        }
        QFile datei(QDir(ziel.path()).filePath(name));
        QVERIFY(datei.open(QIODevice::ReadOnly));
        // The checker returns an empty text for a valid file; any violation is shown in the test
        // output. Transfers are checked against pain.001, direct debits against pain.008.
        QCOMPARE(sepaSchemaFehler(datei.readAll(),
                     ueberweisung ? QStringLiteral("pain.001.001.09") : QStringLiteral("pain.008.001.08")),
            QString());
        // Two bookings of 10.00 and 0.5 make 1050 cents, stored as 13 digits with leading zeros.
        QCOMPARE(zeilen(u, QStringLiteral("SELECT Art, AnzahlDatensaetze, SummeBetraege FROM SepaKopf")),
            QStringList({ QStringLiteral("%1|2|0000000001050").arg(ueberweisung ? "G" : "L") }));
        QCOMPARE(zeilen(u, QStringLiteral("SELECT Pos, MitgliederID, FirmenID FROM SepaPositionen ORDER BY Pos")),
            QStringList({ "1|1|1", "2|2|1" }));
        // Auf die Frage nach dem Löschen "Ja": die übergebenen Buchungen sind weg.
        QCOMPARE(u.wert(QStringLiteral("SELECT count(*) FROM Buchungen")).toInt(), 0);
        QCOMPARE(feld(w, "txtAnzahl"), QStringLiteral("0"));
    }

    /// Nur ein festgeschriebener Lauf übernimmt die Buchungen: nach einem Testlauf bleiben sie ohne
    /// Frage; ist der Lauf gespeichert und nur seine Datei gescheitert, sind sie übergeben.
    void nurEinGespeicherterLaufUebernimmtDieBuchungen_data()
    {
        // laeufe is the number of run headers expected afterwards, which separates a run that was
        // only tried from one that was stored.
        QTest::addColumn<bool>("testlauf");
        QTest::addColumn<int>("laeufe");
        QTest::newRow("Testlauf") << true << 0;
        QTest::newRow("Lauf gespeichert, Datei gescheitert") << false << 1;
    }
    // The window may offer to delete the bookings only if a run was stored. The folder put in the
    // place of the file contains a subfolder, so it is not empty and cannot simply give way to the
    // file.
    void nurEinGespeicherterLaufUebernimmtDieBuchungen()
    {
        QFETCH(bool, testlauf);
        QFETCH(int, laeufe);
        Testumgebung u;
        bestand(u);
        QTemporaryDir ziel;
        buchungEinfuegen(u, 1, 1, QStringLiteral("10.00"));
        buchungEinfuegen(u, 1, 2, QStringLiteral("0.5"));
        // Ein Ordner an der Stelle der Datei: das Umbenennen nach dem Commit scheitert.
        if (!testlauf)
            QVERIFY(QDir(ziel.path()).mkpath(QStringLiteral("SEPA-LST.XML/belegt")));
        frmBuchungen w;
        w.show();
        QVERIFY(sepaLauf(w, ziel.path(), false, testlauf));

        QCOMPARE(u.wert(QStringLiteral("SELECT count(*) FROM SepaKopf")).toInt(), laeufe);
        QStringList texte;
        for (const auto& m : std::as_const(m_meldungen.gezeigt))
            texte << m.text;
        // The question is recognised by its wording, as the list of messages also holds those of
        // the SEPA window.
        const bool gefragt = texte.join(u'|').contains(QStringLiteral("aus der Buchungsliste gelöscht werden"));
        if (testlauf) {
            // Die Probe liegt neben dem Platz der Datei für die Bank, nicht an ihm.
            QVERIFY(QFileInfo(QDir(ziel.path()).filePath(QStringLiteral("SEPA-LST-TEST.XML"))).isFile());
            QVERIFY(!QFileInfo::exists(QDir(ziel.path()).filePath(QStringLiteral("SEPA-LST.XML"))));
            // Die Meldung nennt die Probe und sagt, dass sie nicht für die Bank ist.
            QVERIFY2(texte.join(u'|').contains(QStringLiteral("SEPA-LST-TEST.XML"))
                    && texte.join(u'|').contains(QStringLiteral("nicht für die Bank bestimmt")),
                qPrintable(texte.join(u'|')));
            QVERIFY2(!gefragt, qPrintable(texte.join(u'|')));
            QCOMPARE(u.wert(QStringLiteral("SELECT count(*) FROM Buchungen")).toInt(), 2);
            QCOMPARE(feld(w, "txtAnzahl"), QStringLiteral("2"));
            return;
        }
        // Die Frage sagt, dass die Datei fehlt; auf "Ja" sind die übergebenen Buchungen weg.
        QVERIFY2(gefragt && texte.last().contains(QStringLiteral("ohne SEPA-Datei")), qPrintable(texte.join(u'|')));
        QCOMPARE(u.wert(QStringLiteral("SELECT count(*) FROM Buchungen")).toInt(), 0);
        QCOMPARE(feld(w, "txtAnzahl"), QStringLiteral("0"));
    }

    /// Zwei getippte Zahler: jeder wird Mitglied mit eigenem Mandat, und der Lauf zieht jeden unter
    /// seinem ein, nicht beide unter einer gemeinsamen Referenz.
    void getippteZahlerZiehtDerLaufUnterEigenenMandatenEin()
    {
        // Both payers use the same IBAN, so the mandates can differ only through the member.
        Testumgebung u;
        bestand(u);
        const QString iban
            = u.wert(QStringLiteral("SELECT IBAN FROM Mitgliederstamm WHERE MitgliederID = 2")).toString();
        frmBuchungen w;
        w.show();
        // Both bookings are made in one window, one after the other, so the form has to be usable
        // again after the first.
        for (const QString& nummer : { QStringLiteral("500"), QStringLiteral("501") }) {
            nummerEingeben(w, nummer);
            zahlerTippen(w, iban);
            kind<QPushButton>(w, QStringLiteral("cmdBuchen"))->click();
        }
        QCOMPARE(zeilen(u,
                     QStringLiteral("SELECT MitgliederID, MandatsID FROM Mitgliederstamm WHERE MitgliederID >= 500 "
                                    "ORDER BY MitgliederID")),
            QStringList({ QStringLiteral("500|500"), QStringLiteral("501|501") }));
        QTemporaryDir ziel;
        // Answers the question after the run, so the bookings stay; the check below reads only the
        // file.
        m_meldungen.einschalten(Antwort::Nein);
        QVERIFY(sepaLauf(w, ziel.path(), false));
        QFile datei(QDir(ziel.path()).filePath(QStringLiteral("SEPA-LST.XML")));
        QVERIFY(datei.open(QIODevice::ReadOnly));
        QStringList mandate;
        const QRegularExpression muster(QStringLiteral("<MndtId>([^<]*)</MndtId>"));
        // Matches come in the order of the file, so the list also fixes the order of the two
        // collections.
        for (auto it = muster.globalMatch(QString::fromUtf8(datei.readAll())); it.hasNext();)
            mandate << it.next().captured(1);
        // The file pads the mandate to five digits: 500 in the table becomes 00500.
        QCOMPARE(mandate, QStringList({ QStringLiteral("00500"), QStringLiteral("00501") }));
    }

    /// Eine eingezogene Liste, deren Buchungen nach "Nein" stehen blieben, zieht ein zweiter Klick
    /// nicht unbemerkt noch einmal ein: das Fenster fragt und nennt den Lauf; "Nein" startet nichts.
    void eingezogeneListeWirdNichtVersehentlichNochEinmalEingezogen_data()
    {
        QTest::addColumn<int>("antwort");
        QTest::newRow("Nein") << int(Antwort::Nein);
        QTest::newRow("Ja") << int(Antwort::Ja);
    }
    // The first run is answered with "Nein" so that the bookings stay behind; the second click on
    // the same list is then answered as the row says.
    void eingezogeneListeWirdNichtVersehentlichNochEinmalEingezogen()
    {
        QFETCH(int, antwort);
        Testumgebung u;
        bestand(u);
        QTemporaryDir ziel;
        buchungEinfuegen(u, 1, 1, QStringLiteral("10.00"));
        buchungEinfuegen(u, 1, 2, QStringLiteral("0.5"));
        m_meldungen.einschalten(Antwort::Nein);
        frmBuchungen w;
        w.show();
        QVERIFY(sepaLauf(w, ziel.path(), false));
        const qint64 lauf = u.wert(QStringLiteral("SELECT SepaIndex FROM SepaKopf")).toLongLong();
        // A query without a result also converts to 0, so this proves that a run was stored before
        // its number is used below.
        QVERIFY(lauf > 0);
        // "Nein" auf das Löschen: die Buchungen bleiben, gezeichnet mit ihrem Lauf.
        QCOMPARE(u.wert(QStringLiteral("SELECT count(*) FROM Buchungen WHERE SepaIndex = %1").arg(lauf)).toInt(), 2);
        QCOMPARE(feld(w, "txtAnzahl"), QStringLiteral("2"));
        // Die Liste zeigt, welcher Lauf die Buchungen eingezogen hat.
        const QAbstractItemModel* modell = liste(w)->model();
        // The column is searched by its heading, and -1 stays if there is none, which the check
        // after the loop reports.
        int laufspalte = -1;
        for (int s = 0; s < modell->columnCount(); ++s)
            if (modell->headerData(s, Qt::Horizontal).toString() == QLatin1String("Eingezogen (Lauf)"))
                laufspalte = s;
        QVERIFY(laufspalte >= 0);
        for (int z = 0; z < modell->rowCount(); ++z)
            QCOMPARE(modell->index(z, laufspalte).data().toString(), QString::number(lauf));

        m_meldungen.einschalten(Antwort(antwort));
        // A folder of its own keeps the file of the first run out of the check that "Nein" writes
        // nothing.
        QTemporaryDir zweitesZiel;
        const bool geoeffnet = sepaLauf(w, zweitesZiel.path(), false);
        QVERIFY(!m_meldungen.gezeigt.isEmpty());
        // The list of messages is expected to start anew when the answer is armed, so the first
        // entry is the question of the second click and not one from the first run.
        const MeldungsInhalt& frage = m_meldungen.gezeigt.first();
        QVERIFY2(frage.text.contains(QStringLiteral("SEPA-Lauf %1 eingezogen").arg(lauf)), qPrintable(frage.text));
        if (Antwort(antwort) == Antwort::Nein) {
            QVERIFY(!geoeffnet);
            // One header and two positions are those of the first run; the refused click must not
            // add any.
            QCOMPARE(u.wert(QStringLiteral("SELECT count(*) FROM SepaKopf")).toInt(), 1);
            QCOMPARE(u.wert(QStringLiteral("SELECT count(*) FROM SepaPositionen")).toInt(), 2);
            QVERIFY(QDir(zweitesZiel.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
            return;
        }
        // Wer ausdrücklich "Ja" sagt, zieht ein zweites Mal ein; die Buchungen tragen dann den neuen Lauf.
        QVERIFY(geoeffnet);
        // "Ja" answers the question about deleting as well, so the second run is stored and its
        // bookings are then removed.
        QCOMPARE(u.wert(QStringLiteral("SELECT count(*) FROM SepaKopf")).toInt(), 2);
        // Neither count can be negative, so a sum of 0 demands that the table is empty.
        QCOMPARE(u.wert(QStringLiteral("SELECT count(*) FROM Buchungen WHERE SepaIndex = %1").arg(lauf)).toInt()
                + u.wert(QStringLiteral("SELECT count(*) FROM Buchungen")).toInt(),
            0);
    }
};

// Creates the QApplication that the widgets need and runs the private slots as tests. The moc
// output is included below because the class with Q_OBJECT is defined in a source file and not in
// a header.
QTEST_MAIN(tst_buchungen)
#include "tst_buchungen.moc"
