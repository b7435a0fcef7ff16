#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <functional>

// Account files may name the service's own files and pictures by path alone
// ("/files/sample-jpeg-1/photo.jpg", "/images/avatars/1.png"), so that one file serves on any
// port. Replies name them with the service's address, as the real service names its hosts.
// Only "file_url", "image_url" and "sender_image_url" are read this way; link targets ("url",
// "website_url") are the user's own and pass unchanged.
class SimServiceUrls
{
public:
    // `webUrl` gives the service's address ("http://127.0.0.1:P").
    explicit SimServiceUrls(std::function<QString()> webUrl) : m_webUrl(std::move(webUrl)) {}

    QString webUrl() const { return m_webUrl(); }
    // The object, with nested objects and arrays, as a reply carries it.
    QJsonObject resolve(const QJsonObject &object) const;
    QJsonArray resolve(const QJsonArray &array) const;

    // A path on this service ("/x"), not a full address nor a network-path reference ("//h").
    static bool isServicePath(const QString &value);

private:
    static bool resolveIn(QJsonObject *object, const QString &base);
    static bool resolveIn(QJsonArray *array, const QString &base);

    std::function<QString()> m_webUrl;
};
