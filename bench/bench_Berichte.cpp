// Die Lastschriftenliste eines Laufs mit 100.000 Positionen als PDF: Ziel unter 10 Sekunden, der
// Speicher bleibt begrenzt, weil die Maschine Seite für Seite liest und zeichnet. Der Lauf
// entsteht wie im Betrieb aus dem Beispielbestand (tavctl beispieldaten, tavctl einzug).
#include "Beispieldaten.h"
#include "Benchumgebung.h"
#include "Berichtsausgabe.h"
#include "Berichtskatalog.h"
#include "Datenbank.h"
#include "Einzugslauf.h"
#include "Einzugsauftrag.h"
#include "FaelligeBeitraege.h"
#include "Sitzung.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int Anzahl = 100000;

/// Ein Speicherwert des Prozesses in MB ("VmHWM:" die Spitze, "VmRSS:" der jetzige), -1 wenn unbekannt.
double speicherMb(const QByteArray& wert)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& zeile : status.readAll().split('\n'))
        if (zeile.startsWith(wert))
            return zeile.mid(wert.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}

/// Setzt die Speicherspitze zurück, damit sie nur den Bericht misst, nicht das Anlegen des Laufs.
void spitzeZuruecksetzen()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

/// Ein Lauf mit allen Beiträgen des Beispielbestands; seine Nummer, 0 bei einem Fehler.
qint64 laufAnlegen(benchmark::State& state, const QString& ordner)
{
    const QDate heute = QDate::currentDate();
    if (const Beispielergebnis e = BeispieldatenAnlegen(Anzahl, heute); !e.erfolgreich()) {
        state.SkipWithError(qPrintable(e.fehler));
        return 0;
    }
    const Einzugsergebnis e = EinzugslaufErstellen(auftragMitAllenFaelligen(ordner));
    if (!e.erfolgreich()) {
        state.SkipWithError(qPrintable(e.fehler));
        return 0;
    }
    return e.SepaIndex;
}

void SepaListe100000AlsPdf(benchmark::State& state)
{
    int seiten = 0;
    double spitze = -1, vorher = -1;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir ordner;
        verbindungSchliessen(Verbindung::Haupt);
        if (const DbFehler f = benchdatenbankOeffnen(ordner.path()); f.istFehler()) {
            state.SkipWithError(qPrintable(f.text));
            return;
        }
        sitzung().Anwender = QStringLiteral("Administrator");
        const qint64 lauf = laufAnlegen(state, ordner.path());
        if (lauf == 0)
            return;
        Berichtsanfrage anfrage;
        anfrage.Bericht = QStringLiteral("rptSepaListe");
        anfrage.FirmenID = 1;
        anfrage.SepaIndex = lauf;
        spitzeZuruecksetzen();
        vorher = speicherMb("VmRSS:");
        state.ResumeTiming();
        const Berichtsvorbereitung v = berichtVorbereiten(anfrage, berichtsdatenbank());
        const Ausgabeergebnis e
            = berichtAlsPdf(v.bericht, berichtsdatenbank(), ordner.filePath(QStringLiteral("liste.pdf")));
        state.PauseTiming();
        if (!e.erfolgreich()) {
            state.SkipWithError(qPrintable(e.text));
            return;
        }
        seiten = e.seiten;
        spitze = speicherMb("VmHWM:");
        state.ResumeTiming();
    }
    state.counters["Positionen"] = Anzahl;
    state.counters["Seiten"] = seiten;
    // Der Bericht selbst braucht die Differenz: die Spitze über dem Stand vor dem Bericht.
    state.counters["SpeicherVorherMB"] = vorher;
    state.counters["SpeicherspitzeMB"] = spitze;
}
BENCHMARK(SepaListe100000AlsPdf)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    // Schriften für die PDF-Seiten, ohne Bildschirm.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return benchmarksAusfuehren(argc, argv);
}
