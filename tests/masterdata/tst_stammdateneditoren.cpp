/*
 * Tests the editors of the lookup tables, which are all a Stammdateneditor: data-driven tests for
 * what they have in common, single tests for messages, key assignment and behaviour after
 * deleting, where they differ. init() provides a new Testumgebung, the user Erika and the answer
 * Ja before each test and each data row. A test prepares its rows, builds an editor, enters text
 * through textfeld() and runs a function, then compares fields, messages and table contents. Rows
 * changed after the editor was built stand for the work of somebody else.
 */
#include "Auswahlliste.h"
#include "Bedienung.h"
#include "Hauptfenster.h"
#include "Kindfenster.h"
#include "Meldungsbox.h"
#include "Meldungsfaenger.h"
#include "Sitzung.h"
#include "Stammdatenbefehle.h"
#include "Testumgebung.h"
#include "frmAnreden.h"
#include "frmBerufe.h"
#include "frmBranchen.h"
#include "frmKategorien.h"
#include "frmPLZ.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

#include <memory>

/// Die Editoren der Nachschlagetabellen: ein Muster, die Unterschiede je Tabelle.
class tst_stammdateneditoren : public QObject {
    Q_OBJECT

    std::unique_ptr<Testumgebung> m_umgebung;
    Meldungsfaenger m_meldungen;

    // Finds a field by its object name, "txt" plus the column, in the exact spelling: "vorwahl" is
    // written small. A missing field ends the whole run through qFatal(), because callers use the
    // result at once without checking it.
    static QLineEdit* textfeld(QWidget& fenster, const QString& spalte)
    {
        auto* feld = fenster.findChild<QLineEdit*>(QStringLiteral("txt") + spalte);
        if (!feld)
            qFatal("Feld %s fehlt", qPrintable(spalte));
        return feld;
    }

    // Reads the expected text from the message table, so the tests depend on the number of a
    // message and not on its wording.
    QString katalog(int id) const
    {
        return m_umgebung->wert(QStringLiteral("SELECT DE FROM Meldungen WHERE ID = %1").arg(id)).toString();
    }

    // Returns the first value of any query as a number; besides counts it also reads the state of
    // the number ranges.
    int zeilen(const QString& sql) const { return m_umgebung->wert(sql).toInt(); }

    // QVERIFY leaves only this helper when it fails. The test is then marked as failed, but the
    // caller carries on with its next line.
    static void ausfuehren(Stammdateneditor& editor, Funktion f) { QVERIFY(funktionAusfuehren(editor, f)); }

private slots:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    void init()
    {
        // Built anew each time, so that no test sees the rows or used numbers of another.
        m_umgebung = std::make_unique<Testumgebung>();
        // The name that the tests later expect in the columns Anwender and AenderungsAnwender.
        sitzung().Anwender = QStringLiteral("Erika");
        m_meldungen.einschalten(Antwort::Ja);
    }

    void cleanup()
    {
        Meldungsfaenger::ausschalten();
        // Removes the old environment now. Otherwise the assignment in init() would build the new
        // one while the old one still existed.
        m_umgebung.reset();
    }

    void oeffnenZeigtDenErstenSatz_data()
    {
        QTest::addColumn<QString>("fenster");
        QTest::addColumn<QString>("titel");
        QTest::addColumn<QStringList>("funktionen");
        QTest::addColumn<QString>("schluessel");
        QTest::addColumn<QString>("textspalte");
        QTest::addColumn<QString>("text");
        // The function list is compared with its order, which differs between the tables: Anreden
        // and Berufe begin with "Bitte wählen ...", Kategorien and Branchen with "Hinzufügen".
        QTest::newRow("Anreden") << "frmAnreden"
                                 << "Anreden"
                                 << QStringList { "Bitte wählen ...", "Hinzufügen", "Bearbeiten", "Löschen" }
                                 << "AnredeID"
                                 << "Anrede"
                                 << "Herr";
        QTest::newRow("Kategorien") << "frmKategorien"
                                    << "Kategorien"
                                    << QStringList { "Hinzufügen", "Bitte wählen ...", "Bearbeiten", "Löschen" }
                                    << "KategorienID"
                                    << "Bezeichnung"
                                    << "Allgemein";
        QTest::newRow("Branchen") << "frmBranchen"
                                  << "Branchen"
                                  << QStringList { "Hinzufügen", "Bitte wählen ...", "Bearbeiten", "Löschen" }
                                  << "BranchenID"
                                  << "Bezeichnung"
                                  << "Verein / Verband";
        QTest::newRow("Berufe") << "frmBerufe"
                                << "Berufe"
                                << QStringList { "Bitte wählen ...", "Bearbeiten", "Hinzufügen", "Löschen",
                                       "Zeige Pflichtfelder" }
                                << "BerufID"
                                << "Berufsbezeichnung"
                                << "keine Angabe";
    }
    void oeffnenZeigtDenErstenSatz()
    {
        QFETCH(QString, fenster);
        QFETCH(QString, titel);
        QFETCH(QStringList, funktionen);
        QFETCH(QString, schluessel);
        QFETCH(QString, textspalte);
        QFETCH(QString, text);
        // Held through the base class so that one body serves all editors. The last branch catches
        // every other name, so a new data row needs a branch of its own.
        std::unique_ptr<Stammdateneditor> editor;
        if (fenster == "frmAnreden")
            editor = std::make_unique<frmAnreden>();
        else if (fenster == "frmKategorien")
            editor = std::make_unique<frmKategorien>();
        else if (fenster == "frmBranchen")
            editor = std::make_unique<frmBranchen>();
        else
            editor = std::make_unique<frmBerufe>();
        QCOMPARE(editor->windowTitle(), titel);
        QStringList liste;
        for (int i = 0; i < editor->funktionsliste()->count(); ++i)
            liste.append(editor->funktionsliste()->itemText(i));
        QCOMPARE(liste, funktionen);
        // Applies whatever the order of the list: even where "Hinzufügen" comes first, nothing is
        // preselected that could be carried out at once.
        QCOMPARE(editor->funktion(), Funktion::BitteWaehlen);
        QVERIFY(!editor->ausfuehrenKnopf()->isEnabled());
        QCOMPARE(textfeld(*editor, schluessel)->text(), QStringLiteral("1"));
        // The key can only be read, since none of these four editors lets the user choose it.
        QVERIFY(textfeld(*editor, schluessel)->isReadOnly());
        QCOMPARE(textfeld(*editor, textspalte)->text(), text);
        // On the first record the buttons for first and previous are disabled.
        QVERIFY(!editor->navigation()[0]->isEnabled());
        QVERIFY(!editor->navigation()[1]->isEnabled());
        QVERIFY(m_meldungen.gezeigt.isEmpty());
    }

    void navigierenDurchDieAnreden()
    {
        frmAnreden editor;
        // The indexes are 0 for first, 1 for previous, 2 for next and 3 for last, the same for
        // navigieren() and navigation().
        editor.navigieren(3);
        QCOMPARE(textfeld(editor, "Anrede")->text(), QStringLiteral("Verein"));
        QVERIFY(!editor.navigation()[2]->isEnabled());
        editor.navigieren(2); // über das Ende hinaus: bleibt stehen
        QCOMPARE(textfeld(editor, "AnredeID")->text(), QStringLiteral("6"));
        // One step back from the last record, number 6, shows "Eheleute"; now there is a record
        // ahead again, so the button for last is enabled.
        editor.navigieren(1);
        QCOMPARE(textfeld(editor, "Anrede")->text(), QStringLiteral("Eheleute"));
        QVERIFY(editor.navigation()[3]->isEnabled());
    }

    void kategorieDoppeltMeldet71()
    {
        frmKategorien editor;
        editor.funktionWaehlen(Funktion::Hinzufuegen);
        QCOMPARE(textfeld(editor, "KategorienID")->text(), QString()); // "Hinzufügen" leert die Felder
        textfeld(editor, "Bezeichnung")->setText(QStringLiteral("Sport"));
        ausfuehren(editor, Funktion::Hinzufuegen);
        QCOMPARE(m_meldungen.gezeigt.size(), 1);
        QCOMPARE(m_meldungen.gezeigt[0].text, katalog(68));
        // After adding, the new number is shown but the text is empty, so the next entry can be
        // typed straight away. frmBerufe behaves differently and keeps the new record on display.
        QCOMPARE(textfeld(editor, "KategorienID")->text(), QStringLiteral("2"));
        QCOMPARE(textfeld(editor, "Bezeichnung")->text(), QString());
        QCOMPARE(m_umgebung->wert(QStringLiteral("SELECT Anwender FROM Kategorien WHERE KategorienID = 2")).toString(),
            QStringLiteral("Erika"));
        QVERIFY(
            !m_umgebung->wert(QStringLiteral("SELECT DatumAnlage FROM Kategorien WHERE KategorienID = 2")).isNull());

        // Differs from "Sport" by a leading space and a small letter. Both must be ignored in the
        // comparison, so this is a duplicate and the count stays at 2.
        textfeld(editor, "Bezeichnung")->setText(QStringLiteral(" sport"));
        ausfuehren(editor, Funktion::Hinzufuegen);
        QCOMPARE(m_meldungen.gezeigt.size(), 2);
        QCOMPARE(m_meldungen.gezeigt[1].text, katalog(71));
        QCOMPARE(zeilen(QStringLiteral("SELECT count(*) FROM Kategorien")), 2);
        // Die Prüfung kommt vor dem Ziehen: der Nummernkreis bleibt stehen.
        QCOMPARE(zeilen(QStringLiteral("SELECT Wert FROM NummernKreise WHERE Schluessel = 'Kategorie'")), 2);
    }

    void kategorieBearbeitenMitStempel()
    {
        frmKategorien editor;
        // Works on the record shown after opening, number 1, without moving first.
        textfeld(editor, "Bezeichnung")->setText(QStringLiteral("Allgemeines"));
        ausfuehren(editor, Funktion::Bearbeiten);
        QCOMPARE(m_meldungen.gezeigt.value(0).text, katalog(70));
        QCOMPARE(
            m_umgebung->wert(QStringLiteral("SELECT Bezeichnung FROM Kategorien WHERE KategorienID = 1")).toString(),
            QStringLiteral("Allgemeines"));
        QCOMPARE(m_umgebung->wert(QStringLiteral("SELECT AenderungsAnwender FROM Kategorien")).toString(),
            QStringLiteral("Erika"));
        // The stamp has to appear in the form as well, without reopening the editor.
        QCOMPARE(textfeld(editor, "AenderungsAnwender")->text(), QStringLiteral("Erika"));
        // Only the day is compared, since the time of saving is not known to the test.
        QVERIFY(textfeld(editor, "DatumAenderung")->text().startsWith(QDate::currentDate().toString("dd.MM.yyyy")));
    }

    void bearbeitenOhneAenderungSchreibtNichts_data()
    {
        QTest::addColumn<QString>("tabelle");
        QTest::newRow("Anreden") << QStringLiteral("Anreden");
        QTest::newRow("Kategorien") << QStringLiteral("Kategorien");
        QTest::newRow("Branchen") << QStringLiteral("Branchen");
        QTest::newRow("Berufe") << QStringLiteral("Berufe");
        QTest::newRow("PLZ") << QStringLiteral("PLZ");
    }

    /// "Bearbeiten" ohne getippte Änderung schreibt nichts, stempelt keine Änderung und sagt das.
    void bearbeitenOhneAenderungSchreibtNichts()
    {
        QFETCH(QString, tabelle);
        std::unique_ptr<Stammdateneditor> editor;
        if (tabelle == QLatin1String("Anreden"))
            editor = std::make_unique<frmAnreden>();
        else if (tabelle == QLatin1String("Kategorien"))
            editor = std::make_unique<frmKategorien>();
        else if (tabelle == QLatin1String("Branchen"))
            editor = std::make_unique<frmBranchen>();
        else if (tabelle == QLatin1String("Berufe"))
            editor = std::make_unique<frmBerufe>();
        else
            editor = std::make_unique<frmPLZ>(QStringLiteral("Bearbeiten"));
        // An editor reads its records when it is built. If there are none, it is dropped, a row is
        // inserted and a new editor is made, because the old one would not know the row.
        if (editor->anzahl() == 0) {
            editor.reset();
            m_umgebung->sql(tabelle == QLatin1String("PLZ")
                    ? QStringLiteral("INSERT INTO PLZ (plz, Ort) VALUES ('10115', 'Berlin')")
                    : QStringLiteral("INSERT INTO Branchen (BranchenID, Bezeichnung) VALUES (1, 'Handwerk')"));
            if (tabelle == QLatin1String("PLZ"))
                editor = std::make_unique<frmPLZ>(QStringLiteral("Bearbeiten"));
            else
                editor = std::make_unique<frmBranchen>();
        }
        QVERIFY(editor->anzahl() > 0);
        QVERIFY(editor->position() >= 0);
        // The same query runs before and after. Had the editor stamped the current record, the
        // second count would be one lower.
        const QString zeileVorher = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE DatumAenderung IS NULL").arg(tabelle);
        const int ungestempelt = zeilen(zeileVorher);
        // Without an unstamped row both counts would be 0 and their equality would prove nothing.
        QVERIFY(ungestempelt > 0);

        ausfuehren(*editor, Funktion::Bearbeiten);
        QCOMPARE(m_meldungen.gezeigt.size(), 1);
        // The second argument prints the message that actually came if the beginning does not
        // match.
        QVERIFY2(m_meldungen.gezeigt[0].text.startsWith(QStringLiteral("Es wurde nichts geändert")),
            qPrintable(m_meldungen.gezeigt[0].text));
        QCOMPARE(zeilen(zeileVorher), ungestempelt);
        QVERIFY(textfeld(*editor, "DatumAenderung")->text().isEmpty());
    }

    void bearbeitenOhneAktuellenSatz()
    {
        frmKategorien editor;
        // Comes after the editor was built, so the editor still shows a record that the table no
        // longer has.
        m_umgebung->sql(QStringLiteral("DELETE FROM Kategorien")); // von einem anderen Arbeitsplatz
        textfeld(editor, "Bezeichnung")->setText(QStringLiteral("Neu"));
        ausfuehren(editor, Funktion::Bearbeiten);
        QCOMPARE(m_meldungen.gezeigt.size(), 1);
        QCOMPARE(m_meldungen.gezeigt[0].text, katalog(72));
        QCOMPARE(zeilen(QStringLiteral("SELECT count(*) FROM Kategorien")), 0);
        // The user gets a message, and in addition the attempt must leave exactly one entry in the
        // log.
        QCOMPARE(zeilen(QStringLiteral("SELECT count(*) FROM Logbuch WHERE FehlerNr = 3021")), 1);
    }

    void anredeInVerwendungBleibt()
    {
        frmAnreden editor;
        editor.navigieren(3); // "Verein" nutzt der Mandant 1
        ausfuehren(editor, Funktion::Loeschen);
        QCOMPARE(m_meldungen.gezeigt.size(), 1); // keine Frage vorher
        QCOMPARE(m_meldungen.gezeigt[0].text,
            QStringLiteral("Der Datensatz kann nicht gelöscht werden, da diese Anredeform bereits verwendet wird!"));
        QCOMPARE(m_meldungen.gezeigt[0].symbol, Symbol::Fehler);
        QCOMPARE(zeilen(QStringLiteral("SELECT count(*) FROM Anreden WHERE AnredeID = 6")), 1);
        // After the refusal the editor still shows the record and does not move or empty its
        // fields.
        QCOMPARE(textfeld(editor, "Anrede")->text(), QStringLiteral("Verein"));
    }

    void anredeLoeschenOhneFrage()
    {
        frmAnreden editor;
        // One step forward leads to number 2, which no client uses, so it can be deleted.
        editor.navigieren(2);
        ausfuehren(editor, Funktion::Loeschen);
        QCOMPARE(m_meldungen.gezeigt.size(), 1);
        QCOMPARE(m_meldungen.gezeigt[0].text, QStringLiteral("Daten wurden aus dem System entfernt!"));
        QCOMPARE(zeilen(QStringLiteral("SELECT count(*) FROM Anreden WHERE AnredeID = 2")), 0);
        // The editor does not move on to another record here: the fields are empty and the
        // position is -1. frmBranchen goes to a remaining record instead.
        QCOMPARE(textfeld(editor, "Anrede")->text(), QString());
        QCOMPARE(textfeld(editor, "AnredeID")->text(), QString());
        QCOMPARE(editor.position(), -1);
        // Ohne aktuellen Satz ändert "Bearbeiten" nichts und sagt das.
        textfeld(editor, "Anrede")->setText(QStringLiteral("Neu"));
        // With position -1 there is nothing to update, and the typed text must not turn into a new
        // row either.
        ausfuehren(editor, Funktion::Bearbeiten);
        QCOMPARE(m_meldungen.gezeigt.size(), 2);
        QCOMPARE(m_meldungen.gezeigt[1].text, katalog(72));
        QCOMPARE(zeilen(QStringLiteral("SELECT count(*) FROM Anreden WHERE Anrede = 'Neu'")), 0);
    }

    void brancheLoeschenFragtMitNeinVorgewaehlt_data()
    {
        QTest::addColumn<bool>("ja");
        QTest::newRow("Nein") << false;
        QTest::newRow("Ja") << true;
    }
    void brancheLoeschenFragtMitNeinVorgewaehlt()
    {
        QFETCH(bool, ja);
        // A second row is needed because number 1 is in use and could not be deleted even with Ja.
        m_umgebung->sql(QStringLiteral("INSERT INTO Branchen (BranchenID, Bezeichnung) VALUES (2, 'Sport')"));
        // Changes the answer that init() has set, before any question can come up.
        m_meldungen.antwort = ja ? Antwort::Ja : Antwort::Nein;
        frmBranchen editor;
        // Goes to the last record, the newly inserted "Sport"; the editor opens on number 1.
        editor.navigieren(3);
        ausfuehren(editor, Funktion::Loeschen);
        QCOMPARE(m_meldungen.gezeigt[0].text, katalog(74));
        QVERIFY(m_meldungen.gezeigt[0].jaNein);
        QVERIFY(m_meldungen.gezeigt[0].neinVorgewaehlt);
        QCOMPARE(zeilen(QStringLiteral("SELECT count(*) FROM Branchen WHERE BranchenID = 2")), ja ? 0 : 1);
        // Ja brings the question and the success message, Nein only the question.
        QCOMPARE(m_meldungen.gezeigt.size(), ja ? 2 : 1);
        if (ja) {
            QCOMPARE(m_meldungen.gezeigt[1].text, QStringLiteral("Datensatz erfolgreich gelöscht!"));
            QCOMPARE(textfeld(editor, "BranchenID")->text(), QStringLiteral("1")); // steht auf dem verbliebenen Satz
        }
    }

    void brancheInVerwendungMeldet73()
    {
        // Opens on number 1, the only row, which a client refers to.
        frmBranchen editor;
        ausfuehren(editor, Funktion::Loeschen);
        // Looks at the last message, so it does not matter whether a question came before the
        // refusal.
        QCOMPARE(m_meldungen.gezeigt.last().text, katalog(73));
        QCOMPARE(zeilen(QStringLiteral("SELECT count(*) FROM Branchen")), 1);
    }

    void leereBranchentabelle()
    {
        // Client 1 refers to a row in Branchen, and that reference has to be removed before the
        // rows can go.
        m_umgebung->sql(QStringLiteral("UPDATE FirmenstammExtern SET BranchenID = NULL"));
        m_umgebung->sql(QStringLiteral("DELETE FROM Branchen"));
        // Building the editor is already the action under test: with no records to show, it
        // reports at once.
        frmBranchen editor;
        QCOMPARE(m_meldungen.gezeigt.size(), 1);
        QCOMPARE(m_meldungen.gezeigt[0].text, QStringLiteral("Bitte pflegen Sie Ihre Stammdaten!"));
        QCOMPARE(m_meldungen.gezeigt[0].symbol, Symbol::Fehler);
    }

    void berufHinzufuegenStehtAufDemNeuenSatz()
    {
        // A record with a higher number shows two things: the new number comes from the number
        // range and is 2, not 10, and the new record is not simply the last one.
        m_umgebung->sql(QStringLiteral("INSERT INTO Berufe (BerufID, Berufsbezeichnung) VALUES (9, 'Später')"));
        frmBerufe editor;
        editor.funktionWaehlen(Funktion::Hinzufuegen);
        textfeld(editor, "Berufsbezeichnung")->setText(QStringLiteral("Tischler"));
        ausfuehren(editor, Funktion::Hinzufuegen);
        QCOMPARE(m_meldungen.gezeigt.value(0).text, QStringLiteral("Daten erfolgreich angehängt!"));
        QCOMPARE(textfeld(editor, "BerufID")->text(), QStringLiteral("2"));
        QCOMPARE(textfeld(editor, "Berufsbezeichnung")->text(), QStringLiteral("Tischler"));
        QCOMPARE(editor.aktuellerSchluessel().toLongLong(), qint64(2));
        // The keys are now 1, 2 and 9, so the new record is at position 1, counted from 0. Jumping
        // to the end would show "Später".
        QCOMPARE(editor.position(), 1);
        QCOMPARE(textfeld(editor, "Anwender")->text(), QStringLiteral("Erika"));
    }

    void berufPflichtfelderMitSchluessel()
    {
        frmBerufe editor;
        const QColor normal = textfeld(editor, "BerufID")->palette().color(QPalette::Base);
        ausfuehren(editor, Funktion::PflichtfelderZeigen);
        // In this editor the key is marked as mandatory along with the text, which matters for
        // "Bearbeiten" below.
        QVERIFY(textfeld(editor, "BerufID")->palette().color(QPalette::Base) != normal);
        QVERIFY(textfeld(editor, "Berufsbezeichnung")->palette().color(QPalette::Base) != normal);
        QVERIFY(m_meldungen.gezeigt.isEmpty());

        // Nach "Hinzufügen" ist der Schlüssel leer: "Bearbeiten" verlangt ihn.
        editor.funktionWaehlen(Funktion::Hinzufuegen);
        textfeld(editor, "Berufsbezeichnung")->setText(QStringLiteral("Maurer"));
        ausfuehren(editor, Funktion::Bearbeiten);
        QVERIFY(m_meldungen.gezeigt.value(0).text.startsWith(QStringLiteral("Sie haben 1 Feld(er)")));
        // Number 1 was on display before the fields were emptied. It must not receive the text
        // typed since.
        QCOMPARE(m_umgebung->wert(QStringLiteral("SELECT Berufsbezeichnung FROM Berufe WHERE BerufID = 1")).toString(),
            QStringLiteral("keine Angabe"));
    }

    void pflichtfeldLeerSpeichertNichts()
    {
        frmAnreden editor;
        editor.funktionWaehlen(Funktion::Hinzufuegen);
        ausfuehren(editor, Funktion::Hinzufuegen);
        QVERIFY(m_meldungen.gezeigt.value(0).text.startsWith(QStringLiteral("Sie haben 1 Feld(er)")));
        // Six rows exist from the start, and the number range also stands at 6. Both unchanged
        // means that the check came before a number was drawn.
        QCOMPARE(zeilen(QStringLiteral("SELECT count(*) FROM Anreden")), 6);
        QCOMPARE(zeilen(QStringLiteral("SELECT Wert FROM NummernKreise WHERE Schluessel = 'Anrede'")), 6);
    }

    /// Scheitert das Einfügen, hat es auch keine Nummer verbraucht: Ziehen und Einfügen sind eins.
    void gescheitertesEinfuegenLaesstNummerFrei()
    {
        // The trigger lets the INSERT fail in the database, at a point where the input has already
        // been accepted.
        m_umgebung->abbruchAusloeser(
            QStringLiteral("voll"), QStringLiteral("BEFORE INSERT ON Anreden"), QString(), QStringLiteral("kein Platz"));
        frmAnreden editor;
        editor.funktionWaehlen(Funktion::Hinzufuegen);
        textfeld(editor, "Anrede")->setText(QStringLiteral("Geschwister"));
        QVERIFY(funktionAusfuehren(editor, Funktion::Hinzufuegen, &m_meldungen));
        QCOMPARE(m_meldungen.gezeigt.size(), 1);
        QVERIFY(m_meldungen.gezeigt[0].text.contains(QStringLiteral("kein Platz")));
        QCOMPARE(zeilen(QStringLiteral("SELECT count(*) FROM Anreden")), 6);
        // The range is still at 6, so the next successful attempt gets 7 and leaves no gap.
        QCOMPARE(zeilen(QStringLiteral("SELECT Wert FROM NummernKreise WHERE Schluessel = 'Anrede'")), 6);
    }

    void postleitzahlZweimalHinzufuegen()
    {
        frmPLZ editor(QStringLiteral("Bearbeiten"));
        QCOMPARE(editor.windowTitle(), QStringLiteral("Postleitzahlen & Vorwahlen"));
        // The entry has no dots here, unlike "Bitte wählen ..." in the other editors.
        QCOMPARE(editor.funktionsliste()->itemText(0), QStringLiteral("Bitte wählen"));
        // The postal code is an Auswahlliste named cmbplz and not a plain text field, so
        // textfeld() cannot find it.
        auto* plz = editor.findChild<Auswahlliste*>(QStringLiteral("cmbplz"));
        QVERIFY(plz);
        // The environment brings a long list of postal codes with it, which the tests below draw
        // on.
        QVERIFY(plz->count() > 1000);
        QCOMPARE(plz->currentText(), QStringLiteral("01067")); // erster Satz nach dem Füllen der Liste
        const QString ersterOrt = textfeld(editor, "Ort")->text();

        editor.funktionWaehlen(Funktion::Hinzufuegen);
        // Sets only the text and chooses no row, just like typing a code that happens to be in the
        // list.
        plz->setEditText(QStringLiteral("01067"));
        textfeld(editor, "Ort")->setText(QStringLiteral("Testhausen"));
        textfeld(editor, "vorwahl")->setText(QStringLiteral("0351"));
        ausfuehren(editor, Funktion::Hinzufuegen);
        QCOMPARE(m_meldungen.gezeigt.value(0).text, QStringLiteral("Postleitzahl erfolgreich hinzugefügt"));
        // The same postal code may occur twice, because one code can cover several places; the
        // rows differ by their ID. There is no message about a duplicate, unlike in frmKategorien.
        QCOMPARE(zeilen(QStringLiteral("SELECT count(*) FROM PLZ WHERE plz = '01067'")), 2);
        // Sorted by ID, the first hit is the old row, which has to keep its town. This shows that
        // a row was added and none overwritten.
        QCOMPARE(m_umgebung->wert(QStringLiteral("SELECT Ort FROM PLZ WHERE plz = '01067' ORDER BY ID")).toString(),
            ersterOrt);
        QCOMPARE(m_umgebung->wert(QStringLiteral("SELECT Anwender FROM PLZ WHERE Ort = 'Testhausen'")).toString(),
            QStringLiteral("Erika"));
    }

    void postleitzahlWaehlenUndAendern()
    {
        frmPLZ editor(QStringLiteral("Bearbeiten"));
        auto* plz = editor.findChild<Auswahlliste*>(QStringLiteral("cmbplz"));
        const int zeile = plz->findText(QStringLiteral("50667"));
        QVERIFY(zeile >= 0);
        plz->setCurrentIndex(zeile);
        // setCurrentIndex() does not emit activated(), which Qt sends only when a user chooses. It
        // is emitted by hand, so that the editor loads the chosen record.
        emit plz->activated(zeile);
        QCOMPARE(textfeld(editor, "Ort")->text(), QStringLiteral("Köln"));
        textfeld(editor, "vorwahl")->setText(QStringLiteral("0221"));
        ausfuehren(editor, Funktion::Bearbeiten);
        QCOMPARE(m_meldungen.gezeigt.value(0).text, QStringLiteral("Postleitzahl erfolgreich geändert"));
        // The code may stand for several rows; sorted by ID, the first one is read, which has to
        // carry the new area code.
        QCOMPARE(m_umgebung->wert(QStringLiteral("SELECT vorwahl FROM PLZ WHERE plz = '50667' ORDER BY ID")).toString(),
            QStringLiteral("0221"));
    }

    void tooltipAlsStatustext()
    {
        Hauptfenster hauptfenster;
        hauptfenster.show();
        // Focus changes only take effect in an active window, and the status text depends on them.
        QVERIFY(QTest::qWaitForWindowActive(&hauptfenster));
        // Opens the editor inside the main window and returns it. The test only borrows the
        // pointer and does not delete it.
        frmAnreden* editor = frmAnreden::Aufruf();
        textfeld(*editor, "Anrede")->setFocus();
        QCOMPARE(hauptfenster.statustext(), QStringLiteral("Geben Sie die Anredebezeichnung ein"));
        textfeld(*editor, "AnredeID")->setFocus();
        QCOMPARE(hauptfenster.statustext(), QStringLiteral("Anrede-ID"));
        editor->funktionsliste()->setFocus();
        // The function list has no text of its own to show, so the status returns to a single
        // space, which stands for empty.
        QCOMPARE(hauptfenster.statustext(), QStringLiteral(" "));
    }

    void befehleOeffnenDieEditoren_data()
    {
        // The command is the name under which the main window knows the editor; the second column
        // is the object name of the window it must open.
        QTest::addColumn<QString>("befehl");
        QTest::addColumn<QString>("fenster");
        QTest::newRow("Anreden") << "Anreden"
                                 << "frmAnreden";
        QTest::newRow("Kategorien") << "Kategorien"
                                    << "frmKategorien";
        QTest::newRow("Branchen") << "Branchen"
                                  << "frmBranchen";
        QTest::newRow("Berufe") << "Berufe"
                                << "frmBerufe";
        QTest::newRow("PLZ") << "PLZ"
                             << "frmPLZ";
    }
    void befehleOeffnenDieEditoren()
    {
        QFETCH(QString, befehl);
        QFETCH(QString, fenster);
        Hauptfenster hauptfenster;
        // Has to come before befehlAusfuehren(), since the main window learns the editor commands
        // only here.
        stammdatenBefehleRegistrieren(hauptfenster);
        hauptfenster.befehlAusfuehren(befehl);
        const QList<QMdiSubWindow*> offen = kindfensterListe();
        // Exactly one child window: the command opens the editor once and nothing else with it.
        QCOMPARE(offen.size(), 1);
        QCOMPARE(offen[0]->widget()->objectName(), fenster);
        // The status text is built from the title of the window, so for PLZ it starts with
        // "Postleitzahlen & Vorwahlen".
        QCOMPARE(hauptfenster.statustext(), offen[0]->widget()->windowTitle() + QStringLiteral(" geladen..."));
        // Closing must take the notice away again, otherwise the status line would go on naming an
        // editor that is no longer open.
        offen[0]->close();
        QCOMPARE(hauptfenster.statustext(), QStringLiteral(" "));
    }
};

QTEST_MAIN(tst_stammdateneditoren)
#include "tst_stammdateneditoren.moc"
