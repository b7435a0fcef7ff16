#pragma once

#include <QString>

// Launch at login as an XDG autostart entry: the file lumrik.desktop in the autostart folder
// of the user's configuration folder ($XDG_CONFIG_HOME, else ~/.config).
class Autostart
{
public:
    // program: the executable the entry starts; empty means this process's executable.
    explicit Autostart(const QString &program = QString(), const QString &filePath = QString());

    static QString defaultFilePath();
    // The desktop entry that starts program, or an empty string when the path cannot be
    // written into an Exec line (a line break in it).
    static QString entryFor(const QString &program);

    const QString &filePath() const { return path; }
    bool isEnabled() const;
    // Writes or removes the entry; false when the file system refused.
    bool setEnabled(bool enabled);

private:
    QString program;
    QString path;
};
