/*
 * Exercises the SEPA export from text cleaning up to the finished file on disk, with Qt Test
 * running the slots. The helpers kopf and zahlung supply constant header and payment data, which
 * the tests alter in one or two places and hand to the writer. Results are then read back as raw
 * bytes or through an XML reader and compared with expected values, and files go into temporary
 * folders. The default locale is shared by all tests: it is switched to German before the first
 * one and put back after the last.
 */
#include "Dateimodus.h"
#include "Einstellungen.h"
#include "PainVersion.h"
#include "SepaDatei.h"
#include "SepaListen.h"
#include "SepaSchemaPruefung.h"
#include "SepaText.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <QXmlStreamReader>

#include <libxml/xmlschemas.h>

#include <unistd.h>

/// Die SEPA-Datei: Textbereinigung, Aufbau, Beträge, Schemaprüfung und Schreiben.
class tst_SepaDokument : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this once before the first test and cleanupTestCase once after the last. A
    // failure in here would skip the tests altogether.
    void initTestCase();
    void cleanupTestCase();

    // A slot ending in _data is not a test itself. It fills the table for the slot of the same
    // name, which then runs once per row and fetches the columns by name and type, so column names
    // and QFETCH variables must match exactly.
    void textBereinigen_data();
    void textBereinigen();
    void dateiName_data();
    void dateiName();
    void painListe();
    void sammlerkennungPasstInIhreLaenge_data();
    void sammlerkennungPasstInIhreLaenge();
    void lastschriftarten_data();
    void lastschriftarten();

    void jedeVersionGueltig_data();
    void jedeVersionGueltig();
    void betraegeUnabhaengigVomGebietsschema();
    void kontrollsummeExakt();
    void ueberweisungOhneLastschriftangaben_data();
    void ueberweisungOhneLastschriftangaben();
    void varianten();
    void aufbauDerZeilen();
    void dateiInBekannterForm();
    void ungueltigeDateiWirdNichtGeschrieben_data();
    void ungueltigeDateiWirdNichtGeschrieben();
    void manuellerLaufSichertVorhandeneDatei();

    void entwurfErhaeltNamenErstBeimUebernehmen();
    void verworfenerEntwurfHinterlaesstNichts_data();
    void verworfenerEntwurfHinterlaesstNichts();
    void verwaisteEntwuerfeWerdenEntfernt();
    void dateiUndSicherungNurFuerBerechtigte_data();
    void dateiUndSicherungNurFuerBerechtigte();

private:
    // Default locale as it was before initTestCase changed it, kept so that cleanupTestCase can
    // restore it.
    QLocale m_locale;
    // Folder that takes the place of the user's settings directory. As a member it lives as long
    // as the test object, so it outlasts every test that writes settings, and it is deleted with
    // the object.
    QTemporaryDir m_einstellungen;
};

namespace {

/**
 * Ob eine Datei auch das ISO-Schema ihrer Version erfüllt. Das Programm prüft die Versionen von
 * 2019 nur gegen das engere Schema der Deutschen Kreditwirtschaft; diese Probe zeigt, dass es
 * dabei nichts durchlässt, was das ISO-Schema ablehnte.
 */
bool erfuelltIsoSchema(const QByteArray& xml, const QString& version)
{
    // Schemas are looked up in the compiled-in resources by the bare version name, for example
    // :/sepa/xsd/pain.008.001.08.xsd. If that resource can't be opened the function returns false,
    // so an absent schema makes the test fail instead of passing unnoticed.
    QFile datei(QStringLiteral(":/sepa/xsd/") + version + QStringLiteral(".xsd"));
    if (!datei.open(QIODevice::ReadOnly))
        return false;
    const QByteArray xsd = datei.readAll();
    // The parser context reads straight from the bytes of xsd, so that array has to stay alive
    // until xmlSchemaParse has returned.
    xmlSchemaParserCtxtPtr leser = xmlSchemaNewMemParserCtxt(xsd.constData(), int(xsd.size()));
    xmlSchemaPtr schema = xmlSchemaParse(leser);
    // The context is no longer needed once the schema is built. Freeing it before the null check
    // means the early return below leaks nothing.
    xmlSchemaFreeParserCtxt(leser);
    if (!schema)
        return false;
    xmlSchemaValidCtxtPtr pruefung = xmlSchemaNewValidCtxt(schema);
    // XML_PARSE_NONET keeps libxml2 from fetching anything over the network. The result is null
    // when the bytes are not well-formed XML, which the next line treats as not valid.
    xmlDocPtr dokument = xmlReadMemory(xml.constData(), int(xml.size()), "SEPA.XML", nullptr, XML_PARSE_NONET);
    // libxml2 returns 0 for a valid document, a positive code for a violation and a negative one
    // for an internal error. Comparing with 0 therefore counts both kinds of failure as not valid.
    const bool gueltig = dokument && xmlSchemaValidateDoc(pruefung, dokument) == 0;
    // xmlFreeDoc accepts null, so an unreadable document needs no branch of its own. The
    // validation context refers to the schema and is released before it.
    xmlFreeDoc(dokument);
    xmlSchemaFreeValidCtxt(pruefung);
    xmlSchemaFree(schema);
    return gueltig;
}

// Header with every field filled, including those that only a direct debit uses (LclInstrm, SeqTp,
// GlaeubigerId). The transfer tests depend on that: they show that the writer leaves these values
// out by itself. InitgPty and Name are already cleaned here, so they read "Tierschutzverein
// Mueller u Soehne e.V.".
SepaKopfdaten kopf(const QString& version)
{
    SepaKopfdaten k;
    k.painVersion = version;
    // Without a time zone argument this is local time. MsgId is derived from it as ID-260314-0926,
    // and the backup names expected further down (…_14032673.XML) also follow from this date, so
    // changing it breaks several tests at once.
    k.CreDtTm = QDateTime(QDate(2026, 3, 14), QTime(9, 26, 53));
    k.MsgId = SepaMsgId(k.CreDtTm);
    k.InitgPty = SepaTextBereinigen(QStringLiteral("Tierschutzverein Müller & Söhne e.V."));
    k.PmtInfId = QStringLiteral("ID-0001");
    k.LclInstrm = QStringLiteral("CORE");
    k.SeqTp = QStringLiteral("RCUR");
    k.Termin = QDate(2026, 3, 20);
    k.Name = k.InitgPty;
    k.IBAN = QStringLiteral("DE02120300000000202051");
    k.BIC = QStringLiteral("BYLADEM1001");
    k.GlaeubigerId = QStringLiteral("DE98ZZZ09999999999");
    k.Programmversion = QStringLiteral("2.1.4");
    return k;
}

// Builds one payment whose identifiers come from nr, padded with zeros: 7 gives EndToEndId "0007"
// and MndtId "00007". The padding is a minimum width, so 10000 stays five digits in both. betrag
// must be text that Geld::ausText can read, because its result is dereferenced directly; the tests
// use both "12,5" and "12.5". The name is taken as given, without cleaning.
SepaTransaktion zahlung(int nr, const QString& betrag, const QString& name = QStringLiteral("Erika Mustermann"))
{
    SepaTransaktion t;
    t.EndToEndId = QStringLiteral("%1").arg(nr, 4, 10, QLatin1Char('0'));
    t.Betrag = *Geld::ausText(betrag);
    t.MndtId = QStringLiteral("%1").arg(nr, 5, 10, QLatin1Char('0'));
    t.DtOfSgntr = QDate(2024, 3, 15);
    t.Name = name;
    t.IBAN = QStringLiteral("DE89370400440532013000");
    t.BIC = QStringLiteral("COBADEFFXXX");
    t.Verwendungszweck = QStringLiteral("Ihr Beitrag bis 1234");
    return t;
}

// Only the prefix decides: pain.008 means direct debit, and anything else counts as a transfer,
// unknown versions included.
SepaArt artVon(const QString& version)
{
    return version.startsWith(QLatin1String("pain.008")) ? SepaArt::Lastschrift : SepaArt::Ueberweisung;
}

// Returns an empty array when the file can't be opened. A missing file thus looks like an empty
// one, which is enough here because callers compare with or search for content that is not empty.
QByteArray lesen(const QString& pfad)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

/// Die Texte aller Elemente eines Namens, so wie ein XML-Leser sie sieht (Maskierung aufgelöst).
QStringList elementTexte(const QByteArray& xml, const QString& name)
{
    QStringList texte;
    QXmlStreamReader leser(xml);
    // readNextStartElement already returns false at a closing tag, so on its own it would end the
    // loop at the first one. The atEnd test keeps the walk going through the rest of the tree; it
    // also turns true on a parse error, in which case the texts found so far are returned.
    while (leser.readNextStartElement() || !leser.atEnd()) {
        // Compares the local name, without prefix or namespace. Child elements are folded into the
        // text, so an element that only wraps another yields the inner text plus the line breaks
        // and tabs around it. Hits come in document order: for CtrlSum the value of the group
        // header stands before that of the payment block.
        if (leser.isStartElement() && leser.name() == name)
            texte.append(leser.readElementText(QXmlStreamReader::IncludeChildElements));
        else if (!leser.isStartElement())
            leser.readNext();
    }
    return texte;
}

/// Alle Dateien des Ordners, auch versteckte (dort liegt ein Entwurf).
QStringList dateienIn(const QString& ordner)
{
    // Sorting by name gives the callers a stable order to compare with. A hidden draft begins with
    // a dot and so comes before the SEPA-… names, and SEPA-LST.XML comes before
    // SEPA-LST_14032673.XML because the dot sorts below the underscore.
    return QDir(ordner).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// Creates the file or replaces its content. The file is closed when f goes out of scope, so the
// bytes are on disk once the function returns. A failing QVERIFY or QCOMPARE in here marks the
// test as failed but only leaves this helper; the calling test carries on.
void dateiAnlegen(const QString& pfad, const QByteArray& inhalt)
{
    QFile f(pfad);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(inhalt), inhalt.size());
}

} // namespace

// The German locale writes 1234.56 as "1.234,56", so an amount formatted through the default
// locale would show up in the tests. QSettings::setPath only affects objects created afterwards
// and therefore has to run before the first test touches the settings.
void tst_SepaDokument::initTestCase()
{
    m_locale = QLocale();
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_einstellungen.path());
}

void tst_SepaDokument::cleanupTestCase() { QLocale::setDefault(m_locale); }

// Each row pairs an input with its exact cleaned form. There are three outcomes for a character:
// it is rewritten in Latin letters (ä to ae, & to u, € to EUR), replaced by one space, or dropped.
// Letters, digits, full stop, comma and colon pass unchanged.
void tst_SepaDokument::textBereinigen_data()
{
    QTest::addColumn<QString>("wert");
    QTest::addColumn<QString>("bereinigt");
    QTest::newRow("Umlaute und &") << QStringLiteral("Müller & Söhne") << QStringLiteral("Mueller u Soehne");
    // An empty text becomes 27 spaces, not an empty string. jedeVersionGueltig uses this as a
    // payee name and expects all 27 of them to arrive in the file.
    QTest::newRow("leer") << QString() << QString(27, QLatin1Char(' '));
    // Every bracket is replaced by one space and neighbouring spaces are not merged, so 12
    // characters go in and 12 come out, including the trailing space.
    QTest::newRow("Klammern behalten die Länge") << QStringLiteral("Meier (Hund)") << QStringLiteral("Meier  Hund ");
    QTest::newRow("große Umlaute, ß, Akzente")
        << QStringLiteral("ÄÖÜß éáúý ÉÚÝ") << QStringLiteral("AeOeUess eauy EUY");
    QTest::newRow("Euro") << QStringLiteral("5€") << QStringLiteral("5EUR");
    // One space per sign again: the 20 signs between c and z turn into 20 spaces. The hyphen and
    // the apostrophe are among them, so a double-barrelled name loses its hyphen.
    QTest::newRow("Sonderzeichen") << QStringLiteral("a[b]c^?#~%{}§/=\\*+-';µ²³!z")
                                   << QStringLiteral("a b c                    z");
    QTest::newRow("erlaubte Satzzeichen bleiben")
        << QStringLiteral("Nr. 5, Teil: 2") << QStringLiteral("Nr. 5, Teil: 2");
    // Was die Tabelle nicht kennt und keine Bank annimmt: umgeschrieben oder weggelassen.
    QTest::newRow("polnisch") << QStringLiteral("Łukasz Żółć") << QStringLiteral("Lukasz Zolc");
    QTest::newRow("kyrillisch") << QStringLiteral("Ольга Иванова") << QStringLiteral("Olga Ivanova");
    QTest::newRow("griechisch") << QStringLiteral("Σωκράτης") << QStringLiteral("Sokrates");
    // Ø becomes O and Æ becomes AE, whereas the German Ö in the row further up becomes Oe. The two
    // groups follow different rules.
    QTest::newRow("französisch, skandinavisch")
        << QStringLiteral("François Lefèvre, Øre Åse Æble") << QStringLiteral("Francois Lefevre, Ore Ase AEble");
    // The accent is a separate combining character here instead of part of a ready-made é. It has
    // to vanish without leaving a space behind.
    QTest::newRow("zerlegter Akzent") << QStringLiteral("Jose\u0301") << QStringLiteral("Jose");
    // A line break counts per character: \n gives one space and \r\n gives two, hence the double
    // space before "Danke".
    QTest::newRow("Zweck über mehrere Zeilen")
        << QStringLiteral("Beitrag 2026\nMitglied 17\r\nDanke") << QStringLiteral("Beitrag 2026 Mitglied 17  Danke");
    // The signs <, > and @ and the emoji are dropped without a substitute, while the tab and the
    // exclamation mark each become a space. Those two make up the blanks at the end of the
    // expected text.
    QTest::newRow("spitze Klammern, @, Tabulator, Emoji")
        << QStringLiteral("A<B> x@y.de\t\U0001F600!") << QStringLiteral("AB xy.de  ");
    // Ein Tabulator trennt Wörter wie ein Zeilenumbruch: er wird ein Leerzeichen, statt sie zusammenzuziehen.
    QTest::newRow("Tabulator im Namen") << QStringLiteral("Anna\tB") << QStringLiteral("Anna B");
}

void tst_SepaDokument::textBereinigen()
{
    QFETCH(QString, wert);
    QFETCH(QString, bereinigt);
    QCOMPARE(SepaTextBereinigen(wert), bereinigt);
}

void tst_SepaDokument::sammlerkennungPasstInIhreLaenge_data()
{
    QTest::addColumn<QString>("referenz");
    QTest::addColumn<QString>("SeqTp");
    QTest::addColumn<QString>("erwartet");
    // Exactly 30 characters. With run 17 and type RCUR the suffix "-17-RCUR" takes 8, which would
    // make 38, so the reference is cut to 35 - 8 = 27 characters. The cut falls behind a hyphen,
    // which is kept, so two hyphens meet in the result.
    const QString dreissig = QStringLiteral("VEREIN-SAMMLER-2027-JANUAR-ABC");
    QTest::newRow("Vorgabe") << "ID-0001" << "RCUR" << "ID-0001-17-RCUR";
    QTest::newRow("Überweisung ohne Typ") << "ID-0001" << "" << "ID-0001-17";
    // With an empty reference the hyphen in front of the run number goes too; the identifier
    // starts with the number itself.
    QTest::newRow("ohne Referenz") << "" << "FRST" << "17-FRST";
    // Passte die Referenz allein, wird sie gekürzt, bis Lauf und Typ dazu passen.
    QTest::newRow("lange gültige Referenz") << dreissig << "RCUR" << dreissig.left(27) + "-17-RCUR";
    // The longest reference that is valid on its own: 27 + 8 characters give exactly 35.
    QTest::newRow("35 Zeichen") << QString(35, u'A') << "OOFF" << QString(27, u'A') + "-17-OOFF";
    // Eine Referenz über 35 Zeichen war nie gültig: sie bleibt, die Schemaprüfung lehnt sie ab.
    QTest::newRow("zu lang") << QString(40, u'B') << "RCUR" << QString(40, u'B') + "-17-RCUR";
}

void tst_SepaDokument::sammlerkennungPasstInIhreLaenge()
{
    QFETCH(QString, referenz);
    QFETCH(QString, SeqTp);
    QFETCH(QString, erwartet);
    // The run number is always 17 here, which is where the "17" in the expected texts comes from.
    const QString kennung = SepaPmtInfId(referenz, 17, SeqTp);
    QCOMPARE(kennung, erwartet);
    // The limit can only be demanded for references that met it beforehand. Longer ones are passed
    // through uncut and stay too long.
    if (referenz.size() <= 35)
        QVERIFY(kennung.size() <= 35);
}

void tst_SepaDokument::dateiName_data()
{
    // Both spellings of a folder must lead to the same file name, whether or not a separator is
    // already at the end. These are pure string checks: neither folder has to exist, and the
    // Windows path is tested on any platform.
    QTest::addColumn<QString>("ohneTrenner");
    QTest::addColumn<QString>("mitTrenner");
    QTest::newRow("Schrägstrich") << QStringLiteral("/tmp/Export") << QStringLiteral("/tmp/Export/");
    QTest::newRow("Windows-Schreibweise") << QStringLiteral("C:\\Export") << QStringLiteral("C:\\Export\\");
}

void tst_SepaDokument::dateiName()
{
    QFETCH(QString, ohneTrenner);
    QFETCH(QString, mitTrenner);
    const QString lastschrift = SepaDateiName(ohneTrenner, SepaArt::Lastschrift);
    QCOMPARE(SepaDateiName(mitTrenner, SepaArt::Lastschrift), lastschrift);
    // The separator may be either slash or backslash, but there has to be exactly one between the
    // folder and the file name; a doubled one would not match either ending.
    QVERIFY(lastschrift.endsWith(QLatin1String("Export/SEPA-LST.XML"))
        || lastschrift.endsWith(QLatin1String("Export\\SEPA-LST.XML")));
    QVERIFY(SepaDateiName(mitTrenner, SepaArt::Ueberweisung).endsWith(QLatin1String("SEPA-UEB.XML")));
}

// Order counts as well as content. The same lists also feed the data tables of jedeVersionGueltig
// and ueberweisungOhneLastschriftangaben, so a version added there is tested automatically but has
// to be entered here by hand.
void tst_SepaDokument::painListe()
{
    // Vorgewählt ist der erste Eintrag: er muss eine Datei ergeben, die Banken heute annehmen.
    QCOMPARE(PainListeFuellen(SepaArt::Lastschrift),
        (QStringList {
            QStringLiteral("pain.008.001.08"), QStringLiteral("pain.008.002.02"), QStringLiteral("pain.008.003.02") }));
    QCOMPARE(PainListeFuellen(SepaArt::Ueberweisung),
        (QStringList {
            QStringLiteral("pain.001.001.09"), QStringLiteral("pain.001.002.03"), QStringLiteral("pain.001.003.03") }));
}

void tst_SepaDokument::lastschriftarten_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QStringList>("codes");
    const QStringList heute { QStringLiteral("CORE"), QStringLiteral("B2B") };
    const QStringList frueher { QStringLiteral("CORE"), QStringLiteral("COR1"), QStringLiteral("B2B") };
    QTest::newRow("pain.008.001.08: COR1 ist in CORE aufgegangen") << QStringLiteral("pain.008.001.08") << heute;
    QTest::newRow("pain.008.002.02") << QStringLiteral("pain.008.002.02") << frueher;
    QTest::newRow("pain.008.003.02") << QStringLiteral("pain.008.003.02") << frueher;
    // A version the program doesn't know gets the current choice without COR1, not an empty list.
    QTest::newRow("unbekannt") << QStringLiteral("pain.008.009.99") << heute;
}

void tst_SepaDokument::lastschriftarten()
{
    QFETCH(QString, version);
    QFETCH(QStringList, codes);
    QStringList gelesen;
    for (const SepaCode& eintrag : LastschriftartListeFuellen(version)) {
        gelesen.append(eintrag.code);
        // The last branch covers B2B and any code that is not expected. A foreign code is
        // therefore not caught here for certain, but by the comparison of the whole list after the
        // loop.
        QCOMPARE(eintrag.text,
            eintrag.code == QLatin1String("CORE")       ? QStringLiteral("Basis-Lastschrift")
                : eintrag.code == QLatin1String("COR1") ? QStringLiteral("Eil-Lastschrift")
                                                        : QStringLiteral("Firmen-Lastschrift"));
    }
    QCOMPARE(gelesen, codes);

    // The sequence types don't depend on the version. Joining code and text with "=" lets one
    // comparison check content, pairing and order together.
    QStringList folge;
    for (const SepaCode& eintrag : SeqTypListeFuellen())
        folge.append(eintrag.code + QLatin1Char('=') + eintrag.text);
    QCOMPARE(folge,
        (QStringList { QStringLiteral("FRST=Erst-Lastschrift"), QStringLiteral("RCUR=Folge-Lastschrift"),
            QStringLiteral("OOFF=Einmal-Lastschrift"), QStringLiteral("FNAL=letztmalige Lastschrift") }));
}

// Crosses versions, run variants and the presence of a BIC. Six versions times three variants give
// 18 rows; the four versions outside .002 add another 12 without a BIC, 30 in all.
void tst_SepaDokument::jedeVersionGueltig_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<SepaVariante>("variante");
    QTest::addColumn<bool>("ohneBic");
    const QList<std::pair<const char*, SepaVariante>> varianten = {
        { "Einzugslauf", SepaVariante::Einzugslauf },
        { "Neuerstellung", SepaVariante::Neuerstellung },
        { "manueller Lauf", SepaVariante::ManuellerLauf },
    };
    for (SepaArt art : { SepaArt::Lastschrift, SepaArt::Ueberweisung }) {
        for (const QString& version : PainListeFuellen(art)) {
            for (const auto& [name, variante] : varianten) {
                QTest::addRow("%s %s", qPrintable(version), name) << version << variante << false;
                // Die Versionen .002 verlangen noch eine BIC; alle anderen kennen IBAN-only.
                if (!version.contains(QLatin1String(".002.")))
                    QTest::addRow("%s %s IBAN-only", qPrintable(version), name) << version << variante << true;
            }
        }
    }
}

// Writes a file with awkward content and checks it on two levels: it must satisfy its schema, and
// the values read back must equal those passed in. The first part alone would not notice a name
// that was valid but altered.
void tst_SepaDokument::jedeVersionGueltig()
{
    QFETCH(QString, version);
    QFETCH(SepaVariante, variante);
    QFETCH(bool, ohneBic);
    // Passed to the writer without cleaning. The characters <, & and the quotation marks must
    // therefore be escaped by the writer, and the umlaut must survive as well, since the text is
    // expected back unchanged.
    const QString schwierigerName = QStringLiteral("A<B> & \"C\" Müller");
    SepaKopfdaten k = kopf(version);
    // Die Sammlerkennung eines Laufs mit hoher Nummer nimmt jede Version an, auch die mit dem engen Zeichensatz.
    k.PmtInfId = SepaPmtInfId(k.PmtInfId, 2147483647, artVon(version) == SepaArt::Lastschrift ? k.SeqTp : QString());
    // Three edge cases in one file: a raw name with one decimal place, a cleaned name with an
    // amount in the thousands, and the 27-space name with the smallest amount of one cent. The
    // amounts must come out as 12.50, 1234.56 and 0.01, in this order.
    QList<SepaTransaktion> zahlungen { zahlung(1, QStringLiteral("12,5"), schwierigerName),
        zahlung(2, QStringLiteral("1234,56"), SepaTextBereinigen(QStringLiteral("Jörg & Söhne"))),
        zahlung(3, QStringLiteral("0,01"), SepaTextBereinigen(QString())) };
    zahlungen[0].Verwendungszweck = QStringLiteral("Beitrag <2026> & mehr");
    // Clears the BIC of the account holder as well as that of the payments. Only then can the
    // checks at the end demand that no BIC element is left anywhere in the file.
    if (ohneBic) {
        k.BIC.clear();
        for (SepaTransaktion& t : zahlungen)
            t.BIC.clear();
    }
    QTemporaryDir ordner;
    const SepaSchreibergebnis ergebnis = SepaDateiSchreiben(artVon(version), variante, k, zahlungen, ordner.path());
    QVERIFY2(ergebnis.geschrieben(), qPrintable(ergebnis.fehler));
    const QByteArray xml = lesen(ergebnis.pfad);
    // Unabhängig vom Schreiber noch einmal geprüft: die Datei auf der Platte.
    QCOMPARE(sepaSchemaFehler(xml, version), QString());
    if (painVersion(version)->iso2019)
        QVERIFY(erfuelltIsoSchema(xml, version));
    QVERIFY(xml.contains("xmlns=\"urn:iso:std:iso:20022:tech:xsd:" + version.toLatin1() + "\""));
    const QStringList namen = elementTexte(xml, QStringLiteral("Nm"));
    QVERIFY2(namen.contains(schwierigerName), qPrintable(namen.join(QLatin1Char('|'))));
    QVERIFY(namen.contains(QStringLiteral("Joerg u Soehne")));
    QVERIFY(namen.contains(QString(27, QLatin1Char(' '))));
    QVERIFY(elementTexte(xml, QStringLiteral("Ustrd")).contains(QStringLiteral("Beitrag <2026> & mehr")));
    QCOMPARE(elementTexte(xml, QStringLiteral("InstdAmt")),
        (QStringList { QStringLiteral("12.50"), QStringLiteral("1234.56"), QStringLiteral("0.01") }));
    // The 2019 versions name the element BICFI, the older ones BIC, so exactly one of the two
    // appears when a BIC is given. Without one neither appears, and NOTPROVIDED stands in its
    // place.
    const bool iso2019 = painVersion(version)->iso2019;
    QCOMPARE(xml.contains("<BICFI>"), iso2019 && !ohneBic);
    QCOMPARE(xml.contains("<BIC>"), !iso2019 && !ohneBic);
    QCOMPARE(xml.contains("NOTPROVIDED"), ohneBic);
}

void tst_SepaDokument::betraegeUnabhaengigVomGebietsschema()
{
    // Deutsches Gebietsschema ist gesetzt (initTestCase): trotzdem Punkt und kein Tausendertrenner.
    QCOMPARE(QLocale().toString(1234.56, 'f', 2), QStringLiteral("1.234,56"));
    // SepaDokumentErstellen only returns the text and needs no folder. The amount goes in as
    // "12.5", with a point, and must still come out with two decimal places.
    const QString text = SepaDokumentErstellen(SepaArt::Lastschrift, SepaVariante::Einzugslauf,
        kopf(QStringLiteral("pain.008.001.08")), { zahlung(1, QStringLiteral("12.5")) });
    QVERIFY(text.contains(QLatin1String("<InstdAmt Ccy=\"EUR\">12.50</InstdAmt>")));
    // Two values because the count, like the sum below, stands in the group header and again in
    // the payment block. With one payment block both must be equal.
    QCOMPARE(elementTexte(text.toUtf8(), QStringLiteral("NbOfTxs")),
        (QStringList { QStringLiteral("1"), QStringLiteral("1") }));
    QCOMPARE(elementTexte(text.toUtf8(), QStringLiteral("CtrlSum")),
        (QStringList { QStringLiteral("12.50"), QStringLiteral("12.50") }));
}

// Sums must be calculated in whole cents. 0.1 has no exact binary form, so adding it 10000 times
// in floating point gathers an error, while 1000.00 is expected exactly. The last check fixes the
// order of rounding and adding: 0.3333 is written as 0.33, and three of those give 0.99; adding
// first would give 0.9999 and so 1.00, which would not match the amounts in the file.
void tst_SepaDokument::kontrollsummeExakt()
{
    QList<SepaTransaktion> zahlungen;
    for (int i = 1; i <= 10000; ++i)
        zahlungen.append(zahlung(i, QStringLiteral("0,10")));
    QTemporaryDir ordner;
    for (const QString& version : { QStringLiteral("pain.008.001.08"), QStringLiteral("pain.001.001.09") }) {
        // Both files can share the folder because direct debits and transfers have different file
        // names.
        const SepaSchreibergebnis ergebnis
            = SepaDateiSchreiben(artVon(version), SepaVariante::Neuerstellung, kopf(version), zahlungen, ordner.path());
        QVERIFY2(ergebnis.geschrieben(), qPrintable(ergebnis.fehler));
        const QByteArray xml = lesen(ergebnis.pfad);
        QCOMPARE(elementTexte(xml, QStringLiteral("CtrlSum")),
            (QStringList { QStringLiteral("1000.00"), QStringLiteral("1000.00") }));
        QCOMPARE(elementTexte(xml, QStringLiteral("NbOfTxs")),
            (QStringList { QStringLiteral("10000"), QStringLiteral("10000") }));
    }
    // Beträge mit Bruchteilen eines Cents: die Summe ist die der geschriebenen Centbeträge.
    QCOMPARE(SepaKontrollsumme({ zahlung(1, QStringLiteral("0,3333")), zahlung(2, QStringLiteral("0,3333")),
                                   zahlung(3, QStringLiteral("0,3333")) })
                 .technisch(),
        QStringLiteral("0.99"));
}

void tst_SepaDokument::ueberweisungOhneLastschriftangaben_data()
{
    QTest::addColumn<QString>("version");
    for (const QString& version : PainListeFuellen(SepaArt::Ueberweisung))
        QTest::newRow(qPrintable(version)) << version;
}

void tst_SepaDokument::ueberweisungOhneLastschriftangaben()
{
    QFETCH(QString, version);
    // The header still carries CORE, RCUR and a creditor identifier, and the payment carries a
    // mandate. Their absence from the result therefore comes from the kind of document, not from
    // empty fields.
    const QByteArray xml = SepaDokumentErstellen(
        SepaArt::Ueberweisung, SepaVariante::Einzugslauf, kopf(version), { zahlung(1, QStringLiteral("5")) })
                               .toUtf8();
    QVERIFY(!xml.contains("LclInstrm"));
    QVERIFY(!xml.contains("SeqTp"));
    QVERIFY(!xml.contains("CdtrSchmeId"));
    QVERIFY(!xml.contains("MndtId"));
    QVERIFY(xml.contains("<CstmrCdtTrfInitn>"));
    QVERIFY(xml.contains("<PmtMtd>TRF</PmtMtd>"));
    // Where the date sits in a Dt child element, the text read also contains the line breaks and
    // tabs around it. It is trimmed so that the same comparison holds for every version.
    const QStringList termin = elementTexte(xml, QStringLiteral("ReqdExctnDt"));
    QCOMPARE(termin.size(), 1);
    QCOMPARE(termin.first().trimmed(), QStringLiteral("2026-03-20"));
    // In pain.001.001.09 steht das Datum in "Dt".
    QCOMPARE(xml.contains("<Dt>2026-03-20</Dt>"), version == QLatin1String("pain.001.001.09"));
}

void tst_SepaDokument::varianten()
{
    // An older version is chosen on purpose: only there does the variant decide whether the group
    // header has a control sum. The same payments run through all three variants, so differences
    // in the result come from the variant alone.
    const SepaKopfdaten k = kopf(QStringLiteral("pain.008.003.02"));
    const QList<SepaTransaktion> zahlungen { zahlung(1, QStringLiteral("10")), zahlung(2, QStringLiteral("20")) };
    const QString einzug = SepaDokumentErstellen(SepaArt::Lastschrift, SepaVariante::Einzugslauf, k, zahlungen);
    const QString neu = SepaDokumentErstellen(SepaArt::Lastschrift, SepaVariante::Neuerstellung, k, zahlungen);
    const QString manuell = SepaDokumentErstellen(SepaArt::Lastschrift, SepaVariante::ManuellerLauf, k, zahlungen);
    // Kontrollsumme im Gruppenkopf nur bei der Neuerstellung.
    QCOMPARE(elementTexte(einzug.toUtf8(), QStringLiteral("CtrlSum")).size(), 1);
    // Two payments of 10 and 20 give 30.00, once in the group header and once in the payment
    // block. The other two variants only have the one in the payment block, hence a count of 1.
    QCOMPARE(elementTexte(neu.toUtf8(), QStringLiteral("CtrlSum")),
        (QStringList { QStringLiteral("30.00"), QStringLiteral("30.00") }));
    QCOMPARE(elementTexte(manuell.toUtf8(), QStringLiteral("CtrlSum")).size(), 1);
    // Die heutigen Versionen tragen sie in jeder Variante: das deutsche Prüfschema verlangt es.
    const QString heute = SepaDokumentErstellen(
        SepaArt::Lastschrift, SepaVariante::Einzugslauf, kopf(QStringLiteral("pain.008.001.08")), zahlungen);
    QCOMPARE(elementTexte(heute.toUtf8(), QStringLiteral("CtrlSum")).size(), 2);
    QVERIFY(einzug.contains(QLatin1String("<!-- Mit Ebrix Tavora Manager erstellt. Info unter: ")));
    QVERIFY(neu.contains(QLatin1String("<!-- Mit Ebrix Tavora Manager erstellt. Info unter: ")));
    // Only the manual run puts the program version from the header data into the comment line, and
    // its wording differs slightly ("Infos" instead of "Info").
    QVERIFY(manuell.contains(QLatin1String("<!-- Mit Ebrix Tavora Manager 2.1.4 erstellt. Infos unter: ")));
    // MsgId keeps the local time of day, while CreDtTm is converted to UTC. In a zone one hour
    // ahead of UTC the file says 0926 in MsgId but 08:26:53 in CreDtTm; the expected value is
    // converted in the same way, so the test passes in any time zone.
    QVERIFY(einzug.contains(QLatin1String("<MsgId>ID-260314-0926</MsgId>")));
    // Die Erstellungszeit trägt "Z" und ist darum in UTC geschrieben.
    QCOMPARE(elementTexte(einzug.toUtf8(), QStringLiteral("CreDtTm")).first(),
        k.CreDtTm.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.000Z")));
}

// Pins down the layout itself, which a schema check ignores: line endings, one element per line
// and one tab per level inside the root's child element.
void tst_SepaDokument::aufbauDerZeilen()
{
    QTemporaryDir ordner;
    const SepaSchreibergebnis ergebnis = SepaDateiSchreiben(SepaArt::Lastschrift, SepaVariante::Einzugslauf,
        kopf(QStringLiteral("pain.008.001.08")), { zahlung(1, QStringLiteral("10")) }, ordner.path());
    QVERIFY2(ergebnis.geschrieben(), qPrintable(ergebnis.fehler));
    const QByteArray xml = lesen(ergebnis.pfad);
    QVERIFY(xml.endsWith("</Document>\r\n"));
    // Equal counts mean that every line feed has a carriage return in front of it. A single bare
    // \n would make the left side larger.
    QCOMPARE(xml.count("\n"), xml.count("\r\n"));
    // Splitting at \n leaves the \r at the end of each piece, which is why the expected lines
    // below end in it.
    const QList<QByteArray> zeilen = xml.split('\n');
    QCOMPARE(zeilen.at(0), QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r"));
    QVERIFY(zeilen.at(1).startsWith("<!-- "));
    QVERIFY(zeilen.at(2).startsWith(
        "<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:pain.008.001.08\" "
        "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
        "xsi:schemaLocation=\"urn:iso:std:iso:20022:tech:xsd:pain.008.001.08 pain.008.001.08.xsd\">"));
    QCOMPARE(zeilen.at(3), QByteArray("<CstmrDrctDbtInitn>\r"));
    QCOMPARE(zeilen.at(4), QByteArray("\t<GrpHdr>\r"));
    QCOMPARE(zeilen.at(5), QByteArray("\t\t<MsgId>ID-260314-0926</MsgId>\r"));
    QVERIFY(xml.contains("\t\t<InitgPty>\r\n\t\t\t<Nm>"));
    QVERIFY(xml.contains("\t\t\t\t<FinInstnId>\r\n\t\t\t\t\t<BICFI>COBADEFFXXX</BICFI>"));
}

void tst_SepaDokument::dateiInBekannterForm()
{
    // Zwei Zahlungen, eine ohne BIC; Name mit allem, was maskiert werden muss. Die Datei Byte für Byte.
    SepaKopfdaten k = kopf(QStringLiteral("pain.008.001.08"));
    // Given in UTC this time, so that CreDtTm appears as 09:26:53.000Z on every machine. MsgId has
    // already been formed by kopf and is not recalculated; it reads 0926 either way.
    k.CreDtTm = QDateTime(QDate(2026, 3, 14), QTime(9, 26, 53), QTimeZone::utc());
    k.InitgPty = QStringLiteral("Tierschutzverein Mustertal e.V.");
    k.Name = QStringLiteral("Tierschutzverein Mustertal");
    k.SeqTp = QStringLiteral("FRST");
    // The numbers 2 and 4 yield the end-to-end identifiers 0002 and 0004. The mandate references
    // are set separately, so a mix-up of the two fields would show in the file.
    SepaTransaktion a = zahlung(2, QStringLiteral("12,50"), QStringLiteral("Jörg <Müller> & \"Söhne\""));
    a.MndtId = QStringLiteral("00017");
    a.Verwendungszweck = QStringLiteral("Ihr Beitrag bis 17");
    SepaTransaktion b = zahlung(4, QStringLiteral("1234,56"));
    b.MndtId = QStringLiteral("M-4");
    // An empty BIC makes the writer put Othr/Id with NOTPROVIDED into FinInstnId, whereas the
    // first payment has a BICFI there.
    b.BIC.clear();
    b.Verwendungszweck = a.Verwendungszweck;
    // Any change to the output, even of a tab or of the order of elements, has to be repeated
    // here. The control sum is 12.50 + 1234.56 = 1247.06. Umlauts stay as UTF-8 and are not
    // rewritten, since cleaning is not the writer's job; <, >, & and quotation marks appear as
    // entities.
    const QByteArray erwartet = QByteArrayLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
        "<!-- Mit Ebrix Tavora Manager erstellt. Info unter: www.ebrix.de -->\r\n"
        "<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:pain.008.001.08\" "
        "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
        "xsi:schemaLocation=\"urn:iso:std:iso:20022:tech:xsd:pain.008.001.08 pain.008.001.08.xsd\">\r\n"
        "<CstmrDrctDbtInitn>\r\n"
        "\t<GrpHdr>\r\n"
        "\t\t<MsgId>ID-260314-0926</MsgId>\r\n"
        "\t\t<CreDtTm>2026-03-14T09:26:53.000Z</CreDtTm>\r\n"
        "\t\t<NbOfTxs>2</NbOfTxs>\r\n"
        "\t\t<CtrlSum>1247.06</CtrlSum>\r\n"
        "\t\t<InitgPty>\r\n"
        "\t\t\t<Nm>Tierschutzverein Mustertal e.V.</Nm>\r\n"
        "\t\t</InitgPty>\r\n"
        "\t</GrpHdr>\r\n"
        "\t<PmtInf>\r\n"
        "\t\t<PmtInfId>ID-0001</PmtInfId>\r\n"
        "\t\t<PmtMtd>DD</PmtMtd>\r\n"
        "\t\t<BtchBookg>true</BtchBookg>\r\n"
        "\t\t<NbOfTxs>2</NbOfTxs>\r\n"
        "\t\t<CtrlSum>1247.06</CtrlSum>\r\n"
        "\t\t<PmtTpInf>\r\n"
        "\t\t\t<SvcLvl>\r\n"
        "\t\t\t\t<Cd>SEPA</Cd>\r\n"
        "\t\t\t</SvcLvl>\r\n"
        "\t\t\t<LclInstrm>\r\n"
        "\t\t\t\t<Cd>CORE</Cd>\r\n"
        "\t\t\t</LclInstrm>\r\n"
        "\t\t\t<SeqTp>FRST</SeqTp>\r\n"
        "\t\t</PmtTpInf>\r\n"
        "\t\t<ReqdColltnDt>2026-03-20</ReqdColltnDt>\r\n"
        "\t\t<Cdtr>\r\n"
        "\t\t\t<Nm>Tierschutzverein Mustertal</Nm>\r\n"
        "\t\t</Cdtr>\r\n"
        "\t\t<CdtrAcct>\r\n"
        "\t\t\t<Id>\r\n"
        "\t\t\t\t<IBAN>DE02120300000000202051</IBAN>\r\n"
        "\t\t\t</Id>\r\n"
        "\t\t</CdtrAcct>\r\n"
        "\t\t<CdtrAgt>\r\n"
        "\t\t\t<FinInstnId>\r\n"
        "\t\t\t\t<BICFI>BYLADEM1001</BICFI>\r\n"
        "\t\t\t</FinInstnId>\r\n"
        "\t\t</CdtrAgt>\r\n"
        "\t\t<ChrgBr>SLEV</ChrgBr>\r\n"
        "\t\t<CdtrSchmeId>\r\n"
        "\t\t\t<Id>\r\n"
        "\t\t\t\t<PrvtId>\r\n"
        "\t\t\t\t\t<Othr>\r\n"
        "\t\t\t\t\t\t<Id>DE98ZZZ09999999999</Id>\r\n"
        "\t\t\t\t\t\t<SchmeNm>\r\n"
        "\t\t\t\t\t\t\t<Prtry>SEPA</Prtry>\r\n"
        "\t\t\t\t\t\t</SchmeNm>\r\n"
        "\t\t\t\t\t</Othr>\r\n"
        "\t\t\t\t</PrvtId>\r\n"
        "\t\t\t</Id>\r\n"
        "\t\t</CdtrSchmeId>\r\n"
        "\t\t<DrctDbtTxInf>\r\n"
        "\t\t\t<PmtId>\r\n"
        "\t\t\t\t<EndToEndId>0002</EndToEndId>\r\n"
        "\t\t\t</PmtId>\r\n"
        "\t\t\t<InstdAmt Ccy=\"EUR\">12.50</InstdAmt>\r\n"
        "\t\t\t<DrctDbtTx>\r\n"
        "\t\t\t\t<MndtRltdInf>\r\n"
        "\t\t\t\t\t<MndtId>00017</MndtId>\r\n"
        "\t\t\t\t\t<DtOfSgntr>2024-03-15</DtOfSgntr>\r\n"
        "\t\t\t\t\t<AmdmntInd>false</AmdmntInd>\r\n"
        "\t\t\t\t</MndtRltdInf>\r\n"
        "\t\t\t</DrctDbtTx>\r\n"
        "\t\t\t<DbtrAgt>\r\n"
        "\t\t\t\t<FinInstnId>\r\n"
        "\t\t\t\t\t<BICFI>COBADEFFXXX</BICFI>\r\n"
        "\t\t\t\t</FinInstnId>\r\n"
        "\t\t\t</DbtrAgt>\r\n"
        "\t\t\t<Dbtr>\r\n"
        "\t\t\t\t<Nm>Jörg &lt;Müller&gt; &amp; &quot;Söhne&quot;</Nm>\r\n"
        "\t\t\t</Dbtr>\r\n"
        "\t\t\t<DbtrAcct>\r\n"
        "\t\t\t\t<Id>\r\n"
        "\t\t\t\t\t<IBAN>DE89370400440532013000</IBAN>\r\n"
        "\t\t\t\t</Id>\r\n"
        "\t\t\t</DbtrAcct>\r\n"
        "\t\t\t<RmtInf>\r\n"
        "\t\t\t\t<Ustrd>Ihr Beitrag bis 17</Ustrd>\r\n"
        "\t\t\t</RmtInf>\r\n"
        "\t\t</DrctDbtTxInf>\r\n"
        "\t\t<DrctDbtTxInf>\r\n"
        "\t\t\t<PmtId>\r\n"
        "\t\t\t\t<EndToEndId>0004</EndToEndId>\r\n"
        "\t\t\t</PmtId>\r\n"
        "\t\t\t<InstdAmt Ccy=\"EUR\">1234.56</InstdAmt>\r\n"
        "\t\t\t<DrctDbtTx>\r\n"
        "\t\t\t\t<MndtRltdInf>\r\n"
        "\t\t\t\t\t<MndtId>M-4</MndtId>\r\n"
        "\t\t\t\t\t<DtOfSgntr>2024-03-15</DtOfSgntr>\r\n"
        "\t\t\t\t\t<AmdmntInd>false</AmdmntInd>\r\n"
        "\t\t\t\t</MndtRltdInf>\r\n"
        "\t\t\t</DrctDbtTx>\r\n"
        "\t\t\t<DbtrAgt>\r\n"
        "\t\t\t\t<FinInstnId>\r\n"
        "\t\t\t\t\t<Othr>\r\n"
        "\t\t\t\t\t\t<Id>NOTPROVIDED</Id>\r\n"
        "\t\t\t\t\t</Othr>\r\n"
        "\t\t\t\t</FinInstnId>\r\n"
        "\t\t\t</DbtrAgt>\r\n"
        "\t\t\t<Dbtr>\r\n"
        "\t\t\t\t<Nm>Erika Mustermann</Nm>\r\n"
        "\t\t\t</Dbtr>\r\n"
        "\t\t\t<DbtrAcct>\r\n"
        "\t\t\t\t<Id>\r\n"
        "\t\t\t\t\t<IBAN>DE89370400440532013000</IBAN>\r\n"
        "\t\t\t\t</Id>\r\n"
        "\t\t\t</DbtrAcct>\r\n"
        "\t\t\t<RmtInf>\r\n"
        "\t\t\t\t<Ustrd>Ihr Beitrag bis 17</Ustrd>\r\n"
        "\t\t\t</RmtInf>\r\n"
        "\t\t</DrctDbtTxInf>\r\n"
        "\t</PmtInf>\r\n"
        "</CstmrDrctDbtInitn>\r\n"
        "</Document>\r\n");
    QTemporaryDir ordner;
    // Goes through the complete write path, so the expected text has also passed the schema check
    // and been read back from disk.
    const SepaSchreibergebnis ergebnis
        = SepaDateiSchreiben(SepaArt::Lastschrift, SepaVariante::Einzugslauf, k, { a, b }, ordner.path());
    QVERIFY2(ergebnis.geschrieben(), qPrintable(ergebnis.fehler));
    QCOMPARE(lesen(ergebnis.pfad), erwartet);
}

// Each row breaks one rule. The column erwartet holds a piece of the message that names the cause
// or the schema applied, deutsch a piece of the German explanation.
void tst_SepaDokument::ungueltigeDateiWirdNichtGeschrieben_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("aenderung");
    QTest::addColumn<QString>("erwartet");
    QTest::addColumn<QString>("deutsch");
    // The writer puts the text "IBAN des Kunden fehlt" where the empty IBAN would be. It is
    // rejected by the schema as a malformed IBAN and so appears in the message, telling the user
    // what is wrong.
    QTest::newRow("IBAN fehlt") << QStringLiteral("pain.008.001.08") << QStringLiteral("iban")
                                << QStringLiteral("IBAN des Kunden fehlt")
                                << QStringLiteral("Element IBAN: der Wert \"IBAN des Kunden fehlt\" hat nicht die Form "
                                                  "oder die Zeichen, die die Bank annimmt.");
    // The umlaut breaks only the narrower character set of the German schema, so the message must
    // name that one, with the suffix _GBIC_5.
    QTest::newRow("Umlaut in der Mandatsreferenz (nur GBIC)")
        << QStringLiteral("pain.008.001.08") << QStringLiteral("mandat") << QStringLiteral("pain.008.001.08_GBIC_5")
        << QStringLiteral("Element MndtId: der Wert \"Müller-1\" hat nicht die Form");
    QTest::newRow("Betrag null") << QStringLiteral("pain.001.001.09") << QStringLiteral("betrag")
                                 << QStringLiteral("pain.001.001.09")
                                 << QStringLiteral("Element InstdAmt: der Wert 0.00 ist kleiner als der kleinste "
                                                   "erlaubte (0.01).");
    // Without a BIC the writer produces the Othr element with NOTPROVIDED. The .002 schema doesn't
    // know it at this place, and the message therefore names Othr as out of place and BIC as
    // expected.
    QTest::newRow("BIC fehlt in .002") << QStringLiteral("pain.008.002.02") << QStringLiteral("bic")
                                       << QStringLiteral("pain.008.002.02")
                                       << QStringLiteral("Element Othr: steht hier nicht; erwartet wird BIC.");
}

// A rejected file must leave the folder's earlier file as it was, and the reason must be
// understandable to someone who doesn't know XML schemas.
void tst_SepaDokument::ungueltigeDateiWirdNichtGeschrieben()
{
    QFETCH(QString, version);
    QFETCH(QString, aenderung);
    QFETCH(QString, erwartet);
    QFETCH(QString, deutsch);
    // Starts from a valid payment and damages a single field, so the message can only stem from
    // that change. The final else stands for "bic".
    SepaTransaktion t = zahlung(1, QStringLiteral("10"));
    if (aenderung == QLatin1String("iban"))
        t.IBAN.clear();
    else if (aenderung == QLatin1String("mandat"))
        t.MndtId = QStringLiteral("Müller-1");
    else if (aenderung == QLatin1String("betrag"))
        t.Betrag = Geld();
    else
        t.BIC.clear();
    QTemporaryDir ordner;
    const QString pfad = SepaDateiName(ordner.path(), artVon(version));
    {
        // The inner block closes the old file before the writer runs, so its content is on disk
        // and no handle is open on it.
        QFile alt(pfad);
        QVERIFY(alt.open(QIODevice::WriteOnly));
        alt.write("alte Datei");
    }
    const SepaSchreibergebnis ergebnis
        = SepaDateiSchreiben(artVon(version), SepaVariante::Einzugslauf, kopf(version), { t }, ordner.path());
    QVERIFY(!ergebnis.geschrieben());
    QVERIFY2(ergebnis.fehler.startsWith(QLatin1String("Die SEPA-Datei entspricht nicht dem Schema ")),
        qPrintable(ergebnis.fehler));
    QVERIFY2(ergebnis.fehler.contains(erwartet), qPrintable(ergebnis.fehler));
    QVERIFY2(ergebnis.fehler.contains(QLatin1String("(Zeile ")), qPrintable(ergebnis.fehler));
    // Auf Deutsch, mit dem Element ohne Namensraum, nicht im Wortlaut der Schemaprüfung.
    QVERIFY2(ergebnis.fehler.contains(deutsch), qPrintable(ergebnis.fehler));
    // "facet" is a word from libxml2's own messages and "urn:iso" the start of the namespace. If
    // either shows up, the raw message has reached the user untranslated.
    QVERIFY2(!ergebnis.fehler.contains(QLatin1String("facet")) && !ergebnis.fehler.contains(QLatin1String("urn:iso")),
        qPrintable(ergebnis.fehler));
    QCOMPARE(lesen(pfad), QByteArray("alte Datei"));
}

// A manual run keeps the file of the previous run under a dated name before the new one takes its
// place.
void tst_SepaDokument::manuellerLaufSichertVorhandeneDatei()
{
    QTemporaryDir ordner;
    const SepaKopfdaten k = kopf(QStringLiteral("pain.001.001.09"));
    const QString pfad = SepaDateiName(ordner.path(), SepaArt::Ueberweisung);
    {
        QFile alt(pfad);
        QVERIFY(alt.open(QIODevice::WriteOnly));
        alt.write("vorige Datei");
    }
    // The backup name follows from the creation time in the header, not from today's date: 14, 03,
    // 26 and then the day of the year, 31 + 28 + 14 = 73, which gives 14032673. That is why the
    // name can be written out as a constant below.
    const SepaSchreibergebnis ergebnis = SepaDateiSchreiben(
        SepaArt::Ueberweisung, SepaVariante::ManuellerLauf, k, { zahlung(1, QStringLiteral("10")) }, ordner.path());
    QVERIFY2(ergebnis.geschrieben(), qPrintable(ergebnis.fehler));
    QCOMPARE(ergebnis.pfad, pfad);
    // 14.03.2026 ist der 73. Tag des Jahres.
    QCOMPARE(lesen(ordner.filePath(QStringLiteral("SEPA-UEB_14032673.XML"))), QByteArray("vorige Datei"));
    QVERIFY(lesen(pfad).contains("<CstmrCdtTrfInitn>"));
    // Ein Ordner, den es nicht gibt: nichts geschrieben, verständlicher Grund.
    const SepaSchreibergebnis ohneOrdner = SepaDateiSchreiben(SepaArt::Ueberweisung, SepaVariante::Einzugslauf, k,
        { zahlung(1, QStringLiteral("10")) }, ordner.filePath(QStringLiteral("fehlt")));
    // The same payment was accepted a moment ago, so the missing folder is the only possible cause
    // of this failure.
    QVERIFY(!ohneOrdner.geschrieben());
    QVERIFY(ohneOrdner.fehler.contains(QLatin1String("existiert nicht")));
}

// Follows a draft through its whole life: prepared beside the old file, moved to another object,
// adopted, and adopted once more. SepaDateiVorbereiten writes and checks, and only uebernehmen
// touches the real file name.
void tst_SepaDokument::entwurfErhaeltNamenErstBeimUebernehmen()
{
    QTemporaryDir ordner;
    const QString pfad = SepaDateiName(ordner.path(), SepaArt::Lastschrift);
    dateiAnlegen(pfad, "Datei des vorigen Laufs");
    const SepaKopfdaten k = kopf(QStringLiteral("pain.008.001.08"));
    const QList<SepaTransaktion> zahlungen { zahlung(1, QStringLiteral("10")), zahlung(2, QStringLiteral("20")) };

    SepaDateiEntwurf entwurf
        = SepaDateiVorbereiten(SepaArt::Lastschrift, SepaVariante::ManuellerLauf, k, zahlungen, ordner.path());
    QVERIFY2(entwurf.bereit(), qPrintable(entwurf.fehler()));
    QCOMPARE(entwurf.pfad(), pfad);
    // Bis zum Übernehmen: die vorige Datei unberührt, noch keine Sicherung, der Entwurf versteckt daneben.
    QCOMPARE(lesen(pfad), QByteArray("Datei des vorigen Laufs"));
    const QStringList waehrendDesLaufs = dateienIn(ordner.path());
    // The previous file and the draft. A third entry would mean that the backup had been made too
    // early.
    QCOMPARE(waehrendDesLaufs.size(), 2);
    QVERIFY2(
        waehrendDesLaufs.first().startsWith(QLatin1String(".SEPA-LST.XML.")), qPrintable(waehrendDesLaufs.join(u',')));

    // Ein verschobener Entwurf bleibt einer; der leere Rest räumt beim Zerstören nichts weg.
    SepaDateiEntwurf uebernommen = std::move(entwurf);
    {
        // Moves from entwurf a second time, after it has already given up its draft. The block
        // makes rest go out of scope before the folder is checked; if its destructor still removed
        // a file, the draft now held by uebernommen would be missing.
        SepaDateiEntwurf rest = std::move(entwurf);
    }
    QCOMPARE(dateienIn(ordner.path()), waehrendDesLaufs);

    // An empty string means success, otherwise the text is the reason for the failure.
    QCOMPARE(uebernommen.uebernehmen(), QString());
    // The draft is gone from the listing because it was renamed, and the previous file is now the
    // backup.
    QCOMPARE(dateienIn(ordner.path()),
        (QStringList { QStringLiteral("SEPA-LST.XML"), QStringLiteral("SEPA-LST_14032673.XML") }));
    QCOMPARE(lesen(ordner.filePath(QStringLiteral("SEPA-LST_14032673.XML"))), QByteArray("Datei des vorigen Laufs"));
    const QByteArray neu = lesen(pfad);
    QCOMPARE(sepaSchemaFehler(neu, k.painVersion), QString());
    QCOMPARE(elementTexte(neu, QStringLiteral("EndToEndId")),
        (QStringList { QStringLiteral("0001"), QStringLiteral("0002") }));
    // Ein zweites Übernehmen hat nichts mehr, das es umbenennen könnte.
    QVERIFY(!uebernommen.uebernehmen().isEmpty());
    QCOMPARE(lesen(pfad), neu);
}

// An empty text in erwartet stands for a draft that succeeds and is simply never adopted. The
// other rows name a piece of the error message.
void tst_SepaDokument::verworfenerEntwurfHinterlaesstNichts_data()
{
    QTest::addColumn<QString>("fall");
    QTest::addColumn<QString>("erwartet");
    QTest::newRow("nicht übernommen") << QStringLiteral("verworfen") << QString();
    QTest::newRow("Schema verletzt") << QStringLiteral("schema") << QStringLiteral("IBAN des Kunden fehlt");
    QTest::newRow("keine Zahlung") << QStringLiteral("leer") << QStringLiteral("keine Zahlung");
    QTest::newRow("Version passt nicht zur Art") << QStringLiteral("version") << QStringLiteral("pain.001.001.09");
}

// Whatever the reason for not adopting a draft, the folder must look as before: no hidden file, no
// backup, and the old content unchanged.
void tst_SepaDokument::verworfenerEntwurfHinterlaesstNichts()
{
    QFETCH(QString, fall);
    QFETCH(QString, erwartet);
    QTemporaryDir ordner;
    const QString pfad = SepaDateiName(ordner.path(), SepaArt::Lastschrift);
    dateiAnlegen(pfad, "Datei des vorigen Laufs");
    SepaKopfdaten k = kopf(QStringLiteral("pain.008.001.08"));
    QList<SepaTransaktion> zahlungen;
    // Index 321 is the 322nd of 500 payments, so in the schema case many valid payments precede
    // the bad one and more follow it.
    for (int i = 1; i <= 500; ++i)
        zahlungen.append(zahlung(i, QStringLiteral("3,50")));
    if (fall == QLatin1String("schema"))
        zahlungen[321].IBAN.clear();
    else if (fall == QLatin1String("leer"))
        zahlungen.clear();
    else if (fall == QLatin1String("version"))
        k.painVersion = QStringLiteral("pain.001.001.09");
    {
        // The draft lives only inside this block. Its destructor has to remove the hidden file, so
        // the folder can be inspected only after the closing brace.
        SepaDateiEntwurf entwurf
            = SepaDateiVorbereiten(SepaArt::Lastschrift, SepaVariante::ManuellerLauf, k, zahlungen, ordner.path());
        if (erwartet.isEmpty()) {
            QVERIFY2(entwurf.bereit(), qPrintable(entwurf.fehler()));
        } else {
            QVERIFY(!entwurf.bereit());
            QVERIFY2(entwurf.fehler().contains(erwartet), qPrintable(entwurf.fehler()));
            // Ein gescheiterter Entwurf lässt sich nicht übernehmen und nennt weiter seinen Grund.
            QCOMPARE(entwurf.uebernehmen(), entwurf.fehler());
        }
    }
    QCOMPARE(dateienIn(ordner.path()), QStringList { QStringLiteral("SEPA-LST.XML") });
    QCOMPARE(lesen(pfad), QByteArray("Datei des vorigen Laufs"));
}

// Preparing a new draft also clears out old ones left by aborted runs. Two conditions must both
// hold for removal: the name has the form of a draft, and the file is old enough.
void tst_SepaDokument::verwaisteEntwuerfeWerdenEntfernt()
{
    QTemporaryDir ordner;
    const QDateTime jetzt = QDateTime::currentDateTime();
    // Entwürfe abgebrochener Läufe (älter als eine Stunde) gehen, der eines anderen Arbeitsplatzes,
    // der gerade schreibt, und alles, was kein Entwurf des Programms ist, bleibt.
    const struct {
        // A draft is a dot, one of the program's file names and a suffix of six characters. ".bak"
        // is too short and ".Ab12Cd.alt" has something after it, so both stay despite their age.
        // The SEPA-UEB draft goes although this run writes a direct debit.
        const char* name;
        // Age given to the file through its modification time. The values lie on both sides of the
        // one-hour limit: 50 minutes stays, 120 minutes goes.
        int alterMinuten;
        bool bleibt;
    } dateien[] = {
        { ".SEPA-LST.XML.Ab12Cd", 120, false },
        { ".SEPA-UEB.XML.zZ9xY8", 60 * 24 * 30, false },
        // Die Entwürfe eines Laufs mit einer Datei je Sequenztyp und die eines Testlaufs ebenso.
        { ".SEPA-LST-FNAL.XML.Gh7Jk8", 120, false },
        { ".SEPA-LST-RCUR-TEST.XML.Lm9No0", 120, false },
        { ".SEPA-LST-FRST.XML.Pq1Rs2", 10, true },
        { ".SEPA-LST.XML.Qw3Er4", 0, true },
        { ".SEPA-UEB.XML.Ty5Ui6", 50, true },
        { ".SEPA-LST.XML.bak", 120, true },
        { ".SEPA-LST.XML.Ab12Cd.alt", 120, true },
        { "SEPA-LST_14032673.XML", 120, true },
        { "SEPA-LST.XML", 120, true },
    };
    QStringList bleiben;
    for (const auto& d : dateien) {
        QFile f(ordner.filePath(QLatin1String(d.name)));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The flush has to come before the time is set. Data still in the buffer would only be
        // written on closing and would renew the modification time, making the file look fresh.
        QVERIFY(f.write("Namen und IBAN") > 0 && f.flush());
        QVERIFY(f.setFileTime(jetzt.addSecs(-60 * d.alterMinuten), QFileDevice::FileModificationTime));
        if (d.bleibt)
            bleiben.append(QLatin1String(d.name));
    }
    bleiben.sort();

    SepaDateiEntwurf entwurf = SepaDateiVorbereiten(SepaArt::Lastschrift, SepaVariante::Einzugslauf,
        kopf(QStringLiteral("pain.008.001.08")), { zahlung(1, QStringLiteral("10")) }, ordner.path());
    QVERIFY2(entwurf.bereit(), qPrintable(entwurf.fehler()));
    QStringList jetztDa = dateienIn(ordner.path());
    // Of the eleven files created, four are removed and seven stay; the new draft makes eight.
    // Together with the loop below this shows that nothing else is left over.
    QCOMPARE(jetztDa.size(), bleiben.size() + 1); // dazu der eigene Entwurf
    for (const QString& name : bleiben)
        QVERIFY2(jetztDa.contains(name), qPrintable(name));
}

// maske is the umask during the run, modus the permissions expected afterwards, both octal. A
// modus of 0 marks the row in which nothing may be written.
void tst_SepaDokument::dateiUndSicherungNurFuerBerechtigte_data()
{
    QTest::addColumn<QString>("gruppe");
    QTest::addColumn<int>("maske");
    QTest::addColumn<int>("modus");
    // With a umask of 0 the system takes nothing away, so 0600 can only come from the program
    // itself.
    QTest::newRow("nur Besitzer") << QString() << 0 << 0600;
    // A umask of 077 would strip the group's rights from a newly created file. 0660 is still
    // expected, so the mode has to be set explicitly. The process's own group is used because an
    // ordinary user can't hand files to a group they don't belong to.
    QTest::newRow("mit Gruppe") << eigeneGruppe() << 077 << 0660;
    // 0: keine Datei, der Lauf nennt den Grund.
    QTest::newRow("Gruppe gibt es nicht") << QStringLiteral("tav-keine-solche-gruppe") << 0 << 0;
}

// Checks the new file and the backup alike: the backup holds the same kind of data, and a plain
// rename would carry over its old, wider permissions.
void tst_SepaDokument::dateiUndSicherungNurFuerBerechtigte()
{
    QFETCH(QString, gruppe);
    QFETCH(int, maske);
    QFETCH(int, modus);
    QTemporaryDir ordner;
    const QString pfad = SepaDateiName(ordner.path(), SepaArt::Lastschrift);
    // Eine Datei aus der Zeit, als SEPA-Dateien für alle lesbar waren: ihre Sicherung darf es nicht bleiben.
    dateiAnlegen(pfad, "Datei eines früheren Laufs");
    QVERIFY(QFile::setPermissions(
        pfad, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));

    QVERIFY(Einstellungen::schreiben(QStringLiteral("DateiGruppe"), gruppe));
    SepaSchreibergebnis ergebnis;
    {
        // The umask applies to the whole process, so the object is confined to the block around
        // the write and is gone before the results are examined.
        UmaskFuerTest umask { mode_t(maske) };
        ergebnis = SepaDateiSchreiben(SepaArt::Lastschrift, SepaVariante::ManuellerLauf,
            kopf(QStringLiteral("pain.008.001.08")), { zahlung(1, QStringLiteral("10")) }, ordner.path());
    }
    // Removed before the first check on the result. A failing QVERIFY leaves the method at once,
    // and the setting would otherwise remain for the next row.
    Einstellungen::entfernen(QStringLiteral("DateiGruppe"));

    if (modus == 0) {
        QVERIFY(!ergebnis.geschrieben());
        QVERIFY2(ergebnis.fehler.contains(QLatin1String("gibt es nicht")), qPrintable(ergebnis.fehler));
        // Not even a backup may exist: the unknown group has to be noticed before the old file is
        // moved.
        QCOMPARE(dateienIn(ordner.path()), QStringList { QStringLiteral("SEPA-LST.XML") });
        QCOMPARE(lesen(pfad), QByteArray("Datei eines früheren Laufs"));
        return;
    }
    QVERIFY2(ergebnis.geschrieben(), qPrintable(ergebnis.fehler));
    const QString sicherung = ordner.filePath(QStringLiteral("SEPA-LST_14032673.XML"));
    QCOMPARE(lesen(sicherung), QByteArray("Datei eines früheren Laufs"));
    for (const QString& datei : { pfad, sicherung }) {
        // Both values are compared as numbers; the message prints the actual mode in octal, since
        // 384 would be hard to recognise as 0600.
        QVERIFY2(
            dateimodus(datei) == modus, qPrintable(QStringLiteral("%1: %2").arg(datei).arg(dateimodus(datei), 0, 8)));
        // The group is compared only where one was configured. In the first row there is nothing
        // to demand, as the file simply keeps the group it was created with.
        if (!gruppe.isEmpty())
            QCOMPARE(dateigruppe(datei), qint64(::getegid()));
    }
}

// Starts the tests with a QCoreApplication, so no display is needed. The moc file is included
// below because the class with Q_OBJECT is declared in a .cpp file and has no header for its
// generated code.
QTEST_GUILESS_MAIN(tst_SepaDokument)
#include "tst_SepaDokument.moc"
