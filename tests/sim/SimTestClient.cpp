#include "SimTestClient.h"

#include <QJsonDocument>
#include <QNetworkRequest>
#include <QSignalSpy>

SimTestClient::SimTestClient(const QString &baseUrl, const QString &token)
    : m_baseUrl(baseUrl), m_authorization(clientAuthorization(token))
{}

QByteArray SimTestClient::clientAuthorization(const QString &token)
{
    return "Basic " + token.toUtf8().toBase64();
}

QNetworkReply *SimTestClient::start(const QByteArray &method, const QString &path,
                                    const QByteArray &body)
{
    QNetworkRequest request(QUrl(m_baseUrl + path, QUrl::StrictMode));
    request.setRawHeader("Accept", "application/json");
    request.setRawHeader("Content-Type", "application/json");
    request.setRawHeader("User-Agent", "Lumrik for Orvendel");
    if (!m_authorization.isEmpty())
        request.setRawHeader("Authorization", m_authorization);
    return m_nam.sendCustomRequest(request, method, body);
}

SimTestReply SimTestClient::collect(QNetworkReply *reply)
{
    SimTestReply result;
    if (!reply->isFinished()) {
        QSignalSpy finished(reply, &QNetworkReply::finished);
        finished.wait(20000);
    }
    result.finished = reply->isFinished();
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.error = reply->error();
    result.contentType = reply->rawHeader("Content-Type");
    result.contentLength = reply->rawHeader("Content-Length");
    if (reply->isOpen())
        result.body = reply->readAll();
    result.json = QJsonDocument::fromJson(result.body).object();
    reply->deleteLater();
    return result;
}

SimTestReply SimTestClient::send(const QByteArray &method, const QString &path,
                                 const QByteArray &body)
{
    return collect(start(method, path, body));
}

SimTestReply SimTestClient::post(const QString &path, const QJsonObject &body)
{
    return send("POST", path, QJsonDocument(body).toJson(QJsonDocument::Compact));
}
