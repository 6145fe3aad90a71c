#include "KontoauszugCamt.h"

#include "Rueckgabegruende.h"
#include "XmlVerweise.h"

#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>

#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <cstring>

using namespace Qt::Literals::StringLiterals;

namespace {

// Compared as whole strings, so only these two versions are accepted. A further version needs its
// namespace here and its differing paths in camtPfade().
const QStringList& camtNamensraeume()
{
    static const QStringList namensraeume { QStringLiteral("urn:iso:std:iso:20022:tech:xsd:camt.053.001.02"),
        QStringLiteral("urn:iso:std:iso:20022:tech:xsd:camt.053.001.08") };
    return namensraeume;
}

/**
 * Die Angaben einer Buchung (Ntry) oder eines Einzelumsatzes (TxDtls), die der Leser braucht.
 * Jede steht an einem festen Pfad unter ihrem Element (siehe camtPfade); andere Elemente
 * überspringt der Leser.
 */
enum class Camtfeld : quint8 {
    Amt, AmtCcy, CdtDbtInd, StsCd, Sts, BookgDt, BookgDtTm, ValDt, ValDtTm, AddtlNtryInf, AddtlTxInf,
    TxAmt, TxAmtCcy, InstdAmt, Chrgs, ChrgsRcrd, EndToEndId, MndtId, PmtInfId,
    CdtrId, CdtrPtyId, CdtrSchmeId, DbtrIban, CdtrIban,
    DbtrNm, DbtrPtyNm, UltmtDbtrNm, UltmtDbtrPtyNm, CdtrNm, CdtrPtyNm, UltmtCdtrNm, UltmtCdtrPtyNm,
    DbtrBic, DbtrBicFi, CdtrBic, CdtrBicFi, Ustrd, DomnCd, FmlyCd, SubFmlyCd, PrtryCd, RtrRsnCd, RtrAddtlInf,
    Iban, // die IBAN eines Kontos (Acct/Id/IBAN)
    KontoOthrId, // ein Konto ohne IBAN (Acct/Id/Othr/Id), etwa die Kontonummer
    Anzahl
};

/// Die Pfade der Felder unter ihrem Element (Ntry, TxDtls oder Acct).
const QHash<QString, Camtfeld>& camtPfade()
{
    static const QHash<QString, Camtfeld> pfade {
        { u"Amt"_s, Camtfeld::Amt },
        { u"CdtDbtInd"_s, Camtfeld::CdtDbtInd },
        { u"Sts/Cd"_s, Camtfeld::StsCd },
        { u"Sts"_s, Camtfeld::Sts },
        { u"BookgDt/Dt"_s, Camtfeld::BookgDt },
        { u"BookgDt/DtTm"_s, Camtfeld::BookgDtTm },
        { u"ValDt/Dt"_s, Camtfeld::ValDt },
        { u"ValDt/DtTm"_s, Camtfeld::ValDtTm },
        { u"AddtlNtryInf"_s, Camtfeld::AddtlNtryInf },
        { u"AddtlTxInf"_s, Camtfeld::AddtlTxInf },
        { u"AmtDtls/TxAmt/Amt"_s, Camtfeld::TxAmt },
        { u"AmtDtls/InstdAmt/Amt"_s, Camtfeld::InstdAmt },
        { u"Chrgs/Amt"_s, Camtfeld::Chrgs },
        { u"Chrgs/Rcrd/Amt"_s, Camtfeld::ChrgsRcrd },
        { u"Refs/EndToEndId"_s, Camtfeld::EndToEndId },
        { u"Refs/MndtId"_s, Camtfeld::MndtId },
        { u"Refs/PmtInfId"_s, Camtfeld::PmtInfId },
        { u"RltdPties/Cdtr/Id/PrvtId/Othr/Id"_s, Camtfeld::CdtrId },
        { u"RltdPties/Cdtr/Pty/Id/PrvtId/Othr/Id"_s, Camtfeld::CdtrPtyId },
        { u"CdtrSchmeId/Id/PrvtId/Othr/Id"_s, Camtfeld::CdtrSchmeId },
        { u"RltdPties/DbtrAcct/Id/IBAN"_s, Camtfeld::DbtrIban },
        { u"RltdPties/CdtrAcct/Id/IBAN"_s, Camtfeld::CdtrIban },
        { u"RltdPties/Dbtr/Nm"_s, Camtfeld::DbtrNm },
        { u"RltdPties/Dbtr/Pty/Nm"_s, Camtfeld::DbtrPtyNm },
        { u"RltdPties/UltmtDbtr/Nm"_s, Camtfeld::UltmtDbtrNm },
        { u"RltdPties/UltmtDbtr/Pty/Nm"_s, Camtfeld::UltmtDbtrPtyNm },
        { u"RltdPties/Cdtr/Nm"_s, Camtfeld::CdtrNm },
        { u"RltdPties/Cdtr/Pty/Nm"_s, Camtfeld::CdtrPtyNm },
        { u"RltdPties/UltmtCdtr/Nm"_s, Camtfeld::UltmtCdtrNm },
        { u"RltdPties/UltmtCdtr/Pty/Nm"_s, Camtfeld::UltmtCdtrPtyNm },
        { u"RltdAgts/DbtrAgt/FinInstnId/BIC"_s, Camtfeld::DbtrBic },
        { u"RltdAgts/DbtrAgt/FinInstnId/BICFI"_s, Camtfeld::DbtrBicFi },
        { u"RltdAgts/CdtrAgt/FinInstnId/BIC"_s, Camtfeld::CdtrBic },
        { u"RltdAgts/CdtrAgt/FinInstnId/BICFI"_s, Camtfeld::CdtrBicFi },
        { u"RmtInf/Ustrd"_s, Camtfeld::Ustrd },
        { u"BkTxCd/Domn/Cd"_s, Camtfeld::DomnCd },
        { u"BkTxCd/Domn/Fmly/Cd"_s, Camtfeld::FmlyCd },
        { u"BkTxCd/Domn/Fmly/SubFmlyCd"_s, Camtfeld::SubFmlyCd },
        { u"BkTxCd/Prtry/Cd"_s, Camtfeld::PrtryCd },
        { u"RtrInf/Rsn/Cd"_s, Camtfeld::RtrRsnCd },
        { u"RtrInf/AddtlInf"_s, Camtfeld::RtrAddtlInf },
        { u"Id/IBAN"_s, Camtfeld::Iban },
        { u"Id/Othr/Id"_s, Camtfeld::KontoOthrId },
    };
    return pfade;
}

/**
 * Die Pfade als Baum: je Element die Namen seiner Kinder, die zu einem Feld führen. Der Leser
 * steigt mit jedem Element einen Knoten tiefer und vergleicht nur dessen wenige Namen; ein
 * Element, das zu keinem Feld führt, überspringt er ganz.
 */
class Camtbaum {
public:
    // The nameless top node. Paths start below it, whether the element being read is an Ntry, a
    // TxDtls or an Acct.
    static constexpr int Wurzel = 0;

    static const Camtbaum& instanz()
    {
        static const Camtbaum baum;
        return baum;
    }

    /// Der Knoten des Kinds @p name unter @p knoten; -1, wenn es zu keinem Feld führt.
    int kind(int knoten, QByteArrayView name) const
    {
        for (const int k : m_knoten[knoten].kinder)
            if (m_knoten[k].name == name)
                return k;
        return -1;
    }

    std::optional<Camtfeld> feld(int knoten) const { return m_knoten[knoten].feld; }

private:
    // Children are indexes into m_knoten and not pointers, because the list may move its nodes
    // while it grows.
    struct Knoten {
        QByteArray name;
        std::optional<Camtfeld> feld;
        QList<int> kinder;
    };

    // Splits each path at "/" and reuses nodes that exist already: BkTxCd/Domn/Cd and
    // BkTxCd/Domn/Fmly/Cd share the nodes BkTxCd and Domn and part below them. The hash delivers
    // the paths in no fixed order, which does no harm, as each path finds or creates its own
    // nodes.
    Camtbaum()
    {
        m_knoten.append(Knoten());
        for (auto it = camtPfade().cbegin(); it != camtPfade().cend(); ++it) {
            int knoten = Wurzel;
            for (const QString& name : it.key().split(u'/')) {
                int k = kind(knoten, name.toUtf8());
                if (k < 0) {
                    k = int(m_knoten.size());
                    m_knoten.append({ name.toUtf8(), std::nullopt, {} });
                    // The parent is looked up by index again after the append above; a reference
                    // taken before it could point to memory the list has given up.
                    m_knoten[knoten].kinder.append(k);
                }
                knoten = k;
            }
            // An inner node can have a field too: Sts is one itself and also the parent of Sts/Cd.
            m_knoten[knoten].feld = it.value();
        }
    }

    QList<Knoten> m_knoten;
};

/// Die Währung eines Betragsfelds steht in seinem Attribut Ccy.
std::optional<Camtfeld> waehrungsfeld(Camtfeld f)
{
    // Only these two currencies are kept; those of InstdAmt and of the charges are dropped.
    if (f == Camtfeld::Amt)
        return Camtfeld::AmtCcy;
    if (f == Camtfeld::TxAmt)
        return Camtfeld::TxAmtCcy;
    return std::nullopt;
}

/// Die gelesenen Felder eines Elements: je Feld der erste Wert; Gebühren alle, die Zwecke hintereinander.
class Camtwerte {
public:
    // Gives an empty text for Ustrd, Chrgs and ChrgsRcrd, because setzen() stores them in m_zweck
    // and m_gebuehren instead.
    const QString& operator[](Camtfeld f) const { return m_werte[std::size_t(f)]; }

    /// Der erste nicht leere Wert der Felder, in dieser Reihenfolge.
    const QString& erster(std::initializer_list<Camtfeld> felder) const
    {
        for (const Camtfeld f : felder)
            if (!(*this)[f].isEmpty())
                return (*this)[f];
        // The method returns a reference, so "nothing found" needs an empty string that outlives
        // the call: the extra element behind the last field. Nothing may be stored under Anzahl.
        return m_werte[std::size_t(Camtfeld::Anzahl)];
    }

    const QString& zweck() const { return m_zweck; }
    const QStringList& gebuehren() const { return m_gebuehren; }

    // Empty values are dropped at the door, so an empty element does not block a later filled one:
    // "" then "X" gives "X", while "X" then "Y" stays "X".
    void setzen(Camtfeld f, QString wert)
    {
        if (wert.isEmpty())
            return;
        // Several purpose texts are joined with a blank, "A" and "B" to "A B". Charges stay
        // separate texts, since each has to be parsed before they can be added up.
        if (f == Camtfeld::Ustrd)
            m_zweck = m_zweck.isEmpty() ? std::move(wert) : m_zweck + u' ' + wert;
        else if (f == Camtfeld::Chrgs || f == Camtfeld::ChrgsRcrd)
            m_gebuehren.append(std::move(wert));
        else if (QString& ziel = m_werte[std::size_t(f)]; ziel.isEmpty())
            ziel = std::move(wert);
    }

private:
    std::array<QString, std::size_t(Camtfeld::Anzahl) + 1> m_werte; // das letzte bleibt leer
    QString m_zweck; // ohne Liste: fast jede Buchung hat genau einen
    QStringList m_gebuehren;
};

/// Ein Betrag im XML-Dezimalformat ("1234.5"); nichts bei anderem Text oder mehr als vier Nachkommastellen.
std::optional<Geld> xmlBetrag(QStringView text)
{
    // Von Hand statt mit einem Muster: jede Buchung hat einen Betrag, ein Auszug zehntausende.
    const QStringView t = text.trimmed();
    const qsizetype punkt = t.indexOf(u'.');
    const QStringView ganz = punkt < 0 ? t : t.left(punkt);
    QStringView bruch = punkt < 0 ? QStringView() : t.mid(punkt + 1);
    while (bruch.size() > 4 && bruch.endsWith(u'0'))
        bruch.chop(1);
    const auto ziffern = [](QStringView z) {
        return std::all_of(z.begin(), z.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    };
    if (ganz.isEmpty() || ganz.size() > 15 || !ziffern(ganz) || (punkt >= 0 && bruch.isEmpty()) || bruch.size() > 4
        || !ziffern(bruch))
        return std::nullopt;
    qint64 wert = 0;
    for (const QChar c : ganz)
        wert = wert * 10 + (c.unicode() - u'0');
    // Fünfzehn Stellen passen in 64 Bit, in Zehntausendsteln nicht jede: übergelaufen stünde der
    // Betrag mit anderem Vorzeichen da.
    if (wert > Geld::HoechsteGanzeEuro)
        return std::nullopt;
    qint64 nachkomma = 0;
    for (qsizetype i = 0; i < 4; ++i)
        nachkomma = nachkomma * 10 + (i < bruch.size() ? bruch.at(i).unicode() - u'0' : 0);
    return Geld::ausZehntausendstel(wert * Geld::Faktor + nachkomma);
}

/**
 * Ein Datum (ISODate, "2026-12-05") oder ein Zeitpunkt (ISODateTime, auch mit Zone) eines Auszugs;
 * ungültig, wenn der Text keines ist ("2027-02-30", "gestern").
 */
QDate xmlDatum(const QString& text, bool zeitpunkt)
{
    if (!zeitpunkt) {
        // xs:date erlaubt eine Zone hinter dem Tag ("2026-12-05Z", "2026-12-05+01:00").
        static const QRegularExpression zone(QStringLiteral("^(Z|[+-]\\d\\d:\\d\\d)?$"));
        if (text.size() < 10 || !zone.match(QStringView(text).sliced(10)).hasMatch())
            return {};
        return QDate::fromString(text.left(10), Qt::ISODate);
    }
    const QDateTime t = QDateTime::fromString(text, Qt::ISODateWithMs);
    // Die Bank meint den Tag, an dem sie bucht, wie er in ihrem Text steht, nicht umgerechnet.
    return t.isValid() ? QDate::fromString(text.left(10), Qt::ISODate) : QDate();
}

/// Eine Währung nach ISO 4217: drei Großbuchstaben.
bool istWaehrung(const QString& w)
{
    return w.size() == 3 && std::all_of(w.cbegin(), w.cend(), [](QChar c) { return c >= u'A' && c <= u'Z'; });
}

/// Der Name eines Elements ohne Präfix: pugixml kennt keine Namensräume.
QByteArrayView camtLokalerName(const pugi::xml_node& element)
{
    // "ns:Ntry" and "Ntry" both give "Ntry". The view points into the memory of the document and
    // is valid only as long as that lives.
    const char* name = element.name();
    const char* doppelpunkt = std::strchr(name, ':');
    return doppelpunkt ? QByteArrayView(doppelpunkt + 1) : QByteArrayView(name);
}

/// Der Namensraum des Wurzelelements, aus seinem eigenen xmlns- oder xmlns:Präfix-Attribut.
QString camtNamensraum(const pugi::xml_node& wurzel)
{
    const QByteArrayView name(wurzel.name());
    const qsizetype doppelpunkt = name.indexOf(':');
    // For <a:Document> this is xmlns:a, for <Document> plain xmlns. If the attribute is missing,
    // the result is empty, and lesen() refuses the file.
    const QByteArray attribut
        = doppelpunkt < 0 ? QByteArray("xmlns") : "xmlns:" + name.first(doppelpunkt).toByteArray();
    return QString::fromUtf8(wurzel.attribute(attribut.constData()).value());
}

/**
 * Der Text eines Elements: alle seine Text- und CDATA-Stücke hintereinander, ohne Rand. Das erste
 * Textstück steht im Element selbst (parse_embed_pcdata spart einen Knoten je Feld), weitere nach
 * CDATA, Kommentar oder Kindelement stehen als eigene Knoten darunter.
 */
QString camtText(const pugi::xml_node& element)
{
    const auto istText
        = [](const pugi::xml_node& k) { return k.type() == pugi::node_pcdata || k.type() == pugi::node_cdata; };
    pugi::xml_node stueck = element.first_child();
    while (stueck && !istText(stueck))
        stueck = stueck.next_sibling();
    if (!stueck) // der übliche Fall: ein Stück, ohne Umweg über ein Bytefeld
        return QString::fromUtf8(element.value()).trimmed();
    // For "A<![CDATA[B]]>C" the element itself holds "A", and the loop adds "B" and "C". Text
    // inside child elements is not included, and trimming at the very end keeps blanks between the
    // pieces.
    QByteArray text = element.value();
    for (; stueck; stueck = stueck.next_sibling())
        if (istText(stueck))
            text += stueck.value();
    return QString::fromUtf8(text).trimmed();
}

/**
 * Das Dokument in UTF-8, wie pugixml es liest. pugixml wertet die Zeichensatzangabe der
 * XML-Deklaration nicht aus (außer Latin-1): ein Auszug in UTF-16 oder einem anderen erklärten
 * Zeichensatz wird vorher umgewandelt, ungültiges UTF-8 abgelehnt statt verstümmelt eingelesen.
 */
struct Camtquelle {
    QByteArray utf8;
    qsizetype anfang = 0; // hinter der Bytereihenfolgemarke
    QString fehler;

    // The view points into utf8, so the Camtquelle has to stay alive while the text is being read.
    QByteArrayView text() const { return QByteArrayView(utf8).sliced(anfang); }
};

Camtquelle camtUmgewandelt(QStringDecoder decoder, const QByteArray& daten, const QString& zeichensatz)
{
    Camtquelle q;
    // Qt knows no decoder of that name.
    if (!decoder.isValid()) {
        q.fehler = QStringLiteral("Die XML-Datei ist im unbekannten Zeichensatz \"%1\" geschrieben; "
                                  "es wurde nichts eingelesen.")
                       .arg(zeichensatz);
        return q;
    }
    // decode() does its work only when its result is converted to QString, so the type must be
    // spelled out here and hasError() may be asked only afterwards.
    const QString text = decoder.decode(daten);
    // The decoder puts replacement characters in place of invalid input and carries on; this test
    // turns that into a refusal.
    if (decoder.hasError())
        q.fehler = QStringLiteral("Die XML-Datei enthält Zeichen, die im Zeichensatz \"%1\" ungültig sind; "
                                  "es wurde nichts eingelesen.")
                       .arg(zeichensatz);
    else
        q.utf8 = text.toUtf8();
    return q;
}

/// Der Zeichensatz aus der XML-Deklaration; leer ohne Angabe.
QByteArray camtErklaerterZeichensatz(const QByteArray& daten)
{
    // Has to be at the very start of the data; with a blank or line break in front, the file
    // counts as having no declaration.
    if (!daten.startsWith("<?xml"))
        return {};
    static const QRegularExpression angabe(QStringLiteral("encoding\\s*=\\s*[\"']([^\"']*)[\"']"));
    // Confines the search to the declaration, so an "encoding=" further down is not picked up.
    // Without "?>" the index is -1, max() makes it 0, and the empty view yields no name.
    const QByteArrayView deklaration = QByteArrayView(daten).first(std::max<qsizetype>(daten.indexOf("?>"), 0));
    return angabe.match(QString::fromLatin1(deklaration)).captured(1).toLatin1();
}

// The order of the tests matters: first the byte order mark, then encodings recognised by the way
// they write "<", then the declared name, and last the check as UTF-8. The declaration is searched
// byte by byte, which works only once UTF-16 and UTF-32 are ruled out.
Camtquelle camtQuelleBilden(const QByteArray& daten)
{
    const QString utf8Name = QStringLiteral("UTF-8");
    // The mark beats a declared encoding. Valid data is passed on unchanged, and text() skips the
    // three bytes of the mark.
    if (daten.startsWith("\xEF\xBB\xBF")) {
        if (QByteArrayView(daten).sliced(3).isValidUtf8())
            return { daten, 3, {} };
        return camtUmgewandelt(QStringDecoder(QStringConverter::Utf8), daten, utf8Name);
    }
    // Finds UTF-16 and UTF-32 even without a mark: in UTF-16, "<" is the byte pair 3C 00 or 00 3C.
    if (const std::optional<QStringConverter::Encoding> e = QStringConverter::encodingForData(daten, u'<');
        e && *e != QStringConverter::Utf8)
        return camtUmgewandelt(QStringDecoder(*e), daten, QString::fromLatin1(QStringConverter::nameForEncoding(*e)));
    const QByteArray zeichensatz = camtErklaerterZeichensatz(daten);
    const auto ist = [&zeichensatz](const char* name) { return zeichensatz.compare(name, Qt::CaseInsensitive) == 0; };
    // US-ASCII is a subset of UTF-8 and needs no conversion; the check below covers it as well.
    if (!zeichensatz.isEmpty() && !ist("UTF-8") && !ist("UTF8") && !ist("US-ASCII"))
        return camtUmgewandelt(QStringDecoder(zeichensatz.constData()), daten, QString::fromLatin1(zeichensatz));
    if (!daten.isValidUtf8())
        return camtUmgewandelt(QStringDecoder(QStringConverter::Utf8), daten, utf8Name);
    return { daten, 0, {} };
}

/// Ein Lesefehler von pugixml auf Deutsch.
QString camtParserfehler(pugi::xml_parse_status status)
{
    switch (status) {
    case pugi::status_out_of_memory:
        return QStringLiteral("zu wenig Speicher");
    case pugi::status_unrecognized_tag:
    case pugi::status_bad_start_element:
        return QStringLiteral("ungültiges Element");
    case pugi::status_bad_pi:
        return QStringLiteral("ungültige Deklaration oder Verarbeitungsanweisung");
    case pugi::status_bad_comment:
        return QStringLiteral("ungültiger Kommentar");
    case pugi::status_bad_cdata:
        return QStringLiteral("ungültiger CDATA-Abschnitt");
    case pugi::status_bad_doctype:
        return QStringLiteral("ungültige Dokumenttypdeklaration");
    case pugi::status_bad_pcdata:
        return QStringLiteral("ungültiger Text");
    case pugi::status_bad_attribute:
        return QStringLiteral("ungültiges Attribut");
    case pugi::status_bad_end_element:
        return QStringLiteral("ungültiges Endtag");
    case pugi::status_end_element_mismatch:
        return QStringLiteral("Endtag passt nicht zum Element oder fehlt");
    case pugi::status_no_document_element:
        return QStringLiteral("kein Element");
    // A status without a wording of its own still gives a readable message.
    default:
        return QStringLiteral("nicht lesbar");
    }
}

class Camtleser {
public:
    explicit Camtleser(const QByteArray& daten)
        : m_daten(daten)
    {
    }

    Auszugsdatei lesen()
    {
        Auszugsdatei datei;
        const Camtquelle quelle = camtQuelleBilden(m_daten);
        if (!quelle.fehler.isEmpty()) {
            datei.fehler = quelle.fehler;
            return datei;
        }
        // Ohne Leerraum-Texte und Kommentare; die Dokumenttypdeklaration nur, um sie abzulehnen:
        // Entitäten aus ihr löst pugixml ohnehin nicht auf.
        pugi::xml_document dokument;
        const QByteArrayView text = quelle.text();
        m_text = text;
        const pugi::xml_parse_result ergebnis = dokument.load_buffer(text.data(), std::size_t(text.size()),
            pugi::parse_cdata | pugi::parse_escapes | pugi::parse_eol | pugi::parse_embed_pcdata | pugi::parse_doctype,
            pugi::encoding_utf8);
        if (!ergebnis) {
            // pugixml nennt die Stelle als Abstand vom Anfang; die Zeile zählt der Leser selbst.
            const QByteArrayView davor = text.first(std::min(qsizetype(ergebnis.offset), text.size()));
            datei.fehler = QStringLiteral("Die XML-Datei ist fehlerhaft oder unvollständig (Zeile %1: %2); "
                                          "es wurde nichts eingelesen.")
                               .arg(davor.count('\n') + 1)
                               .arg(camtParserfehler(ergebnis.status));
            return datei;
        }
        if (dokument.find_child([](const pugi::xml_node& k) { return k.type() == pugi::node_doctype; })) {
            datei.fehler = QStringLiteral("Die XML-Datei enthält eine Dokumenttypdeklaration (DOCTYPE), die ein "
                                          "camt.053-Kontoauszug nicht hat; es wurde nichts eingelesen.");
            return datei;
        }
        // pugixml ließe einen Verweis wie "&foo;" als Text stehen; ohne DOCTYPE ist er ein Fehler.
        if (const std::optional<XmlVerweis> verweis = unbekannterXmlVerweis(text)) {
            datei.fehler = QStringLiteral("Die XML-Datei ist fehlerhaft (Zeile %1: unbekannter Verweis \"%2\"); "
                                          "es wurde nichts eingelesen.")
                               .arg(text.first(verweis->stelle).count('\n') + 1)
                               .arg(QString::fromUtf8(verweis->text));
            return datei;
        }
        const pugi::xml_node wurzel = dokument.document_element();
        const QString namensraum = camtNamensraum(wurzel);
        if (camtLokalerName(wurzel) != "Document" || !camtNamensraeume().contains(namensraum)) {
            datei.fehler = QStringLiteral("Die Datei ist kein camt.053-Kontoauszug (Version .001.02 oder .001.08): "
                                          "das Dokument ist <%1> im Namensraum \"%2\".")
                               .arg(QString::fromUtf8(camtLokalerName(wurzel)), namensraum);
            return datei;
        }
        // Eine Buchung braucht in camt.053 gut ein halbes Kilobyte: die Liste wächst dann ohne Umzüge.
        datei.zeilen.reserve(m_daten.size() / 512);
        bool auszugGefunden = false;
        for (const pugi::xml_node& nachricht : wurzel.children()) {
            if (nachricht.type() != pugi::node_element || camtLokalerName(nachricht) != "BkToCstmrStmt")
                continue;
            auszugGefunden = true;
            for (const pugi::xml_node& auszug : nachricht.children())
                if (auszug.type() == pugi::node_element && camtLokalerName(auszug) == "Stmt"
                    && !auszugLesen(auszug, datei))
                    break;
            if (!datei.fehler.isEmpty())
                break;
        }
        if (datei.fehler.isEmpty() && !auszugGefunden)
            datei.fehler = QStringLiteral("Die Datei ist kein camt.053-Kontoauszug: <BkToCstmrStmt> fehlt.");
        if (!datei.fehler.isEmpty())
            datei.zeilen.clear();
        return datei;
    }

private:
    /// Die Buchungen eines Auszugs; false, wenn eine nicht gelesen werden kann.
    bool auszugLesen(const pugi::xml_node& auszug, Auszugsdatei& datei)
    {
        ++m_auszug;
        QString eigenesKonto;
        for (const pugi::xml_node& kind : auszug.children()) {
            if (kind.type() != pugi::node_element)
                continue;
            const QByteArrayView name = camtLokalerName(kind);
            if (name == "Acct") {
                Camtwerte konto;
                kinderLesen(kind, konto);
                // Ohne IBAN nennt der Auszug das Konto unter <Othr><Id>; die Prüfung des
                // Auszugskontos vergleicht auch das, statt es zu übergehen.
                eigenesKonto = ibanNormalisiert(konto[Camtfeld::Iban]);
                if (eigenesKonto.isEmpty())
                    eigenesKonto = ibanNormalisiert(konto[Camtfeld::KontoOthrId]);
            } else if (name == "Ntry") {
                ++m_buchung;
                m_buchungszeile = zeileImText(kind);
                // camt.053 nennt das Konto vor den Buchungen; ohne es ließe sich nicht prüfen,
                // ob der Auszug zum gewählten Konto gehört.
                if (eigenesKonto.isEmpty()) {
                    datei.fehler = QStringLiteral("Auszug %1 der Datei (Zeile %2) nennt sein Konto nicht (<Acct><Id> mit "
                                                  "<IBAN> oder <Othr><Id>); es wurde nichts eingelesen.")
                                       .arg(m_auszug)
                                       .arg(zeileImText(auszug));
                    return false;
                }
                if (!buchungLesen(kind, eigenesKonto, datei))
                    return false;
            }
        }
        return true;
    }

    /// Das Element @p element und sein Teilbaum; @p eltern ist der Knoten des Camtbaums darüber.
    static void elementLesen(const pugi::xml_node& element, Camtwerte& werte, int eltern)
    {
        const Camtbaum& baum = Camtbaum::instanz();
        // In <RmtInf><Ustrd>A</Ustrd></RmtInf>, RmtInf has a node but no field, so only its
        // children are followed, and Ustrd then stores "A". An element without a node ends here,
        // and nothing below it is visited.
        const int knoten = baum.kind(eltern, camtLokalerName(element));
        if (knoten < 0)
            return;
        const std::optional<Camtfeld> feld = baum.feld(knoten);
        if (feld)
            if (const std::optional<Camtfeld> waehrung = waehrungsfeld(*feld))
                werte.setzen(*waehrung, QString::fromUtf8(element.attribute("Ccy").value()));
        // Children are followed even below a field, because Sts holds text in version .001.02 but
        // an element Cd in .001.08. In the second case Sts itself comes out empty and setzen()
        // ignores it.
        for (const pugi::xml_node& kind : element.children())
            if (kind.type() == pugi::node_element)
                elementLesen(kind, werte, knoten);
        if (feld)
            werte.setzen(*feld, camtText(element));
    }

    /// Die Kinder von @p element, mit Pfaden ab ihm.
    static void kinderLesen(const pugi::xml_node& element, Camtwerte& werte)
    {
        // The element itself needs no node; its children start at the top of the tree, so one set
        // of paths serves TxDtls and Acct alike.
        for (const pugi::xml_node& kind : element.children())
            if (kind.type() == pugi::node_element)
                elementLesen(kind, werte, Camtbaum::Wurzel);
    }

    /// Eine Buchung mit ihren Einzelumsätzen; false, wenn sie nicht gelesen werden kann.
    bool buchungLesen(const pugi::xml_node& ntry, const QString& eigenesKonto, Auszugsdatei& datei)
    {
        Camtwerte buchung;
        QList<Camtwerte> umsaetze;
        for (const pugi::xml_node& kind : ntry.children()) {
            if (kind.type() != pugi::node_element)
                continue;
            if (camtLokalerName(kind) != "NtryDtls") {
                elementLesen(kind, buchung, Camtbaum::Wurzel);
                continue;
            }
            for (const pugi::xml_node& umsatz : kind.children())
                if (umsatz.type() == pugi::node_element && camtLokalerName(umsatz) == "TxDtls") {
                    umsaetze.append(Camtwerte());
                    kinderLesen(umsatz, umsaetze.last());
                }
        }
        // Nur Gebuchtes ist Teil des Auszugs: eine vorgemerkte Buchung erschiene sonst, gebucht
        // mit anderem Status, ein zweites Mal, und ihre Rücklastschrift träfe eine zweite Position.
        if (const QString& status = buchung.erster({ Camtfeld::StsCd, Camtfeld::Sts });
            !status.isEmpty() && status != QLatin1String("BOOK")) {
            ++datei.nichtGebucht;
            return true;
        }
        if (umsaetze.isEmpty())
            umsaetze.append(Camtwerte());
        for (const Camtwerte& umsatz : umsaetze) {
            std::optional<Kontoauszugszeile> z = zeileBilden(eigenesKonto, buchung, umsatz, umsaetze.size() == 1);
            if (!z) {
                datei.fehler = m_fehler;
                return false;
            }
            datei.zeilen.append(std::move(*z));
        }
        return true;
    }

    std::optional<Kontoauszugszeile> zeileBilden(
        const QString& eigenesKonto, const Camtwerte& b, const Camtwerte& t, bool einzigerUmsatz)
    {
        Kontoauszugszeile z;
        z.quelle = m_buchung;
        z.auszug = m_auszug;
        z.Auftragskonto = eigenesKonto;
        // Ein Datum, das keines ist, wird nicht leer gespeichert: die Zeile fiele aus jedem
        // Zeitraum, und ihre Rücklastschrift ließe sich keinem Einzug zuordnen.
        const auto datum = [&](Camtfeld tag, Camtfeld zeitpunkt, QDate& ziel) {
            const bool mitZeit = b[tag].isEmpty() && !b[zeitpunkt].isEmpty();
            const QString& text = mitZeit ? b[zeitpunkt] : b[tag];
            if (text.isEmpty())
                return true;
            ziel = xmlDatum(text, mitZeit);
            return ziel.isValid();
        };
        if (!datum(Camtfeld::BookgDt, Camtfeld::BookgDtTm, z.Buchungstag))
            return gescheitert(QStringLiteral("\"%1\" ist kein Buchungstag (BookgDt)")
                                   .arg(b.erster({ Camtfeld::BookgDt, Camtfeld::BookgDtTm })));
        if (!datum(Camtfeld::ValDt, Camtfeld::ValDtTm, z.Valutadatum))
            return gescheitert(QStringLiteral("\"%1\" ist kein Valutadatum (ValDt)")
                                   .arg(b.erster({ Camtfeld::ValDt, Camtfeld::ValDtTm })));
        z.Info = b.erster({ Camtfeld::StsCd, Camtfeld::Sts });

        QString anzeige = t[Camtfeld::CdtDbtInd];
        if (anzeige.isEmpty())
            anzeige = b[Camtfeld::CdtDbtInd];
        if (anzeige != QLatin1String("CRDT") && anzeige != QLatin1String("DBIT"))
            return gescheitert(QStringLiteral("ohne Soll/Haben-Kennzeichen (CdtDbtInd)"));
        const bool gutschrift = anzeige == QLatin1String("CRDT");

        QString betragText = t.erster({ Camtfeld::Amt, Camtfeld::TxAmt });
        z.Waehrung = t.erster({ Camtfeld::AmtCcy, Camtfeld::TxAmtCcy });
        if (betragText.isEmpty() && einzigerUmsatz) {
            betragText = b[Camtfeld::Amt];
            z.Waehrung = b[Camtfeld::AmtCcy];
        }
        const std::optional<Geld> betrag = xmlBetrag(betragText);
        if (!betrag)
            return gescheitert(betragText.isEmpty() ? QStringLiteral("ohne Betrag")
                                                    : QStringLiteral("\"%1\" ist kein Betrag").arg(betragText));
        z.Betrag = gutschrift ? *betrag : -*betrag;
        // Ohne Währung ist der Betrag nicht zu deuten, und eine Rücklastschrift träfe womöglich
        // einen Einzug in anderer Währung.
        if (z.Waehrung.isEmpty())
            return gescheitert(QStringLiteral("Betrag %1 ohne Währung (Attribut Ccy)").arg(betragText));
        if (!istWaehrung(z.Waehrung))
            return gescheitert(QStringLiteral("\"%1\" ist keine Währung (Attribut Ccy)").arg(z.Waehrung));
        // Ohne Einzelumsätze (oder mit einem) stehen Ursprungsbetrag und Gebühren bei der Buchung.
        const Camtwerte& betragsangaben
            = einzigerUmsatz && t[Camtfeld::InstdAmt].isEmpty() && t.gebuehren().isEmpty() ? b : t;
        if (const QString ursprung = betragsangaben[Camtfeld::InstdAmt]; !ursprung.isEmpty()) {
            z.Ursprungsbetrag = xmlBetrag(ursprung);
            if (!z.Ursprungsbetrag)
                return gescheitert(QStringLiteral("\"%1\" ist kein Betrag").arg(ursprung));
        }
        std::optional<Geld> gebuehren;
        for (const QString& g : betragsangaben.gebuehren()) {
            const std::optional<Geld> einzeln = xmlBetrag(g);
            if (!einzeln)
                return gescheitert(QStringLiteral("\"%1\" ist kein Betrag").arg(g));
            gebuehren = gebuehren.value_or(Geld()) + *einzeln;
        }
        z.Auslagenersatz = gebuehren;

        const QString endToEnd = t[Camtfeld::EndToEndId];
        z.EndToEndId = endToEnd == QLatin1String("NOTPROVIDED") ? QString() : endToEnd;
        z.Mandatsreferenz = t[Camtfeld::MndtId];
        z.Sammlerreferenz = t[Camtfeld::PmtInfId];
        z.GlaeubigerID = t.erster({ Camtfeld::CdtrId, Camtfeld::CdtrPtyId, Camtfeld::CdtrSchmeId });

        const bool eigenerCode = !t.erster({ Camtfeld::DomnCd, Camtfeld::PrtryCd }).isEmpty();
        const Camtwerte& codequelle = eigenerCode ? t : b;
        const QString familie = codequelle[Camtfeld::FmlyCd];
        const QString unterfamilie = codequelle[Camtfeld::SubFmlyCd];
        const QString proprietaer = codequelle[Camtfeld::PrtryCd];
        if (const QString& domaene = codequelle[Camtfeld::DomnCd]; !domaene.isEmpty())
            z.Buchungscode = domaene + u'/' + familie + u'/' + unterfamilie;
        if (!proprietaer.isEmpty())
            z.Buchungscode = z.Buchungscode.isEmpty() ? proprietaer : z.Buchungscode + u' ' + proprietaer;

        z.Rueckgabegrund = t[Camtfeld::RtrRsnCd];
        // Deutsche Geschäftsvorfallcodes der Rücklastschrift stehen an zweiter Stelle ("NRTI+109+…").
        const QString geschaeftsvorfall = proprietaer.section(u'+', 1, 1);
        const bool rueckgabecode = (familie == QLatin1String("IDDT")
                                       && (unterfamilie == QLatin1String("UPDD") || unterfamilie == QLatin1String("RCDD")
                                           || unterfamilie == QLatin1String("PRDD")))
            || geschaeftsvorfall == QLatin1String("108") || geschaeftsvorfall == QLatin1String("109");
        z.ruecklastschrift = !gutschrift && (rueckgabecode || !z.Rueckgabegrund.isEmpty());
        // Gegenseite ist, wer nicht das eigene Konto ist: bei einer Rücklastschrift steht der
        // Verein als Gläubiger in der Belastung, das Mitglied als Zahlungspflichtiger.
        const QString dbtrIban = ibanNormalisiert(t[Camtfeld::DbtrIban]);
        const QString cdtrIban = ibanNormalisiert(t[Camtfeld::CdtrIban]);
        // Nennt der Auszug sein Konto nur als Kontonummer (<Othr>), ist eine deutsche IBAN mit
        // dieser Kontonummer das eigene Konto.
        const bool eigeneKontonummer = istKontonummer(eigenesKonto);
        const auto fremd = [&](const QString& iban) {
            if (iban.isEmpty() || iban == eigenesKonto)
                return false;
            return !(eigeneKontonummer && iban.size() == 22 && iban.startsWith(QLatin1String("DE"))
                && QStringView(iban).right(10) == eigenesKonto.rightJustified(10, u'0'));
        };
        // Sagen die Konten es nicht (die Rücklastschrift nennt das Konto des Mitglieds nicht), ist
        // bei einer Rücklastschrift der Zahlungspflichtige die Gegenseite, sonst bei einer
        // Belastung der Empfänger; der Gläubiger einer Rücklastschrift ist der Verein selbst.
        bool gegenseiteZahler = gutschrift || z.ruecklastschrift;
        if (fremd(dbtrIban) != fremd(cdtrIban))
            gegenseiteZahler = fremd(dbtrIban);
        if (gegenseiteZahler) {
            z.IBAN = dbtrIban;
            z.Name = t.erster({ Camtfeld::DbtrNm, Camtfeld::DbtrPtyNm, Camtfeld::UltmtDbtrNm, Camtfeld::UltmtDbtrPtyNm });
            z.BIC = t.erster({ Camtfeld::DbtrBic, Camtfeld::DbtrBicFi });
        } else {
            z.IBAN = cdtrIban;
            z.Name = t.erster({ Camtfeld::CdtrNm, Camtfeld::CdtrPtyNm, Camtfeld::UltmtCdtrNm, Camtfeld::UltmtCdtrPtyNm });
            z.BIC = t.erster({ Camtfeld::CdtrBic, Camtfeld::CdtrBicFi });
        }

        z.Verwendungszweck = t.zweck();
        if (z.Verwendungszweck.isEmpty())
            z.Verwendungszweck = t[Camtfeld::AddtlTxInf];
        z.Buchungstext = b[Camtfeld::AddtlNtryInf];
        if (z.Buchungstext.isEmpty())
            z.Buchungstext = t[Camtfeld::AddtlTxInf];

        if (z.ruecklastschrift && z.Rueckgabegrund.isEmpty())
            z.Rueckgabegrund = rueckgabegrundImText(z.Verwendungszweck + u' ' + t[Camtfeld::RtrAddtlInf]);
        return z;
    }

    std::nullopt_t gescheitert(const QString& grund)
    {
        m_fehler = m_buchungszeile > 0
            ? QStringLiteral("Buchung %1 des Auszugs (Zeile %2): %3; es wurde nichts eingelesen.")
                  .arg(m_buchung)
                  .arg(m_buchungszeile)
                  .arg(grund)
            : QStringLiteral("Buchung %1 des Auszugs: %2; es wurde nichts eingelesen.").arg(m_buchung).arg(grund);
        return std::nullopt;
    }

    /**
     * Die Zeile des Texts, in der @p element beginnt (0, wenn pugixml die Stelle nicht kennt).
     * Gezählt wird ab der zuletzt gefragten Stelle: die Buchungen kommen in der Reihenfolge des
     * Texts, und jede vom Anfang an zu zählen hieße, einen großen Auszug einmal je Buchung zu lesen.
     */
    int zeileImText(const pugi::xml_node& element)
    {
        const std::ptrdiff_t stelle = element.offset_debug();
        if (stelle < 0 || stelle > m_text.size())
            return 0;
        if (qsizetype(stelle) < m_gezaehltBis) {
            m_gezaehltBis = 0;
            m_zeilenBis = 0;
        }
        m_zeilenBis += m_text.sliced(m_gezaehltBis, qsizetype(stelle) - m_gezaehltBis).count('\n');
        m_gezaehltBis = qsizetype(stelle);
        return int(m_zeilenBis) + 1;
    }

    const QByteArray& m_daten;
    QByteArrayView m_text; ///< das Dokument, wie pugixml es las (UTF-8)
    qsizetype m_gezaehltBis = 0; ///< bis hier sind die Zeilenenden des Texts gezählt …
    qsizetype m_zeilenBis = 0; ///< … so viele
    int m_buchung = 0;
    int m_buchungszeile = 0;
    int m_auszug = 0;
    QString m_fehler;
};

} // namespace

// The reader is a temporary that lives until the end of this statement, so its reference to daten
// stays valid and each call starts with fresh counters.
Auszugsdatei kontoauszugCamtLesen(const QByteArray& daten) { return Camtleser(daten).lesen(); }
