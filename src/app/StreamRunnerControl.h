#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>

// What the application object needs of the event stream runner: start it at launch and
// hand it the account's token (a null token closes the stream).
class StreamRunnerControl : public QObject
{
    Q_OBJECT
public:
    virtual void start() = 0;
    virtual void setAPIKey(const QString &key) = 0;

signals:
    // Every mirrored phone notification, shown or not (for watchers other than the desktop).
    void mirrorReceived(const QJsonObject &mirror);
};
