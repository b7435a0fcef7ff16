#pragma once

#include "ServiceError.h"

#include <QJsonValue>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

class AlertPresenter;
class ListingIterator;
class OrvendelAPI;

// The refresh button's work: lists devices, friends, grants, subscriptions and every push
// again, one listing after the other, each started when the one before has succeeded. A
// second press stops it; an error ends it with an alert. The listings keep what they fetch in
// the store, whose announcements redraw the lists.
class RefreshChain : public QObject
{
    Q_OBJECT
public:
    using ApiSource = std::function<OrvendelAPI *()>;

    // alerts (not owned, may be null) shows failures on `window`.
    RefreshChain(ApiSource api, AlertPresenter *alerts, QWidget *window, QObject *parent = nullptr);

    // Starts a refresh when idle, stops the running one otherwise.
    void refresh();
    bool isRunning() const { return running; }
    // Shows an error envelope; true when the reply carried no error.
    bool checkForErrorAndWarn(const QJsonValue &reply);

signals:
    void runningChanged(bool running);

private:
    using Step = std::function<void()>;
    // Starts the listing of step `index`.
    void startStep(int index);
    // A step's success: the next step, or the end.
    void stepDone(int index, const QJsonValue &reply);
    void failed(const ServiceError &error);
    void setPushWorker(ListingIterator *worker);

    ApiSource api;
    AlertPresenter *alerts;
    QPointer<QWidget> window;
    QPointer<ListingIterator> pushWorker;
    bool running = false;
};
