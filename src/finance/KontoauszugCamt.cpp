#include "KontoauszugCamt.h"

#include "Rueckgabegruende.h"

#include <QBuffer>
#include <QHash>
#include <QXmlStreamReader>

#include <algorithm>
#include <array>

using namespace Qt::Literals::StringLiterals;

namespace {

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
    static constexpr int Wurzel = 0;

    static const Camtbaum& instanz()
    {
        static const Camtbaum baum;
        return baum;
    }

    /// Der Knoten des Kinds @p name unter @p knoten; -1, wenn es zu keinem Feld führt.
    int kind(int knoten, QStringView name) const
    {
        for (const int k : m_knoten[knoten].kinder)
            if (m_knoten[k].name == name)
                return k;
        return -1;
    }

    std::optional<Camtfeld> feld(int knoten) const { return m_knoten[knoten].feld; }

private:
    struct Knoten {
        QString name;
        std::optional<Camtfeld> feld;
        QList<int> kinder;
    };

    Camtbaum()
    {
        m_knoten.append(Knoten());
        for (auto it = camtPfade().cbegin(); it != camtPfade().cend(); ++it) {
            int knoten = Wurzel;
            for (const QString& name : it.key().split(u'/')) {
                int k = kind(knoten, name);
                if (k < 0) {
                    k = int(m_knoten.size());
                    m_knoten.append({ name, std::nullopt, {} });
                    m_knoten[knoten].kinder.append(k);
                }
                knoten = k;
            }
            m_knoten[knoten].feld = it.value();
        }
    }

    QList<Knoten> m_knoten;
};

/// Die Währung eines Betragsfelds steht in seinem Attribut Ccy.
std::optional<Camtfeld> waehrungsfeld(Camtfeld f)
{
    if (f == Camtfeld::Amt)
        return Camtfeld::AmtCcy;
    if (f == Camtfeld::TxAmt)
        return Camtfeld::TxAmtCcy;
    return std::nullopt;
}

/// Die gelesenen Felder eines Elements: je Feld der erste Wert; Zweck und Gebühren alle.
class Camtwerte {
public:
    const QString& operator[](Camtfeld f) const { return m_werte[std::size_t(f)]; }

    /// Der erste nicht leere Wert der Felder, in dieser Reihenfolge.
    const QString& erster(std::initializer_list<Camtfeld> felder) const
    {
        for (const Camtfeld f : felder)
            if (!(*this)[f].isEmpty())
                return (*this)[f];
        return m_werte[std::size_t(Camtfeld::Anzahl)];
    }

    const QStringList& zwecke() const { return m_zwecke; }
    const QStringList& gebuehren() const { return m_gebuehren; }

    void setzen(Camtfeld f, QString wert)
    {
        if (wert.isEmpty())
            return;
        if (f == Camtfeld::Ustrd)
            m_zwecke.append(std::move(wert));
        else if (f == Camtfeld::Chrgs || f == Camtfeld::ChrgsRcrd)
            m_gebuehren.append(std::move(wert));
        else if (QString& ziel = m_werte[std::size_t(f)]; ziel.isEmpty())
            ziel = std::move(wert);
    }

private:
    std::array<QString, std::size_t(Camtfeld::Anzahl) + 1> m_werte; // das letzte bleibt leer
    QStringList m_zwecke;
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
    qint64 nachkomma = 0;
    for (qsizetype i = 0; i < 4; ++i)
        nachkomma = nachkomma * 10 + (i < bruch.size() ? bruch.at(i).unicode() - u'0' : 0);
    return Geld::ausZehntausendstel(wert * Geld::Faktor + nachkomma);
}

QDate xmlDatum(const QString& text) { return QDate::fromString(text.left(10), Qt::ISODate); }

class Camtleser {
public:
    /// Über ein Gerät gelesen, Stück für Stück: aus dem ganzen Bytefeld wandelte der Leser die
    /// Datei zuerst ganz in Text, ein zweites Mal so viel Speicher und doppelt so viel Zeit.
    explicit Camtleser(const QByteArray& daten)
    {
        m_daten.setData(daten);
        m_daten.open(QIODevice::ReadOnly);
        m_xml.setDevice(&m_daten);
    }

    Auszugsdatei lesen()
    {
        Auszugsdatei datei;
        // Eine Buchung braucht in camt.053 gut ein halbes Kilobyte: die Liste wächst dann ohne Umzüge.
        datei.zeilen.reserve(m_daten.size() / 512);
        if (!m_xml.readNextStartElement()) {
            datei.fehler = xmlFehler();
            return datei;
        }
        if (m_xml.name() != QLatin1String("Document")
            || !camtNamensraeume().contains(m_xml.namespaceUri().toString())) {
            datei.fehler = QStringLiteral("Die Datei ist kein camt.053-Kontoauszug (Version .001.02 oder .001.08): "
                                          "das Dokument ist <%1> im Namensraum \"%2\".")
                               .arg(m_xml.name().toString(), m_xml.namespaceUri().toString());
            return datei;
        }
        bool auszugGefunden = false;
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() != QLatin1String("BkToCstmrStmt")) {
                m_xml.skipCurrentElement();
                continue;
            }
            auszugGefunden = true;
            while (m_xml.readNextStartElement()) {
                if (m_xml.name() == QLatin1String("Stmt"))
                    auszugLesen(datei);
                else
                    m_xml.skipCurrentElement();
                if (!datei.fehler.isEmpty())
                    break;
            }
        }
        if (m_xml.hasError())
            datei.fehler = xmlFehler();
        else if (datei.fehler.isEmpty() && !auszugGefunden)
            datei.fehler = QStringLiteral("Die Datei ist kein camt.053-Kontoauszug: <BkToCstmrStmt> fehlt.");
        if (!datei.fehler.isEmpty())
            datei.zeilen.clear();
        return datei;
    }

private:
    QString xmlFehler() const
    {
        return QStringLiteral("Die XML-Datei ist fehlerhaft oder unvollständig (Zeile %1: %2); es wurde nichts eingelesen.")
            .arg(m_xml.lineNumber())
            .arg(m_xml.errorString());
    }

    void auszugLesen(Auszugsdatei& datei)
    {
        ++m_auszug;
        QString eigenesKonto;
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == u"Acct") {
                Camtwerte konto;
                kinderLesen(konto);
                eigenesKonto = ibanNormalisiert(konto[Camtfeld::Iban]);
            } else if (m_xml.name() == u"Ntry") {
                ++m_buchung;
                if (!buchungLesen(eigenesKonto, datei))
                    return;
            } else
                m_xml.skipCurrentElement();
        }
    }

    /**
     * Liest das angefangene Element und seinen Teilbaum bis zu seinem Ende; @p eltern ist der
     * Knoten des Camtbaums darüber. Nur die Texte der Felder werden behalten.
     */
    void elementLesen(Camtwerte& werte, int eltern)
    {
        const Camtbaum& baum = Camtbaum::instanz();
        const int knoten = baum.kind(eltern, m_xml.name());
        if (knoten < 0) {
            m_xml.skipCurrentElement();
            return;
        }
        const std::optional<Camtfeld> feld = baum.feld(knoten);
        if (feld)
            if (const std::optional<Camtfeld> waehrung = waehrungsfeld(*feld))
                werte.setzen(*waehrung, m_xml.attributes().value(QLatin1String("Ccy")).toString());
        QString text;
        while (m_xml.readNext() != QXmlStreamReader::Invalid) {
            if (m_xml.isStartElement())
                elementLesen(werte, knoten);
            else if (m_xml.isEndElement())
                break;
            else if (feld && m_xml.isCharacters())
                text += m_xml.text();
        }
        if (feld)
            werte.setzen(*feld, text.trimmed());
    }

    /// Die Kinder des angefangenen Elements, mit Pfaden ab ihm.
    void kinderLesen(Camtwerte& werte)
    {
        while (m_xml.readNextStartElement())
            elementLesen(werte, Camtbaum::Wurzel);
    }

    /// Eine Buchung mit ihren Einzelumsätzen; false, wenn sie nicht gelesen werden kann.
    bool buchungLesen(const QString& eigenesKonto, Auszugsdatei& datei)
    {
        Camtwerte buchung;
        QList<Camtwerte> umsaetze;
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() != u"NtryDtls") {
                elementLesen(buchung, Camtbaum::Wurzel);
                continue;
            }
            while (m_xml.readNextStartElement()) {
                if (m_xml.name() == u"TxDtls") {
                    umsaetze.append(Camtwerte());
                    kinderLesen(umsaetze.last());
                } else
                    m_xml.skipCurrentElement();
            }
        }
        if (m_xml.hasError())
            return false;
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
        z.Buchungstag = xmlDatum(b.erster({ Camtfeld::BookgDt, Camtfeld::BookgDtTm }));
        z.Valutadatum = xmlDatum(b.erster({ Camtfeld::ValDt, Camtfeld::ValDtTm }));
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
        if (const QString ursprung = t[Camtfeld::InstdAmt]; !ursprung.isEmpty()) {
            z.Ursprungsbetrag = xmlBetrag(ursprung);
            if (!z.Ursprungsbetrag)
                return gescheitert(QStringLiteral("\"%1\" ist kein Betrag").arg(ursprung));
        }
        std::optional<Geld> gebuehren;
        for (const QString& g : t.gebuehren()) {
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

        // Gegenseite ist, wer nicht das eigene Konto ist: bei einer Rücklastschrift steht der
        // Verein als Gläubiger in der Belastung, das Mitglied als Zahlungspflichtiger.
        const QString dbtrIban = ibanNormalisiert(t[Camtfeld::DbtrIban]);
        const QString cdtrIban = ibanNormalisiert(t[Camtfeld::CdtrIban]);
        const auto fremd = [&eigenesKonto](const QString& iban) { return !iban.isEmpty() && iban != eigenesKonto; };
        bool gegenseiteZahler = gutschrift;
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

        z.Verwendungszweck = t.zwecke().join(u' ');
        if (z.Verwendungszweck.isEmpty())
            z.Verwendungszweck = t[Camtfeld::AddtlTxInf];
        z.Buchungstext = b[Camtfeld::AddtlNtryInf];
        if (z.Buchungstext.isEmpty())
            z.Buchungstext = t[Camtfeld::AddtlTxInf];

        const bool eigenerCode = !t.erster({ Camtfeld::DomnCd, Camtfeld::PrtryCd }).isEmpty();
        const Camtwerte& codequelle = eigenerCode ? t : b;
        const QString familie = codequelle[Camtfeld::FmlyCd];
        const QString unterfamilie = codequelle[Camtfeld::SubFmlyCd];
        const QString proprietaer = codequelle[Camtfeld::PrtryCd];
        QStringList code;
        if (const QString domaene = codequelle[Camtfeld::DomnCd]; !domaene.isEmpty())
            code << domaene + u'/' + familie + u'/' + unterfamilie;
        if (!proprietaer.isEmpty())
            code << proprietaer;
        z.Buchungscode = code.join(u' ');

        z.Rueckgabegrund = t[Camtfeld::RtrRsnCd];
        // Deutsche Geschäftsvorfallcodes der Rücklastschrift stehen an zweiter Stelle ("NRTI+109+…").
        const QString geschaeftsvorfall = proprietaer.section(u'+', 1, 1);
        const bool rueckgabecode = (familie == QLatin1String("IDDT")
                                       && (unterfamilie == QLatin1String("UPDD") || unterfamilie == QLatin1String("RCDD")
                                           || unterfamilie == QLatin1String("PRDD")))
            || geschaeftsvorfall == QLatin1String("108") || geschaeftsvorfall == QLatin1String("109");
        z.ruecklastschrift = !gutschrift && (rueckgabecode || !z.Rueckgabegrund.isEmpty());
        if (z.ruecklastschrift && z.Rueckgabegrund.isEmpty())
            z.Rueckgabegrund = rueckgabegrundImText(z.Verwendungszweck + u' ' + t[Camtfeld::RtrAddtlInf]);
        return z;
    }

    std::nullopt_t gescheitert(const QString& grund)
    {
        m_fehler = QStringLiteral("Buchung %1 des Auszugs: %2; es wurde nichts eingelesen.").arg(m_buchung).arg(grund);
        return std::nullopt;
    }

    QBuffer m_daten;
    QXmlStreamReader m_xml;
    int m_buchung = 0;
    int m_auszug = 0;
    QString m_fehler;
};

} // namespace

Auszugsdatei kontoauszugCamtLesen(const QByteArray& daten) { return Camtleser(daten).lesen(); }
