/*
 * Fills the program's selection lists from tables, stored queries or fixed texts. vorbereiten()
 * first clears the list and sets its columns, bound column and display column; then a query runs,
 * each record becomes one row of texts, and the collected rows are appended together. Small
 * key-and-text tables go through schluesselUndText(), while lists with more columns or extra rows
 * combine the helpers themselves. A failed query is written to the log and adds no rows. Where a
 * row is preselected, this happens after the rows are in. auswahllisteAuffrischen() wraps a given
 * filler and restores selection and typed text around it.
 */
#include "Auswahllisten.h"

#include "Auswahlliste.h"
#include "Datenbank.h"
#include "Fehlerprotokoll.h"
#include "Geld.h"
#include "GespeicherteAbfrage.h"
#include "Sitzung.h"

#include <QSignalBlocker>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <functional>

namespace {

/// Was ein Lesefehler einer Liste ins Logbuch schreibt.
struct Protokoll {
    QString beschreibung;
    QString funktionsname;
};

using Zeilenbildner = std::function<QStringList(const QSqlQuery&)>;

// NULL becomes an empty cell. It is tested first because toString() would turn a NULL integer into
// "0".
QString text(const QVariant& wert) { return wert.isNull() ? QString() : wert.toString(); }

/// Jede Spalte des Ergebnisses wird eine Spalte der Liste, in der Reihenfolge der Abfrage.
QStringList alleSpalten(const QSqlQuery& q)
{
    QStringList zeile;
    // The cells follow the result, so a SELECT must name its columns in the order of the
    // Auswahlspalte list set before: its first column lands in column 1, which is bound by
    // default.
    const int anzahl = q.record().count();
    for (int i = 0; i < anzahl; ++i)
        zeile.append(text(q.value(i)));
    return zeile;
}

// Must run before rows are appended, since it removes what the list held. The defaults suit a
// result of key and text: column 1 supplies wert(), column 2 stands in the closed field.
void vorbereiten(Auswahlliste& liste, const QList<Auswahlspalte>& spalten, int gebunden = 1, int anzeige = 2)
{
    liste.leeren();
    liste.spaltenSetzen(spalten);
    liste.setGebundeneSpalte(gebunden);
    liste.setAnzeigespalte(anzeige);
    liste.setAutoErgaenzen(true);
}

/**
 * Hängt eine Zeile je Datensatz einer ausgeführten Abfrage an. Bricht das Lesen ab, bleiben
 * die bis dahin gelesenen Zeilen stehen und der Fehler steht im Logbuch.
 * @return die Zahl der angehängten Zeilen
 */
qsizetype zeilenLesen(Auswahlliste& liste, QSqlQuery& q, const Protokoll& p, const Zeilenbildner& bilden = alleSpalten)
{
    QList<QStringList> zeilen;
    while (q.next())
        zeilen.append(bilden(q));
    // next() returns false both at the end of the result and on a read error; lastError() tells
    // them apart. If the fourth fetch fails, three rows are still appended and 3 is returned.
    if (q.lastError().isValid())
        fehlerProtokollieren(abfrageFehler(q), p.beschreibung, p.funktionsname);
    liste.zeilenHinzufuegen(zeilen);
    return zeilen.size();
}

/// Führt eine Anweisung mit gebundenen Werten aus und liest ihre Zeilen in die Liste.
qsizetype ausAnweisung(Auswahlliste& liste, const QString& sql, const QVariantList& werte, const Protokoll& p,
    const Zeilenbildner& bilden = alleSpalten)
{
    QSqlQuery q(hauptverbindung());
    // Records are read once from front to back, so they need no caching; Qt expects this mode to
    // be set before the query is executed.
    q.setForwardOnly(true);
    bool ok = q.prepare(sql);
    // Values fill the ? placeholders by position, so their order must follow the statement.
    for (const QVariant& w : werte)
        q.addBindValue(w);
    // exec() is skipped after a failed prepare(), so the error logged below is that of prepare().
    ok = ok && q.exec();
    if (!ok) {
        fehlerProtokollieren(abfrageFehler(q), p.beschreibung, p.funktionsname);
        return 0;
    }
    return zeilenLesen(liste, q, p, bilden);
}

// Returns 0 for a query that failed as well as for one without records; MandantenAnzeigen() relies
// on this for its fallback.
qsizetype ausGespeicherterAbfrage(
    Auswahlliste& liste, GespeicherteAbfrage& abfrage, const Protokoll& p, const Zeilenbildner& bilden)
{
    if (!abfrage.ausfuehren()) {
        fehlerProtokollieren(abfrage.fehler(), p.beschreibung, p.funktionsname);
        return 0;
    }
    return zeilenLesen(liste, abfrage.query(), p, bilden);
}

/// Eine Liste aus Schlüssel und Text einer kleinen Tabelle.
void schluesselUndText(Auswahlliste& liste, const QString& sql, const QList<Auswahlspalte>& spalten, const Protokoll& p)
{
    vorbereiten(liste, spalten);
    ausAnweisung(liste, sql, {}, p);
}

const QList<Auswahlspalte>& schmalBreit()
{
    static const QList<Auswahlspalte> spalten { { QStringLiteral("ID"), 350 },
        { QStringLiteral("Bezeichnung"), 1500 } };
    return spalten;
}

/// Die Spalten einer Abfrage nach Namen, damit ihre Reihenfolge in der Abfrage nicht zählt.
Zeilenbildner nachNamen(const QStringList& namen)
{
    // The names are copied into the function, so it does not depend on the lifetime of the
    // caller's list. Their order decides the order of the cells; a name the result lacks gives an
    // empty cell.
    return [namen](const QSqlQuery& q) {
        QStringList zeile;
        for (const QString& name : namen)
            zeile.append(text(q.value(name)));
        return zeile;
    };
}

const Protokoll MandantenProtokoll { QStringLiteral("Fehler beim BLZ Anzeigen"),
    QStringLiteral("modFunktion.BLZAnzeigen") };

// Common start of the Mandanten statements; callers append WHERE or ORDER BY with a leading space.
// Its three columns match those set in MandantenAnzeigen().
const QString MandantenSql = QStringLiteral("SELECT FirmenID, Name, '' AS Name1 FROM FirmenstammExtern");

// Appends to a list that vorbereiten() has already set up. If the query fails or finds no record
// for the session's FirmenID, setWert() matches no row and nothing is selected.
void nurAktuellerMandant(Auswahlliste& liste)
{
    ausAnweisung(
        liste, MandantenSql + QStringLiteral(" WHERE FirmenID = ?"), { sitzung().FirmenID }, MandantenProtokoll);
    liste.setWert(sitzung().FirmenID);
}

} // namespace

void AnredenAnzeigen(Auswahlliste& liste)
{
    // Key first, text second, to fit the bound and display columns. Without ORDER BY the database
    // could return the rows in any order.
    schluesselUndText(liste, QStringLiteral("SELECT AnredeID, Anrede FROM Anreden ORDER BY AnredeID"), schmalBreit(),
        { QStringLiteral("Fehler beim ermitteln der Anredetexte."), QStringLiteral("AnredenAnzeigen") });
}

void BranchenAnzeigen(Auswahlliste& liste)
{
    schluesselUndText(liste, QStringLiteral("SELECT BranchenID, Bezeichnung FROM Branchen ORDER BY BranchenID"),
        schmalBreit(), { QStringLiteral("Fehler beim ermitteln der Branchen."), QStringLiteral("BranchenAnzeigen") });
}

void KategorienAnzeigen(Auswahlliste& liste)
{
    schluesselUndText(liste, QStringLiteral("SELECT KategorienID, Bezeichnung FROM Kategorien ORDER BY KategorienID"),
        { { QStringLiteral("ID"), 300 }, { QStringLiteral("Kategorien"), 3500 } },
        { QStringLiteral("Fehler beim ermitteln der KategorienAnzeigen."), QStringLiteral("KalenderAnzeigen") });
}

void TitelAnzeigen(Auswahlliste& liste)
{
    schluesselUndText(liste, QStringLiteral("SELECT ID, Titel FROM Titel ORDER BY ID"), schmalBreit(),
        { QStringLiteral("Fehler beim ermitteln der TitelAnzeigen."), QStringLiteral("TitelAnzeigen") });
}

void FamilienstandAnzeigen(Auswahlliste& liste)
{
    schluesselUndText(liste,
        QStringLiteral("SELECT FamilienstandID, Bezeichnung FROM Familienstaende ORDER BY FamilienstandID"),
        { { QStringLiteral("ID"), 300 }, { QStringLiteral("Famlienstand"), 3500 } },
        { QStringLiteral("Fehler beim ermitteln der FamilienstandAnzeigen."),
            QStringLiteral("FamilienstandAnzeigen") });
}

void AbteilungenAnzeigen(Auswahlliste& liste)
{
    schluesselUndText(liste, QStringLiteral("SELECT AbteilungID, Bezeichnung FROM Abteilungen ORDER BY AbteilungID"),
        { { QStringLiteral("ID"), 300 }, { QStringLiteral("Kategorien"), 3500 } },
        { QStringLiteral("Fehler beim ermitteln der AbteilungenAnzeigen."), QStringLiteral("AbteilungenAnzeigen") });
}

void BerufeAnzeigen(Auswahlliste& liste)
{
    schluesselUndText(liste, QStringLiteral("SELECT BerufID, Berufsbezeichnung FROM Berufe ORDER BY BerufID"),
        schmalBreit(),
        { QStringLiteral("Fehler beim ermitteln der Berufsbezeichung."), QStringLiteral("BerufeAnzeigen") });
}

void PersonaltypenAnzeigen(Auswahlliste& liste)
{
    schluesselUndText(liste,
        QStringLiteral("SELECT PersonaltypID, Personaltyp FROM Personaltypen ORDER BY PersonaltypID"), schmalBreit(),
        { QStringLiteral("Fehler beim ermitteln der PersonalAnzeigen."), QStringLiteral("PersonalAnzeigen") });
}

void BeitraegeAnzeigen(Auswahlliste& liste)
{
    // Columns of width 0 are hidden but still filled, so spaltenwert() can read them: here the key
    // in column 1 and the Dienstbezeichnung in column 3.
    vorbereiten(liste,
        { { QStringLiteral("ID"), 0 }, { QStringLiteral("Stufe"), 1200 }, { QStringLiteral("Bezeichnung"), 0 },
            { QStringLiteral("Betrag"), 400 } });
    ausAnweisung(liste,
        QStringLiteral("SELECT BeitragsID, Beitragsstufe, Dienstbezeichnung, Monatsbeitrag FROM Beitraege "
                       "ORDER BY BeitragsID"),
        {}, { QStringLiteral("Fehler beim ermitteln der BeitraegeAnzeigen."), QStringLiteral("BeitraegeAnzeigen") },
        [](const QSqlQuery& q) {
            // The indexes follow the SELECT. Only the fourth cell needs its own conversion, which
            // is why alleSpalten() is not used: an amount of 12.5 becomes "12,50".
            return QStringList { text(q.value(0)), text(q.value(1)), text(q.value(2)),
                Geld::ausVariant(q.value(3)).deutsch() };
        });
}

void EinzugsErmaechtigungAnzeigen(Auswahlliste& liste)
{
    vorbereiten(liste,
        { { QStringLiteral("ID"), 350 }, { QStringLiteral("Bezeichnung"), 1500 }, { QStringLiteral("Intervall"), 0 } });
    ausAnweisung(liste,
        QStringLiteral("SELECT EinzugsID, Einzugsbezeichnung, Intervall FROM Einzugsermaechtigung "
                       "ORDER BY EinzugsID"),
        {},
        { QStringLiteral("Fehler beim ermitteln der Einzugsbezeichnung."),
            QStringLiteral("EinzugsErmächtigungAnzeigen") });
    // Has to follow the query: vorbereiten() left no row selected, and row 0 exists only once rows
    // are appended.
    liste.setGewaehlteZeile(0);
}

void ErloeskontenAnzeigen(Auswahlliste& liste)
{
    schluesselUndText(liste,
        QStringLiteral("SELECT ErloeskontoID, Erloeskonto FROM Erloeskonten ORDER BY ErloeskontoID"), schmalBreit(),
        { QStringLiteral("Fehler beim ermitteln der Erlöskonten."), QStringLiteral("ErloeskontenAnzeigen") });
}

void BewegungsartenAnzeigen(Auswahlliste& liste)
{
    schluesselUndText(liste,
        QStringLiteral("SELECT BewegungsartID, Bewegungsart FROM Bewegungsarten ORDER BY BewegungsartID"),
        schmalBreit(),
        { QStringLiteral("Fehler beim ermitteln der Bewegungsarten."), QStringLiteral("BewegungsartenAnzeigen") });
}

void BewegungscodesAnzeigen(Auswahlliste& liste)
{
    schluesselUndText(liste,
        QStringLiteral("SELECT BewegungscodeID, Bewegungscode FROM Bewegungscodes ORDER BY BewegungscodeID"),
        schmalBreit(),
        { QStringLiteral("Fehler beim ermitteln der Bewegungscodes."), QStringLiteral("BewegungscodesAnzeigen") });
}

void FirmenstammBLZundKontoAnzeigen(Auswahlliste& liste, qint64 FirmenID, bool SperreJN)
{
    vorbereiten(liste,
        { { QStringLiteral("ID"), 300 }, { QStringLiteral("BLZ"), 1250 }, { QStringLiteral("Bank"), 2500 },
            { QStringLiteral("BIC"), 0 }, { QStringLiteral("Konto"), 1900 }, { QStringLiteral("Inhaber"), 0 },
            { QStringLiteral("IBAN"), 0 }, { QStringLiteral("SEPA"), 0 } },
        1, 3);
    GespeicherteAbfrage abfrage(hauptverbindung(), QStringLiteral("qryFirmenstammExternBanken"));
    abfrage.binden(QStringLiteral("prmSperreJN"), SperreJN).binden(QStringLiteral("prmFirmenID"), FirmenID);
    // The names must stand in the same order as the eight columns above: Bankname is third and so
    // lands under "Bank", the display column. The column order inside the stored query does not
    // matter.
    ausGespeicherterAbfrage(liste, abfrage,
        { QStringLiteral("Fehler beim ermitteln der BLZ und Kontos"),
            QStringLiteral("modFunktion.FindeFirmenstammBLZundKonto") },
        nachNamen({ QStringLiteral("ID"), QStringLiteral("blz"), QStringLiteral("Bankname"), QStringLiteral("BIC"),
            QStringLiteral("Konto"), QStringLiteral("Kontoinhaber"), QStringLiteral("IBAN"),
            QStringLiteral("SEPAID") }));
    liste.setGewaehlteZeile(0);
}

void PLZAnzeigen(Auswahlliste& liste)
{
    // The only column is both bound and shown; the default display column 2 would not exist here.
    vorbereiten(liste, { { QStringLiteral("PLZ"), 1000 } }, 1, 1);
    ausAnweisung(liste, QStringLiteral("SELECT plz FROM PLZ GROUP BY plz ORDER BY plz"), {},
        { QStringLiteral("Fehler beim BLZ Anzeigen"), QStringLiteral("modFunktionen.PLZAnzeigen") });
}

void MandantenAnzeigen(Auswahlliste& liste, Mandantenform form, bool aktiviert, qint64 FirmenID)
{
    vorbereiten(liste,
        { { QStringLiteral("ID"), 350 }, { QStringLiteral("Bezeichnung"), 3500 }, { QStringLiteral("Name1"), 0 } });
    switch (form) {
    case Mandantenform::Alle:
        ausAnweisung(liste, MandantenSql + QStringLiteral(" ORDER BY FirmenID"), {}, MandantenProtokoll);
        liste.setWert(sitzung().FirmenID);
        liste.setEnabled(aktiviert);
        break;
    case Mandantenform::AlleAusser:
        // With FirmenID 3, every Mandant except number 3 is listed. This form does not call
        // setEnabled(), so the list keeps the enabled state it had; the same holds for
        // NurAktueller.
        ausAnweisung(liste, MandantenSql + QStringLiteral(" WHERE FirmenID <> ? ORDER BY FirmenID"), { FirmenID },
            MandantenProtokoll);
        break;
    case Mandantenform::Zugeordnete: {
        GespeicherteAbfrage abfrage(hauptverbindung(), QStringLiteral("qryprmMandantenFirmenAnzeigen"));
        abfrage.binden(QStringLiteral("prmFirmenID"), sitzung().FirmenID);
        const auto zeile = [](const QSqlQuery& q) {
            return QStringList { text(q.value(QStringLiteral("FirmenID"))), text(q.value(QStringLiteral("Name"))),
                QString() };
        };
        // Zero rows means that none are assigned or that the query failed; either way the current
        // Mandant is then offered and selected. Once at least one row was read, none is selected,
        // even if reading broke off later.
        if (ausGespeicherterAbfrage(liste, abfrage, MandantenProtokoll, zeile) == 0)
            nurAktuellerMandant(liste);
        liste.setEnabled(aktiviert);
        break;
    }
    case Mandantenform::NurAktueller:
        nurAktuellerMandant(liste);
        break;
    }
}

void PersonalNamenAnzeigen(Auswahlliste& liste, qint64 FirmenID, bool teamleiter, const QString& PersonalID)
{
    vorbereiten(liste, schmalBreit());
    // Added before the query, so it stays on top and remains available when the query fails.
    // Callers must expect "*" from wert(), not only numbers.
    liste.zeilenHinzufuegen({ { QStringLiteral("*"), QStringLiteral("(alle)") } });
    GespeicherteAbfrage abfrage(hauptverbindung(),
        teamleiter ? QStringLiteral("qryprmTeamleiterFuerProvision")
                   : QStringLiteral("qryprmPersonalFuerProvisionZuweisen"));
    abfrage.binden(QStringLiteral("prmFirmenID"), FirmenID).binden(QStringLiteral("prmPersonalID"), PersonalID);
    ausGespeicherterAbfrage(liste, abfrage,
        { QStringLiteral("Fehler beim anzeigen der PersonalID"), QStringLiteral("modFunktion.PersonalNamenAnzeigen") },
        [](const QSqlQuery& q) {
            // Only the displayed name carries the mark; the key stays unchanged, so setWert()
            // still finds a locked person.
            QString name = text(q.value(QStringLiteral("Name1")));
            if (q.value(QStringLiteral("SperreJN")).toBool())
                name += QStringLiteral(" ( * ) ");
            return QStringList { text(q.value(QStringLiteral("PersonalID"))), name };
        });
}

void GeschlechtAnzeigen(Auswahlliste& liste, const QString& sprache)
{
    // The language is compared exactly: "de" leaves the columns set but adds no rows. The keys w,
    // m and d are the same in both languages, so a stored key can be selected in either list.
    vorbereiten(liste, { { QStringLiteral("key"), 500 }, { QStringLiteral("Bezeichnung"), 1200 } });
    if (sprache == QLatin1String("DE"))
        liste.zeilenHinzufuegen({ { QStringLiteral("w"), QStringLiteral("Weiblich") },
            { QStringLiteral("m"), QStringLiteral("Männlich") }, { QStringLiteral("d"), QStringLiteral("Diverses") } });
    else if (sprache == QLatin1String("GB"))
        liste.zeilenHinzufuegen({ { QStringLiteral("w"), QStringLiteral("Women") },
            { QStringLiteral("m"), QStringLiteral("Man") }, { QStringLiteral("d"), QStringLiteral("Diverse") } });
}

void PrioritaetAnzeigen(Auswahlliste& liste, const QString& sprache)
{
    // The shown text is itself the key, so the value depends on the language: setWert("Hoch")
    // finds a row in the "DE" list but none in the "GB" list, where it reads "High".
    vorbereiten(liste, { { QStringLiteral("key"), 1200 } }, 1, 1);
    if (sprache == QLatin1String("DE"))
        liste.zeilenHinzufuegen(
            { { QStringLiteral("Niedrig") }, { QStringLiteral("Normal") }, { QStringLiteral("Hoch") } });
    else if (sprache == QLatin1String("GB"))
        liste.zeilenHinzufuegen(
            { { QStringLiteral("Low") }, { QStringLiteral("Middle") }, { QStringLiteral("High") } });
}

void auswahllisteAuffrischen(Auswahlliste& liste, const std::function<void(Auswahlliste&)>& fuellen)
{
    // Lasts until the function returns, so clearing, filling and restoring all stay silent.
    const QSignalBlocker sperre(&liste);
    // The state must be read before fuellen() clears the list. The flag is kept apart from the key
    // because wert() is empty without a selection, but also for a selected row whose key is empty.
    const bool gewaehlt = liste.gewaehlteZeile() >= 0;
    const QString schluessel = liste.wert();
    const bool editierbar = liste.isEditable();
    const QString text = liste.currentText();
    fuellen(liste);
    // The row is found by key, since its index may have moved: key 17 in row 4 can come back in
    // row 5. The else branch undoes a preselection made by the filler, such as row 0 in
    // EinzugsErmaechtigungAnzeigen().
    if (gewaehlt)
        liste.setWert(schluessel);
    else
        liste.setGewaehlteZeile(-1);
    // Comes last because selecting a row in an editable combo box replaces its edit text, and the
    // user's typing has to win. setEditText() needs an editable field, so free entry is set first.
    if (editierbar) {
        liste.setFreieEingabe(true);
        liste.setEditText(text);
    }
}
