#include "SimFaults.h"

#include <QJsonDocument>

int SimFaults::add(const SimFault &fault)
{
    m_entries.append({m_nextId, fault});
    return m_nextId++;
}

void SimFaults::remove(int id)
{
    m_entries.removeIf([id](const Entry &e) { return e.id == id; });
}

QJsonArray SimFaults::toJson() const
{
    QJsonArray result;
    for (const Entry &e : m_entries) {
        QJsonObject fault = e.fault.toJson();
        fault.insert(QStringLiteral("id"), e.id);
        fault.insert(QStringLiteral("hits"), e.hit);
        result.append(fault);
    }
    return result;
}

std::optional<SimFault> SimFaults::take(const SimHttpRequest &request)
{
    std::optional<SimFault> chosen;
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        const SimFault &f = it->fault;
        const bool matches = (f.method.isEmpty() || f.method == request.method) &&
                             (f.pathContains.isEmpty() ||
                              QString::fromUtf8(request.target).contains(f.pathContains) ||
                              request.path().contains(f.pathContains));
        if (!matches) {
            ++it;
            continue;
        }
        ++it->seen;
        if (chosen || it->seen <= f.skip) {
            ++it;
            continue;
        }
        chosen = f;
        ++it->hit;
        if (f.count != -1 && it->hit >= f.count)
            it = m_entries.erase(it);
        else
            ++it;
    }
    return chosen;
}

SimHttpResponse SimFaults::apply(const SimFault &fault,
                                 const std::function<SimHttpResponse()> &carryOut)
{
    SimHttpResponse response;
    switch (fault.kind) {
    case SimFault::Kind::Delay:
        response = carryOut();
        break;
    case SimFault::Kind::Status:
        response = SimHttpResponse::error(fault.status, fault.message.isEmpty()
                                                            ? QStringLiteral("Injected failure")
                                                            : fault.message);
        break;
    case SimFault::Kind::Html:
        response.status = fault.status;
        response.contentType = "text/html; charset=utf-8";
        response.body = "<!DOCTYPE html>\n<html><head><title>" + QByteArray::number(fault.status) +
                        ' ' + SimHttpResponse::reasonPhrase(fault.status) +
                        "</title></head>\n<body><h1>" +
                        SimHttpResponse::reasonPhrase(fault.status) +
                        "</h1><p>The server could not complete your request.</p></body></html>\n";
        break;
    case SimFault::Kind::Empty:
        response.status = fault.status;
        break;
    case SimFault::Kind::CloseMidReply:
        response = carryOut();
        response.delivery = SimHttpResponse::Delivery::CloseMidBody;
        break;
    case SimFault::Kind::HugeBody: {
        const QByteArray head = "{\"padding\":\"";
        const QByteArray tail = "\"}";
        const qint64 fill = qMax<qint64>(0, fault.size - head.size() - tail.size());
        response.body = head + QByteArray(int(qMin<qint64>(fill, 1LL << 30)), 'x') + tail;
        break;
    }
    case SimFault::Kind::Drop:
        response.delivery = SimHttpResponse::Delivery::Drop;
        break;
    case SimFault::Kind::Body:
        response.status = fault.status;
        response.body = fault.body;
        break;
    case SimFault::Kind::Redirect:
        response.status = fault.status;
        response.headers.append({"Location", fault.body});
        break;
    case SimFault::Kind::Endless:
        response = endlessBody(fault);
        break;
    case SimFault::Kind::Trickle:
        response = endlessBody(fault);
        response.delivery = SimHttpResponse::Delivery::Trickle;
        response.trickleMs = fault.intervalMs;
        break;
    }
    response.delayMs += fault.delayMs;
    return response;
}

SimHttpResponse SimFaults::endlessBody(const SimFault &fault)
{
    SimHttpResponse response;
    response.contentType = "application/octet-stream";
    // The announced length is whatever the fault says, however absurd; the body ignores it.
    response.omitContentLength = true;
    if (fault.size > 0)
        response.headers.append({"Content-Length", QByteArray::number(fault.size)});
    response.delivery = SimHttpResponse::Delivery::Endless;
    return response;
}
