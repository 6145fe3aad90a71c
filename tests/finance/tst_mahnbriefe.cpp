#include "Bedienung.h"
#include "Einstellungen.h"
#include "Mahnbrief.h"
#include "Meldungsfaenger.h"
#include "Sitzung.h"
#include "Testumgebung.h"
#include "Textverarbeitung.h"
#include "Textvorlage.h"
#include "frmMahnungen.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QXmlStreamReader>

#include <zip.h>

namespace {

// WordNs is the bare namespace URI and gets its xmlns attribute in docxDokument, whereas OdfNs
// already holds complete xmlns declarations. The two are not interchangeable.
const QString WordNs = QStringLiteral("http://schemas.openxmlformats.org/wordprocessingml/2006/main");
const QString OdfNs = QStringLiteral("xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                                     "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"");

using Eintraege = QList<QPair<QByteArray, QByteArray>>;

/// Ein ZIP-Archiv mit den Einträgen, wie es Textverarbeitungen schreiben.
void zipSchreiben(const QString& pfad, const Eintraege& eintraege)
{
    // The QVERIFY and QCOMPARE checks here return from this helper only. A failure is recorded for
    // the running test, but the caller carries on with its next line.
    int code = 0;
    // ZIP_TRUNCATE drops the content of an archive already at this path, so no old entries survive
    // a second write.
    zip_t* archiv = zip_open(QFile::encodeName(pfad).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    QVERIFY(archiv);
    for (const auto& [name, inhalt] : eintraege) {
        // The last argument 0 tells libzip not to take over the buffer. It does not copy the bytes
        // either, so the entries must stay alive until zip_close, which the reference parameter
        // ensures for the length of this call.
        zip_source_t* quelle = zip_source_buffer(archiv, inhalt.constData(), zip_uint64_t(inhalt.size()), 0);
        QVERIFY(zip_file_add(archiv, name.constData(), quelle, ZIP_FL_OVERWRITE) >= 0);
    }
    // libzip writes the archive only here. Reading errors in the sources or a full disk therefore
    // show up in this result and not in the zip_file_add calls above.
    QCOMPARE(zip_close(archiv), 0);
}

// Unpacks one entry completely into memory. A missing archive and a missing entry both give an
// empty array, so a test that expects content fails in its comparison and not in here.
QByteArray zipEintrag(const QString& pfad, const char* name)
{
    int code = 0;
    zip_t* archiv = zip_open(QFile::encodeName(pfad).constData(), ZIP_RDONLY, &code);
    if (!archiv)
        return {};
    zip_stat_t info;
    QByteArray inhalt;
    if (zip_stat(archiv, name, 0, &info) == 0) {
        // The buffer takes the unpacked size from zip_stat, because zip_fread delivers unpacked
        // bytes.
        inhalt.resize(qsizetype(info.size));
        zip_file_t* datei = zip_fopen(archiv, name, 0);
        zip_fread(datei, inhalt.data(), info.size);
        zip_fclose(datei);
    }
    // Nothing was changed, so the archive is discarded and not closed with a write.
    zip_discard(archiv);
    return inhalt;
}

// Wraps a body in the smallest main document the tests need. The empty w:sectPr behind the body
// doubles as the end marker for rumpfLesen. The two-argument form of arg() replaces both places in
// one pass, so a percent sign with a digit inside the body would not be taken for a place marker.
QByteArray docxDokument(const QString& rumpf)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                          "<w:document xmlns:w=\"%1\"><w:body>%2<w:sectPr/></w:body></w:document>")
        .arg(WordNs, rumpf)
        .toUtf8();
}

// The .odt counterpart of docxDokument. Here the closing office:text tag is what rumpfLesen looks
// for as the end of the body.
QByteArray odtDokument(const QString& rumpf)
{
    return QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-content %1 office:version=\"1.3\">"
        "<office:body><office:text>%2</office:text></office:body></office:document-content>")
        .arg(OdfNs, rumpf)
        .toUtf8();
}

/// Eine Vorlage mit dem Haupttext @p rumpf im Format @p docx (sonst .odt).
void vorlageSchreiben(const QString& pfad, bool docx, const QString& rumpf)
{
    // Each format gets its main text plus one companion entry. In the .odt the mimetype entry
    // comes first, as the OpenDocument package format asks, and textmarkeFuellen later checks that
    // it survives in the copy.
    if (docx)
        zipSchreiben(pfad,
            { { "[Content_Types].xml", "<?xml version=\"1.0\"?><Types/>" },
                { "word/document.xml", docxDokument(rumpf) } });
    else
        zipSchreiben(
            pfad, { { "mimetype", "application/vnd.oasis.opendocument.text" }, { "content.xml", odtDokument(rumpf) } });
}

/// Der Haupttext zwischen den Rahmenelementen, wie vorlageSchreiben ihn einsetzte.
QString rumpfLesen(const QString& pfad, bool docx)
{
    // Cuts the body out by plain string search instead of parsing it. Comparisons with the result
    // are exact, so attribute order, spacing and the way characters are escaped all count. The
    // body itself must not contain the end marker, because the first one found ends the cut.
    const QString xml = QString::fromUtf8(zipEintrag(pfad, docx ? "word/document.xml" : "content.xml"));
    const QString anfang = docx ? QStringLiteral("<w:body>") : QStringLiteral("<office:text>");
    const QString ende = docx ? QStringLiteral("<w:sectPr/>") : QStringLiteral("</office:text>");
    // Start is the position behind the opening marker. For "<w:body><w:p/><w:sectPr/>" at offset 0
    // that gives a = 8, the end marker is found at 14, and the six characters "<w:p/>" are
    // returned.
    const qsizetype a = xml.indexOf(anfang) + anfang.size();
    return xml.mid(a, xml.indexOf(ende) - a);
}

/// Je Absatz sein Text: eine Vorlage aus briefvorlage() liest sich als "Textmarke=Wert".
QStringList absatztexte(const QByteArray& xml)
{
    // Compares the local name only, so w:p and text:p both open a new paragraph. Text from all
    // runs or spans inside it is joined, and text ahead of the first paragraph is dropped. Broken
    // XML yields a list with just the parser's error text, which then appears in the failed
    // comparison.
    QStringList absaetze;
    QXmlStreamReader r(xml);
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && (r.name() == u"p"))
            absaetze.append(QString());
        else if (r.isCharacters() && !absaetze.isEmpty())
            absaetze.last() += r.text();
    }
    return r.hasError() ? QStringList { r.errorString() } : absaetze;
}

/// Eine Mahnbriefvorlage: ein Absatz je Textmarke, "Name=" und die Marke um einen Platzhalter.
void briefvorlage(const QString& pfad, bool docx, const QStringList& textmarken)
{
    // For the name "Tm_Name" the paragraph reads "Tm_Name=Platzhalter", and only "Platzhalter"
    // lies inside the bookmark. After filling it reads "Tm_Name=Becker, Eva", so the name in front
    // shows which bookmark received which value.
    QString rumpf;
    for (qsizetype i = 0; i < textmarken.size(); ++i) {
        const QString& t = textmarken.at(i);
        // Word pairs the start and end of a bookmark by w:id, so the loop index serves as an id
        // that is unique in the document. OpenDocument pairs them by name and needs no number.
        rumpf += docx ? QStringLiteral("<w:p><w:r><w:t>%1=</w:t></w:r><w:bookmarkStart w:id=\"%2\" w:name=\"%1\"/>"
                                       "<w:r><w:t>Platzhalter</w:t></w:r><w:bookmarkEnd w:id=\"%2\"/></w:p>")
                            .arg(t)
                            .arg(i)
                      : QStringLiteral("<text:p>%1=<text:bookmark-start text:name=\"%1\"/>Platzhalter"
                                       "<text:bookmark-end text:name=\"%1\"/></text:p>")
                            .arg(t);
    }
    vorlageSchreiben(pfad, docx, rumpf);
}

// The order matters: briefvorlage writes the paragraphs in this order, and
// mahnbriefMitAllenTextmarken lists its expected values in the same order. A new bookmark needs
// its value added there at the same position.
const QStringList AlleTextmarken { QStringLiteral("TM_Mitgliedsnummer"), QStringLiteral("TM_Datum"),
    QStringLiteral("Tm_Anrede"), QStringLiteral("Tm_Name"), QStringLiteral("Tm_Strasse"), QStringLiteral("Tm_PLZ_Ort"),
    QStringLiteral("Tm_Betrag"), QStringLiteral("TM_PersönlicheAnrede"), QStringLiteral("TM_Zahlungsdatum"),
    QStringLiteral("TM_Zusatzkosten"), QStringLiteral("TM_GesamtBetrag"), QStringLiteral("Tm_IBAN"),
    QStringLiteral("Tm_BIC"), QStringLiteral("Tm_MandatsID"), QStringLiteral("Tm_AusgestelltAm"),
    QStringLiteral("Tm_SEPAID") };

/**
 * Ein Ersatz für soffice vorn im Suchpfad: schreibt jeden Aufruf mit und hebt die gedruckte Datei
 * auf. "Fehlt" lässt den Suchpfad ohne jedes soffice, "Dauert" braucht für jeden Druck eine Sekunde.
 */
class FalscheTextverarbeitung {
public:
    // "Scheitert" still logs the call and keeps the file before it ends with exit code 3. Tests
    // can therefore tell a failed print (one call) from a print that was not started (no call).
    enum class Modus { Druckt, Scheitert, Fehlt, Dauert };

    // Remembers PATH before changing it, so an instance must exist before the code under test
    // looks for soffice. An instance created inside the lifetime of another restores the outer
    // one's PATH when it ends.
    explicit FalscheTextverarbeitung(Modus modus = Modus::Druckt)
        : m_pfadVorher(qgetenv("PATH"))
    {
        const QString ordner = m_ordner.path();
        if (modus == Modus::Fehlt) {
            // The folder "leer" is not created. PATH then names nothing but a missing folder, and
            // a soffice installed on the machine cannot be found through it.
            qputenv("PATH", QFile::encodeName(QDir(ordner).filePath(QStringLiteral("leer"))));
            return;
        }
        QFile skript(QDir(ordner).filePath(QStringLiteral("soffice")));
        if (!skript.open(QIODevice::WriteOnly))
            qFatal("soffice-Ersatz lässt sich nicht schreiben");
        // The script appends all arguments as one line, each followed by a tab. Its empty for loop
        // leaves the last argument, the file to print, in "datei", and the line count of the log
        // numbers the copy. The second call with x.docx thus creates brief2-x.docx. Copying comes
        // before the optional sleep and the exit, so slow and failing runs keep their file too.
        skript.write(QStringLiteral("#!/bin/sh\nordner='%1'\nprintf '%s\\t' \"$@\" >> \"$ordner/aufrufe.txt\"\n"
                                    "printf '\\n' >> \"$ordner/aufrufe.txt\"\n"
                                    "for datei; do :; done\nn=$(wc -l < \"$ordner/aufrufe.txt\" | tr -d ' ')\n"
                                    "cp \"$datei\" \"$ordner/brief$n-$(basename \"$datei\")\"\n%3exit %2\n")
                         .arg(ordner)
                         .arg(modus == Modus::Scheitert ? 3 : 0)
                         .arg(modus == Modus::Dauert ? QStringLiteral("sleep 1\n") : QString())
                         .toUtf8());
        // Closing flushes the script to disk. It also has to happen before the script is run,
        // since Linux refuses to execute a file that is still open for writing.
        skript.close();
        // Without the execute bit a search through PATH would pass over the file.
        skript.setPermissions(skript.permissions() | QFileDevice::ExeOwner);
        qputenv("PATH", QFile::encodeName(ordner) + ':' + m_pfadVorher);
    }
    // The destructor body runs before the members are destroyed, so PATH no longer points to the
    // temporary folder when that folder is deleted.
    ~FalscheTextverarbeitung() { qputenv("PATH", m_pfadVorher); }

    /// Je Aufruf eine Zeile, die Argumente durch Tabulatoren getrennt.
    QStringList aufrufe() const
    {
        // The log is created by the first call. No file therefore means no call, and the empty
        // list is the correct answer.
        QFile f(QDir(m_ordner.path()).filePath(QStringLiteral("aufrufe.txt")));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }
    /// Die gedruckten Dateien in der Reihenfolge des Drucks.
    QStringList briefe() const
    {
        // The call number directly follows "brief", so sorting by name gives the order of printing
        // while that number has one digit. The tests here stay at three calls or fewer.
        QStringList pfade;
        for (const QFileInfo& i :
            QDir(m_ordner.path()).entryInfoList({ QStringLiteral("brief*") }, QDir::Files, QDir::Name))
            pfade.append(i.filePath());
        return pfade;
    }

private:
    // Holds the script, the log and the copied letters, and removes them with the object. Paths
    // returned by briefe() are usable only while the instance lives.
    QTemporaryDir m_ordner;
    QByteArray m_pfadVorher;
};

// Returns the folder below the program folder in which the printing code finds its templates, and
// creates it on demand. Calling it repeatedly is fine, since mkpath also succeeds for an existing
// folder.
QString schriftverkehr(const Testumgebung& u)
{
    const QString ordner = QDir(u.programmordner()).filePath(QStringLiteral("Schriftverkehr"));
    QDir().mkpath(ordner);
    return ordner;
}

/// Ein Mitglied 2 mit einer zurückgebuchten Position 12,50 und 3,00 Zusatzkosten im Lauf 7.
void rueckbuchungAnlegen(const Testumgebung& u)
{
    // Only changes company 1, so the test environment must already contain that row.
    u.sql(QStringLiteral("UPDATE FirmenstammExtern SET SEPAID = 'DE98ZZZ09999999999' WHERE FirmenID = 1"));
    // The street contains an ampersand, angle brackets and quotes, so that a value from the
    // database has to pass through XML escaping on its way into the letter.
    u.sql(QStringLiteral(
        "INSERT INTO Mitgliederstamm (FirmenID, MitgliederID, AnredeID, Name, Vorname, PAnrede, Strasse, "
        "plz, Ort, IBAN, BIC, MandatsID, AusgestelltAm, NaechsteFaelligkeit, DatumAnlage, Anwender) "
        "VALUES (1, 2, 2, 'Becker', 'Eva', 'Sehr geehrte Frau Becker,', 'Wall & <Graben> \"7\"', '50667', "
        "'Köln', 'DE44500105175407324931', 'INGDDEFFXXX', 'M-NEU', '2025-06-01', '2026-04-10', "
        "'2026-01-02 10:00:00', 'Test')"));
    // IBAN, BIC, mandate and mandate date differ from those of the member above. The letter is
    // expected to show the values of this position, as they were used for the debit, and not the
    // member's newer ones. If both rows held the same values, a mix-up would go unnoticed.
    u.sql(QStringLiteral(
        "INSERT INTO SepaPositionen (SepaIndex, Pos, Art, FirmenID, MitgliederID, Empfaenger, IBAN, BIC, "
        "Betrag, AusfuehrungDatum, RueckbuchungJN, RueckbuchungsBetrag, ZusatzBetrag, MahnungJN, Stufe, "
        "MandatsID, AusgestelltAm) VALUES (7, 0, 'L', 1, 2, 'Eva Becker', 'DE02100400100001000001', "
        "'COBADEFFXXX', 12.5, '2026-03-15', TRUE, 12.5, 3, TRUE, 'Stufe 1', 'M-0002', '2024-02-29')"));
}

/// Kreuzt in der Mahnungsübersicht die Zeilen an und wählt "Drucken ..."; Ausführen bleibt dem Test.
void zumDruckAnkreuzen(frmMahnungen& fenster, std::initializer_list<int> zeilen)
{
    // The row numbers refer to the current order of the model, so sorting has to happen before
    // this call.
    QAbstractItemModel* m = kind<QTreeView>(fenster, QStringLiteral("lvMahnungen"))->model();
    for (int zeile : zeilen)
        QVERIFY(m->setData(m->index(zeile, 0), Qt::Checked, Qt::CheckStateRole));
    // This relies on the entries of the combo box standing in the same order as the values of
    // Funktion.
    kind<QComboBox>(fenster, QStringLiteral("cmbFunktion"))->setCurrentIndex(int(frmMahnungen::Funktion::Drucken));
}

/// Die Absätze aller gedruckten .docx-Briefe nacheinander.
QStringList gedruckteAbsaetze(const FalscheTextverarbeitung& soffice)
{
    // Suitable for .docx letters only. An .odt has no word/document.xml, so its place in the list
    // would be taken by a parser error text.
    QStringList absaetze;
    for (const QString& brief : soffice.briefe())
        absaetze += absatztexte(zipEintrag(brief, "word/document.xml"));
    return absaetze;
}

} // namespace

/**
 * Mahnbriefe: Textmarken in .docx- und .odt-Vorlagen, der Brief aus den Daten einer
 * zurückgebuchten Lastschrift, der Druck über die Textverarbeitung und "Drucken ..." im Fenster.
 */
class tst_mahnbriefe : public QObject {
    Q_OBJECT

    Meldungsfaenger m_meldungen;

private slots:
    // Runs before every test function and every data row. The catcher answers messages with Ok, so
    // the tests need nobody to click, and what was shown can be checked in m_meldungen.gezeigt.
    void init() { m_meldungen.einschalten(Antwort::Ok); }
    void cleanup() { Meldungsfaenger::ausschalten(); }

    // The rows give the body before and after filling. The value itself is the same throughout and
    // stands in textmarkeFuellen. Several rows spell the bookmark as TM_NAME or tm_name although
    // the document says Tm_Name, so the lookup must ignore case, while the spelling in the
    // document must stay as it was.
    void textmarkeFuellen_data()
    {
        QTest::addColumn<bool>("docx");
        QTest::addColumn<QString>("rumpf");
        QTest::addColumn<QString>("textmarke");
        QTest::addColumn<bool>("gefunden");
        QTest::addColumn<QString>("erwartet");

        // The range covers two runs. The first keeps its bold setting and receives the whole text,
        // the second disappears. xml:space="preserve" is added so that leading or trailing blanks
        // of a value are not lost.
        QTest::newRow("docx: Bereich ersetzt, Formatierung bleibt, Zeichen maskiert")
            << true
            << "<w:p><w:bookmarkStart w:id=\"1\" w:name=\"Tm_Name\"/><w:r><w:rPr><w:b/></w:rPr><w:t>Platz</w:t></w:r>"
               "<w:r><w:t>halter</w:t></w:r><w:bookmarkEnd w:id=\"1\"/></w:p>"
            << "TM_NAME" << true
            << "<w:p><w:bookmarkStart w:id=\"1\" w:name=\"Tm_Name\"/><w:r><w:rPr><w:b/></w:rPr><w:t "
               "xml:space=\"preserve\">"
               "Müller &amp; &lt;Söhne&gt; &quot;KG&quot;</w:t></w:r><w:bookmarkEnd w:id=\"1\"/></w:p>";
        // Start and end touch, so there is no run to reuse. A new run without formatting is
        // inserted between them, and "An " in front remains untouched.
        QTest::newRow("docx: Marke ohne Umfang")
            << true
            << "<w:p><w:r><w:t>An </w:t></w:r><w:bookmarkStart w:id=\"0\" w:name=\"Tm_Name\"/><w:bookmarkEnd "
               "w:id=\"0\"/></w:p>"
            << "tm_name" << true
            << "<w:p><w:r><w:t>An </w:t></w:r><w:bookmarkStart w:id=\"0\" w:name=\"Tm_Name\"/><w:r><w:t "
               "xml:space=\"preserve\">"
               "Müller &amp; &lt;Söhne&gt; &quot;KG&quot;</w:t></w:r><w:bookmarkEnd w:id=\"0\"/></w:p>";
        // Runs A and B both give way to the new text, but the start and end of the bookmark
        // "Innen" have to remain. Otherwise that bookmark could no longer be filled afterwards. It
        // ends up empty behind the new run.
        QTest::newRow("docx: eine Marke im Bereich bleibt erhalten")
            << true
            << "<w:p><w:bookmarkStart w:id=\"1\" w:name=\"Tm_Name\"/><w:r><w:t>A</w:t></w:r><w:bookmarkStart "
               "w:id=\"2\" "
               "w:name=\"Innen\"/><w:r><w:t>B</w:t></w:r><w:bookmarkEnd w:id=\"2\"/><w:bookmarkEnd w:id=\"1\"/></w:p>"
            << "Tm_Name" << true
            << "<w:p><w:bookmarkStart w:id=\"1\" w:name=\"Tm_Name\"/><w:r><w:t xml:space=\"preserve\">Müller &amp; "
               "&lt;Söhne&gt; "
               "&quot;KG&quot;</w:t></w:r><w:bookmarkStart w:id=\"2\" w:name=\"Innen\"/><w:bookmarkEnd w:id=\"2\"/>"
               "<w:bookmarkEnd w:id=\"1\"/></w:p>";
        // Removing the range would take out a paragraph boundary and merge or break the
        // paragraphs. So nothing is deleted here: the text goes directly behind the start of the
        // bookmark, and A and B stay.
        QTest::newRow("docx: Marke über zwei Absätze, Text hinter den Anfang")
            << true
            << "<w:p><w:bookmarkStart w:id=\"1\" "
               "w:name=\"Tm_Name\"/><w:r><w:t>A</w:t></w:r></w:p><w:p><w:r><w:t>B</w:t></w:r>"
               "<w:bookmarkEnd w:id=\"1\"/></w:p>"
            << "Tm_Name" << true
            << "<w:p><w:bookmarkStart w:id=\"1\" w:name=\"Tm_Name\"/><w:r><w:t xml:space=\"preserve\">Müller &amp; "
               "&lt;Söhne&gt; "
               "&quot;KG&quot;</w:t></w:r><w:r><w:t>A</w:t></w:r></w:p><w:p><w:r><w:t>B</w:t></w:r><w:bookmarkEnd "
               "w:id=\"1\"/></w:p>";
        // Serves as input and as expected result, which makes any change to the body a failure.
        const QString ohneMarke
            = QStringLiteral("<w:p><w:bookmarkStart w:id=\"1\" "
                             "w:name=\"Tm_Name\"/><w:r><w:t>A</w:t></w:r><w:bookmarkEnd w:id=\"1\"/></w:p>");
        QTest::newRow("docx: fehlende Marke lässt alles stehen")
            << true << ohneMarke << "TM_Zusatzkosten" << false << ohneMarke;

        // A text:bookmark element marks a point and has no end. The value is placed directly
        // behind it, ahead of the full stop, as plain text without a span.
        QTest::newRow("odt: Marke ohne Umfang")
            << false << "<text:p>An <text:bookmark text:name=\"Tm_Name\"/>.</text:p>"
            << "TM_NAME" << true
            << "<text:p>An <text:bookmark text:name=\"Tm_Name\"/>Müller &amp; &lt;Söhne&gt; "
               "&quot;KG&quot;.</text:p>";
        // The value goes into the first span of the range and so keeps its style T1. The loose
        // rest "halter" behind the span is removed.
        QTest::newRow("odt: Bereich mit Zeichenformat")
            << false
            << "<text:p><text:bookmark-start text:name=\"Tm_Name\"/><text:span "
               "text:style-name=\"T1\">Platz</text:span>halter"
               "<text:bookmark-end text:name=\"Tm_Name\"/></text:p>"
            << "tm_name" << true
            << "<text:p><text:bookmark-start text:name=\"Tm_Name\"/><text:span text:style-name=\"T1\">Müller &amp; "
               "&lt;Söhne&gt; "
               "&quot;KG&quot;</text:span><text:bookmark-end text:name=\"Tm_Name\"/></text:p>";
        // Word splits text into runs with rsid attributes and puts spelling marks between them.
        // Within the range the marks and the rsid of the run are gone afterwards, while the italic
        // setting stays. Outside the range even the rsid attributes must be unchanged.
        QTest::newRow("docx: Word-Läufe mit rsid und Rechtschreibmarken")
            << true
            << "<w:p w:rsidR=\"00A1\"><w:r w:rsidRPr=\"00B2\"><w:t xml:space=\"preserve\">Sehr </w:t></w:r>"
               "<w:bookmarkStart w:id=\"3\" w:name=\"Tm_Name\"/><w:proofErr w:type=\"spellStart\"/><w:r "
               "w:rsidR=\"00C3\"><w:rPr><w:i/></w:rPr><w:t>Platz</w:t></w:r><w:proofErr w:type=\"spellEnd\"/><w:r "
               "w:rsidR=\"00C4\"><w:t>halter</w:t></w:r><w:bookmarkEnd w:id=\"3\"/></w:p>"
            << "Tm_Name" << true
            << "<w:p w:rsidR=\"00A1\"><w:r w:rsidRPr=\"00B2\"><w:t xml:space=\"preserve\">Sehr </w:t></w:r>"
               "<w:bookmarkStart w:id=\"3\" w:name=\"Tm_Name\"/><w:r><w:rPr><w:i/></w:rPr><w:t xml:space=\"preserve\">"
               "Müller &amp; &lt;Söhne&gt; &quot;KG&quot;</w:t></w:r><w:bookmarkEnd w:id=\"3\"/></w:p>";
        // Die Stelle der Marke zählt in Zeichen des Textes: Zeichen außerhalb der Grundebene,
        // Entitäten und Zeilenenden davor verschieben sie nicht.
        QTest::newRow("docx: Emoji, Entitäten und CRLF vor der Marke")
            << true
            << QString::fromUtf8(
                   "<w:p><w:r><w:t>\xF0\x9F\x98\x80 &amp;&#228;&#x1F600;</w:t></w:r>\r\n<w:bookmarkStart "
                   "w:id=\"1\" w:name=\"Tm_Name\"/><w:r><w:t>X</w:t></w:r><w:bookmarkEnd w:id=\"1\"/></w:p>")
            << "Tm_Name" << true
            << QString::fromUtf8("<w:p><w:r><w:t>\xF0\x9F\x98\x80 &amp;&#228;&#x1F600;</w:t></w:r>\r\n<w:bookmarkStart "
                                 "w:id=\"1\" w:name=\"Tm_Name\"/><w:r><w:t xml:space=\"preserve\">Müller &amp; "
                                 "&lt;Söhne&gt; &quot;KG&quot;</w:t></w:r>"
                                 "<w:bookmarkEnd w:id=\"1\"/></w:p>");
        // The bookmark lies between the "separate" and "end" parts of a field. These parts and the
        // instruction must survive unchanged, or the field would be left without its beginning or
        // end.
        QTest::newRow("docx: Marke im Ergebnis eines Feldes")
            << true
            << "<w:p><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText xml:space=\"preserve\"> "
               "MERGEFIELD x </w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:bookmarkStart "
               "w:id=\"1\" w:name=\"Tm_Name\"/><w:r><w:t>X</w:t></w:r><w:bookmarkEnd w:id=\"1\"/><w:r><w:fldChar "
               "w:fldCharType=\"end\"/></w:r></w:p>"
            << "Tm_Name" << true
            << "<w:p><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText xml:space=\"preserve\"> "
               "MERGEFIELD x </w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:bookmarkStart "
               "w:id=\"1\" w:name=\"Tm_Name\"/><w:r><w:t xml:space=\"preserve\">Müller &amp; &lt;Söhne&gt; "
               "&quot;KG&quot;</w:t></w:r><w:bookmarkEnd "
               "w:id=\"1\"/><w:r><w:fldChar w:fldCharType=\"end\"/></w:r></w:p>";
        // Here the run is a child of w:fldSimple and not of the paragraph itself. The new run has
        // to stay inside that element.
        QTest::newRow("docx: Marke in einem einfachen Feld")
            << true
            << "<w:p><w:fldSimple w:instr=\" DATE \"><w:bookmarkStart w:id=\"1\" w:name=\"Tm_Name\"/><w:r><w:t>X</w:t>"
               "</w:r><w:bookmarkEnd w:id=\"1\"/></w:fldSimple></w:p>"
            << "Tm_Name" << true
            << "<w:p><w:fldSimple w:instr=\" DATE \"><w:bookmarkStart w:id=\"1\" w:name=\"Tm_Name\"/><w:r><w:t "
               "xml:space=\"preserve\">Müller &amp; &lt;Söhne&gt; &quot;KG&quot;</w:t></w:r><w:bookmarkEnd "
               "w:id=\"1\"/></w:fldSimple></w:p>";
        // Again one string for input and expectation, this time with a point bookmark in an .odt.
        const QString odtOhne = QStringLiteral("<text:p><text:bookmark text:name=\"Tm_Name\"/></text:p>");
        QTest::newRow("odt: fehlende Marke lässt alles stehen")
            << false << odtOhne << "TM_Zusatzkosten" << false << odtOhne;
    }

    // Takes one template through its whole life: open, recognise the format, fill one bookmark,
    // save as a copy. Along the way it checks three times over that the template file itself keeps
    // its main text.
    void textmarkeFuellen()
    {
        QFETCH(bool, docx);
        QFETCH(QString, rumpf);
        QFETCH(QString, textmarke);
        QFETCH(bool, gefunden);
        QFETCH(QString, erwartet);
        QTemporaryDir ordner;
        // Der Name sagt nichts über das Format: es wird am Inhalt erkannt.
        const QString pfad = ordner.filePath(QStringLiteral("Vorlage.doc"));
        vorlageSchreiben(pfad, docx, rumpf);
        // Taken before opening, so that the later comparisons would also notice a change made by
        // opening or filling.
        const QByteArray vorher = zipEintrag(pfad, docx ? "word/document.xml" : "content.xml");

        QString fehler;
        std::optional<Textvorlage> v = Textvorlage::oeffnen(pfad, &fehler);
        QVERIFY2(v, qPrintable(fehler));
        QCOMPARE(v->format(), docx ? Vorlagenformat::Docx : Vorlagenformat::Odt);
        // Tm_Name is present in each row's body, even where the row asks for a different bookmark.
        // The list must show what the document contains, independent of the fill that follows.
        QCOMPARE(v->textmarken().contains(QStringLiteral("Tm_Name")), true);
        // The return value tells whether the bookmark exists. A missing one is not an error: the
        // document can still be saved and must then come out unchanged.
        QCOMPARE(v->fuellen(textmarke, QStringLiteral("Müller & <Söhne> \"KG\"")), gefunden);
        // The ending comes from the recognised format. The template is called Vorlage.doc, yet the
        // copy becomes Brief.docx or Brief.odt, the names under which other programs will
        // recognise the content.
        const QString kopie = ordner.filePath(QStringLiteral("Brief.") + v->dateiendung());
        QVERIFY2(v->speichern(kopie, &fehler), qPrintable(fehler));
        QCOMPARE(rumpfLesen(kopie, docx), erwartet);
        QVERIFY(absatztexte(zipEintrag(kopie, docx ? "word/document.xml" : "content.xml")).size() >= 1);
        QCOMPARE(zipEintrag(pfad, docx ? "word/document.xml" : "content.xml"), vorher);
        if (!docx)
            QCOMPARE(zipEintrag(kopie, "mimetype"), QByteArray("application/vnd.oasis.opendocument.text"));
        // Über die Vorlage selbst schreibt die Vorlage nie.
        QVERIFY(!v->speichern(pfad, &fehler));
        // The refused attempt must not have emptied or shortened the file before it gave up.
        QCOMPARE(zipEintrag(pfad, docx ? "word/document.xml" : "content.xml"), vorher);
    }

    // The rows fix the order of the search: the named file wins if it exists, and a .doc name
    // otherwise leads to .docx and then to .odt.
    void vorlagenpfad_data()
    {
        QTest::addColumn<QStringList>("dateien");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("erwartet");
        // Both newer formats are present here, so this row decides that .docx goes before .odt.
        QTest::newRow("nur .docx") << QStringList { "Mahnung_Stufe1.docx", "Mahnung_Stufe1.odt" }
                                   << "Mahnung_Stufe1.doc"
                                   << "Mahnung_Stufe1.docx";
        QTest::newRow("nur .odt") << QStringList { "Mahnung_Stufe1.odt" } << "Mahnung_Stufe1.doc"
                                  << "Mahnung_Stufe1.odt";
        QTest::newRow(".doc vorhanden") << QStringList { "Mahnung_Stufe1.doc", "Mahnung_Stufe1.docx" }
                                        << "Mahnung_Stufe1.doc"
                                        << "Mahnung_Stufe1.doc";
        // With nothing to be found the original name comes back, so that a later error message can
        // mention the name that was asked for.
        QTest::newRow("keine") << QStringList {} << "Mahnung_Stufe1.doc"
                               << "Mahnung_Stufe1.doc";
        // The fallback applies to .doc names. A name with .docx is returned as given, even though
        // an .odt of the same base name lies beside it.
        QTest::newRow(".docx genannt") << QStringList { "Brief.odt" } << "Brief.docx"
                                       << "Brief.docx";
    }

    void vorlagenpfad()
    {
        QFETCH(QStringList, dateien);
        QFETCH(QString, name);
        QFETCH(QString, erwartet);
        QTemporaryDir ordner;
        // Empty files are enough, because only the presence of a file matters for the search and
        // none is opened as a template.
        for (const QString& d : dateien) {
            QFile f(ordner.filePath(d));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        QCOMPARE(Textvorlage::pfadAufloesen(ordner.path(), name), ordner.filePath(erwartet));
    }

    // "art" selects how the test builds the bad file, and "grund" is a piece of the error text
    // that must appear. The different reasons matter, since a user can act on "zu groß"
    // differently than on "gibt es nicht".
    void unbrauchbareVorlagen_data()
    {
        QTest::addColumn<QString>("art");
        QTest::addColumn<QString>("grund");
        QTest::newRow("fehlt") << "fehlt"
                               << "gibt es nicht";
        QTest::newRow("altes Word-Format") << "binaer"
                                           << "kein Dokument";
        QTest::newRow("ZIP ohne Text") << "leeresZip"
                                       << "kein Dokument";
        QTest::newRow("kaputtes XML") << "kaputt"
                                      << "kein gültiges XML";
        QTest::newRow("übergroßer Text") << "gross"
                                         << "zu groß";
    }

    void unbrauchbareVorlagen()
    {
        QFETCH(QString, art);
        QFETCH(QString, grund);
        QTemporaryDir ordner;
        const QString pfad = ordner.filePath(QStringLiteral("Vorlage.doc"));
        // The kind "fehlt" has no branch on purpose: the path then leads to no file at all.
        if (art == QLatin1String("binaer")) {
            QFile f(pfad);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // This content is not a ZIP archive. The expected reason is the same as for a ZIP that
            // lacks a main text.
            f.write(QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(512, '\0'));
        } else if (art == QLatin1String("leeresZip")) {
            zipSchreiben(pfad, { { "mimetype", "text/plain" } });
        } else if (art == QLatin1String("kaputt")) {
            // The entry has the right name, but w:body is not closed. The file therefore passes as
            // a .docx and fails only when its XML is read.
            zipSchreiben(pfad, { { "word/document.xml", "<w:document><w:body></w:document>" } });
        } else if (art == QLatin1String("gross")) {
            // Komprimiert wenige Kilobyte, entpackt größer als erlaubt.
            zipSchreiben(pfad, { { "word/document.xml", QByteArray(Textvorlage::HoechsteTextgroesse + 1, ' ') } });
        }
        QString fehler;
        // An empty optional alone is not enough; the reason has to be filled in as well, as the
        // next line checks.
        QVERIFY(!Textvorlage::oeffnen(pfad, &fehler));
        QVERIFY2(fehler.contains(grund), qPrintable(fehler));
    }

    void mahnbriefMitAllenTextmarken_data()
    {
        QTest::addColumn<bool>("docx");
        QTest::newRow("docx") << true;
        QTest::newRow("odt") << false;
    }

    // Follows one letter from the database rows to the file handed to soffice. It checks the
    // command line, every bookmark's value, and what is left on disk afterwards.
    void mahnbriefMitAllenTextmarken()
    {
        QFETCH(bool, docx);
        Testumgebung u;
        rueckbuchungAnlegen(u);
        const QString vorlage = QDir(schriftverkehr(u)).filePath(docx ? "Mahnung_Stufe1.docx" : "Mahnung_Stufe1.odt");
        briefvorlage(vorlage, docx, AlleTextmarken);
        QFile datei(vorlage);
        QVERIFY(datei.open(QIODevice::ReadOnly));
        // Compares the whole file later and not just its main text, so even a repacked archive
        // with the same content would be noticed.
        const QByteArray vorlageVorher = datei.readAll();
        datei.close();

        FalscheTextverarbeitung soffice;
        // Company 1, member 2 and run 7 match the rows of rueckbuchungAnlegen. The date is passed
        // in so that the expected dates in the letter do not depend on the day of the test run.
        const Mahnbriefergebnis e = MahnungInWordDrucken(1, 2, 7, QStringLiteral("Stufe 1"), QDate(2026, 3, 20));
        QVERIFY2(e.gedruckt, qPrintable(e.meldung));
        QCOMPARE(e.meldung, QString());

        const QStringList briefe = soffice.briefe();
        QCOMPARE(briefe.size(), 1);
        const QStringList aufrufe = soffice.aufrufe();
        QCOMPARE(aufrufe.size(), 1);
        const QStringList argumente = aufrufe.first().split(u'\t', Qt::SkipEmptyParts);
        // Each logged line ends with a tab, whose empty last part is skipped. Five remain: two
        // switches, the profile setting, -p and the file.
        QCOMPARE(argumente.size(), 5);
        QCOMPARE(argumente.mid(0, 2), QStringList({ "--headless", "--norestore" }));
        // The setting names a profile folder for LibreOffice and must be a file URL, hence the
        // three slashes. With a profile of its own the print does not get handed to a LibreOffice
        // the user already has open.
        QVERIFY2(
            argumente.at(2).startsWith(QLatin1String("-env:UserInstallation=file:///")), qPrintable(argumente.at(2)));
        QCOMPARE(argumente.at(3), QStringLiteral("-p"));
        // What gets printed is a filled copy. Its ending must match the format.
        QVERIFY(argumente.at(4) != vorlage);
        QVERIFY(argumente.at(4).endsWith(docx ? QLatin1String(".docx") : QLatin1String(".odt")));
        // The total is 12.50 + 3.00 = 15.50, and the payment date is 20.03. plus ten days,
        // 30.03.2026. Bank details and mandate are those of the position. The street appears
        // unescaped because absatztexte reads parsed text.
        QCOMPARE(absatztexte(zipEintrag(briefe.first(), docx ? "word/document.xml" : "content.xml")),
            QStringList({ "TM_Mitgliedsnummer=2", "TM_Datum=20.03.2026", "Tm_Anrede=Frau", "Tm_Name=Becker, Eva",
                "Tm_Strasse=Wall & <Graben> \"7\"", "Tm_PLZ_Ort=50667 Köln", "Tm_Betrag=12,50",
                "TM_PersönlicheAnrede=Sehr geehrte Frau Becker,", "TM_Zahlungsdatum=30.03.2026", "TM_Zusatzkosten=3,00",
                "TM_GesamtBetrag=15,50", "Tm_IBAN=DE02100400100001000001", "Tm_BIC=COBADEFFXXX", "Tm_MandatsID=M-0002",
                "Tm_AusgestelltAm=29.02.2024", "Tm_SEPAID=DE98ZZZ09999999999" }));
        // Die Vorlage ist danach Byte für Byte dieselbe, der gedruckte Brief ist fort.
        QVERIFY(datei.open(QIODevice::ReadOnly));
        QCOMPARE(datei.readAll(), vorlageVorher);
        QVERIFY(!QFileInfo::exists(argumente.at(4)));
    }

    // Ten calendar days, counted across the ends of months and years. 20 February 2026 leads to 2
    // March because the month has 28 days, while 25 February 2024 leads to 6 March because that
    // one has 29.
    void zahlungsfristZehnTage_data()
    {
        QTest::addColumn<QDate>("heute");
        QTest::addColumn<QString>("frist");
        QTest::newRow("Monatsende") << QDate(2026, 1, 25) << "04.02.2026";
        QTest::newRow("Februar") << QDate(2026, 2, 20) << "02.03.2026";
        QTest::newRow("Schaltjahr") << QDate(2024, 2, 25) << "06.03.2024";
        QTest::newRow("Jahreswechsel") << QDate(2025, 12, 28) << "07.01.2026";
    }

    void zahlungsfristZehnTage()
    {
        QFETCH(QDate, heute);
        QFETCH(QString, frist);
        Testumgebung u;
        rueckbuchungAnlegen(u);
        briefvorlage(QDir(schriftverkehr(u)).filePath(QStringLiteral("Mahnung_Stufe1.docx")), true,
            { QStringLiteral("TM_Datum"), QStringLiteral("TM_Zahlungsdatum") });
        FalscheTextverarbeitung soffice;
        QVERIFY(MahnungInWordDrucken(1, 2, 7, QStringLiteral("Stufe 1"), heute).gedruckt);
        // value(0) gives an empty path if nothing was printed. The comparison then fails with a
        // readable text instead of an index out of range.
        QCOMPARE(absatztexte(zipEintrag(soffice.briefe().value(0), "word/document.xml")),
            QStringList({ "TM_Datum=" + heute.toString(QStringLiteral("dd.MM.yyyy")), "TM_Zahlungsdatum=" + frist }));
    }

    /// Mehrere zurückgebuchte Positionen eines Mitglieds im selben Lauf: ein Brief über die Summe.
    void mehrerePositionenEinesLaufs()
    {
        Testumgebung u;
        rueckbuchungAnlegen(u);
        // This second returned position names no Stufe, and the letter for "Stufe 1" must still
        // include it.
        u.sql(QStringLiteral(
            "INSERT INTO SepaPositionen (SepaIndex, Pos, Art, FirmenID, MitgliederID, Betrag, "
            "RueckbuchungJN, RueckbuchungsBetrag, ZusatzBetrag) VALUES (7, 1, 'L', 1, 2, 5, TRUE, 5, 1.25)"));
        // Not returned, so its 9.00 must not appear in any sum.
        u.sql(QStringLiteral(
            "INSERT INTO SepaPositionen (SepaIndex, Pos, Art, FirmenID, MitgliederID, Betrag, "
            "RueckbuchungJN, RueckbuchungsBetrag, ZusatzBetrag) VALUES (7, 2, 'L', 1, 2, 9, FALSE, 0, 0)"));
        briefvorlage(QDir(schriftverkehr(u)).filePath(QStringLiteral("Mahnung_Stufe1.docx")), true,
            { QStringLiteral("Tm_Betrag"), QStringLiteral("TM_Zusatzkosten"), QStringLiteral("TM_GesamtBetrag") });
        FalscheTextverarbeitung soffice;
        QVERIFY(MahnungInWordDrucken(1, 2, 7, QStringLiteral("Stufe 1")).gedruckt);
        // 12.50 + 5.00 = 17.50 and 3.00 + 1.25 = 4.25, together 21.75.
        QCOMPARE(absatztexte(zipEintrag(soffice.briefe().value(0), "word/document.xml")),
            QStringList({ "Tm_Betrag=17,50", "TM_Zusatzkosten=4,25", "TM_GesamtBetrag=21,75" }));
    }

    // "stufe" is what the call asks for, "positionsstufe" what the database holds. "gedruckt"
    // counts the calls of soffice and does not mean success: the failing print has the value 1 and
    // a message.
    void ohneBriefOderMitFehler_data()
    {
        QTest::addColumn<QString>("stufe");
        QTest::addColumn<QString>("positionsstufe");
        QTest::addColumn<qint64>("sepaIndex");
        QTest::addColumn<int>("soffice");
        QTest::addColumn<QString>("meldung");
        QTest::addColumn<int>("gedruckt");
        const int druckt = int(FalscheTextverarbeitung::Modus::Druckt);
        const int fehlt = int(FalscheTextverarbeitung::Modus::Fehlt);
        // A template may leave out bookmarks. The letter is printed without a message, and its
        // total still contains the additional costs.
        QTest::newRow("ohne Zusatzkosten-Marke gedruckt") << "Stufe 3"
                                                          << "Stufe 3" << qint64(7) << druckt << "" << 1;
        // The message names the configured .doc file, even though .docx and .odt would have been
        // accepted too.
        QTest::newRow("Vorlage fehlt") << "Stufe 2"
                                       << "Stufe 2" << qint64(7) << druckt
                                       << "Die Dokumentvorlage 'Mahnung_Stufe2.doc' konnte nicht geöffnet werden !"
                                       << 0;
        // For an unknown stage there is no template name, so the quotes in the message stay empty.
        QTest::newRow("unbekannte Stufe")
            << "Stufe 4"
            << "Stufe 4" << qint64(7) << druckt << "Die Dokumentvorlage '' konnte nicht geöffnet werden !" << 0;
        QTest::newRow("keine Textverarbeitung")
            << "Stufe 1"
            << "Stufe 1" << qint64(7) << fehlt << "Es konnte keine Verbindung zu Word hergestellt werden!" << 0;
        // Only the beginning of the message is given, since the test compares with startsWith and
        // details may follow the colon.
        QTest::newRow("Druck scheitert") << "Stufe 1"
                                         << "Stufe 1" << qint64(7) << int(FalscheTextverarbeitung::Modus::Scheitert)
                                         << "Die Textverarbeitung konnte den Brief nicht drucken:" << 1;
        // Run 8 holds no position for this member. That counts as nothing to do: no letter and no
        // message.
        QTest::newRow("keine Rückbuchung im Lauf") << "Stufe 1"
                                                   << "Stufe 1" << qint64(8) << druckt << "" << 0;
        // There is no template for "Stufe 2" either, yet no message is expected. The positions
        // must therefore be looked up before a missing template is reported.
        QTest::newRow("keine Position dieser Stufe") << "Stufe 2"
                                                     << "Stufe 1" << qint64(7) << druckt << "" << 0;
    }

    void ohneBriefOderMitFehler()
    {
        QFETCH(QString, stufe);
        QFETCH(QString, positionsstufe);
        QFETCH(qint64, sepaIndex);
        QFETCH(int, soffice);
        QFETCH(QString, meldung);
        QFETCH(int, gedruckt);
        Testumgebung u;
        rueckbuchungAnlegen(u);
        // Changes all positions at once, which is fine here because only the one from
        // rueckbuchungAnlegen exists.
        u.sql(QStringLiteral("UPDATE SepaPositionen SET Stufe = '%1'").arg(positionsstufe));
        const QString ordner = schriftverkehr(u);
        // Contains .docx data under a .doc name. Printing "Stufe 1" therefore also depends on the
        // format being recognised by its content.
        briefvorlage(QDir(ordner).filePath(QStringLiteral("Mahnung_Stufe1.doc")), true, AlleTextmarken);
        QStringList ohneZusatzkosten = AlleTextmarken;
        ohneZusatzkosten.removeAll(QStringLiteral("TM_Zusatzkosten"));
        briefvorlage(QDir(ordner).filePath(QStringLiteral("Mahnung_Stufe3.odt")), false, ohneZusatzkosten);

        FalscheTextverarbeitung textverarbeitung { FalscheTextverarbeitung::Modus(soffice) };
        const Mahnbriefergebnis e = MahnungInWordDrucken(1, 2, sepaIndex, stufe);
        // Success needs both: no expected message and an expected call. The two silent rows with 0
        // calls must report false.
        QCOMPARE(e.gedruckt, meldung.isEmpty() && gedruckt == 1);
        QVERIFY2(meldung.isEmpty() ? e.meldung.isEmpty() : e.meldung.startsWith(meldung), qPrintable(e.meldung));
        QCOMPARE(textverarbeitung.aufrufe().size(), gedruckt);
        // Of all rows only "Stufe 3" gets this far, and its template is an .odt. That is why
        // content.xml is read here.
        if (e.gedruckt)
            QVERIFY(absatztexte(zipEintrag(textverarbeitung.briefe().value(0), "content.xml"))
                        .contains(QStringLiteral("TM_GesamtBetrag=15,50")));
    }

    /// Eine eingestellte Textverarbeitung gilt vor dem Suchpfad; fehlt sie, gibt es keine.
    void eingestellteTextverarbeitung()
    {
        Testumgebung u;
        FalscheTextverarbeitung imSuchpfad;
        // Kept as a full path that certainly exists, to be used further down as a valid setting.
        const QString gefunden = Textverarbeitung::programm();
        QVERIFY(gefunden.endsWith(QLatin1String("/soffice")));
        QVERIFY(Einstellungen::schreiben(QLatin1String(Textverarbeitung::ProgrammEinstellung),
            QDir(u.programmordner()).filePath(QStringLiteral("gibt-es-nicht"))));
        QCOMPARE(Textverarbeitung::programm(), QString());
        QVERIFY(Einstellungen::schreiben(QLatin1String(Textverarbeitung::ProgrammEinstellung), gefunden));
        QCOMPARE(Textverarbeitung::programm(), gefunden);
    }

    // Plays through the window with three rows: nothing ticked, two ticked after sorting, and
    // finally a row whose template has been removed. The steps build on each other, because ticks
    // and printed letters carry over.
    void druckenImFenster()
    {
        Testumgebung u;
        rueckbuchungAnlegen(u);
        for (const auto& [nr, name, stufe] :
            QList<std::tuple<int, const char*, const char*>> { { 3, "Cordes", "Stufe 2" }, { 4, "Dahl", "Stufe 1" } }) {
            u.sql(QStringLiteral(
                "INSERT INTO Mitgliederstamm (FirmenID, MitgliederID, AnredeID, Name, Vorname, "
                "NaechsteFaelligkeit, DatumAnlage, Anwender) VALUES (1, %1, 1, '%2', 'Jan', '2026-04-10', "
                "'2026-01-02 10:00:00', 'Test')")
                      .arg(nr)
                      .arg(QLatin1String(name)));
            // The member number also serves as Pos. Positions 3 and 4 thus do not collide with
            // position 0 in the same run 7.
            u.sql(QStringLiteral(
                "INSERT INTO SepaPositionen (SepaIndex, Pos, Art, FirmenID, MitgliederID, Betrag, "
                "AusfuehrungDatum, RueckbuchungJN, RueckbuchungsBetrag, MahnungJN, Stufe) VALUES (7, %1, 'L', 1, "
                "%1, 20, '2026-03-15', TRUE, 20, TRUE, '%2')")
                      .arg(nr)
                      .arg(QLatin1String(stufe)));
        }
        const QString ordner = schriftverkehr(u);
        briefvorlage(QDir(ordner).filePath(QStringLiteral("Mahnung_Stufe1.docx")), true, { QStringLiteral("Tm_Name") });
        briefvorlage(QDir(ordner).filePath(QStringLiteral("Mahnung_Stufe2.odt")), false, { QStringLiteral("Tm_Name") });
        // The window takes no company as a parameter, so the session must be set before it is
        // created.
        sitzung().FirmenID = 1;
        FalscheTextverarbeitung soffice;

        auto* fenster = new frmMahnungen;
        fenster->show();
        auto* liste = kind<QTreeView>(*fenster, QStringLiteral("lvMahnungen"));
        QAbstractItemModel* m = liste->model();
        QCOMPARE(m->rowCount(), 3);
        auto* funktion = kind<QComboBox>(*fenster, QStringLiteral("cmbFunktion"));
        auto* ausfuehren = kind<QPushButton>(*fenster, QStringLiteral("cmdAusfuehren"));
        funktion->setCurrentIndex(int(frmMahnungen::Funktion::Drucken));
        QVERIFY(ausfuehren->isEnabled());

        // Nichts angekreuzt: nichts gedruckt, nichts gemeldet.
        ausfuehren->click();
        QCOMPARE(soffice.aufrufe().size(), 0);
        QVERIFY(m_meldungen.gezeigt.isEmpty());

        // Nach Namen absteigend: Dahl, Cordes, Becker. Angekreuzt werden Becker und Dahl.
        liste->sortByColumn(3, Qt::DescendingOrder);
        QCOMPARE(m->index(0, 3).data().toString(), QStringLiteral("Dahl, Jan"));
        // Ticked in the order 2, 0 on purpose. The letters must come out in the order shown in the
        // list, not in the order of ticking.
        for (int zeile : { 2, 0 }) {
            QVERIFY(m->flags(m->index(zeile, 0)) & Qt::ItemIsUserCheckable);
            QVERIFY(m->setData(m->index(zeile, 0), Qt::Checked, Qt::CheckStateRole));
        }
        ausfuehren->click();
        QVERIFY2(m_meldungen.gezeigt.isEmpty(), qPrintable(m_meldungen.gezeigt.value(0).text));
        QCOMPARE(gedruckteAbsaetze(soffice), QStringList({ "Tm_Name=Dahl, Jan", "Tm_Name=Becker, Eva" }));

        // Eine Zeile ohne Vorlage meldet das; die folgenden werden trotzdem gedruckt.
        QFile::remove(QDir(ordner).filePath(QStringLiteral("Mahnung_Stufe1.docx")));
        // The ticks on Becker and Dahl are still set after the first print. With Cordes added
        // three rows are ticked, two of them with the template that is now gone.
        QVERIFY(m->setData(m->index(1, 0), Qt::Checked, Qt::CheckStateRole));
        ausfuehren->click();
        QCOMPARE(m_meldungen.gezeigt.size(), 2);
        for (const MeldungsInhalt& meldung : std::as_const(m_meldungen.gezeigt)) {
            QCOMPARE(meldung.text,
                QStringLiteral("Die Dokumentvorlage 'Mahnung_Stufe1.doc' konnte nicht geöffnet werden !"));
            QCOMPARE(meldung.symbol, Symbol::Fehler);
        }
        // Two calls from the first print plus the one for Cordes. The rows without a template must
        // not have started soffice.
        QCOMPARE(soffice.aufrufe().size(), 3);
        // Stage 2 uses the .odt template, so this last letter is read through content.xml.
        QCOMPARE(absatztexte(zipEintrag(soffice.briefe().constLast(), "content.xml")),
            QStringList({ "Tm_Name=Cordes, Jan" }));
        fenster->close();
    }

    /// Zwei angekreuzte Positionen eines Mitglieds im selben Lauf ergeben einen Brief, nicht zwei gleiche.
    void zweiZeilenEinesLaufsEinBrief()
    {
        Testumgebung u;
        rueckbuchungAnlegen(u);
        // Same member, same run and same stage as position 0, which leaves the two rows with one
        // shared letter.
        u.sql(QStringLiteral(
            "INSERT INTO SepaPositionen (SepaIndex, Pos, Art, FirmenID, MitgliederID, Betrag, "
            "AusfuehrungDatum, RueckbuchungJN, RueckbuchungsBetrag, MahnungJN, Stufe) VALUES (7, 1, 'L', 1, "
            "2, 5, '2026-03-15', TRUE, 5, TRUE, 'Stufe 1')"));
        briefvorlage(QDir(schriftverkehr(u)).filePath(QStringLiteral("Mahnung_Stufe1.docx")), true,
            { QStringLiteral("Tm_Betrag") });
        sitzung().FirmenID = 1;
        FalscheTextverarbeitung soffice;
        auto* fenster = new frmMahnungen;
        QCOMPARE(kind<QTreeView>(*fenster, QStringLiteral("lvMahnungen"))->model()->rowCount(), 2);
        zumDruckAnkreuzen(*fenster, { 0, 1 });
        kind<QPushButton>(*fenster, QStringLiteral("cmdAusfuehren"))->click();
        QVERIFY(m_meldungen.gezeigt.isEmpty());
        QCOMPARE(soffice.briefe().size(), 1);
        // The single letter asks for both positions, 12.50 + 5.00. A second letter would demand
        // the same sum again.
        QCOMPARE(gedruckteAbsaetze(soffice), QStringList({ "Tm_Betrag=17,50" }));
        fenster->close();
    }

    /**
     * Zwei Positionen eines Mitglieds im selben Lauf in verschiedenen Stufen: je Stufe ein Brief,
     * der nur ihre Position fordert (sonst verlangten beide Briefe die ganze Summe).
     */
    void zweiStufenEinesLaufsJeEinBrief()
    {
        Testumgebung u;
        rueckbuchungAnlegen(u);
        u.sql(QStringLiteral(
            "INSERT INTO SepaPositionen (SepaIndex, Pos, Art, FirmenID, MitgliederID, Betrag, "
            "AusfuehrungDatum, RueckbuchungJN, RueckbuchungsBetrag, ZusatzBetrag, MahnungJN, Stufe) VALUES "
            "(7, 1, 'L', 1, 2, 5, '2026-03-15', TRUE, 5, 1.25, TRUE, 'Stufe 2')"));
        const QStringList marken { QStringLiteral("Tm_Betrag"), QStringLiteral("TM_Zusatzkosten"),
            QStringLiteral("TM_GesamtBetrag") };
        briefvorlage(QDir(schriftverkehr(u)).filePath(QStringLiteral("Mahnung_Stufe1.docx")), true, marken);
        briefvorlage(QDir(schriftverkehr(u)).filePath(QStringLiteral("Mahnung_Stufe2.docx")), true, marken);
        sitzung().FirmenID = 1;
        FalscheTextverarbeitung soffice;
        auto* fenster = new frmMahnungen;
        QCOMPARE(kind<QTreeView>(*fenster, QStringLiteral("lvMahnungen"))->model()->rowCount(), 2);
        zumDruckAnkreuzen(*fenster, { 0, 1 });
        kind<QPushButton>(*fenster, QStringLiteral("cmdAusfuehren"))->click();
        QVERIFY2(m_meldungen.gezeigt.isEmpty(), qPrintable(m_meldungen.gezeigt.value(0).text));
        // First 12.50 + 3.00 = 15.50 for stage 1, then 5.00 + 1.25 = 6.25 for stage 2. Letters
        // that ignored the stage would both show 21.75.
        QCOMPARE(gedruckteAbsaetze(soffice),
            QStringList({ "Tm_Betrag=12,50", "TM_Zusatzkosten=3,00", "TM_GesamtBetrag=15,50", "Tm_Betrag=5,00",
                "TM_Zusatzkosten=1,25", "TM_GesamtBetrag=6,25" }));
        fenster->close();
    }

    /**
     * Während LibreOffice druckt, bleibt das Programm bedienbar (es zeichnet und nimmt Ereignisse
     * an), aber das Fenster selbst nimmt nichts an und lässt sich nicht schließen.
     */
    void fensterWaehrendDesDrucks()
    {
        Testumgebung u;
        rueckbuchungAnlegen(u);
        briefvorlage(QDir(schriftverkehr(u)).filePath(QStringLiteral("Mahnung_Stufe1.docx")), true,
            { QStringLiteral("Tm_Betrag") });
        sitzung().FirmenID = 1;
        FalscheTextverarbeitung soffice { FalscheTextverarbeitung::Modus::Dauert };
        // The QPointer turns null if the window is destroyed. This lets the test notice a deletion
        // during printing instead of using a dangling pointer.
        QPointer<frmMahnungen> fenster = new frmMahnungen;
        fenster->show();
        zumDruckAnkreuzen(*fenster, { 0 });

        // Each start value is the opposite of what is expected. If the timer does not fire during
        // the print, the checks below fail.
        bool waehrenddessen = false, bedienbar = true, geschlossen = true;
        QTimer zwischendurch;
        zwischendurch.setSingleShot(true);
        // The lambda refers to local variables, which is fine because the timer is a local too and
        // ends with this function.
        connect(&zwischendurch, &QTimer::timeout, this, [&] {
            waehrenddessen = true;
            bedienbar = fenster->isEnabled();
            geschlossen = fenster->close();
        });
        zwischendurch.start(300);
        kind<QPushButton>(*fenster, QStringLiteral("cmdAusfuehren"))->click();
        QVERIFY2(waehrenddessen, "Während des Drucks kamen keine Ereignisse an");
        QVERIFY(!bedienbar);
        QVERIFY(!geschlossen);
        QVERIFY(fenster);
        QVERIFY(m_meldungen.gezeigt.isEmpty());
        QCOMPARE(soffice.briefe().size(), 1);
        // The lock must be lifted after the print, and closing must work again.
        QVERIFY(fenster->isEnabled());
        QVERIFY(fenster->close());
    }
};

// Provides main() with the application object that the widgets need. The generated .moc file has
// to be included below, because the class with Q_OBJECT is defined in a .cpp file.
QTEST_MAIN(tst_mahnbriefe)
#include "tst_mahnbriefe.moc"
