#include "SepaSchemaPruefung.h"

#include "PainVersion.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <libxml/parser.h>
#include <libxml/xmlschemas.h>

namespace {

/// Der erste Fehler, den libxml2 meldet; alle weiteren werden übergangen.
struct ErsterFehler {
    int zeile = 0;
    QString text;
};

void fehlerMerken(void* ziel, xmlErrorPtr fehler)
{
    auto* erster = static_cast<ErsterFehler*>(ziel);
    if (!erster->text.isEmpty() || !fehler)
        return;
    erster->zeile = fehler->line;
    erster->text = QString::fromUtf8(fehler->message ? fehler->message : "unbekannter Fehler").trimmed();
}

/// Übersetzte Schemata, einmal je Programmlauf; sie werden nur gelesen und dürfen geteilt werden.
class Schemaspeicher {
public:
    ~Schemaspeicher()
    {
        for (xmlSchemaPtr s : std::as_const(m_schemata))
            xmlSchemaFree(s);
    }

    xmlSchemaPtr schema(const QString& ressource, QString& fehler)
    {
        QMutexLocker sperre(&m_sperre);
        if (auto it = m_schemata.constFind(ressource); it != m_schemata.constEnd())
            return *it;
        QFile datei(ressource);
        if (!datei.open(QIODevice::ReadOnly)) {
            fehler = QStringLiteral("Das Schema %1 fehlt im Programm.").arg(QFileInfo(ressource).fileName());
            return nullptr;
        }
        const QByteArray inhalt = datei.readAll();
        ErsterFehler ersterFehler;
        xmlSchemaParserCtxtPtr kontext = xmlSchemaNewMemParserCtxt(inhalt.constData(), int(inhalt.size()));
        xmlSchemaSetParserStructuredErrors(kontext, fehlerMerken, &ersterFehler);
        xmlSchemaPtr s = xmlSchemaParse(kontext);
        xmlSchemaFreeParserCtxt(kontext);
        if (!s) {
            fehler = QStringLiteral("Das Schema %1 ist unlesbar: %2")
                         .arg(QFileInfo(ressource).fileName(), ersterFehler.text);
            return nullptr;
        }
        m_schemata.insert(ressource, s);
        return s;
    }

private:
    QMutex m_sperre;
    QHash<QString, xmlSchemaPtr> m_schemata;
};

Schemaspeicher& schemaspeicher()
{
    static Schemaspeicher speicher;
    return speicher;
}

QString schemaName(const QString& ressource) { return QFileInfo(ressource).completeBaseName(); }

} // namespace

QString sepaSchemaFehler(const QByteArray& xml, const QString& painVersion)
{
    const auto version = ::painVersion(painVersion);
    if (!version)
        return QStringLiteral("Die pain-Version \"%1\" wird nicht unterstützt.").arg(painVersion);

    ErsterFehler lesefehler;
    xmlParserCtxtPtr leser = xmlNewParserCtxt();
    if (!leser)
        return QStringLiteral("Die SEPA-Datei kann nicht geprüft werden (kein Speicher).");
    xmlSetStructuredErrorFunc(&lesefehler, fehlerMerken);
    // Kein Netz, keine externen Entitäten: die Datei wird nur so geprüft, wie sie dasteht.
    xmlDocPtr dokument
        = xmlCtxtReadMemory(leser, xml.constData(), int(xml.size()), "SEPA.XML", "UTF-8", XML_PARSE_NONET);
    xmlSetStructuredErrorFunc(nullptr, nullptr);
    xmlFreeParserCtxt(leser);
    if (!dokument)
        return QStringLiteral("Die SEPA-Datei ist kein gültiges XML (Zeile %1): %2")
            .arg(lesefehler.zeile)
            .arg(lesefehler.text);

    QString meldung;
    for (const QString& ressource : version->schemata) {
        xmlSchemaPtr schema = schemaspeicher().schema(ressource, meldung);
        if (!schema)
            break;
        ErsterFehler fehler;
        xmlSchemaValidCtxtPtr pruefer = xmlSchemaNewValidCtxt(schema);
        xmlSchemaSetValidStructuredErrors(pruefer, fehlerMerken, &fehler);
        const int ergebnis = xmlSchemaValidateDoc(pruefer, dokument);
        xmlSchemaFreeValidCtxt(pruefer);
        if (ergebnis != 0) {
            meldung = QStringLiteral("Die SEPA-Datei entspricht nicht dem Schema %1 (Zeile %2): %3")
                          .arg(schemaName(ressource))
                          .arg(fehler.zeile)
                          .arg(fehler.text.isEmpty() ? QStringLiteral("unbekannter Fehler") : fehler.text);
            break;
        }
    }
    xmlFreeDoc(dokument);
    return meldung;
}
