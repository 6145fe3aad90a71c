// BerichtVorschauDrucken mit echtem Vorschaufenster: Vorschau oder Druck ohne Dialog, die
// Regeln für leere Zählabfragen, Meldungen bei Druck- und Exportfehlern, große Berichte.
#include "BerichtVorschauDrucken.h"
#include "Berichtsbestand.h"
#include "Berichtsdrucker.h"
#include "Dateimodus.h"
#include "Einstellungen.h"
#include "Meldungsfaenger.h"
#include "Sitzung.h"
#include "Testumgebung.h"
#include "frmBerichtVorschau.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <unistd.h>

using namespace berichtsbestand;

namespace {

// Drives BerichtVorschauDrucken end to end against a test database and checks what the user gets:
// a preview window, paper redirected into a PDF, an exported file, a message or nothing. Requests
// come mostly from one helper that asks for the debit list of a given run, usually run 7 from the
// stock that anlegen creates. The call hands back the window for a preview and nullptr otherwise,
// so the tests tell the cases apart by that pointer, by the visible windows and by the messages
// caught. Message catcher, open windows and print redirection are shared by the whole process and
// are put back after each test.
Berichtsanfrage sepaListe(qint64 lauf, bool drucken = false, int anzahl = 1)
{
    Berichtsanfrage a;
    a.Bericht = QStringLiteral("rptSepaListe");
    a.FirmenID = 1;
    a.SepaIndex = lauf;
    a.Drucken = drucken;
    a.Anzahl = anzahl;
    return a;
}

// Collects the preview windows from the application's top-level widgets. Hidden ones are skipped,
// so a window that is closed but not yet deleted does not count as open.
QList<frmBerichtVorschau*> offeneVorschauen()
{
    QList<frmBerichtVorschau*> fenster;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<frmBerichtVorschau*>(w); f && f->isVisible())
            fenster.append(f);
    return fenster;
}

} // namespace

class tst_Berichtsvorschau : public QObject {
    Q_OBJECT

    Meldungsfaenger m_meldungen;

private slots:
    // Messages are caught and answered with Ok, so a modal box cannot stop the run and its text
    // can be read from m_meldungen.gezeigt.
    void init() { m_meldungen.einschalten(Antwort::Ok); }

    // Runs after a failed test too, which matters because QVERIFY and QCOMPARE leave the test
    // function early and can leave windows or the print redirection behind.
    void cleanup()
    {
        // The list is a copy, so closing windows while walking through it does not disturb the
        // loop.
        for (frmBerichtVorschau* f : offeneVorschauen())
            f->close();
        // Lets events posted by the closing windows run while the message catcher is still on.
        QApplication::processEvents();
        // The empty path ends the redirection that druckenOhneDialogDrucktJedeKopie sets up;
        // otherwise a later test would go on printing into its file.
        berichtsdruckUmlenken({});
        Meldungsfaenger::ausschalten();
    }

    void vorschauOeffnetGenauEinFensterMitDerErstenSeite()
    {
        Testumgebung u;
        anlegen(u);
        frmBerichtVorschau* f = BerichtVorschauDrucken(sepaListe(7));
        QVERIFY(f);
        QCOMPARE(offeneVorschauen().size(), 1);
        QCOMPARE(f->windowTitle(), QStringLiteral("Sepa - Lastschriftenliste"));
        QCOMPARE(f->seite(), 1);
        // Pages are broken in the event loop after the window has opened. QTRY_VERIFY keeps that
        // loop running, and the page count is final only once vollstaendig() is true.
        QTRY_VERIFY(f->vollstaendig());
        QCOMPARE(f->bekannteSeiten(), 1);
        QVERIFY(m_meldungen.gezeigt.isEmpty());
        // Saves a picture of the window when the environment variable names a folder; in an
        // ordinary run the block is skipped. The fixed size and the wait for exposure come first
        // so that the window is laid out before it is grabbed.
        if (const QString ordner = qEnvironmentVariable("TAV_BILDSCHIRMFOTOS"); !ordner.isEmpty()) {
            f->resize(1000, 900);
            f->show();
            QVERIFY(QTest::qWaitForWindowExposed(f));
            QVERIFY(f->grab().save(QDir(ordner).filePath(QStringLiteral("rptSepaListe.png"))));
        }
    }

    // Nothing to report is not an error: with no members in the period, both preview and print
    // return nullptr and stay silent.
    void leereZaehlabfrageOeffnetNichtsUndMeldetNichts()
    {
        Testumgebung u;
        anlegen(u);
        Berichtsanfrage a;
        a.Bericht = QStringLiteral("rptMitgliederAuswahl");
        a.FirmenID = 1;
        a.DatumVon = QDate(2030, 1, 1);
        a.DatumBis = QDate(2030, 12, 31);
        for (bool drucken : { false, true }) {
            a.Drucken = drucken;
            QCOMPARE(BerichtVorschauDrucken(a), nullptr);
        }
        // An unknown report name ends the same way. Drucken is still true from the last pass of
        // the loop, so this goes down the printing path.
        a.Bericht = QStringLiteral("rptUnbekannt");
        QCOMPARE(BerichtVorschauDrucken(a), nullptr);
        QVERIFY(offeneVorschauen().isEmpty());
        QVERIFY(m_meldungen.gezeigt.isEmpty());
    }

    void druckenOhneDialogDrucktJedeKopie()
    {
        Testumgebung u;
        anlegen(u);
        const QString pdf = QDir(u.programmordner()).filePath(QStringLiteral("druck.pdf"));
        // Sends the print into a file that can be read back, so the test needs no printer.
        berichtsdruckUmlenken(pdf);
        QCOMPARE(BerichtVorschauDrucken(sepaListe(7, true, 3)), nullptr);
        QVERIFY(offeneVorschauen().isEmpty());
        QVERIFY(m_meldungen.gezeigt.isEmpty());
        const QStringList text = pdfZeilen(pdf);
        // The total stands once in each copy, so three copies give three matching lines. The name
        // of a member is counted as well to show that the detail lines are repeated and not just
        // the total.
        QCOMPARE(text.filter(QStringLiteral("Gesamtsumme: 119,70 €")).size(), 3);
        QCOMPARE(text.filter(QStringLiteral("Albers, Bernd")).size(), 3);
    }

    void ohneDruckerMeldetDerDruckUndVerliertNichts()
    {
        // With a default printer set up the click below would put real paper out, so the test runs
        // only where there is none.
        if (!QPrinterInfo::defaultPrinter().isNull())
            QSKIP("Auf diesem Rechner ist ein Drucker eingerichtet; gedruckt wird hier nicht.");
        Testumgebung u;
        anlegen(u);
        frmBerichtVorschau* f = BerichtVorschauDrucken(sepaListe(7));
        QVERIFY(f);
        // The click prints synchronously, so the message can be checked right after it. The window
        // must survive the failure so that the user can try again.
        f->cmdDrucken()->click();
        QCOMPARE(m_meldungen.gezeigt.size(), 1);
        QCOMPARE(m_meldungen.gezeigt.first().text,
            QStringLiteral("Drucken fehlgeschlagen!\nBitte kontrollieren Sie die Verbindung zu Ihrem Drucker!"));
        QCOMPARE(m_meldungen.gezeigt.first().symbol, Symbol::Fehler);
        QCOMPARE(offeneVorschauen().size(), 1);

        // Cleared so that the count below belongs to the direct print alone, which has no window
        // and must still report its failure exactly once.
        m_meldungen.gezeigt.clear();
        QCOMPARE(BerichtVorschauDrucken(sepaListe(7, true)), nullptr);
        QCOMPARE(m_meldungen.gezeigt.size(), 1);
    }

    void pdfExportAusDerVorschau()
    {
        Testumgebung u;
        anlegen(u);
        frmBerichtVorschau* f = BerichtVorschauDrucken(sepaListe(7));
        QVERIFY(f);
        const QString pdf = QDir(u.programmordner()).filePath(QStringLiteral("export.pdf"));
        QVERIFY(f->pdfExportieren(pdf));
        QVERIFY(zeileMit(pdfZeilen(pdf), { QStringLiteral("Gesamtsumme: 119,70 €") }));
        QVERIFY(m_meldungen.gezeigt.isEmpty());

        // The folder does not exist, so the file cannot be created. The export returns false,
        // shows one message and leaves the preview open.
        QVERIFY(!f->pdfExportieren(QStringLiteral("/gibt/es/nicht/export.pdf")));
        QCOMPARE(m_meldungen.gezeigt.size(), 1);
        QVERIFY(m_meldungen.gezeigt.first().text.startsWith(
            QStringLiteral("Der Zugriff wurde verweigert!\nBitte wenden Sie sich an den Systemadministrator!")));
        QCOMPARE(offeneVorschauen().size(), 1);
    }

    /// Ein exportierter Bericht nennt Namen und IBANs: er gehört nur dem Besitzer (oder der
    /// eingestellten Gruppe), gleich welche umask gilt und welche Rechte eine ersetzte Datei hatte.
    void pdfExportNurFuerBerechtigte_data()
    {
        QTest::addColumn<QString>("gruppe");
        QTest::addColumn<int>("modus");
        // The modes are octal. Without a group only the owner may read and write; with one, the
        // group gets the same rights and others get none.
        QTest::newRow("ohne Gruppe") << QString() << 0600;
        QTest::newRow("mit Gruppe") << eigeneGruppe() << 0660;
    }
    void pdfExportNurFuerBerechtigte()
    {
        QFETCH(QString, gruppe);
        QFETCH(int, modus);
        Testumgebung u;
        anlegen(u);
        frmBerichtVorschau* f = BerichtVorschauDrucken(sepaListe(7));
        QVERIFY(f);
        // An older file already stands at the target, so the test sees whether its rights leak
        // into the new one. The inner block closes it before its rights are changed.
        const QString pdf = QDir(u.programmordner()).filePath(QStringLiteral("export.pdf"));
        {
            QFile alt(pdf);
            QVERIFY(alt.open(QIODevice::WriteOnly));
            alt.write("alt");
        }
        // These flags make mode 0646: others could read and write. Neither expected mode allows
        // that, so keeping the old rights would fail the test.
        QVERIFY(QFile::setPermissions(pdf,
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther
                | QFileDevice::WriteOther));
        QVERIFY(Einstellungen::schreiben(QStringLiteral("DateiGruppe"), gruppe));
        bool geschrieben = false;
        {
            // A umask of 0 takes no bits away, so the strict mode must come from the export itself
            // and not from the environment. The block keeps this as short as possible, because the
            // umask applies to the whole process.
            UmaskFuerTest umask(0);
            geschrieben = f->pdfExportieren(pdf);
        }
        // Removed before the result is checked: a failing QVERIFY returns at once and would leave
        // the setting in place for later tests. That is why the result was kept in geschrieben.
        Einstellungen::entfernen(QStringLiteral("DateiGruppe"));
        QVERIFY(geschrieben);
        QVERIFY(zeileMit(pdfZeilen(pdf), { QStringLiteral("Gesamtsumme: 119,70 €") }));
        // Written in octal on failure, so that the output can be compared with 0600 or 0660.
        QVERIFY2(dateimodus(pdf) == modus, qPrintable(QString::number(dateimodus(pdf), 8)));
        if (!gruppe.isEmpty())
            QCOMPARE(dateigruppe(pdf), qint64(::getegid()));
    }

    /// "PDF exportieren ..." schlägt einen Namen vor, der Bericht, Lauf und Tag nennt.
    void pdfExportSchlaegtEinenSprechendenNamenVor()
    {
        Testumgebung u;
        anlegen(u);
        frmBerichtVorschau* f = BerichtVorschauDrucken(sepaListe(7));
        QVERIFY(f);
        const QString heute = QDate::currentDate().toString(Qt::ISODate);
        QCOMPARE(
            QFileInfo(f->pdfVorschlag()).fileName(), QStringLiteral("Lastschriftenliste Lauf 7 %1.pdf").arg(heute));
        f->close();
        Berichtsanfrage mitglieder;
        mitglieder.Bericht = QStringLiteral("rptEinAusBuchung");
        mitglieder.FirmenID = 1;
        frmBerichtVorschau* g = BerichtVorschauDrucken(mitglieder);
        QVERIFY(g);
        // Ohne Lauf nur Titel und Tag; Satzzeichen des Titels stehen in keinem Dateinamen.
        QCOMPARE(
            QFileInfo(g->pdfVorschlag()).fileName(), QStringLiteral("Ein - und Ausgabenbuchungen %1.pdf").arg(heute));
    }

    /// Der Dialog hinter "PDF exportieren ..." beginnt in einem Ordner, den es gibt, mit diesem
    /// Namen: auf einem frischen Rechner ohne Ordner der Dokumente der Heimatordner.
    void pdfDialogBeginntMitDemNamenInEinemVorhandenenOrdner()
    {
        Testumgebung u;
        anlegen(u);
        QTemporaryDir heim;
        // An unset variable comes back as a null QByteArray, which differs from one that is set
        // but empty. The guard below uses this to decide between unsetting and restoring.
        const QByteArray altesHeim = qgetenv("HOME");
        const QByteArray alteKonfiguration = qgetenv("XDG_CONFIG_HOME");
        // Sends the search for the documents folder into an empty directory. XDG_CONFIG_HOME is
        // moved too, since a desktop's own folder settings are looked up there and could point to
        // a real documents folder.
        qputenv("HOME", QFile::encodeName(heim.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(heim.filePath(QStringLiteral(".config"))));
        // Restores the environment even when a check leaves the test early. Declared after heim,
        // it runs before the temporary folder is removed, so HOME does not point to a deleted
        // folder.
        const auto zurueck = qScopeGuard([&] {
            qputenv("HOME", altesHeim);
            if (alteKonfiguration.isNull())
                qunsetenv("XDG_CONFIG_HOME");
            else
                qputenv("XDG_CONFIG_HOME", alteKonfiguration);
        });
        frmBerichtVorschau* f = BerichtVorschauDrucken(sepaListe(7));
        QVERIFY(f);
        QPushButton* pdf = nullptr;
        for (QPushButton* b : f->findChildren<QPushButton*>())
            if (b->text() == QLatin1String("PDF exportieren ..."))
                pdf = b;
        QVERIFY(pdf);
        QString vorgeschlagen;
        // Must be queued before the click, because the click does not return while the modal
        // dialog is open. The timer fires in the dialog's own event loop, notes the suggested file
        // and rejects the dialog. If no file dialog is up, vorgeschlagen stays empty and the name
        // check fails.
        QTimer::singleShot(0, this, [&] {
            if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                vorgeschlagen = dialog->selectedFiles().value(0);
                dialog->reject();
            }
        });
        pdf->click();
        const QFileInfo datei(vorgeschlagen);
        QCOMPARE(datei.fileName(),
            QStringLiteral("Lastschriftenliste Lauf 7 %1.pdf").arg(QDate::currentDate().toString(Qt::ISODate)));
        QCOMPARE(datei.absolutePath(), heim.path());
        QVERIFY(m_meldungen.gezeigt.isEmpty());
    }

    void pdfErsetztVorhandeneDateiNurVollstaendig()
    {
        Testumgebung u;
        anlegen(u);
        frmBerichtVorschau* f = BerichtVorschauDrucken(sepaListe(7));
        QVERIFY(f);
        const QString pdf = QDir(u.programmordner()).filePath(QStringLiteral("liste.pdf"));
        // QVERIFY inside a lambda leaves only the lambda; the test is marked as failed but carries
        // on.
        const auto schreiben = [&pdf] {
            QFile alt(pdf);
            QVERIFY(alt.open(QIODevice::WriteOnly));
            alt.write("alte Liste");
        };
        const auto inhalt = [&pdf] {
            QFile datei(pdf);
            return datei.open(QIODevice::ReadOnly) ? datei.readAll() : QByteArray();
        };
        schreiben();
        QVERIFY(f->pdfExportieren(pdf));
        // PDF files start with this signature, so the old text has really been replaced.
        QVERIFY(inhalt().startsWith("%PDF"));
        QVERIFY(zeileMit(pdfZeilen(pdf), { QStringLiteral("Gesamtsumme: 119,70 €") }));
        QVERIFY(m_meldungen.gezeigt.isEmpty());

        // Scheitert die Ausgabe mittendrin (hier die Abfrage des Berichts), bleibt die alte Datei.
        schreiben();
        // The preview is already open, yet the export runs the stored query again. Pointing it at
        // a table that does not exist makes the output fail after it has begun.
        u.sql(QStringLiteral("UPDATE MSysAbfragen SET SQL = 'SELECT Betrag FROM GibtEsNicht' "
                             "WHERE Name = 'qryrptSepaListe'"));
        QVERIFY(!f->pdfExportieren(pdf));
        QCOMPARE(m_meldungen.gezeigt.size(), 1);
        QCOMPARE(m_meldungen.gezeigt.first().symbol, Symbol::Fehler);
        QCOMPARE(inhalt(), QByteArray("alte Liste"));
        // The pattern would also find a half-written file with a similar name beside the target;
        // only the old list may remain.
        QCOMPARE(QDir(u.programmordner()).entryList({ QStringLiteral("liste*") }, QDir::Files),
            QStringList { QStringLiteral("liste.pdf") });

        // Ein Ordner, der keiner ist (hier eine Datei), nimmt keine Datei auf.
        m_meldungen.gezeigt.clear();
        QVERIFY(!f->pdfExportieren(pdf + QStringLiteral("/export.pdf")));
        QCOMPARE(m_meldungen.gezeigt.size(), 1);
        QVERIFY(m_meldungen.gezeigt.first().text.startsWith(QStringLiteral("Der Zugriff wurde verweigert!")));
        QCOMPARE(inhalt(), QByteArray("alte Liste"));
        QCOMPARE(offeneVorschauen().size(), 1);
    }

    void zoomStufen()
    {
        Testumgebung u;
        anlegen(u);
        frmBerichtVorschau* f = BerichtVorschauDrucken(sepaListe(7));
        QVERIFY(f);
        f->resize(900, 700);
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f));
        const auto* seite = f->findChild<QLabel*>(QStringLiteral("lblSeite"));
        const QWidget* flaeche = f->findChild<QScrollArea*>()->viewport();
        // Reads the pixmap anew on each call, because a zoom step or a resize replaces it.
        const auto groesse = [seite] { return seite->pixmap().size(); };
        const auto zoom = [f](const QVariant& stufe) { f->cmbZoom()->setCurrentIndex(f->cmbZoom()->findData(stufe)); };
        zoom(100);
        const QSize hundert = groesse();
        zoom(50);
        // Two pixels of play cover rounding: a page 827 wide at 100 may be 413 or 414 at 50, and
        // doubling gives 826 or 828.
        QVERIFY(qAbs(groesse().width() * 2 - hundert.width()) <= 2);
        zoom(200);
        QVERIFY(qAbs(groesse().width() - hundert.width() * 2) <= 2);
        // Die Seite füllt die Breite der Fläche, ganz gezeigt passt sie hinein.
        f->cmbZoom()->setCurrentText(QStringLiteral("Seitenbreite"));
        QVERIFY(groesse().width() <= flaeche->width());
        // Up to 40 pixels may stay free, which leaves room for a margin but still catches a page
        // that does not fill the width.
        QVERIFY(groesse().width() >= flaeche->width() - 40);
        f->cmbZoom()->setCurrentText(QStringLiteral("Ganze Seite"));
        QVERIFY(groesse().height() <= flaeche->height());
        QVERIFY(groesse().width() <= flaeche->width());
        // Sie folgt dem Fenster.
        const QSize vorher = groesse();
        f->resize(700, 500);
        // The new size reaches the page through events, so the check is repeated until it holds.
        // "Ganze Seite" is still chosen, so a lower window must give a lower page.
        QTRY_VERIFY(groesse().height() < vorher.height());
        QCOMPARE(f->seite(), 1);
    }

    void schliessenWaehrendDesUmbruchs()
    {
        Testumgebung u;
        anlegen(u);
        grosserLauf(u, 30, 3000);
        // QPointer turns null when the window is deleted, which lets the test watch the deletion
        // without touching freed memory.
        QPointer<frmBerichtVorschau> f = BerichtVorschauDrucken(sepaListe(30));
        QVERIFY(f);
        f->seiteZeigen(3);
        QCoreApplication::processEvents();
        // Guards the test's own premise: if all pages were already broken here, closing the window
        // would not interrupt anything.
        QVERIFY(!f->vollstaendig());
        QVERIFY(f->close());
        QTRY_VERIFY(f.isNull());
        // Gives leftover events of the deleted window time to run, so that a late access to it
        // would show up here.
        QTest::qWait(50);
        // Die Berichtsverbindung ist danach frei für den nächsten Bericht.
        frmBerichtVorschau* neu = BerichtVorschauDrucken(sepaListe(7));
        QVERIFY(neu);
        QTRY_VERIFY(neu->vollstaendig());
        QVERIFY(m_meldungen.gezeigt.isEmpty());
    }

    void grosserBerichtZeigtErsteSeiteVorDemUmbruchAllerSeiten()
    {
        Testumgebung u;
        anlegen(u);
        grosserLauf(u, 30, 3000);
        frmBerichtVorschau* f = BerichtVorschauDrucken(sepaListe(30));
        QVERIFY(f);
        QCOMPARE(f->seite(), 1);
        // No event loop has run since the call, so the first page is there while the remaining
        // pages are still to be broken.
        QVERIFY(!f->vollstaendig());
        // Far longer than the default wait of QTRY_VERIFY, since thousands of lines have to be
        // laid out on a slow machine too.
        QTRY_VERIFY_WITH_TIMEOUT(f->vollstaendig(), 60000);
        const int seiten = f->bekannteSeiten();
        QVERIFY2(seiten > 40, qPrintable(QString::number(seiten)));
        f->seiteZeigen(seiten);
        QCOMPARE(f->seite(), seiten);
        f->seiteZeigen(seiten / 2);
        QCOMPARE(f->seite(), seiten / 2);
        // A page past the end is ignored, not clamped: with 60 pages, asking for 65 leaves the
        // preview on page 30.
        f->seiteZeigen(seiten + 5);
        QCOMPARE(f->seite(), seiten / 2);
        // Changing the zoom redraws the current page and must not jump back to the first.
        f->cmbZoom()->setCurrentIndex(f->cmbZoom()->findData(200));
        QCOMPARE(f->seite(), seiten / 2);
    }
};

// The class with Q_OBJECT lives in this source file, so its generated moc code has to be included
// after it.
QTEST_MAIN(tst_Berichtsvorschau)
#include "tst_Berichtsvorschau.moc"
