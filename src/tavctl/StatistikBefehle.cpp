/*
 * Turns one command line into CSV rows on standard output. The options are parsed and checked
 * first, and a wrong call ends there, before the database is opened. The chosen evaluation then
 * fills one list of rows, while errors of the query functions land in a shared DbFehler. The rows
 * are printed only after that error has been checked, so a failed evaluation leaves no partial
 * figures on standard output. A scope guard closes the main connection on every return after a
 * successful opening.
 */
#include "StatistikBefehle.h"

#include "Befehlszeile.h"
#include "Datenbank.h"
#include "Journal.h"
#include "Mitgliederstatistik.h"
#include "Programmdatenbank.h"
#include "Terminal.h"
#include "Umsatzstatistik.h"

#include <QSqlQuery>

#include <QScopeGuard>

namespace {

// Exit code for a failed query; a wrong call returns Befehlszeile::Aufruffehler instead, so a
// calling script can tell the two apart.
constexpr int StatistikGescheitert = 1;

// Two levels of optional keep three cases apart: no text gives a filled outer and an empty inner
// level, "7" gives 7, and "abc" gives an empty outer level. Callers must test the outer level
// before they dereference it.
std::optional<std::optional<qint64>> statistikNummer(const Befehlszeile& zeile, const QString& option)
{
    const QString text = zeile.wert(option);
    // The inner optional is built explicitly: a plain std::nullopt would empty the outer level,
    // and an omitted option would be reported as a wrong number.
    if (text.isEmpty())
        return std::optional<qint64>();
    bool ok = false;
    const qint64 n = text.toLongLong(&ok);
    return ok ? std::optional<std::optional<qint64>>(n) : std::nullopt;
}

// Prints the reason, a blank line and the usage text, and returns the exit code so that a check
// can end the command in a single return statement.
int statistikAufruffehler(const Befehlszeile& zeile, const QString& text)
{
    fehlerAusgeben(text + QStringLiteral("\n\n") + zeile.aufruf());
    return Befehlszeile::Aufruffehler;
}

int statistikDbFehler(const DbFehler& f)
{
    fehlerAusgeben(QStringLiteral("Die Statistik konnte nicht gelesen werden: %1").arg(f.text));
    return StatistikGescheitert;
}

} // namespace

int statistikBefehl(const QStringList& argumente)
{
    Befehlszeile zeile(QStringLiteral("statistik"), QStringLiteral("Zahlen einer Statistik als CSV ausgeben"));
    zeile.mitProgrammordner()
        .option(QStringLiteral("mandant"), QStringLiteral("ID"), QStringLiteral("Mandant (Vorgabe 1)"))
        .option(QStringLiteral("von"), QStringLiteral("DATUM"), QStringLiteral("Beginn des Zeitraums"))
        .option(QStringLiteral("bis"), QStringLiteral("DATUM"), QStringLiteral("Ende des Zeitraums (Stichtag bei \"alter\")"))
        .option(QStringLiteral("jahr"), QStringLiteral("JAHR"), QStringLiteral("Jahr bei \"umsatz\""))
        .option(QStringLiteral("teamleiter"), QStringLiteral("ID"), QStringLiteral("nur Mitglieder dieses Teamleiters"))
        .option(QStringLiteral("personal"), QStringLiteral("ID"), QStringLiteral("nur Mitglieder dieses Personals"))
        .option(QStringLiteral("vertraege"), QStringLiteral("ja|nein|beides"), QStringLiteral("Besitzer-Verträge (Vorgabe beides)"))
        .schalter(QStringLiteral("zahlungslauf"), QStringLiteral("Einzüge im Zeitraum statt Eintritte zählen"))
        .schalter(QStringLiteral("archiv"), QStringLiteral("bei \"journal\": die archivierten statt der laufenden Buchungen"))
        .argument(QStringLiteral("art"), QStringLiteral("mitglieder, umsatz, entwicklung, alter, einzuege oder journal"));
    // A value from lesen is already the final exit code, so nothing after it may run; only an
    // empty optional lets the command continue.
    if (const std::optional<int> ende = zeile.lesen(argumente))
        return *ende;
    // Without an argument value(0) yields an empty string, which is not in the list of kinds below
    // and so ends as a wrong call.
    const QString art = zeile.argumente().value(0);
    const auto mandant = statistikNummer(zeile, QStringLiteral("mandant"));
    const auto team = statistikNummer(zeile, QStringLiteral("teamleiter"));
    const auto personal = statistikNummer(zeile, QStringLiteral("personal"));
    const auto von = zeile.datum(QStringLiteral("von"));
    const auto bis = zeile.datum(QStringLiteral("bis"));
    // Tests the outer level only. An omitted number passes and stays empty, which later becomes
    // client 1 or an unset team or staff number in the selection.
    if (!mandant || !team || !personal)
        return statistikAufruffehler(zeile, QStringLiteral("Mandant, Teamleiter und Personal sind Nummern."));
    if (!von || !bis)
        return statistikAufruffehler(zeile, QStringLiteral("Ein Datum ist TT.MM.JJJJ oder JJJJ-MM-TT."));
    // Lower-cased so that "JA" is accepted as well. An omitted option stays empty, passes the
    // check and is treated as "beides" when the selection is filled.
    const QString vertraege = zeile.wert(QStringLiteral("vertraege")).toLower();
    if (!vertraege.isEmpty() && vertraege != QLatin1String("ja") && vertraege != QLatin1String("nein")
        && vertraege != QLatin1String("beides"))
        return statistikAufruffehler(zeile, QStringLiteral("--vertraege ist ja, nein oder beides."));
    // Stays true when the option is missing, because toInt is not called then and the current year
    // applies. "2024x" sets it to false; 0 and 10000 convert but fail the range check.
    bool jahrOk = true;
    const int jahr = zeile.wert(QStringLiteral("jahr")).isEmpty() ? QDate::currentDate().year()
                                                                  : zeile.wert(QStringLiteral("jahr")).toInt(&jahrOk);
    if (!jahrOk || jahr < 1 || jahr > 9999)
        return statistikAufruffehler(zeile, QStringLiteral("--jahr braucht ein Jahr."));
    // Each name needs a branch in the chain below. "einzuege" has no comparison of its own and
    // takes the final else, so a name added only here would print the direct debit table.
    const QStringList arten { QStringLiteral("mitglieder"), QStringLiteral("umsatz"), QStringLiteral("entwicklung"),
        QStringLiteral("alter"), QStringLiteral("einzuege"), QStringLiteral("journal") };
    if (!arten.contains(art))
        return statistikAufruffehler(zeile, QStringLiteral("Unbekannte Statistik: %1").arg(art));
    // Compared only if both dates were given, since an invalid QDate stands for an open end. Equal
    // dates pass and give a period of one day.
    if (von->isValid() && bis->isValid() && *bis < *von)
        return statistikAufruffehler(zeile, QStringLiteral("--von (%1) liegt nach --bis (%2).")
                                                .arg(von->toString(QStringLiteral("dd.MM.yyyy")), bis->toString(QStringLiteral("dd.MM.yyyy"))));
    // Eine Option, die die gewählte Statistik nicht liest, wird nicht still übergangen: wer sie
    // angibt, erwartet, dass sie die Zahlen bestimmt.
    struct Geltung {
        const char* option;
        QStringList arten;
    };
    // An option used with a kind outside its list is refused: --jahr passes with "umsatz" but not
    // with "alter". "mandant" has no entry because every kind reads it. A new option that only
    // some kinds read needs a row here, otherwise it would be ignored without notice.
    const Geltung geltungen[] = { { "jahr", { QStringLiteral("umsatz") } }, { "teamleiter", { QStringLiteral("mitglieder") } },
        { "personal", { QStringLiteral("mitglieder") } }, { "vertraege", { QStringLiteral("mitglieder") } },
        { "zahlungslauf", { QStringLiteral("mitglieder") } }, { "archiv", { QStringLiteral("journal") } },
        { "von", { QStringLiteral("mitglieder"), QStringLiteral("entwicklung"), QStringLiteral("einzuege"), QStringLiteral("journal") } },
        { "bis", { QStringLiteral("mitglieder"), QStringLiteral("entwicklung"), QStringLiteral("alter"), QStringLiteral("einzuege"),
                     QStringLiteral("journal") } } };
    for (const Geltung& g : geltungen) {
        const QString option = QString::fromLatin1(g.option);
        if (zeile.gesetzt(option) && !g.arten.contains(art))
            return statistikAufruffehler(zeile, QStringLiteral("--%1 gilt nur für %2, nicht für \"%3\".")
                                                    .arg(option, g.arten.join(QStringLiteral(", ")), art));
    }
    // Dereferencing is allowed because the outer level was tested above; value_or supplies the
    // default client for an omitted option.
    const qint64 FirmenID = mandant->value_or(1);

    // A database that does not open counts as a wrong call here and returns that code, not
    // StatistikGescheitert.
    if (!programmdatenbankOeffnen(zeile.programmordner()))
        return Befehlszeile::Aufruffehler;
    // Placed after the opening, so it runs only for an open connection. The query object below
    // lives in its own block and is gone by then; Qt complains when a connection is removed while
    // queries still use it.
    const auto schliessen = qScopeGuard([] { verbindungSchliessen(Verbindung::Haupt); });
    DbFehler f;
    {
        // Ein vertippter Mandant gäbe sonst lauter Nullen, als hätte der Verein nichts.
        QSqlQuery firma(hauptverbindung());
        firma.setForwardOnly(true);
        firma.prepare(QStringLiteral("SELECT 1 FROM FirmenstammExtern WHERE FirmenID = ?"));
        // The assignment is the init part of the if, so f keeps its value afterwards. On success
        // it holds no error, and the evaluation below starts from that state.
        if (f = abfrageAusfuehren(firma, { FirmenID }); f.istFehler())
            return statistikDbFehler(f);
        if (!firma.next())
            return statistikAufruffehler(zeile, QStringLiteral("Den Mandanten %1 gibt es nicht.").arg(FirmenID));
    }
    QStringList zeilen;
    if (art == QLatin1String("mitglieder")) {
        Statistikauswahl a;
        a.FirmenID = FirmenID;
        a.TeamPersonalID = *team;
        a.PersonalID = *personal;
        // Missing dates are handed on as invalid QDates here, whereas the later branches put a
        // default in their place.
        a.von = *von;
        a.bis = *bis;
        a.vertraege = vertraege == QLatin1String("ja")     ? Statistikauswahl::Vertraege::Ja
            : vertraege == QLatin1String("nein")           ? Statistikauswahl::Vertraege::Nein
                                                           : Statistikauswahl::Vertraege::Beides;
        const Mitgliederzahlen z = mitgliederzahlen(a,
            zeile.gesetzt(QStringLiteral("zahlungslauf")) ? Statistikansicht::Zahlungslauf : Statistikansicht::Gesamtuebersicht, &f);
        // The CSV arrives as one text and is split so that all branches end in the same list.
        // SkipEmptyParts drops the empty piece a trailing line break would leave, which would be
        // printed as a blank line.
        zeilen = mitgliederzahlenCsv(z).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    } else if (art == QLatin1String("umsatz")) {
        const Umsatzjahr u = umsatzjahr(FirmenID, jahr, &f);
        zeilen.append(QStringLiteral("Monat;Eingezogen;Zurückgebucht;Umsatz"));
        for (int i = 0; i < 12; ++i)
            zeilen.append(QStringLiteral("%1;%2;%3;%4").arg(monatsnamen()[i], u.eingezogen[i].deutsch(),
                u.zurueckgebucht[i].deutsch(), u.umsatz(i).deutsch()));
        // The two empty fields keep the total in the fourth column, under "Umsatz".
        zeilen.append(QStringLiteral("Summe;;;%1").arg(u.summe().deutsch()));
    } else if (art == QLatin1String("entwicklung")) {
        const QDate ende = bis->isValid() ? *bis : QDate::currentDate();
        // Eleven months back, so that the first and last month together span twelve: an end of
        // 15.12.2025 gives 15.01.2025. addMonths shortens the day where needed, so 31.01.2025
        // leads to 29.02.2024.
        const QDate anfang = von->isValid() ? *von : ende.addMonths(-11);
        zeilen.append(QStringLiteral("Monat;Zugänge;Abgänge;Bestand"));
        // The month is padded to two digits, so March 2025 appears as 03/2025.
        for (const Mitgliedermonat& m : mitgliederentwicklung(FirmenID, anfang, ende, &f))
            zeilen.append(QStringLiteral("%1/%2;%3;%4;%5").arg(m.Monat, 2, 10, QLatin1Char('0')).arg(m.Jahr).arg(m.zugaenge).arg(m.abgaenge).arg(m.bestand));
    } else if (art == QLatin1String("alter")) {
        zeilen.append(QStringLiteral("Altersgruppe;männlich;weiblich;divers;ohne Angabe;gesamt"));
        for (const Altersgruppe& g : altersstruktur(FirmenID, bis->isValid() ? *bis : QDate::currentDate(), &f))
            zeilen.append(QStringLiteral("%1;%2;%3;%4;%5;%6").arg(g.bezeichnung).arg(g.maennlich).arg(g.weiblich).arg(g.divers).arg(g.ohneAngabe).arg(g.gesamt()));
    } else if (art == QLatin1String("journal")) {
        zeilen.append(QStringLiteral("Monat;Buchungen;Summe"));
        // The fixed dates stand in for open ends, as in the branch below. An entry dated before
        // 1980 therefore needs an explicit --von.
        for (const Journalmonat& m : journalMonatssummen(FirmenID, zeile.gesetzt(QStringLiteral("archiv")),
                 von->isValid() ? *von : QDate(1980, 1, 1), bis->isValid() ? *bis : QDate(2999, 1, 1), &f))
            zeilen.append(QStringLiteral("%1/%2;%3;%4").arg(m.Monat, 2, 10, QLatin1Char('0')).arg(m.Jahr).arg(m.Anzahl).arg(m.Summe.deutsch()));
    } else {
        zeilen.append(QStringLiteral("Lauf;Ausführung;Positionen;Eingezogen;Rücklastschriften;Zurückgebucht;Quote"));
        for (const Laufqualitaet& l : einzugsqualitaet(FirmenID, von->isValid() ? *von : QDate(1980, 1, 1),
                 bis->isValid() ? *bis : QDate(2999, 1, 1), &f))
            zeilen.append(QStringLiteral("%1;%2;%3;%4;%5;%6;%7")
                              .arg(l.SepaIndex)
                              .arg(l.Ausfuehrung.toString(QStringLiteral("dd.MM.yyyy")))
                              .arg(l.positionen)
                              .arg(l.eingezogen.deutsch())
                              .arg(l.zurueckgebucht)
                              .arg(l.zurueckBetrag.deutsch())
                              .arg(Anteil { l.quoteHundertstelProzent() }.deutsch()));
    }
    // The evaluations report failure only through f and still return a list, so this check has to
    // come before any output. The header row already collected is dropped with the rest.
    if (f.istFehler())
        return statistikDbFehler(f);
    for (const QString& z : zeilen)
        ausgeben(z);
    return 0;
}
