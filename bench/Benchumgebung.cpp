#include "Benchumgebung.h"

#include "Datenbank.h"
#include "DatenbankAnlage.h"
#include "Kennwort.h"

#include <benchmark/benchmark.h>

DbFehler benchdatenbankOeffnen(const QString& programmordner)
{
    if (DbFehler f = datenbankAnlegen(programmordner, kennwortHashBilden(QStringLiteral("Bench!234"))); f.istFehler())
        return f;
    return sqliteOeffnen(datenbankPfad(programmordner), Verbindung::Haupt);
}

int benchmarksAusfuehren(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
