// Austausch der Tabelle Mitgliederstamm mit 100.000 Mitgliedern (tavctl beispieldaten): der
// Export als Semikolon-Datei, wie tavctl csv-export und das Fenster "Schnittstelle" ihn
// schreiben, und das Einlesen derselben Datei in die geleerte Tabelle, in einer Transaktion.
#include "Beispieldaten.h"
#include "Benchumgebung.h"
#include "Datenbank.h"
#include "Sitzung.h"
#include "Tabellenaustausch.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Large enough that the time per row outweighs opening the file and starting the transaction.
constexpr int Mitglieder = 100000;

// Returns the folder holding the database, or null with the reason in fehler. Both benchmarks
// share this one data set.
QTemporaryDir* austauschbestand(QString* fehler)
{
    static QTemporaryDir ordner;
    // Evaluated once. A failed setup is remembered and reported again by the next benchmark, not
    // repeated.
    static QString grund = [] {
        if (const DbFehler f = benchdatenbankOeffnen(ordner.path()); f.istFehler())
            return f.text;
        SitzungInitialisieren(ordner.path());
        sitzung().Anwender = QStringLiteral("Administrator");
        if (const Beispielergebnis e = BeispieldatenAnlegen(Mitglieder, QDate::currentDate()); !e.erfolgreich())
            return e.fehler;
        return QString();
    }();
    *fehler = grund;
    return grund.isEmpty() ? &ordner : nullptr;
}

// The single place that names the file, since the import reads what the export wrote. The export
// is registered first for that reason; if the import is selected alone, the new folder holds no
// such file.
QString exportdatei(const QTemporaryDir& ordner) { return ordner.filePath(QStringLiteral("Mitglieder.csv")); }

void Export100000Mitglieder(benchmark::State& state)
{
    QString fehler;
    QTemporaryDir* ordner = austauschbestand(&fehler);
    if (!ordner) {
        state.SkipWithError(qPrintable(fehler));
        return;
    }
    // The passes write to the same path and leave the table unchanged, so the export can be
    // repeated.
    for (auto _ : state) {
        const Tabellenaustausch::Exportergebnis e = Tabellenaustausch::exportieren(
            hauptverbindung(), QStringLiteral("Mitgliederstamm"), exportdatei(*ordner));
        if (!e.erfolgreich()) {
            state.SkipWithError(qPrintable(e.fehler));
            return;
        }
        state.counters["Zeilen"] = double(e.zeilen);
    }
}
BENCHMARK(Export100000Mitglieder)->Unit(benchmark::kMillisecond)->Iterations(3);

void Import100000Mitglieder(benchmark::State& state)
{
    QString fehler;
    QTemporaryDir* ordner = austauschbestand(&fehler);
    if (!ordner) {
        state.SkipWithError(qPrintable(fehler));
        return;
    }
    for (auto _ : state) {
        // Emptying the tables is preparation and stays out of the measured time. It happens in
        // each pass, so the import always meets an empty Mitgliederstamm.
        state.PauseTiming();
        QSqlQuery q(hauptverbindung());
        // Die Zahlungszeilen verweisen auf die Mitglieder; für das Einlesen zählt nur die Tabelle selbst.
        if (!q.exec(QStringLiteral("DELETE FROM MitgliederZahlungslauf"))
            || !q.exec(QStringLiteral("DELETE FROM Mitgliederstamm"))) {
            state.SkipWithError(qPrintable(abfrageFehler(q).text));
            return;
        }
        state.ResumeTiming();
        const Tabellenaustausch::Importergebnis e = Tabellenaustausch::importieren(
            hauptverbindung(), QStringLiteral("Mitgliederstamm"), exportdatei(*ordner));
        if (!e.erfolgreich()) {
            state.SkipWithError(qPrintable(e.fehler));
            return;
        }
        // Counts the rows stored, to be compared with the "Zeilen" of the export.
        state.counters["Zeilen"] = double(e.gespeichert);
    }
}
// Registered last because it deletes the rows of MitgliederZahlungslauf and does not bring them
// back.
BENCHMARK(Import100000Mitglieder)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    // No window is opened, so the application object without a GUI is enough.
    QCoreApplication app(argc, argv);
    return benchmarksAusfuehren(argc, argv);
}
