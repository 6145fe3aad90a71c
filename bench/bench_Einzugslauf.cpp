// Der monatliche Einzug über 100.000 fällige Mitglieder: der Beispielbestand (tavctl
// beispieldaten) und der ganze Lauf mit Kopf, Positionen, vorgerückten Fälligkeiten und geprüfter
// SEPA-Datei (tavctl einzug mit den Vorgaben).
#include "Beispieldaten.h"
#include "Benchumgebung.h"
#include "Datenbank.h"
#include "Einzugslauf.h"
#include "Einzugsauftrag.h"
#include "Sitzung.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int Anzahl = 100000;

/// Ein neuer Programmordner mit offener Datenbank; nichts, wenn das misslingt.
std::unique_ptr<QTemporaryDir> programmordner(benchmark::State& state)
{
    // The caller owns the folder through the returned pointer. It is deleted together with its
    // contents when the caller's loop pass ends, so the pointer must be kept as long as the
    // database is used.
    auto ordner = std::make_unique<QTemporaryDir>();
    // The main connection may still belong to the folder of an earlier benchmark, so it is closed
    // before a new database is opened.
    verbindungSchliessen(Verbindung::Haupt);
    if (const DbFehler f = benchdatenbankOeffnen(ordner->path()); f.istFehler()) {
        state.SkipWithError(qPrintable(f.text));
        return {};
    }
    // No login takes place here, so the user name is put into the session by hand.
    sitzung().Anwender = QStringLiteral("Administrator");
    return ordner;
}

void Beispieldaten100000(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        const auto ordner = programmordner(state);
        if (!ordner)
            return;
        state.ResumeTiming();
        const Beispielergebnis e = BeispieldatenAnlegen(Anzahl, QDate::currentDate());
        if (!e.erfolgreich()) {
            state.SkipWithError(qPrintable(e.fehler));
            return;
        }
    }
    state.counters["Mitglieder"] = Anzahl;
}
// One fixed pass: otherwise the library would choose the count itself and might repeat the costly
// setup many times.
BENCHMARK(Beispieldaten100000)->Unit(benchmark::kMillisecond)->Iterations(1);

void Einzugslauf100000(benchmark::State& state)
{
    int eingezogen = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const auto ordner = programmordner(state);
        if (!ordner)
            return;
        // The sample data are only a precondition here; Beispieldaten100000 measures their
        // creation.
        if (const Beispielergebnis e = BeispieldatenAnlegen(Anzahl, QDate::currentDate()); !e.erfolgreich()) {
            state.SkipWithError(qPrintable(e.fehler));
            return;
        }
        // Building the order reads all due contributions from the database, so it happens while
        // the timer is still stopped. Only EinzugslaufErstellen is measured.
        const Einzugsauftrag auftrag = auftragMitAllenFaelligen(ordner->path());
        state.ResumeTiming();
        const Einzugsergebnis e = EinzugslaufErstellen(auftrag);
        if (!e.erfolgreich()) {
            state.SkipWithError(qPrintable(e.fehler));
            return;
        }
        eingezogen = e.anzahl;
    }
    state.counters["Lastschriften"] = eingezogen;
}
BENCHMARK(Einzugslauf100000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return benchmarksAusfuehren(argc, argv);
}
