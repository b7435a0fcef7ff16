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
    m_ordered[key] = Entry{object, QByteArray()};
    m_keys.insert(iden, key);
}

QJsonObject SimCollection::value(const QString &iden) const
{
    const auto key = m_keys.constFind(iden);
    if (key == m_keys.constEnd())
        return QJsonObject();
    return m_ordered.at(key.value()).object;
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
        n += entry.second.object.value(QLatin1String("active")).toBool() ? 1 : 0;
    return n;
}

QJsonArray SimCollection::all() const
{
    QJsonArray result;
    for (auto it = m_ordered.rbegin(); it != m_ordered.rend(); ++it)
        result.append(it->second.object);
    return result;
}

QJsonArray SimCollection::allActive() const
{
    QJsonArray result;
    for (auto it = m_ordered.rbegin(); it != m_ordered.rend(); ++it) {
        if (it->second.object.value(QLatin1String("active")).toBool())
            result.append(it->second.object);
    }
    return result;
}

void SimCollection::clear()
{
    m_ordered.clear();
    m_keys.clear();
}

std::optional<QString> SimCollection::walk(int limit, const QString &cursor,
                                           std::optional<qint64> afterMicros,
                                           const std::function<void(const Entry &)> &visit) const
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
    Key last;
    int count = 0;
    while (it != m_ordered.begin() && count < limit) {
        --it;
        if (!passes(it->first))
            return QString();
        visit(it->second);
        ++count;
        last = it->first;
    }
    if (it != m_ordered.begin() && passes(std::prev(it)->first))
        return encodeCursor(last);
    return QString();
}

std::optional<SimCollection::Page> SimCollection::page(int limit, const QString &cursor,
                                                       std::optional<qint64> afterMicros,
                                                       const QString &rendering,
                                                       const Renderer &render) const
{
    if (rendering != m_rendering) {
        for (const auto &entry : m_ordered)
            entry.second.json.clear();
        m_rendering = rendering;
    }
    Page page;
    page.items.reserve(limit * 512);
    page.items.append('[');
    const std::optional<QString> next = walk(limit, cursor, afterMicros, [&](const Entry &entry) {
        if (entry.json.isEmpty())
            entry.json = render(entry.object);
        if (page.items.size() > 1)
            page.items.append(',');
        page.items.append(entry.json);
    });
    if (!next)
        return std::nullopt;
    page.items.append(']');
    page.cursor = *next;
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
