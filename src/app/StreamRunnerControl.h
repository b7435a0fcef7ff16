#pragma once

#include <QString>

// What the application object needs of the event stream runner: start it at launch and
// hand it the account's token (a null token closes the stream).
class StreamRunnerControl
{
public:
    virtual ~StreamRunnerControl() = default;
    virtual void start() = 0;
    virtual void setAPIKey(const QString &key) = 0;
};
