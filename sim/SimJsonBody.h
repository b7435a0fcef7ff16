#pragma once

#include "SimHttpResponse.h"

#include <QJsonObject>
#include <optional>

// Reads a request body that must be a JSON object and checks its members, keeping the first
// problem as a 400 reply with an error envelope.
class SimJsonBody
{
public:
    explicit SimJsonBody(const QByteArray &body);
    explicit SimJsonBody(const QJsonObject &object) : m_object(object) {}
    // A body that may be left empty: empty counts as an empty object.
    static SimJsonBody orEmpty(const QByteArray &body);

    bool ok() const { return !m_error; }
    SimHttpResponse error() const { return m_error.value_or(SimHttpResponse()); }
    const QJsonObject &object() const { return m_object; }

    // Each check records a 400 when the member is missing (required) or of another type.
    // A JSON null counts as absent.
    QString requireString(const QString &key);
    std::optional<QString> optionalString(const QString &key);
    std::optional<bool> optionalBool(const QString &key);
    std::optional<double> optionalNumber(const QString &key);
    std::optional<QJsonObject> optionalObject(const QString &key);
    // An array whose items are objects with a text "text" and optionally a boolean "checked";
    // with plainTexts, a text alone is an unchecked item too (as a new push may send them).
    std::optional<QJsonArray> optionalItems(const QString &key, bool plainTexts = false);

    void fail(const QString &message);

private:
    bool present(const QString &key) const;

    QJsonObject m_object;
    std::optional<SimHttpResponse> m_error;
};
