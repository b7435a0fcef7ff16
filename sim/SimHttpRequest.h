#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QUrlQuery>

// One HTTP request as it arrived on the wire, with its path split into decoded segments.
struct SimHttpRequest {
    QByteArray method;
    QByteArray target; // raw path and query, exactly as sent
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    QHostAddress peer;

    // Decoded path segments: "/v2/devices/a%2Fb" gives {"v2", "devices", "a/b"}.
    QStringList segments() const;
    // The raw path (before "?"), still percent-encoded.
    QByteArray rawPath() const;
    QString path() const;
    // A decoded query value; null when the key is absent.
    QString queryValue(const QString &key) const;
    bool hasQueryValue(const QString &key) const;
    // First header of that name (case-insensitive); empty when absent.
    QByteArray header(const QByteArray &name) const;
    bool hasHeader(const QByteArray &name) const;
};
