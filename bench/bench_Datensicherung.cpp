// Sicherung und Wiederherstellung eines großen Bestandes: 100.000 Mitglieder (tavctl
// beispieldaten) und eine Million Positionen früherer Einzugsläufe. Gemessen werden die
// Sicherung mit ihrer Prüfung (Unversehrtheit, Zeilen jeder Tabelle) und die Wiederherstellung
// mit Prüfung und Sicherheitskopie, wie tavctl sicherung und tavctl wiederherstellen sie tun.
#include "Beispieldaten.h"
#include "Benchumgebung.h"
#include "Datenbank.h"
#include "Datensicherung.h"
#include "Sitzung.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Divides evenly into Positionen: 1,000,000 / 100,000 gives each member ten positions, spread over
// ten runs.
constexpr int Mitglieder = 100000;
constexpr int Positionen = 1000000;

/// Der große Bestand, einmal je Programmlauf angelegt; leer, wenn das misslingt (Grund in @p fehler).
QTemporaryDir* bestand(QString* fehler)
{
    // Static, so the database folder outlives the single benchmark. It is declared before grund
    // because the initialiser of grund already uses its path.
    static QTemporaryDir ordner;
    // The lambda runs on the first call only. Its result, empty or an error text, is kept, so
    // after a failed setup the later benchmarks report the same reason instead of trying again.
    static QString grund = [] {
        if (const DbFehler f = benchdatenbankOeffnen(ordner.path()); f.istFehler())
            return f.text;
        SitzungInitialisieren(ordner.path());
        sitzung().Anwender = QStringLiteral("Administrator");
        // Server operation is read from the link of the table Anwender: a non-empty link means
        // server. The restore benchmark skips itself on this value.
        sitzung().ServerBetrieb = !verknuepfungLesen(sitzung().DatenbankPfad, QStringLiteral("Anwender")).isEmpty();
        if (const Beispielergebnis e = BeispieldatenAnlegen(Mitglieder, QDate::currentDate()); !e.erfolgreich())
            return e.fehler;
        QSqlQuery q(hauptverbindung());
        // The recursive query counts i from 1 to 1,000,000 inside the database, so no row passes
        // through the program. Integer division forms the runs: i = 100,000 gives SepaIndex 1000
        // and member 100,000, i = 100,001 gives SepaIndex 1001 and member 1 again; the last run is
        // 1009.
        if (!q.exec(QStringLiteral("INSERT INTO SepaPositionen (SepaIndex, Pos, FirmenID, MitgliederID, Betrag) "
                                   "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                   "SELECT 1000 + (i - 1) / %2, i, 1, 1 + (i - 1) % %2, 12.5 FROM n")
                        .arg(Positionen)
                        .arg(Mitglieder)))
            return abfrageFehler(q).text;
        return QString();
    }();
    *fehler = grund;
    return grund.isEmpty() ? &ordner : nullptr;
}

// Hands the backup file from the first benchmark to the two after it. It stays empty if the backup
// failed or was not among the benchmarks selected, and both then skip with a message.
QString letzteSicherung;

void Sicherung100000Mitglieder1MioPositionen(benchmark::State& state)
{
    QString fehler;
    // Called before the timing loop, so creating the data does not count towards the backup time.
    if (!bestand(&fehler)) {
        state.SkipWithError(qPrintable(fehler));
        return;
    }
    for (auto _ : state) {
        const Datensicherung::Ergebnis e = Datensicherung::sichern();
        if (!e.erfolgreich()) {
            state.SkipWithError(qPrintable(e.fehler));
            return;
        }
        letzteSicherung = e.pfad;
        // PostgreSQL folds unquoted table names to lower case, hence the second lookup under
        // "sepapositionen" when the first spelling has no entry.
        state.counters["Positionen"] = double(e.zeilen.value(QStringLiteral("SepaPositionen"), e.zeilen.value(QStringLiteral("sepapositionen"))));
    }
}
BENCHMARK(Sicherung100000Mitglieder1MioPositionen)->Unit(benchmark::kMillisecond)->Iterations(1);

/// Die Prüfung allein, die vor jeder Wiederherstellung steht.
void Pruefung100000Mitglieder1MioPositionen(benchmark::State& state)
{
    if (letzteSicherung.isEmpty()) {
        state.SkipWithError("erst die Sicherung messen");
        return;
    }
    for (auto _ : state) {
        const Datensicherung::Pruefung p = Datensicherung::pruefen(letzteSicherung);
        if (!p.gueltig()) {
            state.SkipWithError(qPrintable(p.fehler));
            return;
        }
    }
}
BENCHMARK(Pruefung100000Mitglieder1MioPositionen)->Unit(benchmark::kMillisecond)->Iterations(1);

void Wiederherstellung100000Mitglieder1MioPositionen(benchmark::State& state)
{
    QString fehler;
    if (!bestand(&fehler) || letzteSicherung.isEmpty()) {
        // An empty fehler here means the data exists and only the backup file is missing.
        state.SkipWithError(fehler.isEmpty() ? "erst die Sicherung messen" : qPrintable(fehler));
        return;
    }
    if (sitzung().ServerBetrieb) {
        state.SkipWithError("auf dem Server braucht die Wiederherstellung eine leere Zieldatenbank");
        return;
    }
    for (auto _ : state) {
        const Datensicherung::Wiederherstellungsergebnis e = Datensicherung::wiederherstellen(letzteSicherung);
        if (!e.erfolgreich()) {
            state.SkipWithError(qPrintable(e.fehler));
            return;
        }
    }
}
BENCHMARK(Wiederherstellung100000Mitglieder1MioPositionen)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return benchmarksAusfuehren(argc, argv);
}
