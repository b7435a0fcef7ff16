#pragma once

#include <QString>
#include <QUrl>

// Addresses taken from pushes, made ready to hand to the system's URL handler.
namespace OpenableUrl {
// The address with the characters that may not appear in one percent-escaped (UTF-8);
// reserved characters stay. Invalid when no address with a scheme can be formed.
QUrl escaped(const QString &value);
// As escaped(), but only web and mail addresses (http, https, mailto): a pushed link must
// not open a local file or start some other handler with one click. Invalid otherwise.
QUrl forClick(const QString &value);
} // namespace OpenableUrl
