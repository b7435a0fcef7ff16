#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// One desktop notification: what is shown, the data that says what an activation does,
// and, once activated, how the user activated it.
struct DesktopNotification {
    enum ActivationType {
        ActivationNone = 0,
        ContentsClicked = 1,
        ActionButtonClicked = 2,
        Replied = 3,
    };

    // Ours; the center assigns a fresh one on delivery when it is empty. Delivering again
    // with the identifier of a notification still shown replaces it.
    QString identifier;

    QString title;
    QString subtitle;
    QString informativeText;
    // Any non-empty value plays the desktop's default message sound.
    QString soundName;

    bool hasActionButton = false;
    QString actionButtonTitle;
    bool hasReplyButton = false;
    QString responsePlaceholder;

    // "pushdata" (QVariantMap) and "payload" (QByteArray).
    QVariantMap userInfo;

    QImage senderImage;
    QStringList alternateActionTitles;
    bool alwaysShowAlternateActions = false;

    // Set on the copy handed to the listener.
    ActivationType activationType = ActivationNone;
    QString response;
    int alternateActionIndex = -1;
};
