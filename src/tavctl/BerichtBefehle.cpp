/*
 * Writes one report of the catalogue to a PDF from the command line and creates the Qt application
 * object that tavctl needs for it. The command checks its whole call before it opens the database,
 * then fills a Berichtsanfrage, has it prepared and makes a trial run to see whether there are
 * rows. Only then does berichtAlsPdf() get the target path, so an empty or unreadable report does
 * not replace an existing file. Diagnostics go through fehlerAusgeben(), and the exit status
 * separates a wrong call from a report without result.
 */
#include "BerichtBefehle.h"

#include "Befehlszeile.h"
#include "Berichtsausgabe.h"
#include "Berichtskatalog.h"
#include "Berichtslauf.h"
#include "Datenbank.h"
#include "Programmdatenbank.h"
#include "Sitzung.h"
#include "Terminal.h"

#include <QGuiApplication>
#include <QScopeGuard>

#include <cstring>

namespace {

constexpr int BerichtGescheitert = 1;

// For checks the parser cannot make, such as report names and number ranges. Message, blank line,
// usage and status match what Befehlszeile::lesen() does for its own errors.
int falscherBerichtsaufruf(const Befehlszeile& zeile, const QString& text)
{
    fehlerAusgeben(text + QStringLiteral("\n\n") + zeile.aufruf());
    return Befehlszeile::Aufruffehler;
}

/// Eine ganze Zahl der Option oder @p vorgabe ohne sie; nichts bei einem anderen Text.
std::optional<qint64> ganzzahl(const Befehlszeile& zeile, const QString& option, qint64 vorgabe)
{
    // An absent option and a bad text must not be confused: without the option the default comes
    // back, "12" gives 12, while "abc" or a number beyond 64 bits gives nullopt.
    const QString text = zeile.wert(option);
    if (text.isEmpty())
        return vorgabe;
    bool ok = false;
    const qint64 zahl = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(zahl) : std::nullopt;
}

/// Liest der Bericht mindestens eine Zeile? Umbricht dafür nur die erste Seite.
bool hatZeilen(const Berichtsbeschreibung& bericht, DbFehler* fehler)
{
    // The layout gets the printable area in points for the report's orientation, and the page is
    // set without a painter, so nothing is drawn. The result false covers both "no rows" and
    // "could not be read"; the caller has to look at *fehler to tell them apart.
    Berichtslauf lauf(
        bericht, berichtsdatenbank(), berichtsseite(bericht.ausrichtung).paintRect(QPageLayout::Point).size());
    if (lauf.starten())
        lauf.seiteSetzen(nullptr);
    *fehler = lauf.fehler();
    return lauf.stand().gelesen > 0;
}

} // namespace

std::unique_ptr<QCoreApplication> tavctlAnwendung(int& argc, char** argv)
{
    // Decided from the raw arguments, because the application object has to exist before the
    // command parses its options. The command name therefore has to be the first argument. argc is
    // passed by reference since Qt keeps a reference to it for the lifetime of the application.
    if (argc > 1 && std::strcmp(argv[1], "bericht") == 0) {
        // Must happen before the QGuiApplication is constructed, which is when Qt picks its
        // platform plugin. A value that is already set is kept; one that is set but empty counts
        // as not set.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        return std::make_unique<QGuiApplication>(argc, argv);
    }
    return std::make_unique<QCoreApplication>(argc, argv);
}

int berichtBefehl(const QStringList& argumente)
{
    Befehlszeile zeile(QStringLiteral("bericht"),
        QStringLiteral("Einen Bericht als PDF schreiben (Rückgabewert 0: geschrieben, 1: keine Daten oder "
                       "gescheitert, 2: falscher Aufruf)"));
    zeile.mitProgrammordner()
        .argument(QStringLiteral("NAME"), QStringLiteral("Name des Berichts, etwa rptSepaListe"))
        .option(QStringLiteral("pdf"), QStringLiteral("DATEI"), QStringLiteral("Zieldatei (wird ersetzt)"))
        .option(QStringLiteral("mandant"), QStringLiteral("N"), QStringLiteral("Mandant (Vorgabe 1)"))
        .option(QStringLiteral("lauf"), QStringLiteral("N"), QStringLiteral("Nummer des SEPA-Laufs"))
        .option(QStringLiteral("von"), QStringLiteral("DATUM"), QStringLiteral("Zeitraum ab"))
        .option(QStringLiteral("bis"), QStringLiteral("DATUM"), QStringLiteral("Zeitraum bis"))
        .option(QStringLiteral("jahr"), QStringLiteral("J"), QStringLiteral("Jahr (Vorgabe: alle)"))
        .option(QStringLiteral("monat"), QStringLiteral("M"), QStringLiteral("Monat 1 bis 12 (Vorgabe: alle)"))
        .option(QStringLiteral("personal"), QStringLiteral("N"), QStringLiteral("Mitarbeiter (Vorgabe: alle)"));
    if (const std::optional<int> ende = zeile.lesen(argumente))
        return *ende;

    const QString name = zeile.argumente().value(0);
    // Checked before the database is opened, so a mistyped name gets the list of possible reports
    // even where no database can be reached.
    if (!berichtsnamen().contains(name))
        return falscherBerichtsaufruf(zeile,
            QStringLiteral("Unbekannter Bericht: %1 (möglich: %2)")
                .arg(name, berichtsnamen().join(QStringLiteral(", "))));
    const QString ziel = zeile.wert(QStringLiteral("pdf"));
    // --pdf is declared as an option, so lesen() lets a call without it pass; that it is mandatory
    // is enforced here.
    if (ziel.isEmpty())
        return falscherBerichtsaufruf(zeile, QStringLiteral("--pdf fehlt: wohin soll der Bericht geschrieben werden?"));
    // Ohne --personal: alle Mitarbeiter, beim Einzelnachweis heißt das -1, sonst 0.
    const bool einzelnachweis = name == QLatin1String("rptEinzelnachweis");
    // The defaults double as markers for "no restriction": -1 for the year, 100 for the month.
    // They have to agree with what berichtVorbereiten() receives below.
    const auto mandant = ganzzahl(zeile, QStringLiteral("mandant"), 1);
    const auto lauf = ganzzahl(zeile, QStringLiteral("lauf"), 0);
    const auto jahr = ganzzahl(zeile, QStringLiteral("jahr"), -1);
    const auto monat = ganzzahl(zeile, QStringLiteral("monat"), 100);
    const auto personal = ganzzahl(zeile, QStringLiteral("personal"), einzelnachweis ? -1 : 0);
    // Called without a default, so a missing --von or --bis yields a filled optional with an
    // invalid QDate, meaning no limit was given. Only unreadable text leaves the optional empty
    // and is refused below.
    const auto von = zeile.datum(QStringLiteral("von"));
    const auto bis = zeile.datum(QStringLiteral("bis"));
    // Only the client must be positive. The other numbers may be zero or negative, as their own
    // defaults are.
    if (!mandant || *mandant <= 0 || !lauf || !jahr || !personal)
        return falscherBerichtsaufruf(
            zeile, QStringLiteral("--mandant, --lauf, --jahr und --personal brauchen ganze Zahlen."));
    // 100 has to pass because it is the default for all months; otherwise 1 to 12 is accepted, so
    // 0 and 13 are refused.
    if (!monat || (*monat != 100 && (*monat < 1 || *monat > 12)))
        return falscherBerichtsaufruf(zeile, QStringLiteral("--monat braucht eine Zahl von 1 bis 12."));
    if (!von || !bis)
        return falscherBerichtsaufruf(zeile, QStringLiteral("Ein Datum ist ungültig (TT.MM.JJJJ oder JJJJ-MM-TT)."));

    if (!programmdatenbankOeffnen(zeile.programmordner()))
        return Befehlszeile::Aufruffehler;
    const auto schliessen = qScopeGuard([] { verbindungSchliessen(Verbindung::Haupt); });
    // The client goes into the session as well as into the request, both from the same option, and
    // before the report is prepared.
    sitzung().FirmenID = *mandant;

    Berichtsanfrage a;
    a.Bericht = name;
    a.FirmenID = *mandant;
    a.SepaIndex = *lauf;
    a.Jahr = int(*jahr);
    a.Monat = int(*monat);
    a.PersonalID = *personal;
    a.DatumVon = *von;
    a.DatumBis = *bis;
    const Berichtsvorbereitung v = berichtVorbereiten(a, berichtsdatenbank());
    // A failed preparation ends here with its own message, so the code below deals with just two
    // cases: known to be empty, or a description that can be run.
    if (v.ergebnis == Berichtsvorbereitung::Ergebnis::Fehler) {
        fehlerAusgeben(QStringLiteral("Der Bericht %1 kann nicht gelesen werden: %2").arg(name, v.fehler));
        return BerichtGescheitert;
    }
    DbFehler fehler;
    // The order matters: if preparation already found nothing, the short circuit skips the trial
    // run. Otherwise hatZeilen() fills fehler, which then decides between a read error and a
    // selection without data; both end with status 1.
    if (v.ergebnis == Berichtsvorbereitung::Ergebnis::Leer || !hatZeilen(v.bericht, &fehler)) {
        if (fehler.istFehler())
            fehlerAusgeben(QStringLiteral("Der Bericht %1 kann nicht gelesen werden: %2").arg(name, fehler.text));
        else
            fehlerAusgeben(
                QStringLiteral("Der Bericht %1 hat für diese Auswahl keine Daten; es wurde nichts geschrieben.")
                    .arg(name));
        return BerichtGescheitert;
    }
    // The trial run has only counted, so the report is run again in full from the same description
    // and database, this time into the file.
    const Ausgabeergebnis e = berichtAlsPdf(v.bericht, berichtsdatenbank(), ziel);
    if (!e.erfolgreich()) {
        fehlerAusgeben(QStringLiteral("Der Bericht %1 wurde nicht geschrieben: %2").arg(name, e.text));
        return BerichtGescheitert;
    }
    ausgeben(QStringLiteral("%1: %2 Seite(n) nach %3 geschrieben.").arg(name).arg(e.seiten).arg(ziel));
    return 0;
}
