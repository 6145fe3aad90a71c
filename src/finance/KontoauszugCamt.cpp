#include "KontoauszugCamt.h"

#include "Rueckgabegruende.h"

#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>

using namespace Qt::Literals::StringLiterals;

namespace {

const QStringList& camtNamensraeume()
{
    static const QStringList namensraeume { QStringLiteral("urn:iso:std:iso:20022:tech:xsd:camt.053.001.02"),
        QStringLiteral("urn:iso:std:iso:20022:tech:xsd:camt.053.001.08") };
    return namensraeume;
}

/// Die Werte eines Teilbaums nach ihrem Pfad ("RltdPties/Dbtr/Nm"); Attribute als "Pfad@Name".
using Camtwerte = QHash<QString, QStringList>;

/// Liest den Teilbaum des aktuellen Elements bis zu seinem Ende in @p werte.
void teilbaumLesen(QXmlStreamReader& x, const QString& pfad, Camtwerte& werte)
{
    while (x.readNext() != QXmlStreamReader::Invalid) {
        if (x.isEndElement())
            return;
        if (x.isCharacters() && !x.isWhitespace())
            werte[pfad].append(x.text().toString().trimmed());
        else if (x.isStartElement()) {
            const QString kind = pfad.isEmpty() ? x.name().toString() : pfad + u'/' + x.name().toString();
            for (const QXmlStreamAttribute& a : x.attributes())
                werte[kind + u'@' + a.name().toString()].append(a.value().toString());
            teilbaumLesen(x, kind, werte);
        }
    }
}

QString erster(const Camtwerte& w, std::initializer_list<QString> pfade)
{
    for (const QString& p : pfade) {
        const auto it = w.constFind(p);
        if (it != w.cend() && !it->isEmpty() && !it->first().isEmpty())
            return it->first();
    }
    return {};
}

/// Ein Betrag im XML-Dezimalformat ("1234.5"); nichts bei anderem Text oder mehr als vier Nachkommastellen.
std::optional<Geld> xmlBetrag(const QString& text)
{
    static const QRegularExpression muster(QStringLiteral("^([0-9]{1,15})(?:\\.([0-9]{1,4})0*)?$"));
    const QRegularExpressionMatch m = muster.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const QString nachkomma = m.captured(2).leftJustified(4, u'0');
    return Geld::ausZehntausendstel(m.captured(1).toLongLong() * Geld::Faktor + nachkomma.toLongLong());
}

QDate xmlDatum(const QString& text) { return QDate::fromString(text.left(10), Qt::ISODate); }

struct Buchungsfehler {
    QString text;
};

class Camtleser {
public:
    explicit Camtleser(const QByteArray& daten)
        : m_xml(daten)
    {
    }

    Auszugsdatei lesen()
    {
        Auszugsdatei datei;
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
            if (m_xml.name() == QLatin1String("Acct")) {
                Camtwerte konto;
                teilbaumLesen(m_xml, QString(), konto);
                eigenesKonto = ibanNormalisiert(erster(konto, { u"Id/IBAN"_s }));
            } else if (m_xml.name() == QLatin1String("Ntry")) {
                ++m_buchung;
                if (!buchungLesen(eigenesKonto, datei))
                    return;
            } else
                m_xml.skipCurrentElement();
        }
    }

    /// Eine Buchung mit ihren Einzelumsätzen; false, wenn sie nicht gelesen werden kann.
    bool buchungLesen(const QString& eigenesKonto, Auszugsdatei& datei)
    {
        Camtwerte buchung;
        QList<Camtwerte> umsaetze;
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() != QLatin1String("NtryDtls")) {
                const QString name = m_xml.name().toString();
                for (const QXmlStreamAttribute& a : m_xml.attributes())
                    buchung[name + u'@' + a.name().toString()].append(a.value().toString());
                teilbaumLesen(m_xml, name, buchung);
                continue;
            }
            while (m_xml.readNextStartElement()) {
                if (m_xml.name() == QLatin1String("TxDtls")) {
                    umsaetze.append(Camtwerte());
                    teilbaumLesen(m_xml, QString(), umsaetze.last());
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
        z.Buchungstag = xmlDatum(erster(b, { u"BookgDt/Dt"_s, u"BookgDt/DtTm"_s }));
        z.Valutadatum = xmlDatum(erster(b, { u"ValDt/Dt"_s, u"ValDt/DtTm"_s }));
        z.Info = erster(b, { u"Sts/Cd"_s, u"Sts"_s });

        QString anzeige = erster(t, { u"CdtDbtInd"_s });
        if (anzeige.isEmpty())
            anzeige = erster(b, { u"CdtDbtInd"_s });
        if (anzeige != QLatin1String("CRDT") && anzeige != QLatin1String("DBIT"))
            return gescheitert(QStringLiteral("ohne Soll/Haben-Kennzeichen (CdtDbtInd)"));
        const bool gutschrift = anzeige == QLatin1String("CRDT");

        QString betragText = erster(t, { u"Amt"_s, u"AmtDtls/TxAmt/Amt"_s });
        z.Waehrung = erster(t, { u"Amt@Ccy"_s, u"AmtDtls/TxAmt/Amt@Ccy"_s });
        if (betragText.isEmpty() && einzigerUmsatz) {
            betragText = erster(b, { u"Amt"_s });
            z.Waehrung = erster(b, { u"Amt@Ccy"_s });
        }
        const std::optional<Geld> betrag = xmlBetrag(betragText);
        if (!betrag)
            return gescheitert(betragText.isEmpty() ? QStringLiteral("ohne Betrag")
                                                    : QStringLiteral("\"%1\" ist kein Betrag").arg(betragText));
        z.Betrag = gutschrift ? *betrag : -*betrag;
        if (const QString ursprung = erster(t, { u"AmtDtls/InstdAmt/Amt"_s }); !ursprung.isEmpty()) {
            z.Ursprungsbetrag = xmlBetrag(ursprung);
            if (!z.Ursprungsbetrag)
                return gescheitert(QStringLiteral("\"%1\" ist kein Betrag").arg(ursprung));
        }
        std::optional<Geld> gebuehren;
        for (const QString& pfad : { u"Chrgs/Amt"_s, u"Chrgs/Rcrd/Amt"_s })
            for (const QString& g : t.value(pfad)) {
                const std::optional<Geld> einzeln = xmlBetrag(g);
                if (!einzeln)
                    return gescheitert(QStringLiteral("\"%1\" ist kein Betrag").arg(g));
                gebuehren = gebuehren.value_or(Geld()) + *einzeln;
            }
        z.Auslagenersatz = gebuehren;

        const QString endToEnd = erster(t, { u"Refs/EndToEndId"_s });
        z.EndToEndId = endToEnd == QLatin1String("NOTPROVIDED") ? QString() : endToEnd;
        z.Mandatsreferenz = erster(t, { u"Refs/MndtId"_s });
        z.Sammlerreferenz = erster(t, { u"Refs/PmtInfId"_s });
        z.GlaeubigerID = erster(t,
            { u"RltdPties/Cdtr/Id/PrvtId/Othr/Id"_s, u"RltdPties/Cdtr/Pty/Id/PrvtId/Othr/Id"_s, u"CdtrSchmeId/Id/PrvtId/Othr/Id"_s });

        // Gegenseite ist, wer nicht das eigene Konto ist: bei einer Rücklastschrift steht der
        // Verein als Gläubiger in der Belastung, das Mitglied als Zahlungspflichtiger.
        const QString dbtrIban = ibanNormalisiert(erster(t, { u"RltdPties/DbtrAcct/Id/IBAN"_s }));
        const QString cdtrIban = ibanNormalisiert(erster(t, { u"RltdPties/CdtrAcct/Id/IBAN"_s }));
        const auto fremd = [&eigenesKonto](const QString& iban) { return !iban.isEmpty() && iban != eigenesKonto; };
        bool gegenseiteZahler = gutschrift;
        if (fremd(dbtrIban) != fremd(cdtrIban))
            gegenseiteZahler = fremd(dbtrIban);
        if (gegenseiteZahler) {
            z.IBAN = dbtrIban;
            z.Name = erster(t, { u"RltdPties/Dbtr/Nm"_s, u"RltdPties/Dbtr/Pty/Nm"_s, u"RltdPties/UltmtDbtr/Nm"_s,
                                   u"RltdPties/UltmtDbtr/Pty/Nm"_s });
            z.BIC = erster(t, { u"RltdAgts/DbtrAgt/FinInstnId/BIC"_s, u"RltdAgts/DbtrAgt/FinInstnId/BICFI"_s });
        } else {
            z.IBAN = cdtrIban;
            z.Name = erster(t, { u"RltdPties/Cdtr/Nm"_s, u"RltdPties/Cdtr/Pty/Nm"_s, u"RltdPties/UltmtCdtr/Nm"_s,
                                   u"RltdPties/UltmtCdtr/Pty/Nm"_s });
            z.BIC = erster(t, { u"RltdAgts/CdtrAgt/FinInstnId/BIC"_s, u"RltdAgts/CdtrAgt/FinInstnId/BICFI"_s });
        }

        z.Verwendungszweck = t.value(u"RmtInf/Ustrd"_s).join(u' ');
        if (z.Verwendungszweck.isEmpty())
            z.Verwendungszweck = erster(t, { u"AddtlTxInf"_s });
        z.Buchungstext = erster(b, { u"AddtlNtryInf"_s });
        if (z.Buchungstext.isEmpty())
            z.Buchungstext = erster(t, { u"AddtlTxInf"_s });

        const bool eigenerCode = !erster(t, { u"BkTxCd/Domn/Cd"_s, u"BkTxCd/Prtry/Cd"_s }).isEmpty();
        const Camtwerte& codequelle = eigenerCode ? t : b;
        const QString familie = erster(codequelle, { u"BkTxCd/Domn/Fmly/Cd"_s });
        const QString unterfamilie = erster(codequelle, { u"BkTxCd/Domn/Fmly/SubFmlyCd"_s });
        const QString proprietaer = erster(codequelle, { u"BkTxCd/Prtry/Cd"_s });
        QStringList code;
        if (const QString domaene = erster(codequelle, { u"BkTxCd/Domn/Cd"_s }); !domaene.isEmpty())
            code << domaene + u'/' + familie + u'/' + unterfamilie;
        if (!proprietaer.isEmpty())
            code << proprietaer;
        z.Buchungscode = code.join(u' ');

        z.Rueckgabegrund = erster(t, { u"RtrInf/Rsn/Cd"_s });
        // Deutsche Geschäftsvorfallcodes der Rücklastschrift stehen an zweiter Stelle ("NRTI+109+…").
        const QString geschaeftsvorfall = proprietaer.section(u'+', 1, 1);
        const bool rueckgabecode = (familie == QLatin1String("IDDT")
                                       && (unterfamilie == QLatin1String("UPDD") || unterfamilie == QLatin1String("RCDD")
                                           || unterfamilie == QLatin1String("PRDD")))
            || geschaeftsvorfall == QLatin1String("108") || geschaeftsvorfall == QLatin1String("109");
        z.ruecklastschrift = !gutschrift && (rueckgabecode || !z.Rueckgabegrund.isEmpty());
        if (z.ruecklastschrift && z.Rueckgabegrund.isEmpty())
            z.Rueckgabegrund = rueckgabegrundImText(z.Verwendungszweck + u' ' + erster(t, { u"RtrInf/AddtlInf"_s }));
        return z;
    }

    std::nullopt_t gescheitert(const QString& grund)
    {
        m_fehler = QStringLiteral("Buchung %1 des Auszugs: %2; es wurde nichts eingelesen.").arg(m_buchung).arg(grund);
        return std::nullopt;
    }

    QXmlStreamReader m_xml;
    int m_buchung = 0;
    int m_auszug = 0;
    QString m_fehler;
};

} // namespace

Auszugsdatei kontoauszugCamtLesen(const QByteArray& daten) { return Camtleser(daten).lesen(); }
