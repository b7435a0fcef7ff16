#pragma once

#include "ServiceError.h"

#include <QJsonValue>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

using SuccessHandler = std::function<void(const QJsonValue &)>;
using ErrorHandler = std::function<void(const ServiceError &)>;

// Target object plus its success and error handlers. The target is held weakly: when it has
// gone, nothing is called. Either handler may be empty.
struct ResultCallback {
    QPointer<QObject> sender;
    SuccessHandler callback;
    ErrorHandler errback;

    ResultCallback() = default;
    ResultCallback(QObject *target, SuccessHandler done, ErrorHandler error = {})
        : sender(target), callback(std::move(done)), errback(std::move(error))
    {}
};
