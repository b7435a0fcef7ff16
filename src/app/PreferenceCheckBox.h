#pragma once

#include <QCheckBox>
#include <QString>

class Preferences;

// A check box bound to a bool key of the preferences store: it shows the stored value and
// writes (and flushes) the new state whenever the user toggles it (a click, the keyboard or
// an assistive technology's toggle), then emits userToggled().
class PreferenceCheckBox : public QCheckBox
{
    Q_OBJECT
public:
    // The preferences outlive the box.
    PreferenceCheckBox(Preferences &preferences, const QString &key, const QString &text,
                       QWidget *parent = nullptr);

    const QString &key() const { return prefKey; }
    // Reads the stored value again, without writing it or emitting userToggled().
    void reload();

signals:
    // The user changed the option; the new value is stored by then.
    void userToggled(bool checked);

private:
    Preferences &prefs;
    QString prefKey;
    bool reloading = false;
};
