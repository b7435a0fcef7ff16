#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

// Generated service objects with realistic text, sizes and spread, the same on every run.
class PushFixture
{
public:
    static QList<QJsonObject> pushes(int count);
    static QString contactEmail(int index);
    static constexpr int ContactCount = 50;
    static constexpr double FirstCreated = 1600000000.0;
};
