#include "Preferences.h"

#include "PrivateFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#ifndef LUMRIK_BUILD_NUMBER
#define LUMRIK_BUILD_NUMBER 11
#endif

namespace {

QString &fileOverride()
{
    static QString path;
    return path;
}

QVariantMap &registered()
{
    static QVariantMap map;
    return map;
}

} // namespace

int Preferences::buildNumber()
{
    return LUMRIK_BUILD_NUMBER;
}

QVariantMap Preferences::launchDefaults(const QString &platformName)
{
    return {
        {ApiKey, QString()},
        {ThisDevice, QString()},
        {CurrentBuild, buildNumber()},
        {UseDownloadsFolder, true},
        {ShowMirrored, true},
        {ShowPushes, true},
        {UniversalCopyPaste, true},
        {ShowInDock, true},
        {LaunchAtLogin, false},
        {ShowQuickActionsTip, true},
        {AutoDownload, true},
        {PanelAsWindow, platformName.startsWith(QLatin1String("wayland"))},
    };
}

Preferences::Preferences() : Preferences(defaultFilePath()) {}

Preferences::Preferences(const QString &filePath)
    : settings(std::make_unique<QSettings>(filePath, QSettings::IniFormat))
{}

Preferences::~Preferences() = default;

void Preferences::setDefaultFilePath(const QString &filePath)
{
    fileOverride() = filePath;
}

QString Preferences::defaultFilePath()
{
    if (!fileOverride().isEmpty())
        return fileOverride();
    // GenericConfigLocation honours XDG_CONFIG_HOME.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/lumrik/lumrik.ini");
}

QString Preferences::fileName() const
{
    return settings->fileName();
}

void Preferences::registerDefaults(const QVariantMap &defaults)
{
    for (auto it = defaults.cbegin(); it != defaults.cend(); ++it)
        registered().insert(it.key(), it.value());
}

void Preferences::clearRegisteredDefaults()
{
    registered().clear();
}

bool Preferences::contains(const QString &key) const
{
    return settings->contains(key);
}

QVariant Preferences::value(const QString &key) const
{
    if (settings->contains(key))
        return settings->value(key);
    return registered().value(key);
}

QString Preferences::string(const QString &key) const
{
    return value(key).toString();
}

QByteArray Preferences::data(const QString &key) const
{
    return value(key).toByteArray();
}

bool Preferences::boolValue(const QString &key) const
{
    return value(key).toBool();
}

int Preferences::integer(const QString &key) const
{
    return value(key).toInt();
}

double Preferences::doubleValue(const QString &key) const
{
    return value(key).toDouble();
}

void Preferences::setValue(const QString &key, const QVariant &value)
{
    settings->setValue(key, value);
}

void Preferences::remove(const QString &key)
{
    settings->remove(key);
}

void Preferences::sync()
{
    // The account's name, e-mail and devices are in the file: like the store, a file only the
    // user may read in a folder only the user may enter.
    PrivateFolder::make(QFileInfo(settings->fileName()).absolutePath());
    settings->sync();
    if (settings->status() != QSettings::NoError)
        qWarning("preferences: could not write %s", qPrintable(settings->fileName()));
    QFile::setPermissions(settings->fileName(), QFile::ReadOwner | QFile::WriteOwner);
}
