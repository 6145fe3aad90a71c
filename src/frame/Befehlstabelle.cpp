/*
 * Supplies the menu ribbon's content as constant tables and derives flat lists of command ids from
 * them. The tables are linked by text keys: a command names its category, a category names its
 * tab, and a drop-down menu names the button that opens it. Nothing here checks these links, so a
 * key changed in one table must be changed in the others too. Each table is built on the first
 * call of its function and then lives until the program ends, so callers may keep the returned
 * references and pointers.
 */
#include "Befehlstabelle.h"

const QList<Registerkarte>& befehlsRegisterkarten()
{
    // The key links the tables and the caption is only shown, so the two may differ:
    // tab_PlanungenDoku appears as "Management". A caption can be reworded freely, while a new key
    // must also be entered in befehlsKategorien().
    static const QList<Registerkarte> karten {
        { QStringLiteral("tab_Datei"), QStringLiteral("Datei") },
        { QStringLiteral("tab_Stammdaten"), QStringLiteral("Stammdaten") },
        { QStringLiteral("tab_Mandant"), QStringLiteral("Mandant") },
        { QStringLiteral("tab_Finanzen"), QStringLiteral("Finanzen") },
        { QStringLiteral("tab_PlanungenDoku"), QStringLiteral("Management") },
        { QStringLiteral("tab_Optionen"), QStringLiteral("Optionen") },
    };
    return karten;
}

const QList<Befehlskategorie>& befehlsKategorien()
{
    // The ids are texts used as keys. Their numeric value gives no order: "45" stands before "5",
    // and the position in the list decides. Captions do not identify a category, since "Allgemein"
    // occurs under three tabs with the ids "0", "1" and "10".
    static const QList<Befehlskategorie> kategorien {
        { QStringLiteral("0"), QStringLiteral("tab_Datei"), QStringLiteral("Allgemein") },
        { QStringLiteral("1"), QStringLiteral("tab_Stammdaten"), QStringLiteral("Allgemein") },
        { QStringLiteral("3"), QStringLiteral("tab_Stammdaten"), QStringLiteral("Finanzen") },
        { QStringLiteral("45"), QStringLiteral("tab_Mandant"), QStringLiteral("Mandanten") },
        { QStringLiteral("51"), QStringLiteral("tab_Mandant"), QStringLiteral("MS-Word") },
        { QStringLiteral("5"), QStringLiteral("tab_Finanzen"), QStringLiteral("Last,-und Überweisungen") },
        { QStringLiteral("6"), QStringLiteral("tab_Finanzen"), QStringLiteral("Ein,-Ausgaben") },
        { QStringLiteral("8"), QStringLiteral("tab_Finanzen"), QStringLiteral("Übersicht") },
        { QStringLiteral("90"), QStringLiteral("tab_Finanzen"), QStringLiteral("Statistiken und Umsätze") },
        { QStringLiteral("91"), QStringLiteral("tab_Finanzen"), QStringLiteral("Mahnwesen") },
        { QStringLiteral("65"), QStringLiteral("tab_PlanungenDoku"), QStringLiteral("Projekt-Management") },
        { QStringLiteral("7"), QStringLiteral("tab_PlanungenDoku"), QStringLiteral("Dokumentenmanagement") },
        { QStringLiteral("10"), QStringLiteral("tab_Optionen"), QStringLiteral("Allgemein") },
        { QStringLiteral("11"), QStringLiteral("tab_Optionen"), QStringLiteral("Ebrix") },
        { QStringLiteral("12"), QStringLiteral("tab_Optionen"), QStringLiteral("Themen") },
    };
    return kategorien;
}

// One entry traced through the tables: "Codes" names category "3", which befehlsKategorien()
// places under tab_Stammdaten with the caption "Finanzen". The button therefore appears on the tab
// "Stammdaten" in the group "Finanzen", after "Bewegungsarten".
const QList<Befehl>& befehle()
{
    // These names only make the positional flags below readable. Aufklappen belongs in the fifth
    // place and Admin in the seventh; both are plain bool, so the compiler does not notice one
    // standing in the other's place.
    constexpr bool Aufklappen = true;
    constexpr bool Admin = true;
    // The ids are matched as exact text, including spaces, commas and umlauts, and must be unique
    // across this table and the entries in aufklappmenues(). Rewording a caption is harmless, but
    // changing an id also changes what a click delivers. Members left out at the end keep their
    // defaults: no drop-down, no tooltip of their own, open to all users. An entry that needs the
    // admin flag must therefore spell out the two members before it, as "Anwender" does with false
    // and {}.
    static const QList<Befehl> liste {
        { QStringLiteral("Druckereinstellung"), QStringLiteral("0"), QStringLiteral("Druckereinstellung"), 4 },
        { QStringLiteral("Sperren"), QStringLiteral("0"), QStringLiteral("Sperren"), 19, false,
            QStringLiteral("Sperrt die Anwendung") },
        { QStringLiteral("Mandant wechsel"), QStringLiteral("0"), QStringLiteral("Mandant wechsel"), 56 },
        { QStringLiteral("Beenden"), QStringLiteral("0"), QStringLiteral("Beenden"), 20, false,
            QStringLiteral("Beendet das Programm") },

        { QStringLiteral("Anreden"), QStringLiteral("1"), QStringLiteral("Anreden"), 31 },
        { QStringLiteral("Kategorien"), QStringLiteral("1"), QStringLiteral("Kategorien"), 27 },
        { QStringLiteral("Branchen"), QStringLiteral("1"), QStringLiteral("Branchen"), 28 },
        { QStringLiteral("Berufe"), QStringLiteral("1"), QStringLiteral("Berufe"), 29 },
        { QStringLiteral("PLZ"), QStringLiteral("1"), QStringLiteral("Postleitzahlen"), 30 },
        { QStringLiteral("Berichtsordner"), QStringLiteral("1"), QStringLiteral("Berichte verwalten"), 49, Aufklappen },
        { QStringLiteral("Beitragsstufen"), QStringLiteral("3"), QStringLiteral("Beitragsstufen"), 53 },
        { QStringLiteral("Einzugsermächtigungen"), QStringLiteral("3"), QStringLiteral("Einzugsermächtigungen"), 35 },
        { QStringLiteral("Erlöskonten"), QStringLiteral("3"), QStringLiteral("Erlöskonten"), 34 },
        { QStringLiteral("Bewegungsarten"), QStringLiteral("3"), QStringLiteral("Bewegungsarten"), 63 },
        { QStringLiteral("Codes"), QStringLiteral("3"), QStringLiteral("A && B-Codes"), 64 },

        { QStringLiteral("AdresseBearbeitenIntern"), QStringLiteral("45"), QStringLiteral("Mandant"), 11 },
        { QStringLiteral("PersonalNeu"), QStringLiteral("45"), QStringLiteral("Personal"), 13 },
        { QStringLiteral("MitgliederNeu"), QStringLiteral("45"), QStringLiteral("Mitglieder"), 3 },
        { QStringLiteral("Seriendruck"), QStringLiteral("51"), QStringLiteral("Seriendruck"), 57 },
        { QStringLiteral("Ausweis(e) drucken"), QStringLiteral("51"), QStringLiteral("Ausweis(e) drucken"), 46 },

        { QStringLiteral("AutoSepa"), QStringLiteral("5"), QStringLiteral("Auto.-Buchung"), 14, false,
            QStringLiteral("Automatische Sepa-Buchung durchführen") },
        { QStringLiteral("ManuellSepa"), QStringLiteral("5"), QStringLiteral("Man.-Buchung"), 60, false,
            QStringLiteral("Manuelle Sepa-Buchung durchführen") },
        { QStringLiteral("Ein,-und Ausgaben"), QStringLiteral("6"), QStringLiteral("Ein,-und Ausgaben"), 61, false,
            QStringLiteral("Ein,-und Ausgaben buchen") },
        { QStringLiteral("Provision"), QStringLiteral("8"), QStringLiteral("Provision"), 44 },
        { QStringLiteral("Sepa"), QStringLiteral("8"), QStringLiteral("SEPA-Buchungen"), 2 },
        { QStringLiteral("MitgliederAktive"), QStringLiteral("90"), QStringLiteral("Statistik"), 25 },
        { QStringLiteral("MitgliederGesamt"), QStringLiteral("90"), QStringLiteral("Mitglieder Gesamt"), 26 },
        { QStringLiteral("Umsatzstatistik"), QStringLiteral("90"), QStringLiteral("Umsatzstatistik"), 47 },
        { QStringLiteral("Kontoauszüge"), QStringLiteral("90"), QStringLiteral("Kontoauszüge"), 58 },
        { QStringLiteral("Mahnungen"), QStringLiteral("91"), QStringLiteral("Mahnungen"), 24 },

        { QStringLiteral("PlanTyp"), QStringLiteral("65"), QStringLiteral("Projekttypen"), 23 },
        { QStringLiteral("Planungen"), QStringLiteral("65"), QStringLiteral("Projekte"), 22 },
        { QStringLiteral("Dokumententypen"), QStringLiteral("7"), QStringLiteral("Dokumententypen"), 7 },
        { QStringLiteral("Dokumentenmanagement"), QStringLiteral("7"), QStringLiteral("Dokumentenmanagement"), 6 },

        { QStringLiteral("Anwender"), QStringLiteral("10"), QStringLiteral("Anwender"), 36, false, {}, Admin },
        { QStringLiteral("Datensicherung"), QStringLiteral("10"), QStringLiteral("Datensicherung"), 10, false, {},
            Admin },
        { QStringLiteral("Datenbank"), QStringLiteral("10"), QStringLiteral("Datenbank"), 43, Aufklappen },
        { QStringLiteral("Nummernkreise"), QStringLiteral("10"), QStringLiteral("Nummernkreise"), 37 },
        { QStringLiteral("Schnittstelle"), QStringLiteral("10"), QStringLiteral("Schnittstelle"), 38, false,
            QStringLiteral("Im,- Export von/zu CSV-Dateien") },
        { QStringLiteral("Taschenrechner"), QStringLiteral("10"), QStringLiteral("Taschenrechner"), 40, false,
            QStringLiteral("Ruft den Windows Taschenrechner auf") },
        { QStringLiteral("EbriximWeb"), QStringLiteral("11"), QStringLiteral("Ebrix im Web"), 1 },
        { QStringLiteral("Update BLZ"), QStringLiteral("11"), QStringLiteral("Update BLZ"), 16 },
        { QStringLiteral("Hilfe"), QStringLiteral("11"), QStringLiteral("Hilfe"), 8 },
        { QStringLiteral("Info"), QStringLiteral("11"), QStringLiteral("Info über"), 15 },
        { QStringLiteral("Themen"), QStringLiteral("12"), QStringLiteral("Themen"), 33, Aufklappen,
            QStringLiteral("Wechseln Sie die Farbansicht") },
    };
    return liste;
}

// Each button marked Aufklappen in befehle() has its menu here, linked through schaltflaeche:
// "Berichtsordner" opens "Report", "Datenbank" opens "DB" and "Themen" opens "Ansicht". A new
// drop-down button needs an entry in both tables.
const QList<Aufklappmenue>& aufklappmenues()
{
    constexpr bool Admin = true;
    // An entry's text is also its command id, so rewording or translating it changes the command
    // that is dispatched. General words such as "Einstellungen" are thereby taken and cannot serve
    // as the id of another command. The admin flag is set per entry: the button "Datenbank" itself
    // is open to all users, while both of its entries are restricted.
    static const QList<Aufklappmenue> menues {
        { QStringLiteral("Report"), QStringLiteral("Berichtsordner"),
            { { QStringLiteral("Ordner öffnen") }, { QStringLiteral("Einstellungen") } } },
        { QStringLiteral("DB"), QStringLiteral("Datenbank"),
            { { QStringLiteral("Datenbank öffnen"), Admin }, { QStringLiteral("Datenbank-Manager"), Admin } } },
        { QStringLiteral("Ansicht"), QStringLiteral("Themen"),
            { { QStringLiteral("Blau") }, { QStringLiteral("Grün") }, { QStringLiteral("Schwarz") },
                { QStringLiteral("Silber") } } },
    };
    return menues;
}

// Looks for the menu's own name, not for its button, and case counts: "Ansicht" finds the colour
// menu, "Themen" gives nullptr. The pointer refers into the static table, so it stays valid and
// must not be deleted.
const Aufklappmenue* aufklappmenueNamens(const QString& name)
{
    for (const Aufklappmenue& m : aufklappmenues()) {
        if (m.name == name)
            return &m;
    }
    return nullptr;
}

// Buttons come first, then the menu entries, each in table order. Buttons that open a menu are
// included as well, so "Datenbank" stands in the list beside "Datenbank öffnen". With 45 buttons
// and 8 menu entries the result has 53 ids. The list is built anew on each call.
QStringList befehlsIds()
{
    QStringList ids;
    for (const Befehl& b : befehle())
        ids.append(b.id);
    for (const Aufklappmenue& m : aufklappmenues()) {
        for (const Menueeintrag& e : m.eintraege)
            ids.append(e.befehl);
    }
    return ids;
}

// Buttons and menu entries carry separate flags, and neither passes its flag on to the other, so
// both tables have to be searched. At present this gives "Anwender", "Datensicherung", "Datenbank
// öffnen" and "Datenbank-Manager". The button "Datenbank" is absent because only its entries are
// flagged.
QStringList adminBefehle()
{
    QStringList ids;
    for (const Befehl& b : befehle()) {
        if (b.nurAdmin)
            ids.append(b.id);
    }
    for (const Aufklappmenue& m : aufklappmenues()) {
        for (const Menueeintrag& e : m.eintraege) {
            if (e.nurAdmin)
                ids.append(e.befehl);
        }
    }
    return ids;
}
