#pragma once

#include "SimHttpRequest.h"

#include <QByteArray>
#include <QString>

// The head of one HTTP/1.1 request (request line and header lines, without the blank line that
// ends it), read into a request, with what the connection needs to read the body and reply.
struct SimHttpHead {
    SimHttpRequest request; // method, target and headers; no peer, no body
    bool keepAlive = true;
    bool expectContinue = false;
    qint64 contentLength = 0;
    // Non-zero when the head is refused: the status to answer before closing.
    int errorStatus = 0;
    QString errorMessage;

    bool isValid() const { return errorStatus == 0; }
    static SimHttpHead parse(const QByteArray &head);

private:
    static SimHttpHead refused(int status, const QString &message);
};
