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

/// Öffnet die Serverdatenbank über ODBC als Hauptverbindung (Serverbetrieb).
DbFehler serverOeffnen(const QString &verbindung)
{
    verbindungSchliessen(Verbindung::Haupt);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), Verbindung::Haupt);
    // Der Treiber setzt "DSN=" selbst davor; der gespeicherte Text beginnt mit "ODBC;DSN=".
    QString text = verbindung;
    if (text.startsWith(QLatin1String("ODBC;"), Qt::CaseInsensitive))
        text = text.mid(5);
    if (text.startsWith(QLatin1String("DSN="), Qt::CaseInsensitive))
        text = text.mid(4);
    db.setDatabaseName(text);
    if (!db.open())
        return dbFehlerKlassifizieren(db.lastError());
    return {};
}

} // namespace

QString verknuepfungLesen(const QString &datei, const QString &tabelle, DbFehler *fehler)
{
    const QString name = VerknuepfungsVerbindung + QStringLiteral("_lesen");
    DbFehler f = sqliteOeffnen(datei, name);
    QString ergebnis;
    if (!f.istFehler()) {
        QSqlQuery q(QSqlDatabase::database(name, false));
        q.prepare(QStringLiteral("SELECT Verbindung FROM MSysVerknuepfungen WHERE Tabelle = ?"));
        q.addBindValue(tabelle);
        if (!q.exec())
            f = dbFehlerKlassifizieren(q.lastError());
        else if (q.next())
            ergebnis = q.value(0).toString();
    }
    verbindungSchliessen(name);
    if (fehler)
        *fehler = f;
    return ergebnis;
}

QString datenquelleAusVerbindung(const QString &verbindung)
{
    const qsizetype gleich = verbindung.indexOf(QLatin1Char('='));
    if (gleich < 0)
        return {};
    const qsizetype semikolon = verbindung.indexOf(QLatin1Char(';'), gleich + 1);
    return verbindung.mid(gleich + 1, semikolon < 0 ? -1 : semikolon - gleich - 1);
}

bool DatenbankOeffnen()
{
    Sitzung &s = sitzung();
    s.Verbunden = false;
    s.ServerBetrieb = false;

    DbFehler fehler;
    const QString link = verknuepfungLesen(s.DatenbankPfad, QStringLiteral("Anwender"), &fehler);
    if (fehler.istFehler())
        return false;
    fehler = link.isEmpty() ? sqliteOeffnen(s.DatenbankPfad, Verbindung::Haupt) : serverOeffnen(link);
    if (fehler.istFehler()) {
        verbindungSchliessen(Verbindung::Haupt);
        return false;
    }
    QSqlQuery q(hauptverbindung());
    if (!q.exec(QStringLiteral("SELECT count(*) FROM Anwender")) || !q.next() || q.value(0).toLongLong() == 0) {
        q = QSqlQuery();
        verbindungSchliessen(Verbindung::Haupt);
        return false;
    }
    s.Verbunden = true;
    s.ServerBetrieb = !link.isEmpty();
    BerichtsverbindungOeffnen();
    return true;
}

bool BerichtsverbindungOeffnen()
{
    const QSqlDatabase haupt = hauptverbindung();
    if (haupt.driverName() == QLatin1String("QSQLITE"))
        return !sqliteOeffnen(sitzung().DatenbankPfad, Verbindung::Bericht).istFehler();
    verbindungSchliessen(Verbindung::Bericht);
    QSqlDatabase db = QSqlDatabase::cloneDatabase(haupt, Verbindung::Bericht);
    return db.open();
}

void DatenbankSchliessen()
{
    if (!sitzung().Verbunden)
        return;
    verbindungSchliessen(Verbindung::Bericht);
    verbindungSchliessen(Verbindung::Haupt);
    sitzung().Verbunden = false;
}

bool DatenTabellenVerknuepfen(const QString &verbindung, DbFehler *ergebnis)
{
    const QString datei = sitzung().DatenbankPfad;
    DbFehler fehler = sqliteOeffnen(datei, VerknuepfungsVerbindung);
    if (fehler.nummer == Jet::DateiNichtGefunden) {
        if (ergebnis)
            *ergebnis = { Jet::DateiNichtGefunden,
                QStringLiteral("In dem gewählten Verzeichnis befindet nicht die Serverdatenbank.") };
        return false;
    }
    if (!fehler.istFehler()) {
        QSqlDatabase db = QSqlDatabase::database(VerknuepfungsVerbindung, false);
        QSqlQuery q(db);
        q.prepare(QStringLiteral("UPDATE MSysVerknuepfungen SET Verbindung = ? "
                                 "WHERE Verbindung IS NOT NULL AND Verbindung <> '' AND upper(Tabelle) NOT LIKE 'MSYS%'"));
        q.addBindValue(verbindung);
        if (!q.exec()) {
            fehler = dbFehlerKlassifizieren(q.lastError());
        } else {
            q.prepare(QStringLiteral("UPDATE MSysAbfragen SET Verbindung = ? WHERE Name = 'qryBackup'"));
            q.addBindValue(verbindung);
            if (!q.exec())
                fehler = dbFehlerKlassifizieren(q.lastError());
        }
    }
    verbindungSchliessen(VerknuepfungsVerbindung);
    if (fehler.istFehler()) {
        fehlerProtokollieren(fehler, QStringLiteral("Fehler Bericht Verknüpfen der Daten"),
                             QStringLiteral("DatenTabellenVerknuepfen;"));
        if (ergebnis)
            *ergebnis = fehler;
        return false;
    }
    return true;
}

void BriefkopfLaden(qint64 FirmenID)
{
    QSqlQuery q(hauptverbindung());
    q.prepare(QStringLiteral("SELECT Name, Strasse, plz, Ort, UStNr, Telefon, Telefax, Internet, Logo "
                             "FROM qryAdressenAnzeigen WHERE FirmenID = ?"));
    q.addBindValue(FirmenID);
    if (!q.exec() || !q.next())
        return;
    auto mitVorsatz = [](const QString &vorsatz, const QString &wert) {
        return wert.isEmpty() ? QString() : vorsatz + wert;
    };
    Briefkopf &b = sitzung().briefkopf;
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
