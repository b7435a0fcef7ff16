#include "SimServiceUrls.h"

namespace {

bool isAddressMember(const QString &key)
{
    return key == QLatin1String("file_url") || key == QLatin1String("image_url") ||
           key == QLatin1String("sender_image_url");
}

} // namespace

bool SimServiceUrls::isServicePath(const QString &value)
{
    return value.startsWith(QLatin1Char('/')) && !value.startsWith(QLatin1String("//"));
}

QJsonObject SimServiceUrls::resolve(const QJsonObject &object) const
{
    QJsonObject result = object;
    resolveIn(&result, m_webUrl());
    return result;
}

QJsonArray SimServiceUrls::resolve(const QJsonArray &array) const
{
    QJsonArray result = array;
    resolveIn(&result, m_webUrl());
    return result;
}

// Both read a shared copy and write only what changes, so that objects without service paths
// are never copied.
bool SimServiceUrls::resolveIn(QJsonObject *object, const QString &base)
{
    const QJsonObject source = *object;
    bool changed = false;
    for (auto it = source.constBegin(); it != source.constEnd(); ++it) {
        const QJsonValue value = it.value();
        if (value.isObject()) {
            QJsonObject inner = value.toObject();
            if (resolveIn(&inner, base)) {
                object->insert(it.key(), inner);
                changed = true;
            }
        } else if (value.isArray()) {
            QJsonArray inner = value.toArray();
            if (resolveIn(&inner, base)) {
                object->insert(it.key(), inner);
                changed = true;
            }
        } else if (value.isString() && isAddressMember(it.key()) &&
                   isServicePath(value.toString())) {
            object->insert(it.key(), base + value.toString());
            changed = true;
        }
    }
    return changed;
}

bool SimServiceUrls::resolveIn(QJsonArray *array, const QString &base)
{
    const QJsonArray source = *array;
    bool changed = false;
    for (qsizetype i = 0; i < source.size(); ++i) {
        const QJsonValue value = source.at(i);
        if (value.isObject()) {
            QJsonObject inner = value.toObject();
            if (resolveIn(&inner, base)) {
                array->replace(i, inner);
                changed = true;
            }
        } else if (value.isArray()) {
            QJsonArray inner = value.toArray();
            if (resolveIn(&inner, base)) {
                array->replace(i, inner);
                changed = true;
            }
        }
    }
    return changed;
}
