// Einlesen eines Kontoauszugs mit 50.000 Buchungen, als CSV und als camt.053.001.08; jede
// zehnte Buchung ist eine Rücklastschrift, die einer Einzugsposition zugeordnet wird.
#include "Benchumgebung.h"
#include "Datenbank.h"
#include "KontoauszugDatei.h"
#include "KontoauszugImport.h"
#include "Transaktion.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Every tenth booking is a return, which makes 5,000 returns and 45,000 credits.
constexpr int Buchungen = 50000;
// The same IBAN goes into the account record and into both statement formats, so the statements
// belong to the account created for the test.
const QString EigeneIban = QStringLiteral("DE02120300000000202051");

// Gives each n its own account number by padding it to 20 digits: 10 becomes
// DE00000000000000000010. Position and statement line of the same n thus carry the same IBAN. The
// check digits are not calculated.
QString iban(int n) { return QStringLiteral("DE%1").arg(n, 20, 10, QLatin1Char('0')); }

/// Ein Programmordner mit Konto und je Rücklastschrift einer Einzugsposition; die Konto-ID, 0 bei Fehler.
qint64 bestandAnlegen(const QTemporaryDir& ordner, benchmark::State& state)
{
    // Each pass works in a new folder, so the connection to the previous database is closed first.
    verbindungSchliessen(Verbindung::Haupt);
    if (const DbFehler f = benchdatenbankOeffnen(ordner.path()); f.istFehler()) {
        state.SkipWithError(qPrintable(f.text));
        return 0;
    }
    QSqlDatabase db = hauptverbindung();
    // One transaction around all inserts spares a separate commit for each of the 5,000 positions.
    Transaktion t(db);
    QSqlQuery q(db);
    q.exec(QStringLiteral("INSERT INTO FirmenstammBanken (FirmenID, Bankname, IBAN, SperreJN) VALUES (1, 'Bank', '%1', FALSE)")
               .arg(EigeneIban));
    q.prepare(QStringLiteral("INSERT INTO SepaPositionen (SepaIndex, Pos, Art, FirmenID, MitgliederID, IBAN, Betrag, "
                             "TransaktionsID, AusfuehrungDatum, Aktiv) VALUES (1, ?, 'L', 1, ?, ?, 25, ?, ?, TRUE)"));
    for (int i = 0; i < Buchungen; i += 10)
        abfrageAusfuehren(q, { i, i, iban(i), QString::number(i).rightJustified(4, u'0'), QDate(2026, 12, 1) });
    t.commit();
    QSqlQuery id(db);
    // The database is new, so the highest ID is that of the account just inserted. MAX returns a
    // row even for an empty table; its NULL becomes 0, the value that callers treat as failure.
    id.exec(QStringLiteral("SELECT MAX(ID) FROM FirmenstammBanken"));
    return id.next() ? id.value(0).toLongLong() : 0;
}

QByteArray csvAuszug()
{
    // The header has 17 columns and the row template below has to keep the same number and order;
    // its empty fields stand for columns without a value.
    QByteArray d = "Auftragskonto;Buchungstag;Valutadatum;Buchungstext;Verwendungszweck;Glaeubiger ID;Mandatsreferenz;"
                   "Kundenreferenz (End-to-End);Sammlerreferenz;Lastschrift Ursprungsbetrag;Auslagenersatz Ruecklastschrift;"
                   "Beguenstigter/Zahlungspflichtiger;Kontonummer/IBAN;BIC (SWIFT-Code);Betrag;Waehrung;Info\r\n";
    for (int i = 0; i < Buchungen; ++i) {
        const bool rueck = i % 10 == 0;
        // Each arg call fills the lowest numbers still open: first %1 and %2, then %3 in both
        // places, then %4 to %6, so the order of the calls matters. Row 10 becomes a return over
        // -25,00 with reference 0010, row 11 a credit over 25,00 with reference 0011.
        d += QStringLiteral("%1;05.12.2026;05.12.2026;%2;Beitrag Dezember Nr %3;;;%4;;;;Mitglied %3;%5;;%6;EUR;Umsatz gebucht\r\n")
                 .arg(EigeneIban, rueck ? QStringLiteral("RUECKLASTSCHRIFT AC04") : QStringLiteral("GUTSCHRIFT"))
                 .arg(i)
                 .arg(QString::number(i).rightJustified(4, u'0'), iban(i), rueck ? QStringLiteral("-25,00") : QStringLiteral("25,00"))
                 .toUtf8();
    }
    return d;
}

// Builds the same bookings as csvAuszug in camt form, so the times of the two formats can be
// compared.
QByteArray camtAuszug()
{
    QByteArray d = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.08\">"
                   "<BkToCstmrStmt><GrpHdr><MsgId>B</MsgId></GrpHdr><Stmt><Acct><Id><IBAN>"
        + EigeneIban.toUtf8() + "</IBAN></Id></Acct>\n";
    for (int i = 0; i < Buchungen; ++i) {
        const bool rueck = i % 10 == 0;
        // The amount has no sign here; DBIT or CRDT gives the direction. A return also carries
        // UPDD instead of ESDD and the reason AC04, while for a credit %7 stays empty.
        d += QStringLiteral("<Ntry><Amt Ccy=\"EUR\">25.00</Amt><CdtDbtInd>%1</CdtDbtInd><Sts><Cd>BOOK</Cd></Sts>"
                            "<BookgDt><Dt>2026-12-05</Dt></BookgDt><ValDt><Dt>2026-12-05</Dt></ValDt>"
                            "<BkTxCd><Domn><Cd>PMNT</Cd><Fmly><Cd>%2</Cd><SubFmlyCd>%3</SubFmlyCd></Fmly></Domn></BkTxCd>"
                            "<NtryDtls><TxDtls><Refs><EndToEndId>%4</EndToEndId></Refs><Amt Ccy=\"EUR\">25.00</Amt>"
                            "<RltdPties><Dbtr><Pty><Nm>Mitglied %5</Nm></Pty></Dbtr><DbtrAcct><Id><IBAN>%6</IBAN></Id>"
                            "</DbtrAcct></RltdPties><RmtInf><Ustrd>Beitrag Dezember Nr %5</Ustrd></RmtInf>%7</TxDtls></NtryDtls></Ntry>\n")
                 .arg(rueck ? QStringLiteral("DBIT") : QStringLiteral("CRDT"), QStringLiteral("IDDT"),
                     rueck ? QStringLiteral("UPDD") : QStringLiteral("ESDD"), QString::number(i).rightJustified(4, u'0'))
                 .arg(i)
                 .arg(iban(i), rueck ? QStringLiteral("<RtrInf><Rsn><Cd>AC04</Cd></Rsn></RtrInf>") : QString())
                 .toUtf8();
    }
    return d + "</Stmt></BkToCstmrStmt></Document>\n";
}

// Measures the complete import from file to database. Each pass starts with a new database,
// because lines saved by an earlier pass would otherwise already be there when the import compares
// them.
void einlesen(benchmark::State& state, const QByteArray& inhalt, const char* name)
{
    int eingelesen = 0, zugeordnet = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir ordner;
        const qint64 konto = bestandAnlegen(ordner, state);
        const QString pfad = ordner.filePath(QLatin1String(name));
        QFile f(pfad);
        // A short write counts as failure too, since a truncated statement would give a time for
        // fewer lines.
        if (!konto || !f.open(QIODevice::WriteOnly) || f.write(inhalt) != inhalt.size())
            return state.SkipWithError("Bestand oder Datei nicht angelegt");
        // Closing flushes the buffer, so the import finds the whole file on disk.
        f.close();
        state.ResumeTiming();
        const Kontoauszugsimport e = kontoauszugImportieren(pfad, 1, konto);
        if (!e.erfolgreich())
            return state.SkipWithError(qPrintable(e.fehler));
        eingelesen = e.eingelesen;
        zugeordnet = e.zugeordnet;
    }
    state.counters["Zeilen"] = eingelesen;
    state.counters["Zugeordnet"] = zugeordnet;
}

/// Nur das Lesen der Datei (ohne Datenbank): der erste Schritt des Imports für sich.
void lesen(benchmark::State& state, const QByteArray& inhalt)
{
    qsizetype zeilen = 0;
    // The input stays unchanged in memory, so this loop needs no stopped timer and no new setup
    // between passes.
    for (auto _ : state) {
        const Auszugsdatei d = kontoauszugDatenLesen(inhalt);
        if (!d.gelesen())
            return state.SkipWithError(qPrintable(d.fehler));
        zeilen = d.zeilen.size();
    }
    state.counters["Zeilen"] = double(zeilen);
}

// The statement text is built before the loop in lesen starts and is therefore not part of the
// measured time.
void KontoauszugCsvLesen50000(benchmark::State& state) { lesen(state, csvAuszug()); }
BENCHMARK(KontoauszugCsvLesen50000)->Unit(benchmark::kMillisecond)->Iterations(3);

void KontoauszugCamtLesen50000(benchmark::State& state) { lesen(state, camtAuszug()); }
BENCHMARK(KontoauszugCamtLesen50000)->Unit(benchmark::kMillisecond)->Iterations(3);

/// Nur das Speichern schon gelesener Zeilen: Abgleich mit den vorhandenen, Zuordnung, Einfügen, Commit.
void KontoauszugSpeichern50000(benchmark::State& state)
{
    // Read once before the loop; the same lines are saved in every pass, each time into a new
    // database.
    const Auszugsdatei d = kontoauszugDatenLesen(csvAuszug());
    int eingelesen = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir ordner;
        const qint64 konto = bestandAnlegen(ordner, state);
        if (!konto)
            return;
        state.ResumeTiming();
        const Kontoauszugsimport e = kontoauszugZeilenSpeichern(d.zeilen, 1, konto, QDate::currentDate());
        if (!e.erfolgreich())
            return state.SkipWithError(qPrintable(e.fehler));
        eingelesen = e.eingelesen;
    }
    state.counters["Zeilen"] = eingelesen;
}
BENCHMARK(KontoauszugSpeichern50000)->Unit(benchmark::kMillisecond)->Iterations(3);

void KontoauszugCsv50000(benchmark::State& state) { einlesen(state, csvAuszug(), "auszug.csv"); }
BENCHMARK(KontoauszugCsv50000)->Unit(benchmark::kMillisecond)->Iterations(3);

void KontoauszugCamt50000(benchmark::State& state) { einlesen(state, camtAuszug(), "auszug.xml"); }
BENCHMARK(KontoauszugCamt50000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return benchmarksAusfuehren(argc, argv);
}
