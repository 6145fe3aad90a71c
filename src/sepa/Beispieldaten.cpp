/*
 * Fills a database without members with a repeatable sample stock, inside a single transaction.
 * BeispieldatenAnlegen first checks its preconditions and reads banks and places, then sets up the
 * tenant, the revenue account and the staff, and finally writes the members with their payment
 * rows. The later steps rest on the earlier ones: members need the staff numbers, the account and
 * the non-empty lists. One random generator with a fixed start value runs through the steps, so
 * the order of the draws is part of the result. The helpers hand back failures as DbFehler, and
 * the commit comes last.
 */
#include "Beispieldaten.h"

#include "Datenbank.h"
#include "Geld.h"
#include "Iban.h"
#include "Sitzung.h"
#include "Transaktion.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>

#include <array>

namespace {

/// Eine Gläubiger-ID mit gültiger Prüfsumme, die keinem echten Gläubiger gehört.
const QString BeispielGlaeubigerId = QStringLiteral("DE98ZZZ09999999999");
/// Immer derselbe Bestand: Tests und Messungen sollen vergleichbar sein.
constexpr quint32 Startwert = 4711;

// The member order is binding: bankenLesen fills the struct by position from the columns BLZ, BIC
// and Name.
struct Bank {
    QString blz, bic, name;
};

// Filled by position in orteLesen, so the order of the members must match the SELECT there.
struct Ort {
    QString plz, ort;
};

// The elements are const char* and go through QString::fromUtf8 because of the umlauts. Adding,
// removing or reordering entries changes which names the fixed start value yields.
const std::array Nachnamen { "Müller", "Schmidt", "Schneider", "Fischer", "Weber", "Meyer", "Wagner", "Becker",
    "Schulz", "Hoffmann", "Schäfer", "Koch", "Bauer", "Richter", "Klein", "Wolf", "Schröder", "Neumann", "Schwarz",
    "Zimmermann", "Braun", "Krüger", "Hofmann", "Hartmann", "Lange", "Schmitt", "Werner", "Krause" };
const std::array Frauen { "Maria", "Anna", "Julia", "Sabine", "Petra", "Laura", "Katharina", "Monika", "Sophie",
    "Claudia", "Andrea", "Lea", "Ursula", "Jana" };
const std::array Maenner { "Thomas", "Michael", "Andreas", "Stefan", "Peter", "Jürgen", "Lukas", "Klaus", "Jan",
    "Frank", "Markus", "Felix", "Wolfgang", "Tobias" };
const std::array Strassen { "Hauptstraße", "Schulstraße", "Gartenstraße", "Bahnhofstraße", "Dorfstraße", "Bergstraße",
    "Kirchstraße", "Waldstraße", "Ringstraße", "Lindenstraße" };
/// Monatsbeiträge in Cent.
constexpr std::array BeitraegeCent { 500, 750, 1000, 1200, 1500, 2000, 2500 };
// Processing fees in cents, 5.00 or 9.00; drawn for new members with an even number.
constexpr std::array GebuehrenCent { 500, 900 };

// These two values go into AnredeID, for staff as well as for members.
constexpr qint64 Herr = 1;
constexpr qint64 Frau = 2;
constexpr int StatusAktiv = 10;

// The plain auto return type yields a copy of the element, not a reference into the list. The list
// must not be empty, since there would be no valid index. Calling it advances the generator and so
// affects all later draws.
template <typename Liste> auto waehlen(QRandomGenerator& zufall, const Liste& liste)
{
    // bounded(n) yields 0 to n - 1, which are the valid indexes. The cast to int gives std::array
    // and QList the same overload.
    return liste[zufall.bounded(int(liste.size()))];
}

/// Der erste Wert einer Abfrage ohne Parameter, oder der Fehler.
std::optional<QVariant> wert(QSqlDatabase db, const QString& sql, DbFehler* fehler)
{
    // Callers must tell three outcomes apart: nullopt means the query failed and *fehler is set, a
    // null QVariant means there is no value, anything else is the value.
    QSqlQuery q(db);
    if (!q.exec(sql)) {
        *fehler = abfrageFehler(q);
        return std::nullopt;
    }
    // min and max over an empty table still return a row, holding NULL; both that and a missing
    // row arrive at the caller as a null QVariant.
    return q.next() ? q.value(0) : QVariant();
}

// An empty list can mean a failed query or an empty directory; the caller has to look at *fehler
// to know which. ORDER BY fixes the position of the banks, without which the same random index
// could pick a different bank.
QList<Bank> bankenLesen(QSqlDatabase db, DbFehler* fehler)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // Nur Hauptstellen (Merkmal 1) mit BIC: die Bankleitzahlen, die Banken für Konten vergeben.
    if (!q.exec(QStringLiteral("SELECT BLZ, BIC, Name FROM BLZ WHERE Merkmal = '1' AND BIC IS NOT NULL "
                               "AND BIC <> '' ORDER BY BLZ"))) {
        *fehler = abfrageFehler(q);
        return {};
    }
    QList<Bank> banken;
    while (q.next())
        banken.append({ q.value(0).toString(), q.value(1).toString(), q.value(2).toString() });
    return banken;
}

// Works like bankenLesen: empty on failure as well as for an empty table, and sorted so that equal
// draws hit equal places.
QList<Ort> orteLesen(QSqlDatabase db, DbFehler* fehler)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT plz, Ort FROM PLZ ORDER BY ID"))) {
        *fehler = abfrageFehler(q);
        return {};
    }
    QList<Ort> orte;
    while (q.next())
        orte.append({ q.value(0).toString(), q.value(1).toString() });
    return orte;
}

/// Eine zehnstellige Kontonummer und die IBAN dazu.
std::pair<QString, QString> zufallskonto(QRandomGenerator& zufall, const Bank& bank)
{
    // The lower limit guarantees ten digits without padding. The upper limit is exclusive, and the
    // LL suffixes select the 64-bit overload, because these numbers do not fit into 32 bits.
    const QString nummer = QString::number(zufall.bounded(1000000000LL, 9999999999LL));
    return { nummer, IBANBerechnenDE(bank.blz, nummer) };
}

/// Setzt Gläubiger-ID und ein Bankkonto des Mandanten, wo sie fehlen.
DbFehler mandantAusstatten(QSqlDatabase db, qint64 FirmenID, const Bank& bank, QRandomGenerator& zufall,
    const QString& anwender, const QDateTime& jetzt)
{
    QSqlQuery q(db);
    // The condition on SEPAID keeps an existing creditor ID; the statement then changes no row,
    // which does not count as an error.
    q.prepare(QStringLiteral("UPDATE FirmenstammExtern SET SEPAID = ? WHERE FirmenID = ? AND "
                             "(SEPAID IS NULL OR SEPAID = '')"));
    if (DbFehler f = abfrageAusfuehren(q, { BeispielGlaeubigerId, FirmenID }); f.istFehler())
        return f;
    // Counts unblocked accounts alone, so a tenant whose accounts are all blocked still receives a
    // new one.
    QSqlQuery vorhanden(db);
    vorhanden.prepare(QStringLiteral("SELECT count(*) FROM FirmenstammBanken WHERE FirmenID = ? AND SperreJN = ?"));
    if (DbFehler f = abfrageAusfuehren(vorhanden, { FirmenID, false }); f.istFehler())
        return f;
    if (vorhanden.next() && vorhanden.value(0).toLongLong() > 0)
        return {};
    QSqlQuery name(db);
    name.prepare(QStringLiteral("SELECT Name FROM FirmenstammExtern WHERE FirmenID = ?"));
    if (DbFehler f = abfrageAusfuehren(name, { FirmenID }); f.istFehler())
        return f;
    // The fallback applies when the tenant has no row; an empty name in an existing row is taken
    // over as it is.
    const QString inhaber = name.next() ? name.value(0).toString() : QStringLiteral("Verein");
    const auto [nummer, iban] = zufallskonto(zufall, bank);
    QSqlQuery neu(db);
    // The account is stored as the default and unblocked, so it meets the condition of the count
    // above.
    neu.prepare(QStringLiteral("INSERT INTO FirmenstammBanken (FirmenID, blz, Bankname, BIC, Konto, Kontoinhaber, "
                               "IBAN, StandardkontoJN, SperreJN, DatumAnlage, Anwender) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    return abfrageAusfuehren(
        neu, { FirmenID, bank.blz, bank.name, bank.bic, nummer, inhaber, iban, true, false, jetzt, anwender });
}

/// Ein Mitarbeiter des Beispielbestands; Teamleiter führen unter sich eine Provisionsliste.
struct Werber {
    const char* name;
    const char* vorname;
    qint64 anrede;
    /// Index des Teamleiters in Werberliste; -1 für einen Teamleiter.
    int teamleiter;
};

/// Wie in einem Werbeunternehmen: zwei Teams mit je drei Werbern unter ihrem Teamleiter.
const std::array<Werber, 8> Werberliste { {
    { "Brandt", "Karin", Frau, -1 },
    { "Vogel", "Martin", Herr, -1 },
    { "Keller", "Tim", Herr, 0 },
    { "Lorenz", "Nina", Frau, 0 },
    { "Peters", "Olaf", Herr, 0 },
    { "Sommer", "Eva", Frau, 1 },
    { "Winter", "Paul", Herr, 1 },
    { "Fuchs", "Lena", Frau, 1 },
} };
/// Provisionssätze in Prozent: der Werber für seine Mitglieder, der Teamleiter für die seines Teams.
constexpr int WerberSatz = 8;
// Whole percent; personalAnlegen multiplies by 100 and stores the rate as Geld, so 2 becomes 200
// cents, that is 2.00.
constexpr int TeamleiterSatz = 2;

/// Personal-Nr und Teamleiter eines Beispielmitglieds.
struct Zuordnung {
    // For a recruiter the two numbers differ; for the office both hold the same number.
    qint64 PersonalID = 0;
    qint64 TeamPersonalID = 0;
};

/**
 * Legt die Werber und ihre Teamleiter an, mit Nummern hinter der höchsten vergebenen (der
 * Nummernkreis rückt mit), und liefert die Zuordnungen, reihum zu verteilen. Jedes fünfte
 * Mitglied gehört der Geschäftsstelle, wenn die Datenbank eine hat (der Teamleiter in seiner
 * eigenen Liste): so zeigt der Bestand beide Arten von Büro.
 */
std::optional<QList<Zuordnung>> personalAnlegen(QSqlDatabase db, qint64 FirmenID, const QList<Ort>& orte,
    const QString& anwender, const QDateTime& jetzt, DbFehler* fehler)
{
    const auto hoechste = wert(db, QStringLiteral("SELECT max(PersonalID) FROM PersonalstammExtern"), fehler);
    if (!hoechste)
        return std::nullopt;
    // With an empty table max is NULL, toLongLong gives 0 and numbering starts at 1. With a
    // highest number of 40 the eight people get 41 to 48.
    const qint64 erste = hoechste->toLongLong() + 1;
    QSqlQuery person(db);
    QSqlQuery liste(db);
    // The second prepare runs only if the first succeeded, so a valid error on person shows which
    // of the two statements failed.
    if (!person.prepare(QStringLiteral(
            "INSERT INTO PersonalstammExtern (FirmenID, PersonalID, PersonalTypID, AnredeID, Name, Vorname, Strasse, "
            "Land, plz, Ort, SperreJN, ProvJN, ProvSatz, ProvSatzVorjahr, TeamleiterJN, DatumAnlage, Anwender) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"))
        || !liste.prepare(QStringLiteral(
            "INSERT INTO Personalstamm_Provision (FirmenID, Pos, HauptPersonalID, PersonalID, ProvisionAktuell, "
            "ProvisionVorjahr, Anwender, DatumAnlage) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"))) {
        *fehler = abfrageFehler(person.lastError().isValid() ? person : liste);
        return std::nullopt;
    }
    QList<Zuordnung> werber;
    // Last list position used per team leader, keyed by the leader's index in Werberliste.
    QHash<int, int> positionen;
    for (int i = 0; i < int(Werberliste.size()); ++i) {
        const Werber& w = Werberliste.at(i);
        const qint64 nr = erste + i;
        const bool leiter = w.teamleiter < 0;
        // The modulo allows fewer places than people, but needs at least one; the caller ensures
        // that before calling.
        const Ort& ort = orte.at(i % orte.size());
        const Geld satz = Geld::ausCent((leiter ? TeamleiterSatz : WerberSatz) * 100);
        *fehler = abfrageAusfuehren(person,
            { FirmenID, nr, 2, w.anrede, QString::fromUtf8(w.name), QString::fromUtf8(w.vorname),
                QStringLiteral("%1 %2").arg(QString::fromUtf8(Strassen.at(i % Strassen.size()))).arg(i + 3),
                QStringLiteral("DE"), ort.plz, ort.ort, false, true, satz.datenbankwert(), satz.datenbankwert(), leiter,
                jetzt, anwender });
        if (fehler->istFehler())
            return std::nullopt;
        // Team leaders get no provision row here and no entry in werber, so no member is assigned
        // to them directly.
        if (leiter)
            continue;
        // The leader's number follows from the index alone, because numbers are handed out in the
        // order of Werberliste. Index 1 with erste = 41 gives 42.
        const qint64 teamleiter = erste + w.teamleiter;
        // A missing key starts at 0, so the positions of each leader's list run from 1 to 3.
        const int pos = ++positionen[w.teamleiter];
        const Geld provision = Geld::ausCent(WerberSatz * 100);
        *fehler = abfrageAusfuehren(liste,
            { FirmenID, pos, teamleiter, nr, provision.datenbankwert(), provision.datenbankwert(), anwender, jetzt });
        if (fehler->istFehler())
            return std::nullopt;
        werber.append({ nr, teamleiter });
    }
    const qint64 letzte = erste + qint64(Werberliste.size()) - 1;
    QSqlQuery kreis(db);
    // Raises the counter but never lowers it: a value already at or above letzte stays.
    kreis.prepare(QStringLiteral("UPDATE NummernKreise SET Wert = ? WHERE Schluessel = 'PersonalstammExtern' AND "
                                 "(Wert IS NULL OR Wert < ?)"));
    if (*fehler = abfrageAusfuehren(kreis, { letzte, letzte }); fehler->istFehler())
        return std::nullopt;
    QSqlQuery buero(db);
    // Looks for a team leader who appears in their own provision list. The leaders created above
    // do not, so they cannot be mistaken for an office.
    buero.prepare(QStringLiteral("SELECT min(p.PersonalID) FROM PersonalstammExtern p JOIN Personalstamm_Provision z "
                                 "ON z.HauptPersonalID = p.PersonalID AND z.PersonalID = p.PersonalID "
                                 "WHERE p.FirmenID = ? AND p.TeamleiterJN = ?"));
    if (*fehler = abfrageAusfuehren(buero, { FirmenID, true }); fehler->istFehler())
        return std::nullopt;
    // Zwanzig Plätze reihum: jeder fünfte gehört der Geschäftsstelle, die übrigen den Werbern.
    QList<Zuordnung> reihum;
    // min returns a row even without a match, so the NULL test decides whether there is an office.
    const bool mitBuero = buero.next() && !buero.value(0).isNull();
    // naechster advances only on recruiter places. With an office, places 4, 9, 14 and 19 go to it
    // and 16 remain for six recruiters: the first four get three, the last two get two.
    for (int platz = 0, naechster = 0; platz < 20; ++platz) {
        if (mitBuero && platz % 5 == 4)
            reihum.append({ buero.value(0).toLongLong(), buero.value(0).toLongLong() });
        else
            reihum.append(werber.at(naechster++ % werber.size()));
    }
    return reihum;
}

/// Das Erlöskonto der Beiträge: das erste vorhandene, sonst "Mitgliedsbeiträge" als Konto 1.
std::optional<qint64> erloeskontoSichern(
    QSqlDatabase db, const QString& anwender, const QDateTime& jetzt, DbFehler* fehler)
{
    const auto konto = wert(db, QStringLiteral("SELECT min(ErloeskontoID) FROM Erloeskonten"), fehler);
    if (!konto)
        return std::nullopt;
    if (!konto->isNull())
        return konto->toLongLong();
    // Reached only when min found no ID, so the fixed number 1 cannot collide with an existing
    // account.
    QSqlQuery neu(db);
    neu.prepare(QStringLiteral(
        "INSERT INTO Erloeskonten (ErloeskontoID, Erloeskonto, DatumAnlage, Anwender) VALUES (1, ?, ?, ?)"));
    if (*fehler = abfrageAusfuehren(neu, { QStringLiteral("Mitgliedsbeiträge"), jetzt, anwender }); fehler->istFehler())
        return std::nullopt;
    return 1;
}

} // namespace

Beispielergebnis BeispieldatenAnlegen(int anzahl, const QDate& heute, const Fortschritt& fortschritt)
{
    Beispielergebnis ergebnis;
    // Common exit for failures: it resets the count and returns a copy of the result. FirmenID may
    // already be set by then.
    const auto gescheitert = [&ergebnis](const QString& text) {
        ergebnis.fehler = text;
        ergebnis.mitglieder = 0;
        return ergebnis;
    };
    if (anzahl < 1)
        return gescheitert(QStringLiteral("Die Anzahl der Mitglieder muss mindestens 1 sein."));
    QSqlDatabase db = hauptverbindung();
    // Opened before the member count, so that the check for an empty database and the writing
    // belong to the same transaction.
    Transaktion transaktion(db);
    if (!transaktion.begonnen())
        return gescheitert(transaktion.fehler().text);
    DbFehler fehler;
    const auto mitglieder = wert(db, QStringLiteral("SELECT count(*) FROM Mitgliederstamm"), &fehler);
    if (!mitglieder)
        return gescheitert(fehler.text);
    if (mitglieder->toLongLong() > 0)
        return gescheitert(QStringLiteral("Die Datenbank enthält schon %1 Mitglieder; Beispieldaten werden nur in "
                                          "eine Datenbank ohne Mitglieder geschrieben.")
                               .arg(mitglieder->toLongLong()));
    const auto firma = wert(db, QStringLiteral("SELECT min(FirmenID) FROM FirmenstammExtern"), &fehler);
    // Covers two cases: a failed query has set fehler, while a null value without an error means
    // there is no tenant.
    if (!firma || firma->isNull())
        return gescheitert(fehler.istFehler() ? fehler.text : QStringLiteral("Die Datenbank hat keinen Mandanten."));
    QSqlQuery intervall(db);
    if (!intervall.exec(QStringLiteral("SELECT EinzugsID, Intervall FROM Einzugsermaechtigung ORDER BY EinzugsID"))
        || !intervall.next())
        return gescheitert(intervall.lastError().isValid()
                ? abfrageFehler(intervall).text
                : QStringLiteral("Die Datenbank hat kein Einzugsintervall."));
    const qint64 EinzugsID = intervall.value(0).toLongLong();
    const int monate = intervall.value(1).toInt();
    // Both values are read before this, since finish gives up the current row. It also keeps the
    // SELECT from staying open during the inserts that follow.
    intervall.finish();
    const QList<Bank> banken = bankenLesen(db, &fehler);
    const QList<Ort> orte = orteLesen(db, &fehler);
    // One check serves both reads, because a successful orteLesen leaves an error from bankenLesen
    // in place.
    if (fehler.istFehler())
        return gescheitert(fehler.text);
    // waehlen and the modulo in personalAnlegen both require non-empty lists.
    if (banken.isEmpty() || orte.isEmpty())
        return gescheitert(
            QStringLiteral("Das Bankleitzahlen- oder das Postleitzahlenverzeichnis der Datenbank ist leer."));

    ergebnis.FirmenID = firma->toLongLong();
    const QString anwender = sitzung().Anwender.isEmpty() ? QStringLiteral("Administrator") : sitzung().Anwender;
    const QDateTime jetzt = QDateTime::currentDateTime();
    // Every later draw depends on the ones before it. An additional or moved draw changes all the
    // data that follow.
    QRandomGenerator zufall(Startwert);
    if (fehler = mandantAusstatten(db, ergebnis.FirmenID, waehlen(zufall, banken), zufall, anwender, jetzt);
        fehler.istFehler())
        return gescheitert(fehler.text);

    const std::optional<qint64> erloeskonto = erloeskontoSichern(db, anwender, jetzt, &fehler);
    // If the revenue account failed, personalAnlegen is skipped and fehler keeps the first cause,
    // so the single check below covers both steps.
    const std::optional<QList<Zuordnung>> zuordnungen
        = erloeskonto ? personalAnlegen(db, ergebnis.FirmenID, orte, anwender, jetzt, &fehler) : std::nullopt;
    if (!zuordnungen)
        return gescheitert(fehler.text);

    // Was das Mitgliederfenster beim Ändern verlangt, hat jedes Beispielmitglied: Beruf und Ausweisdatum.
    const auto erster = wert(db, QStringLiteral("SELECT min(BerufID) FROM Berufe"), &fehler);
    if (!erster)
        return gescheitert(fehler.text);
    // Without any occupation a typed NULL is bound instead of a number.
    const QVariant beruf = erster->isNull() ? QVariant(QMetaType::fromType<qint64>()) : *erster;

    // Both statements are prepared once and executed again for each member with new values.
    QSqlQuery mitglied(db);
    QSqlQuery zeile(db);
    if (!mitglied.prepare(QStringLiteral(
            "INSERT INTO Mitgliederstamm (FirmenID, MitgliederID, Verarbeitungsstatus, AnredeID, Name, Vorname, "
            "Geburtsdatum, Strasse, plz, Ort, Land, MitgliedSeit, GueltigAb, NaechsteFaelligkeit, Mitgliedsbetrag, "
            "EinzugsID, BearbeitungsgebuehrJN, Bearbeitungsbetrag, ErstAbbuchungJN, BankeinzugJN, AbbuchungJN, "
            "Kontoinhaber, Konto, blz, IBAN, BIC, Bankname, MandatsID, AusgestelltAm, SepaType, SepaZweck, "
            "MitgliedJN, DatumAnlage, Anwender, PersonalID, TeamPersonalID, ErloeskontoID, BerufID, "
            "AusweisErstelltAm) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
            "?, ?, ?, ?, ?, ?, ?)"))
        || !zeile.prepare(QStringLiteral(
            "INSERT INTO MitgliederZahlungslauf (FirmenID, MitgliederID, Pos, Beitrag, NaechsteFaelligkeit, "
            "SepaType, Verwendungszweck, EinzugsID, Intervall, BIC, IBAN, Kontoinhaber, MandatsID, Bankname, blz, "
            "Anwender, DatumAnlage) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")))
        return gescheitert(abfrageFehler(mitglied.lastError().isValid() ? mitglied : zeile).text);

    const QDate monatsanfang(heute.year(), heute.month(), 1);
    for (int nr = 1; nr <= anzahl; ++nr) {
        const bool frau = zufall.bounded(2) == 0;
        const QString vorname = QString::fromUtf8(frau ? waehlen(zufall, Frauen) : waehlen(zufall, Maenner));
        const QString name = QString::fromUtf8(waehlen(zufall, Nachnamen));
        const Ort& ort = waehlen(zufall, orte);
        const Bank& bank = waehlen(zufall, banken);
        const auto [kontonummer, iban] = zufallskonto(zufall, bank);
        // Ein Drittel ist neu und wartet auf die erste Lastschrift, die Hälfte davon mit Gebühr.
        const bool neu = nr % 3 == 0;
        // New and even means divisible by 6: among members 1 to 12, numbers 3, 6, 9 and 12 are
        // new, and 6 and 12 carry a fee.
        const bool gebuehr = neu && nr % 2 == 0;
        const Geld beitrag = Geld::ausCent(waehlen(zufall, BeitraegeCent));
        const Geld gebuehrBetrag = gebuehr ? Geld::ausCent(waehlen(zufall, GebuehrenCent)) : Geld();
        // The upper limits are exclusive: new members joined 1 to 59 days ago, the others 60 to
        // 3649, so the groups do not overlap.
        const QDate seit = heute.addDays(-(neu ? zufall.bounded(1, 60) : zufall.bounded(60, 3650)));
        // Spreads the due dates over the month without leaving it. In a month of 30 days member 1
        // is due on the 1st, member 30 on the 30th and member 31 on the 1st again.
        const QDate faellig = monatsanfang.addDays((nr - 1) % monatsanfang.daysInMonth());
        const QString typ = neu ? QStringLiteral("FRST") : QStringLiteral("RCUR");
        const QString inhaber = vorname + u' ' + name;
        const QString mandat = QString::number(nr);
        // Member 5 takes index 4, the first office place if there is an office; member 21 starts
        // again at index 0.
        const Zuordnung& werber = zuordnungen->at((nr - 1) % zuordnungen->size());
        // The values must follow the column order of the prepared statement. The draws inside the
        // braces run from left to right, as the language guarantees for braced lists. !neu fills
        // ErstAbbuchungJN, matching the sequence type: RCUR goes with a first debit already made.
        fehler = abfrageAusfuehren(mitglied,
            { ergebnis.FirmenID, nr, StatusAktiv, frau ? Frau : Herr, name, vorname,
                heute.addDays(-zufall.bounded(18 * 365, 80 * 365)),
                QStringLiteral("%1 %2").arg(QString::fromUtf8(waehlen(zufall, Strassen))).arg(zufall.bounded(1, 120)),
                ort.plz, ort.ort, QStringLiteral("DE"), seit, seit, faellig, beitrag.datenbankwert(), EinzugsID,
                gebuehr, gebuehrBetrag.datenbankwert(), !neu, true, true, inhaber, kontonummer, bank.blz, iban,
                bank.bic, bank.name, mandat, seit, typ, QStringLiteral("Mitgliedsbeitrag Nr. %1").arg(nr), true, jetzt,
                anwender, werber.PersonalID, werber.TeamPersonalID, *erloeskonto, beruf, seit });
        // The payment row repeats amount, due date, type and bank details from the same variables,
        // so it agrees with the member. It is skipped if the member insert failed, which preserves
        // that error for the message below.
        if (!fehler.istFehler())
            fehler = abfrageAusfuehren(zeile,
                { ergebnis.FirmenID, nr, 1, beitrag.datenbankwert(), faellig, typ, QString(), EinzugsID, monate,
                    bank.bic, iban, inhaber, mandat, bank.name, bank.blz, anwender, jetzt });
        if (fehler.istFehler())
            return gescheitert(QStringLiteral("Mitglied %1: %2").arg(nr).arg(fehler.text));
        // The callback is optional, and calling an empty one would throw.
        if (fortschritt)
            fortschritt(nr, anzahl);
    }
    if (!transaktion.commit())
        return gescheitert(transaktion.fehler().text);
    // Set only after the commit, so a count above 0 means that the data are stored.
    ergebnis.mitglieder = anzahl;
    return ergebnis;
}
