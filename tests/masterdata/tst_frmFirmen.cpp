/*
 * Operates frmFirmen and frmFirmenstammBanken through fields, buttons and public methods and
 * compares three things: what the fields show, which messages came and what the tables hold. Each
 * test creates its own Testumgebung, which already contains client 1, and puts further rows or
 * triggers in place before it builds the window that is to load them. m_meldungen catches the
 * messages for all tests, so a test empties gezeigt before an action whose messages it wants to
 * look at alone. Choosing "Hinzufügen" empties the client fields, so that choice always precedes
 * filling them in.
 */
#include "Auswahlliste.h"
#include "Bedienung.h"
#include "Fehlerprotokoll.h"
#include "Hauptfenster.h"
#include "Kindfenster.h"
#include "Meldungsbox.h"
#include "Meldungsfaenger.h"
#include "Testumgebung.h"
#include "frmFirmen.h"
#include "frmFirmenstammBanken.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QTreeView>

#include <memory>

/// Die Fenster der Mandanten und ihrer Bankkonten, bedient wie vom Anwender.
class tst_frmFirmen : public QObject {
    Q_OBJECT

    Meldungsfaenger m_meldungen;

    // Chooses by visible text, so the spelling must match the entry exactly, including the space
    // and dots in "Bitte wählen ...".
    static void funktion(QComboBox* liste, const QString& text) { liste->setCurrentText(text); }

    /// Füllt die Pflichtfelder eines neuen Mandanten.
    static void mandantEintragen(frmFirmen& w, const QString& name)
    {
        // Has to come first: choosing "Hinzufügen" empties the fields and would wipe anything
        // entered before.
        funktion(w.funktionsliste(), QStringLiteral("Hinzufügen"));
        kind<Auswahlliste>(w, QStringLiteral("cmbAnrede"))->setWert(6);
        kind<Auswahlliste>(w, QStringLiteral("cmbBranche"))->setWert(1);
        kind(w, QStringLiteral("txtName"))->setText(name);
        kind(w, QStringLiteral("txtStrasse"))->setText(QStringLiteral("Domplatz 1"));
        kind(w, QStringLiteral("txtLand"))->setText(QStringLiteral("DE"));
        kind(w, QStringLiteral("txtTelefon"))->setText(QStringLiteral("0221 1"));
        // Postal code and town are both set directly and plzVerlassen() is not called, so no
        // lookup is involved and the region is not set here.
        kind<Auswahlliste>(w, QStringLiteral("cmbPLZ"))->setCurrentText(QStringLiteral("50667"));
        kind<Auswahlliste>(w, QStringLiteral("cmbOrt"))->setCurrentText(QStringLiteral("Köln"));
    }

    /// Ein zweiter Mandant; der erste erhält ein Telefon, damit beide alle Pflichtfelder haben.
    static void zweiMandanten(const Testumgebung& u)
    {
        u.sql(QStringLiteral("UPDATE FirmenstammExtern SET Telefon = '0221 1' WHERE FirmenID = 1"));
        // Number 2 is inserted directly while the number range still stands at 1. A test that
        // calls this must not go on to save a new client, since the next number drawn would be 2
        // again.
        u.sql(
            QStringLiteral("INSERT INTO FirmenstammExtern (FirmenID, AnredeID, BranchenID, Name, Strasse, plz, Ort, "
                           "Land, Telefon) VALUES (2, 6, 1, 'Zweiter', 'Weg 2', '01067', 'Dresden', 'DE', '0351 1')"));
    }

    /// Alle Spalten des Mandanten außer den Änderungsstempeln.
    static QVariantList gespeichert(const Testumgebung& u, qint64 id)
    {
        QSqlQuery q(u.db());
        // SELECT * takes in columns added to the table later. Values keep the order of the table,
        // so two results can be compared position by position; an unknown id gives an empty list.
        q.exec(QStringLiteral("SELECT * FROM FirmenstammExtern WHERE FirmenID = %1").arg(id));
        QVariantList werte;
        if (!q.next())
            return werte;
        const QSqlRecord satz = q.record();
        for (int i = 0; i < satz.count(); ++i) {
            // Der Server nennt Spalten klein.
            if (satz.fieldName(i).compare(QLatin1String("DatumAenderung"), Qt::CaseInsensitive) != 0
                && satz.fieldName(i).compare(QLatin1String("AenderungsAnwender"), Qt::CaseInsensitive) != 0)
                werte.append(q.value(i));
        }
        return werte;
    }

private slots:
    // Ja is the standing answer to every question, so deletions go ahead.
    // ungespeicherteEingabeBeimBlaettern() replaces it with the answer of its data row.
    void init() { m_meldungen.einschalten(Antwort::Ja); }
    void cleanup() { Meldungsfaenger::ausschalten(); }

    /// Wieder aktiviert, bietet das Fenster die inzwischen angelegten Anreden und Branchen an;
    /// der gezeigte Mandant bleibt, und nichts gilt als Eingabe.
    void listenFolgenDenDaten()
    {
        Testumgebung u;
        // This belongs to the application and not to the test, so it stays in force for the tests
        // that run afterwards.
        QApplication::setQuitOnLastWindowClosed(false);
        Hauptfenster h;
        h.resize(1366, 768);
        h.show();
        QVERIFY(QTest::qWaitForWindowExposed(&h));
        // Not deleted in the test: as the inner widget of the QMdiSubWindow it belongs to that
        // frame.
        auto* w = new frmFirmen;
        QMdiSubWindow* rahmen = kindfensterZeigen(w);
        QVERIFY(rahmen);
        auto* anrede = kind<Auswahlliste>(*w, QStringLiteral("cmbAnrede"));
        auto* branche = kind<Auswahlliste>(*w, QStringLiteral("cmbBranche"));
        const QString gewaehlteBranche = branche->wert();
        // Makes sure the entry is missing at first; otherwise finding it later would not show that
        // the list was refilled.
        QCOMPARE(branche->findText(QStringLiteral("Kulturverein")), -1);

        // A second child window takes the activation away. Without it frmFirmen would still be
        // active and setActiveSubWindow() below would change nothing.
        QVERIFY(kindfensterZeigen(new QLineEdit));
        u.sql(QStringLiteral("INSERT INTO Anreden (AnredeID, Anrede) VALUES (77, 'Divers')"));
        u.sql(QStringLiteral("INSERT INTO Branchen (BranchenID, Bezeichnung) VALUES (77, 'Kulturverein')"));
        // The activation is the only trigger for refilling the lists; the two INSERTs before it
        // happen behind the window's back.
        h.arbeitsflaeche()->setActiveSubWindow(rahmen);

        QVERIFY(anrede->findText(QStringLiteral("Divers")) >= 0);
        QVERIFY(branche->findText(QStringLiteral("Kulturverein")) >= 0);
        // Refilling a list must restore the chosen entry, and must not be taken for typing, which
        // ungespeichert() would report.
        QCOMPARE(branche->wert(), gewaehlteBranche);
        QCOMPARE(kind(*w, QStringLiteral("txtFirmenNr"))->text(), QStringLiteral("1"));
        QVERIFY(!w->ungespeichert());
    }

    void mandantHinzufuegen()
    {
        Testumgebung u;
        frmFirmen w;
        QCOMPARE(kind(w, QStringLiteral("txtFirmenNr"))->text(), QStringLiteral("1"));
        funktion(w.funktionsliste(), QStringLiteral("Hinzufügen"));
        QVERIFY(kind(w, QStringLiteral("txtName"))->text().isEmpty());
        QVERIFY(kind(w, QStringLiteral("txtFirmenNr"))->text().isEmpty());

        // Ohne Pflichtfelder wird nichts gespeichert.
        w.ausfuehren();
        // The eight are Anrede, Branche, Name, Strasse, Land, Telefon, postal code and town, the
        // same ones mandantEintragen() fills.
        QVERIFY(m_meldungen.gezeigt.value(0).text.startsWith(QStringLiteral("Sie haben 8 Feld(er)")));
        // The one row is client 1 from the Testumgebung.
        QCOMPARE(u.wert(QStringLiteral("SELECT COUNT(*) FROM FirmenstammExtern")).toInt(), 1);

        kind<Auswahlliste>(w, QStringLiteral("cmbAnrede"))->setWert(6);
        kind<Auswahlliste>(w, QStringLiteral("cmbBranche"))->setWert(1);
        kind(w, QStringLiteral("txtName"))->setText(QStringLiteral("Tierschutz & Co."));
        kind(w, QStringLiteral("txtStrasse"))->setText(QStringLiteral("Domplatz 1"));
        kind(w, QStringLiteral("txtLand"))->setText(QStringLiteral("DE"));
        kind(w, QStringLiteral("txtTelefon"))->setText(QStringLiteral("0221 1"));
        kind<Auswahlliste>(w, QStringLiteral("cmbPLZ"))->setCurrentText(QStringLiteral("50667"));
        // Called directly in place of leaving the field. It looks up the postal code and fills in
        // town and region, which are still missing here: 50667 brings Köln and
        // Nordrhein-Westfalen.
        w.plzVerlassen();
        QCOMPARE(kind<Auswahlliste>(w, QStringLiteral("cmbOrt"))->currentText(), QStringLiteral("Köln"));
        QCOMPARE(kind(w, QStringLiteral("txtRegion"))->text(), QStringLiteral("Nordrhein-Westfalen"));
        m_meldungen.gezeigt.clear();
        w.ausfuehren();
        QCOMPARE(m_meldungen.gezeigt.value(0).text, MeldungLesen(68));
        // Die Nummer folgt dem Nummernkreis (Wert 1), Provision und Logo bleiben leer.
        QCOMPARE(w.firmenId(), 2);
        // Puts all expectations into one WHERE clause, so the count is 1 only if every column is
        // right. The "&" in the name must arrive unchanged.
        QCOMPARE(u.wert(QStringLiteral(
                            "SELECT COUNT(*) FROM FirmenstammExtern WHERE FirmenID = 2 AND Name = 'Tierschutz & Co.' "
                            "AND ProvJahr = 0 AND Logo IS NULL AND SteuerNr IS NULL AND AnredeID = 6 "
                            "AND plz = '50667' AND Ort = 'Köln'"))
                     .toInt(),
            1);

        // Bearbeiten ändert denselben Satz.
        funktion(w.funktionsliste(), QStringLiteral("Bearbeiten"));
        // Entered with a decimal comma and expected in the table as the number 12.5.
        kind(w, QStringLiteral("txtProvJahr"))->setText(QStringLiteral("12,5"));
        m_meldungen.gezeigt.clear();
        w.ausfuehren();
        QCOMPARE(m_meldungen.gezeigt.value(0).text, MeldungLesen(68));
        QCOMPARE(u.wert(QStringLiteral("SELECT ProvJahr FROM FirmenstammExtern WHERE FirmenID = 2")).toDouble(), 12.5);
        // Still two rows: saving under "Bearbeiten" updated client 2 and did not add a third.
        QCOMPARE(u.wert(QStringLiteral("SELECT COUNT(*) FROM FirmenstammExtern")).toInt(), 2);
    }

    void unbekanntePostleitzahlLeertOrt()
    {
        Testumgebung u;
        frmFirmen w;
        // Sichtbar und mit dem Fokus in der Postleitzahl: auch das Schließen mit Fokus im Feld ist abgedeckt.
        w.show();
        // Only an active window can give a field the focus, so this has to be waited for before
        // setFocus().
        QVERIFY(QTest::qWaitForWindowActive(&w));
        kind<Auswahlliste>(w, QStringLiteral("cmbPLZ"))->setFocus();
        QCOMPARE(kind<Auswahlliste>(w, QStringLiteral("cmbOrt"))->currentText(), QStringLiteral("Köln"));
        // No town belongs to 00000. The old values must go, because Köln beside an unknown postal
        // code would be a wrong pair.
        kind<Auswahlliste>(w, QStringLiteral("cmbPLZ"))->setCurrentText(QStringLiteral("00000"));
        w.plzVerlassen();
        QVERIFY(kind<Auswahlliste>(w, QStringLiteral("cmbOrt"))->currentText().isEmpty());
        QVERIFY(kind(w, QStringLiteral("txtRegion"))->text().isEmpty());

        // Ohne Postleitzahl holt der Ort sie.
        kind<Auswahlliste>(w, QStringLiteral("cmbPLZ"))->setCurrentText(QString());
        // The lookup also works backwards, but the postal code has to be emptied first as above.
        // Dresden then yields 01067.
        kind<Auswahlliste>(w, QStringLiteral("cmbOrt"))->setCurrentText(QStringLiteral("Dresden"));
        w.ortVerlassen();
        QCOMPARE(kind<Auswahlliste>(w, QStringLiteral("cmbPLZ"))->currentText(), QStringLiteral("01067"));
    }

    void zuordnungDoppelt()
    {
        Testumgebung u;
        // Number and name are enough here, since this test never saves a client and so never meets
        // the check of mandatory fields.
        u.sql(QStringLiteral("INSERT INTO FirmenstammExtern (FirmenID, Name) VALUES (2, 'Zweiter')"));
        frmFirmen w;
        auto* andere = kind<Auswahlliste>(w, QStringLiteral("cmbFirmen"));
        // The list offers the other clients without the one shown: of 1 and 2 only 2 is left.
        QCOMPARE(andere->count(), 1);
        QVERIFY(!kind<QPushButton>(w, QStringLiteral("cmdZuordnungLoeschen"))->isEnabled());
        QVERIFY(andere->setWert(2));
        w.zuordnen();
        QVERIFY(m_meldungen.gezeigt.isEmpty());
        QCOMPARE(kind<QTreeView>(w, QStringLiteral("lvZuordnung"))->model()->rowCount(), 1);
        QVERIFY(kind<QPushButton>(w, QStringLiteral("cmdZuordnungLoeschen"))->isEnabled());

        // The same pair again: the second attempt must end in message 118 and leave the single row
        // in the table alone.
        QVERIFY(andere->setWert(2));
        w.zuordnen();
        QCOMPARE(m_meldungen.gezeigt.value(0).text, MeldungLesen(118));
        QCOMPARE(u.wert(QStringLiteral("SELECT COUNT(*) FROM FirmenstammMandanten")).toInt(), 1);

        auto* liste = kind<QTreeView>(w, QStringLiteral("lvZuordnung"));
        // zuordnungLoeschen() works on the current row of the list, so one has to be selected
        // first.
        liste->setCurrentIndex(liste->model()->index(0, 0));
        m_meldungen.gezeigt.clear();
        w.zuordnungLoeschen();
        // Message 74 is the question before deleting. The standing answer Ja confirms it, so the
        // row is gone afterwards.
        QCOMPARE(m_meldungen.gezeigt.value(0).text, MeldungLesen(74));
        QCOMPARE(u.wert(QStringLiteral("SELECT COUNT(*) FROM FirmenstammMandanten")).toInt(), 0);
        QCOMPARE(liste->model()->rowCount(), 0);
    }

    void kontenlisteNachDemKontenfenster()
    {
        Testumgebung u;
        frmFirmen w;
        auto* liste = kind<QTreeView>(w, QStringLiteral("lvKonten"));
        QCOMPARE(liste->model()->rowCount(), 0);
        kind<QPushButton>(w, QStringLiteral("cmdKonten"))->click();
        // The button opens the window without handing the test a pointer, so it is searched for
        // among the top-level windows. QPointer turns null by itself if the window is destroyed on
        // closing.
        QPointer<frmFirmenstammBanken> konten;
        for (QWidget* fenster : QApplication::topLevelWidgets()) {
            if (auto* k = qobject_cast<frmFirmenstammBanken*>(fenster))
                konten = k;
        }
        QVERIFY(konten);
        funktion(konten->funktionsliste(), QStringLiteral("Hinzufügen"));
        // The bank must be chosen and the account number entered before ibanErzeugen(), which
        // builds the IBAN from the two.
        QVERIFY(konten->bank()->setWert(QStringLiteral("37040044")));
        konten->konto()->setText(QStringLiteral("532013000"));
        konten->kontoinhaber()->setText(QStringLiteral("Mein Verein"));
        konten->ibanErzeugen();
        m_meldungen.gezeigt.clear();
        konten->ausfuehren();
        QCOMPARE(m_meldungen.gezeigt.value(0).text, MeldungLesen(68));
        konten->close();
        // The list had no rows when the client window opened, so the row can only appear if the
        // list is reloaded after the account was added.
        QCOMPARE(liste->model()->rowCount(), 1);
        QCOMPARE(liste->model()->index(0, 3).data().toString(), QStringLiteral("DE89370400440532013000"));
        // Covers both cases: a window that is merely hidden by close() is deleted here, and if it
        // is already gone the pointer is null and delete does nothing.
        delete konten.data();
    }

    void zuordnungErstNachDemSpeichern()
    {
        Testumgebung u;
        zweiMandanten(u);
        // Client 1 needs an assignment beforehand, so that the list visibly goes from one row to
        // none when "Hinzufügen" is chosen.
        u.sql(QStringLiteral("INSERT INTO FirmenstammMandanten (HauptFirmenID, FirmenID) VALUES (1, 2)"));
        frmFirmen w;
        QCOMPARE(kind<QTreeView>(w, QStringLiteral("lvZuordnung"))->model()->rowCount(), 1);
        funktion(w.funktionsliste(), QStringLiteral("Hinzufügen"));
        // Ein neuer Mandant hat noch keine Konten und Zuordnungen, und ohne Nummer bekommt er keine.
        QCOMPARE(kind<QTreeView>(w, QStringLiteral("lvZuordnung"))->model()->rowCount(), 0);
        // The name of the button serves as the failure text, so a failed run tells which of the
        // three was still enabled.
        for (const char* knopf : { "cmdZuordnen", "cmdZuordnungLoeschen", "cmdKonten" })
            QVERIFY2(!kind<QPushButton>(w, QLatin1String(knopf))->isEnabled(), knopf);
        QVERIFY(kind<Auswahlliste>(w, QStringLiteral("cmbFirmen"))->setWert(2));
        // Calls the method past the disabled button: zuordnen() itself has to refuse and say so
        // with one message.
        w.zuordnen();
        QCOMPARE(m_meldungen.gezeigt.size(), 1);
        QCOMPARE(u.wert(QStringLiteral("SELECT COUNT(*) FROM FirmenstammMandanten")).toInt(), 1);
        // If the missing number were taken as 0, it would show up here as an assignment for a
        // client 0.
        QCOMPARE(
            u.wert(QStringLiteral("SELECT COUNT(*) FROM FirmenstammMandanten WHERE HauptFirmenID = 0")).toInt(), 0);
    }

    void gescheitertesAnlegenGemeldetUndNummerBleibtFrei()
    {
        Testumgebung u;
        // Makes the INSERT fail in the database, after the mandatory fields have passed their
        // check.
        u.abbruchAusloeser(QStringLiteral("kein_mandant"), QStringLiteral("BEFORE INSERT ON FirmenstammExtern"), QString(),
            QStringLiteral("Datenträger voll"));
        frmFirmen w;
        mandantEintragen(w, QStringLiteral("Neuer Verein"));
        m_meldungen.gezeigt.clear();
        w.ausfuehren();
        QCOMPARE(m_meldungen.gezeigt.size(), 1);
        QCOMPARE(m_meldungen.gezeigt[0].symbol, Symbol::Fehler);
        QVERIFY(m_meldungen.gezeigt[0].text.contains(QStringLiteral("Datenträger voll")));
        QCOMPARE(u.wert(QStringLiteral("SELECT Funktionsname FROM Logbuch")).toString(),
            QStringLiteral("frmFirmen.Ausfuehren"));
        // The number range still stands at 1, so the failed attempt has used up no number.
        QCOMPARE(
            u.wert(QStringLiteral("SELECT Wert FROM NummernKreise WHERE Schluessel = 'FirmenstammExtern'")).toInt(), 1);
        QCOMPARE(u.wert(QStringLiteral("SELECT COUNT(*) FROM FirmenstammExtern")).toInt(), 1);

        // With the trigger gone, the same window saves the same input without anything being
        // entered again. The client gets number 2, exactly the one the failed attempt would have
        // had.
        u.ausloeserEntfernen(QStringLiteral("kein_mandant"), QStringLiteral("FirmenstammExtern"));
        m_meldungen.gezeigt.clear();
        w.ausfuehren();
        QCOMPARE(m_meldungen.gezeigt.value(0).text, MeldungLesen(68));
        QCOMPARE(w.firmenId(), 2);
    }

    void funktionsliste_data()
    {
        QTest::addColumn<bool>("konten");
        QTest::addColumn<QStringList>("eintraege");
        QTest::addColumn<QString>("vorgewaehlt");
        // The first column selects the window: false builds frmFirmen, true builds
        // frmFirmenstammBanken. The order of the entries is part of the expectation.
        QTest::newRow("Mandant") << false
                                 << QStringList { "Bitte wählen ...", "Hinzufügen", "Bearbeiten",
                                        "Zeige Pflichtfelder" }
                                 << "Bitte wählen ...";
        // Die Konten bieten "Hinzufügen" zuerst an, zeigen beim Öffnen aber "Bitte wählen ...".
        QTest::newRow("Bankkonten") << true << QStringList { "Hinzufügen", "Bitte wählen ...", "Bearbeiten", "Löschen" }
                                    << "Bitte wählen ...";
    }
    /// Jede Funktion der Liste schaltet "Ausführen" frei, nur "Bitte wählen ..." nicht.
    void funktionsliste()
    {
        QFETCH(bool, konten);
        QFETCH(QStringList, eintraege);
        QFETCH(QString, vorgewaehlt);
        Testumgebung u;
        zweiMandanten(u);
        std::unique_ptr<QWidget> w;
        // The list is fetched while the concrete type is still known, because w keeps only a
        // QWidget, which has no funktionsliste().
        QComboBox* liste = nullptr;
        if (konten) {
            // Client 1 has no accounts here. Even so, choosing "Bearbeiten" or "Löschen" must
            // enable the button.
            auto* f = new frmFirmenstammBanken(1);
            liste = f->funktionsliste();
            w.reset(f);
        } else {
            auto* f = new frmFirmen;
            liste = f->funktionsliste();
            w.reset(f);
        }
        auto* ausfuehren = kind<QPushButton>(*w, QStringLiteral("cmdAusfuehren"));
        QStringList gezeigt;
        for (int i = 0; i < liste->count(); ++i)
            gezeigt << liste->itemText(i);
        QCOMPARE(gezeigt, eintraege);
        QCOMPARE(liste->currentText(), vorgewaehlt);
        QVERIFY(!ausfuehren->isEnabled());
        // For the accounts "Bitte wählen ..." comes second, after "Hinzufügen", so the loop also
        // checks that the button is disabled again and not only enabled.
        for (const QString& eintrag : eintraege) {
            funktion(liste, eintrag);
            QCOMPARE(liste->currentText(), eintrag);
            QCOMPARE(ausfuehren->isEnabled(), eintrag != QStringLiteral("Bitte wählen ..."));
        }
    }

    /// "Zeige Pflichtfelder" markiert nur; es speichert nichts und meldet nichts.
    void pflichtfelderZeigen()
    {
        Testumgebung u;
        zweiMandanten(u);
        frmFirmen w;
        auto* name = kind(w, QStringLiteral("txtName"));
        // Taken before the marking, since the test only asks that the background changes and not
        // to which colour.
        const QColor normal = name->palette().color(QPalette::Base);
        funktion(w.funktionsliste(), QStringLiteral("Zeige Pflichtfelder"));
        m_meldungen.gezeigt.clear();
        // Clicks the real button, which works only because choosing the function has enabled it; a
        // click on a disabled button has no effect.
        kind<QPushButton>(w, QStringLiteral("cmdAusfuehren"))->click();
        QVERIFY(name->palette().color(QPalette::Base) != normal);
        QVERIFY(m_meldungen.gezeigt.isEmpty());
        QCOMPARE(u.wert(QStringLiteral("SELECT COUNT(*) FROM FirmenstammExtern")).toInt(), 2);
    }

    void oeffnenUndSpeichernOhneTippenAendertNichts()
    {
        Testumgebung u;
        // Values that would not survive a detour through rounded text: with two decimals 12.3456
        // would come back as 12.35. The UPDATE needs no WHERE, as there is only client 1.
        u.sql(
            QStringLiteral("UPDATE FirmenstammExtern SET Telefon = '0221 1', ProvJahr = 12.3456, ProvVorjahr = 0.125, "
                           "SperreJN = TRUE, DatumSperre = '2026-03-01', Logo = '/bilder/fehlt.png'"));
        // Read before the window opens, so that a change made by merely opening it would be
        // noticed too.
        const QVariantList vorher = gespeichert(u, 1);
        frmFirmen w;
        funktion(w.funktionsliste(), QStringLiteral("Bearbeiten"));
        w.ausfuehren();
        // Saving reports success with message 68 although nothing was typed; the comparison below
        // shows that the stored values stayed the same.
        QCOMPARE(m_meldungen.gezeigt.value(0).text, MeldungLesen(68));
        QCOMPARE(gespeichert(u, 1), vorher);
    }

    void postleitzahlVerlassenUeberschreibtKeinenOrt()
    {
        Testumgebung u;
        // Town and region differ on purpose from what the lookup gives for this postal code, Köln
        // and Nordrhein-Westfalen. An unwanted lookup would therefore be visible.
        u.sql(QStringLiteral("UPDATE FirmenstammExtern SET Ort = 'Köln-Altstadt', region = 'NRW' WHERE FirmenID = 1"));
        frmFirmen w;
        auto* ort = kind<Auswahlliste>(w, QStringLiteral("cmbOrt"));
        // The postal code is as it was loaded, so leaving the field must neither replace the town
        // nor count as input.
        w.plzVerlassen();
        QCOMPARE(ort->currentText(), QStringLiteral("Köln-Altstadt"));
        QCOMPARE(kind(w, QStringLiteral("txtRegion"))->text(), QStringLiteral("NRW"));
        QVERIFY(!w.ungespeichert());
        // Eine neu eingegebene Postleitzahl bringt ihren Ort mit.
        kind<Auswahlliste>(w, QStringLiteral("cmbPLZ"))->setCurrentText(QStringLiteral("01067"));
        w.plzVerlassen();
        QCOMPARE(ort->currentText(), QStringLiteral("Dresden"));
    }

    void ungespeicherteEingabeBeimBlaettern_data()
    {
        // The columns are the answer to the question, the number of the client shown afterwards,
        // and the name then stored for client 1.
        QTest::addColumn<Antwort>("antwort");
        QTest::addColumn<qint64>("gezeigt");
        QTest::addColumn<QString>("gespeichert");
        // Abbrechen stays on client 1 with the typed text still in the field, Nein drops it and
        // moves on, and Ja stores it first and then moves on.
        QTest::newRow("abbrechen bleibt") << Antwort::Abbrechen << qint64(1) << "Mein Verein e.V.";
        QTest::newRow("verwerfen") << Antwort::Nein << qint64(2) << "Mein Verein e.V.";
        QTest::newRow("speichern") << Antwort::Ja << qint64(2) << "Anderer Verein";
    }
    void ungespeicherteEingabeBeimBlaettern()
    {
        QFETCH(Antwort, antwort);
        QFETCH(qint64, gezeigt);
        QFETCH(QString, gespeichert);
        Testumgebung u;
        zweiMandanten(u);
        frmFirmen w;
        auto* name = kind(w, QStringLiteral("txtName"));
        // Selects the old name so that typing replaces it; otherwise the new text would be added
        // to it.
        name->selectAll();
        QTest::keyClicks(name, QStringLiteral("Anderer Verein"));
        m_meldungen.einschalten(antwort);
        // The argument 2 moves one record forward and 0, used below, goes to the first. With
        // unsaved input the question comes before the move.
        w.navigieren(2);
        QVERIFY(m_meldungen.gezeigt.value(0).mitAbbrechen);
        QCOMPARE(w.firmenId(), gezeigt);
        QCOMPARE(
            u.wert(QStringLiteral("SELECT Name FROM FirmenstammExtern WHERE FirmenID = 1")).toString(), gespeichert);
        // Zurück auf dem ersten Mandanten steht, was gespeichert ist, ohne weitere Frage.
        if (gezeigt == 2) {
            // Emptied so that the next check sees only messages from going back. A question there
            // would mean that the old input still counted as unsaved.
            m_meldungen.gezeigt.clear();
            w.navigieren(0);
            QVERIFY(m_meldungen.gezeigt.isEmpty());
            QCOMPARE(name->text(), gespeichert);
        } else {
            QCOMPARE(name->text(), QStringLiteral("Anderer Verein"));
        }
    }

    void ibanErzeugen_data()
    {
        QTest::addColumn<QString>("konto");
        QTest::addColumn<QString>("iban");
        // The IBAN consists of DE, the check digits 89, the bank code 37040044 and the account
        // number filled up to ten digits: 532013000 becomes 0532013000.
        QTest::newRow("gültig") << "532013000"
                                << "DE89370400440532013000";
        QTest::newRow("Buchstaben im Konto") << "53201AB"
                                             << "";
        // Eleven digits, one more than a German IBAN has room for.
        QTest::newRow("Konto zu lang") << "12345678901"
                                       << "";
    }
    void ibanErzeugen()
    {
        QFETCH(QString, konto);
        QFETCH(QString, iban);
        Testumgebung u;
        frmFirmenstammBanken w(1);
        // Opening the window for a client without accounts already raises message 72, which would
        // spoil the count below.
        m_meldungen.gezeigt.clear();
        QVERIFY(w.bank()->setWert(QStringLiteral("37040044")));
        QVERIFY(!w.bic()->text().isEmpty());
        w.konto()->setText(konto);
        // An old value is put in so that a failed attempt has something to clear. The field must
        // end up empty and not keep an IBAN that does not fit the account.
        w.iban()->setText(QStringLiteral("alt"));
        w.ibanErzeugen();
        QCOMPARE(w.iban()->text(), iban);
        QCOMPARE(m_meldungen.gezeigt.size(), iban.isEmpty() ? 1 : 0);
        if (iban.isEmpty()) {
            QCOMPARE(m_meldungen.gezeigt[0].text, MeldungLesen(75));
            QCOMPARE(m_meldungen.gezeigt[0].symbol, Symbol::Warnung);
        }
    }

    void kontoAnlegenUndLoeschen()
    {
        Testumgebung u;
        frmFirmenstammBanken w(1);
        // Ein Mandant ohne Konten: Meldung 72 beim Öffnen.
        QCOMPARE(m_meldungen.gezeigt.value(0).text, MeldungLesen(72));
        funktion(w.funktionsliste(), QStringLiteral("Hinzufügen"));
        QVERIFY(w.bank()->setWert(QStringLiteral("37040044")));
        w.konto()->setText(QStringLiteral("532013000"));
        w.kontoinhaber()->setText(QStringLiteral("Mein Verein"));
        w.ibanErzeugen();
        w.standardkonto()->setChecked(true);
        m_meldungen.gezeigt.clear();
        w.ausfuehren();
        QCOMPARE(m_meldungen.gezeigt.value(0).text, MeldungLesen(68));
        // Bankname is never entered in this test, so the window has to supply it itself.
        QCOMPARE(u.wert(QStringLiteral("SELECT COUNT(*) FROM FirmenstammBanken WHERE FirmenID = 1 AND blz = '37040044' "
                                       "AND IBAN = 'DE89370400440532013000' AND StandardkontoJN AND Bankname <> ''"))
                     .toInt(),
            1);
        QCOMPARE(w.position(), 0);

        // Ein Konto, das Buchungen nennen, bleibt stehen.
        const qint64 id = u.wert(QStringLiteral("SELECT ID FROM FirmenstammBanken")).toLongLong();
        // The booking names the account through FirmenkontoID, and this reference is what has to
        // block the deletion.
        u.sql(QStringLiteral("INSERT INTO EinAusgabeBuchung (BuchungID, FirmenID, FirmenkontoID) VALUES (1, 1, %1)")
                  .arg(id));
        funktion(w.funktionsliste(), QStringLiteral("Löschen"));
        m_meldungen.gezeigt.clear();
        w.ausfuehren();
        // First comes the question, with Nein preselected but answered Ja, then the refusal with
        // message 73.
        QCOMPARE(m_meldungen.gezeigt.size(), 2);
        QVERIFY(m_meldungen.gezeigt[0].neinVorgewaehlt);
        QCOMPARE(m_meldungen.gezeigt[1].text, MeldungLesen(73));
        QCOMPARE(u.wert(QStringLiteral("SELECT COUNT(*) FROM FirmenstammBanken")).toInt(), 1);

        // Once the booking is gone, the same call succeeds; "Löschen" is still chosen.
        u.sql(QStringLiteral("DELETE FROM EinAusgabeBuchung"));
        m_meldungen.gezeigt.clear();
        w.ausfuehren();
        // Index 1, because the question is again at index 0.
        QCOMPARE(m_meldungen.gezeigt.value(1).text, MeldungLesen(69));
        QCOMPARE(u.wert(QStringLiteral("SELECT COUNT(*) FROM FirmenstammBanken")).toInt(), 0);
    }
};

QTEST_MAIN(tst_frmFirmen)
#include "tst_frmFirmen.moc"
