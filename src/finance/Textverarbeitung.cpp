#include "Textverarbeitung.h"

#include "Einstellungen.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace {
/// Ein Druck großer Briefe braucht beim ersten Start des Programms einige Zeit.
constexpr int DruckWartezeitMs = 180000;
constexpr int WartenAlleMs = 50;
} // namespace

QString Textverarbeitung::keineVerbindungText()
{
    return QStringLiteral("Es konnte keine Verbindung zu Word hergestellt werden!");
}

QString Textverarbeitung::programm()
{
    const QString eingestellt = Einstellungen::lesen(QLatin1String(ProgrammEinstellung)).trimmed();
    if (!eingestellt.isEmpty()) {
        const QFileInfo info(eingestellt);
        return info.isFile() && info.isExecutable() ? info.absoluteFilePath() : QString();
    }
    return QStandardPaths::findExecutable(QStringLiteral("soffice"));
}

bool Textverarbeitung::drucken(const QString& datei, QString* fehler, const Druckwarten& warten)
{
    const QString p = programm();
    if (p.isEmpty()) {
        *fehler = keineVerbindungText();
        return false;
    }
    // Ein eigenes Profil: ein schon laufendes LibreOffice des Anwenders nähme den Auftrag sonst an
    // und kehrte zurück, bevor es die Datei gelesen hat, die gleich danach gelöscht wird.
    const QString profil = QDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation))
                               .filePath(QStringLiteral("textverarbeitung"));
    QProcess prozess;
    prozess.setProcessChannelMode(QProcess::MergedChannels);
    prozess.start(p,
        { QStringLiteral("--headless"), QStringLiteral("--norestore"),
            QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profil).toString(), QStringLiteral("-p"),
            datei });
    if (!prozess.waitForStarted()) {
        *fehler = keineVerbindungText();
        return false;
    }
    QElapsedTimer uhr;
    uhr.start();
    // Wer wartet, ist zwischen kurzen Schritten dran; ohne ihn wird in einem Stück gewartet.
    const int schritt = warten ? WartenAlleMs : DruckWartezeitMs;
    while (!prozess.waitForFinished(schritt) && prozess.state() != QProcess::NotRunning
        && uhr.elapsed() < DruckWartezeitMs)
        if (warten)
            warten();
    if (prozess.state() != QProcess::NotRunning) {
        prozess.kill();
        prozess.waitForFinished();
        *fehler = QStringLiteral("Die Textverarbeitung hat den Brief nicht in der Zeit gedruckt.");
        return false;
    }
    if (prozess.exitStatus() != QProcess::NormalExit || prozess.exitCode() != 0) {
        *fehler = QStringLiteral("Die Textverarbeitung konnte den Brief nicht drucken: %1")
                      .arg(QString::fromLocal8Bit(prozess.readAll()).trimmed());
        return false;
    }
    return true;
}
