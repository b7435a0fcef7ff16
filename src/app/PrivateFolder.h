#pragma once

#include <QString>

// A folder that only this user can reach, for the single-instance socket and its lock.
namespace PrivateFolder {

// A directory itself (not a link to one, checked with lstat) that this user owns and that no
// one else may enter or list.
bool isPrivate(const QString &path);
// $XDG_RUNTIME_DIR when it is private; else "lumrik/run" under the user's cache folder, made 0700.
// Never the shared temporary folder. Empty when there is none.
QString forSockets();

} // namespace PrivateFolder
