#include "DatenbankVerbindung.h"

#include "Datenbank.h"
#include "Fehlerprotokoll.h"
#include "Sitzung.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

namespace {

const QString VerknuepfungsVerbindung = QStringLiteral("tav_verknuepfung");
/// Hier wird eine andere Datei erst geprüft, bevor das Programm auf sie wechselt.
const QString WechselVerbindung = QStringLiteral("tav_wechsel");

struct Geoeffnet {
    DbFehler fehler;
    bool server = false;
};

/**
 * Öffnet eine Datenbankdatei unter @p name: lokal, oder über die Verknüpfung ihrer Tabelle
 * Anwender am Server. Eine Datei ohne Anwender gilt als nicht geöffnet; dann und bei jedem
 * anderen Fehler bleibt unter @p name keine Verbindung zurück.
 */
Geoeffnet oeffnenAls(const QString& pfad, const QString& name)
{
    Geoeffnet e;
    e.fehler = datenbankOeffnen(pfad, name, SperrWartezeitMs, &e.server);
    if (!e.fehler.istFehler()) {
        QSqlQuery q(QSqlDatabase::database(name, false));
        if (!q.exec(QStringLiteral("SELECT count(*) FROM Anwender")) || !q.next())
            e.fehler = abfrageFehler(q);
        else if (q.value(0).toLongLong() == 0)
            e.fehler = { Jet::AllgemeinerFehler, QStringLiteral("Die Datenbank enthält keine Anwender.") };
    }
    if (e.fehler.istFehler())
        verbindungSchliessen(name);
    return e;
}

/// Öffnet DatenbankPfad als Hauptverbindung und setzt Verbunden und ServerBetrieb.
DbFehler hauptverbindungOeffnen()
{
    Sitzung& s = sitzung();
    s.Verbunden = false;
    s.ServerBetrieb = false;
    const Geoeffnet e = oeffnenAls(s.DatenbankPfad, Verbindung::Haupt);
    if (e.fehler.istFehler())
        return e.fehler;
    s.Verbunden = true;
    s.ServerBetrieb = e.server;
    BerichtsverbindungOeffnen();
    return {};
}

} // namespace

QString datenquelleAusVerbindung(const QString& verbindung)
{
    const qsizetype gleich = verbindung.indexOf(QLatin1Char('='));
    if (gleich < 0)
        return {};
    const qsizetype semikolon = verbindung.indexOf(QLatin1Char(';'), gleich + 1);
    return verbindung.mid(gleich + 1, semikolon < 0 ? -1 : semikolon - gleich - 1);
}

bool DatenbankOeffnen() { return !hauptverbindungOeffnen().istFehler(); }

DbFehler DatenbankOeffnenMitGrund() { return hauptverbindungOeffnen(); }

DbFehler DatenbankWechseln(const QString& pfad)
{
    // Erst prüfen, ob die neue Datei sich öffnen lässt; bis dahin bleibt die bisherige offen.
    const DbFehler pruefung = oeffnenAls(pfad, WechselVerbindung).fehler;
    verbindungSchliessen(WechselVerbindung);
    if (pruefung.istFehler())
        return pruefung;

    Sitzung& s = sitzung();
    const QString bisher = s.DatenbankPfad;
    const bool warVerbunden = s.Verbunden;
    DatenbankSchliessen();
    s.DatenbankPfad = pfad;
    const DbFehler fehler = hauptverbindungOeffnen();
    if (!fehler.istFehler())
        return {};
    // Die geprüfte Datei ließ sich beim zweiten Öffnen nicht mehr öffnen (etwa der Server
    // eben weggefallen): weiter mit der bisherigen.
    s.DatenbankPfad = bisher;
    if (warVerbunden)
        hauptverbindungOeffnen();
    return fehler;
}

bool BerichtsverbindungOeffnen()
{
    return !datenbankOeffnen(sitzung().DatenbankPfad, Verbindung::Bericht).istFehler();
}

void DatenbankSchliessen()
{
    if (!sitzung().Verbunden)
        return;
    verbindungSchliessen(Verbindung::Bericht);
    verbindungSchliessen(Verbindung::Haupt);
    sitzung().Verbunden = false;
}

DbFehler DatenTabellenVerknuepfen(const QString& verbindung)
{
    const QString datei = sitzung().DatenbankPfad;
    // Die Datei liegt bei jedem Arbeitsplatz offen; ein Kennwort kommt aus ~/.pgpass oder der Abfrage.
    const QString ohneKennwort = verbindungOhneKennwort(verbindung);
    DbFehler fehler = sqliteOeffnen(datei, VerknuepfungsVerbindung);
    if (fehler.nummer == Jet::DateiNichtGefunden)
        return fehler;
    if (!fehler.istFehler()) {
        QSqlDatabase db = QSqlDatabase::database(VerknuepfungsVerbindung, false);
        QSqlQuery q(db);
        q.prepare(
            QStringLiteral("UPDATE MSysVerknuepfungen SET Verbindung = ? "
                           "WHERE Verbindung IS NOT NULL AND Verbindung <> '' AND upper(Tabelle) NOT LIKE 'MSYS%'"));
        q.addBindValue(ohneKennwort);
        if (!q.exec()) {
            fehler = abfrageFehler(q);
        } else {
            q.prepare(QStringLiteral("UPDATE MSysAbfragen SET Verbindung = ? WHERE Name = 'qryBackup'"));
            q.addBindValue(ohneKennwort);
            if (!q.exec())
                fehler = abfrageFehler(q);
        }
    }
    verbindungSchliessen(VerknuepfungsVerbindung);
    if (fehler.istFehler())
        fehlerProtokollieren(
            fehler, QStringLiteral("Fehler Bericht Verknüpfen der Daten"), QStringLiteral("DatenTabellenVerknuepfen;"));
    return fehler;
}

void BriefkopfLaden(qint64 FirmenID)
{
    QSqlQuery q(hauptverbindung());
    q.prepare(QStringLiteral("SELECT Name, Strasse, plz, Ort, UStNr, Telefon, Telefax, Internet, Logo "
                             "FROM qryAdressenAnzeigen WHERE FirmenID = ?"));
    q.addBindValue(FirmenID);
    if (!q.exec() || !q.next())
        return;
    auto mitVorsatz
        = [](const QString& vorsatz, const QString& wert) { return wert.isEmpty() ? QString() : vorsatz + wert; };
    Briefkopf& b = sitzung().briefkopf;
    b.Name = q.value(0).toString();
    b.Strasse = q.value(1).toString();
    b.Ortszeile = q.value(2).toString() + QLatin1Char(' ') + q.value(3).toString();
    b.Steuernummer = q.value(4).toString();
    b.Telefon = mitVorsatz(QStringLiteral("fon: "), q.value(5).toString());
    b.Telefax = mitVorsatz(QStringLiteral("fax: "), q.value(6).toString());
    b.Internet = q.value(7).toString();
    const QString logo = q.value(8).toString();
    const QString standardLogo = QDir(sitzung().Programmordner).filePath(QStringLiteral("images/logo.jpg"));
    if (!logo.isEmpty() && QFileInfo::exists(logo))
        b.Logo = logo;
    else if (QFileInfo::exists(standardLogo))
        b.Logo = standardLogo;
    else
        b.Logo.clear();
}
