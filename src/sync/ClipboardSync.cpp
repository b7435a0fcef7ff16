#include "ClipboardSync.h"

#include "Clipboard.h"
#include "OrvendelAPI.h"
#include "Preferences.h"
#include "SessionState.h"

ClipboardSync::ClipboardSync(Preferences &p, const SessionState *s, Clipboard *c, QObject *parent)
    : QObject(parent), prefs(p), session(s), clipboard(c), seenCount(c ? c->changeCount() : 0),
      pending(this)
{
    pending.setSingleShot(true);
    pending.setInterval(CheckDelay);
    // Precise: a coarse timer may fire early, and two clips must stay 3 seconds apart.
    pending.setTimerType(Qt::PreciseTimer);
    connect(&pending, &QTimer::timeout, this, &ClipboardSync::checkClipboard);
    if (clipboard)
        clipboard->watchChanges(this, [this] { clipboardChanged(); });
}

void ClipboardSync::clipboardChanged()
{
    // Not re-armed by later changes: a burst of copies still sends its last text 3 s after
    // the first, and a steady stream of copies one clip every 3 s.
    if (!pending.isActive() && clipboard->changeCount() != seenCount)
        pending.start();
}

void ClipboardSync::checkClipboard()
{
    if (!clipboard)
        return;
    const bool enabled = prefs.universalCopyPaste();
    const qint64 current = clipboard->changeCount();
    if (current == seenCount)
        return;
    // Taken even while the feature is off, so switching it on does not send older copies.
    seenCount = current;
    if (!enabled || !session || session->signedOut())
        return;
    const QString text = clipboard->plainText();
    if (text.isNull())
        return;
    if (OrvendelAPI *api = session->api())
        api->sendClip(text, prefs.thisDevice(), prefs.userIden(), ResultCallback());
}

void ClipboardSync::receiveClip(const QJsonObject &clip)
{
    if (!clipboard)
        return;
    const QJsonValue body = clip.value(QLatin1String("body"));
    const QJsonValue source = clip.value(QLatin1String("source_device_iden"));
    const QString thisDevice = prefs.thisDevice();
    if (!body.isString() || (source.isString() && source.toString() == thisDevice))
        return;
    // The count after our own write is taken as seen, so the next poll does not echo it.
    seenCount = clipboard->writePlainText(body.toString());
}

#include "moc_ClipboardSync.cpp"
