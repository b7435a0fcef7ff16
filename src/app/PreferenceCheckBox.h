#pragma once

#include <QCheckBox>
#include <QString>

// A check box bound to a bool key of the preferences store: it shows the stored value and
// writes (and flushes) the new state whenever the user toggles it, before toggled() reaches
// other receivers of clicked().
class PreferenceCheckBox : public QCheckBox
{
    Q_OBJECT
public:
    PreferenceCheckBox(const QString &key, const QString &text, QWidget *parent = nullptr);

    const QString &key() const { return prefKey; }
    // Reads the stored value again, without emitting clicked().
    void reload();

private:
    QString prefKey;
};
