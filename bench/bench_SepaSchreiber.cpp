// Der SEPA-Schreiber: eine Lastschriftdatei bauen, gegen beide Schemata prüfen und schreiben.
#include "Benchumgebung.h"
#include "SepaDatei.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

namespace {

/// Speicherspitze des Prozesses bisher, in MB.
double spitzeMB()
{
    // Linux reports ru_maxrss in kilobytes. The value is a peak and never falls, so a later
    // reading also contains everything reached before it.
    rusage nutzung {};
    getrusage(RUSAGE_SELF, &nutzung);
    return double(nutzung.ru_maxrss) / 1024.0;
}

SepaKopfdaten kopf()
{
    SepaKopfdaten k;
    k.painVersion = QStringLiteral("pain.008.001.08");
    // A fixed time instead of the current one, so every run writes the same header. The message id
    // is derived from it and has to be set afterwards.
    k.CreDtTm = QDateTime(QDate(2026, 3, 14), QTime(9, 26, 53));
    k.MsgId = SepaMsgId(k.CreDtTm);
    k.InitgPty = QStringLiteral("Tierschutzverein Mustertal e.V.");
    k.PmtInfId = QStringLiteral("ID-0001");
    k.LclInstrm = QStringLiteral("CORE");
    k.SeqTp = QStringLiteral("RCUR");
    k.Termin = QDate(2026, 3, 20);
    k.Name = k.InitgPty;
    k.IBAN = QStringLiteral("DE02120300000000202051");
    k.BIC = QStringLiteral("BYLADEM1001");
    k.GlaeubigerId = QStringLiteral("DE98ZZZ09999999999");
    return k;
}

/// Zahlungen mit eigenen Texten je Mitglied, wie sie aus der Datenbank kämen.
QList<SepaTransaktion> zahlungen(qsizetype anzahl)
{
    QList<SepaTransaktion> liste;
    liste.reserve(anzahl);
    for (qsizetype i = 1; i <= anzahl; ++i) {
        SepaTransaktion t;
        // The width is a minimum: 10 becomes 0010, while 100000 keeps its six digits.
        t.EndToEndId = QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'));
        // Amounts lie between 10.00 and 59.99: payment 10 gets 1010 cents, payment 5000 starts
        // again at 1000.
        t.Betrag = Geld::ausCent(1000 + i % 5000);
        t.MndtId = QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0'));
        t.DtOfSgntr = QDate(2024, 3, 15).addDays(i % 700);
        t.Name = QStringLiteral("Erika Mustermann %1").arg(i);
        t.IBAN = QStringLiteral("DE89370400440532013000");
        // A literal would share one static text among all payments. Detaching gives each its own
        // copy, so the memory figures match data read from a database.
        t.IBAN.detach();
        // Every tenth payment has no BIC, so the writer has to handle both cases.
        t.BIC = i % 10 == 0 ? QString() : QStringLiteral("COBADEFFXXX");
        t.BIC.detach();
        t.Verwendungszweck = QStringLiteral("Ihr Beitrag bis %1").arg(i);
        liste.append(t);
    }
    return liste;
}

void SepaDateiVorbereitenLastschriften(benchmark::State& state)
{
    const QList<SepaTransaktion> liste = zahlungen(state.range(0));
    // Taken after the list is built, so the payments are already included and the later peak shows
    // what the writer adds.
    const double vorher = spitzeMB();
    QTemporaryDir ordner;
    qint64 groesse = 0;
    for (auto _ : state) {
        SepaDateiEntwurf entwurf
            = SepaDateiVorbereiten(SepaArt::Lastschrift, SepaVariante::Einzugslauf, kopf(), liste, ordner.path());
        if (!entwurf.bereit()) {
            state.SkipWithError(qPrintable(entwurf.fehler()));
            return;
        }
        // Only the preparation is measured; the draft is taken over while the timer stands still.
        state.PauseTiming();
        const QString fehler = entwurf.uebernehmen();
        // The size is read after uebernehmen, once the file has been put in place.
        groesse = QFileInfo(entwurf.pfad()).size();
        state.ResumeTiming();
        if (!fehler.isEmpty()) {
            state.SkipWithError(qPrintable(fehler));
            return;
        }
    }
    state.counters["Zahlungen"] = double(state.range(0));
    state.counters["Datei_MB"] = double(groesse) / (1024.0 * 1024.0);
    state.counters["RSS_mit_Zahlungen_MB"] = vorher;
    state.counters["RSS_Spitze_MB"] = spitzeMB();
}
// The argument 100000 arrives in the function as state.range(0).
BENCHMARK(SepaDateiVorbereitenLastschriften)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return benchmarksAusfuehren(argc, argv);
}
