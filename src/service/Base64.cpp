/*
 * Converts between bytes and Base64 text; decoding ignores white space around the text but rejects
 * invalid characters inside it.
 */
#include "Base64.h"

namespace Base64 {

QString encode(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toBase64());
}

QByteArray decode(const QByteArray &text, bool *ok)
{
    const auto result =
        QByteArray::fromBase64Encoding(text.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    if (ok)
        *ok = result.decodingStatus == QByteArray::Base64DecodingStatus::Ok;
    return result ? result.decoded : QByteArray();
}

} // namespace Base64
