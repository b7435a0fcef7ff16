#pragma once

#include "ResultCallback.h"
#include "TransferProgress.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <functional>

// Collects what reaches a transfer's handlers.
class TransferOutcome : public QObject
{
public:
    struct Report {
        qint64 done;
        qint64 total;
        QString type;
    };

    QList<QJsonValue> replies;
    QList<ServiceError> errors;
    QList<Report> progress;
    std::function<void()> onProgress; // runs after each report is recorded

    ResultCallback rc()
    {
        return ResultCallback(
            this, [this](const QJsonValue &reply) { replies.append(reply); },
            [this](const ServiceError &error) { errors.append(error); });
    }
    ProgressHandler progressHandler()
    {
        return [this](qint64 done, qint64 total, const QString &type) {
            progress.append({done, total, type});
            if (onProgress)
                onProgress();
        };
    }
    int total() const { return int(replies.size() + errors.size()); }
    QJsonObject reply() const { return replies.value(0).toObject(); }
    QString errorMessage() const
    {
        return reply()
            .value(QLatin1String("error"))
            .toObject()
            .value(QLatin1String("message"))
            .toString();
    }
};
