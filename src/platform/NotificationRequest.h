#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

struct DesktopNotification;

// The arguments of one org.freedesktop.Notifications.Notify call, built from a notification
// and the capabilities the server reported.
struct NotificationRequest {
    // Action keys; an alternate action is AlternateActionPrefix followed by its index.
    static const QString DefaultAction;
    static const QString ButtonAction;
    static const QString AlternateActionPrefix;
    static const QString InlineReplyAction;
    static const QString ReplyWindowAction;

    QString summary;
    QString body;
    QStringList actions;
    QVariantMap hints;

    static NotificationRequest build(const DesktopNotification &notification,
                                     const QStringList &capabilities);
};
