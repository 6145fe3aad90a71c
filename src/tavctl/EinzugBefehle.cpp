/*
 * Carries out two commands: a direct debit run over the due contributions, and the filling of a
 * database with sample members. Both let a Befehlszeile read the arguments and check the values
 * before the program database is opened; --intervall is the exception, because its default comes
 * from a table. einzugBefehl then builds an Einzugsauftrag from the options, the account row and
 * the keys of the due contributions, hands it to EinzugslaufErstellen and turns the result into
 * output lines and an exit code. The helpers reach the database through the shared main
 * connection, so it has to be open before they are called.
 */
#include "EinzugBefehle.h"

#include "Befehlszeile.h"
#include "Beispieldaten.h"
#include "Datenbank.h"
#include "Einzugslauf.h"
#include "GespeicherteAbfrage.h"
#include "PainVersion.h"
#include "Programmdatenbank.h"
#include "SepaListen.h"
#include "SepaTermin.h"
#include "Sitzung.h"
#include "Terminal.h"

#include <QDir>
#include <QScopeGuard>
#include <QSqlQuery>

#include <limits>

namespace {

// Exit code for a failure after the call was accepted. Wrong values, and a database that does not
// open, end with Befehlszeile::Aufruffehler instead.
constexpr int Gescheitert = 1;
// Kept apart from Gescheitert so that a script can tell a period without due contributions from a
// failed run.
constexpr int NichtsFaellig = 3;

// The option text is upper-cased before it is looked up here, so the entries have to stay in
// capitals.
const QStringList Sequenztypen { QStringLiteral("FRST"), QStringLiteral("RCUR"), QStringLiteral("OOFF"),
    QStringLiteral("FNAL") };

/// Ein Wert der Befehlszeile, der nicht passt: Meldung mit dem Aufruf, Rückgabewert 2.
int falscherWert(const Befehlszeile& zeile, const QString& text)
{
    fehlerAusgeben(text + QStringLiteral("\n\n") + zeile.aufruf());
    return Befehlszeile::Aufruffehler;
}

/// Eine positive ganze Zahl der Option, oder @p vorgabe ohne sie; nichts bei einem anderen Text.
std::optional<qint64> zahlOption(const Befehlszeile& zeile, const QString& option, qint64 vorgabe)
{
    // An option without text yields vorgabe unchecked. Callers can therefore pass 0 as a mark for
    // "not given", since a typed 0 is refused further down and the two cases cannot be confused.
    const QString text = zeile.wert(option);
    if (text.isEmpty())
        return vorgabe;
    bool ok = false;
    const qint64 zahl = text.toLongLong(&ok);
    // "12" gives 12, while "0", "-3", "abc" and a number too large for 64 bits give nullopt. The
    // caller words the message, because it knows the name of the option.
    return ok && zahl > 0 ? std::optional<qint64>(zahl) : std::nullopt;
}

/// Das erste Einzugsintervall, wie die Auswahl "Zeitraum" es vorwählt; 0 ohne.
qint64 erstesIntervall()
{
    QSqlQuery q(hauptverbindung());
    // An aggregate without GROUP BY returns one row even for an empty table. Its value is then
    // NULL, which toLongLong turns into 0, the same result as for a failed query.
    if (q.exec(QStringLiteral("SELECT min(EinzugsID) FROM Einzugsermaechtigung")) && q.next())
        return q.value(0).toLongLong();
    return 0;
}

// The account data as copied into the Einzugsauftrag. The strings are values of their own, so they
// outlive the query they were read from.
struct Mandantenkonto {
    qint64 ID = 0;
    QString Kontoinhaber, IBAN, BIC, Bankname, SEPAID;
};

/// Das gewählte (oder ohne Wahl das erste) ungesperrte Konto des Mandanten.
std::optional<Mandantenkonto> kontoLesen(qint64 FirmenID, qint64 kontoID, QString* fehler)
{
    GespeicherteAbfrage a(hauptverbindung(), QStringLiteral("qryFirmenstammExternBanken"));
    // The parameters are bound by name, so the names must match those in the stored query. Blocked
    // accounts are filtered out here, which means that a blocked account is not found even when
    // its ID is given.
    a.binden(QStringLiteral("prmSperreJN"), false).binden(QStringLiteral("prmFirmenID"), FirmenID);
    if (!a.ausfuehren()) {
        *fehler = a.fehler().text;
        return std::nullopt;
    }
    QSqlQuery& q = a.query();
    while (q.next()) {
        const qint64 id = q.value(QStringLiteral("ID")).toLongLong();
        // With kontoID 0 nothing is skipped and the first row wins, so the order of the stored
        // query decides which account is the default. With kontoID 7 and rows 3, 7, 9, row 3 is
        // passed over and row 7 returned.
        if (kontoID != 0 && id != kontoID)
            continue;
        return Mandantenkonto { id, q.value(QStringLiteral("Kontoinhaber")).toString().trimmed(),
            q.value(QStringLiteral("IBAN")).toString().trimmed(), q.value(QStringLiteral("BIC")).toString().trimmed(),
            q.value(QStringLiteral("Bankname")).toString(), q.value(QStringLiteral("SEPAID")).toString().trimmed() };
    }
    *fehler = kontoID != 0
        ? QStringLiteral("Der Mandant %1 hat kein ungesperrtes Konto %2.").arg(FirmenID).arg(kontoID)
        : QStringLiteral("Der Mandant %1 hat kein ungesperrtes Bankkonto.").arg(FirmenID);
    // Whenever nullopt is returned, *fehler has been set, either to the database error or to one
    // of the two texts above. The caller prints it without a further check.
    return std::nullopt;
}

} // namespace

int einzugBefehl(const QStringList& argumente)
{
    Befehlszeile zeile(QStringLiteral("einzug"),
        QStringLiteral("Einzugslauf: alle fälligen Beiträge der Auswahl einziehen und die SEPA-Datei schreiben "
                       "(Rückgabewert 0: Lauf gespeichert, 1: Lauf gescheitert, 3: nichts fällig)"));
    zeile.mitProgrammordner()
        .option(QStringLiteral("mandant"), QStringLiteral("N"), QStringLiteral("Mandant (Vorgabe 1)"))
        .option(QStringLiteral("von"), QStringLiteral("DATUM"), QStringLiteral("fällig ab (Vorgabe: Monatsanfang)"))
        .option(QStringLiteral("bis"), QStringLiteral("DATUM"), QStringLiteral("fällig bis (Vorgabe: Monatsende)"))
        .option(QStringLiteral("intervall"), QStringLiteral("K"),
            QStringLiteral("Einzugs-ID des Intervalls (Vorgabe: das erste)"))
        .option(QStringLiteral("typ"), QStringLiteral("FRST|RCUR|OOFF|FNAL|alle"),
            QStringLiteral("Sequenztyp der Beiträge (Vorgabe: alle)"))
        .schalter(QStringLiteral("nur-abbuchung"),
            QStringLiteral("nur Mitglieder mit dem Kennzeichen \"Abbuchung\" (wie vorgewählt; Vorgabe)"))
        .schalter(QStringLiteral("alle-mitglieder"),
            QStringLiteral("Mitglieder mit und ohne das Kennzeichen \"Abbuchung\""))
        .option(QStringLiteral("konto"), QStringLiteral("N"),
            QStringLiteral("ID des Bankkontos des Mandanten (Vorgabe: das erste)"))
        .option(QStringLiteral("ordner"), QStringLiteral("DIR"),
            QStringLiteral("Zielordner der SEPA-Datei (Vorgabe: Datenaustausch im Programmordner)"))
        .option(QStringLiteral("termin"), QStringLiteral("DATUM"),
            QStringLiteral("Ausführungstermin (Vorgabe: frühester Termin der Lastschriftart)"))
        .option(QStringLiteral("pain"), QStringLiteral("VERSION"),
            QStringLiteral("pain-Version (Vorgabe: die Version, die Banken heute annehmen; "
                           "pain.008.002.02 und pain.008.003.02 sind veraltet)"))
        .option(QStringLiteral("sequenz"), QStringLiteral("FRST|RCUR|OOFF|FNAL"),
            QStringLiteral("nur noch gleich --typ erlaubt: der Sequenztyp jeder Lastschrift folgt aus ihrem Mandat"))
        .option(QStringLiteral("anwender"), QStringLiteral("NAME"),
            QStringLiteral("Anwender des Laufs (Vorgabe: der angemeldete Benutzer)"))
        .schalter(QStringLiteral("test"), QStringLiteral("Testlauf: Datei schreiben, Daten unverändert lassen"));
    if (const std::optional<int> ende = zeile.lesen(argumente))
        return *ende;

    // Read once, so that the default period and the earliest execution date start from the same
    // day even if midnight passes during the command.
    const QDate heute = QDate::currentDate();
    const std::optional<qint64> mandant = zahlOption(zeile, QStringLiteral("mandant"), 1);
    const std::optional<QDate> von
        = zeile.datum(QStringLiteral("von"), QDate(heute.year(), heute.month(), 1));
    // Together with von this covers the whole current month: in a month of 30 days, from the 1st
    // to the 30th. Giving just one of the two options keeps the default for the other, and the
    // combination still has to pass the order check below.
    const std::optional<QDate> bis
        = zeile.datum(QStringLiteral("bis"), QDate(heute.year(), heute.month(), heute.daysInMonth()));
    const std::optional<qint64> kontoID = zahlOption(zeile, QStringLiteral("konto"), 0);
    // Three outcomes are possible: nullopt for a text that is no date, an invalid QDate when the
    // option is absent, and a valid date. The first is refused below, the second is replaced once
    // the Lastschriftart is known.
    const std::optional<QDate> termin = zeile.datum(QStringLiteral("termin"));
    // Lower case is accepted: "rcur" becomes "RCUR". No text and "alle" both become "*", the mark
    // for no restriction by type, which is why the check against Sequenztypen leaves "*" out.
    QString typ = zeile.wert(QStringLiteral("typ")).toUpper();
    if (typ.isEmpty() || typ == QLatin1String("ALLE"))
        typ = QStringLiteral("*");
    const QString pain = zeile.wert(QStringLiteral("pain"));
    // Compared with typ after its conversion. "--typ rcur --sequenz RCUR" passes, whereas
    // "--sequenz RCUR" alone meets "*" and is refused.
    const QString sequenz = zeile.wert(QStringLiteral("sequenz")).toUpper();
    // The restricted selection is the default, so --nur-abbuchung changes nothing by itself; it is
    // looked at again just to detect the contradiction with --alle-mitglieder.
    const bool nurAbbuchung = !zeile.gesetzt(QStringLiteral("alle-mitglieder"));
    if (!nurAbbuchung && zeile.gesetzt(QStringLiteral("nur-abbuchung")))
        return falscherWert(zeile, QStringLiteral("--nur-abbuchung und --alle-mitglieder schließen sich aus."));
    if (!mandant)
        return falscherWert(zeile, QStringLiteral("--mandant braucht eine Nummer größer 0."));
    if (!von || !bis || !termin)
        return falscherWert(zeile, QStringLiteral("Ein Datum ist ungültig (TT.MM.JJJJ oder JJJJ-MM-TT)."));
    if (*bis < *von)
        return falscherWert(zeile, QStringLiteral("--bis liegt vor --von."));
    if (!kontoID)
        return falscherWert(zeile, QStringLiteral("--konto braucht eine Nummer größer 0."));
    if (typ != QLatin1String("*") && !Sequenztypen.contains(typ))
        return falscherWert(zeile, QStringLiteral("Unbekannter Sequenztyp: %1").arg(zeile.wert(QStringLiteral("typ"))));
    // Früher bestimmte --sequenz den Typ der ganzen Datei; eine Lastschrift steht aber immer unter ihrem eigenen.
    if (!sequenz.isEmpty() && sequenz != typ)
        return falscherWert(zeile,
            QStringLiteral("--sequenz %1 geht nicht: der Sequenztyp jeder Lastschrift folgt aus ihrem Mandat, ein Lauf "
                           "schreibt eine Datei je Typ. Lastschriften eines Typs wählt --typ.")
                .arg(sequenz));
    // Serves twice: as the list of permitted values for --pain and, through its first entry, as
    // the source of the default version. Its order therefore matters.
    const QStringList versionen = PainListeFuellen(SepaArt::Lastschrift);
    if (!pain.isEmpty() && !versionen.contains(pain))
        return falscherWert(zeile,
            QStringLiteral("Unbekannte pain-Version: %1 (möglich: %2)").arg(pain, versionen.join(QStringLiteral(", "))));

    const QString programmordner = zeile.programmordner();
    // No message is needed here, because programmdatenbankOeffnen reports its own failure.
    if (!programmdatenbankOeffnen(programmordner))
        return Befehlszeile::Aufruffehler;
    // Closes the main connection on every return from here on. It stands after the opening, so a
    // failed opening does not reach it.
    const auto schliessen = qScopeGuard([] { verbindungSchliessen(Verbindung::Haupt); });
    // Session values are written after the opening, since programmdatenbankOeffnen sets up the
    // session for the program folder.
    sitzung().FirmenID = *mandant;
    sitzung().Anwender = zeile.wert(QStringLiteral("anwender"));
    if (sitzung().Anwender.isEmpty())
        sitzung().Anwender = qEnvironmentVariable("USER", QStringLiteral("tavctl"));

    // erstesIntervall() is evaluated even when the option is given, so this line needs the open
    // connection. On an empty table the default is 0 and passes, because zahlOption checks typed
    // values and not its default.
    const std::optional<qint64> intervall = zahlOption(zeile, QStringLiteral("intervall"), erstesIntervall());
    if (!intervall)
        return falscherWert(zeile, QStringLiteral("--intervall braucht eine Einzugs-ID größer 0."));
    QString fehler;
    const std::optional<Mandantenkonto> konto = kontoLesen(*mandant, *kontoID, &fehler);
    if (!konto) {
        fehlerAusgeben(fehler);
        return Gescheitert;
    }

    Einzugsauftrag auftrag;
    // The braces fill the fields by position. von and bis are both dates and would change places
    // without a compiler error if the order of the fields changed.
    auftrag.auswahl = { *mandant, nurAbbuchung, *von, *bis, *intervall, typ };
    DbFehler dbFehler;
    // Ticks every contribution that was read, as a user would do by hand in the list. The same
    // auswahl goes into the order, so keys and selection belong together. An empty list is not an
    // error here; the run is still started and its message number decides the exit code.
    for (const FaelligerBeitrag& b : FaelligeBeitraegeLesen(auftrag.auswahl, &dbFehler))
        auftrag.angekreuzt.insert(b.schluessel);
    // Checked after the loop because a failed read may look like an empty or short list. Without
    // this check such a list would go into the run as if it were complete.
    if (dbFehler.istFehler()) {
        fehlerAusgeben(QStringLiteral("Die fälligen Beiträge konnten nicht gelesen werden: %1").arg(dbFehler.text));
        return Gescheitert;
    }
    auftrag.painVersion = pain.isEmpty() ? versionen.value(0) : pain;
    // Depends on the version chosen just above, and the default execution date below depends on
    // this code in turn. These three assignments have to keep their order.
    auftrag.Lastschriftart = LastschriftartListeFuellen(auftrag.painVersion).value(0).code;
    auftrag.Zahlungsanweisender = konto->Kontoinhaber;
    auftrag.Kontoinhaber = konto->Kontoinhaber;
    auftrag.IBAN = konto->IBAN;
    auftrag.BIC = konto->BIC;
    auftrag.Bankname = konto->Bankname;
    auftrag.GlaeubigerId = konto->SEPAID;
    auftrag.Ausfuehrungstermin = termin->isValid() ? *termin : Ausfuehrungstermin(auftrag.Lastschriftart, heute);
    auftrag.ordner = zeile.wert(QStringLiteral("ordner"));
    if (auftrag.ordner.isEmpty())
        auftrag.ordner = QDir(programmordner).filePath(QStringLiteral("Datenaustausch"));
    auftrag.testlauf = zeile.gesetzt(QStringLiteral("test"));
    auftrag.anwender = sitzung().Anwender;

    const Einzugsergebnis ergebnis
        = EinzugslaufErstellen(auftrag, fortschrittAufFehlerausgabe(QStringLiteral("Einzug")));
    // Printed before success is examined, so the note on earlier runs appears for a failed run as
    // well.
    if (!ergebnis.fruehereLaeufe.isEmpty())
        fehlerAusgeben(ergebnis.fruehereLaeufe);
    if (!ergebnis.erfolgreich()) {
        fehlerAusgeben(ergebnis.fehler);
        if (const QString hinweis = ergebnis.austrittsHinweis(auftrag.testlauf); !hinweis.isEmpty())
            fehlerAusgeben(hinweis);
        // Hat ein anderer Arbeitsplatz alles zuerst eingezogen, soll das Skript es erfahren.
        if (ergebnis.ausgelassen > 0)
            fehlerAusgeben(QStringLiteral("Ausgelassen: %1 (nicht mehr fällig)").arg(ergebnis.ausgelassen));
        // Message number 114 is the one result that becomes exit code 3; any other failure gives
        // 1. The number has to stay in step with the one EinzugslaufErstellen sets.
        return ergebnis.meldung == 114 ? NichtsFaellig : Gescheitert;
    }
    ausgeben(QStringLiteral("Laufnummer: %1").arg(ergebnis.SepaIndex));
    ausgeben(QStringLiteral("Anzahl: %1").arg(ergebnis.anzahl));
    ausgeben(QStringLiteral("Summe: %1 EUR").arg(ergebnis.summe.technisch()));
    // Je Sequenztyp eine Datei; die eines Testlaufs heißt "…-TEST.XML" und ist keine zum Hochladen.
    for (const auto& [typ, pfad] : ergebnis.dateien)
        ausgeben(QStringLiteral("Datei: %1 (%2%3)")
                     .arg(QDir::toNativeSeparators(pfad), typ,
                         auftrag.testlauf ? QStringLiteral(", Testlauf") : QString()));
    for (const QString& gesichert : ergebnis.gesichert)
        ausgeben(gesichert);
    if (ergebnis.ausgelassen > 0)
        ausgeben(QStringLiteral("Ausgelassen: %1 (nicht mehr fällig)").arg(ergebnis.ausgelassen));
    if (const QString hinweis = ergebnis.austrittsHinweis(auftrag.testlauf); !hinweis.isEmpty())
        ausgeben(hinweis);
    if (auftrag.testlauf)
        ausgeben(QStringLiteral("Testlauf: die Datei ist nur zur Probe, nicht für die Bank; die Daten sind unverändert."));
    return 0;
}

int beispieldatenBefehl(const QStringList& argumente)
{
    Befehlszeile zeile(QStringLiteral("beispieldaten"),
        QStringLiteral("Beispielbestand anlegen: Mandant mit Konto und N Mitglieder, alle im laufenden Monat fällig "
                       "(nur in eine Datenbank ohne Mitglieder)"));
    zeile.mitProgrammordner().option(
        QStringLiteral("mitglieder"), QStringLiteral("N"), QStringLiteral("Anzahl der Mitglieder"));
    if (const std::optional<int> ende = zeile.lesen(argumente))
        return *ende;
    const std::optional<qint64> anzahl = zahlOption(zeile, QStringLiteral("mitglieder"), 0);
    // A missing option arrives as 0 and is refused too, which makes --mitglieder mandatory. The
    // upper limit protects the conversion to int below: 3000000000 fits into qint64 but not into a
    // 32-bit int.
    if (!anzahl || *anzahl < 1 || *anzahl > std::numeric_limits<int>::max())
        return falscherWert(zeile, QStringLiteral("--mitglieder braucht eine Anzahl größer 0."));
    if (!programmdatenbankOeffnen(zeile.programmordner()))
        return Befehlszeile::Aufruffehler;
    const Beispielergebnis ergebnis = BeispieldatenAnlegen(
        int(*anzahl), QDate::currentDate(), fortschrittAufFehlerausgabe(QStringLiteral("Beispieldaten")));
    // Closed directly instead of through a guard, as there is no return between the opening and
    // this line. The result holds its own texts and numbers and is evaluated afterwards.
    verbindungSchliessen(Verbindung::Haupt);
    if (!ergebnis.erfolgreich()) {
        fehlerAusgeben(QStringLiteral("Es wurden keine Beispieldaten angelegt: %1").arg(ergebnis.fehler));
        return Gescheitert;
    }
    ausgeben(QStringLiteral("Beispieldaten angelegt: %1 Mitglieder für Mandant %2")
                 .arg(ergebnis.mitglieder)
                 .arg(ergebnis.FirmenID));
    return 0;
}
