#include "Dateirechte.h"

#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#endif

namespace {

QString anzeigepfad(const QString& pfad) { return QDir::toNativeSeparators(pfad); }

#ifdef Q_OS_UNIX

enum class Art { Datei, Ordner };

mode_t modus(Art art, bool mitGruppe)
{
    if (art == Art::Datei)
        return mitGruppe ? S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP : S_IRUSR | S_IWUSR;
    return mitGruppe ? S_IRWXU | S_IRWXG | S_ISGID : S_IRWXU;
}

QString systemfehler(int nummer) { return QString::fromLocal8Bit(std::strerror(nummer)); }

QString rechtefehler(const QString& pfad, int nummer)
{
    return QStringLiteral("Die Zugriffsrechte von %1 können nicht gesetzt werden: %2")
        .arg(anzeigepfad(pfad), systemfehler(nummer));
}

/// Die Kennung einer Gruppe, zu der der Anwender gehört, oder warum es sie nicht gibt.
struct Gruppe {
    gid_t id = 0;
    QString fehler;
};

bool gehoertDazu(gid_t gruppe)
{
    // The effective group is checked separately because POSIX leaves open whether getgroups lists
    // it.
    if (::getegid() == gruppe)
        return true;
    // With size 0 getgroups only returns the number of supplementary groups, which sizes the
    // buffer for the second call. Only the entries really read are searched, and a failing second
    // call counts as not belonging.
    const int anzahl = ::getgroups(0, nullptr);
    if (anzahl <= 0)
        return false;
    std::vector<gid_t> gruppen(static_cast<size_t>(anzahl));
    const int gelesen = ::getgroups(anzahl, gruppen.data());
    return gelesen > 0 && std::find(gruppen.begin(), gruppen.begin() + gelesen, gruppe) != gruppen.begin() + gelesen;
}

Gruppe gruppeSuchen(const QString& name)
{
    const QByteArray kodiert = name.toLocal8Bit();
    const long vorgeschlagen = ::sysconf(_SC_GETGR_R_SIZE_MAX);
    // sysconf returns -1 when the system names no limit; the value is only a starting size in any
    // case, since the loop below enlarges the buffer.
    std::vector<char> puffer(vorgeschlagen > 0 ? size_t(vorgeschlagen) : 16384);
    group eintrag {};
    group* gefunden = nullptr;
    int fehler = 0;
    // getgrnam_r returns its error number directly instead of through errno. ERANGE means that the
    // entry with its member list did not fit, so the buffer doubles, for example from 16384 to
    // 32768 bytes, and the lookup runs again.
    while ((fehler = ::getgrnam_r(kodiert.constData(), &eintrag, puffer.data(), puffer.size(), &gefunden)) == ERANGE)
        puffer.resize(puffer.size() * 2);
    if (fehler != 0)
        return { 0,
            QStringLiteral("Die Gruppe \"%1\" kann nicht nachgeschlagen werden: %2").arg(name, systemfehler(fehler)) };
    // An unknown group is not an error of the call: it returns 0 and leaves the pointer null,
    // hence this second check.
    if (!gefunden)
        return { 0, QStringLiteral("Die Gruppe \"%1\" gibt es nicht.").arg(name) };
    // Zählt die Mitgliedschaft dieser Anmeldung: nur mit ihr darf der Anwender Dateien der Gruppe geben.
    if (!gehoertDazu(eintrag.gr_gid))
        return { 0,
            QStringLiteral("Der Anwender gehört nicht zur Gruppe \"%1\" (nach der Aufnahme in die Gruppe neu "
                           "anmelden).")
                .arg(name) };
    return { eintrag.gr_gid, {} };
}

/// Erst die Gruppe, dann die Rechte: das setgid-Bit bleibt nur bei einer Gruppe des Anwenders stehen.
QString anwenden(int deskriptor, const QString& pfad, Art art, const QString& gruppe)
{
    if (!gruppe.isEmpty()) {
        const Gruppe g = gruppeSuchen(gruppe);
        if (!g.fehler.isEmpty())
            return g.fehler;
        // The owner value -1 leaves the owner unchanged; only the group is replaced.
        if (::fchown(deskriptor, uid_t(-1), g.id) != 0)
            return rechtefehler(pfad, errno);
    }
    // Unlike the mode given when a file is created, the mode set by fchmod is not reduced by the
    // umask.
    if (::fchmod(deskriptor, modus(art, !gruppe.isEmpty())) != 0)
        return rechtefehler(pfad, errno);
    return {};
}

/// Über einen eigenen Deskriptor, damit ein untergeschobener Verweis nicht das Ziel der Rechte wird.
QString pfadSchuetzen(const QString& pfad, Art art, const QString& gruppe)
{
    // O_NOFOLLOW makes the call fail if the last path component is a symbolic link. Read access is
    // enough, because fchown and fchmod depend on ownership and not on the open mode, and folders
    // can only be opened this way.
    const int deskriptor = ::open(QFile::encodeName(pfad).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (deskriptor < 0)
        return rechtefehler(pfad, errno);
    // The error text is complete before close runs, so close cannot overwrite the errno it was
    // built from.
    const QString fehler = anwenden(deskriptor, pfad, art, gruppe);
    ::close(deskriptor);
    return fehler;
}

#endif

} // namespace

namespace Dateirechte {

QString gruppePruefen(const QString& gruppe)
{
    if (gruppe.isEmpty())
        return {};
#ifdef Q_OS_UNIX
    return gruppeSuchen(gruppe).fehler;
#else
    return QStringLiteral("Eine Gruppe für die Dateien (\"%1\") gibt es nur unter Unix.").arg(gruppe);
#endif
}

QString dateiSchuetzen(QFileDevice& datei, const QString& gruppe)
{
#ifdef Q_OS_UNIX
    if (!datei.isOpen() || datei.handle() < 0)
        return QStringLiteral("Die Datei %1 ist nicht geöffnet.").arg(anzeigepfad(datei.fileName()));
    return anwenden(datei.handle(), datei.fileName(), Art::Datei, gruppe);
#else
    return gruppePruefen(gruppe);
#endif
}

QString dateiSchuetzen(const QString& pfad, const QString& gruppe)
{
#ifdef Q_OS_UNIX
    return pfadSchuetzen(pfad, Art::Datei, gruppe);
#else
    Q_UNUSED(pfad);
    return gruppePruefen(gruppe);
#endif
}

QString ordnerAnlegen(const QString& pfad, const QString& gruppe)
{
    const QString ordner = QDir::cleanPath(QFileInfo(pfad).absoluteFilePath());
    if (QFileInfo(ordner).isDir())
        return {};
    // Eine unbrauchbare Gruppe fällt auf, bevor irgend etwas angelegt ist.
    if (const QString fehler = gruppePruefen(gruppe); !fehler.isEmpty())
        return fehler;
    const QString nichtAngelegt = QStringLiteral("Der Ordner %1 kann nicht angelegt werden").arg(anzeigepfad(ordner));
#ifdef Q_OS_UNIX
    // Auch jeder fehlende Ordner darüber (etwa Stick/Verein/Sicherungen): mit mkpath erhielte er
    // die Rechte der umask, unter 000 für jeden beschreibbar, und ein anderer könnte den
    // Sicherungsordner darin austauschen.
    QStringList fehlend;
    for (QString teil = ordner; !QFileInfo::exists(teil); teil = QFileInfo(teil).absolutePath()) {
        fehlend.prepend(teil);
        if (QFileInfo(teil).absolutePath() == teil)
            break;
    }
    for (const QString& teil : std::as_const(fehlend)) {
        // Von Anfang an nur für den Besitzer: die umask kann Rechte nur wegnehmen, nie hinzufügen.
        if (::mkdir(QFile::encodeName(teil).constData(), S_IRWXU) != 0 && errno != EEXIST)
            return nichtAngelegt + QStringLiteral(": ") + systemfehler(errno);
        if (const QString fehler = pfadSchuetzen(teil, Art::Ordner, gruppe); !fehler.isEmpty())
            return fehler;
    }
    if (!QFileInfo(ordner).isDir())
        return nichtAngelegt + QLatin1Char('.');
    return {};
#else
    if (!QDir().mkpath(QFileInfo(ordner).absolutePath()))
        return nichtAngelegt + QLatin1Char('.');
    return QDir().mkdir(ordner) ? QString() : nichtAngelegt + QLatin1Char('.');
#endif
}

}
