#pragma once

#include "ServiceError.h"

#include <QJsonValue>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

using SuccessHandler = std::function<void(const QJsonValue &)>;
using ErrorHandler = std::function<void(const ServiceError &)>;

// Context object plus its success and error handlers. The context is held weakly: when it has
// gone, nothing is called. Either handler may be empty.
struct ResultCallback {
    QPointer<QObject> context;
    SuccessHandler onSuccess;
    ErrorHandler onError;

    ResultCallback() = default;
    ResultCallback(QObject *target, SuccessHandler done, ErrorHandler error = {})
        : context(target), onSuccess(std::move(done)), onError(std::move(error))
    {}
};

// Calls handler(object) when both the context and the handler exist. The argument is copied
// first so it stays alive even if the handler drops the caller's copy.
template <typename Handler, typename Arg>
void callIfAlive(const Handler &handler, const QObject *context, const Arg &object)
{
    if (!context || !handler)
        return;
    const Arg kept = object;
    handler(kept);
}
