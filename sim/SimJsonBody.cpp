#include "SimJsonBody.h"

#include <QJsonArray>
#include <QJsonDocument>

SimJsonBody SimJsonBody::orEmpty(const QByteArray &body)
{
    return body.trimmed().isEmpty() ? SimJsonBody(QJsonObject()) : SimJsonBody(body);
}

SimJsonBody::SimJsonBody(const QByteArray &body)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        fail(QStringLiteral("Invalid JSON body: %1").arg(parseError.errorString()));
    else if (!document.isObject())
        fail(QStringLiteral("Invalid JSON body: expected an object"));
    else
        m_object = document.object();
}

void SimJsonBody::fail(const QString &message)
{
    if (!m_error)
        m_error = SimHttpResponse::error(400, message, QStringLiteral("invalid_request"));
}

bool SimJsonBody::present(const QString &key) const
{
    const QJsonValue v = m_object.value(key);
    return !v.isUndefined() && !v.isNull();
}

QString SimJsonBody::requireString(const QString &key)
{
    if (!present(key)) {
        fail(QStringLiteral("Missing required member \"%1\"").arg(key));
        return QString();
    }
    return optionalString(key).value_or(QString());
}

std::optional<QString> SimJsonBody::optionalString(const QString &key)
{
    if (!present(key))
        return std::nullopt;
    const QJsonValue v = m_object.value(key);
    if (!v.isString()) {
        fail(QStringLiteral("Member \"%1\" must be a string").arg(key));
        return std::nullopt;
    }
    return v.toString();
}

std::optional<bool> SimJsonBody::optionalBool(const QString &key)
{
    if (!present(key))
        return std::nullopt;
    const QJsonValue v = m_object.value(key);
    if (!v.isBool()) {
        fail(QStringLiteral("Member \"%1\" must be a boolean").arg(key));
        return std::nullopt;
    }
    return v.toBool();
}

std::optional<double> SimJsonBody::optionalNumber(const QString &key)
{
    if (!present(key))
        return std::nullopt;
    const QJsonValue v = m_object.value(key);
    if (!v.isDouble()) {
        fail(QStringLiteral("Member \"%1\" must be a number").arg(key));
        return std::nullopt;
    }
    return v.toDouble();
}

std::optional<QJsonObject> SimJsonBody::optionalObject(const QString &key)
{
    if (!present(key))
        return std::nullopt;
    const QJsonValue v = m_object.value(key);
    if (!v.isObject()) {
        fail(QStringLiteral("Member \"%1\" must be an object").arg(key));
        return std::nullopt;
    }
    return v.toObject();
}

std::optional<QJsonArray> SimJsonBody::optionalItems(const QString &key, bool plainTexts)
{
    if (!present(key))
        return std::nullopt;
    const QJsonValue v = m_object.value(key);
    if (!v.isArray()) {
        fail(QStringLiteral("Member \"%1\" must be an array").arg(key));
        return std::nullopt;
    }
    QJsonArray items;
    for (const QJsonValue &item : v.toArray()) {
        if (plainTexts && item.isString()) {
            items.append(
                QJsonObject{{QStringLiteral("text"), item}, {QStringLiteral("checked"), false}});
            continue;
        }
        const QJsonObject object = item.toObject();
        const QJsonValue checked = object.value(QLatin1String("checked"));
        if (!item.isObject() || !object.value(QLatin1String("text")).isString() ||
            !(checked.isUndefined() || checked.isBool())) {
            fail(QStringLiteral("Each item of \"%1\" must be an object with a string \"text\" "
                                "and a boolean \"checked\"")
                     .arg(key));
            return std::nullopt;
        }
        items.append(QJsonObject{{QStringLiteral("text"), object.value(QLatin1String("text"))},
                                 {QStringLiteral("checked"), checked.toBool()}});
    }
    return items;
}
