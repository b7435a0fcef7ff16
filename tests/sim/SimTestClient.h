#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QString>

// What came back for one request.
struct SimTestReply {
    bool finished = false;
    int status = 0;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QByteArray contentType;
    QByteArray contentLength; // the header as sent; empty when absent
    QByteArray body;
    QJsonObject json; // empty unless the body is a JSON object

    QString errorMessage() const
    {
        return json.value(QLatin1String("error"))
            .toObject()
            .value(QLatin1String("message"))
            .toString();
    }
};

// A QNetworkAccessManager that sends one request at a time and waits for its reply, with the
// headers the desktop client sends.
class SimTestClient
{
public:
    SimTestClient(const QString &baseUrl, const QString &token);

    SimTestReply send(const QByteArray &method, const QString &path,
                      const QByteArray &body = QByteArray());
    SimTestReply get(const QString &path) { return send("GET", path); }
    SimTestReply post(const QString &path, const QJsonObject &body);
    SimTestReply del(const QString &path) { return send("DELETE", path); }

    // Starts a request without waiting (the caller waits on the reply's finished signal).
    QNetworkReply *start(const QByteArray &method, const QString &path,
                         const QByteArray &body = QByteArray());
    static SimTestReply collect(QNetworkReply *reply);

    // The "Authorization" value sent; empty: none.
    void setAuthorization(const QByteArray &value) { m_authorization = value; }
    static QByteArray clientAuthorization(const QString &token);
    void setTransferTimeout(int ms) { m_nam.setTransferTimeout(ms); }

private:
    QNetworkAccessManager m_nam;
    QString m_baseUrl;
    QByteArray m_authorization;
};
