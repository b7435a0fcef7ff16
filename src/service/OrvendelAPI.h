#pragma once

#include "OrvendelWorker.h"
#include "PushesIterator.h"
#include "RecordIterator.h"
#include "ResultCallback.h"
#include "TransferProgress.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <memory>

class FileUploader;

// The service's REST operations for one signed-in account. Every operation starts one
// request worker and returns it at once; the outcome reaches the result callback.
class OrvendelAPI : public QObject
{
    Q_OBJECT
public:
    using Worker = QPointer<OrvendelWorker>;

    // baseUrl is the API address (…/v2). Every request, upload and listing of
    // this client goes through `network`, which must outlive the client.
    OrvendelAPI(QNetworkAccessManager *network, const QString &key, const QString &baseUrl,
                QObject *parent = nullptr);

    QNetworkAccessManager *network() const { return manager; }
    const QString &apiKey() const { return key; }
    const QString &baseUrl() const { return base; }
    // The last user-info reply, or null when that reply was an error envelope.
    const QJsonValue &userData() const { return user; }

    static QString targetKeyForType(int recordKind);
    static QString encoded(const QString &identifier);

    Worker getUserInfo(ResultCallback rc);
    Worker createDevice(const QString &nickname, const QString &fingerprint,
                        const QString &manufacturer, const QString &model, ResultCallback rc);
    Worker setDeviceNick(const QString &iden, const QString &nickname, ResultCallback rc);
    Worker deleteDevice(const QString &iden, ResultCallback rc);

    Worker createContact(const QString &name, const QString &email, ResultCallback rc);
    Worker setContactName(const QString &iden, const QString &name, ResultCallback rc);
    Worker deleteContact(const QString &iden, ResultCallback rc);
    Worker getChannelInfo(const QString &tag, ResultCallback rc);
    Worker subscribeChannel(const QString &tag, ResultCallback rc);
    Worker unsubscribeFrom(const QString &iden, ResultCallback rc);

    // A null title (or name) is sent as ""; a null body, url or address is left out.
    Worker pushNote(const QString &device, int deviceType, const QString &title,
                    const QString &body, ResultCallback rc);
    Worker pushLink(const QString &device, int deviceType, const QString &title, const QString &url,
                    ResultCallback rc);
    Worker pushAddress(const QString &device, int deviceType, const QString &name,
                       const QString &address, ResultCallback rc);
    // A new list's items go out as their texts; the service stores them unchecked.
    Worker pushList(const QString &device, int deviceType, const QString &title,
                    const QStringList &items, ResultCallback rc);
    Worker sendPush(const QJsonObject &push, ResultCallback rc);
    // File pushes: the uploader reads the file at `url` (removed afterwards when
    // deleteWhenDone), or sends `data` from memory.
    QPointer<FileUploader> pushFile(const QString &device, int deviceType, const QString &name,
                                    const QString &type, const QUrl &url, ResultCallback rc,
                                    ProgressHandler progress);
    QPointer<FileUploader> pushFile(const QString &device, int deviceType, const QString &name,
                                    const QString &type, const QByteArray &data, ResultCallback rc,
                                    ProgressHandler progress);
    QPointer<FileUploader> pushFile(const QString &device, int deviceType, const QString &name,
                                    const QString &type, const QUrl &url, bool deleteWhenDone,
                                    ResultCallback rc, ProgressHandler progress);
    Worker dismissPush(const QString &iden, ResultCallback rc);
    Worker undismissPush(const QString &iden, ResultCallback rc);
    Worker setItems(const QString &iden, const QJsonArray &items, ResultCallback rc);
    Worker deletePush(const QString &iden, ResultCallback rc);

    Worker sendClip(const QString &text, const QString &device, const QString &user,
                    ResultCallback rc);
    // A null triggerAction sends no "trigger_action"; other null members are left out.
    Worker sendDismissal(const QJsonValue &notificationId, const QString &packageName,
                         const QString &notificationTag, const QString &device, const QString &user,
                         const QString &conversationIden, const QString &triggerAction,
                         ResultCallback rc);
    Worker sendDismissal(const QJsonValue &notificationId, const QString &packageName,
                         const QString &notificationTag, const QString &device, const QString &user,
                         const QString &conversationIden, ResultCallback rc);
    Worker replyText(const QString &text, const QString &packageName, const QString &targetDevice,
                     const QString &sourceUser, const QString &sourceDevice,
                     const QString &conversation, ResultCallback rc);

    Worker getPhonebookFor(const QString &deviceIden, ResultCallback rc);

    // Listings: full (time 0) or after a stored modification time. Every object fetched goes
    // to the listing sink (none: nothing is kept).
    using Listing = QPointer<RecordIterator>;
    void setListingSink(std::shared_ptr<ListingSink> listingSink) { sink = std::move(listingSink); }
    Listing getRecordsModifiedAfter(RecordKind kind, double time, ResultCallback rc);
    Listing getDevicesListing(ResultCallback rc);
    Listing getDevicesModifiedAfter(double time, ResultCallback rc);
    Listing getContactsListing(ResultCallback rc);
    Listing getContactsModifiedAfter(double time, ResultCallback rc);
    Listing getGrantsListing(ResultCallback rc);
    Listing getGrantsModifiedAfter(double time, ResultCallback rc);
    Listing getSubscriptionsListing(ResultCallback rc);
    Listing getSubscriptionsModifiedAfter(double time, ResultCallback rc);
    Listing getChannelsListing(ResultCallback rc);
    Listing getChannelsModifiedAfter(double time, ResultCallback rc);
    // target may be null (no filter).
    QPointer<PushesIterator> getPushes(const QString &target, bool undismissed, double time,
                                       ResultCallback rc);

private:
    Worker get(const QString &path, ResultCallback rc);
    Worker post(const QString &path, const QString &body, ResultCallback rc);
    Worker post(const QString &path, const QJsonObject &body, ResultCallback rc);
    Worker remove(const QString &path, ResultCallback rc);
    Worker pushObject(QJsonObject push, const QString &device, int deviceType, ResultCallback rc);
    Worker ephemeral(const QJsonArray &targets, const QJsonObject &message, ResultCallback rc);
    void userInfoCallBack(const QJsonValue &reply);

    QPointer<QNetworkAccessManager> manager;
    QString key;
    QString base;
    QJsonValue user = QJsonValue::Null;
    std::shared_ptr<ListingSink> sink;
};
