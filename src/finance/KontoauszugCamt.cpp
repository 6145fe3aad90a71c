#include "KontoauszugCamt.h"

#include "Rueckgabegruende.h"

#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>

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

QString erster(const Camtwerte& w, std::initializer_list<const char*> pfade)
{
    for (const char* p : pfade) {
        const auto it = w.constFind(QLatin1String(p));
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
        QString eigenesKonto;
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == QLatin1String("Acct")) {
                Camtwerte konto;
                teilbaumLesen(m_xml, QString(), konto);
                eigenesKonto = ibanNormalisiert(erster(konto, { "Id/IBAN" }));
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
        z.Auftragskonto = eigenesKonto;
        z.Buchungstag = xmlDatum(erster(b, { "BookgDt/Dt", "BookgDt/DtTm" }));
        z.Valutadatum = xmlDatum(erster(b, { "ValDt/Dt", "ValDt/DtTm" }));
        z.Info = erster(b, { "Sts/Cd", "Sts" });

        QString anzeige = erster(t, { "CdtDbtInd" });
        if (anzeige.isEmpty())
            anzeige = erster(b, { "CdtDbtInd" });
        if (anzeige != QLatin1String("CRDT") && anzeige != QLatin1String("DBIT"))
            return gescheitert(QStringLiteral("ohne Soll/Haben-Kennzeichen (CdtDbtInd)"));
        const bool gutschrift = anzeige == QLatin1String("CRDT");

        QString betragText = erster(t, { "Amt", "AmtDtls/TxAmt/Amt" });
        z.Waehrung = erster(t, { "Amt@Ccy", "AmtDtls/TxAmt/Amt@Ccy" });
        if (betragText.isEmpty() && einzigerUmsatz) {
            betragText = erster(b, { "Amt" });
            z.Waehrung = erster(b, { "Amt@Ccy" });
        }
        const std::optional<Geld> betrag = xmlBetrag(betragText);
        if (!betrag)
            return gescheitert(betragText.isEmpty() ? QStringLiteral("ohne Betrag")
                                                    : QStringLiteral("\"%1\" ist kein Betrag").arg(betragText));
        z.Betrag = gutschrift ? *betrag : -*betrag;
        if (const QString ursprung = erster(t, { "AmtDtls/InstdAmt/Amt" }); !ursprung.isEmpty()) {
            z.Ursprungsbetrag = xmlBetrag(ursprung);
            if (!z.Ursprungsbetrag)
                return gescheitert(QStringLiteral("\"%1\" ist kein Betrag").arg(ursprung));
        }
        std::optional<Geld> gebuehren;
        for (const char* pfad : { "Chrgs/Amt", "Chrgs/Rcrd/Amt" })
            for (const QString& g : t.value(QLatin1String(pfad))) {
                const std::optional<Geld> einzeln = xmlBetrag(g);
                if (!einzeln)
                    return gescheitert(QStringLiteral("\"%1\" ist kein Betrag").arg(g));
                gebuehren = gebuehren.value_or(Geld()) + *einzeln;
            }
        z.Auslagenersatz = gebuehren;

        const QString endToEnd = erster(t, { "Refs/EndToEndId" });
        z.EndToEndId = endToEnd == QLatin1String("NOTPROVIDED") ? QString() : endToEnd;
        z.Mandatsreferenz = erster(t, { "Refs/MndtId" });
        z.Sammlerreferenz = erster(t, { "Refs/PmtInfId" });
        z.GlaeubigerID = erster(t,
            { "RltdPties/Cdtr/Id/PrvtId/Othr/Id", "RltdPties/Cdtr/Pty/Id/PrvtId/Othr/Id", "CdtrSchmeId/Id/PrvtId/Othr/Id" });

        // Gegenseite ist, wer nicht das eigene Konto ist: bei einer Rücklastschrift steht der
        // Verein als Gläubiger in der Belastung, das Mitglied als Zahlungspflichtiger.
        const QString dbtrIban = ibanNormalisiert(erster(t, { "RltdPties/DbtrAcct/Id/IBAN" }));
        const QString cdtrIban = ibanNormalisiert(erster(t, { "RltdPties/CdtrAcct/Id/IBAN" }));
        const auto fremd = [&eigenesKonto](const QString& iban) { return !iban.isEmpty() && iban != eigenesKonto; };
        bool gegenseiteZahler = gutschrift;
        if (fremd(dbtrIban) != fremd(cdtrIban))
            gegenseiteZahler = fremd(dbtrIban);
        if (gegenseiteZahler) {
            z.IBAN = dbtrIban;
            z.Name = erster(t, { "RltdPties/Dbtr/Nm", "RltdPties/Dbtr/Pty/Nm", "RltdPties/UltmtDbtr/Nm",
                                   "RltdPties/UltmtDbtr/Pty/Nm" });
            z.BIC = erster(t, { "RltdAgts/DbtrAgt/FinInstnId/BIC", "RltdAgts/DbtrAgt/FinInstnId/BICFI" });
        } else {
            z.IBAN = cdtrIban;
            z.Name = erster(t, { "RltdPties/Cdtr/Nm", "RltdPties/Cdtr/Pty/Nm", "RltdPties/UltmtCdtr/Nm",
                                   "RltdPties/UltmtCdtr/Pty/Nm" });
            z.BIC = erster(t, { "RltdAgts/CdtrAgt/FinInstnId/BIC", "RltdAgts/CdtrAgt/FinInstnId/BICFI" });
        }

        z.Verwendungszweck = t.value(QStringLiteral("RmtInf/Ustrd")).join(u' ');
        if (z.Verwendungszweck.isEmpty())
            z.Verwendungszweck = erster(t, { "AddtlTxInf" });
        z.Buchungstext = erster(b, { "AddtlNtryInf" });
        if (z.Buchungstext.isEmpty())
            z.Buchungstext = erster(t, { "AddtlTxInf" });

        const bool eigenerCode = !erster(t, { "BkTxCd/Domn/Cd", "BkTxCd/Prtry/Cd" }).isEmpty();
        const Camtwerte& codequelle = eigenerCode ? t : b;
        const QString familie = erster(codequelle, { "BkTxCd/Domn/Fmly/Cd" });
        const QString unterfamilie = erster(codequelle, { "BkTxCd/Domn/Fmly/SubFmlyCd" });
        const QString proprietaer = erster(codequelle, { "BkTxCd/Prtry/Cd" });
        QStringList code;
        if (const QString domaene = erster(codequelle, { "BkTxCd/Domn/Cd" }); !domaene.isEmpty())
            code << domaene + u'/' + familie + u'/' + unterfamilie;
        if (!proprietaer.isEmpty())
            code << proprietaer;
        z.Buchungscode = code.join(u' ');

        z.Rueckgabegrund = erster(t, { "RtrInf/Rsn/Cd" });
        // Deutsche Geschäftsvorfallcodes der Rücklastschrift stehen an zweiter Stelle ("NRTI+109+…").
        const QString geschaeftsvorfall = proprietaer.section(u'+', 1, 1);
        const bool rueckgabecode = (familie == QLatin1String("IDDT")
                                       && (unterfamilie == QLatin1String("UPDD") || unterfamilie == QLatin1String("RCDD")
                                           || unterfamilie == QLatin1String("PRDD")))
            || geschaeftsvorfall == QLatin1String("108") || geschaeftsvorfall == QLatin1String("109");
        z.ruecklastschrift = !gutschrift && (rueckgabecode || !z.Rueckgabegrund.isEmpty());
        if (z.ruecklastschrift && z.Rueckgabegrund.isEmpty())
            z.Rueckgabegrund = rueckgabegrundImText(z.Verwendungszweck + u' ' + erster(t, { "RtrInf/AddtlInf" }));
        return z;
    }

    std::nullopt_t gescheitert(const QString& grund)
    {
        m_fehler = QStringLiteral("Buchung %1 des Auszugs: %2; es wurde nichts eingelesen.").arg(m_buchung).arg(grund);
        return std::nullopt;
    }

    QXmlStreamReader m_xml;
    int m_buchung = 0;
    QString m_fehler;
};

} // namespace

Auszugsdatei kontoauszugCamtLesen(const QByteArray& daten) { return Camtleser(daten).lesen(); }
