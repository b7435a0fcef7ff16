#pragma once

#include "SimAccount.h"
#include "SimHttpRequest.h"
#include "SimHttpResponse.h"

class SimPushFactory;
class SimRouter;
class SimServiceUrls;

// The REST operations under "/v2": the account's collections, their listings, pushes,
// ephemerals, channel information and phone books. Every route needs a valid access token.
// Objects go out with their service paths made full addresses (SimServiceUrls).
class SimRestApi
{
public:
    static constexpr int MaxPageSize = 500;

    SimRestApi(SimAccount *account, SimPushFactory *pushes, const SimServiceUrls *urls);
    void install(SimRouter *router);

private:
    SimHttpResponse list(SimAccount::Kind kind, const SimHttpRequest &request) const;
    SimHttpResponse remove(SimAccount::Kind kind, const QString &iden);
    SimHttpResponse userInfo() const;
    SimHttpResponse createDevice(const SimHttpRequest &request);
    SimHttpResponse updateDevice(const QString &iden, const SimHttpRequest &request);
    SimHttpResponse createContact(const SimHttpRequest &request);
    SimHttpResponse updateContact(const QString &iden, const SimHttpRequest &request);
    SimHttpResponse channelInfo(const SimHttpRequest &request) const;
    SimHttpResponse subscribe(const SimHttpRequest &request);
    SimHttpResponse createPush(const SimHttpRequest &request);
    SimHttpResponse updatePush(const QString &iden, const SimHttpRequest &request);
    SimHttpResponse ephemeral(const SimHttpRequest &request);
    SimHttpResponse phonebook(const QString &deviceIden) const;
    SimHttpResponse reply(const QJsonObject &object) const;

    SimAccount *m_account;
    SimPushFactory *m_pushes;
    const SimServiceUrls *m_urls;
};
