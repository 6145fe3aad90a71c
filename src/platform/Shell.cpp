/*
 * Finds and starts other programs on a freedesktop system. The lookup for a file runs in a chain:
 * MIME type, then the default .desktop entry named by xdg-mime, then the executable in its Exec
 * line. A step that finds nothing leads to an empty string, which programmStarten turns into
 * false, so results can be passed on unchecked.
 */
#include "Shell.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace Shell {

namespace {

    /// Sucht eine .desktop-Datei in den Anwendungsordnern des Systems.
    QString desktopDatei(const QString& name)
    {
        // The user's own folder comes before the system-wide ones in this list, so a personal
        // entry of the same name wins.
        for (const QString& ordner : QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation)) {
            const QString pfad = QDir(ordner).filePath(name);
            if (QFileInfo::exists(pfad))
                return pfad;
        }
        return {};
    }

    /// Das Programm aus der Exec-Zeile einer .desktop-Datei (ohne Platzhalter wie %f).
    QString programmAusDesktopDatei(const QString& pfad)
    {
        // An empty path from desktopDatei fails to open and so ends in an empty result as well.
        QFile f(pfad);
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
            return {};
        while (!f.atEnd()) {
            const QString zeile = QString::fromUtf8(f.readLine()).trimmed();
            if (zeile.startsWith(QLatin1String("Exec="))) {
                // The first Exec line decides. splitCommand respects double quotes, so a program
                // path with spaces stays whole; from "Exec=kate -b %U" only "kate" is used and
                // resolved to its full path.
                const QStringList teile = QProcess::splitCommand(zeile.mid(5));
                return teile.isEmpty() ? QString() : QStandardPaths::findExecutable(teile.first());
            }
        }
        return {};
    }

} // namespace

QString zugeordnetesProgramm(const QString& datei)
{
    const QString mime = QMimeDatabase().mimeTypeForFile(datei).name();
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty())
        return {};
    QProcess p;
    p.start(xdgMime, { QStringLiteral("query"), QStringLiteral("default"), mime });
    // Blocks the caller for up to five seconds; false also covers a process that did not start.
    if (!p.waitForFinished(5000))
        return {};
    const QString desktop = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    return desktop.isEmpty() ? QString() : programmAusDesktopDatei(desktopDatei(desktop));
}

bool programmStarten(const QString& programm, const QStringList& argumente)
{
    return !programm.isEmpty() && QProcess::startDetached(programm, argumente);
}

bool oeffnen(const QString& dateiOderAdresse)
{
    // An existing path is tested first, so characters such as "#" or "%" in file names are not
    // read as parts of an address. Everything else must parse strictly as a URL.
    const QUrl url = QFileInfo::exists(dateiOderAdresse) ? QUrl::fromLocalFile(dateiOderAdresse)
                                                         : QUrl(dateiOderAdresse, QUrl::StrictMode);
    return url.isValid() && QDesktopServices::openUrl(url);
}

QString taschenrechner()
{
    // The order is the preference: with kcalc and xcalc both installed, kcalc is returned.
    for (const char* name : { "gnome-calculator", "kcalc", "galculator", "qalculate-gtk", "xcalc" }) {
        const QString pfad = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!pfad.isEmpty())
            return pfad;
    }
    return {};
}

} // namespace Shell
