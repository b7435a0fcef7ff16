#include "NotificationRequest.h"

#include "DesktopNotification.h"
#include "NotificationImageData.h"
#include "NotificationText.h"

#include <QCoreApplication>

const QString NotificationRequest::DefaultAction = QStringLiteral("default");
const QString NotificationRequest::ButtonAction = QStringLiteral("action");
const QString NotificationRequest::AlternateActionPrefix = QStringLiteral("alt-");
const QString NotificationRequest::InlineReplyAction = QStringLiteral("inline-reply");
const QString NotificationRequest::ReplyWindowAction = QStringLiteral("reply");

namespace {

QStringList buildActions(const DesktopNotification &notification, bool inlineReply)
{
    QStringList actions{NotificationRequest::DefaultAction,
                        QCoreApplication::translate("NotificationRequest", "Open")};
    // The alternate titles are the choices behind the action button, so they replace it.
    if (!notification.alternateActionTitles.isEmpty()) {
        for (int i = 0; i < notification.alternateActionTitles.size(); ++i) {
            actions << NotificationRequest::AlternateActionPrefix + QString::number(i)
                    << notification.alternateActionTitles.at(i);
        }
    } else if (notification.hasActionButton && !notification.actionButtonTitle.isEmpty()) {
        // A button without a title would show as an empty box; the body click remains.
        actions << NotificationRequest::ButtonAction << notification.actionButtonTitle;
    }
    if (notification.hasReplyButton) {
        actions << (inlineReply ? NotificationRequest::InlineReplyAction
                                : NotificationRequest::ReplyWindowAction)
                << QCoreApplication::translate("NotificationRequest", "Reply");
    }
    return actions;
}

} // namespace

NotificationRequest NotificationRequest::build(const DesktopNotification &notification,
                                               const QStringList &capabilities)
{
    const bool actions = capabilities.contains(QLatin1String("actions"));
    const bool inlineReply = actions && capabilities.contains(QLatin1String("inline-reply"));

    NotificationRequest request;
    // The summary is plain text for every server.
    request.summary = notification.title;
    request.body =
        NotificationText::composeBody(notification.subtitle, notification.informativeText,
                                      capabilities.contains(QLatin1String("body-markup")));
    if (actions)
        request.actions = buildActions(notification, inlineReply);

    if (!notification.soundName.isEmpty())
        request.hints.insert(QStringLiteral("sound-name"), QStringLiteral("message-new-instant"));
    if (!notification.senderImage.isNull()) {
        request.hints.insert(
            QStringLiteral("image-data"),
            QVariant::fromValue(NotificationImageData::fromImage(notification.senderImage)));
    }
    if (inlineReply && notification.hasReplyButton) {
        request.hints.insert(QStringLiteral("x-kde-reply-placeholder-text"),
                             notification.responsePlaceholder);
    }
    return request;
}
