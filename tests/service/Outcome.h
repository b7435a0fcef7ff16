/*
 * Lets a test wait on total(), the sum of replies and errors received, and then check which of the
 * two handlers was called and with what.
 */
#pragma once

#include "ResultCallback.h"

#include <QJsonValue>
#include <QList>
#include <QObject>

// Collects what reaches a result callback.
class Outcome : public QObject
{
public:
    QList<QJsonValue> replies;
    QList<ServiceError> errors;

    ResultCallback rc()
    {
        return ResultCallback(
            this, [this](const QJsonValue &reply) { replies.append(reply); },
            [this](const ServiceError &error) { errors.append(error); });
    }
    int total() const { return int(replies.size() + errors.size()); }
};
