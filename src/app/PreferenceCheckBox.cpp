#include "PreferenceCheckBox.h"

#include "Preferences.h"

PreferenceCheckBox::PreferenceCheckBox(const QString &key, const QString &text, QWidget *parent)
    : QCheckBox(text, parent), prefKey(key)
{
    setObjectName(key);
    setAccessibleName(text);
    reload();
    // Connected before any other receiver, so they see the new value stored.
    connect(this, &QCheckBox::clicked, this, [this](bool checked) {
        Preferences prefs;
        prefs.setValue(prefKey, checked);
        prefs.sync();
    });
}

void PreferenceCheckBox::reload()
{
    setChecked(Preferences().boolValue(prefKey));
}
