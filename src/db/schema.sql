-- Tabellen der Vereinsverwaltung. Läuft unverändert auf SQLite 3.40; für PostgreSQL 15 setzt
-- anweisungFuerServer (Dialekt.cpp) die Zählerschlüssel, INTEGER, den Binärtyp und die
-- Sortierfolge NOCASE um. Trigger stehen je Art in trigger_sqlite.sql und trigger_postgres.sql.
-- Eine Tabelle steht immer hinter den Tabellen, auf die sie verweist.
-- Anweisungen enden mit ";" am Zeilenende; innerhalb einer Anweisung steht nie ";" am Zeilenende.
-- MSysAbfragen (gespeicherte Abfragen) steht in systemtabellen.sql.
-- Werte wie 0 oder "" für "keine Auswahl" dürfen in Spalten mit Fremdschlüssel nicht stehen: dort gilt NULL.

-- Anwender und Anmeldungen -------------------------------------------------------------

-- NOCASE: die Anmeldung findet "max" unter "Max" (nur ASCII-Buchstaben).
-- Passwort enthält den gesalzenen Hash, nie das Kennwort.
CREATE TABLE Anwender (
    Anwender TEXT NOT NULL COLLATE NOCASE PRIMARY KEY,
    Passwort TEXT NOT NULL,
    AdminRechte BOOLEAN NOT NULL DEFAULT FALSE,
    DatumAnlage DATE,
    DatumAenderung DATE,
    AenderungsAnwender TEXT
);

CREATE TABLE AnwenderLogin (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    Anwender TEXT NOT NULL,
    Datum DATE NOT NULL,
    UhrzeitEingeloggt VARCHAR(5),
    Uhrzeitausgeloggt VARCHAR(8)
);

CREATE INDEX ix_AnwenderLogin_Anwender_Datum ON AnwenderLogin (Anwender, Datum);

-- Fehlerprotokoll und Meldungskatalog --------------------------------------------------

-- FehlerNr ist breit genug für Fehlernummern über 16 Bit.
CREATE TABLE Logbuch (
    FehlerNr BIGINT,
    Beschreibung TEXT,
    Description TEXT,
    Funktionsname TEXT,
    Datum TIMESTAMP,
    Anwender TEXT
);

CREATE TABLE Meldungen (
    ID BIGINT NOT NULL PRIMARY KEY,
    DE TEXT NOT NULL
);

-- Nummernkreise und kleine Nachschlagetabellen -----------------------------------------

CREATE TABLE NummernKreise (
    Schluessel VARCHAR(50) NOT NULL PRIMARY KEY,
    Bezeichnung TEXT,
    Wert BIGINT NOT NULL DEFAULT 0,
    DatumAnlage TIMESTAMP,
    Anwender TEXT,
    DatumAenderung TIMESTAMP,
    AenderungsAnwender TEXT
);

-- Eine Postleitzahl kann mehrere Zeilen haben (mehrere Orte); ID bestimmt die Zeile, die der
-- Postleitzahlen-Editor ändert.
CREATE TABLE PLZ (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    plz TEXT NOT NULL,
    Ort TEXT NOT NULL,
    Bundesland TEXT,
    vorwahl TEXT,
    DatumAnlage TIMESTAMP,
    Anwender TEXT,
    DatumAenderung TIMESTAMP,
    AenderungsAnwender TEXT
);

CREATE INDEX ix_PLZ_plz ON PLZ (plz);

CREATE INDEX ix_PLZ_Ort ON PLZ (Ort);

-- Schlüssel zuerst, Text danach: die Listen lesen "SELECT *" nach Position.
CREATE TABLE Titel (
    ID BIGINT NOT NULL PRIMARY KEY,
    Titel TEXT NOT NULL
);

CREATE TABLE Familienstaende (
    FamilienstandID BIGINT NOT NULL PRIMARY KEY,
    Bezeichnung TEXT NOT NULL
);

CREATE TABLE Abteilungen (
    AbteilungID BIGINT NOT NULL PRIMARY KEY,
    Bezeichnung TEXT NOT NULL
);

CREATE TABLE Personaltypen (
    PersonaltypID BIGINT NOT NULL PRIMARY KEY,
    Personaltyp TEXT NOT NULL
);

-- Stammdaten-Editoren: die Schlüssel kommen aus den Nummernkreisen ---------------------

CREATE TABLE Anreden (
    AnredeID BIGINT NOT NULL PRIMARY KEY,
    Anrede TEXT NOT NULL,
    DatumAnlage TIMESTAMP,
    Anwender TEXT,
    DatumAenderung TIMESTAMP,
    AenderungsAnwender TEXT
);

CREATE TABLE Kategorien (
    KategorienID BIGINT NOT NULL PRIMARY KEY,
    Bezeichnung TEXT NOT NULL,
    DatumAnlage TIMESTAMP,
    Anwender TEXT,
    DatumAenderung TIMESTAMP,
    AenderungsAnwender TEXT
);

CREATE TABLE Branchen (
    BranchenID BIGINT NOT NULL PRIMARY KEY,
    Bezeichnung TEXT NOT NULL,
    DatumAnlage TIMESTAMP,
    Anwender TEXT,
    DatumAenderung TIMESTAMP,
    AenderungsAnwender TEXT
);

CREATE TABLE Berufe (
    BerufID BIGINT NOT NULL PRIMARY KEY,
    Berufsbezeichnung TEXT NOT NULL,
    DatumAnlage TIMESTAMP,
    Anwender TEXT,
    DatumAenderung TIMESTAMP,
    AenderungsAnwender TEXT
);

-- Intervall: Anzahl Monate, um die der Einzug die Fälligkeit weiterschiebt.
CREATE TABLE Einzugsermaechtigung (
    EinzugsID BIGINT NOT NULL PRIMARY KEY,
    Einzugsbezeichnung TEXT NOT NULL,
    Intervall INTEGER NOT NULL,
    DatumAnlage TIMESTAMP,
    Anwender TEXT,
    DatumAenderung TIMESTAMP,
    AenderungsAnwender TEXT
);

CREATE TABLE Beitraege (
    BeitragsID BIGINT NOT NULL PRIMARY KEY,
    Beitragsstufe TEXT NOT NULL,
    Dienstbezeichnung TEXT,
    Monatsbeitrag NUMERIC(19,4) NOT NULL DEFAULT 0,
    DatumAnlage TIMESTAMP,
    Anwender TEXT,
    DatumAenderung TIMESTAMP,
    AenderungsAnwender TEXT
);

-- Erlöskonten, Bewegungsarten und -codes dürfen gelöscht werden, auch wenn Buchungen sie
-- noch nennen; deshalb verweist keine Spalte mit Fremdschlüssel auf sie.
CREATE TABLE Erloeskonten (
    ErloeskontoID BIGINT NOT NULL PRIMARY KEY,
    Erloeskonto TEXT NOT NULL,
    Bemerkung TEXT NOT NULL DEFAULT '',
    DatumAnlage TIMESTAMP,
    Anwender TEXT,
    DatumAenderung TIMESTAMP,
    AenderungsAnwender TEXT
);

CREATE TABLE Bewegungsarten (
    BewegungsartID BIGINT NOT NULL PRIMARY KEY,
    Bewegungsart TEXT NOT NULL,
    Beschreibung TEXT,
    DokumentLink TEXT,
    DatumAnlage TIMESTAMP,
    Anwender TEXT,
    DatumAenderung TIMESTAMP,
    AenderungsAnwender TEXT
);

CREATE TABLE Bewegungscodes (
    BewegungscodeID BIGINT NOT NULL PRIMARY KEY,
    Bewegungscode TEXT NOT NULL,
    Beschreibung TEXT,
    DatumVon DATE,
    DatumBis DATE,
    DatumAnlage TIMESTAMP,
    Anwender TEXT,
    DatumAenderung TIMESTAMP,
    AenderungsAnwender TEXT
);

-- Banken und Länder ---------------------------------------------------------------------

-- Spaltenfolge = Feldfolge der Bankleitzahlendatei der Bundesbank (Felder 1 bis 13), denn das
-- Update schreibt die Felder einer Zeile nach Position. Kein Schlüssel: Filialen teilen sich
-- eine Bankleitzahl, und das Update ersetzt den ganzen Inhalt.
CREATE TABLE BLZ (
    BLZ VARCHAR(8) NOT NULL,
    Merkmal VARCHAR(1),
    Name VARCHAR(58),
    PLZ VARCHAR(5),
    Ort VARCHAR(35),
    Kurzbezeichnung VARCHAR(27),
    PAN VARCHAR(5),
    BIC VARCHAR(11),
    Pruefzifferverfahren VARCHAR(2),
    Datensatznummer VARCHAR(6),
    Aenderungskennzeichen VARCHAR(1),
    Loeschung VARCHAR(1),
    NachfolgeBLZ VARCHAR(8)
);

CREATE INDEX ix_BLZ_BLZ ON BLZ (BLZ);

CREATE TABLE Laender (
    Land VARCHAR(2) NOT NULL PRIMARY KEY,
    GesamtLaenge INTEGER NOT NULL,
    BLZLaenge INTEGER NOT NULL,
    BLZStart INTEGER NOT NULL,
    MaxKto INTEGER NOT NULL
);

-- Mandanten -----------------------------------------------------------------------------

CREATE TABLE FirmenstammExtern (
    FirmenID BIGINT NOT NULL PRIMARY KEY,
    AnredeID BIGINT REFERENCES Anreden (AnredeID),
    BranchenID BIGINT REFERENCES Branchen (BranchenID),
    Name TEXT NOT NULL,
    Strasse TEXT,
    region TEXT,
    plz TEXT,
    Ort TEXT,
    Land VARCHAR(2),
    Postfach TEXT,
    Telefon TEXT,
    Telefax TEXT,
    Email TEXT,
    Internet TEXT,
    SteuerNr TEXT,
    UStNr TEXT,
    ProvJahr NUMERIC(19,4) NOT NULL DEFAULT 0,
    ProvVorjahr NUMERIC(19,4) NOT NULL DEFAULT 0,
    SEPAID TEXT,
    SperreJN BOOLEAN NOT NULL DEFAULT FALSE,
    DatumSperre DATE,
    Bemerkungen TEXT,
    Logo TEXT,
    DatumAnlage TIMESTAMP,
    Anwender TEXT,
    DatumAenderung TIMESTAMP,
    AenderungsAnwender TEXT
);

CREATE TABLE FirmenstammBanken (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    FirmenID BIGINT NOT NULL,
    blz TEXT,
    Bankname TEXT,
    BIC TEXT,
    Konto TEXT NOT NULL DEFAULT '',
    Kontoinhaber TEXT,
    IBAN TEXT,
    StandardkontoJN BOOLEAN NOT NULL DEFAULT FALSE,
    SperreJN BOOLEAN NOT NULL DEFAULT FALSE,
    DatumAnlage TIMESTAMP,
    Anwender TEXT,
    DatumAenderung TIMESTAMP,
    AenderungsAnwender TEXT
);

CREATE INDEX ix_FirmenstammBanken_FirmenID ON FirmenstammBanken (FirmenID);

CREATE TABLE FirmenstammMandanten (
    HauptFirmenID BIGINT NOT NULL,
    FirmenID BIGINT NOT NULL,
    DatumAnlage TIMESTAMP,
    Anwender TEXT,
    PRIMARY KEY (HauptFirmenID, FirmenID)
);

CREATE INDEX ix_FirmenstammMandanten_FirmenID ON FirmenstammMandanten (FirmenID);

-- Mitglieder ----------------------------------------------------------------------------

-- PersonalID und TeamPersonalID ohne Fremdschlüssel: gelöschtes Personal bleibt an seinen
-- Mitgliedern stehen, und 0 heißt "kein Personal".
CREATE TABLE Mitgliederstamm (
    FirmenID BIGINT NOT NULL,
    MitgliederID BIGINT NOT NULL,
    PersonalID BIGINT,
    TeamPersonalID BIGINT,
    Verarbeitungsstatus INTEGER NOT NULL DEFAULT 10,
    AnredeID BIGINT REFERENCES Anreden (AnredeID),
    TitelID BIGINT,
    Name TEXT,
    Vorname TEXT,
    PAnrede TEXT,
    Geburtsdatum DATE,
    Geschlecht VARCHAR(1),
    FamilienstandID BIGINT,
    AnzahlKinder INTEGER,
    BerufID BIGINT REFERENCES Berufe (BerufID),
    Matchcode TEXT,
    LogoDatei TEXT,
    Strasse TEXT,
    plz TEXT,
    Ort TEXT,
    region TEXT,
    Land VARCHAR(2),
    Telefon TEXT,
    Telefax TEXT,
    Mobil TEXT,
    Email TEXT,
    Internet TEXT,
    MitgliedSeit DATE,
    GueltigAb DATE,
    NaechsteFaelligkeit DATE NOT NULL,
    LetzteZahlung DATE,
    Austrittsdatum DATE,
    BeitragsID BIGINT REFERENCES Beitraege (BeitragsID),
    Mitgliedsbetrag NUMERIC(19,4),
    EinzugsID BIGINT REFERENCES Einzugsermaechtigung (EinzugsID),
    ErloeskontoID BIGINT,
    BearbeitungsgebuehrJN BOOLEAN NOT NULL DEFAULT FALSE,
    Bearbeitungsbetrag NUMERIC(19,4) NOT NULL DEFAULT 0,
    ErstAbbuchungJN BOOLEAN NOT NULL DEFAULT FALSE,
    AusweisErstelltAm DATE,
    AusweisGueltigBis VARCHAR(7),
    BankeinzugJN BOOLEAN NOT NULL DEFAULT FALSE,
    AbbuchungJN BOOLEAN NOT NULL DEFAULT FALSE,
    Kontoinhaber TEXT,
    Konto TEXT,
    blz VARCHAR(8),
    IBAN TEXT,
    BIC TEXT,
    Bankname TEXT,
    MandatsID TEXT,
    AusgestelltAm DATE,
    SepaType VARCHAR(4) DEFAULT 'FRST',
    SepaZweck VARCHAR(140),
    MitgliedJN BOOLEAN NOT NULL DEFAULT FALSE,
    EhrenamtlichJN BOOLEAN NOT NULL DEFAULT FALSE,
    AuMitgliederJN BOOLEAN NOT NULL DEFAULT FALSE,
    OMitgliederJN BOOLEAN NOT NULL DEFAULT FALSE,
    BesitzerJN BOOLEAN NOT NULL DEFAULT FALSE,
    VermittlerJN BOOLEAN NOT NULL DEFAULT FALSE,
    PflegestelleJN BOOLEAN NOT NULL DEFAULT FALSE,
    DatenschutzJN BOOLEAN NOT NULL DEFAULT FALSE,
    InformationJN BOOLEAN NOT NULL DEFAULT FALSE,
    SperreJN BOOLEAN NOT NULL DEFAULT FALSE,
    DatumSperre DATE,
    InfoDatei TEXT,
    KategorieID BIGINT REFERENCES Kategorien (KategorienID),
    AbteilungID BIGINT,
    Bemerkungen TEXT,
    DatumAnlage TIMESTAMP NOT NULL,
    Anwender TEXT NOT NULL,
    DatumAenderung TIMESTAMP,
    AenderungsAnwender TEXT,
    PRIMARY KEY (FirmenID, MitgliederID)
);

-- Die Mitglieder-Nr ist über alle Mandanten eindeutig. Suchen nach FirmenID nutzen den
-- Primärschlüssel.
CREATE UNIQUE INDEX ux_Mitgliederstamm_MitgliederID ON Mitgliederstamm (MitgliederID);

CREATE INDEX ix_Mitgliederstamm_Name ON Mitgliederstamm (Name, Vorname);

CREATE INDEX ix_Mitgliederstamm_IBAN ON Mitgliederstamm (IBAN);

-- Prüfung "Bankverbindung schon vergeben" (Bankleitzahl, Konto, Kontoinhaber).
CREATE INDEX ix_Mitgliederstamm_Bankverbindung ON Mitgliederstamm (blz, Konto);

CREATE INDEX ix_Mitgliederstamm_Faelligkeit ON Mitgliederstamm (FirmenID, NaechsteFaelligkeit);

CREATE INDEX ix_Mitgliederstamm_PersonalID ON Mitgliederstamm (PersonalID);

-- Pos wird beim Neunummerieren kurz auf 9998 abwärts gesetzt, daher keine Obergrenze 255.
CREATE TABLE MitgliederKorrespondenz (
    FirmenID BIGINT NOT NULL,
    MitgliederID BIGINT NOT NULL,
    Pos INTEGER NOT NULL,
    Wichtigkeit TEXT,
    Beschreibung TEXT,
    ErledigtJN BOOLEAN NOT NULL DEFAULT FALSE,
    Anwender TEXT,
    DatumAnlage TIMESTAMP,
    DatumAenderung TIMESTAMP,
    PRIMARY KEY (FirmenID, MitgliederID, Pos)
);

CREATE INDEX ix_MitgliederKorrespondenz_MitgliederID ON MitgliederKorrespondenz (MitgliederID);

CREATE TABLE MitgliederZahlungslauf (
    FirmenID BIGINT NOT NULL,
    MitgliederID BIGINT NOT NULL,
    Pos INTEGER NOT NULL,
    Beitrag NUMERIC(19,4),
    NaechsteFaelligkeit DATE,
    SepaType VARCHAR(4),
    Verwendungszweck TEXT,
    EinzugsID BIGINT REFERENCES Einzugsermaechtigung (EinzugsID),
    Intervall INTEGER,
    BIC TEXT,
    IBAN TEXT,
    Kontoinhaber TEXT,
    MandatsID TEXT,
    Bankname TEXT,
    blz TEXT,
    ErloeskontoID BIGINT,
    Anwender TEXT,
    DatumAnlage TIMESTAMP,
    -- Der Tag im Monat, an dem die Zeile fällig ist (29. bis 31.): in kürzeren Monaten steht die
    -- Fälligkeit am Monatsende, danach wieder an diesem Tag.
    Faelligkeitstag INTEGER,
    PRIMARY KEY (FirmenID, MitgliederID, Pos)
);

CREATE INDEX ix_MitgliederZahlungslauf_MitgliederID ON MitgliederZahlungslauf (MitgliederID);

CREATE INDEX ix_MitgliederZahlungslauf_Faelligkeit ON MitgliederZahlungslauf (FirmenID, NaechsteFaelligkeit);

-- Personal ------------------------------------------------------------------------------

-- plz muss in PLZ stehen (Trigger unten: PLZ hat mehrere Zeilen je Postleitzahl, ein
-- Fremdschlüssel auf PLZ(plz) ist daher nicht möglich).
CREATE TABLE PersonalstammExtern (
    FirmenID BIGINT NOT NULL,
    PersonalID BIGINT NOT NULL,
    PersonalTypID BIGINT,
    AnredeID BIGINT REFERENCES Anreden (AnredeID),
    Name TEXT,
    Vorname TEXT,
    Strasse TEXT,
    region TEXT,
    Land VARCHAR(2),
    plz TEXT,
    Ort TEXT,
    Telefon TEXT,
    Telefax TEXT,
    Mobil TEXT,
    Email TEXT,
    Internet TEXT,
    blz VARCHAR(8),
    Konto TEXT,
    IBAN TEXT,
    BIC TEXT,
    Bankname TEXT,
    SperreJN BOOLEAN NOT NULL DEFAULT FALSE,
    DatumSperre DATE,
    ProvJN BOOLEAN NOT NULL DEFAULT FALSE,
    ProvSatz NUMERIC(19,4) NOT NULL DEFAULT 0,
    ProvSatzVorjahr NUMERIC(19,4) NOT NULL DEFAULT 0,
    TeamleiterJN BOOLEAN NOT NULL DEFAULT FALSE,
    TeamPersonalNr BIGINT,
    LogoDatei TEXT,
    Bemerkungen TEXT,
    DatumAnlage TIMESTAMP,
    Anwender TEXT,
    DatumAenderung TIMESTAMP,
    AenderungsAnwender TEXT,
    PRIMARY KEY (FirmenID, PersonalID)
);

-- Der Nummernkreis vergibt die Personal-Nr über alle Mandanten nur einmal.
CREATE UNIQUE INDEX ux_PersonalstammExtern_PersonalID ON PersonalstammExtern (PersonalID);

CREATE INDEX ix_PersonalstammExtern_plz ON PersonalstammExtern (plz);

CREATE TABLE PersonalKorrespondenz (
    FirmenID BIGINT NOT NULL,
    PersonalID BIGINT NOT NULL,
    Pos INTEGER NOT NULL,
    Wichtigkeit TEXT,
    Beschreibung TEXT,
    ErledigtJN BOOLEAN NOT NULL DEFAULT FALSE,
    Anwender TEXT,
    DatumAnlage TIMESTAMP,
    DatumAenderung TIMESTAMP,
    PRIMARY KEY (FirmenID, PersonalID, Pos)
);

-- Ein Mitarbeiter steht höchstens einmal in der Liste eines Teamleiters.
CREATE TABLE Personalstamm_Provision (
    FirmenID BIGINT NOT NULL,
    Pos INTEGER NOT NULL,
    HauptPersonalID BIGINT NOT NULL,
    PersonalID BIGINT NOT NULL,
    ProvisionAktuell NUMERIC(19,4) NOT NULL,
    ProvisionVorjahr NUMERIC(19,4) NOT NULL DEFAULT 0,
    Anwender TEXT,
    DatumAnlage TIMESTAMP,
    PRIMARY KEY (FirmenID, HauptPersonalID, Pos)
);

CREATE UNIQUE INDEX ux_Personalstamm_Provision_Zuordnung ON Personalstamm_Provision (HauptPersonalID, PersonalID);

CREATE INDEX ix_Personalstamm_Provision_PersonalID ON Personalstamm_Provision (PersonalID);

-- SEPA-Läufe ----------------------------------------------------------------------------

-- Kontrollsumme als Betrag, nicht als formatierter Text: die Neuerstellung schreibt sie als
-- CtrlSum in die Datei.
CREATE TABLE SepaKopf (
    SepaIndex BIGINT NOT NULL PRIMARY KEY,
    Art VARCHAR(1) NOT NULL,
    DiskDatum VARCHAR(6),
    DateiName TEXT,
    AnzahlDatensaetze BIGINT NOT NULL DEFAULT 0,
    SummeBetraege VARCHAR(13),
    SummeKontonummern VARCHAR(17),
    IBAN TEXT,
    BIC TEXT,
    Kontrollsumme NUMERIC(19,4),
    Waehrung VARCHAR(3) NOT NULL DEFAULT 'EUR',
    MandantID BIGINT,
    SEPAID TEXT,
    NachrichtenID TEXT,
    DatumAnlage TIMESTAMP,
    Anwender TEXT,
    Kontoinhaber TEXT,
    Bankname TEXT,
    -- Alle Dateien des Laufs, eine je Zeile (eine je Sequenztyp); DateiName ist die erste.
    Dateien TEXT,
    -- Die vorläufigen Dateien, Zeile für Zeile zu Dateien, solange sie noch nicht ihren Namen
    -- haben: vermerkt in der Transaktion des Laufs, geleert, sobald die Dateien stehen.
    Entwuerfe TEXT
);

-- Pos ist je Lauf eindeutig (Einzugslauf ab 0, manueller Lauf ab 1); ein Mitglied kann mit
-- mehreren Zahlungszeilen im selben Lauf stehen. Ohne Fremdschlüssel auf SepaKopf, weil der
-- Einzugslauf die Positionen vor dem Kopf schreibt (beides in einer Transaktion).
CREATE TABLE SepaPositionen (
    SepaIndex BIGINT NOT NULL,
    Pos BIGINT NOT NULL,
    Art VARCHAR(1),
    FirmenID BIGINT NOT NULL,
    MitgliederID BIGINT,
    PersonalID BIGINT,
    TeamPersonalID BIGINT,
    Empfaenger TEXT,
    Konto TEXT,
    blz TEXT,
    bank TEXT,
    IBAN TEXT,
    BIC TEXT,
    ErloeskontoID BIGINT,
    Betrag NUMERIC(19,4) NOT NULL,
    Verwendungszweck TEXT,
    NaechsteFaelligkeit DATE,
    AusfuehrungDatum DATE,
    Aktiv BOOLEAN NOT NULL DEFAULT FALSE,
    Anwender TEXT,
    DatumAnlage TIMESTAMP,
    ErstellungsDatum TEXT,
    TransaktionsID TEXT,
    ProvAktuell NUMERIC(19,4) NOT NULL DEFAULT 0,
    ProvVorjahr NUMERIC(19,4) NOT NULL DEFAULT 0,
    TeamProvAktuell NUMERIC(19,4) NOT NULL DEFAULT 0,
    TeamProvVorjahr NUMERIC(19,4) NOT NULL DEFAULT 0,
    Computer TEXT,
    RueckbuchungJN BOOLEAN NOT NULL DEFAULT FALSE,
    RueckbuchungsBetrag NUMERIC(19,4) NOT NULL DEFAULT 0,
    ZusatzBetrag NUMERIC(19,4) NOT NULL DEFAULT 0,
    MahnungJN BOOLEAN NOT NULL DEFAULT FALSE,
    Stufe TEXT,
    DatumAenderung TIMESTAMP,
    AenderungsAnwender TEXT,
    -- Das Mandat, unter dem eingezogen wurde: die Neuerstellung der Datei braucht es auch, wenn
    -- das Mitglied inzwischen ein anderes hat.
    MandatsID TEXT,
    AusgestelltAm DATE,
    -- Der Sequenztyp, unter dem die Lastschrift in ihrer Datei steht (FRST, RCUR, OOFF, FNAL).
    SeqTp VARCHAR(4),
    PRIMARY KEY (SepaIndex, Pos)
);

CREATE INDEX ix_SepaPositionen_Mitglied ON SepaPositionen (FirmenID, MitgliederID);

-- Rücklastschrift aus dem Kontoauszug: letzte Position zu einer IBAN.
CREATE INDEX ix_SepaPositionen_IBAN ON SepaPositionen (IBAN);

CREATE INDEX ix_SepaPositionen_Ausfuehrung ON SepaPositionen (FirmenID, AusfuehrungDatum);

-- Finanzen ------------------------------------------------------------------------------

CREATE TABLE Buchungen (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    MandantID BIGINT,
    FirmenID BIGINT NOT NULL,
    MitgliederID BIGINT,
    Empfaenger TEXT,
    Bankname TEXT,
    blz TEXT,
    Konto TEXT,
    IBAN TEXT,
    BIC TEXT,
    Datum DATE,
    Verwendungszweck TEXT,
    Betrag NUMERIC(19,4) NOT NULL,
    Email TEXT,
    PersonalID BIGINT,
    TeamPersonalID BIGINT,
    AnredeID BIGINT REFERENCES Anreden (AnredeID),
    ErloeskontoID BIGINT,
    ProvAktuell NUMERIC(19,4) NOT NULL DEFAULT 0,
    ProvVorjahr NUMERIC(19,4) NOT NULL DEFAULT 0,
    -- Der Lauf, der die Buchung eingezogen hat; leer, solange sie nur vorgemerkt ist.
    SepaIndex BIGINT
);

CREATE INDEX ix_Buchungen_FirmenID ON Buchungen (FirmenID);

-- Ein Bankkonto des Mandanten, das Buchungen nennen, kann nicht gelöscht werden.
CREATE TABLE EinAusgabeBuchung (
    BuchungID BIGINT NOT NULL PRIMARY KEY,
    FirmenID BIGINT NOT NULL,
    FirmenkontoID BIGINT REFERENCES FirmenstammBanken (ID),
    IBAN TEXT,
    BewegungsartID BIGINT,
    BewegungscodeID BIGINT,
    ErloeskontoID BIGINT,
    CodeAbweichend TEXT,
    MitgliederID BIGINT,
    DatumBuchung DATE,
    Name1 TEXT,
    Betrag NUMERIC(19,4),
    Buchungstext TEXT,
    GebuchtJN BOOLEAN NOT NULL DEFAULT FALSE,
    ArchivJN BOOLEAN NOT NULL DEFAULT FALSE,
    Anwender TEXT,
    DatumAnlage TIMESTAMP,
    AenderungsAnwender TEXT,
    DatumAenderung TIMESTAMP
);

CREATE INDEX ix_EinAusgabeBuchung_Liste ON EinAusgabeBuchung (FirmenID, ArchivJN, DatumBuchung);

-- Die Spalten zwischen ID und FirmenID nehmen die Felder einer Zeile der Bankdatei in dieser
-- Reihenfolge auf (Umsatzexport "CSV-CAMT" der Sparkassen und vieler Banken). Datumsfelder
-- (tt.mm.jj) und Beträge (1.234,56) werden beim Einlesen umgewandelt.
CREATE TABLE Kontoauszuege (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    Auftragskonto TEXT,
    Buchungstag DATE,
    Valutadatum DATE,
    Buchungstext TEXT,
    Verwendungszweck TEXT,
    GlaeubigerID TEXT,
    Mandatsreferenz TEXT,
    KundenreferenzEndToEnd TEXT,
    Sammlerreferenz TEXT,
    LastschriftUrsprungsbetrag NUMERIC(19,4),
    AuslagenersatzRuecklastschrift NUMERIC(19,4),
    Zahlungspflichtiger TEXT,
    IBAN TEXT,
    BIC TEXT,
    Betrag NUMERIC(19,4),
    Waehrung TEXT,
    Info TEXT,
    FirmenID BIGINT NOT NULL,
    FirmenBankID BIGINT REFERENCES FirmenstammBanken (ID),
    DatumErstellt DATE NOT NULL,
    -- Bank-Transaktionscode (camt: Domäne/Familie/Unterfamilie oder der proprietäre Code).
    Buchungscode TEXT,
    -- Rückgabegrund einer Rücklastschrift (ISO-Code wie AC04).
    Rueckgabegrund TEXT,
    -- Die Einzugsposition, zu der eine Rücklastschrift beim Import zugeordnet wurde.
    SepaIndex BIGINT,
    SepaPos BIGINT,
    MitgliederID BIGINT,
    -- Erkennt eine schon eingelesene Zeile wieder (Inhalt der Zeile und ihr Vorkommen in der Datei).
    Zeilenschluessel VARCHAR(64) NOT NULL,
    -- Eine Rücklastschrift ohne zugeordnete Einzugsposition: warum (für die Liste).
    Zuordnungshinweis TEXT
);

CREATE UNIQUE INDEX ix_Kontoauszuege_Schluessel ON Kontoauszuege (FirmenID, Zeilenschluessel);

CREATE INDEX ix_Kontoauszuege_IBAN ON Kontoauszuege (IBAN);

CREATE INDEX ix_Kontoauszuege_Datum ON Kontoauszuege (DatumErstellt);

-- Die Kennungen verarbeiteter Auszugszeilen ("Kündigen", "Löschen"): ein zweiter Import
-- desselben Auszugs übergeht sie, statt die erledigte Rücklastschrift wieder zuzuordnen.
CREATE TABLE KontoauszugErledigt (
    FirmenID BIGINT NOT NULL,
    Zeilenschluessel VARCHAR(64) NOT NULL,
    PRIMARY KEY (FirmenID, Zeilenschluessel)
);

-- Berichte, Datenaustausch, Projekte, Dokumente ------------------------------------------

CREATE TABLE Berichte (
    BerichtID BIGINT NOT NULL PRIMARY KEY,
    Berichtsname TEXT NOT NULL,
    LaufwerkPfad TEXT,
    Beschreibung TEXT,
    Datenquelle TEXT,
    Anwender TEXT,
    DatumAnlage TIMESTAMP,
    AenderungsAnwender TEXT,
    DatumAenderung TIMESTAMP
);

-- Tabelle wird vor jeder Verwendung mit den vorhandenen Tabellen und Abfragen verglichen.
CREATE TABLE Schnittstelle (
    ID BIGINT NOT NULL PRIMARY KEY,
    Tabelle TEXT NOT NULL,
    Bezeichnung TEXT NOT NULL,
    AnzeigenJN BOOLEAN NOT NULL DEFAULT FALSE
);

CREATE TABLE PlanungsTypen (
    PlanungsTypID BIGINT NOT NULL PRIMARY KEY,
    PlanungsTyp VARCHAR(100) NOT NULL,
    Bemerkungen VARCHAR(255),
    DatumAnlage TIMESTAMP,
    Anwender TEXT,
    DatumAenderung TIMESTAMP,
    AenderungsAnwender TEXT
);

CREATE TABLE Planungskopf (
    PlanungsID BIGINT NOT NULL PRIMARY KEY,
    FirmenID BIGINT NOT NULL,
    PlanungsTypID BIGINT NOT NULL REFERENCES PlanungsTypen (PlanungsTypID),
    Kurzbezeichnung VARCHAR(100) NOT NULL,
    Vorstand1 VARCHAR(255) NOT NULL,
    Vorstand2 VARCHAR(255),
    Vorstand3 VARCHAR(255),
    DatumStart DATE NOT NULL,
    DatumEnde DATE,
    UhrzeitStart TIME,
    UhrzeitEnde TIME,
    Budget NUMERIC(19,4),
    Adresse TEXT,
    Beschreibung TEXT,
    DatumAnlage TIMESTAMP,
    Anwender TEXT,
    DatumAenderung TIMESTAMP,
    AenderungsAnwender TEXT
);

CREATE INDEX ix_Planungskopf_Typ ON Planungskopf (PlanungsTypID, FirmenID);

-- Ohne Fremdschlüssel auf Planungskopf: das Löschen eines Projekts lässt seine Positionen stehen.
CREATE TABLE Planungspositionen (
    PlanungsID BIGINT NOT NULL,
    FirmenID BIGINT,
    Pos INTEGER NOT NULL,
    MitgliederID BIGINT,
    InfoschreibenJN BOOLEAN NOT NULL DEFAULT FALSE,
    InfoschreibenFileName TEXT,
    Budget NUMERIC(19,4),
    Beschreibung TEXT,
    DatumAnlage TIMESTAMP,
    Anwender TEXT,
    DatumAenderung TIMESTAMP,
    AenderungsAnwender TEXT,
    PRIMARY KEY (PlanungsID, Pos)
);

CREATE TABLE Dokumententypen (
    DokumententypID BIGINT NOT NULL PRIMARY KEY,
    Dokumententyp TEXT NOT NULL,
    DatumAnlage TIMESTAMP,
    Anwender TEXT,
    DatumAenderung TIMESTAMP,
    AenderungsAnwender TEXT
);

-- Key ist der Dokumententyp als Text (freie Eingabe erlaubt), daher kein Fremdschlüssel.
CREATE TABLE MSysDokumentenmanagement (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    Key TEXT,
    keyID BIGINT,
    FileName TEXT NOT NULL,
    FilePath TEXT,
    FileType TEXT,
    FileVersion TEXT,
    blob BLOB,
    FileSize BIGINT NOT NULL DEFAULT 0,
    Bemerkungen VARCHAR(255),
    SystemJN BOOLEAN NOT NULL DEFAULT FALSE,
    DatumAnlage TIMESTAMP,
    Anwender TEXT
);

CREATE INDEX ix_MSysDokumentenmanagement_keyID ON MSysDokumentenmanagement (keyID);
