#pragma once

#include <QList>
#include <QString>

// Which entry a TARGET given on the command line names: the one whose identifier it is, else
// the one whose shown name it is, case-insensitively. Anything else is a usage error that
// lists the candidates.
struct TargetMatch {
    struct Entry {
        QString kind; // "device", "contact", ...
        QString name;
        QString iden;
    };

    int index = -1;          // the entry named; -1 when none or several are
    bool ambiguous = false;  // several shown names matched
    QList<Entry> candidates; // ambiguous: those that matched; none: every entry

    static TargetMatch find(const QList<Entry> &entries, const QString &target);
    bool found() const { return index >= 0; }
    // The usage error for `target` with one candidate a line.
    QString errorText(const QString &target) const;
};
