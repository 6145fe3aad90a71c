// Die Fenster "Mitgliederübersicht - Statistik" und "Vergleichs-Statistik" öffnen auf 100.000
// Mitgliedern mit 1,2 Millionen Einzugspositionen (zehn Jahre Monatsläufe zu je 10.000): Ziel
// unter einer Sekunde je Fenster, weil die Zahlen Summen des Datenbankservers sind und kein
// Fenster die Zeilen einzeln liest.
#include "Benchumgebung.h"
#include "Datenbank.h"
#include "Geld.h"
#include "Sitzung.h"
#include "Stapeleinfuegung.h"
#include "Transaktion.h"
#include "frmMitgliederStatistik.h"
#include "frmUmsatzstatistik.h"

#include <QApplication>
#include <QLineEdit>
#include <QTabWidget>
#include <QTreeView>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int Mitglieder = 100000;
// With 10,000 positions per run, ten consecutive runs reach each member once, so 120 runs give
// each member twelve positions.
constexpr int Laeufe = 120;
constexpr int JeLauf = 10000;

/// Der Bestand: Mitglieder in allen Statusklassen und Intervallen, Läufe der letzten zehn Jahre.
DbFehler bestandAnlegen()
{
    QSqlDatabase db = hauptverbindung();
    // One transaction spans both tables; the commit is reached only after every row of both has
    // been accepted.
    Transaktion t(db);
    if (!t.begonnen())
        return t.fehler();
    const QDate heute = QDate::currentDate();
    const QDateTime angelegt = QDateTime::currentDateTime();
    {
        // The block ends the life of m before the second batch starts on the same connection.
        Stapeleinfuegung m(db, QStringLiteral("Mitgliederstamm"),
            { QStringLiteral("FirmenID"), QStringLiteral("MitgliederID"), QStringLiteral("Verarbeitungsstatus"),
                QStringLiteral("Name"), QStringLiteral("MitgliedSeit"), QStringLiteral("NaechsteFaelligkeit"),
                QStringLiteral("EinzugsID"), QStringLiteral("Mitgliedsbetrag"), QStringLiteral("Geburtsdatum"),
                QStringLiteral("Geschlecht"), QStringLiteral("DatumAnlage"), QStringLiteral("Anwender") });
        // Indexed by i % 10, so each entry stands for 10,000 members; 30 appears three times and
        // therefore covers 30,000.
        static constexpr int status[] = { 10, 20, 30, 30, 30, 150, 200, 40, 65, 20 };
        // The fourth entry is a null string, for members without this value. EinzugsID uses the
        // same remainder i % 4, so the two columns are coupled: each "m" has EinzugsID 1.
        static const QString geschlecht[] = { QStringLiteral("m"), QStringLiteral("w"), QStringLiteral("d"), QString() };
        // The values follow from i alone, so row contents repeat from run to run apart from the
        // dates. Amounts go from 5.00 to 24.99 (500 + i % 2000 cents). Every seventh member gets a
        // null birth date that still carries the type QDate; the others reach back up to 29,999
        // days.
        for (int i = 1; i <= Mitglieder; ++i)
            if (DbFehler f = m.zeile({ 1, i, status[i % 10], QStringLiteral("Mitglied %1").arg(i), heute.addDays(-(i % 3650)),
                    heute.addMonths(1), 1 + i % 4, Geld::ausCent(500 + i % 2000).datenbankwert(),
                    i % 7 == 0 ? QVariant(QMetaType::fromType<QDate>()) : QVariant(heute.addDays(-(i % 30000))),
                    geschlecht[i % 4], angelegt, QStringLiteral("Bench") });
                f.istFehler())
                return f;
        // Finishing the batch can fail as well, so its result is checked like that of each row.
        if (DbFehler f = m.abschliessen(); f.istFehler())
            return f;
    }
    Stapeleinfuegung p(db, QStringLiteral("SepaPositionen"),
        { QStringLiteral("SepaIndex"), QStringLiteral("Pos"), QStringLiteral("Art"), QStringLiteral("FirmenID"),
            QStringLiteral("MitgliederID"), QStringLiteral("Betrag"), QStringLiteral("AusfuehrungDatum"),
            QStringLiteral("RueckbuchungJN"), QStringLiteral("RueckbuchungsBetrag") });
    for (int lauf = 1; lauf <= Laeufe; ++lauf) {
        // Run 1 lies one month back and run 120 ten years. addMonths shortens the day where
        // needed: 31 March minus one month is the last day of February.
        const QDate ausfuehrung = heute.addMonths(-lauf);
        for (int pos = 0; pos < JeLauf; ++pos) {
            // Every fiftieth position counts as returned, 200 per run, and then carries its full
            // amount as RueckbuchungsBetrag.
            const bool zurueck = pos % 50 == 0;
            const QVariant betrag = Geld::ausCent(1000 + pos % 500).datenbankwert();
            // The member number continues across runs and wraps: run 1 covers members 10,001 to
            // 20,000, run 10 starts again at member 1.
            if (DbFehler f = p.zeile({ lauf, pos, QStringLiteral("L"), 1, 1 + (lauf * JeLauf + pos) % Mitglieder, betrag,
                    ausfuehrung, zurueck, zurueck ? betrag : Geld().datenbankwert() });
                f.istFehler())
                return f;
        }
    }
    if (DbFehler f = p.abschliessen(); f.istFehler())
        return f;
    if (!t.commit())
        return t.fehler();
    // Refreshes the planner statistics after the bulk insert, so the windows' queries are planned
    // for the real table sizes.
    return ausfuehren(db, QStringLiteral("ANALYZE"));
}

// Owns the folder and the outcome of the setup. A constructor cannot return an error, so it is
// kept in fehler, which the benchmarks check before they build a window.
struct Bestand {
    QTemporaryDir ordner;
    DbFehler fehler;
    Bestand()
    {
        fehler = benchdatenbankOeffnen(ordner.path());
        if (!fehler.istFehler())
            fehler = bestandAnlegen();
        sitzung().FirmenID = 1;
        sitzung().Anwender = QStringLiteral("Administrator");
    }
};

Bestand& bestand()
{
    // Built on the first call and shared by all three benchmarks; that call comes before the
    // timing loop.
    static Bestand b;
    return b;
}

template <class Fenster> void fensterOeffnen(benchmark::State& state)
{
    if (bestand().fehler.istFehler()) {
        state.SkipWithError(qPrintable(bestand().fehler.text));
        return;
    }
    // Each pass constructs and destroys one window, so the measured time includes both.
    for (auto _ : state) {
        Fenster f;
        benchmark::DoNotOptimize(&f);
    }
    state.counters["Mitglieder"] = Mitglieder;
    // Converted before multiplying, so the product is computed as double.
    state.counters["Positionen"] = double(Laeufe) * JeLauf;
}

void MitgliederStatistikOeffnen(benchmark::State& state) { fensterOeffnen<frmMitgliederStatistik>(state); }
void UmsatzstatistikOeffnen(benchmark::State& state) { fensterOeffnen<frmUmsatzstatistik>(state); }
/// Der Reiter "Gefiltert (nach Zahlungslauf)" über den Lauf des Vormonats (10.000 Einzüge in der Liste).
void ZahlungslaufAnzeigen(benchmark::State& state)
{
    if (bestand().fehler.istFehler()) {
        state.SkipWithError(qPrintable(bestand().fehler.text));
        return;
    }
    // Built once outside the loop, so only the tab changes are measured.
    frmMitgliederStatistik f;
    // Run 1 is dated exactly one month ago, so the range from the first to the last day of that
    // month contains it: on 15 March its date is 15 February.
    const QDate monat = QDate::currentDate().addMonths(-1);
    f.findChild<QLineEdit*>(QStringLiteral("txtVon"))->setText(QDate(monat.year(), monat.month(), 1).toString(QStringLiteral("dd.MM.yyyy")));
    f.findChild<QLineEdit*>(QStringLiteral("txtBis"))
        ->setText(QDate(monat.year(), monat.month(), monat.daysInMonth()).toString(QStringLiteral("dd.MM.yyyy")));
    auto* reiter = f.findChild<QTabWidget*>(QStringLiteral("tabReiter"));
    for (auto _ : state) {
        // QTabWidget signals only a real change of tab. Without going back to Gesamt, later passes
        // would select the tab already shown and measure nothing.
        reiter->setCurrentIndex(frmMitgliederStatistik::Gesamt);
        reiter->setCurrentIndex(frmMitgliederStatistik::Zahlungslauf);
    }
    state.counters["Zeilen"] = double(f.findChild<QTreeView*>(QStringLiteral("lvZahlung"))->model()->rowCount());
}

BENCHMARK(MitgliederStatistikOeffnen)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(UmsatzstatistikOeffnen)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ZahlungslaufAnzeigen)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    // Must be set before QApplication is constructed, which chooses the platform plugin. A value
    // set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return benchmarksAusfuehren(argc, argv);
}
