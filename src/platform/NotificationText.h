#pragma once

#include <QString>

namespace NotificationText {

// Escapes the characters that start markup, so text from the service shows as it stands on
// servers that render markup in the body.
QString escapeMarkup(const QString &text);

// The subtitle leads the body on its own line; either part may be empty.
QString composeBody(const QString &subtitle, const QString &body, bool bodyMarkup);

} // namespace NotificationText
