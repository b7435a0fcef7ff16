#pragma once

#include "StreamRunnerControl.h"

// Stands in for the stream runner where none is installed: remembers the token, opens nothing.
class IdleStreamRunner : public StreamRunnerControl
{
public:
    void start() override { started = true; }
    void setAPIKey(const QString &key) override { apiKey = key; }

    bool started = false;
    QString apiKey;
};
