/*
 * Creates a fresh database for a benchmark program, opens it as the main connection, and runs the
 * benchmarks chosen on the command line. Without TAV_BENCH_SERVER the database is created in the
 * program folder; with it, a new database is first created on that server and then set up. Both
 * routes end in the same open call, and an error before it is returned at once.
 */
#include "Benchumgebung.h"

#include "Datenbank.h"
#include "DatenbankAnlage.h"
#include "Kennwort.h"

#include <QCoreApplication>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

namespace {

/// Eine neue, leere Datenbank auf dem Server hinter @p basis ("DSN=…"); ihr Verbindungstext.
QString serverdatenbankNeu(const QString& basis, DbFehler* fehler)
{
    static int laufendeNummer = 0;
    // Process id and counter keep names apart between programs and between calls in one process:
    // process 4711 uses tavbench_4711_1, then tavbench_4711_2.
    const QString name = QStringLiteral("tavbench_%1_%2").arg(QCoreApplication::applicationPid()).arg(++laufendeNummer);
    const QString verwaltung = QStringLiteral("tav_bench_verwaltung");
    *fehler = serverOeffnen(basis + QStringLiteral(";DATABASE=postgres"), verwaltung);
    if (!fehler->istFehler()) {
        QSqlQuery q(QSqlDatabase::database(verwaltung, false));
        // PostgreSQL takes no bound parameter for a database name, hence the text insertion.
        // template0 permits an encoding and locale that differ from the server's defaults.
        if (!q.exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C' "
                                   "LC_CTYPE 'C.UTF-8'")
                        .arg(name)))
            *fehler = abfrageFehler(q);
    }
    verbindungSchliessen(verwaltung);
    return basis + QStringLiteral(";DATABASE=") + name;
}

} // namespace

DbFehler benchdatenbankOeffnen(const QString& programmordner)
{
    // TAV_BENCH_SERVER="DSN=…" misst auf PostgreSQL statt auf der Datei.
    const QString server = qEnvironmentVariable("TAV_BENCH_SERVER");
    const QString hash = kennwortHashBilden(QStringLiteral("Bench!234"));
    DbFehler f;
    if (server.isEmpty()) {
        f = datenbankAnlegen(programmordner, hash);
    } else {
        const QString verbindung = serverdatenbankNeu(server, &f);
        if (!f.istFehler())
            f = serverDatenbankAnlegen(programmordner, verbindung, hash);
    }
    if (f.istFehler())
        return f;
    return datenbankOeffnen(datenbankPfad(programmordner), Verbindung::Haupt);
}

int benchmarksAusfuehren(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
