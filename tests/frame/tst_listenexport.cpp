/*
 * Checks that a list is written byte for byte as text and CSV, with typed cells as an Excel
 * workbook, and sorted by the values behind its texts. The tests fill the same three members with
 * fuellen(), export them into one temporary folder and read the result back with lesen() or
 * ausZip(). Where the export starts from a view, exportdateiAbfangen() supplies the file name in
 * place of the dialog, and m_meldungen records the message boxes. Both outlast a single test, so
 * cleanup() takes them back each time. The last test uses the real file dialog and closes it
 * through a timer.
 */
#include "Dateimodus.h"
#include "Einstellungen.h"
#include "Geld.h"
#include "Listenbefehle.h"
#include "Listenexport.h"
#include "Listensortierung.h"
#include "Listenwerte.h"
#include "Meldungsfaenger.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QVBoxLayout>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSettings>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QXmlStreamReader>

#include <memory>

#include <unistd.h>

/// Der Export der Listen als Text, CSV und Excel-Arbeitsmappe und ihr Sortieren nach Werten.
class tst_listenexport : public QObject {
    Q_OBJECT

    Meldungsfaenger m_meldungen;
    // One folder serves all tests and disappears with this object. Files written by one test are
    // still there in the next, so each test uses file names of its own.
    QTemporaryDir m_ordner;

private slots:
    // Sends the INI settings of the user scope into the temporary folder. This has to happen
    // before the first test, because exportNurFuerBerechtigte() writes a setting.
    void initTestCase()
    {
        QSettings::setPath(
            QSettings::IniFormat, QSettings::UserScope, m_ordner.filePath(QStringLiteral("einstellungen")));
    }
    // A successful export asks whether to open the file. The prepared answer is No, so that no
    // foreign program is started by the tests.
    void init() { m_meldungen.einschalten(Antwort::Nein); }
    // Runs after a failed test too. The functions given to exportdateiAbfangen() hold references
    // to local variables of the test, so they must be dropped before the next test could call
    // them.
    void cleanup()
    {
        Meldungsfaenger::ausschalten();
        exportdateiAbfangen({});
    }

    void textdateiGenau();
    void csvNurAngehakteZeilen();
    void excelMitTypisiertenZellen();
    void sortierenNachWert_data();
    void sortierenNachWert();
    void exportInReihenfolgeDerAnsicht();
    void kontextmenueNurMitZeilen();
    void fehlschlagWirdGemeldet();
    void exportNurFuerBerechtigte_data();
    void exportNurFuerBerechtigte();
    void dialogSchlaegtEinenNamenInEinemVorhandenenOrdnerVor_data();
    void dialogSchlaegtEinenNamenInEinemVorhandenenOrdnerVor();
};

namespace {

// Builds an item that shows the text and carries the value behind it in Rohwertrolle. The item has
// no owner until appendRow() hands it to the model.
QStandardItem* zelle(const QString& text, const QVariant& roh = {})
{
    auto* z = new QStandardItem(text);
    // Without a value the role stays unset. The names use this: their text is all there is to
    // export and to sort by.
    if (roh.isValid())
        z->setData(roh, Rohwertrolle);
    return z;
}

/// Drei Mitglieder: Nummer, Name, Fälligkeit und Betrag, angezeigt deutsch, dahinter die Werte.
void fuellen(QStandardItemModel& m)
{
    m.setHorizontalHeaderLabels(
        { QStringLiteral("Nr"), QStringLiteral("Name"), QStringLiteral("Fällig"), QStringLiteral("Betrag") });
    // Appends one member. Only the first item is checkable, and it starts unchecked;
    // csvNurAngehakteZeilen() relies on both.
    const auto zeile = [&](qint64 nr, const QString& name, QDate faellig, Geld betrag) {
        auto* erste = zelle(QString::number(nr), nr);
        erste->setCheckable(true);
        m.appendRow({ erste, zelle(name), zelle(faellig.toString(QStringLiteral("dd.MM.yyyy")), faellig),
            zelle(betrag.deutsch() + QStringLiteral(" €"), QVariant::fromValue(betrag)) });
    };
    // The names carry the awkward characters: a line break here, then a semicolon with quotation
    // marks, then a tab. The numbers 7, 12, 3 are deliberately in no sorted order, so an export or
    // sort that leaves the rows alone is noticed.
    zeile(7, QStringLiteral("Müller\r\nGmbH"), QDate(2024, 2, 15), Geld::ausCent(1250));
    zeile(12, QStringLiteral("Öz;\"Anna\""), QDate(2023, 12, 31), Geld::ausCent(123456));
    zeile(3, QStringLiteral("Zöller\tBau"), QDate(2024, 1, 2), Geld::ausCent(900));
}

// A file that cannot be opened gives an empty array, so a missing export fails in the comparison
// that follows and needs no check here.
QByteArray lesen(const QString& datei)
{
    QFile f(datei);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Unpacks one entry to the standard output with "unzip -p". Errors are not reported separately: a
// missing entry or a missing unzip gives an empty array.
QByteArray ausZip(const QString& datei, const QString& eintrag)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), { QStringLiteral("-p"), datei, eintrag });
    unzip.waitForFinished();
    return unzip.readAllStandardOutput();
}

/// Der Zahlenformat-Code jedes Zellformats (Index wie das Attribut s einer Zelle).
QStringList zellformate(const QByteArray& styles)
{
    // Number 0 is a built-in format that needs no numFmt element, so it is entered by hand. Any
    // other number without such an element yields an empty code.
    QHash<QString, QString> codes { { QStringLiteral("0"), QStringLiteral("General") } };
    QStringList formate;
    QXmlStreamReader xml(styles);
    bool inZellformaten = false;
    while (!xml.atEnd()) {
        xml.readNext();
        // The numFmt elements stand before cellXfs in the style sheet, so the codes are complete
        // when the cell formats look them up in this single pass.
        if (xml.isStartElement() && xml.name() == QLatin1String("numFmt"))
            codes.insert(xml.attributes().value(QLatin1String("numFmtId")).toString(),
                xml.attributes().value(QLatin1String("formatCode")).toString());
        // The start tag switches the flag on and the end tag switches it off. Without it the xf
        // elements of cellStyleXfs would be counted too and every index would be shifted.
        if (xml.name() == QLatin1String("cellXfs"))
            inZellformaten = xml.isStartElement();
        if (inZellformaten && xml.isStartElement() && xml.name() == QLatin1String("xf"))
            formate.append(codes.value(xml.attributes().value(QLatin1String("numFmtId")).toString()));
    }
    return formate;
}

} // namespace

// Compares the whole file: byte order mark, tabs between the fields and CRLF after each line. The
// rows are all unchecked and still appear, as the text export does not look at the check marks.
void tst_listenexport::textdateiGenau()
{
    QStandardItemModel m;
    fuellen(m);
    const QString datei = m_ordner.filePath(QStringLiteral("liste.txt"));
    // An empty string means success; otherwise the function returns the error text.
    QCOMPARE(ListeAlsTextSpeichern(m, datei), QString());
    // The line break in "Müller\r\nGmbH" becomes one space. Fields with a quotation mark or a tab
    // are quoted, and inner quotation marks are doubled: Öz;"Anna" turns into "Öz;""Anna""".
    const QByteArray erwartet = QByteArray("\xEF\xBB\xBF") + "Nr\tName\tF\xC3\xA4llig\tBetrag\r\n"
        + "7\tM\xC3\xBCller GmbH\t15.02.2024\t12,50 \xE2\x82\xAC\r\n"
        + "12\t\"\xC3\x96z;\"\"Anna\"\"\"\t31.12.2023\t1.234,56 \xE2\x82\xAC\r\n"
        + "3\t\"Z\xC3\xB6ller\tBau\"\t02.01.2024\t9,00 \xE2\x82\xAC\r\n";
    QCOMPARE(lesen(datei), erwartet);
}

// Unlike the text export, CSV takes only checked rows. With none checked the file still holds the
// heading line, and the second export replaces the first one instead of appending to it.
void tst_listenexport::csvNurAngehakteZeilen()
{
    QStandardItemModel m;
    fuellen(m);
    const QString datei = m_ordner.filePath(QStringLiteral("liste.csv"));
    QCOMPARE(ListeAlsCsvSpeichern(m, datei), QString());
    QCOMPARE(lesen(datei), QByteArray("\xEF\xBB\xBFNr;Name;F\xC3\xA4llig;Betrag\r\n"));

    m.item(1, 0)->setCheckState(Qt::Checked);
    QCOMPARE(ListeAlsCsvSpeichern(m, datei), QString());
    QCOMPARE(lesen(datei),
        QByteArray("\xEF\xBB\xBFNr;Name;F\xC3\xA4llig;Betrag\r\n"
                   "12;\"\xC3\x96z;\"\"Anna\"\"\";31.12.2023;1.234,56 \xE2\x82\xAC\r\n"));
}

void tst_listenexport::excelMitTypisiertenZellen()
{
    if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty())
        QSKIP("unzip fehlt");
    QStandardItemModel m;
    fuellen(m);
    const QString datei = m_ordner.filePath(QStringLiteral("liste.xlsx"));
    // Eine vorhandene Datei wird ersetzt, nicht vorher gelöscht und auch nicht stehen gelassen.
    QFile alt(datei);
    // The old file must really exist with its three bytes, otherwise the replacement below would
    // prove nothing.
    QVERIFY(alt.open(QIODevice::WriteOnly) && alt.write("alt") == 3);
    alt.close();
    QCOMPARE(ListeAlsExcelSpeichern(m, datei), QString());
    // The pattern also finds names with something after ".xlsx", so a left-over temporary file
    // would show up. Test functions run in the order of their declaration:
    // exportNurFuerBerechtigte() puts another .xlsx into this folder and has to stay behind this
    // test.
    QCOMPARE(QDir(m_ordner.path()).entryList({ QStringLiteral("*.xlsx*") }, QDir::Files),
        QStringList { QStringLiteral("liste.xlsx") });

    const QString blatt = QString::fromUtf8(ausZip(datei, QStringLiteral("xl/worksheets/sheet1.xml")));
    const QStringList formate = zellformate(ausZip(datei, QStringLiteral("xl/styles.xml")));
    // Returns type, raw value and number format of one cell. Row 1 holds the headings, so A2 is
    // the number of the first member.
    const auto zelleMit = [&](const QString& ref) {
        const QRegularExpression muster(QStringLiteral("<c r=\"%1\"([^>]*)><v>([^<]*)</v></c>").arg(ref));
        const QRegularExpressionMatch treffer = muster.match(blatt);
        // QVERIFY contains a plain return and cannot be used in a lambda that returns a value. A
        // missing cell therefore ends the whole test program.
        if (!treffer.hasMatch())
            qFatal("Zelle %s fehlt", qPrintable(ref));
        const QRegularExpressionMatch stil
            = QRegularExpression(QStringLiteral("s=\"(\\d+)\"")).match(treffer.captured(1));
        // The attribute s is an index into the cell formats. A cell without it has the default
        // format, hence General.
        const QString format = stil.hasMatch() ? formate.value(stil.captured(1).toInt()) : QStringLiteral("General");
        return QStringList { treffer.captured(1).contains(QLatin1String("t=\"s\"")) ? QStringLiteral("Text")
                                                                                    : QStringLiteral("Zahl"),
            treffer.captured(2), format };
    };
    // Nummer als Zahl, Name als Text, 15.02.2024 als Excel-Tag 45337 mit Datumsformat, 12,50 als Zahl mit zwei Stellen.
    QCOMPARE(zelleMit(QStringLiteral("A2")),
        (QStringList { QStringLiteral("Zahl"), QStringLiteral("7"), QStringLiteral("General") }));
    // The value of a text cell is only its index in the shared strings. So just the type is
    // compared here, and the name itself is looked up in sharedStrings.xml at the end.
    QCOMPARE(zelleMit(QStringLiteral("B2")).constFirst(), QStringLiteral("Text"));
    QCOMPARE(zelleMit(QStringLiteral("C2")),
        (QStringList { QStringLiteral("Zahl"), QStringLiteral("45337"), QStringLiteral("dd.mm.yyyy") }));
    // D3 belongs to the second member: 123456 cents are stored as 1234.56, with a point and
    // without grouping. The German look comes only from the number format.
    QCOMPARE(zelleMit(QStringLiteral("D3")),
        (QStringList { QStringLiteral("Zahl"), QStringLiteral("1234.56"), QStringLiteral("#,##0.00") }));
    QVERIFY(
        QString::fromUtf8(ausZip(datei, QStringLiteral("xl/sharedStrings.xml"))).contains(QStringLiteral("Müller")));
}

void tst_listenexport::sortierenNachWert_data()
{
    QTest::addColumn<int>("spalte");
    QTest::addColumn<QStringList>("nummern");
    // As texts the numbers would be ordered 12, 3, 7.
    QTest::newRow("Nummer nach Zahl") << 0
                                      << QStringList { QStringLiteral("3"), QStringLiteral("7"), QStringLiteral("12") };
    // German order puts Ö next to O: Müller, Öz, Zöller. By character code Öz would come last,
    // giving 7, 3, 12.
    QTest::newRow("Name deutsch") << 1
                                  << QStringList { QStringLiteral("7"), QStringLiteral("12"), QStringLiteral("3") };
    // 31.12.2023 is the earliest day, but as text it would come last and give 3, 7, 12.
    QTest::newRow("Datum nach Tag") << 2
                                    << QStringList { QStringLiteral("12"), QStringLiteral("3"), QStringLiteral("7") };
    // As texts "1.234,56 €" would come before "12,50 €" and "9,00 €", giving 12, 7, 3.
    QTest::newRow("Betrag nach Wert") << 3
                                      << QStringList { QStringLiteral("3"), QStringLiteral("7"), QStringLiteral("12") };
}

// Sorts through the proxy and then reads the member numbers from its column 0, whichever column
// was sorted. The model itself keeps its order.
void tst_listenexport::sortierenNachWert()
{
    QFETCH(int, spalte);
    QFETCH(QStringList, nummern);
    QStandardItemModel m;
    fuellen(m);
    Listensortierung sortierung;
    sortierung.setSourceModel(&m);
    sortierung.sort(spalte, Qt::AscendingOrder);
    QStringList gezeigt;
    for (int z = 0; z < sortierung.rowCount(); ++z)
        gezeigt << sortierung.index(z, 0).data().toString();
    QCOMPARE(gezeigt, nummern);
}

void tst_listenexport::exportInReihenfolgeDerAnsicht()
{
    QStandardItemModel m;
    fuellen(m);
    QTreeView ansicht;
    listeEinrichten(&ansicht, &m);
    // Emits the header's signal directly, so no visible window and no mouse position are needed.
    ansicht.header()->sectionClicked(2); // wie ein Klick auf "Fällig"

    const QString datei = m_ordner.filePath(QStringLiteral("sortiert.txt"));
    QStringList titel;
    // The function gets the dialog's title and returns the chosen path. Collecting the titles also
    // shows that the question was asked exactly once.
    exportdateiAbfangen([&](const QString& t) {
        titel << t;
        return datei;
    });
    TextExport(&ansicht);
    QCOMPARE(titel, QStringList { QStringLiteral("Text Export") });
    const QList<QByteArray> zeilen = lesen(datei).split('\n');
    QVERIFY(zeilen.value(1).startsWith("12\t"));
    QVERIFY(zeilen.value(2).startsWith("3\t"));
    QVERIFY(zeilen.value(3).startsWith("7\t"));
    QCOMPARE(m_meldungen.gezeigt.size(), 1);
    QCOMPARE(
        m_meldungen.gezeigt[0].text, QStringLiteral("Datei %1 erfolgreich erstellt!\nÖffnen der Datei?").arg(datei));
    QVERIFY(m_meldungen.gezeigt[0].jaNein);
}

// An empty list offers no menu, and a direct call of the export stops before asking for a file.
// With rows both entries appear and the first one leads to the Excel export.
void tst_listenexport::kontextmenueNurMitZeilen()
{
    QStandardItemModel m;
    QTreeView ansicht;
    listeEinrichten(&ansicht, &m);
    QCOMPARE(exportmenue(&ansicht, &ansicht), nullptr);
    bool gefragt = false;
    exportdateiAbfangen([&](const QString&) {
        gefragt = true;
        return QString();
    });
    ExcelExport(&ansicht);
    QVERIFY(!gefragt);

    fuellen(m);
    QMenu* menue = exportmenue(&ansicht, &ansicht);
    QVERIFY(menue);
    QStringList texte;
    for (QAction* a : menue->actions())
        texte << a->text();
    QCOMPARE(texte, (QStringList { QStringLiteral("Export (Excel)"), QStringLiteral("Export (Text)") }));
    QStringList titel;
    // An empty path stands for a cancelled dialog. The export then ends silently, which the check
    // for no messages at the end confirms.
    exportdateiAbfangen([&](const QString& t) {
        titel << t;
        return QString();
    });
    menue->actions().constFirst()->trigger();
    QCOMPARE(titel, QStringList { QStringLiteral("Excel Export") });
    QVERIFY(m_meldungen.gezeigt.isEmpty());
}

// The folder "fehlt" does not exist, so the file cannot be created. One error message must appear,
// and it must be longer than its fixed beginning, so that a reason follows. The folder is not
// created on the way.
void tst_listenexport::fehlschlagWirdGemeldet()
{
    QStandardItemModel m;
    fuellen(m);
    QTreeView ansicht;
    listeEinrichten(&ansicht, &m);
    const QString datei = m_ordner.filePath(QStringLiteral("fehlt/liste.xlsx"));
    exportdateiAbfangen([&](const QString&) { return datei; });
    ExcelExport(&ansicht);
    QCOMPARE(m_meldungen.gezeigt.size(), 1);
    QCOMPARE(m_meldungen.gezeigt[0].symbol, Symbol::Fehler);
    QVERIFY(
        m_meldungen.gezeigt[0].text.startsWith(QStringLiteral("Datei %1 konnte nicht erstellt werden!\n").arg(datei)));
    QVERIFY(m_meldungen.gezeigt[0].text.size()
        > QStringLiteral("Datei %1 konnte nicht erstellt werden!\n").arg(datei).size());
    QVERIFY(!QFile::exists(datei));
}

void tst_listenexport::exportNurFuerBerechtigte_data()
{
    QTest::addColumn<QString>("endung");
    QTest::addColumn<QString>("gruppe");
    QTest::addColumn<int>("modus");
    for (const QString& endung : { QStringLiteral("txt"), QStringLiteral("csv"), QStringLiteral("xlsx") }) {
        // Without a group only the owner may read and write (0600); with a group its members may
        // do so too (0660). Others get no access in either case. All three formats are checked, as
        // each has its own function.
        QTest::addRow("%s, nur Besitzer", qPrintable(endung)) << endung << QString() << 0600;
        QTest::addRow("%s, mit Gruppe", qPrintable(endung)) << endung << eigeneGruppe() << 0660;
    }
}

void tst_listenexport::exportNurFuerBerechtigte()
{
    QFETCH(QString, endung);
    QFETCH(QString, gruppe);
    QFETCH(int, modus);
    QStandardItemModel liste;
    fuellen(liste);
    // Eine vorhandene, für alle lesbare Datei gibt ihre Rechte nicht an den neuen Export weiter.
    const QString datei = m_ordner.filePath(QStringLiteral("rechte.") + endung);
    {
        // The block closes the file, so its content is on disk before the permissions are changed
        // and the export replaces it.
        QFile alt(datei);
        QVERIFY(alt.open(QIODevice::WriteOnly));
        alt.write("alter Export");
    }
    QVERIFY(QFile::setPermissions(
        datei, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));

    QVERIFY(Einstellungen::schreiben(QStringLiteral("DateiGruppe"), gruppe));
    QString fehler;
    {
        // With a umask of 0 the system takes no permission bits away, so the resulting mode comes
        // from the export alone. A file created with 0666 would otherwise be able to pass
        // unnoticed under a strict umask. The block limits this to the export.
        UmaskFuerTest umask(0);
        fehler = endung == QLatin1String("xlsx") ? ListeAlsExcelSpeichern(liste, datei)
            : endung == QLatin1String("csv")     ? ListeAlsCsvSpeichern(liste, datei)
                                                 : ListeAlsTextSpeichern(liste, datei);
    }
    // Removed before the first check, because a failing QCOMPARE leaves the function at once and
    // the setting would carry over into later tests.
    Einstellungen::entfernen(QStringLiteral("DateiGruppe"));
    QCOMPARE(fehler, QString());
    QVERIFY(lesen(datei) != "alter Export");
    // Prints the mode in octal on failure, so that 0660 reads as 660 and not as 432.
    QVERIFY2(dateimodus(datei) == modus, qPrintable(QString::number(dateimodus(datei), 8)));
    if (!gruppe.isEmpty())
        QCOMPARE(dateigruppe(datei), qint64(::getegid()));
}

void tst_listenexport::dialogSchlaegtEinenNamenInEinemVorhandenenOrdnerVor_data()
{
    QTest::addColumn<bool>("mitDokumenten");
    QTest::newRow("ohne Ordner der Dokumente") << false;
    QTest::newRow("mit Ordner der Dokumente") << true;
}

void tst_listenexport::dialogSchlaegtEinenNamenInEinemVorhandenenOrdnerVor()
{
    QFETCH(bool, mitDokumenten);
    // Ein Anwender, dessen Heimatordner (noch) keinen Ordner der Dokumente hat, wie auf einem
    // frischen Rechner: der Dialog schlug sonst "Documents" als Dateinamen vor.
    QTemporaryDir heim;
    // Qt finds the documents folder through HOME and the user-dirs.dirs file below
    // XDG_CONFIG_HOME. Both are redirected, otherwise the folder of whoever runs the test would be
    // suggested.
    const QByteArray altesHeim = qgetenv("HOME");
    const QByteArray alteKonfiguration = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", QFile::encodeName(heim.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(heim.filePath(QStringLiteral(".config"))));
    // Restores the environment even when a check leaves the function early. A null value means
    // that the variable was not set, which differs from an empty one, so it is removed again.
    const auto zurueck = qScopeGuard([&] {
        qputenv("HOME", altesHeim);
        if (alteKonfiguration.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", alteKonfiguration);
    });
    const QString dokumente = heim.filePath(QStringLiteral("Documents"));
    if (mitDokumenten)
        QVERIFY(QDir().mkpath(dokumente));
    // An empty function brings back the real file dialog.
    exportdateiAbfangen({});

    QWidget fenster;
    fenster.setWindowTitle(QStringLiteral("Mitglieder (Übersicht)"));
    QStandardItemModel m;
    fuellen(m);
    auto* ansicht = new QTreeView(&fenster);
    listeEinrichten(ansicht, &m);
    fenster.show();
    QString vorgeschlagen;
    // TextExport() blocks while the dialog is open. The timer has to be set before and fires
    // inside the dialog's own event loop, where it reads the suggested name and cancels. If no
    // dialog appears, the name stays empty and the comparison below fails.
    QTimer::singleShot(0, this, [&] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            vorgeschlagen = dialog->selectedFiles().value(0);
            dialog->reject();
        }
    });
    TextExport(ansicht);
    const QFileInfo datei(vorgeschlagen);
    // The name consists of the window title without its brackets and the current date in ISO form.
    QCOMPARE(datei.fileName(),
        QStringLiteral("Mitglieder Übersicht %1.txt").arg(QDate::currentDate().toString(Qt::ISODate)));
    // Without a documents folder the home folder itself is suggested, so the directory exists in
    // both cases.
    QCOMPARE(datei.absolutePath(), mitDokumenten ? dokumente : heim.path());
    QVERIFY(datei.dir().exists());
}

QTEST_MAIN(tst_listenexport)
#include "tst_listenexport.moc"

