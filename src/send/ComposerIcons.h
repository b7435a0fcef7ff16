#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

// The send forms' images, drawn in one colour like template images: the six kind icons
// ("note-template" ... "screen-template") and the empty drop zone ("dragzone").
namespace ComposerIcons {
QIcon icon(const QString &name, const QColor &color);
} // namespace ComposerIcons
