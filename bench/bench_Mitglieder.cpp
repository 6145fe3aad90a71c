// Mitgliederfenster mit 100.000 Mitgliedern eines Mandanten: Filter "A&lle" laden und zum letzten
// Mitglied blättern (Blätterliste laden, einen vollen Satz lesen).
#include "Benchumgebung.h"
#include "Datenbank.h"
#include "Mitgliederliste.h"
#include "Mitgliederstamm.h"
#include "Sitzung.h"
#include "Transaktion.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int Anzahl = 100000;

void datenbankFuellen()
{
    // Static, so the folder and its database last until the program ends and serve all benchmarks
    // here.
    static QTemporaryDir ordner;
    // The initialiser runs only on the first call; later calls return at once. Every benchmark can
    // therefore call this function itself and does not depend on the order or selection of the
    // others.
    static const bool fertig = [] {
        // There is no benchmark state here to report to, so a failure ends the program instead of
        // measuring an incomplete database.
        if (const DbFehler f = benchdatenbankOeffnen(ordner.path()); f.istFehler())
            qFatal("Datenbank nicht bereit: %s", qPrintable(f.text));
        SitzungInitialisieren(ordner.path());
        sitzung().Anwender = QStringLiteral("Administrator");
        QSqlDatabase db = hauptverbindung();
        Transaktion t(db);
        if (!t.begonnen())
            qFatal("Transaktion misslungen: %s", qPrintable(t.fehler().text));
        QSqlQuery q(db);
        q.prepare(
            QStringLiteral("INSERT INTO Mitgliederstamm (FirmenID, MitgliederID, PersonalID, TeamPersonalID, "
                           "Verarbeitungsstatus, Name, Vorname, Strasse, NaechsteFaelligkeit, DatumAnlage, Anwender, "
                           "Mitgliedsbetrag, IBAN, Bemerkungen) VALUES (1, ?, 3, 2, ?, ?, 'Max', 'Hauptstr. 1', "
                           "'2024-02-01', '2024-01-01T00:00:00', 'Administrator', '12.5', "
                           "'DE89370400440532013000', 'Bemerkung')"));
        // Member numbers run from 100000 to 199999. Every seventh row, starting with i = 0, gets
        // status 150, the others 20, so the filter meets two different values.
        for (int i = 0; i < Anzahl; ++i) {
            // After each exec, addBindValue starts again at the first placeholder. The three calls
            // must keep the order number, status, name.
            q.addBindValue(100000 + i);
            q.addBindValue(i % 7 == 0 ? 150 : 20);
            q.addBindValue(QStringLiteral("Name%1").arg(i));
            if (!q.exec())
                qFatal("Einfügen misslungen");
        }
        if (!t.commit())
            qFatal("Festschreiben misslungen: %s", qPrintable(t.fehler().text));
        return true;
    }();
    Q_UNUSED(fertig);
}

// The filter for client 1, the client all test members were inserted for, with the status range of
// Alle.
Mitgliederfilter alle()
{
    Mitgliederfilter f;
    f.FirmenID = 1;
    f.status = statusbereich(Statusfilter::Alle);
    return f;
}

void BM_ListeLadenAlle(benchmark::State& state)
{
    datenbankFuellen();
    for (auto _ : state) {
        const auto liste = mitgliederlisteLaden(alle());
        benchmark::DoNotOptimize(liste.size());
    }
}
BENCHMARK(BM_ListeLadenAlle)->Unit(benchmark::kMillisecond);

void BM_ZumLetztenMitglied(benchmark::State& state)
{
    datenbankFuellen();
    for (auto _ : state) {
        const auto liste = mitgliederlisteLaden(alle());
        // last() requires a list that is not empty, which the filling ensures. The key comes from
        // the list just loaded, so the record is there when m is dereferenced.
        const auto m = mitgliedLesen(liste.last().FirmenID, liste.last().MitgliederID);
        benchmark::DoNotOptimize(m->Name);
    }
}
BENCHMARK(BM_ZumLetztenMitglied)->Unit(benchmark::kMillisecond);

void BM_EinSchritt(benchmark::State& state)
{
    datenbankFuellen();
    // Loaded once before the loop, so that only the reading of single members is measured.
    const auto liste = mitgliederlisteLaden(alle());
    qsizetype i = 0;
    for (auto _ : state) {
        const auto m = mitgliedLesen(1, liste.at(i).MitgliederID);
        benchmark::DoNotOptimize(m->Name);
        // Moves on to another member each time and starts again at the front after the last one,
        // so the number of passes may exceed the length of the list.
        i = (i + 1) % liste.size();
    }
}
BENCHMARK(BM_EinSchritt)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return benchmarksAusfuehren(argc, argv);
}
