#pragma once

#include <QString>
#include <QTemporaryDir>
#include <memory>

class Preferences;

// A temporary folder for one test's files. While it exists the preferences are kept in a file
// inside it (preferences() is an instance on that file), with the defaults of a first launch
// registered (or none); the store goes into storeFolder(). Afterwards the preferences path and the
// registered defaults are cleared.
class TestSandbox
{
public:
    enum Defaults { LaunchDefaults, NoDefaults };

    explicit TestSandbox(Defaults defaults = LaunchDefaults,
                         const QString &preferencesFile = QStringLiteral("lumrik.ini"));
    ~TestSandbox();
    TestSandbox(const TestSandbox &) = delete;
    TestSandbox &operator=(const TestSandbox &) = delete;

    bool isValid() const { return dir.isValid(); }
    QString path() const { return dir.path(); }
    QString filePath(const QString &name) const { return dir.filePath(name); }
    QString storeFolder() const { return dir.filePath(QStringLiteral("data")); }
    Preferences &preferences() const { return *prefs; }

private:
    QTemporaryDir dir;
    std::unique_ptr<Preferences> prefs;
};
