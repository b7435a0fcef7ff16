#pragma once

#include <QJsonObject>
#include <QString>

class DesktopNotifications;

// Shows the notifications that phones of the account mirror to the desktop, stacks those of one
// conversation, and withdraws them when the phone reports them dismissed.
class MirrorNotifier
{
public:
    // Not owned; may be null.
    explicit MirrorNotifier(DesktopNotifications *center);

    void showMirror(const QJsonObject &mirror);
    void dismiss(const QJsonObject &dismissal);

    // Whether two mirror-related objects denote the same phone notification.
    static bool mirrorsMatch(const QJsonObject &a, const QJsonObject &b);
    // At most 100 UTF-16 code units (99 rather than half a surrogate pair), then "..." when
    // it was longer.
    static QString truncatedBody(const QString &body);

private:
    DesktopNotifications *center;
};
