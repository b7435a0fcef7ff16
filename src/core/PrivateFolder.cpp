#include "PrivateFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <sys/stat.h>
#include <unistd.h>

namespace PrivateFolder {

bool isPrivate(const QString &path)
{
    struct stat st;
    if (path.isEmpty() || ::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

bool make(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QString folder = QDir::cleanPath(path);
    const QByteArray name = QFile::encodeName(folder);
    QDir().mkpath(QFileInfo(folder).path());
    ::mkdir(name.constData(), 0700);
    struct stat st;
    if (::lstat(name.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid())
        ::chmod(name.constData(), 0700);
    return isPrivate(folder);
}

QString forSockets()
{
    // Read the variable itself: Qt makes up a folder under /tmp when it is not set.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (isPrivate(runtime))
        return QDir::cleanPath(runtime);
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (cache.isEmpty())
        return QString();
    const QString folder = QDir::cleanPath(cache + QStringLiteral("/lumrik/run"));
    return make(folder) ? folder : QString();
}

} // namespace PrivateFolder
