#include "SimCollection.h"

#include <QByteArray>
#include <cmath>

qint64 SimCollection::toMicros(double seconds)
{
    return qint64(std::llround(seconds * 1e6));
}

void SimCollection::put(const QJsonObject &object)
{
    const QString iden = object.value(QLatin1String("iden")).toString();
    const auto old = m_keys.constFind(iden);
    if (old != m_keys.constEnd())
        m_ordered.erase(old.value());
    const Key key{toMicros(object.value(QLatin1String("modified")).toDouble()), iden};
    m_ordered[key] = object;
    m_keys.insert(iden, key);
}

QJsonObject SimCollection::value(const QString &iden) const
{
    const auto key = m_keys.constFind(iden);
    if (key == m_keys.constEnd())
        return QJsonObject();
    return m_ordered.at(key.value());
}

std::optional<QJsonObject> SimCollection::active(const QString &iden) const
{
    const QJsonObject object = value(iden);
    if (object.isEmpty() || !object.value(QLatin1String("active")).toBool())
        return std::nullopt;
    return object;
}

int SimCollection::activeCount() const
{
    int n = 0;
    for (const auto &entry : m_ordered)
        n += entry.second.value(QLatin1String("active")).toBool() ? 1 : 0;
    return n;
}

QJsonArray SimCollection::all() const
{
    QJsonArray result;
    for (auto it = m_ordered.rbegin(); it != m_ordered.rend(); ++it)
        result.append(it->second);
    return result;
}

QJsonArray SimCollection::allActive() const
{
    QJsonArray result;
    for (auto it = m_ordered.rbegin(); it != m_ordered.rend(); ++it) {
        if (it->second.value(QLatin1String("active")).toBool())
            result.append(it->second);
    }
    return result;
}

void SimCollection::clear()
{
    m_ordered.clear();
    m_keys.clear();
}

std::optional<SimCollection::Page> SimCollection::page(int limit, const QString &cursor,
                                                       std::optional<qint64> afterMicros) const
{
    auto it = m_ordered.end();
    if (!cursor.isEmpty()) {
        const std::optional<Key> key = decodeCursor(cursor);
        if (!key)
            return std::nullopt;
        it = m_ordered.lower_bound(*key);
    }
    const auto passes = [&](const Key &key) {
        return !afterMicros || key.first > *afterMicros;
    };
    Page page;
    Key last;
    while (it != m_ordered.begin() && page.items.size() < limit) {
        --it;
        if (!passes(it->first))
            return page;
        page.items.append(it->second);
        last = it->first;
    }
    if (it != m_ordered.begin() && passes(std::prev(it)->first))
        page.cursor = encodeCursor(last);
    return page;
}

QString SimCollection::encodeCursor(const Key &key)
{
    const QByteArray raw = QByteArray::number(key.first) + ':' + key.second.toUtf8();
    return QString::fromLatin1(
        raw.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

std::optional<SimCollection::Key> SimCollection::decodeCursor(const QString &cursor)
{
    const auto decoded = QByteArray::fromBase64Encoding(
        cursor.toLatin1(), QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    const int colon = decoded.decoded.indexOf(':');
    if (colon <= 0)
        return std::nullopt;
    bool ok = false;
    const qint64 micros = decoded.decoded.left(colon).toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return Key{micros, QString::fromUtf8(decoded.decoded.mid(colon + 1))};
}
