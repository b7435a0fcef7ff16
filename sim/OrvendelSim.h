#pragma once

#include "SimAccount.h"
#include "SimFault.h"
#include "SimFaults.h"
#include "SimHttpRequest.h"
#include "SimHttpResponse.h"
#include "SimPushFactory.h"
#include "SimRequestLog.h"
#include "SimRestApi.h"
#include "SimRouter.h"
#include "SimServiceUrls.h"
#include "SimStorage.h"

#include <QJsonObject>
#include <QObject>
#include <QStringList>
#include <memory>

class SimChaos;
class SimHttpServer;
class SimStreamServer;
class SimControlApi;

// The local Orvendel service: REST under "/v2" on 127.0.0.1, the event stream on its own
// port, and a control interface for tests and the demo (act as a friend or another device,
// inject faults, read the request log). The files of pushes, pictures and the two map
// services are served on the same port. Starts with the demo account; load another before or
// after start().
class OrvendelSim : public QObject
{
    Q_OBJECT
public:
    explicit OrvendelSim(QObject *parent = nullptr);
    ~OrvendelSim() override;

    // Port 0 picks free ports. False when a port cannot be bound.
    bool start(quint16 port = 0, quint16 streamPort = 0);
    bool isRunning() const;
    quint16 port() const;
    quint16 streamPort() const;

    QString apiUrl() const;    // http://127.0.0.1:P/v2
    QString webUrl() const;    // http://127.0.0.1:P
    QString streamUrl() const; // ws://127.0.0.1:Q
    QString clientId() const;
    QString mapSearchUrl() const;
    QString staticMapUrl() const;
    QString accessToken() const { return m_account->accessToken(); }
    // "LUMRIK_API_URL=...", ... one line per address a client needs.
    QStringList environmentLines() const;

    SimAccount *account() const { return m_account; }
    // Replaces the account; it also becomes the state that reset() returns to.
    bool loadAccount(const QJsonObject &file, QString *error = nullptr);
    bool loadAccountFile(const QString &path, QString *error = nullptr);
    // Back to the loaded account, no faults, an empty request log.
    void reset();

    // A push made by someone else (see SimPushFactory::createAs): the stored push, or an
    // error envelope.
    QJsonObject createPushAs(const QString &sender, const QJsonObject &push);
    SimPushFactory *pushFactory() { return &m_pushes; }
    // Makes the service paths of an object full addresses, as replies carry them.
    const SimServiceUrls &serviceUrls() const { return m_urls; }

    int injectFault(const SimFault &fault);
    void removeFault(int id);
    void clearFaults();
    QJsonArray faults() const { return m_faults.toJson(); }
    // Faults picked at random for every REST request and the stream, while it is on.
    SimChaos *chaos() const { return m_chaos; }

    // Requests received on the REST and web routes (not the control routes), oldest first.
    const QList<SimHttpRequest> &requests() const { return m_log.entries(); }
    const SimRequestLog &requestLog() const { return m_log; }
    void clearRequests() { m_log.clear(); }

    // Extension points for the parts that come later (storage, authorization page).
    SimRouter *router() { return &m_router; }
    SimStreamServer *stream() const { return m_stream; }
    // Upload slots and stored files.
    SimStorage *storage() { return &m_storage; }
    SimHttpServer *httpServer() const { return m_http; }
    void setMaxBodySize(qint64 bytes);

signals:
    void requestReceived(const SimHttpRequest &request);
    // A reply held back by a delay fault has been sent, or the client closed its connection
    // before: nothing more comes of that request.
    void heldReplyEnded();

private:
    SimHttpResponse handle(const SimHttpRequest &request);

    SimAccount *m_account;
    SimHttpServer *m_http;
    SimStreamServer *m_stream;
    SimChaos *m_chaos;
    QJsonObject m_initialAccount;
    SimPushFactory m_pushes;
    SimServiceUrls m_urls;
    SimRestApi m_rest;
    std::unique_ptr<SimControlApi> m_control;
    SimRouter m_router;
    SimStorage m_storage;
    SimFaults m_faults;
    SimRequestLog m_log;
};
