#include "TargetMatch.h"

#include "CommandTexts.h"

#include <QCoreApplication>

TargetMatch TargetMatch::find(const QList<Entry> &entries, const QString &target)
{
    TargetMatch match;
    for (int i = 0; i < entries.size(); ++i) {
        if (entries.at(i).iden == target) {
            match.index = i;
            return match;
        }
    }
    QList<int> named;
    for (int i = 0; i < entries.size(); ++i) {
        if (entries.at(i).name.compare(target, Qt::CaseInsensitive) == 0)
            named.append(i);
    }
    if (named.size() == 1) {
        match.index = named.first();
        return match;
    }
    match.ambiguous = !named.isEmpty();
    if (named.isEmpty()) {
        match.candidates = entries;
    } else {
        for (int i : named)
            match.candidates.append(entries.at(i));
    }
    return match;
}

QString TargetMatch::errorText(const QString &target) const
{
    QString text =
        ambiguous ? QCoreApplication::translate("TargetMatch",
                                                "lumrik: \"%1\" names more than one target:\n")
        : candidates.isEmpty()
            ? QCoreApplication::translate("TargetMatch",
                                          "lumrik: no target is named \"%1\"; there are none.\n")
            : QCoreApplication::translate("TargetMatch",
                                          "lumrik: no target is named \"%1\"; the targets are:\n");
    text = text.arg(CommandTexts::visible(target));
    for (const Entry &e : candidates)
        text += QStringLiteral("  ") + CommandTexts::line({e.kind, e.name, e.iden});
    return text;
}
