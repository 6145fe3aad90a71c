/*
 * Reads mode and group with lstat, so a symbolic link reports its own values, and changes the
 * process-wide umask for the lifetime of an object.
 */
#include "Dateimodus.h"

#include <QFile>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool lesen(const QString& pfad, struct stat& info) { return ::lstat(QFile::encodeName(pfad).constData(), &info) == 0; }

} // namespace

int dateimodus(const QString& pfad)
{
    struct stat info { };
    // The mask removes the file type and keeps the permission, setuid, setgid and sticky bits.
    return lesen(pfad, info) ? int(info.st_mode & 07777) : -1;
}

qint64 dateigruppe(const QString& pfad)
{
    struct stat info { };
    return lesen(pfad, info) ? qint64(info.st_gid) : -1;
}

QString eigeneGruppe()
{
    const group* g = ::getgrgid(::getegid());
    return g ? QString::fromLocal8Bit(g->gr_name) : QString();
}

UmaskFuerTest::UmaskFuerTest(mode_t maske)
    : m_vorher(::umask(maske))
{
}

UmaskFuerTest::~UmaskFuerTest() { ::umask(m_vorher); }
