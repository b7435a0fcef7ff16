#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

// One injected misbehaviour: which requests it hits and what happens to them.
struct SimFault {
    enum class Kind {
        Delay,         // answer normally after delayMs
        Status,        // answer `status` with an error envelope carrying `message`
        Html,          // answer `status` with an HTML page instead of JSON
        Empty,         // answer `status` with an empty body
        CloseMidReply, // carry out the request, send the headers and half the body, then close
        HugeBody,      // answer 200 with a valid JSON object of about `size` bytes
        Drop,          // close the connection without any answer
        Body,          // answer `status` with `body` as it stands (application/json)
        Redirect,      // answer `status` (a 3xx) with `body` as the Location header
        Endless,       // answer 200 announcing `size` bytes (no length when 0), then send filler
                       // without end until the client goes
        Trickle,       // answer 200 announcing `size` bytes (no length when 0), then send one
                       // byte every `intervalMs` until the client goes
    };

    Kind kind = Kind::Status;
    QByteArray method;     // empty: any method
    QString pathContains;  // matched against the raw path and query; empty: any
    int skip = 0;          // matching requests let through before the fault starts
    int count = 1;         // matching requests affected; -1: all of them
    int delayMs = 0;       // added before any answer, for every kind
    int intervalMs = 1000; // between the bytes of a trickle
    int status = 500;
    QString message;
    qint64 size = 32 * 1024 * 1024;
    QByteArray body;

    static SimFault delay(const QByteArray &method, const QString &path, int ms);
    static SimFault error(const QByteArray &method, const QString &path, int status,
                          const QString &message = QString());
    static SimFault make(Kind kind, const QByteArray &method, const QString &path);

    // {"kind":
    // "delay"|"status"|"html"|"empty"|"close"|"huge"|"drop"|"body"|"redirect"|"endless"|"trickle",
    //  "method",
    //  "path",
    //  "skip", "count", "delay_ms", "interval_ms", "status", "message", "size", "body"}
    static bool fromJson(const QJsonObject &json, SimFault *fault, QString *error);
    QJsonObject toJson() const;
    static QString kindName(Kind kind);
};
