#include "TestSandbox.h"

#include "Preferences.h"

TestSandbox::TestSandbox(Defaults defaults, const QString &preferencesFile)
{
    Preferences::setDefaultFilePath(dir.filePath(preferencesFile));
    prefs = std::make_unique<Preferences>(dir.filePath(preferencesFile));
    Preferences::clearRegisteredDefaults();
    if (defaults == LaunchDefaults)
        Preferences::registerDefaults(Preferences::launchDefaults());
}

TestSandbox::~TestSandbox()
{
    Preferences::setDefaultFilePath(QString());
    Preferences::clearRegisteredDefaults();
}
