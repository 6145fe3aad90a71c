/*
 * Holds the one process-wide program state and fills its start values: folder, database path,
 * password suffix, version and regional settings. The folder found from the arguments is meant to
 * be handed to the initialisation, which writes through the same reference that readers get; the
 * login and connection fields are not touched by it.
 */
#include "Sitzung.h"

#include "DatenbankAnlage.h"
#include "Einstellungen.h"
#include "Gebietsschema.h"

#include <QCoreApplication>
#include <QDir>

namespace {
Sitzung g_sitzung;
const QString Programmtitel = QStringLiteral("TAV Vereinsverwaltung");
}

Sitzung& sitzung() { return g_sitzung; }

// Assigns into the same object, so references obtained earlier from sitzung() stay valid and then
// show the defaults, such as FirmenID 1.
void sitzungZuruecksetzen() { g_sitzung = Sitzung(); }

QString programmordnerErmitteln(const QStringList& argumente)
{
    // The option counts only when a value follows it; as the last argument it is ignored and the
    // environment variable gets its turn.
    const qsizetype i = argumente.indexOf(QStringLiteral("--programmordner"));
    if (i >= 0 && i + 1 < argumente.size())
        return QDir(argumente.at(i + 1)).absolutePath();
    const QString umgebung = qEnvironmentVariable("TAV_PROGRAMMORDNER");
    if (!umgebung.isEmpty())
        return QDir(umgebung).absolutePath();
    return QCoreApplication::applicationDirPath();
}

void SitzungInitialisieren(const QString& programmordner)
{
    Sitzung& s = sitzung();
    s.Programmordner = programmordner;
    s.DatenbankPfad = datenbankPfad(programmordner);
    s.DatenbankPasswort = QStringLiteral(";pwd=") + datenbankKennwort();
    const QString version = QStringLiteral(TAV_VERSION);
    const QStringList teile = version.split(QLatin1Char('.'));
    // Dateiversion 2.1.0.4 ergibt 2.1.4: Haupt-, Neben- und Revisionsnummer.
    s.Version = teile.size() >= 4 ? QStringList { teile[0], teile[1], teile[3] }.join(QLatin1Char('.'))
                                  : QStringList(teile.mid(0, 3)).join(QLatin1Char('.'));
    s.AppName = s.Version + QLatin1Char(' ') + Programmtitel;
    s.Meldungstitel = QStringLiteral("TAV 2019 ");
    const Gebietsschema g = gebietsschemaErmitteln();
    s.Gebietsschema = g.id;
    s.Waehrungszeichen = g.waehrungszeichen;
    s.Waehrungsstellen = g.waehrungsstellen;
}
