#include "SimHttpHead.h"

#include <QList>

SimHttpHead SimHttpHead::refused(int status, const QString &message)
{
    SimHttpHead head;
    head.errorStatus = status;
    head.errorMessage = message;
    return head;
}

SimHttpHead SimHttpHead::parse(const QByteArray &text)
{
    QList<QByteArray> lines = text.split('\n');
    for (QByteArray &line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
    }
    // Tolerate blank lines before the request line (RFC 9112, section 2.2).
    while (!lines.isEmpty() && lines.first().isEmpty())
        lines.removeFirst();
    const QList<QByteArray> requestLine =
        lines.isEmpty() ? QList<QByteArray>() : lines.first().split(' ');
    if (requestLine.size() != 3 || !requestLine.at(2).startsWith("HTTP/1.") ||
        !requestLine.at(1).startsWith('/'))
        return refused(400, QStringLiteral("Malformed request line"));

    SimHttpHead head;
    head.request.method = requestLine.at(0);
    head.request.target = requestLine.at(1);
    for (int i = 1; i < lines.size(); ++i) {
        const int colon = lines.at(i).indexOf(':');
        if (colon <= 0)
            return refused(400, QStringLiteral("Malformed header line"));
        head.request.headers.append(
            {lines.at(i).left(colon).trimmed(), lines.at(i).mid(colon + 1).trimmed()});
    }

    const QByteArray connection = head.request.header("Connection").toLower();
    head.keepAlive = requestLine.at(2) == "HTTP/1.1" ? !connection.contains("close")
                                                     : connection.contains("keep-alive");

    if (head.request.hasHeader("Transfer-Encoding"))
        return refused(501, QStringLiteral("Chunked request bodies are not supported"));
    if (head.request.hasHeader("Content-Length")) {
        bool ok = false;
        head.contentLength = head.request.header("Content-Length").toLongLong(&ok);
        if (!ok || head.contentLength < 0)
            return refused(400, QStringLiteral("Invalid Content-Length"));
    }
    head.expectContinue =
        head.request.header("Expect").compare("100-continue", Qt::CaseInsensitive) == 0;
    return head;
}
