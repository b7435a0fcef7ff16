#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>

class QObject;

// The system clipboard as clipboard sync sees it: plain text and a count of changes.
class Clipboard
{
public:
    virtual ~Clipboard() = default;

    // Grows by one for every change of the contents, ours included.
    virtual qint64 changeCount() const = 0;
    // Null when the clipboard offers no plain text to share.
    virtual QString plainText() const = 0;
    // Replaces the contents by plain text only and answers the change count after the write,
    // so the caller can take it as already seen.
    virtual qint64 writePlainText(const QString &text) = 0;
    // Calls the handler on the main thread after each change that grows the count, until the
    // context object is destroyed.
    virtual void watchChanges(QObject *context, std::function<void()> handler) = 0;
};
