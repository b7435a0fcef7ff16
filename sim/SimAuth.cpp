#include "SimAuth.h"

QString SimAuth::tokenFromRequest(const SimHttpRequest &request)
{
    const QByteArray header = request.header("Authorization").trimmed();
    if (!header.startsWith("Basic ") && !header.startsWith("basic "))
        return QString();
    const auto decoded = QByteArray::fromBase64Encoding(header.mid(6).trimmed(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return QString();
    QByteArray token = *decoded;
    // "user:password" with an empty password: the token is the user part.
    if (token.endsWith(':'))
        token.chop(1);
    if (token.contains(':'))
        return QString();
    return QString::fromUtf8(token);
}
