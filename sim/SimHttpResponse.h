#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>

// A reply to send, plus how to misbehave while sending it (used by fault injection).
struct SimHttpResponse {
    enum class Delivery {
        Normal,
        CloseMidBody, // headers with the full Content-Length, half the body, then close
        Drop,         // close the connection without answering
        Endless,      // after the head, filler bytes until the client closes the connection
        Trickle,      // after the head, one byte every trickleMs until the client closes it
    };

    int status = 200;
    QByteArray contentType = "application/json; charset=utf-8";
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;
    int delayMs = 0;
    int trickleMs = 0;
    Delivery delivery = Delivery::Normal;
    bool closeConnection = false;
    // No Content-Length: the body ends when the connection closes.
    bool omitContentLength = false;

    static SimHttpResponse json(const QJsonObject &object, int status = 200);
    // {"error": {"message": message, "type": type}}
    static SimHttpResponse error(int status, const QString &message,
                                 const QString &type = QString());
    static QJsonObject errorEnvelope(const QString &message, const QString &type = QString());
    static QByteArray reasonPhrase(int status);
};
