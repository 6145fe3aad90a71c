#include "PainVersion.h"

#include <QList>

namespace {

QString schema(const QString& datei) { return QStringLiteral(":/sepa/xsd/") + datei + QStringLiteral(".xsd"); }

// Die Versionen von 2019 prüft das Schema der Deutschen Kreditwirtschaft allein: es ist eine
// Einschränkung des ISO-Schemas (Technical Validation Subset), was es annimmt, nimmt auch das
// ISO-Schema an. Eine zweite Prüfung derselben Datei kostete bei großen Läufen die doppelte Zeit.

const QList<PainVersion>& versionen()
{
    static const QList<PainVersion> liste = {
        { QStringLiteral("pain.008.001.08"), SepaArt::Lastschrift, true, false,
            { schema(QStringLiteral("pain.008.001.08_GBIC_5")) } },
        { QStringLiteral("pain.008.002.02"), SepaArt::Lastschrift, false, false,
            { schema(QStringLiteral("pain.008.002.02")) }, true },
        { QStringLiteral("pain.008.003.02"), SepaArt::Lastschrift, false, false,
            { schema(QStringLiteral("pain.008.003.02")) }, true },
        { QStringLiteral("pain.001.001.09"), SepaArt::Ueberweisung, true, true,
            { schema(QStringLiteral("pain.001.001.09_GBIC_5")) } },
        { QStringLiteral("pain.001.002.03"), SepaArt::Ueberweisung, false, false,
            { schema(QStringLiteral("pain.001.002.03")) }, true },
        { QStringLiteral("pain.001.003.03"), SepaArt::Ueberweisung, false, true,
            { schema(QStringLiteral("pain.001.003.03")) }, true },
    };
    return liste;
}

} // namespace

std::optional<PainVersion> painVersion(const QString& name)
{
    for (const PainVersion& v : versionen()) {
        if (v.name == name)
            return v;
    }
    return std::nullopt;
}

QStringList PainListeFuellen(SepaArt art)
{
    QStringList namen;
    for (const PainVersion& v : versionen()) {
        if (v.art == art)
            namen.append(v.name);
    }
    return namen;
}

QString PainBezeichnung(const QString& name)
{
    const std::optional<PainVersion> version = painVersion(name);
    return version && version->veraltet ? name + QStringLiteral(" (veraltet)") : name;
}
