/*
 * Builds the selection lists of direct debit types and sequence types, pairing each displayed text
 * with its code; only the first list depends on the pain version.
 */
#include "SepaListen.h"

#include "PainVersion.h"

QList<SepaCode> LastschriftartListeFuellen(const QString& painVersion)
{
    QList<SepaCode> liste { { QStringLiteral("Basis-Lastschrift"), QStringLiteral("CORE") } };
    // COR1 kennen nur die Lastschriftformate vor 2019; eine unbekannte Version bekommt es nicht.
    const auto version = ::painVersion(painVersion);
    // An old direct debit version yields CORE, COR1, B2B; any other, even an unknown one, yields
    // CORE and B2B.
    if (version && version->art == SepaArt::Lastschrift && !version->iso2019)
        liste.append({ QStringLiteral("Eil-Lastschrift"), QStringLiteral("COR1") });
    liste.append({ QStringLiteral("Firmen-Lastschrift"), QStringLiteral("B2B") });
    return liste;
}

QList<SepaCode> SeqTypListeFuellen()
{
    return {
        { QStringLiteral("Erst-Lastschrift"), QStringLiteral("FRST") },
        { QStringLiteral("Folge-Lastschrift"), QStringLiteral("RCUR") },
        { QStringLiteral("Einmal-Lastschrift"), QStringLiteral("OOFF") },
        { QStringLiteral("letztmalige Lastschrift"), QStringLiteral("FNAL") },
    };
}
