// Bankauswahl über das ganze mitgelieferte Verzeichnis und die IBAN-Prüfung.
#include "Bankverzeichnis.h"
#include "Benchumgebung.h"
#include "Datenbank.h"
#include "Iban.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

void BLZListeFuellenGanzesVerzeichnis(benchmark::State& state)
{
    QTemporaryDir ordner;
    // The library may call this function several times to find a suitable number of passes; each
    // call sets up its own folder and database, outside the measured loop.
    if (const DbFehler f = benchdatenbankOeffnen(ordner.path()); f.istFehler()) {
        state.SkipWithError(qPrintable(f.text));
        return;
    }
    qsizetype zeilen = 0;
    for (auto _ : state) {
        const QList<BLZEintrag> liste = BLZListeFuellen();
        zeilen = liste.size();
        benchmark::DoNotOptimize(liste.data());
    }
    state.counters["Zeilen"] = double(zeilen);
    // Closed before ordner goes out of scope, because its destructor deletes the folder the
    // database was created for.
    verbindungSchliessen(Verbindung::Haupt);
}
BENCHMARK(BLZListeFuellenGanzesVerzeichnis)->Unit(benchmark::kMillisecond);

void IBANPruefenDeutsch(benchmark::State& state)
{
    // The printed form with 22 characters and five spaces, so the time includes dealing with the
    // spaces.
    const QString iban = QStringLiteral("DE89 3704 0044 0532 0130 00");
    for (auto _ : state)
        benchmark::DoNotOptimize(IBANPruefen(iban));
}
BENCHMARK(IBANPruefenDeutsch);

void IBANPruefenLang(benchmark::State& state)
{
    // Längste IBAN-Form mit vielen Buchstaben: 34 Zeichen.
    const QString iban = QStringLiteral("LC55HEMM000100010012001200023015");
    for (auto _ : state)
        benchmark::DoNotOptimize(IBANPruefen(iban));
}
BENCHMARK(IBANPruefenLang);

} // namespace

int main(int argc, char** argv)
{
    // No windows are opened here, so the application object without a GUI is enough.
    QCoreApplication app(argc, argv);
    return benchmarksAusfuehren(argc, argv);
}
