/*
 * Operates the personnel window through its fields and public methods and checks the messages, the
 * focus and the rows in PersonalstammExtern. People come into being in two ways: personEintragen
 * fills the form, and ausfuehren then has to save it and draw a number, while personSpeichern
 * writes the row by SQL under a given id. The rows must exist before the window is created if it
 * is to show them. gespeichert takes a snapshot of a row, so that a test can compare it before and
 * after an action.
 */
#include "Auswahlliste.h"
#include "Bedienung.h"
#include "Fehlerprotokoll.h"
#include "Hauptfenster.h"
#include "Kindfenster.h"
#include "Meldungsbox.h"
#include "Meldungsfaenger.h"
#include "Provisionsstaffel.h"
#include "Testumgebung.h"
#include "frmPersonal.h"

#include <QApplication>
#include <QComboBox>
#include <QFont>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QTreeView>

/// Der Personalstamm, bedient wie vom Anwender.
class tst_frmPersonal : public QObject {
    Q_OBJECT

    Meldungsfaenger m_meldungen;

    /// Füllt die Pflichtfelder einer neuen Person mit der Postleitzahl @p plz.
    static void personEintragen(frmPersonal& w, const QString& name, const QString& plz)
    {
        // Comes first because choosing this function empties the form; fields filled earlier would
        // be lost.
        w.funktionsliste()->setCurrentText(QStringLiteral("Hinzufügen"));
        kind<Auswahlliste>(w, QStringLiteral("cmbAnrede"))->setWert(6);
        kind(w, QStringLiteral("txtName"))->setText(name);
        kind(w, QStringLiteral("txtVorname"))->setText(QStringLiteral("Max"));
        kind(w, QStringLiteral("txtStrasse"))->setText(QStringLiteral("Weg 1"));
        kind(w, QStringLiteral("txtLand"))->setText(QStringLiteral("DE"));
        // The list is editable and accepts text it does not offer. This is how the unknown
        // postcode 00000 gets as far as saving.
        kind<Auswahlliste>(w, QStringLiteral("cmbPLZ"))->setCurrentText(plz);
        kind<Auswahlliste>(w, QStringLiteral("cmbOrt"))->setCurrentText(QStringLiteral("Irgendwo"));
    }

    /// Eine gespeicherte Person des Mandanten 1 mit allen Pflichtfeldern.
    static void personSpeichern(const Testumgebung& u, qint64 id, const QString& name)
    {
        // Goes past the form and the number range: the caller chooses the id, and columns not
        // named here, such as Bankname, keep the database default. An id that is already taken is
        // not handled here.
        u.sql(QStringLiteral("INSERT INTO PersonalstammExtern (FirmenID, PersonalID, AnredeID, Name, Vorname, Strasse, "
                             "Land, plz, Ort) VALUES (1, %1, 6, '%2', 'Max', 'Weg 1', 'DE', '50667', 'Köln')")
                  .arg(id)
                  .arg(name));
    }

    /// Ersetzt den Inhalt des Felds, Taste für Taste.
    static void tippen(QLineEdit* feld, const QString& text)
    {
        // Real key presses instead of setText, because QLineEdit reports only those as edits by
        // the user. With an empty text the Backspace alone empties the field.
        feld->selectAll();
        QTest::keyClick(feld, Qt::Key_Backspace);
        QTest::keyClicks(feld, text);
    }

    /// Alle Spalten der Person außer den Änderungsstempeln.
    static QVariantList gespeichert(const Testumgebung& u, qint64 id)
    {
        QSqlQuery q(u.db());
        q.exec(QStringLiteral("SELECT * FROM PersonalstammExtern WHERE PersonalID = %1").arg(id));
        // Stays empty if the person does not exist; otherwise it holds the values in column order,
        // so two snapshots can be compared as lists.
        QVariantList werte;
        if (!q.next())
            return werte;
        const QSqlRecord satz = q.record();
        for (int i = 0; i < satz.count(); ++i) {
            // Der Server nennt Spalten klein.
            if (!satz.fieldName(i).startsWith(QLatin1String("DatumAenderung"), Qt::CaseInsensitive)
                && satz.fieldName(i).compare(QLatin1String("AenderungsAnwender"), Qt::CaseInsensitive) != 0)
                werte.append(q.value(i));
        }
        return werte;
    }

private slots:
    /// Wird das Fenster wieder aktiviert, bieten seine Listen, was andere Fenster inzwischen
    /// angelegt haben; die gewählten Werte und das Getippte bleiben, und nichts gilt als Eingabe.
    void listenFolgenDenDaten()
    {
        Testumgebung u;
        personSpeichern(u, 1, QStringLiteral("Muster"));
        // Otherwise the application would quit when its last window closes. The setting applies to
        // the whole test program, not just to this test.
        QApplication::setQuitOnLastWindowClosed(false);
        Hauptfenster h;
        h.resize(1366, 768);
        h.show();
        QVERIFY(QTest::qWaitForWindowExposed(&h));
        auto* w = new frmPersonal;
        QMdiSubWindow* rahmen = kindfensterZeigen(w);
        QVERIFY(rahmen);
        w->navigieren(2);
        auto* anrede = kind<Auswahlliste>(*w, QStringLiteral("cmbAnrede"));
        auto* zuordnen = kind<Auswahlliste>(*w, QStringLiteral("cmbProvisionPersonal"));
        const QString gewaehlteAnrede = anrede->wert();
        // The entry must be missing beforehand, or finding it later would prove nothing about the
        // refresh.
        QCOMPARE(anrede->findText(QStringLiteral("Divers")), -1);
        const int personenVorher = zuordnen->count();

        // A second child window takes over the activation. Only then is activating the first one
        // again a real change that can trigger the refresh.
        QMdiSubWindow* andererRahmen = kindfensterZeigen(new QLineEdit);
        QVERIFY(andererRahmen);
        u.sql(QStringLiteral("INSERT INTO Anreden (AnredeID, Anrede) VALUES (77, 'Divers')"));
        personSpeichern(u, 2, QStringLiteral("Neuwerber"));
        // The two rows were inserted while the other window was active; returning here is the
        // moment the lists have to be read again.
        h.arbeitsflaeche()->setActiveSubWindow(rahmen);

        QVERIFY(anrede->findText(QStringLiteral("Divers")) >= 0);
        // Compared by value and not by row, since a new entry can shift the rows of the list.
        QCOMPARE(anrede->wert(), gewaehlteAnrede);
        QCOMPARE(zuordnen->count(), personenVorher + 1);
        QCOMPARE(kind(*w, QStringLiteral("txtName"))->text(), QStringLiteral("Muster"));
        // Refilling the lists sets their selection again, which must not count as input; otherwise
        // closing the window would ask about saving.
        QVERIFY(!w->ungespeichert());
    }

    void init() { m_meldungen.einschalten(Antwort::Ja); }
    void cleanup() { Meldungsfaenger::ausschalten(); }

    // Two people are added in the same window without reopening it; the second must get its own
    // number and not overwrite the first.
    void zweiPersonenNacheinander()
    {
        Testumgebung u;
        // The range holds the last number used: with 41 stored, the two people receive 42 and 43.
        u.sql(QStringLiteral("UPDATE NummernKreise SET Wert = 41 WHERE Schluessel = 'PersonalstammExtern'"));
        frmPersonal w;
        QVERIFY(!kind<QPushButton>(w, QStringLiteral("cmdListensuche"))->isEnabled());
        personEintragen(w, QStringLiteral("Erste"), QStringLiteral("50667"));
        w.ausfuehren();
        // value(0) returns an empty entry if no message was shown, so the comparison fails instead
        // of reading past the end of the list.
        QCOMPARE(m_meldungen.gezeigt.value(0).text, MeldungLesen(68));
        QCOMPARE(w.personalId(), 42);
        personEintragen(w, QStringLiteral("Zweite"), QStringLiteral("01067"));
        w.ausfuehren();
        QCOMPARE(w.personalId(), 43);
        // Fields left alone are stored in different ways: the rate as 0, the bank name as empty
        // text, the bank code as NULL. A count of 2 means that both people meet all these
        // conditions.
        QCOMPARE(u.wert(QStringLiteral("SELECT COUNT(*) FROM PersonalstammExtern WHERE FirmenID = 1 AND ProvSatz = 0 "
                                       "AND Bankname = '' AND blz IS NULL AND Anwender = 'Administrator'"))
                     .toInt(),
            2);
        QCOMPARE(kind(w, QStringLiteral("txtName"))->text(), QStringLiteral("Zweite"));
    }

    void unbekanntePostleitzahlGemeldetUndNummerBleibtFrei()
    {
        Testumgebung u;
        u.sql(QStringLiteral("UPDATE NummernKreise SET Wert = 41 WHERE Schluessel = 'PersonalstammExtern'"));
        frmPersonal w;
        // QApplication reports a focus widget only for an active window, so the focus check below
        // needs the window shown and activated.
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        personEintragen(w, QStringLiteral("Muster"), QStringLiteral("00000"));
        // Puts the focus on another field first, so finding it on the postcode later shows that
        // the refusal moved it there.
        kind(w, QStringLiteral("txtName"))->setFocus();
        m_meldungen.gezeigt.clear();
        w.ausfuehren();
        QCOMPARE(m_meldungen.gezeigt.size(), 1);
        QCOMPARE(m_meldungen.gezeigt[0].symbol, Symbol::Fehler);
        QVERIFY(m_meldungen.gezeigt[0].text.contains(QStringLiteral("00000")));
        QCOMPARE(u.wert(QStringLiteral("SELECT COUNT(*) FROM PersonalstammExtern")).toInt(), 0);
        // The refusal is also logged, under the name of the window and its function.
        QCOMPARE(u.wert(QStringLiteral("SELECT Funktionsname FROM Logbuch")).toString(),
            QStringLiteral("frmPersonal.Ausfuehren"));
        auto* plz = kind<Auswahlliste>(w, QStringLiteral("cmbPLZ"));
        QWidget* fokus = QApplication::focusWidget();
        // An editable combo box passes the focus to its inner line edit, so either of the two is
        // accepted. The text for the failure also covers the case that nothing has the focus.
        QVERIFY2(fokus == plz || fokus == plz->lineEdit(), fokus ? qPrintable(fokus->objectName()) : "kein Fokus");

        // Das verweigerte Einfügen hat keine Nummer verbraucht: die Person erhält die 42.
        QCOMPARE(
            u.wert(QStringLiteral("SELECT Wert FROM NummernKreise WHERE Schluessel = 'PersonalstammExtern'")).toInt(),
            41);
        // Only the postcode is corrected. Saving can succeed only if the other fields have kept
        // their contents after the refusal.
        plz->setCurrentText(QStringLiteral("50667"));
        m_meldungen.gezeigt.clear();
        w.ausfuehren();
        QCOMPARE(m_meldungen.gezeigt.value(0).text, MeldungLesen(68));
        QCOMPARE(w.personalId(), 42);
    }

    void vorgesetzterAlleSpeichertNull()
    {
        Testumgebung u;
        personSpeichern(u, 1, QStringLiteral("Chef"));
        personSpeichern(u, 2, QStringLiteral("Mitarbeiter"));
        // Person 2 starts with a superior, so the NULL expected at the end must come from saving
        // and was not there before.
        u.sql(QStringLiteral("UPDATE PersonalstammExtern SET TeamPersonalNr = 1 WHERE PersonalID = 2"));
        frmPersonal w;
        w.navigieren(3);
        QCOMPARE(w.personalId(), 2);
        w.funktionsliste()->setCurrentText(QStringLiteral("Bearbeiten"));
        auto* vorgesetzter = kind<Auswahlliste>(w, QStringLiteral("cmbVorgesetzter"));
        vorgesetzter->setGewaehlteZeile(0);
        QCOMPARE(vorgesetzter->currentText(), QStringLiteral("(alle)"));
        w.ausfuehren();
        QCOMPARE(m_meldungen.gezeigt.value(0).text, MeldungLesen(68));
        // The database itself is asked for NULL: read as a number, NULL would give 0 and could not
        // be told from a stored 0.
        QVERIFY(u.wert(QStringLiteral("SELECT TeamPersonalNr IS NULL FROM PersonalstammExtern WHERE PersonalID = 2"))
                    .toBool());
    }

    /// Jede Funktion der Liste schaltet "Ausführen" frei, nur "Bitte wählen ..." nicht; "Zeige Pflichtfelder"
    /// markiert nur, ohne zu speichern oder zu melden.
    void funktionsliste()
    {
        Testumgebung u;
        frmPersonal w;
        QComboBox* liste = w.funktionsliste();
        auto* ausfuehren = kind<QPushButton>(w, QStringLiteral("cmdAusfuehren"));
        const QStringList eintraege { "Bitte wählen ...", "Hinzufügen", "Bearbeiten", "Zeige Pflichtfelder",
            "Löschen" };
        QStringList gezeigt;
        for (int i = 0; i < liste->count(); ++i)
            gezeigt << liste->itemText(i);
        QCOMPARE(gezeigt, eintraege);
        QCOMPARE(liste->currentText(), eintraege.first());
        QVERIFY(!ausfuehren->isEnabled());
        // The placeholder comes first, so the button is checked locked and then enabled for the
        // other four. Choosing an entry executes nothing yet.
        for (const QString& eintrag : eintraege) {
            liste->setCurrentText(eintrag);
            QCOMPARE(liste->currentText(), eintrag);
            QCOMPARE(ausfuehren->isEnabled(), eintrag != eintraege.first());
        }

        auto* name = kind(w, QStringLiteral("txtName"));
        // The colour before marking is the reference, so the test does not depend on the theme or
        // on a particular marking colour.
        const QColor normal = name->palette().color(QPalette::Base);
        liste->setCurrentText(QStringLiteral("Zeige Pflichtfelder"));
        m_meldungen.gezeigt.clear();
        ausfuehren->click();
        QVERIFY(name->palette().color(QPalette::Base) != normal);
        QVERIFY(m_meldungen.gezeigt.isEmpty());
        QCOMPARE(u.wert(QStringLiteral("SELECT COUNT(*) FROM PersonalstammExtern")).toInt(), 0);
    }

    void oeffnenUndSpeichernOhneTippenAendertNichts()
    {
        Testumgebung u;
        personSpeichern(u, 1, QStringLiteral("Muster"));
        // Werte, die die Felder nicht genau so zeigen können: ohne Land (gezeigt "DE"), eine
        // Bankleitzahl, eine Personalart und ein Vorgesetzter, die die Listen nicht anbieten, Sätze
        // mit mehr Stellen, als das Feld zeigt.
        u.sql(QStringLiteral("UPDATE PersonalstammExtern SET Land = NULL, blz = '12345678', PersonalTypID = 99, "
                             "TeamPersonalNr = 777, ProvJN = TRUE, ProvSatz = 12.3456, ProvSatzVorjahr = 0.125, "
                             "SperreJN = TRUE, DatumSperre = '2026-03-01', Bankname = 'Testbank'"));
        // Taken after the UPDATE and before the window exists, so it holds exactly the values the
        // form cannot show in full.
        const QVariantList vorher = gespeichert(u, 1);
        frmPersonal w;
        w.navigieren(2);
        QVERIFY(m_meldungen.gezeigt.isEmpty());
        w.funktionsliste()->setCurrentText(QStringLiteral("Bearbeiten"));
        w.ausfuehren();
        QCOMPARE(m_meldungen.gezeigt.value(0).text, MeldungLesen(68));
        // Each column counts except the change stamps: the missing Land must not turn into "DE",
        // and 12.3456 must not be rounded to what the field shows.
        QCOMPARE(gespeichert(u, 1), vorher);
    }

    void eigenerSatzAusserhalbWirdAbgewiesen_data()
    {
        QTest::addColumn<QString>("feld");
        QTest::addColumn<QString>("eingabe");
        QTest::newRow("Satz über 100") << "txtProvSatz" << "150";
        QTest::newRow("Satz negativ") << "txtProvSatz" << "-1";
        // The dot separates thousands here. Read as a decimal point, the input would be 2.5, lie
        // within the range and be saved.
        QTest::newRow("Vorjahr mit Tausenderpunkt") << "txtProvSatzVorjahr" << "2.500";
    }
    // Two steps on one person: first an untouched rate of 120 passes through saving, then a typed
    // value outside the range is refused. The check thus applies to what was changed, not to what
    // was loaded.
    void eigenerSatzAusserhalbWirdAbgewiesen()
    {
        QFETCH(QString, feld);
        QFETCH(QString, eingabe);
        Testumgebung u;
        personSpeichern(u, 1, QStringLiteral("Muster"));
        // Ein gespeicherter Satz außerhalb des Bereichs bleibt stehen, solange niemand ihn ändert.
        u.sql(QStringLiteral("UPDATE PersonalstammExtern SET ProvJN = TRUE, ProvSatz = 120, ProvSatzVorjahr = 3"));
        const QVariantList vorher = gespeichert(u, 1);
        frmPersonal w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.funktionsliste()->setCurrentText(QStringLiteral("Bearbeiten"));
        w.ausfuehren();
        QCOMPARE(m_meldungen.gezeigt.value(0).text, MeldungLesen(68));
        QCOMPARE(gespeichert(u, 1), vorher);
        // Auch ein Text ohne Wert bleibt ohne Wert (nicht leerer Text).
        QCOMPARE(u.wert(QStringLiteral("SELECT COUNT(*) FROM PersonalstammExtern WHERE Bankname IS NULL")).toInt(), 1);

        tippen(kind(w, feld), eingabe);
        m_meldungen.gezeigt.clear();
        w.ausfuehren();
        QCOMPARE(m_meldungen.gezeigt.size(), 1);
        QCOMPARE(m_meldungen.gezeigt.at(0).text, provisionssatzGrund());
        // The focus has to be on the field that caused the refusal; the rows cover two different
        // rate fields, so a fixed target would not do.
        QCOMPARE(QApplication::focusWidget(), kind(w, feld));
        // The refusal comes before writing, so the row is the same as before the first save.
        QCOMPARE(gespeichert(u, 1), vorher);
    }

    // Three actions with three answers give nine rows, and the failed save adds a tenth.
    // gewechselt says whether the action goes through, gespeichert which name the database holds
    // afterwards.
    void ungespeicherteEingabe_data()
    {
        QTest::addColumn<QString>("aktion");
        QTest::addColumn<Antwort>("antwort");
        QTest::addColumn<QString>("eingabe");
        QTest::addColumn<bool>("gewechselt");
        QTest::addColumn<QString>("gespeichert");
        for (const QString& aktion :
            { QStringLiteral("blättern"), QStringLiteral("hinzufügen"), QStringLiteral("schließen") }) {
            // Kept in a variable because addRow takes a C string in the manner of printf, and
            // constData is valid only as long as the byte array exists.
            const QByteArray a = aktion.toUtf8();
            QTest::addRow("%s, abbrechen bleibt", a.constData())
                << aktion << Antwort::Abbrechen << "Neu" << false << "Erste";
            QTest::addRow("%s, verwerfen", a.constData()) << aktion << Antwort::Nein << "Neu" << true << "Erste";
            QTest::addRow("%s, speichern", a.constData()) << aktion << Antwort::Ja << "Neu" << true << "Neu";
        }
        // Scheitert das Speichern (hier am leeren Pflichtfeld), bleibt das Fenster auf dem Satz.
        QTest::newRow("blättern, speichern scheitert") << "blättern" << Antwort::Ja << "" << false << "Erste";
    }
    void ungespeicherteEingabe()
    {
        QFETCH(QString, aktion);
        QFETCH(Antwort, antwort);
        QFETCH(QString, eingabe);
        QFETCH(bool, gewechselt);
        // Inside this function the fetched text hides the helper of the same name, so the row is
        // read by SQL further down.
        QFETCH(QString, gespeichert);
        Testumgebung u;
        personSpeichern(u, 1, QStringLiteral("Erste"));
        personSpeichern(u, 2, QStringLiteral("Zweite"));
        // QPointer becomes null if the window is deleted in the meantime; the delete at the end
        // then has nothing to do.
        QPointer<frmPersonal> w = new frmPersonal;
        w->show();
        auto* name = kind(*w, QStringLiteral("txtName"));
        QCOMPARE(name->text(), QStringLiteral("Erste"));
        tippen(name, eingabe);
        // Replaces the Ja set by init with the answer of this row, before the action that raises
        // the question.
        m_meldungen.einschalten(antwort);

        bool ergebnis = false;
        if (aktion == QLatin1String("blättern")) {
            w->navigieren(2);
            ergebnis = w->personalId() == 2;
        } else if (aktion == QLatin1String("hinzufügen")) {
            w->funktionsliste()->setCurrentText(QStringLiteral("Hinzufügen"));
            // The id 0 stands for a person not yet saved. Together with the empty name it shows
            // that the form has really moved on to a new record.
            ergebnis = w->personalId() == 0 && name->text().isEmpty();
            // If the user cancels or saving fails, the list has to return to the placeholder;
            // otherwise it would offer to add while the old person is still on screen.
            QCOMPARE(w->funktionsliste()->currentText(),
                gewechselt ? QStringLiteral("Hinzufügen") : QStringLiteral("Bitte wählen ..."));
        } else {
            // close returns false if the window refuses to close, so the result can be compared
            // with gewechselt directly.
            ergebnis = w->close();
            QCOMPARE(w->isVisible(), !gewechselt);
        }
        QVERIFY(!m_meldungen.gezeigt.isEmpty());
        QVERIFY(m_meldungen.gezeigt[0].mitAbbrechen);
        QCOMPARE(ergebnis, gewechselt);
        QCOMPARE(u.wert(QStringLiteral("SELECT Name FROM PersonalstammExtern WHERE PersonalID = 1")).toString(),
            gespeichert);
        // Whoever stays on the record keeps what was typed, even the empty name of the row in
        // which saving fails.
        if (!gewechselt)
            QCOMPARE(name->text(), eingabe);
        delete w.data();
    }

    void blaetternOhneEingabeFragtNicht()
    {
        Testumgebung u;
        personSpeichern(u, 1, QStringLiteral("Erste"));
        personSpeichern(u, 2, QStringLiteral("Zweite"));
        frmPersonal w;
        // Verlassen der Postleitzahl ohne neue Eingabe schreibt nichts in Ort und Region.
        w.plzVerlassen();
        // Goes to the second person and back to the first. Neither step may ask, since nothing was
        // typed.
        w.navigieren(2);
        w.navigieren(0);
        QVERIFY(m_meldungen.gezeigt.isEmpty());
        QCOMPARE(kind<Auswahlliste>(w, QStringLiteral("cmbOrt"))->currentText(), QStringLiteral("Köln"));
        QVERIFY(kind(w, QStringLiteral("txtRegion"))->text().isEmpty());
    }

    void notizErstNachDemSpeichern()
    {
        Testumgebung u;
        personSpeichern(u, 1, QStringLiteral("Erste"));
        frmPersonal w;
        personEintragen(w, QStringLiteral("Neu"), QStringLiteral("50667"));
        // Person 1 exists, but the form holds a new one: the list has to be empty for it.
        QCOMPARE(kind<QTreeView>(w, QStringLiteral("lvNotizen"))->model()->rowCount(), 0);
        kind<QPlainTextEdit>(w, QStringLiteral("txtNotiz"))->setPlainText(QStringLiteral("Anruf"));
        w.notizHinzufuegen();
        // The one message is the refusal: without a saved person the note has no number to belong
        // to, and no row may appear in the table.
        QCOMPARE(m_meldungen.gezeigt.size(), 1);
        QCOMPARE(u.wert(QStringLiteral("SELECT COUNT(*) FROM PersonalKorrespondenz")).toInt(), 0);
    }

    void loeschenNurMitJa()
    {
        Testumgebung u;
        frmPersonal w;
        personEintragen(w, QStringLiteral("Muster"), QStringLiteral("50667"));
        w.ausfuehren();
        w.funktionsliste()->setCurrentText(QStringLiteral("Löschen"));
        // Changes only the answer to the next question; the catching switched on by init goes on.
        m_meldungen.antwort = Antwort::Nein;
        m_meldungen.gezeigt.clear();
        w.ausfuehren();
        QCOMPARE(m_meldungen.gezeigt.size(), 1);
        // No is preselected, so confirming with Enter out of habit does not delete the person.
        QVERIFY(m_meldungen.gezeigt[0].neinVorgewaehlt);
        QVERIFY(m_meldungen.gezeigt[0].text.startsWith(QStringLiteral("ACHTUNG: Wenn Sie diese Person")));
        QCOMPARE(u.wert(QStringLiteral("SELECT COUNT(*) FROM PersonalstammExtern")).toInt(), 1);

        m_meldungen.antwort = Antwort::Ja;
        m_meldungen.gezeigt.clear();
        w.ausfuehren();
        // Entry 0 is the question, entry 1 the confirmation after deleting.
        QCOMPARE(m_meldungen.gezeigt.value(1).text, QStringLiteral("Personal entfernt!!!"));
        QCOMPARE(u.wert(QStringLiteral("SELECT COUNT(*) FROM PersonalstammExtern")).toInt(), 0);
    }

    void ibanUndNotizen()
    {
        Testumgebung u;
        frmPersonal w;
        personEintragen(w, QStringLiteral("Muster"), QStringLiteral("50667"));
        QVERIFY(kind<Auswahlliste>(w, QStringLiteral("cmbBLZ"))->setWert(QStringLiteral("37040044")));
        kind(w, QStringLiteral("txtKonto"))->setText(QStringLiteral("532013000"));
        w.ibanErzeugen();
        // Built from DE, the check digits 89, the bank code 37040044 and the account number filled
        // up to ten digits: 532013000 becomes 0532013000.
        QCOMPARE(kind(w, QStringLiteral("txtIBAN"))->text(), QStringLiteral("DE89370400440532013000"));
        w.ausfuehren();
        QCOMPARE(u.wert(QStringLiteral("SELECT blz FROM PersonalstammExtern")).toString(), QStringLiteral("37040044"));

        // The notes come after ausfuehren, because a person has to be saved before notes can be
        // added.
        kind<QPlainTextEdit>(w, QStringLiteral("txtNotiz"))->setPlainText(QStringLiteral("Anruf"));
        kind<Auswahlliste>(w, QStringLiteral("cmbWichtigkeit"))->setWert(QStringLiteral("Hoch"));
        w.notizHinzufuegen();
        // Called again without typing: the same text has to give a second note, so that one is
        // left over after deleting.
        w.notizHinzufuegen();
        auto* liste = kind<QTreeView>(w, QStringLiteral("lvNotizen"));
        const auto zelle = [liste](int zeile, int spalte) { return liste->model()->index(zeile, spalte); };
        QCOMPARE(liste->model()->rowCount(), 2);
        // Model rows count from 0, the positions shown in column 0 from 1: row 1 holds position 2.
        QCOMPARE(zelle(1, 0).data().toString(), QStringLiteral("2"));
        // A note of importance "Hoch" is shown in bold.
        QVERIFY(zelle(0, 1).data(Qt::FontRole).value<QFont>().bold());
        liste->setCurrentIndex(zelle(0, 0));
        w.notizErledigen();
        QCOMPARE(zelle(0, 3).data().toString(), QStringLiteral("X"));
        // Marking a note as done and deleting it both work on the current row. It is set again
        // here so that deleting does not depend on the selection surviving the step before.
        liste->setCurrentIndex(zelle(0, 0));
        w.notizLoeschen();
        QCOMPARE(liste->model()->rowCount(), 1);
        // Nach dem Löschen behalten die übrigen Notizen ihre Position.
        QCOMPARE(zelle(0, 0).data().toString(), QStringLiteral("2"));
    }
};

// Creates main and the QApplication for this test program; the moc include that follows is needed
// because the Q_OBJECT class has no header of its own.
QTEST_MAIN(tst_frmPersonal)
#include "tst_frmPersonal.moc"
