#pragma once

#include <QByteArray>
#include <QString>

// RFC 4648 Base64 with "=" padding and no line breaks.
namespace Base64 {
QString encode(const QByteArray &bytes);
// Empty result and ok == false for text that is not Base64.
QByteArray decode(const QByteArray &text, bool *ok = nullptr);
} // namespace Base64
