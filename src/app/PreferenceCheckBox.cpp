#include "PreferenceCheckBox.h"

#include "Preferences.h"

PreferenceCheckBox::PreferenceCheckBox(Preferences &preferences, const QString &key,
                                       const QString &text, QWidget *parent)
    : QCheckBox(text, parent), prefs(preferences), prefKey(key)
{
    setObjectName(key);
    setAccessibleName(QString(text).remove(QLatin1Char('&')));
    reload();
    // toggled, not clicked: an assistive technology toggles the box without clicking it.
    connect(this, &QCheckBox::toggled, this, [this](bool checked) {
        if (reloading)
            return;
        prefs.setValue(prefKey, checked);
        prefs.sync();
        emit userToggled(checked);
    });
}

void PreferenceCheckBox::reload()
{
    reloading = true;
    setChecked(prefs.boolValue(prefKey));
    reloading = false;
}

#include "moc_PreferenceCheckBox.cpp"
