// Auswahlliste mit 15.000 Zeilen (so viele Banken hat das Bankleitzahlenverzeichnis): füllen,
// aufklappen, eine Zeile über ihren Schlüssel wählen und beim Tippen ergänzen.
#include "Auswahlliste.h"
#include "Benchumgebung.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <benchmark/benchmark.h>

namespace {

constexpr int Zeilen = 15000;

const QList<QStringList>& banken()
{
    // Built once, on the first call, and shared afterwards, so repeated fills measure the list and
    // not the making of strings.
    static const QList<QStringList> zeilen = [] {
        QList<QStringList> z;
        for (int i = 0; i < Zeilen; ++i)
            z.append({ QString::number(10000000 + i) + QLatin1Char(' '), QStringLiteral("Bank %1").arg(i),
                QStringLiteral("BANKDEFF%1").arg(i % 1000, 3, 10, QLatin1Char('0')), QStringLiteral("10115"),
                QStringLiteral("Berlin") });
        return z;
    }();
    return zeilen;
}

void fuellen(Auswahlliste& liste)
{
    // Emptying first lets the same list be filled again and again without growing; it ends with
    // 15,000 rows each time.
    liste.leeren();
    liste.spaltenSetzen({ { QStringLiteral("ID"), 1000 }, { QStringLiteral("Bezeichnung"), 1700 },
        { QStringLiteral("BIC"), 1500 }, { QStringLiteral("PLZ"), 800 }, { QStringLiteral("Ort"), 1000 } });
    liste.zeilenHinzufuegen(banken());
}

void Fuellen(benchmark::State& state)
{
    Auswahlliste liste;
    // From the second pass on, the measured time also covers discarding the rows of the pass
    // before.
    for (auto _ : state)
        fuellen(liste);
    state.counters["Zeilen"] = double(liste.count());
}
BENCHMARK(Fuellen)->Unit(benchmark::kMillisecond);

void AufklappenAufDerLetztenZeile(benchmark::State& state)
{
    Auswahlliste liste;
    fuellen(liste);
    // Key 10014999 belongs to the last row, so the popup has to open at the far end of the list.
    liste.setWert(10000000 + Zeilen - 1);
    liste.show();
    for (auto _ : state) {
        liste.showPopup();
        liste.hidePopup();
    }
}
BENCHMARK(AufklappenAufDerLetztenZeile)->Unit(benchmark::kMillisecond);

void LetztenSchluesselWaehlen(benchmark::State& state)
{
    Auswahlliste liste;
    fuellen(liste);
    for (auto _ : state)
        benchmark::DoNotOptimize(liste.setWert(10000000 + Zeilen - 1));
}
BENCHMARK(LetztenSchluesselWaehlen)->Unit(benchmark::kMicrosecond);

void TippenErgaenztAusDerListe(benchmark::State& state)
{
    Auswahlliste liste;
    fuellen(liste);
    liste.setFreieEingabe(true);
    liste.setAnzeigespalte(2);
    liste.show();
    QLineEdit* eingabe = liste.lineEdit();
    const QString text = QStringLiteral("Bank 14999");
    for (auto _ : state) {
        eingabe->clear();
        for (const QChar c : text) {
            // The key code is 0; only the event's text carries the character. One pass therefore
            // sends ten key presses for "Bank 14999".
            QKeyEvent druck(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(eingabe, &druck);
        }
    }
    // The typed text is the full name of an existing row, so completion has nothing to add and
    // must leave exactly this text. Only the state after the last pass is compared.
    if (eingabe->text() != text)
        state.SkipWithError("Die Ergänzung hat den getippten Text verändert.");
}
BENCHMARK(TippenErgaenztAusDerListe)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Ohne Bildschirm zeichnet Qt in den Speicher; ein Fenster braucht das Programm nicht.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt chooses its platform plugin while this object is constructed, so the variable has to be
    // set before.
    QApplication app(argc, argv);
    return benchmarksAusfuehren(argc, argv);
}
