#include "Autostart.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

// An Exec argument: always quoted, with the characters that quoting reserves escaped; then
// the escapes of a desktop entry string value (backslash) and of field codes (percent).
QString execArgument(const QString &value)
{
    QString quoted;
    for (const QChar c : value) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    quoted.replace(QLatin1String("\\"), QLatin1String("\\\\"));
    quoted.replace(QLatin1String("%"), QLatin1String("%%"));
    return u'"' + quoted + u'"';
}

} // namespace

Autostart::Autostart(const QString &programPath, const QString &filePath)
    : program(programPath.isEmpty() ? QCoreApplication::applicationFilePath() : programPath),
      path(filePath.isEmpty() ? defaultFilePath() : filePath)
{}

QString Autostart::defaultFilePath()
{
    QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // Base directories must be absolute; Qt passes a relative XDG_CONFIG_HOME through.
    if (config.isEmpty() || QDir::isRelativePath(config))
        config = QDir::homePath() + QLatin1String("/.config");
    return config + QLatin1String("/autostart/lumrik.desktop");
}

QString Autostart::entryFor(const QString &programPath)
{
    if (programPath.contains(u'\n') || programPath.contains(u'\r'))
        return QString();
    return QLatin1String("[Desktop Entry]\n"
                         "Type=Application\n"
                         "Name=Lumrik\n"
                         "Comment=Start Lumrik at login\n"
                         "Exec=") +
           execArgument(programPath) +
           QLatin1String("\n"
                         "Terminal=false\n"
                         "X-GNOME-Autostart-enabled=true\n");
}

bool Autostart::isEnabled() const
{
    return QFileInfo(path).isFile();
}

bool Autostart::setEnabled(bool enabled)
{
    if (!enabled) {
        const QFileInfo info(path);
        if (!info.exists() && !info.isSymLink())
            return true;
        return QFile::remove(path);
    }
    const QString entry = entryFor(program);
    if (entry.isEmpty() || !QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(entry.toUtf8());
    return file.commit();
}
